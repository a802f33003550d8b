// The import of an exchange file into a store that already has invoices and products: the invoice number
// probe and its question, the product rules of a row, a row that fails undone alone, the import that did
// not run through going on where it stopped, and the same file imported again under the next suffix.
#include <gtest/gtest.h>

#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>

#include "pos/purchasing/ExchangeImport.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/ExchangeFixture.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;
using platform::Currency;
using purchasing::RPortItem;

// Builds a row as a sending store would write it. By default it is an ordinary goods line; a
// goodsId of -2 makes it a product row, and a unit other than "unit" makes it weighed. The codes
// are left unset, so products are found by name here.
RPortItem Row(const QString& name, const QString& invoice, double qty, const char* cost, const char* retail,
              const QString& unit = "unit", const char* vat = "0", qint64 goodsId = 5,
              const QString& supplier = "ACME FOODS") {
  RPortItem r;
  r.PortGroup = "WEEK 12";
  r.PortStatus = "EXPORT";
  r.ProductName = name;
  r.Supplier = supplier;
  r.InvoiceNo = r.LinkToInvNo = invoice;
  r.CreditFlag = r.CreditNote = "no";
  r.Upload = "false";
  r.ProductUnit = unit;
  r.SelPerKilogram = unit == "unit" ? "no" : "yes";
  r.DateReceived = QDateTime(QDate(2026, 3, 19), QTime(12, 0));
  r.ExportDate = QDateTime(QDate(2026, 3, 19), QTime(13, 0));
  r.GoodsID = goodsId;
  r.CostPrice = Currency::FromString(QString::fromLatin1(cost));
  r.RetailPrice = Currency::FromString(QString::fromLatin1(retail));
  r.Vat = Currency::FromString(QString::fromLatin1(vat));
  // The total equals the cost given. For a weighed row that cost stands for the whole quantity,
  // which is why the import divides it.
  r.Total = r.CostPrice;
  r.Quantity = qty;
  r.Category = "Imported";
  r.CaseSize = 1;
  r.ProdVAT = "yes";
  return r;
}

class ExchangeImportTest : public GoodsRegisterTest {
protected:
  // The fixture's rows have fixed keys, and the import adds products, suppliers and lines beside
  // them, so the generators must be past those keys before a test starts.
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    exchangetest::RaiseStoreKeys(Sql());
    Commit();
  }
  // Runs the import without the form, and so without its questions. The options are taken by value
  // so that the user and a missing time can be filled in here, and the first row's own number is
  // passed on, as if it were free.
  purchasing::RImportOutcome Run(const QList<RPortItem>& rows, purchasing::RImportOptions o = {}) {
    stock::TStockServices services(Db->QueltoDBConnection, Db->MainTransaction);
    o.UserID = backoffice::kHolder;
    if (!o.Now.isValid()) o.Now = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
    Db->MainTransaction.StartTransaction();
    const purchasing::RImportPlan plan = purchasing::PlanImport(Sql(), rows);
    const purchasing::RImportOutcome out = purchasing::ImportPortItems(
        Db->QueltoDBConnection, Db->MainTransaction, services, rows, plan, rows.first().InvoiceNo, o);
    // A transaction is opened again after the import, so that the checks that follow read what is
    // stored then.
    Db->MainTransaction.StartTransaction();
    return out;
  }
  // A column name cannot be a bound parameter, so it is joined into the statement, while the
  // product name is bound.
  QVariant Product(const QString& name, const QString& column) {
    return Scalar("select " + column + " from PRODUCT where PRODUCTNAME = ?", {name});
  }
};

TEST_F(ExchangeImportTest, AFreeNumberIsTheNumberOrItsFirstFreeSuffix) {
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (50, 'INV-1_1', 1)");
  // Takes FULL_1 to FULL_99 under the keys 101 to 199; FULL itself follows with key 99. No suffix
  // up to 99 is left after that.
  for (int i = 1; i <= 99; ++i)
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (?, ?, 1)",
            {100 + i, "FULL_" + QString::number(i)});
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (99, 'FULL', 1)");
  // INV-1 and INV-1_1 are both taken, so the next is INV-1_2. The comparison ignores case, but
  // "inv-1" keeps its spelling in the answer. When all 99 suffixes are taken the number comes back
  // unchanged, so an unchanged answer does not prove that it is free.
  const struct {
    const char *number, *free;
  } cases[] = {{"NEW-7", "NEW-7"}, {"INV-1", "INV-1_2"}, {"inv-1", "inv-1_2"}, {"INV-9", "INV-9_1"}, {"FULL", "FULL"}};
  for (auto& c : cases) EXPECT_EQ(purchasing::FreeInvoiceNumber(Sql(), c.number), c.free) << c.number;
}

TEST_F(ExchangeImportTest, TheScreenShowsTheBatchAsksAndStoresATakenNumberUnderItsSuffix) {
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (50, 'INV-1_1', 1)");
  Commit();
  TGoodsRecievedForm f;
  f.DoFormShow();
  testsupport::ScopedDialogs dialogs;
  {
    // Declined at the number: nothing is written.
    f.ImportRows = {Row("Croissant", "INV-1", 2, "4", "20")};
    dialogs->ExpectMessage("Import batch WEEK 12", platform::mrYes);
    dialogs->ExpectMessage("You have chosen NOT to update the retail prices", platform::mrYes);
    // No at this last question must stop the import before its first write, although the two
    // questions before it were answered with yes.
    dialogs->ExpectMessage("This incoive no will be changed to INV-1_2", platform::mrNo);
    f.ImportPortItems();
    EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT'").toInt(), 0);
  }
  dialogs->ExpectMessage("Import batch WEEK 12", platform::mrYes);
  dialogs->ExpectMessage("You have chosen NOT to update the retail prices", platform::mrYes);
  dialogs->ExpectMessage("Invoice no INV-1 already exist", platform::mrYes);
  dialogs->ExpectMessage("Import completed");
  // ImportRows is not filled again: declining keeps the rows, so the same import can be started a
  // second time.
  f.ImportPortItems();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select INVOICENO from GOODSRECIEVED where PORTSTATUS = 'IMPORT'").toString(), "INV-1_2");
  // One entry after two attempts: the declined one leaves no log line.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERRORLOG starting with 'Exchange file import: batch WEEK 12'")
                .toInt(),
            1);
  EXPECT_TRUE(f.ImportRows.isEmpty()) << "the wizard closed";
}

TEST_F(ExchangeImportTest, TheImportNeedsTheRightToEditGoodsReceived) {
  // The user is changed before the form is made, so the form works for someone without the right
  // from the start.
  Form->The_UserID = backoffice::kNobody;
  TGoodsRecievedForm f;
  f.ImportRows = {Row("Croissant", "NEW-1", 2, "4", "20")};
  testsupport::ScopedDialogs dialogs;
  // No value stands for a cancelled prompt. Without the right being given there, the import must
  // end before it writes a line.
  dialogs->ExpectInput(Prompt(7), std::nullopt);
  f.ImportPortItems();
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT'").toInt(), 0);
}

TEST_F(ExchangeImportTest, EachKindOfRowMakesItsProductAndLine) {
  // Each row exercises one rule: a rounding line, a product row (-2), two blank suppliers (spaces
  // and empty), a product the store has, a new one, and two weighed ones, the last with VAT.
  const QList<RPortItem> rows = {
      Row("Rounding", "NEW-1", 1, "0.02", "0"),
      Row("Jam", "NEW-1", 0, "3", "9", "unit", "0", -2),
      Row("Tea", "NEW-1", 1, "2", "5", "unit", "0", 5, "  "),
      Row("Tea bags", "NEW-1", 1, "2", "5", "unit", "0", 5, ""),
      Row("Croissant", "NEW-1", 2, "6", "99"),
      Row("Scone", "NEW-1", 3, "1.5", "7"),
      Row("Mince", "NEW-1", 4, "100", "60", "kg"),
      Row("Biltong", "NEW-1", 2, "115", "200", "kg", "15"),
  };
  const purchasing::RImportOutcome out = Run(rows);
  ASSERT_EQ(out.Error, "");
  EXPECT_EQ(out.Imported, rows.size());

  // A rounding line is an amount and not an article: it is stored with product 0, and no product
  // of that name is made.
  EXPECT_EQ(Scalar("select PRODUCTID from GOODSRECIEVED where PRODUCTNAME = 'Rounding'").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where lower(PRODUCTNAME) = 'rounding'").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where PRODUCTNAME = 'Jam'").toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PRODUCTNAME = 'Jam'").toInt(), 0) << "a product row";
  EXPECT_EQ(Scalar("select count(*) from SUPPLIER where COMPANYNAME = 'MISCELLANEOUS'").toInt(), 1);
  // The two Tea rows must share one MISCELLANEOUS supplier, so a blank name is looked up again and
  // not added each time.
  EXPECT_EQ(Scalar("select count(distinct g.SUPPLIERID) from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = "
                   "g.SUPPLIERID where s.COMPANYNAME = 'MISCELLANEOUS'")
                .toInt(),
            1);

  // Traced: Croissant had 20 in stock and gets 2, so 22. Mince costs 100 for 4, so 25 each.
  // Biltong costs 115 with 15 VAT for 2, so (115 - 15) / 2 = 50.
  struct {
    const char* name;
    const char *cost, *retail;
    double qty;
    const char* perKg;
  } products[] = {
      {"Croissant", "6", "20", 22, "no"},  // retail kept: not updated
      {"Scone", "1.5", "7", 3, "no"},      // new: the row's retail
      {"Mince", "25", "60", 4, "yes"},     // weighed: the cost of 4 split
      {"Biltong", "50", "200", 2, "yes"},  // and without its VAT
  };
  for (auto& p : products) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Currency::FromVariant(Product(p.name, "COSTPRICE")), Currency::FromString(QString::fromLatin1(p.cost)));
    EXPECT_EQ(Currency::FromVariant(Product(p.name, "RETAILPRICE")), Currency::FromString(QString::fromLatin1(p.retail)));
    EXPECT_DOUBLE_EQ(Product(p.name, "QUANTITY").toDouble(), p.qty);
    EXPECT_EQ(Product(p.name, "SELPERKILOGRAM").toString(), p.perKg);
  }
  // The row says "Imported"; categories are stored in capitals.
  EXPECT_EQ(Product("Scone", "CATEGORIE").toString(), "IMPORTED");
  EXPECT_EQ(Scalar("select count(*) from RELATEDSUPPP r join PRODUCT p on p.PRODUCTID = r.PRODUCTID where "
                   "p.PRODUCTNAME = 'Scone' and r.SUPPLIERID = 1")
                .toInt(),
            1);
  // Every line is posted once: an upload finds nothing left to book.
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT' and UPLOAD = false").toInt(), 0);
  // Seven of the eight rows: Jam is a product row and has no line, while the rounding line does
  // count.
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'IMPORT' and INVOICENO = 'NEW-1' and "
                   "STATUS = 'complete' and FWTM = 'sav' and CATEGORYID = -1 and EXPENSECATID = 9")
                .toInt(),
            7);

  // The first run had the same retail of 99 in its Croissant row and left the price at 20. Only
  // this option makes the difference.
  purchasing::RImportOptions update;
  update.UpdateRetail = true;
  ASSERT_EQ(Run({Row("Croissant", "NEW-2", 1, "6", "99")}, update).Error, "");
  EXPECT_EQ(Currency::FromVariant(Product("Croissant", "RETAILPRICE")), Currency::FromString(u"99"));
}

TEST_F(ExchangeImportTest, ABadRowEndsTheRunThereAndTheFileImportedAgainBringsTheRest) {
  const QList<RPortItem> rows = {Row("Apple", "NEW-1", 1, "1", "2"), Row("Pear", "NEW-1", 2, "1", "2"),
                                 Row("Plum", "NEW-1", 3, "1", "2", "unit", "0", 5, "PLUM GROWERS"),
                                 Row("Fig", "NEW-2", 4, "1", "2", "unit", "0", 5, "PLUM GROWERS")};
  purchasing::RImportOptions o;
  // The hook is called with the row's index, counted from 0, after the row is written but before
  // it is final. Throwing at 2 therefore tests that Plum's writes are undone.
  o.RowWritten = [](int row, const QSqlDatabase&) {
    if (row == 2) throw platform::Exception("disk full");
  };
  const purchasing::RImportOutcome out = Run(rows, o);
  EXPECT_EQ(out.Imported, 2);
  // The list holds the row that failed and also Fig, which was never tried, while FailedRow names
  // only the first. The exception does not leave the import: its text is returned in Error.
  EXPECT_EQ(out.Failed, (QList<int>{2, 3}));
  EXPECT_EQ(out.FailedRow, 2);
  EXPECT_EQ(out.Error, "disk full");
  EXPECT_EQ(Scalar("select list(PRODUCTNAME || ':' || INVOICENO, ',') from (select PRODUCTNAME, INVOICENO from "
                   "GOODSRECIEVED where PORTSTATUS = 'IMPORT' order by PRODUCTNAME)")
                .toString(),
            "Apple:NEW-1,Pear:NEW-1");
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where PRODUCTNAME in ('Plum', 'Fig')").toInt(), 0);
  // The supplier the bad row made went with it, and the row after it was not tried.
  EXPECT_EQ(Scalar("select count(*) from SUPPLIER where COMPANYNAME = 'PLUM GROWERS'").toInt(), 0);
  // The quantity records belong to the row's transaction too; one left behind would show stock
  // that never came in.
  EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where PRODUCTNAME in ('Plum', 'Fig')").toInt(), 0);

  // The file is opened again and imported from the screen: the import goes on, without a question about
  // the number its invoice went in under.
  Commit();
  TGoodsRecievedForm f;
  f.DoFormShow();
  f.ImportRows = rows;
  testsupport::ScopedDialogs dialogs;
  // The rows already stored are recognised and counted, 2 of 4. NEW-1 is taken by now, but by this
  // very import, so no question about a suffix may come up.
  dialogs->ExpectMessage("4 rows?\n2 of them went in with an import that did not finish", platform::mrYes);
  dialogs->ExpectMessage("You have chosen NOT to update the retail prices", platform::mrYes);
  dialogs->ExpectMessage("Import completed");
  f.ImportPortItems();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // Plum joins Apple and Pear under NEW-1 and not under NEW-1_1, so the invoice stays whole across
  // both runs.
  EXPECT_EQ(Scalar("select list(PRODUCTNAME || ':' || INVOICENO, ',') from (select PRODUCTNAME, INVOICENO from "
                   "GOODSRECIEVED where PORTSTATUS = 'IMPORT' order by PRODUCTNAME)")
                .toString(),
            "Apple:NEW-1,Fig:NEW-2,Pear:NEW-1,Plum:NEW-1");
  // Each stock equals its row's quantity once. If the second run had booked the finished rows
  // again, Apple would stand at 2 and Pear at 4.
  EXPECT_EQ(Scalar("select list(PRODUCTNAME || ':' || cast(QUANTITY as integer), ',') from (select PRODUCTNAME, "
                   "QUANTITY from PRODUCT where PRODUCTNAME in ('Apple', 'Pear', 'Plum', 'Fig') order by PRODUCTNAME)")
                .toString(),
            "Apple:1,Fig:4,Pear:2,Plum:3");
  EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where NOTES = 'Import'").toInt(), 4);
  // One record per row of the file over both runs, so going on adds records for Plum and Fig
  // alone.
  EXPECT_EQ(Scalar("select count(*) from EXCHANGEIMPORTROW").toInt(), 4);
}

TEST_F(ExchangeImportTest, TheSameFileImportedAgainIsASecondImportUnderTheNextSuffix) {
  const QList<RPortItem> rows = {Row("Apple", "NEW-7", 1, "1", "2"), Row("Pear", "NEW-7", 2, "1", "2"),
                                 Row("Croissant", "NEW-8", 3, "4", "20")};
  TGoodsRecievedForm f;
  f.DoFormShow();
  testsupport::ScopedDialogs dialogs;
  // Fills the rows anew each time, because a finished import empties them. The order of the
  // messages is the order in which the screen asks.
  const auto import = [&](bool suffix) {
    f.ImportRows = rows;
    dialogs->ExpectMessage("Import batch WEEK 12", platform::mrYes);
    dialogs->ExpectMessage("You have chosen NOT to update the retail prices", platform::mrYes);
    // Only the file's first invoice number is asked about. NEW-8 is taken as well on the second
    // run and gets its suffix without a question.
    if (suffix) dialogs->ExpectMessage("This incoive no will be changed to NEW-7_1", platform::mrYes);
    dialogs->ExpectMessage("Import completed");
    f.ImportPortItems();
    EXPECT_EQ(dialogs->Pending(), 0u);
  };
  import(false);
  import(true);
  // The first import was complete, so the second must count as a new one and not as its
  // continuation.
  EXPECT_FALSE(dialogs->Messages().join("\n").contains("did not finish"));
  EXPECT_EQ(Scalar("select list(INVOICENO || ':' || PRODUCTNAME, ',') from (select INVOICENO, PRODUCTNAME from "
                   "GOODSRECIEVED where PORTSTATUS = 'IMPORT' order by INVOICENO, PRODUCTNAME)")
                .toString(),
            "NEW-7:Apple,NEW-7:Pear,NEW-7_1:Apple,NEW-7_1:Pear,NEW-8:Croissant,NEW-8_1:Croissant");
  // Both runs are booked in full: Apple 1 + 1 = 2, Pear 2 + 2 = 4, and Croissant its 20 in stock +
  // 3 + 3 = 26.
  EXPECT_EQ(Scalar("select list(PRODUCTNAME || ':' || cast(QUANTITY as integer), ',') from (select PRODUCTNAME, "
                   "QUANTITY from PRODUCT where PRODUCTNAME in ('Apple', 'Pear', 'Croissant') order by PRODUCTNAME)")
                .toString(),
            "Apple:2,Croissant:26,Pear:4");
}

}  // namespace
