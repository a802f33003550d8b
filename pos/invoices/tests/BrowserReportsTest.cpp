// What the invoice browser prints: the corrections of a period with their values, counts, period edges,
// filters and CSV; the transaction report as text with its bands and rules; the FIRS receipts of a period.
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "pos/invoices/FIRSListU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TablePrintU.h"
#include "pos/invoices/VoidedTablesU.h"
#include "pos/invoices/tests/InvoiceFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace invoicetest;
using platform::Currency;

class BrowserReportsTest : public InvoiceTest {
protected:
  QSqlDatabase Db() const { return backoffice::BackOfficeTest::Sql(); }
  // A removal of a sale's line, or of a product no longer sold (no line, its own name and price).
  void Removal(int id, int sale, int sold, double quantity, double writeOff, const QDateTime& when, int user = kAnn,
               const char* name = nullptr, const char* retail = nullptr) {
    Sql("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, QUANTITY, WRITEOFF, WHY, VOIDDATE, "
        "PRODUCTNAME, RETAIL) values (?, ?, ?, ?, ?, ?, 'Broken', ?, ?, ?)",
        {id, sale, sold ? QVariant(sold) : QVariant(), user, quantity, writeOff, when,
         name ? QVariant(name) : QVariant(), retail ? QVariant(retail) : QVariant()});
  }
  // A current-period sale of the day with one line at 15.00, its sold-product key returned.
  int SaleWithLine(int id, const QDate& day, int drawer) {
    Sale({id, "closed", "15", kAnn, "T9", drawer, day, 10});
    Line(id, 500, "Coca-Cola 330ml", 1, "15");
    return int(Scalar("select max(PRODUCTSSOLDID) from PRODUCTSSOLDTEMP").toInt());
  }
  TClientDataSet Corrections(const QDate& from, const QDate& to) {
    TClientDataSet list;
    invoices::ReadCorrections(Db(), invoices::DayStart(from), invoices::DayEnd(to), list);
    return list;
  }
  static QStringList Column(TClientDataSet& list, const char* field) {
    QStringList out;
    for (int row = 0; row < list.RecordCount(); ++row) out << list.Value(row, list.FieldIndex(field)).toString();
    return out;
  }
};

TEST_F(BrowserReportsTest, CorrectionsCountTheirValueAtRetailWithinThePeriod) {
  Sql("delete from VOIDTABLE");
  const QDateTime noon(kDay, QTime(12, 0));
  const int line = SaleWithLine(210, kDay, 1);
  Removal(1, 210, line, 2, 0, noon);
  Removal(2, 210, line, 1, 3, noon.addSecs(60));
  Removal(3, 210, line, -5, 0, noon.addSecs(120));
  // A product the sale no longer holds: its own name and price.
  Removal(4, 210, 0, 1, 0, noon.addSecs(180), kBen, "Gone Pie", "7.5");
  // A sale stamped the day before, its line removed today; one removed after the period.
  const int early = SaleWithLine(211, kDayBefore, 1);
  Removal(5, 211, early, 1, 0, noon);
  Removal(6, 210, line, 1, 0, QDateTime(kDay.addDays(1), QTime(9, 0)));
  // A permanent sale of the day.
  Sale({110, "closed", "20", kBen, "T3", 2, kDay, 9});
  Removal(7, 110, 0, 1, 0, noon, kBen, "Old Cake", "20");
  Commit();

  TClientDataSet list = Corrections(kDay, kDay);
  // Newest first; 2 x 15 = 30, a write-off of 3 counts instead of the quantity, -5 by its size.
  ASSERT_EQ(Column(list, "TOTAL").size(), 5);
  EXPECT_EQ(Column(list, "PRODUCTNAME").mid(0, 3), QStringList({"Gone Pie", "Coca-Cola 330ml", "Coca-Cola 330ml"}));
  QStringList totals;
  for (const QString& t : Column(list, "TOTAL")) totals << Currency::FromString(t).Format(2);
  EXPECT_EQ(totals.mid(0, 3), QStringList({"7.50", "75.00", "45.00"}));
  EXPECT_TRUE(totals.contains("30.00"));
  EXPECT_TRUE(totals.contains("20.00"));
  EXPECT_EQ(Column(list, "NAME").first(), "Ben Other");
  EXPECT_EQ(Column(list, "INVDESCRIPTION").first(), "Gone Pie");
  EXPECT_FALSE(Column(list, "OPENTABLEID").contains("211"));

  const invoices::RCorrectionTotals t = invoices::CorrectionTotals(list);
  EXPECT_EQ(t.Total.Format(2), "177.50");
  EXPECT_EQ(t.Count, 1 + 1 - 5 + 2 + 1);

  // The invoice's own list: every removal of it, without the invoice description.
  TClientDataSet invoice;
  invoices::ReadInvoiceCorrections(Db(), 210, invoice);
  EXPECT_EQ(invoice.RecordCount(), 5);
  EXPECT_EQ(invoice.FieldIndex("INVDESCRIPTION"), -1);
}

TEST_F(BrowserReportsTest, TheWindowFiltersCountsAndExportsTheListedCorrections) {
  Sql("delete from VOIDTABLE");
  const QDateTime noon(kDay, QTime(12, 0));
  const int first = SaleWithLine(210, kDay, 1);
  const int second = SaleWithLine(212, kDay, 2);
  Removal(1, 210, first, 1, 0, noon);
  Removal(2, 210, first, 2, 0, noon.addSecs(60));
  Removal(3, 212, second, 5, 0, noon.addSecs(120), kBen);
  Commit();

  testsupport::ScopedDialogs dialogs;
  TVoidedTablesForm form;
  form.StartDate = invoices::DayStart(kDay);
  form.EndDate = invoices::DayEnd(kDay);
  form.SetUp();
  EXPECT_EQ(form.CountEdit->text(), "8");
  EXPECT_EQ(form.TotalEdit->text(), "120.00");
  EXPECT_EQ(form.SoldPerUnitEdit->text(), "120.00");

  // Drawer "1" by its text, then all drawers again with an empty box; a user by name.
  form.DrawerGoBtn->click();
  EXPECT_EQ(form.CountEdit->text(), "3");
  form.DrawerEdit->clear();
  EXPECT_EQ(form.CountEdit->text(), "8");
  form.UserEdit->setText("Ben");
  form.UserGoBtn->click();
  EXPECT_EQ(form.CountEdit->text(), "5");
  form.UserEdit->clear();
  form.UserGoBtn->click();

  // An invoice number that is none, then one invoice.
  form.InvEdit->setText("abc");
  dialogs->ExpectMessage("Only integer numbers allowed for invoice number!");
  form.InvGoBtn->click();
  form.InvEdit->setText("212");
  form.InvGoBtn->click();
  EXPECT_EQ(form.CountEdit->text(), "5");

  // Export with nothing selected: every row, the title with the period's end, the file name offered.
  form.SetUp();
  const QString file = Home.Path("InvoicesCorrections.CSV");
  dialogs->ExpectSaveFile(file);
  form.ExportClick();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Invoices Corrections11Mar2026");
  EXPECT_EQ(lines[1], "User,Drawer,Order Sent,Transaction Date,Invoice Date,Invoice,Product,Invdescription,Qty Adjusted,"
                      "Write Off,Description,Retail,Total");
  EXPECT_TRUE(lines[2].startsWith("Ben Other,2,")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains(",212,Coca-Cola 330ml,Coca-Cola 330ml,5,0,Broken,15.00,75.00")) << lines[2].toStdString();
}

TEST_F(BrowserReportsTest, TheCashUpsDrawerNarrowsTheFirstShowAndTheWindowFits) {
  Sql("delete from VOIDTABLE");
  const QDateTime noon(kDay, QTime(12, 0));
  Removal(1, 210, SaleWithLine(210, kDay, 1), 1, 0, noon);
  Removal(2, 212, SaleWithLine(212, kDay, 2), 4, 0, noon);
  Commit();
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  browser.ShowVoids = true;
  // The cash-up's drawer 2, then all its drawers (the list's "All").
  const struct {
    int position;
    const char* box;
    const char* count;
  } cases[] = {{2, "2", "4"}, {0, "", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    browser.DrawerBox->setCurrentIndex(c.position);
    TVoidedTablesForm form(nullptr, &browser);
    form.StartDate = invoices::DayStart(kDay);
    form.EndDate = invoices::DayEnd(kDay);
    form.show();
    EXPECT_EQ(form.DrawerEdit->text(), c.box);
    EXPECT_EQ(form.CountEdit->text(), c.count);
    EXPECT_TRUE(form.runOnce);
  }
  browser.DrawerBox->setCurrentIndex(2);
  for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1920, 1080)}) {
    SCOPED_TRACE(size.width());
    TVoidedTablesForm form(nullptr, &browser);
    form.StartDate = invoices::DayStart(kDay);
    form.EndDate = invoices::DayEnd(kDay);
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form.setScreen(screen);
    form.setGeometry(screen->availableGeometry());
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::CheckFits(form), QStringList());
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "invoice-adjustments");
  }
}

// ---- The transaction report ----

class TransactionReportTest : public BrowserReportsTest {
protected:
  QString ReportText(const std::vector<int>& sales, bool products, bool payments, int* rules = nullptr) {
    invoices::TBrowserState state;
    OnTheDay(state);
    state.RadioClick(invoices::TStateRadio::All);
    // Only the sales asked: the list as the browser shows it, narrowed.
    QStringList ids;
    for (int s : sales) ids << QString::number(s);
    QList<QVariantList> rows;
    TClientDataSet& list = state.List;
    const int at = list.FieldIndex("OPENTABLEID");
    for (int row = 0; row < list.RecordCount(); ++row)
      if (ids.contains(list.Value(row, at).toString())) {
        QVariantList values;
        for (int f = 0; f < list.FieldNames().size(); ++f) values << list.Value(row, f);
        rows << values;
      }
    TClientDataSet shown;
    shown.SetData(list.FieldNames(), rows);
    invoices::RTableReportOptions o;
    o.Products = products;
    o.Payments = payments;
    o.Company = "Corner Shop";
    invoices::TTableReport report(Db(), shown, o);
    const platform::PreparedReport pages = report.Prepare();
    if (rules) {
      *rules = 0;
      for (const auto& p : pages.pages)
        for (const auto& item : p.items) *rules += item.kind == platform::PreparedItem::Kind::Frame;
    }
    return pages.Text();
  }
};

TEST_F(TransactionReportTest, BandsFollowTheOptionsAndTheTotal) {
  Form->Per_Vat = 15;
  // A sale of 0 with a payment row; a sale of miscellaneous items only; a line of 100.00 less 10 %.
  Sale({220, "closed", "0", kAnn, "T7", 1, kDay, 8});
  Payment(220, "Cash", "0");
  Sale({221, "closed", "25", kAnn, "T8", 1, kDay, 8});
  Sql("insert into MISALLANIOUS (MISID, OPENTABLEID, PRODUCTNAME, AMOUNT) values (1, 221, 'Gift wrap', 25)");
  Payment(221, "Cash", "25");
  Sale({222, "closed", "90", kAnn, "T9", 1, kDay, 8});
  Line(222, 500, "Coca-Cola 330ml", 1, "90");
  Sql("update PRODUCTSSOLDTEMP set RETAILPRICE = 100, DISC = 10, VATINC = 'yes', CATEGORIE = 'Drinks' "
      "where PRODUCTNAME = 'Coca-Cola 330ml' and PRODUCTSSOLDID = (select max(PRODUCTSSOLDID) from PRODUCTSSOLDTEMP)");
  Payment(222, "Credit Card", "90");
  Sql("update PAYMENTTEMP set REFERENCE = 'R-1', TID = 'T-77', BANK = 'First' where OPENTABLEID = 222");
  Commit();

  const QString zero = ReportText({220}, true, true);
  EXPECT_TRUE(zero.contains("Transaction Report"));
  EXPECT_TRUE(zero.contains("Corner Shop"));
  EXPECT_FALSE(zero.contains("Tendered")) << zero.toStdString();

  const QString misc = ReportText({221}, true, false);
  EXPECT_TRUE(misc.contains("Gift wrap")) << misc.toStdString();
  EXPECT_TRUE(misc.contains("Miscellaneous"));
  EXPECT_FALSE(misc.contains("Tendered"));
  // The item-code column holds nothing for them.
  EXPECT_TRUE(misc.section("Stock C", 1).trimmed().isEmpty()) << misc.toStdString();

  const QString line = ReportText({222}, true, true);
  EXPECT_TRUE(line.contains("Product Name\nCoca-Cola 330ml")) << line.toStdString();
  EXPECT_TRUE(line.contains("Category\nDrinks"));
  EXPECT_TRUE(line.contains(QRegularExpression("Price\\n[^\\n]*90\\.00\\n"))) << line.toStdString();
  EXPECT_TRUE(line.contains("Disc\n10.00"));
  EXPECT_TRUE(line.contains("Stock C\nABC12"));
  EXPECT_TRUE(line.contains("Way of Payment"));
  EXPECT_TRUE(line.contains("Credit Card"));
  EXPECT_TRUE(line.contains("T-77"));
  EXPECT_TRUE(line.contains("First"));

  // Both options off: each transaction one line under its rule, no band captions; the title and the
  // column header keep theirs.
  int rules = 0;
  const QString bare = ReportText({220, 221, 222}, false, false, &rules);
  EXPECT_FALSE(bare.contains("Product Name"));
  EXPECT_FALSE(bare.contains("Tendered"));
  EXPECT_EQ(rules, 2 + 3);
  for (const char* number : {"220", "221", "222"}) EXPECT_TRUE(bare.contains(number));
}

TEST_F(TransactionReportTest, TheProductBandListsEachKindApartWithTheCodeOfItsProduct) {
  // 501's first "Part N" code is empty, so its "Bar C" one stands; 502's "Stock C" wins over an older
  // "Part N"; 999 has no code, the weighed cola has ABC12, the miscellaneous line none.
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 501, 'Part N', null)");
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (3, 501, 'Part N', 'PN-2')");
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (4, 501, 'Bar C', '600100')");
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (5, 502, 'Part N', 'PN-1')");
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (6, 502, 'Stock C', 'SC-9')");
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (7, 502, 'Stock C', 'SC-10')");
  Sale({223, "closed", "40", kAnn, "T9", 1, kDay, 8});
  Line(223, 502, "Cila", 1, "10");
  Line(223, 501, "COLA", 1, "10");
  Line(223, 999, "Apple Pie", 1, "5");
  Sql("insert into BEANSSOLD (BEANSID, OPENTABLEID, PRODUCTID, PRODUCTNAME, WEIGHT, TOTAL, DISCOUNT) values (1, 223, "
      "500, 'Loose cola', 0.5, 10, 2.5)");
  Sql("insert into MISALLANIOUS (MISID, OPENTABLEID, PRODUCTNAME, AMOUNT) values (1, 223, 'Gift wrap', 5)");
  Payment(223, "Cash", "40");
  Commit();
  const QString text = ReportText({223}, true, true);
  EXPECT_TRUE(text.contains("Product Name\nApple Pie\nCOLA\nCila\n\nLoose cola\n\nGift wrap\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Stock C\n\n600100\nSC-9\n\nABC12\n\n\n")) << text.toStdString();
  // Each kind's own quantity, price and discount: the weighed discount as the store writes the number.
  EXPECT_TRUE(text.contains("Qty\n1\n1\n1\n\n0.5\n\n1\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Disc\n0.00\n0.00\n0.00\n\n2.5000\n\nno")) << text.toStdString();
  // Without weighed or miscellaneous lines, their blank lines stay.
  Sql("delete from BEANSSOLD");
  Sql("delete from MISALLANIOUS");
  Commit();
  EXPECT_TRUE(ReportText({223}, true, true).contains("Product Name\nApple Pie\nCOLA\nCila\n\n\nCategory"));
}

TEST_F(TransactionReportTest, EachSaleReadsTheLinesAndPaymentsOfTheSetItIsKeptIn) {
  // 101 was moved to the permanent set at the day's end, 205 is of the current period.
  Commit();
  const QString both = ReportText({101, 205}, true, true);
  EXPECT_TRUE(both.contains("Product Name\nCila\nOld Pie\n")) << both.toStdString();
  EXPECT_TRUE(both.contains("Product Name\nCOLA\n")) << both.toStdString();
  EXPECT_EQ(both.count("Cila"), 1);
  EXPECT_EQ(both.count("COLA"), 1);
  EXPECT_TRUE(both.contains("Way of Payment\nCredit Card\nCash\n")) << both.toStdString();
  EXPECT_TRUE(both.contains("Way of Payment\nCash\nCash\n")) << both.toStdString();
  // Payments alone find each sale's set too.
  const QString paid = ReportText({101, 205}, false, true);
  EXPECT_TRUE(paid.contains("Way of Payment\nCredit Card\nCash\n")) << paid.toStdString();
  EXPECT_TRUE(paid.contains("Way of Payment\nCash\nCash\n")) << paid.toStdString();
  EXPECT_FALSE(paid.contains("Product Name"));
}

TEST_F(TransactionReportTest, ThePrintOptionsNameTheGroupOfTheStateButton) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  const std::pair<QRadioButton*, QString> cases[] = {{browser.OpenRadio, "OPEN transactions only"},
                                                     {browser.ClosedRadio, "CLOSED transactions only"},
                                                     {browser.CreditRadio, "Credit transactions only"},
                                                     {browser.AllRadio, "All transactions"},
                                                     {browser.QuoteRadio, "Group not selected"}};
  for (const auto& [radio, label] : cases) {
    SCOPED_TRACE(label.toStdString());
    radio->setChecked(true);
    dialogs->ExpectModal("TTablePrintForm", [&](platform::Form& f) {
      auto& options = static_cast<TTablePrintForm&>(f);
      EXPECT_EQ(options.GroupLabel->text(), label);
      EXPECT_TRUE(options.ProductCheckBox->isChecked());
      EXPECT_TRUE(options.PaymentCheckBox->isChecked());
      return platform::mrCancel;
    });
    browser.Print1Click();
  }
}

// ---- The FIRS receipts ----

TEST_F(BrowserReportsTest, FIRSReceiptsOfWholeDaysAndASendThatRefreshesAnyway) {
  const auto receipt = [&](int id, const QDateTime& when, const char* status) {
    Sql("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_DATE, TRS_STATUS, TRS_TOTAL) values (?, ?, ?, ?, 10)",
        {id, 200 + id, when, status});
  };
  receipt(1, QDateTime(kDay, QTime(0, 0)), "complete");
  receipt(2, QDateTime(kDay, QTime(23, 59)), "offline");
  receipt(3, QDateTime(kDay.addDays(1), QTime(0, 0)), "offline");
  receipt(4, QDateTime(kDayBefore, QTime(23, 59, 59)), "complete");
  Commit();
  TClientDataSet list;
  invoices::ReadFIRSReceipts(Db(), kDay, kDay, list);
  EXPECT_EQ(Column(list, "TRS_ID"), QStringList({"1", "2"}));

  testsupport::ScopedDialogs dialogs;
  Form->FIRS_Active = false;
  TfrmFIRS form;
  form.show();
  EXPECT_EQ(form.List.RecordCount(), 2);
  // A receipt arrives; the send does nothing while FIRS is off, and the list is read again a second later.
  receipt(5, QDateTime(kDay, QTime(18, 0)), "offline");
  Commit();
  form.SendOfline1->trigger();
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(form.List.RecordCount(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.List.RecordCount() == 3; }, 5000));
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(Scalar("select count(*) from TRANSENT where TRS_STATUS = 'offline'").toInt(), 3);
}

}  // namespace
