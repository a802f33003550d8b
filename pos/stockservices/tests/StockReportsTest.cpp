// Gross profit of a price pair and the calculated fields of a product row; the negative-stock list, the
// items-sold report and the daily stock reports, with stand-in report screens that write their files and
// a recording notification service.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <tuple>

#include "platform/Registry.h"
#include "pos/stockservices/StockReports.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using stocktest::StockServicesTest;

class StockReportsTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Form->Vat = 15.0 / 115.0;
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
  }
  void TearDown() override {
    stock::StockReportScreens() = {};
    for (QElapsedTimer t; Form->SnapshotsRunning() > 0;) {
      if (!t.isValid()) t.start();
      if (t.elapsed() > 120000) break;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    StockServicesTest::TearDown();
  }
  QString Write(const QString& name) {
    const QString file = Form->TempFolder() + name;
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("report");
    return file;
  }
  int ErrorRows(const QString& containing) {
    return Scalar("select count(*) from E_REPORT where ERRORLOG containing ?", {containing}).toInt();
  }
  std::vector<TMainForm::RServerNotify> Sent;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(StockReportsTest, GrossProfitOfAPricePair) {
  const struct {
    const char* name;
    double cost, retail;
    const char* vat;
    double profit, gp;
  } cases[] = {
      {"VAT taken out at 15 %", 40, 115, "yes", 60, 60},
      {"no VAT in the price", 40, 115, "no", 75, 75.0 / 115 * 100},
      {"only exactly yes takes it out", 40, 115, "Yes", 75, 75.0 / 115 * 100},
      {"retail 0", 40, 0, "no", -40, 0},
      {"cost 0 is all profit", 0, 115, "no", 115, 100},
      {"no profit", 50, 50, "no", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double gp = -1;
    EXPECT_EQ(Form->Get_GP(gp, c.cost, c.retail, c.vat), platform::Currency::FromDouble(c.profit));
    EXPECT_NEAR(gp, c.gp, 1e-9);
  }
}

TEST_F(StockReportsTest, CalculatedFieldsOfARow) {
  const auto row = [](const char* cost, const char* retail, const char* vat, double qty, bool withValueRatio) {
    QSqlRecord r;
    for (const char* f : {"CostPrice", "RetailPrice", "VatInc", "Quantity", "gp", "Value", "GPRatio"})
      r.append(QSqlField(f));
    if (withValueRatio) r.insert(6, QSqlField("ValueRatio"));
    r.setValue("CostPrice", cost);
    r.setValue("RetailPrice", retail);
    r.setValue("VatInc", vat);
    r.setValue("Quantity", qty);
    return r;
  };
  const struct {
    const char* name;
    QSqlRecord row;
    const char *totSell, *totGp;
    const char* gp;
    double value;
    const char *valueRatio, *gpRatio;
  } cases[] = {
      {"VAT-inclusive row with totals", row("40", "115", "yes", 2, true), "460", "240", "60.00", 230, "50.00", "50.00"},
      {"no VAT", row("40", "115", "no", 1, true), "230", "300", "65.22", 115, "50.00", "25.00"},
      {"retail 0", row("40", "0", "no", 3, true), "100", "-240", "0.00", 0, "0.00", "50.00"},
      {"quantity 0", row("40", "115", "yes", 0, true), "460", "240", "60.00", 0, "0.00", "0.00"},
      {"totals 0", row("40", "115", "yes", 2, true), "0", "0", "60.00", 230, "0.00", "0.00"},
      {"no ValueRatio field", row("40", "115", "yes", 2, false), "460", "240", "60.00", 230, nullptr, "50.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSqlRecord r = c.row;
    Form->QryCalculate(r, stocktest::M(c.totSell), stocktest::M(c.totGp));
    EXPECT_EQ(r.value("gp").toString(), c.gp);
    EXPECT_DOUBLE_EQ(r.value("Value").toDouble(), c.value);
    if (c.valueRatio)
      EXPECT_EQ(r.value("ValueRatio").toString(), c.valueRatio);
    else
      EXPECT_EQ(r.indexOf("ValueRatio"), -1);
    EXPECT_EQ(r.value("GPRatio").toString(), c.gpRatio);
  }
}

TEST_F(StockReportsTest, NegativeStockListTakesQuantitiesBelowZeroAtTwoDecimals) {
  Add({1, "Apple", 3});
  Add({2, "Banana", 0});
  Commit();
  EXPECT_EQ(Form->EmailStockNegatives(), "");
  EXPECT_TRUE(Sent.empty());

  Add({3, "Cherry", -1});
  Add({4, "Damson", -0.004});
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', '6001')");
  Commit();
  const QString file = Form->EmailStockNegatives();
  EXPECT_EQ(file, Form->TempFolder() + "NegativeStockItems.CSV");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("Negative Stock Qty 20 Mar 2026")) << text.toStdString();
  EXPECT_TRUE(text.contains("Cherry")) << text.toStdString();
  EXPECT_TRUE(text.contains("6001")) << text.toStdString();
  EXPECT_FALSE(text.contains("Damson")) << text.toStdString();
  EXPECT_FALSE(text.contains("Apple")) << text.toStdString();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_stockmovement");
  EXPECT_EQ(Sent[0].Subject, Form->Get_CompInfo("Company") + " Negative Stock Qty");
  EXPECT_EQ(Sent[0].Message, "Please see attached negative stock quantity report");
  EXPECT_EQ(Sent[0].Files, QStringList{file});
  EXPECT_TRUE(Sent[0].DeleteFile);
}

TEST_F(StockReportsTest, NegativeStockListsEachProductOnceByNameWithItsFirstCode) {
  Add({1, "Plum", -2});
  Add({2, "Fig", -1.5});
  Add({3, "Apple", -0.006});
  Add({4, "apple", -3});
  for (const auto& [id, pid, code] : {std::tuple{7, 1, "7007"}, {5, 1, "5005"}, {6, 1, "6006"}, {8, 3, "8008"}})
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, 'Bar C', ?)",
            {id, pid, code});
  Commit();
  const stock::RNegativeStock list = stock::NegativeStock(Sql());
  EXPECT_EQ(list.Fields, (QStringList{"PRODUCTNAME", "QUANTITY", "CATEGORY", "ITEMCODE"}));
  const struct {
    const char* name;
    double qty;
    QVariant code;
  } expected[] = {{"Apple", -0.006, "8008"}, {"Fig", -1.5, QVariant()}, {"Plum", -2, "5005"}, {"apple", -3, QVariant()}};
  ASSERT_EQ(list.Rows.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list.Rows[i][0].toString(), expected[i].name);
    EXPECT_DOUBLE_EQ(list.Rows[i][1].toDouble(), expected[i].qty);
    EXPECT_EQ(list.Rows[i][3].isNull(), expected[i].code.isNull());
    if (!expected[i].code.isNull()) EXPECT_EQ(list.Rows[i][3].toString(), expected[i].code.toString());
  }
}

TEST_F(StockReportsTest, ItemsSoldReportIsNamedByItsEndAndSentOnlyWhenAsked) {
  QStringList periods;
  stock::StockReportScreens().StockSold = [&](const QDateTime& s, const QDateTime& e, const QString& file) {
    periods << s.toString(Qt::ISODate) + "/" + e.toString(Qt::ISODate);
    Write(QFileInfo(file).fileName());
  };
  const QDateTime s(QDate(2026, 3, 14), QTime(0, 0)), e(QDate(2026, 3, 14), QTime(23, 59, 59));
  const QString expected = Form->TempFolder() + "StockSoldA4_14Mar2026_235959.pdf";
  EXPECT_EQ(Form->SendEmailItemsSoldA4(s, e, false), expected);
  EXPECT_TRUE(Sent.empty());
  EXPECT_EQ(periods, QStringList{"2026-03-14T00:00:00/2026-03-14T23:59:59"});
  EXPECT_EQ(Form->SendEmailItemsSoldA4(s, e, true), expected);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_itemssold");
  EXPECT_EQ(Sent[0].Subject, "Stock Sold");
  EXPECT_EQ(Sent[0].Message, "Stock Sold 14Mar2026_235959");
  EXPECT_EQ(Sent[0].Files, QStringList{expected});

  // Without the analysis screen the name still comes back, and nothing is sent.
  stock::StockReportScreens().StockSold = nullptr;
  QFile::remove(expected);
  Sent.clear();
  Dialogs->ExpectMessage("not available");
  EXPECT_EQ(Form->SendEmailItemsSoldA4(s, e, true), expected);
  EXPECT_TRUE(Sent.empty());
}

TEST_F(StockReportsTest, DailyReportsSendTheirFilesInOrderAndTheNegativeList) {
  const struct {
    const char* name;
    bool movement, variance;
  } cases[] = {{"every report", true, true}, {"no movement and no variance", false, false}};
  QStringList asked;  // outlives the stand-ins, which stay installed to the end
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent.clear();
    asked.clear();
    auto& screens = stock::StockReportScreens();
    screens.StockMovement = [&, c](bool send) {
      asked << QString("movement %1").arg(send);
      return c.movement ? Write("StockMovement.CSV") : QString();
    };
    screens.StockVariance = [&, c](bool send) {
      asked << QString("variance %1").arg(send);
      return c.variance ? Write("StockVariance.CSV") : QString();
    };
    screens.StockSold = [&](const QDateTime& s, const QDateTime& e, const QString& file) {
      asked << "sold " + s.toString("dd HH:mm:ss.zzz") + " " + e.toString("dd HH:mm:ss.zzz");
      Write(QFileInfo(file).fileName());
    };
    Form->SendDailyStockReports();
    EXPECT_EQ(asked, (QStringList{"movement 0", "sold 20 00:00:00.000 20 23:59:59.999", "variance 0"}));
    ASSERT_FALSE(Sent.empty());
    EXPECT_EQ(Sent[0].MType, "pos_stockmovement");
    EXPECT_EQ(Sent[0].Subject, Form->Get_CompInfo("Company") + " Stock Movement");
    EXPECT_EQ(Sent[0].Message, "Please see attached stock movement reports");
    const QString sold = Form->TempFolder() + "StockSoldA4_20Mar2026_235959.pdf";
    QStringList files{sold};
    if (c.movement) files.prepend(Form->TempFolder() + "StockMovement.CSV");
    if (c.variance) files.append(Form->TempFolder() + "StockVariance.CSV");
    EXPECT_EQ(Sent[0].Files, files);
    // No negative stock: no list goes out.
    for (const auto& n : Sent) EXPECT_FALSE(n.Subject.endsWith("Negative Stock Qty"));
    for (const char* f : {"StockMovement.CSV", "StockVariance.CSV", "StockSoldA4_20Mar2026_235959.pdf"})
      QFile::remove(Form->TempFolder() + f);
  }
  // With negative stock the list follows.
  Add({1, "Apple", -2});
  Commit();
  Sent.clear();
  Form->SendDailyStockReports();
  ASSERT_FALSE(Sent.empty());
  EXPECT_TRUE(Sent.back().Subject.endsWith("Negative Stock Qty"));
  EXPECT_EQ(Form->SnapshotsRunning(), 0);
}

TEST_F(StockReportsTest, DailyReportsLogMissingScreensAndStartTheSnapshotWhenSet) {
  platform::Registry().WriteBool("CReg", "ProdSnapShot_Daily", true);
  Form->SendDailyStockReports();
  // Nobody is there to read a message: each missing screen is an error-log row.
  EXPECT_GE(ErrorRows("Stock movement"), 1);
  EXPECT_GE(ErrorRows("Stock adjustments"), 1);
  EXPECT_GE(ErrorRows("Items sold analysis"), 1);
  EXPECT_FALSE(Form->gUnattendedReports);
  EXPECT_EQ(Form->SnapshotsRunning(), 1);
  // Asked from a screen, a missing one says so.
  Dialogs->ExpectMessage("not available");
  EXPECT_EQ(Form->EmailStockMovement(true), "");
}

}  // namespace
