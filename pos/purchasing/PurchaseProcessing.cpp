// Receiving a purchase document in one write unit, the questions before it and what follows its commit;
// the status changes of Cancel, Reopen and Set Status; the markup arithmetic of the processing grid.
#include "pos/purchasing/PurchaseProcessing.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/BookOutRecords.h"
#include "pos/purchasing/OrderLinePricing.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/PurchaseOrders.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/SupplierRecord.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

namespace purchasing {

// A hook that stays empty until other code assigns it. AfterReceiving tests it before the call,
// and with an empty hook it makes no PDF and sends no cloud message.
std::function<bool(const RGoodsReceivedPdf&)> SaveGoodsReceivedPdf;

namespace {

// Joined into ReadDocument's SQL as text, so it has to stay a constant in valid SQL list form. A
// document of another kind reads as not found.
const char* const kProcessKinds = "('branch invoice', 'purchase order', 'vosk grv', 'zra order')";

// A blank or null value counts as no.
bool IsYes(const QString& v) { return v.trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }
Currency Abs(Currency c) { return c < Currency() ? -c : c; }
// The factor becomes a Currency before the multiplication, so a quantity is held to that type's
// precision first.
Currency Times(Currency c, double n) { return c * Currency::FromDouble(n); }

// One stored line as processing reads it.
struct RDocLine {
  int LineID = 0;
  // -1 stands for a null key in the stored line. The code below takes a key of 1 or more as a
  // product.
  int ProductID = -1;
  QString Name;     // the item name: the ordered name and its note
  QString InvDesc;  // the supplier's description, else the name
  QString ItemType;
  int ExpenseCatID = -1;
  double Qty = 0, Bonus = 0, CaseSize = 0;
  Currency UnitCost, ItemVat, Retail;
  QString VatInc, Unit, Category, ItemCode;
  // The order matters: ReadDocument fills the four from result columns 16 to 19, and
  // TReceiver::Line pairs them by index with the kinds "Bar C", "Stock C", "Part N" and "Cost C".
  QString Codes[4];  // BAR_CODE, STOCK_CODE, PART_NUMBER, COST_CODE
  bool HasProduct = false;
  Currency ProductCost;
  QString ProductBom;
  // Quantities are multiplied by this, so a missing, zero or negative case size must count as 1 or
  // it would wipe them out. A quantity of 3 with case size 12 gives 36 units; with case size 0 it
  // stays 3.
  double Pack() const { return CaseSize > 0 ? CaseSize : 1; }
  // The cost change against the product's cost, in percent, two decimals; 0 without a product cost.
  Currency CostChange() const {
    // Avoids a division by zero; a line without a product cost therefore does not count as a cost
    // rise.
    if (ProductCost.IsZero()) return Currency();
    // Ordered at 100 against a product cost of 80: (100 - 80) / 80 x 100 = 25.00. With a positive
    // product cost a fall comes out negative.
    return ((UnitCost - ProductCost) / ProductCost * Currency(100)).Rounded(2);
  }
};

// A snapshot, not a live view. ProcessPurchaseOrder reads one for its questions, and
// ReceiveDocument reads a fresh one after its claim, since the lines may have changed between the
// two.
struct RDocument {
  int BookOutID = 0;
  QString Reference, Supplier, Credit, Origin, Status, ReferenceOther;
  int SupplierID = -1;
  QList<RDocLine> Lines;
  bool IsCredit() const { return IsYes(Credit); }
};

// Returns nullopt when the key is unknown or the document is of an unlisted kind. A document
// without lines does come back, with Lines empty, so callers have to test for that themselves.
// Values are read by column position: a change to either select list must be carried into the
// indexes below it.
std::optional<RDocument> ReadDocument(const QSqlDatabase& db, int pBookOutID) {
  QSqlQuery h = ExecSql(db,
                        "select REFERENCE, SUPPLIER, SUPPLIERID, CREDIT, ORIGIN, STATUS, REFERENCE_OTHER from BOOKOUT "
                        "where BOOKOUTID = ? and BOOKOUT_TYPE in " +
                            QString::fromLatin1(kProcessKinds),
                        {pBookOutID});
  if (!h.next()) return std::nullopt;
  RDocument d;
  d.BookOutID = pBookOutID;
  d.Reference = h.value(0).toString();
  d.Supplier = h.value(1).toString();
  d.SupplierID = h.value(2).isNull() ? -1 : h.value(2).toInt();
  d.Credit = h.value(3).toString();
  d.Origin = h.value(4).toString();
  d.Status = h.value(5).toString();
  d.ReferenceOther = h.value(6).toString();
  // Closes the header's cursor before the lines are read on the same connection.
  h.finish();
  // The left join keeps lines whose product is missing. Each part of the name is coalesced because
  // joining a null in SQL makes the whole text null; the trim removes the space left by an empty
  // note. A blank VAT flag on the line falls back to the product's. Ordering by line key fixes the
  // order in which TReceiver books the lines.
  QSqlQuery q = ExecSql(
      db,
      "select I.BOOKOUTITEM, I.PRODUCTID, trim(coalesce(I.PRODUCTNAME, '') || ' ' || coalesce(I.POSTNOTE, '')), "
      "coalesce(nullif(I.INVDESCRIPTION, ''), I.PRODUCTNAME), I.ITEMTYPE, I.EXPENSECATID, I.QTY, I.BONUS, "
      "I.CASESIZE, I.UNITCOST, I.ITEMVAT, I.UNITRETAIL, coalesce(nullif(I.VATINC, ''), P.VATINC), I.UNIT, "
      "I.CATEGORY, I.ITEMCODE, I.BAR_CODE, I.STOCK_CODE, I.PART_NUMBER, I.COST_CODE, P.PRODUCTID, P.COSTPRICE, "
      "coalesce(P.BOM, 'no') from BOOKOUTITEM I left join PRODUCT P on P.PRODUCTID = I.PRODUCTID where "
      "I.BOOKOUTID = ? order by I.BOOKOUTITEM",
      {pBookOutID});
  while (q.next()) {
    RDocLine l;
    l.LineID = q.value(0).toInt();
    l.ProductID = q.value(1).isNull() ? -1 : q.value(1).toInt();
    l.Name = q.value(2).toString();
    l.InvDesc = q.value(3).toString();
    l.ItemType = q.value(4).toString().trimmed();
    l.ExpenseCatID = q.value(5).isNull() ? -1 : q.value(5).toInt();
    l.Qty = q.value(6).toDouble();
    l.Bonus = q.value(7).toDouble();
    l.CaseSize = q.value(8).toDouble();
    l.UnitCost = Currency::FromVariant(q.value(9));
    l.ItemVat = Currency::FromVariant(q.value(10));
    l.Retail = Currency::FromVariant(q.value(11));
    l.VatInc = q.value(12).toString();
    l.Unit = q.value(13).toString();
    l.Category = q.value(14).toString();
    l.ItemCode = q.value(15).toString();
    for (int i = 0; i < 4; ++i) l.Codes[i] = q.value(16 + i).toString();
    // Column 20 is the key from the joined PRODUCT row, not the line's own key, so it is null when
    // the line names a product that no longer exists.
    l.HasProduct = !q.value(20).isNull();
    l.ProductCost = Currency::FromVariant(q.value(21));
    // Reads "no" when there is no product row, so the price check in ProcessPurchaseOrder covers
    // lines without a product too.
    l.ProductBom = q.value(22).toString();
    d.Lines << l;
  }
  return d;
}

// A money field as typed: nullopt for blank or not a number.
std::optional<Currency> TypedMoney(const QString& pText) {
  const std::optional<double> n = platform::Number(pText);
  if (!n) return std::nullopt;
  // A typed 0 is a value and not a blank, so a discount or expense of 0 still gets its row in
  // TReceiver::Run.
  return Currency::FromDouble(*n);
}

// ---- what a line does to the store ----

// The category "MAIN" and the line's category below it, each made when missing; the product's category
// name, upper-cased.
QString FindOrCreateCategory(const QSqlDatabase& db, const QString& pCategory) {
  // Compares with letter case aside and takes the lowest key when a name is stored twice, so
  // repeated calls settle on the same row.
  const auto find = [&](const QString& name) -> std::optional<int> {
    QSqlQuery q = ExecSql(db, "select first 1 CATEGORYID from CATEGORY where upper(CATEGORY) = upper(?) order by "
                              "CATEGORYID",
                          {name});
    if (q.next()) return q.value(0).toInt();
    return std::nullopt;
  };
  // "MAIN" has to be settled first because its key becomes both the parent and the group of a
  // category made below. With "MAIN" at key 7, a new category gets SUBID 7 and CATGROUP 7.
  std::optional<int> main = find(QStringLiteral("MAIN"));
  if (!main) {
    main = int(NextGeneratorValue("CATEGORY", db));
    // A group of its own: its group key is its own key.
    ExecSql(db, "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values "
                "(?, 'MAIN', false, 1, 0, ?)",
            {*main, *main});
  }
  // A blank category makes no row of its own and returns an empty name, though "MAIN" may have
  // been made by then.
  const QString name = pCategory.trimmed().toUpper();
  if (!name.isEmpty() && !find(name))
    ExecSql(db, "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values "
                "(?, ?, false, 2, ?, ?)",
            {NextGeneratorValue("CATEGORY", db), name, *main, *main});
  return name;
}

// A code of the product, unless the product holds that code already (of any kind).
void AddProductCode(const QSqlDatabase& db, const QString& pCode, int pProductID, const QString& pKind) {
  const QString code = pCode.trimmed();
  if (code.isEmpty()) return;
  // The look-up is by code and product together, so the same code on another product does not stop
  // the write here.
  if (ExecSql(db, "select first 1 1 from BARCODE where BARCODE = ? and PRODUCTID = ?", {code, pProductID}).next())
    return;
  stock::WriteCode(db, QString(), code, pKind, pProductID);
}

// The product of a line as it stood before the line.
struct RFoundProduct {
  int ProductID = 0;
  // Set by FindProduct when the line's own key led to the product. Line turns it into the posting
  // option LastCost, which is on for products found by name or code and for new ones.
  bool ByKey = false;
  // Set by NewProduct. Line then sets LOGQTY, and skips the price line and the supplier link.
  bool Made = false;
  // The prices before posting. Line compares them with the new ones to decide whether a price
  // change is recorded.
  Currency Cost, Retail;
  QString Name, Category, VatInc;
};

// Leaves ByKey and Made false; the caller that knows how the product was reached sets them.
std::optional<RFoundProduct> ProductRow(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTID, COSTPRICE, RETAILPRICE, PRODUCTNAME, CATEGORIE, VATINC from PRODUCT where "
                        "PRODUCTID = ?",
                        {pProductID});
  if (!q.next()) return std::nullopt;
  RFoundProduct p;
  p.ProductID = q.value(0).toInt();
  p.Cost = Currency::FromVariant(q.value(1));
  p.Retail = Currency::FromVariant(q.value(2));
  p.Name = q.value(3).toString();
  p.Category = q.value(4).toString();
  p.VatInc = q.value(5).toString();
  return p;
}

// By key, else by name, else by one of its codes (letter case aside).
std::optional<RFoundProduct> FindProduct(const QSqlDatabase& db, const RDocLine& l) {
  // A key whose product is gone does not end the search: it goes on with the name and then the
  // item code.
  if (l.ProductID >= 1)
    if (std::optional<RFoundProduct> p = ProductRow(db, l.ProductID)) {
      p->ByKey = true;
      return p;
    }
  // The name compared includes the line's note, as ReadDocument joined them: "Bread" with the note
  // "sliced" is looked up as "Bread sliced". The lowest product key wins among equal names.
  QSqlQuery n = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(?) order by "
                            "PRODUCTID",
                        {l.Name});
  if (n.next()) return ProductRow(db, n.value(0).toInt());
  n.finish();
  if (l.ItemCode.trimmed().isEmpty()) return std::nullopt;
  // The join leaves out codes whose product no longer exists, so the key found here leads to a
  // product row.
  QSqlQuery c = ExecSql(db,
                        "select first 1 B.PRODUCTID from BARCODE B join PRODUCT P on P.PRODUCTID = B.PRODUCTID where "
                        "lower(B.BARCODE) = lower(?) order by B.BARCODEID",
                        {l.ItemCode.trimmed()});
  if (c.next()) return ProductRow(db, c.value(0).toInt());
  return std::nullopt;
}

// Books one claimed document into stock inside the caller's write unit. Run settles the invoice
// number and supplier in fReceipt, then books the lines, then the discount and expense, and writes
// the header last. The members fReceipt and fPriceSheet carry state from line to line, so an
// object serves one document and one call of Run.
class TReceiver {
public:
  // Keeps references to all four arguments, so they must outlive the object. ReceiveDocument meets
  // this by using a temporary within one statement.
  TReceiver(stock::TStockServices& s, const QSqlDatabase& db, const RReceiveRun& run, const RDocument& doc)
      : fServices(s), fDb(db), fRun(run), fDoc(doc) {}

  RReceipt Run() {
    // Goods are filed under the typed supplier invoice number, or under the document's own
    // reference when none was typed. This must be set before the first Row call, which copies it
    // into the goods line.
    fReceipt.InvoiceNo = fRun.SupplierInvoice.trimmed().isEmpty() ? fDoc.Reference.trimmed()
                                                                   : fRun.SupplierInvoice.trimmed();
    // Must come before the lines: Row, NewProduct and the supplier link in Line all read this key.
    fReceipt.SupplierID = Supplier();
    for (const RDocLine& l : fDoc.Lines) Line(l);
    // The discount goes in as a negative amount without an account: 50 typed is booked as -50. The
    // expense below keeps its sign and gets an account.
    if (fRun.Discount) Extra(QStringLiteral("Discount"), -*fRun.Discount, -1);
    if (fRun.Expense)
      Extra(fRun.ExpenseText.trimmed().isEmpty() ? QStringLiteral("Expense") : fRun.ExpenseText, *fRun.Expense,
            stock::GetStockCategory(fDb, fRun.ExpenseAccountID, QString()));
    const RDocumentTotals totals = StoredDocumentTotals(fDb, fDoc.BookOutID);
    // ReceiveDocument's claim has already set the status; here the totals and the supplier's
    // number join it. A typed number must land in REFERENCE_OTHER because GoodsReceivedUnder
    // searches by it later. With none typed, the goods lie under REFERENCE, which it searches as
    // well.
    ExecSql(fDb,
            "update BOOKOUT set STATUS = 'processed', LASTUPDATED = ?, COST_TOTAL = ?, VAT_TOTAL = ?, "
            "REFERENCE_OTHER = ? where BOOKOUTID = ?",
            {fRun.Now, totals.CostTotal.ToVariant(), totals.VatTotal.ToVariant(), fRun.SupplierInvoice.trimmed(),
             fDoc.BookOutID});
    return fReceipt;
  }

private:
  // The supplier of that name (letter case aside), made when missing; a document without a supplier name
  // keeps its supplier key.
  int Supplier() {
    const QString name = fDoc.Supplier.trimmed();
    if (name.isEmpty()) {
      // The stored key counts only if its supplier still exists; otherwise the goods are booked
      // with supplier -1.
      if (fDoc.SupplierID >= 1 && ExecSql(fDb, "select 1 from SUPPLIER where SUPPLIERID = ?", {fDoc.SupplierID}).next())
        return fDoc.SupplierID;
      return -1;
    }
    // A supplier name on the document takes precedence over its stored supplier key, which is not
    // looked at on this path.
    if (const std::optional<int> found = stock::FindSupplierByName(fDb, name, true)) return *found;
    stock::RSupplierRecord r;
    r.CompanyName = name;
    r.VatReg = QStringLiteral("yes");
    r.TypeOfAcc = QStringLiteral("no");
    r.STDate = QStringLiteral("25");
    // Falls back to -1 when no key comes back. Callers test for 1 or more before linking products
    // to the supplier.
    return stock::AddNewCompany(fDb, r, std::nullopt).value_or(-1);
  }

  // Makes the price sheet at the first price change and hands out the same key afterwards. A
  // receipt that changes no price leaves no sheet, and one that changes ten prices has one sheet
  // with ten lines.
  int PriceSheet() {
    if (!fPriceSheet) {
      stock::RStockSheet sheet;
      sheet.Type = QStringLiteral("priceUpdate");
      sheet.Status = QStringLiteral("Complete");
      sheet.Name = stock::PriceSheetName(fRun.Now.date());
      sheet.FromLocation = QStringLiteral("Main Store");
      fPriceSheet = fServices.Get_StockTake_ID(sheet, -1);
    }
    return *fPriceSheet;
  }

  // Records one price change on the shared sheet. It is reached from Line for known products and
  // through NewProduct's callback for new ones. Four Currency values follow one another as cost
  // old, cost new, retail old, retail new, so a swap would compile unnoticed.
  void PriceLine(int pid, const QString& name, const QString& category, const QString& vat, const QString& code,
                 Currency costOld, Currency costNew, Currency retailOld, Currency retailNew) {
    RStockChange c;
    c.ProductID = pid;
    c.StockTakeID = PriceSheet();
    c.ProductName = name;
    c.Category = category;
    c.ItemCode = code;
    c.RetailType = QStringLiteral("RetailPrice");
    c.ProdCostOld = costOld;
    c.ProdCostNew = costNew;
    c.ProdRetailOld = retailOld;
    c.ProdRetailNew = retailNew;
    c.PriceUpdate = true;
    c.VatInc = vat;
    fServices.TrackQTYUpdate(c);
  }

  // A product the store does not have yet, with no stock: the posting books it in.
  RFoundProduct NewProduct(const RDocLine& l) {
    // Runs before the product is written, so that the category named in CATEGORIE has its row.
    const QString category = FindOrCreateCategory(fDb, l.Category);
    const Currency cost = Abs(l.UnitCost), retail = Abs(l.Retail);
    const bool vat = IsYes(l.VatInc);
    stock::RProductSave s;
    s.Now = fRun.Now;
    s.Guid = MainForm ? MainForm->Get_System_Guid() : QString();
    s.BarCodeForLines = l.ItemCode.trimmed();
    s.SupplierID = fReceipt.SupplierID;
    s.Columns = {{"PRODUCTNAME", l.Name.trimmed()},
                 {"INVDESCRIPTION", l.InvDesc.trimmed()},
                 {"CATEGORIE", category},
                 {"COSTPRICE", cost.ToVariant()},
                 {"RETAILPRICE", retail.ToVariant()},
                 {"SPECIALCOST", l.UnitCost.ToVariant()},
                 {"SPECIALPRICE", l.Retail.ToVariant()},
                 {"WHOLESALE", l.Retail.ToVariant()},
                 {"OTHER", l.Retail.ToVariant()},
                 {"UNIT", l.Unit},
                 {"CASESIZE", 0},
                 {"PRODUCTDATE", fRun.Now.date()},
                 {"STOCKDATE", fRun.Now},
                 {"MAKERID", -1},
                 {"PERBARCODE", false},
                 {"QLOWINDICATOR", 0},
                 {"QLOWWARNING", "no"},
                 {"SELPERKILOGRAM", "no"},
                 {"CONSIGNMENT", "no"},
                 {"VATINC", l.VatInc},
                 {"ATT_3", vat ? "standard" : "zero-rated"}};
    // These callbacks tie the general product writer to this receipt: keys are drawn on the write
    // unit's connection, and price lines go to the receipt's one sheet. They capture this object,
    // so they must not be kept beyond the WriteProduct call.
    stock::RSaveServices services;
    services.NextKey = [this](const QString& table) { return NextGeneratorValue(table, fDb); };
    services.PriceSheet = [this] { return PriceSheet(); };
    services.PriceLine = [this](int pid, const QString& name, const QString& cat, const QString& v,
                                const QString& code, const stock::RPriceLine& p, int) {
      PriceLine(pid, name, cat, v, code, p.CostOld, p.CostNew, p.PriceOld, p.PriceNew);
    };
    services.UpdateModCost = [this](int pid, Currency c) { fServices.Update_Mod_Cost(pid, c); };
    services.RollCost = [this](int pid, Currency c) { fServices.Make_Update_Product_Cost(pid, c); };
    const stock::RProductSaved saved = stock::WriteProduct(fDb, s, services);
    fReceipt.NewProducts << saved.ProductID;
    // Hands back the prices just written as the product's old ones, so the later steps of Line
    // treat a new product much like a found one.
    RFoundProduct p;
    p.ProductID = saved.ProductID;
    p.Made = true;
    p.Cost = cost;
    p.Retail = retail;
    p.Name = l.Name.trimmed();
    p.Category = category;
    p.VatInc = l.VatInc;
    return p;
  }

  // Fills what goods, discount and expense rows have in common. Amounts and quantity are left to
  // the caller, and with ZeroTotals on the amounts stay as RGoodsLine starts them. Product 0 marks
  // a row without a product.
  stock::RGoodsLine Row(const QString& name, int product, int account) const {
    stock::RGoodsLine g;
    g.NumberTyped = fReceipt.InvoiceNo;
    g.Guid = fRun.Guid;
    g.ProductName = name;
    g.SupplierID = fReceipt.SupplierID;
    g.ProductID = product;
    g.CreditNote = fDoc.IsCredit();
    g.UserID = fRun.UserID;
    // The goods are dated by the supplier's invoice, at midnight, and not by the moment of
    // receiving.
    g.DateReceived = QDateTime(fRun.InvoiceDate, QTime(0, 0));
    g.ExpenseCatID = account;
    g.Status = QStringLiteral("complete");
    g.PortStatus = QStringLiteral("NONE");
    g.PortGroup = QStringLiteral("purchase order");
    return g;
  }

  // Books one order line. The product is found or made first because the goods row needs its key;
  // the goods row comes next because the posting needs the row's key; prices, codes and the
  // supplier link follow the posting.
  void Line(const RDocLine& l) {
    const bool rounding = l.Name.trimmed().toLower() == QLatin1String("rounding");
    const QString type = l.ItemType.toUpper();
    // A rounding line is money only: it touches no product.
    const bool productWork = !rounding && (type == QLatin1String("STOCK") || type == QLatin1String("BOM") ||
                                           l.ProductID >= 1);
    const double pack = l.Pack();
    // Stock units including the bonus: 4 ordered and 1 bonus in cases of 6 give (4 + 1) x 6 = 30.
    // The sign is dropped here, and the document's credit flag tells the direction.
    const double stockQty = std::fabs(l.Qty + l.Bonus) * pack;
    std::optional<RFoundProduct> product;
    if (productWork) {
      product = FindProduct(fDb, l);
      if (!product) product = NewProduct(l);
    }
    const int pid = product ? product->ProductID : 0;

    stock::RGoodsLine g = Row(l.Name, pid, stock::GetStockCategory(fDb, l.ExpenseCatID, QString()));
    if (!fRun.ZeroTotals) {
      // Bonus goods carry no money, so the amounts use the ordered quantity alone. With 4 cases of
      // 6, a unit cost of 2.50 and a unit VAT of 0.40, the total is 2.50 x 24 = 60.00 and the VAT
      // 0.40 x 4 x 6 = 9.60.
      g.Total = Times(l.UnitCost, std::fabs(l.Qty * pack));
      g.Vat = Times(Times(l.ItemVat, std::fabs(l.Qty)), pack);
      g.CostPrice = l.UnitCost;
    }
    g.Quantity = l.Qty * pack;
    g.Bonus = l.Bonus;
    const qint64 goods = stock::InsertGoodsLine(fDb, g);

    if (product) {
      const Currency cost = Abs(l.UnitCost), retail = Abs(l.Retail);
      stock::RPostingOptions options;
      options.StockQuantity = stockQty;
      options.LastCost = !product->ByKey;
      options.KeepCreditQty = true;
      const stock::RInvoicePosting posted = stock::Update_Product_FromInv(fServices, fDb, goods, cost, false, options);
      // The cost reported by the posting counts when it posted, else the line's own. It serves the
      // price comparison below.
      const Currency newCost = posted.Posted ? posted.Cost : cost;
      ExecSql(fDb, "update PRODUCT set RETAILPRICE = ?, STOCKDATE = ? where PRODUCTID = ?",
              {retail.ToVariant(), fRun.Now, pid});
      // A new product has no earlier quantity, so LOGQTY is set outright: 30 for goods received,
      // -30 for a credit.
      if (product->Made)
        ExecSql(fDb, "update PRODUCT set LOGQTY = ? where PRODUCTID = ?", {fDoc.IsCredit() ? -stockQty : stockQty, pid});
      const char* kinds[] = {"Bar C", "Stock C", "Part N", "Cost C"};
      for (int i = 0; i < 4; ++i) AddProductCode(fDb, l.Codes[i], pid, QString::fromLatin1(kinds[i]));
      // Comes after the four typed codes on purpose: an item code equal to the line's bar code is
      // then already held and is not added again as "Stock C".
      AddProductCode(fDb, l.ItemCode, pid, QStringLiteral("Stock C"));
      // A new product's line was written as it was made.
      if (!product->Made && (newCost != product->Cost || retail != product->Retail))
        PriceLine(pid, product->Name, product->Category, product->VatInc, l.ItemCode, product->Cost, newCost,
                  product->Retail, retail);
      // A new product is left out because NewProduct already passed the supplier on with the save.
      if (fReceipt.SupplierID >= 1 && !product->Made && !stock::IsLinkedToSupplier(fDb, pid, fReceipt.SupplierID))
        ExecSql(fDb, "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
                {NextGeneratorValue("RELATEDSUPPP", fDb), fReceipt.SupplierID, pid});
    }
    // Points the order line at the product that was found or made. A line without product work
    // keeps the key it was read with, so a null key is stored as -1. The VAT flag follows the unit
    // VAT: "yes" above zero, else "no".
    ExecSql(fDb,
            "update BOOKOUTITEM set PRODUCTID = ?, VATINC = ? where BOOKOUTITEM = ?",
            {product ? QVariant(pid) : QVariant(l.ProductID), l.ItemVat > Currency() ? "yes" : "no", l.LineID});
    // Counts order lines; the discount and expense rows are not included.
    ++fReceipt.Lines;
  }

  // The discount or the expense: one row of money, no product.
  void Extra(const QString& text, Currency value, int account) {
    stock::RGoodsLine g = Row(text, 0, account);
    if (!fRun.ZeroTotals) {
      g.Total = value;
      g.Vat = UnitVat(value, 1, fRun.TaxPercent);
      g.CostPrice = value;
    }
    g.Quantity = 1;
    stock::InsertGoodsLine(fDb, g);
  }

  stock::TStockServices& fServices;
  const QSqlDatabase& fDb;
  const RReceiveRun& fRun;
  const RDocument& fDoc;
  // Filled as Run proceeds and returned at its end; Row and NewProduct read the number and
  // supplier from it in the meantime.
  RReceipt fReceipt;
  // Empty until PriceSheet is first called.
  std::optional<int> fPriceSheet;
};

// Starts the main transaction for the reads made before a write unit. It needs dmDBConnection to
// be set, which ProcessPurchaseOrder checks first. Both uses sit inside a try block, so a failed
// start is reported like a failed read.
QSqlDatabase MainDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Why a write unit failed, in the words the buyer reads.
QString FailureText(const platform::Exception& e) {
  // The lost link is tested first, since any error text that comes with it would not tell the
  // buyer the real cause.
  if (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost()) return QString::fromLatin1(kLostLinkMessage);
  if (IsUpdateConflict(e.Message())) return QStringLiteral("Another till changed this document at the same time.");
  return e.Message();
}

// A document number as part of a file name: anything but letters, digits, "-" and "_" becomes "_".
QString FileNamePart(const QString& pText) {
  // Keeps a reference such as "PO/12 A" from being read as a folder: it becomes "PO_12_A". Being
  // static, the pattern is built once.
  static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
  return QString(pText).replace(other, QStringLiteral("_"));
}

// Carries out both Cancel and Reopen. The status is judged here on the document as read earlier,
// to answer at once, and again inside the write unit, which decides. Messages appear whatever
// r.Prompt says; that flag governs the confirmation question alone.
RProcessOutcome StatusOption(const RDocument& doc, const RProcessRequest& r) {
  RProcessOutcome out;
  out.Reference = doc.Reference;
  const bool cancel = r.Option == TProcessOption::Cancel;
  // Cancel demands "pending", while Reopen is barred here just by "processed".
  bool refused = cancel ? doc.Status != QLatin1String("pending") : doc.Status == QLatin1String("processed");
  try {
    // Goods received under its numbers: it was processed once, whatever its status says now.
    refused = refused || (!cancel && GoodsReceivedUnder(MainDb(), doc.Reference, doc.ReferenceOther) > 0);
  } catch (const platform::Exception& e) {
    out.Result = TProcessResult::Failed;
    out.Message = FailureText(e);
    platform::ShowMessage(out.Message);
    return out;
  }
  if (refused) {
    platform::ShowMessage(QString::fromLatin1(cancel ? kCannotCancel : kAlreadyProcessed));
    out.Result = TProcessResult::Refused;
    return out;
  }
  if (r.Prompt &&
      platform::MessageDlg((cancel ? "Cancel this purchase order: " : "Reopen this purchase order: ") + doc.Reference,
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) {
    out.Result = TProcessResult::Refused;
    return out;
  }
  // Assigned anew each time the unit's body runs, so after a repeated run it holds the answer of
  // the last one.
  bool changed = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const QDateTime now = platform::Clock::Now();
      changed = cancel ? CancelDocument(db, doc.BookOutID, now) : ReopenDocument(db, doc.BookOutID, now);
    });
  } catch (const platform::Exception& e) {
    out.Result = TProcessResult::Failed;
    out.Message = FailureText(e);
    platform::ShowMessage("The status was not changed.\n" + out.Message);
    return out;
  }
  if (!changed) {
    // Another till moved it on meanwhile, or goods were received under its numbers.
    platform::ShowMessage(QString::fromLatin1(cancel ? kCannotCancel : kAlreadyProcessed));
    out.Result = TProcessResult::Refused;
    return out;
  }
  out.Result = cancel ? TProcessResult::Cancelled : TProcessResult::Reopened;
  return out;
}

// After the commit: the tax authority's mark and stock report, then with prompts the supplier invoice's
// PDF and the cloud message. None of them can undo the receiving.
void AfterReceiving(const RDocument& doc, const RReceipt& receipt, const RProcessRequest& r) {
  try {
    MainForm->Insert_ZRA_Counter(QStringLiteral("po"), doc.BookOutID);
    // The purchase goes first; its stock report follows once the ZRA has taken it.
    UploadPurchaseToZRA(doc.BookOutID);
  } catch (const platform::Exception& e) {
    MainForm->LogError(("ZRA stock report of purchase " + doc.Reference + ": " + e.Message()).left(150), -1,
                       "ProcessPurchaseOrder");
    if (r.Prompt) platform::ShowMessage("The ZRA stock report could not be prepared: " + e.Message());
  }
  // Without prompts the work ends here: no PDF is made and no cloud message goes out.
  if (!r.Prompt) return;
  // The C locale keeps the month name in English on each till, and the time of day keeps files of
  // the same order apart.
  const QString file = MainForm->TempFolder() + "GoodsReceived_PO" + FileNamePart(doc.Reference) + "_" +
                       QLocale::c().toString(platform::Clock::Now(), QStringLiteral("ddMMMyyyy_HHmmss")) + ".pdf";
  RGoodsReceivedPdf pdf;
  pdf.InvoiceNo = receipt.InvoiceNo;
  // The PDF gets 0 where the receipt holds -1 for no supplier.
  pdf.SupplierID = receipt.SupplierID < 1 ? 0 : receipt.SupplierID;
  pdf.Credit = doc.Credit.trimmed().toLower() != QLatin1String("no");
  pdf.File = file;
  bool saved = false;
  // Catches std::exception because the hook is code from elsewhere. A failed PDF is logged, and
  // the order stays processed.
  try {
    saved = SaveGoodsReceivedPdf && SaveGoodsReceivedPdf(pdf);
  } catch (const std::exception& e) {
    MainForm->LogError(QString("Supplier invoice PDF of %1: %2").arg(doc.Reference, e.what()).left(150), -1,
                       "SaveGRVAsPDF");
  }
  // The cloud message carries the PDF, so without a saved file it is not sent.
  if (!saved) return;
  MainForm->SendServerNotifyMessage(
      QStringLiteral("purchaseOrder"),
      MainForm->Get_CompInfo(QStringLiteral("Company")) + " Processed Purchase Order " + doc.Reference,
      "The purchase order, REF: " + doc.Reference + " for Supplier: " + doc.Supplier + " was processed", file,
      QString(), QString(), QString(), QString(), false, false, true);
}

}  // namespace

QString ProcessOptionText(TProcessOption pOption) {
  switch (pOption) {
    case TProcessOption::Cancel: return QStringLiteral("Cancel");
    case TProcessOption::Reopen: return QStringLiteral("Reopen");
    default: return QStringLiteral("Create Supplier Inv");
  }
}

// Takes a request through its checks and questions, then either to StatusOption or to the
// receiving in one write unit. Refusals and failures are told through Result and Message. Nothing
// is received before RunWriteUnit, so each early return leaves the order as it was.
RProcessOutcome ProcessPurchaseOrder(const RProcessRequest& r) {
  RProcessOutcome out;
  if (!MainForm || !dmDBConnection) {
    out.Result = TProcessResult::Failed;
    out.Message = QStringLiteral("The store database is not connected.");
    if (r.Prompt) platform::ShowMessage(out.Message);
    return out;
  }
  std::optional<RDocument> doc;
  try {
    doc = ReadDocument(MainDb(), r.BookOutID);
  } catch (const platform::Exception& e) {
    out.Result = TProcessResult::Failed;
    out.Message = FailureText(e);
    if (r.Prompt) platform::ShowMessage(out.Message);
    return out;
  }
  // A document that is missing, of an unlisted kind or without lines ends here without a message,
  // with the result as it was constructed.
  if (!doc || doc->Lines.isEmpty()) return out;
  out.Reference = doc->Reference;
  // Another user's code authorises this document only.
  TKeepSignedInUser keep(*MainForm);

  bool rising = false;
  // One line above the threshold is enough; a line exactly at it does not count.
  for (const RDocLine& l : doc->Lines) rising = rising || l.CostChange() > kCostRiseThreshold;
  if (rising) {
    platform::MessageDlg("You are increasing the cost by more than " + kCostRiseThreshold.Format(2) + "%\n" +
                             " This will impact recipe and manufacture GP",
                         platform::MsgType::Warning, platform::mbOK);
    if (!MainForm->CheckAccess(kCostRiseRight, MainForm->The_UserID, true)) {
      out.Result = TProcessResult::Refused;
      return out;
    }
  }
  // All three must hold: a reference starting with "WHT" in capitals, origin "import", and the
  // option switched on. The goods rows then carry no amounts, while quantities and product costs
  // are still posted.
  const bool zeroTotals = doc->Reference.left(3) == QLatin1String("WHT") &&
                          doc->Origin == QLatin1String("import") && r.ZeroTotalsOption;
  if (r.Option != TProcessOption::CreateSupplierInv) return StatusOption(*doc, r);

  // An early answer from the status as read. The guarantee against receiving twice is the claim in
  // ReceiveDocument.
  if (doc->Status != QLatin1String("pending")) {
    if (r.Prompt) platform::ShowMessage("Transaction can not be processed. Current status: " + doc->Status);
    out.Result = TProcessResult::Refused;
    return out;
  }
  if (r.Prompt && platform::MessageDlg("Process purchase order: " + doc->Reference, platform::MsgType::Confirmation,
                                       platform::mbYesNo) != platform::mrYes) {
    out.Result = TProcessResult::Refused;
    return out;
  }
  // The supplier's invoice number is filed in a column of 30 characters.
  const QString number = r.SupplierInvoice.trimmed().isEmpty() ? doc->Reference.trimmed() : r.SupplierInvoice.trimmed();
  // Checks the same number TReceiver::Run will file, with the same fallback to the reference. 30
  // characters pass and 31 are refused before anything is written.
  if (number.size() > 30) {
    out.Result = TProcessResult::Refused;
    out.Message = QStringLiteral("The supplier invoice number can hold at most 30 characters");
    if (r.Prompt) platform::ShowMessage(out.Message);
    return out;
  }
  for (const RDocLine& l : doc->Lines) {
    // Products with a BOM skip the price check.
    if (l.ProductBom.trimmed().toLower() != QLatin1String("no")) continue;
    if (!MainForm->PriceCheck(l.Name, Abs(l.UnitCost).ToDouble(), Abs(l.Retail).ToDouble(), l.VatInc, r.Prompt)) {
      out.Result = TProcessResult::Refused;
      out.Message = l.Name + " costs more than its retail price";
      return out;
    }
  }

  RReceiveRun run;
  run.BookOutID = doc->BookOutID;
  run.Guid = MainForm->Get_System_Guid();
  run.SupplierInvoice = r.SupplierInvoice.trimmed();
  // A request without a valid date is booked on today's date.
  run.InvoiceDate = r.InvoiceDate.isValid() ? r.InvoiceDate : platform::Clock::Date();
  run.ZeroTotals = zeroTotals;
  run.Discount = TypedMoney(r.Discount);
  run.Expense = TypedMoney(r.ExpenseValue);
  run.ExpenseText = r.ExpenseDescription;
  run.ExpenseAccountID = r.ExpenseAccountID;
  run.UserID = MainForm->The_UserID;
  // The three percentages are summed because the VAT of the discount and expense rows is worked
  // out with one rate.
  run.TaxPercent = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
  RReceipt receipt;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Taken inside the unit, so a repeated run stamps its own time.
      run.Now = platform::Clock::Now();
      receipt = ReceiveDocument(MainForm->StockServices(), db, run);
    });
  } catch (const EDocumentNotPending& e) {
    // An order that another till moved on counts as refused, not failed: it is not logged, and the
    // buyer is not told to try again.
    if (r.Prompt) platform::ShowMessage(e.Message());
    out.Result = TProcessResult::Refused;
    out.Message = e.Message();
    return out;
  } catch (const platform::Exception& e) {
    out.Result = TProcessResult::Failed;
    out.Message = FailureText(e);
    MainForm->LogError(("Processing purchase " + doc->Reference + ": " + e.Message()).left(150), -1,
                       "ProcessPurchaseOrder");
    if (r.Prompt)
      platform::ShowMessage("The purchase order was not processed; nothing of it was received.\n" + out.Message +
                            "\nIt is still pending. Please try again.");
    return out;
  }
  // Set before the follow-up work, whose failures leave it unchanged.
  out.Result = TProcessResult::Processed;
  AfterReceiving(*doc, receipt, r);
  return out;
}

RReceipt ReceiveDocument(stock::TStockServices& pServices, const QSqlDatabase& db, const RReceiveRun& pRun) {
  // The claim: of two tills receiving one document only one finds it pending; the other waits for it,
  // runs again and finds it processed.
  QSqlQuery claim = ExecSql(db,
                            "update BOOKOUT set STATUS = 'processed', LASTUPDATED = ? where BOOKOUTID = ? and STATUS = "
                            "'pending'",
                            {pRun.Now, pRun.BookOutID});
  // No row changed means the document is not pending or does not exist. The exception carries the
  // status now stored, empty for an unknown document.
  if (claim.numRowsAffected() < 1) throw EDocumentNotPending(DocumentStatus(db, pRun.BookOutID));
  claim.finish();
  // Read after the claim, so the lines are those being received and not those the screen showed.
  // Its Status already says "processed" here.
  const std::optional<RDocument> doc = ReadDocument(db, pRun.BookOutID);
  // The claim goes by key and status without looking at the kind, so a document of an unlisted
  // kind gets this far. Throwing makes the write unit undo the claim.
  if (!doc) throw EDocumentNotPending(QString());
  return TReceiver(pServices, db, pRun, *doc).Run();
}

// ---- status changes ----

int GoodsReceivedUnder(const QSqlDatabase& db, const QString& pReference, const QString& pReferenceOther) {
  // The document's own number is tried first, and the count of the first number with goods is
  // returned, not a sum. Blank numbers are skipped, as they would match goods filed without one.
  for (const QString& number : {pReference, pReferenceOther}) {
    if (number.trimmed().isEmpty()) continue;
    QSqlQuery q = ExecSql(db, "select count(*) from GOODSRECIEVED where upper(INVOICENO) = ?",
                          {stock::InvoiceNumberKey(number)});
    const int n = q.next() ? q.value(0).toInt() : 0;
    if (n > 0) return n;
  }
  return 0;
}

// An empty answer means either no such document or one without a status.
QString DocumentStatus(const QSqlDatabase& db, int pBookOutID) {
  QSqlQuery q = ExecSql(db, "select STATUS from BOOKOUT where BOOKOUTID = ?", {pBookOutID});
  return q.next() ? q.value(0).toString() : QString();
}

// The status test is part of the update, so no other till can slip in between check and change.
// False means the document was not pending or not found.
bool CancelDocument(const QSqlDatabase& db, int pBookOutID, const QDateTime& pNow) {
  QSqlQuery q = ExecSql(db,
                        "update BOOKOUT set STATUS = 'cancel', LASTUPDATED = ? where BOOKOUTID = ? and STATUS = "
                        "'pending'",
                        {pNow, pBookOutID});
  return q.numRowsAffected() > 0;
}

// Returns false for an unknown or processed document, one with goods under its numbers, or one
// whose status changed since the read. StatusOption made similar checks, but outside this write
// unit.
bool ReopenDocument(const QSqlDatabase& db, int pBookOutID, const QDateTime& pNow) {
  QSqlQuery h = ExecSql(db, "select STATUS, REFERENCE, REFERENCE_OTHER from BOOKOUT where BOOKOUTID = ?", {pBookOutID});
  if (!h.next()) return false;
  const QString status = h.value(0).toString(), ref = h.value(1).toString(), other = h.value(2).toString();
  h.finish();
  if (status == QLatin1String("processed") || GoodsReceivedUnder(db, ref, other) > 0) return false;
  // Changes the row if the status is still the one just read. "is not distinct from" also matches
  // a null status, which a plain "=" would not.
  QSqlQuery q = ExecSql(db,
                        "update BOOKOUT set STATUS = 'pending', LASTUPDATED = ? where BOOKOUTID = ? and STATUS is not "
                        "distinct from ?",
                        {pNow, pBookOutID, status});
  return q.numRowsAffected() > 0;
}

// Sets the status whatever the current one is; the decision whether the change is allowed lies
// with the caller.
void SetOrderStatus(const QSqlDatabase& db, const QString& pStatus, int pBookOutID, const QDateTime& pNow) {
  ExecSql(db, "update BOOKOUT set STATUS = ?, LASTUPDATED = ? where BOOKOUTID = ?", {pStatus, pNow, pBookOutID});
}

// Gives goods rows the date of the branch invoice with the same number and returns how many rows
// were updated. The invoices are read into a list and the cursor closed before the first update.
// Where two invoices share a number, the one read later sets the date and the rows count twice.
int CorrectGRVDates(const QSqlDatabase& db) {
  QList<QPair<QString, QVariant>> invoices;
  QSqlQuery q = ExecSql(db, "select REFERENCE, BOOKOUTDATE from BOOKOUT where BOOKOUT_TYPE = 'branch invoice'");
  while (q.next()) invoices.append({q.value(0).toString(), q.value(1)});
  q.finish();
  int changed = 0;
  for (const auto& [reference, date] : invoices) {
    if (reference.trimmed().isEmpty()) continue;
    QSqlQuery u = ExecSql(db, "update GOODSRECIEVED set DATERECEIVED = ? where upper(INVOICENO) = ?",
                          {date, stock::InvoiceNumberKey(reference)});
    changed += u.numRowsAffected();
  }
  return changed;
}

// ---- lines of the processing grid ----

void WriteProcessLine(const QSqlDatabase& db, const RProcessLineValues& l) {
  // The values are bound by position, with the line key last. The test for a pending order sits in
  // the update itself, so a line of an order that another till has moved on is not touched.
  QSqlQuery q = ExecSql(db,
                        "update BOOKOUTITEM I set QTY = ?, BONUS = ?, UNITCOST = ?, UNITRETAIL = ?, ITEMVAT = ?, "
                        "QTY_BACKORDER = ?, CATEGORY = ?, ITEMCODE = ? where I.BOOKOUTITEM = ? and exists (select 1 "
                        "from BOOKOUT B where B.BOOKOUTID = I.BOOKOUTID and B.STATUS = 'pending')",
                        {l.Qty, l.Bonus, l.UnitCost.ToVariant(), l.Retail.ToVariant(), l.ItemVat.ToVariant(), l.BackOrder,
                         l.Category, l.ItemCode, l.LineID});
  // Reached for a line that was deleted as well as for an order no longer pending. Thrown inside a
  // write unit, it undoes the lines written before it.
  if (q.numRowsAffected() < 1) throw EOrderNotEditable();
}

// ---- markup ----

namespace {
// A VAT line's retail price without the taxes: price - price x T / (T + 100).
double WithoutTaxes(double price, bool vatLine, double taxPercent) {
  // The second test prevents a division by zero at -100 percent.
  if (!vatLine || taxPercent + 100 == 0) return price;
  // A price of 116 at 16 percent gives 116 - 116 x 16 / 116 = 100.
  return price - price * taxPercent / (taxPercent + 100);
}
}  // namespace

// With pFixed on, the markup is that of the product's current prices, and the line's own figures
// matter just for the zero test. Otherwise the line's retail and unit cost are used.
std::optional<double> LineMarkup(bool pFixed, Currency pRetail, Currency pUnitCost, Currency pCurrentRetail,
                                 Currency pCurrentCost, bool pVatLine, double pTaxPercent) {
  if (pRetail.IsZero() || pUnitCost.IsZero()) return 0.0;
  const double cost = (pFixed ? pCurrentCost : pUnitCost).ToDouble();
  // Reached with pFixed on and no current product cost, as a zero unit cost was answered above.
  // There is no markup to show then.
  if (cost == 0) return std::nullopt;
  const double retail = WithoutTaxes((pFixed ? pCurrentRetail : pRetail).ToDouble(), pVatLine, pTaxPercent);
  // Rounded to three decimals: a retail price of 116 with 16 percent tax and a cost of 75 gives
  // (100 - 75) / 75 x 100 = 33.333.
  return std::round((retail - cost) / cost * 100 * 1000) / 1000;
}

// Works out the retail price that keeps the product's present markup at a new unit cost. With a
// current retail of 116, a cost of 80 and both rates at 16 percent, the markup is (100 - 80) / 80
// = 0.25. A new cost of 100 then gives 100 x 1.25 = 125, and 145 with VAT.
std::optional<Currency> FixedMarkupRetail(Currency pUnitCost, Currency pCurrentRetail, Currency pCurrentCost,
                                          bool pVatLine, double pTaxPercent, double pVatPercent) {
  const double current = pCurrentCost.ToDouble();
  // Without a current cost there is no markup to keep, so the caller gets no price instead of a
  // wrong one.
  if (current == 0) return std::nullopt;
  const double markup = (WithoutTaxes(pCurrentRetail.ToDouble(), pVatLine, pTaxPercent) - current) / current;
  double retail = pUnitCost.ToDouble() * (1 + markup);
  if (pVatLine) retail *= 1 + pVatPercent / 100;
  return Currency::FromDouble(retail);
}

}  // namespace purchasing
