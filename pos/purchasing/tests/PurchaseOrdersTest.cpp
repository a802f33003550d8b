// The purchase order screen's store work on a real store database: the two lists of a period with their
// kinds, statuses, fill rates and supplier names; the order of the create page with its computed columns;
// lines written through the one line writer and deleted with the header kept true; the supplier
// reference, line VAT, the entry's look-ups and the markup option of files/ProductGR.ini.
#include <QtCore/QDir>
#include <QtCore/QFile>

#include "pos/core/DBGrid.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/tests/PurchaseFixture.h"

namespace {

using namespace purchasetest;
using namespace purchasing;

// A column of every row of a data set, as text.
QStringList Column(const TClientDataSet& data, const char* field) {
  // A null cell turns into an empty string here, so an expectation through this helper cannot tell
  // null from empty text; where the difference counts, the tests call isNull on the value itself.
  QStringList values;
  for (int row = 0; row < data.RecordCount(); ++row) values << data.Value(row, data.FieldIndex(field)).toString();
  return values;
}

// A money column of every row with two decimals; empty for null.
QStringList Money(const TClientDataSet& data, const char* field) {
  // Null and zero stay apart: a null amount gives an empty string, a zero amount gives "0.00".
  QStringList values;
  for (int row = 0; row < data.RecordCount(); ++row) {
    const QVariant v = data.Value(row, data.FieldIndex(field));
    values << (v.isNull() ? QString() : Currency::FromVariant(v).Format(2));
  }
  return values;
}

using PurchaseOrdersTest = PurchaseTest;

// Documents 4 and 5 belong to kinds that neither list shows. The others split by status: pending
// ones go to the first list, while processed, cancelled and cancel ones go to the second. The
// sixth argument is the age in days, so the expected order follows from it: 0, 1, 2 for the
// pending list and 1, 3, 5 for the other.
TEST_F(PurchaseOrdersTest, TheListsHoldThePeriodsListedKindsByStatusNewestFirst) {
  Document(1, "PO10001", "purchase order", "pending", "user", 2);
  Document(2, "PO10002");  // today
  Document(3, "PO10003", "purchase order", "pending", "user", 41);  // before the period
  Document(4, "MOVE-1", "moved");
  Document(5, "TR-1", "branch transfer", "processed", "pos transfer");
  Document(6, "GRV-1", "vosk grv", "processed", "import", 1, -1, "Cloud Supplier", "INV-6");
  Document(7, "ZRA-1", "zra order", "cancelled", "zra import", 3);
  Document(8, "BI-1", "branch invoice", "pending", "import", 1);
  Document(9, "PO10009", "purchase order", "cancel", "user", 5, kUnregistered, "typed name");
  // Both lines of document 6 received 5 of 10 ordered, so its fill rate is 10 of 20, 50.00.
  Line(91, 6, "Cola", 5, 10.0);
  Line(92, 6, "Chips", 5, 10.0);
  Line(93, 9, "Cola", 5);  // no ordered quantity: counts its quantity
  Line(94, 7, "Cola", 0, 0.0);
  // The invoice number is the link: it equals the supplier reference of document 6, and the date
  // received comes back as INVDATE of GRV-1.
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, DATERECEIVED) values (1, 'INV-6', '2026-03-18')");
  Commit();

  TClientDataSet pending, other;
  // The period starts 40 days back, which leaves out PO10003 at 41 days, and ends a day ahead so
  // that today's document falls inside it.
  const QDateTime from = Now().addDays(-40), to = Now().addDays(1);
  LoadPendingOrders(Sql(), from, to, pending);
  LoadOtherOrders(Sql(), from, to, other);
  EXPECT_EQ(Column(pending, "REFERENCE"), QStringList({"PO10002", "BI-1", "PO10001"}));
  EXPECT_EQ(Column(other, "REFERENCE"), QStringList({"GRV-1", "ZRA-1", "PO10009"}));
  EXPECT_EQ(Column(other, "STATUS"), QStringList({"PROCESSED", "CANCELLED", "CANCEL"}));
  // 50.00 for half received, none without lines, a line without an ordered quantity filled, 0 of 0 is 0.
  EXPECT_EQ(Money(other, "FILLRATE"), QStringList({"50.00", "0.00", "100.00"}));
  // Two days old, this document sorts between GRV-1 and ZRA-1 and so becomes row 1. It has neither
  // lines nor a goods-received row, which is why its fill rate and its invoice date are both null
  // rather than zero.
  Document(10, "GRV-2", "vosk grv", "processed", "import", 2);
  Commit();
  LoadOtherOrders(Sql(), from, to, other);
  EXPECT_TRUE(other.Value(1, other.FieldIndex("FILLRATE")).isNull());
  // The stored name without a supplier key, the supplier's own name with one.
  EXPECT_EQ(Column(other, "SUPPLIER"), QStringList({"Cloud Supplier", "Fresh Foods", "Fresh Foods", "Corner Farm"}));
  EXPECT_EQ(other.Value(0, other.FieldIndex("INVDATE")).toDate(), QDate(2026, 3, 18));
  EXPECT_TRUE(other.Value(1, other.FieldIndex("INVDATE")).isNull());
  EXPECT_EQ(Money(pending, "TOTALINC"), QStringList({"0.00", "0.00", "0.00"}));

  // A wider period finds the old order.
  LoadPendingOrders(Sql(), Now().addDays(-45), to, pending);
  // The oldest document comes last in a list sorted newest first, so the order of 41 days ago is
  // the last row once the period reaches back 45 days.
  EXPECT_EQ(Column(pending, "REFERENCE").last(), "PO10003");
}

// Two documents share one number here and differ in kind, so a load that ignored the kind would
// bring in the line "Other kind" or the wrong header.
TEST_F(PurchaseOrdersTest, AnOrderLoadsWithItsLineFiguresAndTheHeaderOfItsFirstLine) {
  Add({1, "Cola", 12, "2", "5"});
  // The code hangs on product 1, so only the Cola line shows it; the Crate line carries no product
  // key and its STOCK_CODE stays empty.
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'COLA-S')");
  // The order loads by the first 15 characters of the number; only a purchase order does.
  Document(1, "PO10001-ABCDEFG", "purchase order", "pending", "user", 0, kFresh, "Fresh Foods", "INV-9");
  Document(2, "PO10001-ABCDEFG", "vosk grv");
  Line(11, 1, "Cola", 3, {}, "2.2", "0.33", 12.0, 1);
  Line(12, 1, "Crate", 2, {}, "5", "0", {});
  Line(21, 2, "Other kind", 1);
  // These totals deliberately differ from the lines: 89.88 less 11.88 is 78, while the lines come
  // to 89.20 before VAT. The check on 78 below therefore shows that the header figures are read as
  // stored and not summed from the lines.
  ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 89.88, VAT_TOTAL = 11.88 where BOOKOUTID = 1");
  Commit();
  TClientDataSet lines;
  // The number asked for has 18 characters and the stored one 15, so the order is found only
  // because the search cuts the number down first.
  const std::optional<ROrderHeader> h = LoadOrderLines(Sql(), "PO10001-ABCDEFGHIJ", lines);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->BookOutID, 1);
  EXPECT_EQ(h->SupplierName, "Fresh Foods");
  EXPECT_EQ(h->SupplierID, kFresh);
  EXPECT_EQ(h->CostTotal - h->VatTotal, M("78"));
  EXPECT_EQ(h->ReferenceOther, "INV-9");
  EXPECT_EQ(Column(lines, "PRODUCTNAME"), QStringList({"Cola", "Crate"}));
  // A line's total is quantity x pack x cost without VAT: 3 x 12 x 2.20 is 79.20. The Crate has no
  // pack size, which counts as 1, so 2 x 5 is 10.00. BALANCE is the running sum of these, 79.20
  // and then 89.20.
  EXPECT_EQ(Money(lines, "ORDERTOTAL"), QStringList({"79.20", "10.00"}));
  EXPECT_EQ(Money(lines, "BALANCE"), QStringList({"79.20", "89.20"}));
  // The difference is measured against the product's own cost: 2.20 against 2.00 is 10.00 %. A
  // line without a product has nothing to compare with and shows 0.00.
  EXPECT_EQ(Money(lines, "PERDIFF"), QStringList({"10.00", "0.00"}));
  EXPECT_EQ(Column(lines, "STOCK_CODE"), QStringList({"COLA-S", ""}));
  EXPECT_EQ(Column(lines, "EXPENSECAT"), QStringList({"STOCK", "STOCK"}));
  // A number that is not found returns no header and also empties the data set, which still held
  // the two lines of the load before.
  EXPECT_FALSE(LoadOrderLines(Sql(), "PO99999", lines));
  EXPECT_TRUE(lines.IsEmpty());
}

// The entry carries no document key, only the GUID. The first line creates the header under it,
// and the second finds that header and joins it.
TEST_F(PurchaseOrdersTest, LinesKeepTheHeaderTotalsAndTheLastLineTakesTheOrder) {
  const QString guid = "{ORDER-1}";
  RBookOutAnswer a;
  RunWriteUnit([&](const QSqlDatabase& db) {
    a = AddOrderLine(db, Entry(guid, "Cola"));
    EXPECT_TRUE(AddOrderLine(db, Entry(guid, "Chips", 3)).Accepted);
  });
  ASSERT_TRUE(a.Accepted) << a.Response.toStdString();
  const int doc = Scalar("select BOOKOUTID from BOOKOUT where GUID = ?", {guid}).toInt();
  EXPECT_EQ(Header(doc, "REFERENCE").toString(), "PO10001");
  EXPECT_EQ(Header(doc, "ORIGIN").toString(), "user");
  EXPECT_EQ(Currency::FromVariant(Header(doc, "COST_TOTAL")), M("57.5"));
  EXPECT_EQ(Currency::FromVariant(Header(doc, "VAT_TOTAL")), M("7.5"));
  // Sorted by the line's key, so lines[0] is the Cola added first and lines[1] the Chips; the
  // deletions below rely on this order.
  const QList<QVariantList> lines =
      Rows("select BOOKOUTITEM, QTY_ORDERED, QTY_BACKORDER, UNIQUE_JOB from BOOKOUTITEM where BOOKOUTID = ? order by 1",
           {doc});
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1][1].toDouble(), 3);
  EXPECT_EQ(lines[1][2].toDouble(), 0);
  EXPECT_EQ(lines[1][3].toString(), guid);

  RunWriteUnit([&](const QSqlDatabase& db) { DeleteOrderLine(db, doc, lines[0][0].toInt()); });
  EXPECT_EQ(Currency::FromVariant(Header(doc, "COST_TOTAL")), M("34.5"));
  EXPECT_EQ(Currency::FromVariant(Header(doc, "VAT_TOTAL")), M("4.5"));
  // With its last line gone the header is deleted too, so no empty order stays in the pending
  // list.
  RunWriteUnit([&](const QSqlDatabase& db) { DeleteOrderLine(db, doc, lines[1][0].toInt()); });
  EXPECT_EQ(Count("select count(*) from BOOKOUT where BOOKOUTID = ?", {doc}), 0);

  // A line the writer refuses writes nothing.
  ROrderLineEntry box = Entry(guid, "Cola");
  box.Unit = "box";
  // The refusal comes back in the answer, not as an exception, so the write unit ends normally.
  // The same GUID would have created a new order, and the count of 0 shows that no header was left
  // behind either.
  RunWriteUnit([&](const QSqlDatabase& db) { a = AddOrderLine(db, box); });
  EXPECT_FALSE(a.Accepted);
  EXPECT_EQ(a.Error(), "Error: Unit is not valid -> box");
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 0);
}

// The till's date is set (the fixture's clock, not the database server's): a new order is created on the
// till's day and so stands in the list of the till's period; a later line keeps the order's creation.
TEST_F(PurchaseOrdersTest, ANewOrderIsDatedByTheTillsClockAndKeepsItAtItsNextLine) {
  const QString guid = "{ORDER-1}";
  // The fixture's clock stands still, which is why the stored creation time can be compared for
  // exact equality.
  const QDateTime created = Now();
  RunWriteUnit([&](const QSqlDatabase& db) { ASSERT_TRUE(AddOrderLine(db, Entry(guid, "Cola")).Accepted); });
  const int doc = Scalar("select BOOKOUTID from BOOKOUT where GUID = ?", {guid}).toInt();
  EXPECT_EQ(Header(doc, "DATECREATED").toDateTime(), created);
  TClientDataSet pending;
  LoadPendingOrders(Sql(), Now().addDays(-40), Now().addDays(1), pending);
  EXPECT_EQ(Column(pending, "REFERENCE"), QStringList({"PO10001"}));

  // The clock goes a day ahead before the second line, so a line that stamped the header again
  // would show up as a changed DATECREATED.
  platform::Clock::SetFixed(created.addDays(1));
  RunWriteUnit([&](const QSqlDatabase& db) { ASSERT_TRUE(AddOrderLine(db, Entry(guid, "Chips")).Accepted); });
  EXPECT_EQ(Header(doc, "DATECREATED").toDateTime(), created);
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where BOOKOUTID = ?", {doc}), 2);
}

TEST_F(PurchaseOrdersTest, AnOrderAnotherTillClosedTakesNoMoreLineChanges) {
  Document(1, "PO10001", "purchase order", "processed");
  Line(11, 1, "Cola");
  Commit();
  const QString guid = Header(1, "GUID").toString();
  // A closed order is reported by an exception that passes out through the write unit, unlike a
  // bad entry, which comes back as an answer that is not accepted.
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) { AddOrderLine(db, Entry(guid, "Chips")); }),
               EOrderNotEditable);
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) { DeleteOrderLine(db, 1, 11); }), EOrderNotEditable);
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where BOOKOUTID = 1"), 1);
  // Pending again, but now of imported origin: the status alone does not make an order editable.
  ExecSql(Sql(), "update BOOKOUT set STATUS = 'pending', ORIGIN = 'import' where BOOKOUTID = 1");
  Commit();
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) { AddOrderLine(db, Entry(guid, "Chips")); }),
               EOrderNotEditable);
  const struct {
    const char* status;
    const char* origin;
    bool editable;
  } rule[] = {{"pending", "user", true},       {"pending", "app", true},   {"pending", "import", false},
              {"processed", "user", false},   {"cancel", "user", false},  {"cancelled", "user", false}};
  // Both conditions must hold: the status is pending and the origin is user or app. The other rows
  // of the table fail on one of the two.
  for (const auto& r : rule) EXPECT_EQ(OrderEditable(r.status, r.origin), r.editable) << r.status << " " << r.origin;
}

TEST_F(PurchaseOrdersTest, TheReferenceOfOnlyAPurchaseOrderStillHoldingItChanges) {
  Document(1, "PO10001", "purchase order", "pending", "user", 0, kFresh, "Fresh Foods", "OLD");
  Document(2, "GRV-1", "vosk grv", "pending", "user", 0, kFresh, "Fresh Foods", "OLD");
  Document(3, "PO10003");
  Commit();
  int changed = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // The call names the old value it expects to replace and returns how many documents changed.
    // The first call gives 1, the second 0 because of the document's kind, the third 0 because the
    // value is NEW by then, and the fourth 1 because an empty old value matches an order without a
    // reference: 2 in all.
    changed += EditReferenceOther(db, 1, "OLD", "NEW");
    changed += EditReferenceOther(db, 2, "OLD", "NEW");
    changed += EditReferenceOther(db, 1, "OLD", "AGAIN");  // another till changed it meanwhile
    changed += EditReferenceOther(db, 3, QString(), "FIRST");
  });
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(Header(1, "REFERENCE_OTHER").toString(), "NEW");
  EXPECT_EQ(Header(2, "REFERENCE_OTHER").toString(), "OLD");
  EXPECT_EQ(Header(3, "REFERENCE_OTHER").toString(), "FIRST");
}

TEST_F(PurchaseOrdersTest, LineVatAndCategoryChangesLeaveTheHeaderAsItWas) {
  Document(1, "PO10001");
  Line(11, 1, "Cola");
  // The header gets totals of its own so that a recalculation by either line change would be
  // visible.
  ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 11.5, VAT_TOTAL = 1.5 where BOOKOUTID = 1");
  Commit();
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Switching VAT off also sets the line's VAT amount to 0, while the header keeps its 1.50.
    SetLineVatFlag(db, 11, false);
    SetLineCategory(db, 11, "DRINKS");
  });
  EXPECT_EQ(Rows("select VATINC, ITEMVAT, CATEGORY from BOOKOUTITEM where BOOKOUTITEM = 11")[0],
            (QVariantList{"no", "0", "DRINKS"}));
  EXPECT_EQ(Currency::FromVariant(Header(1, "VAT_TOTAL")), M("1.5"));
  RunWriteUnit([&](const QSqlDatabase& db) { SetLineVatFlag(db, 11, true); });
  EXPECT_EQ(Scalar("select VATINC from BOOKOUTITEM where BOOKOUTITEM = 11").toString(), "yes");
}

TEST_F(PurchaseOrdersTest, TheEntrysLookUpsAndTheProcessingLines) {
  Add({1, "Cola", 12, "2", "5"});
  Add({2, "Cola Zero", 0, "2", "5"});
  Add({3, "Held", 0, "2", "5"});
  ExecSql(Sql(), "update PRODUCT set ONHOLD = 'yes' where PRODUCTID = 3");
  // Product 1 has two Stock C codes, and the types are inserted in another order than they are
  // returned. The spellings Shared, shared and SHARED on three products test that a code is looked
  // up without regard to case.
  const char* codes[][3] = {{"1", "Part N", "P-1"},   {"1", "Stock C", "S-1"}, {"1", "Bar C", "600"},
                            {"1", "Stock C", "S-2"},  {"2", "Bar C", "Shared"}, {"1", "Cost C", "shared"},
                            {"3", "Bar C", "SHARED"}};
  int id = 0;
  for (const auto& c : codes)
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)",
            {++id, c[0], c[1], c[2]});
  Commit();
  // One code for each type, in the order Cost C, Bar C, Stock C, Part N; of the two stock codes
  // the first one, S-1, is taken.
  EXPECT_EQ(ProductItemCodes(Sql(), 1), QStringList({"shared", "600", "S-1", "P-1"}));
  const QList<RCodeProduct> found = ProductsOfCode("sHaReD");
  ASSERT_EQ(found.size(), 2);  // the product on hold left out, by name
  EXPECT_EQ(found[0].Name, "Cola");
  EXPECT_EQ(found[0].Cost, M("2"));
  EXPECT_EQ(found[1].Name, "Cola Zero");
  EXPECT_TRUE(ProductsOfCode("none").isEmpty());
  EXPECT_EQ(SupplierVatReg(Sql(), kUnregistered), "no");
  // An unknown supplier gives an empty text, which callers can tell apart from a supplier that is
  // not registered, "no".
  EXPECT_EQ(SupplierVatReg(Sql(), 999), "");

  QStringList accounts;
  // A line can be booked to stock or expense accounts; the supplier control account and the income
  // account must not be offered.
  for (const RAccount& a : LineAccounts(Sql())) accounts << a.Grouped();
  EXPECT_TRUE(accounts.contains("STOCK - STOCK"));
  EXPECT_TRUE(accounts.contains("EXPENSE - OPERATING COSTS"));
  EXPECT_FALSE(accounts.contains("CONTROL SUPPLIERS - SUPPLIERS"));
  EXPECT_FALSE(accounts.contains("INCOME - INCOME OTHER"));
  EXPECT_EQ(CategoryNames(Sql()), QStringList({"DRINKS", "FOOD"}));

  Document(1, "PO10001");
  Line(11, 1, "Cola", 2, 2.0, "2.2", "0.33", 12.0, 1);
  Line(12, 1, "Unknown", 1, {}, "4", "0.6");
  Commit();
  TClientDataSet lines;
  LoadProcessLines(Sql(), "PO10001", 1, QDate(2026, 3, 20), lines);
  EXPECT_EQ(Column(lines, "INVDESCRIPTION"), QStringList({"Cola", "Unknown"}));
  // The first line takes its current cost from the product. "Unknown" matches no product, so its
  // own cost stands in, and its variance is therefore 0.00 instead of a division by nothing.
  EXPECT_EQ(Money(lines, "CURRENTCOST"), QStringList({"2.00", "4.00"}));
  EXPECT_EQ(Money(lines, "PER_COST_VAR"), QStringList({"10.00", "0.00"}));
  // 2 packs of 12 at 2.20 are 52.80 without VAT; with 0.33 VAT on each unit they are 60.72. The
  // second line adds 4.60, which brings the balance to 65.32.
  EXPECT_EQ(Money(lines, "ITEMCOSTTOTAL"), QStringList({"52.80", "4.00"}));
  EXPECT_EQ(Money(lines, "ITEMTOTAL"), QStringList({"60.72", "4.60"}));
  EXPECT_EQ(Money(lines, "BALANCE"), QStringList({"60.72", "65.32"}));
  EXPECT_EQ(Column(lines, "INSTOCK"), QStringList({"12", "0"}));
  EXPECT_EQ(Column(lines, "BOM"), QStringList({"no", "no"}));
  // The same number with a different key loads nothing, and the two lines loaded before are
  // cleared.
  LoadProcessLines(Sql(), "PO10001", 2, QDate(2026, 3, 20), lines);
  EXPECT_TRUE(lines.IsEmpty());
}

TEST_F(PurchaseOrdersTest, TheMarkupOptionRoundTripsThroughProductGR) {
  const QString file = ProductGRFile();
  // A missing file reads as the option being off and is no error.
  EXPECT_FALSE(ReadFixedMarkup(file));  // no file yet
  QDir().mkpath(QFileInfo(file).path());
  WriteFixedMarkup(file, true);
  EXPECT_TRUE(ReadFixedMarkup(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw text is checked as well, because a round trip alone would also pass if both functions
  // agreed on a wrong key name.
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("Fixedmarkup=1"));
  f.close();
  WriteFixedMarkup(file, false);
  EXPECT_FALSE(ReadFixedMarkup(file));
}

}  // namespace
