/*
 * Turns a PRODUCT row and what belongs to it into the texts and box positions an editor shows, and
 * answers the look-ups behind its fields. The Read functions fetch the row, the codes and the
 * standing discount, and MakeProductView combines them without a query of its own. Categories are
 * read once as a flat list that the other category functions search in memory. A typed code goes
 * through ProductsWithCode, and ChooseCodeProduct then settles on one product and supplier. The
 * editor's options travel through an ini file, where reader and writer must agree on section and
 * key.
 */
#include "pos/stockservices/ProductEditorModel.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>

#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace stock {

using platform::Currency;

namespace {

// The order is fixed, because UnitIndexOnLoad returns positions in this table by number. "kg" and
// "unit" each stand here twice and are told apart by the barcode flag: "kg" is row 1, or row 4
// when sold by barcode. A row inserted in the middle would shift the others.
constexpr RUnitOfSale kUnits[] = {
    {"per Unit (each)", "unit", "FALSE", "no", ""},
    {"per 1 Kilogram", "kg", "FALSE", "yes", "per 1kg"},
    {"per 1 Liter", "l", "FALSE", "yes", "per 1L"},
    {"per 1 meter", "m", "FALSE", "yes", "per 1 meter"},
    {"per Barcode (kg)", "kg", "TRUE", "yes", "per 1kg"},
    {"per Barcode (units)", "unit", "TRUE", "no", ""},
    {"Non Stock Item (UoS)", "uos", "FALSE", "no", ""},
};

// VatFlagOf relies on the first row being the one with "yes", and VatClassOnLoad on the second
// being the fallback for "no". Further classes belong after these two.
constexpr RVatClass kVatClasses[] = {
    {"Yes Standard", "yes", "standard"},       {"No Zero Rated", "no", "zero-rated"},
    {"Exempted", "no", "exempted"},            {"PO Zero Rated", "no", "zero-rated po"},
    {"Disbursement", "no", "disbursement"},    {"Reverse VAT", "no", "reverse vat"},
    {"Exports", "no", "exports"},              {"MTV", "no", "mtv"},
    {"Turnover Tax", "no", "turnover tax"},
};

// A column the record lacks reads as empty text instead of failing, so a store whose PRODUCT table
// has fewer columns can still be shown.
QString Text(const QSqlRecord& r, const char* column) {
  const int i = r.indexOf(QLatin1String(column));
  return i < 0 ? QString() : r.value(i).toString();
}

// A missing column gives an invalid QVariant, which converts to 0, false or an invalid date
// further on.
QVariant Value(const QSqlRecord& r, const char* column) {
  const int i = r.indexOf(QLatin1String(column));
  return i < 0 ? QVariant() : r.value(i);
}

QString Money(const QSqlRecord& r, const char* column, int decimals) {
  return Currency::FromVariant(Value(r, column)).Format(decimals);
}

// A float column as the field shows it: the shortest text that reads back the same, "" for none.
QString Plain(const QVariant& v) {
  if (v.isNull()) return QString();
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? QString::number(d, 'g', 15) : v.toString();
}

// Fixed notation with six decimals after rounding to four significant digits.
QString FourSignificant(const QVariant& v) {
  const double d = v.toDouble();
  const double r = d == 0 ? 0 : QString::number(d, 'g', 4).toDouble();
  return FormatFixed(r, 6);
}

}  // namespace

std::span<const RUnitOfSale> UnitsOfSale() { return kUnits; }

// An unknown or empty unit returns `current`, so the box stays where it was. The barcode flag
// matters for "kg" and "unit" alone; its case is ignored, while the unit must match exactly.
int UnitIndexOnLoad(const QString& unit, const QString& perBarcode, int current) {
  const bool byBarcode = perBarcode.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
  if (unit == QLatin1String("kg")) return byBarcode ? 4 : 1;
  if (unit == QLatin1String("unit")) return byBarcode ? 5 : 0;
  if (unit == QLatin1String("l")) return 2;
  if (unit == QLatin1String("m")) return 3;
  if (unit == QLatin1String("uos")) return kNonStockUnit;
  return current;
}

std::span<const RVatClass> VatClasses() { return kVatClasses; }

// "yes" decides on its own, whatever att3 holds. Otherwise the search starts at row 2, so
// "exports" gives 6, while "zero-rated", an empty text and an unknown one end at 1.
int VatClassOnLoad(const QString& vatInc, const QString& att3) {
  if (vatInc == QLatin1String("yes")) return 0;
  for (int i = 2; i < int(std::size(kVatClasses)); ++i)
    if (att3 == QLatin1String(kVatClasses[i].Att3)) return i;
  return 1;
}

// A box with nothing selected has index -1 and counts as "yes", like the standard class.
QString VatFlagOf(int index) { return index <= 0 ? QStringLiteral("yes") : QStringLiteral("no"); }

// Only the exact text "yes" gives 1; an empty value or "YES" gives 0.
int YesNoIndex(const QString& stored) { return stored == QLatin1String("yes") ? 1 : 0; }

void TProductPanel::Clear_B_Temp() { Bar_1 = Bar_2 = Bar_3 = Bar_4 = QString(); }

void TProductPanel::Loaded(const RItemCodes& codes, double cost, double retail) {
  Bar_1 = codes.Bar;
  Bar_2 = codes.Stock;
  Bar_3 = codes.Part;
  Bar_4 = codes.Cost;
  // The stored cost goes into both fields, so gProdCost and Curr1 start out equal.
  gProdCost = Curr1 = cost;
  Curr2 = retail;
  Set_Prod_Edit();
  // Cleared after Set_Prod_Edit, so a freshly loaded product ends up unmarked whatever that call
  // sets. NewProduct keeps the same order.
  Update_Save = false;
}

void TProductPanel::NewProduct() {
  Curr1 = Curr2 = gProdCost = 0;
  Set_Prod_New();
  Update_Save = false;
  Clear_B_Temp();
}

std::optional<QSqlRecord> ReadProductRecord(const QSqlDatabase& db, int productId) {
  // All columns are taken, and the view looks them up by name, so the query does not fail on a
  // store that lacks one of them.
  QSqlQuery q = ExecSql(db, "select * from PRODUCT where PRODUCTID = ?", {productId});
  if (!q.next()) return std::nullopt;
  return q.record();
}

RItemCodes ReadItemCodes(const QSqlDatabase& db, int productId) {
  RItemCodes codes;
  QSqlQuery q = ExecSql(db, "select TYPE, BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {productId});
  while (q.next()) {
    const QString type = q.value(0).toString();
    // Rows come in BARCODEID order and a filled slot is not overwritten, so the first non-empty
    // code of a type wins. Other types find no slot and are passed over.
    QString* slot = type == QLatin1String(kCodeBarcode) ? &codes.Bar
                    : type == QLatin1String(kCodeStock) ? &codes.Stock
                    : type == QLatin1String(kCodePart)  ? &codes.Part
                    : type == QLatin1String(kCodeCost)  ? &codes.Cost
                                                        : nullptr;
    if (slot && slot->isEmpty()) *slot = q.value(1).toString();
  }
  return codes;
}

// nullopt means there is no such row, which is not the same as a discount of 0: MakeProductView
// shows "0" for the first and "0.0000" for the second. With several rows the lowest DISCOUNTID
// counts.
std::optional<double> ReadStandingDiscount(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 DISC from DISCOUNT where CAPTION = 'Discounted' and PRODUCTID = ? and PAGE = 0 "
                        "order by DISCOUNTID",
                        {productId});
  if (!q.next()) return std::nullopt;
  return q.value(0).toDouble();
}

RProductView MakeProductView(const QSqlRecord& p, const RItemCodes& codes, std::optional<double> discount,
                             bool zraActive) {
  RProductView v;
  v.ProductID = Value(p, "PRODUCTID").toInt();
  v.ProductName = Text(p, "PRODUCTNAME");
  v.InvDescription = Text(p, "INVDESCRIPTION");
  v.Codes = codes;
  v.VatClass = VatClassOnLoad(Text(p, "VATINC"), Text(p, "ATT_3"));
  v.PackSize = Text(p, "ATT_4");
  v.MakerID = Value(p, "MAKERID");
  v.MinMarkUp = FourSignificant(Value(p, "MINMARKUP"));
  v.MaxDiscount = FourSignificant(Value(p, "MAXDISCOUNT"));
  const Currency cost = Currency::FromVariant(Value(p, "COSTPRICE"));
  const Currency retail = Currency::FromVariant(Value(p, "RETAILPRICE"));
  // The amounts are kept as numbers beside their texts, because the text may have lost decimals: a
  // retail price of 12.3456 is shown with two, while RetailValue still holds all four.
  v.CostValue = cost.ToDouble();
  v.RetailValue = retail.ToDouble();
  v.Cost = cost.Format(4);
  v.Retail = retail.Format(2);
  v.BaseGP = Plain(Value(p, "BASEGP"));
  v.Wholesale = Money(p, "WHOLESALE", 2);
  v.Other = Money(p, "OTHER", 2);
  v.Other2 = Money(p, "OTHER2", 2);
  v.RRP_1 = Money(p, "RRP_1", 2);
  v.RRP_2 = Money(p, "RRP_2", 2);
  v.SpecialPrice = Money(p, "SPECIALPRICE", 2);
  v.SpecialCost = Money(p, "SPECIALCOST", 2);
  v.Brand = Text(p, "BRAND");
  v.Model = Text(p, "MODEL");
  v.Colour = Text(p, "COLOUR");
  v.Size = Text(p, "SIZE");
  v.Flavour = Text(p, "FLAVOUR");
  // These defaults fill empty fields in the view alone; nothing is written to the product here. A
  // stored flavour or size is kept. The size comes from the unit, so "kg" gives "P/KG".
  if (zraActive && v.Flavour.isEmpty()) v.Flavour = QStringLiteral("ZM");
  if (zraActive && v.Size.isEmpty()) v.Size = ZraPackUnit(Text(p, "UNIT"));
  v.Disc = discount ? FormatFixed(*discount, 4) : QStringLiteral("0");
  v.CaseSize = Text(p, "CASESIZE");
  v.ProductDate = Value(p, "PRODUCTDATE").toDate();
  const RQuantities q = MakeQuantities(p);
  v.Quantity = q.Quantity;
  v.CreditQty = q.CreditQty;
  // The level is shown only when its warning is switched on; otherwise the field stays empty even
  // if the column holds a number.
  if (Text(p, "QLOWWARNING") == QLatin1String("yes")) v.QLow = Plain(Value(p, "QLOWINDICATOR"));
  v.MinQty = Plain(Value(p, "MIN_QTY"));
  v.MaxQty = Plain(Value(p, "MAX_QTY"));
  v.OrderQty = Plain(Value(p, "ORDER_QTY"));
  v.SellBy = Text(p, "SELLBY_DAYS");
  v.UseBy = Text(p, "USEBY_DAYS");
  v.Consignment = YesNoIndex(Text(p, "CONSIGNMENT"));
  v.BOM = YesNoIndex(Text(p, "BOM"));
  v.Serial = YesNoIndex(Text(p, "SERIALNUMBER"));
  v.Unit = Text(p, "UNIT");
  v.PerBarcode = Text(p, "PERBARCODE");
  v.Category = Text(p, "CATEGORIE");
  v.HasRecipe = Value(p, "PLINKEDFLAG").toBool();
  return v;
}

QString ZraPackUnit(const QString& unit) {
  if (unit == QLatin1String("kg")) return QStringLiteral("P/KG");
  if (unit == QLatin1String("l")) return QStringLiteral("EACH");
  return QStringLiteral("EA");
}

RQuantities MakeQuantities(const QSqlRecord& p) {
  // Stores made before credit quantities were kept on the product have no such column.
  return {FormatFixed(Value(p, "QUANTITY").toDouble(), 3), FormatFixed(Value(p, "CREDITQTY").toDouble(), 3)};
}

bool IsLinkedToSupplier(const QSqlDatabase& db, int productId, int supplierId) {
  return ExecSql(db, "select first 1 1 from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = ?", {productId, supplierId})
      .next();
}

std::optional<int> FirstSupplierOf(const QSqlDatabase& db, int productId) {
  // Links without a supplier are left out, since toInt would turn the null into supplier 0. Among
  // the rest the lowest link id wins.
  QSqlQuery q = ExecSql(db,
                        "select first 1 SUPPLIERID from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID is not null "
                        "order by RELATEDSUPPPID",
                        {productId});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

std::optional<int> FindProductByName(const QSqlDatabase& db, const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return std::nullopt;
  // The lowest id of that name, read along the name index only ("+ 0" keeps Firebird from walking the key in
  // order instead, which passes every product before it: all of them for a name that is new).
  QSqlQuery q = ExecSql(db, "select min(PRODUCTID + 0) from PRODUCT where lower(PRODUCTNAME) = lower(?)", {n});
  // min over no rows still returns one row, holding null, so the null test is what tells that the
  // name is not in use.
  if (!q.next() || q.value(0).isNull()) return std::nullopt;
  return q.value(0).toInt();
}

// Returns the warning to show, or an empty text when there is nothing to warn of. Products with a
// bill of materials and prices of 0 or less are not checked. With "no" the cost is compared with
// the price as it stands; any other flag takes the tax off first, so a retail price of 115 at 15 %
// warns for a cost of 105, being above 100.
QString CostAboveRetailWarning(double cost, double retail, const QString& vatFlag, bool bom, const RTaxRates& rates,
                               double vatShare) {
  if (bom || retail <= 0) return QString();
  if (vatFlag == QLatin1String("no")) {
    if (cost > retail && !NearlyEqual(cost, retail, 0.1)) return QStringLiteral("The cost price is more than the retail price!");
    return QString();
  }
  // The comparison uses `rates`, but the amount in the message uses `vatShare`, the part of the
  // price that is VAT. The two must describe the same tax: at 15 % the share is 15 / 115, which
  // gives 100.00 for a price of 115.
  const double excl = rates.Excl(retail);
  if (excl < cost && !NearlyEqual(cost, excl, 0.1))
    return "The cost price is more than the retail price! Retail price Excl Vat " +
           FormatFixed(retail - retail * vatShare, 2);
  return QString();
}

// A product that carries the code under two types appears once. A product whose ONHOLD is null
// counts as not on hold. The name order matters to ChooseCodeProduct, which falls back on the last
// entry.
QList<int> ProductsWithCode(const QSqlDatabase& db, const QString& code) {
  // The shared code look-up, reduced to what the choice needs: the products in name order.
  QSqlQuery q = ExecSql(db,
                        "select first 1000 distinct P.PRODUCTID, P.PRODUCTNAME from BARCODE B "
                        "join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
                        "where lower(B.BARCODE) = lower(?) and B.TYPE <> 'Cost C' and coalesce(P.ONHOLD, 'no') <> 'yes' "
                        "order by P.PRODUCTNAME, P.PRODUCTID",
                        {code});
  QList<int> ids;
  while (q.next()) ids << q.value(0).toInt();
  return ids;
}

// Settles on one product when several carry the same code. The first one linked to the chosen
// supplier wins; without such a link it is the last in the list, with its own first supplier. For
// products 7, 12 and 30 and a supplier linked to 12 the answer is 12, otherwise 30. An empty list
// returns the result with its initial values.
RCodeChoice ChooseCodeProduct(const QSqlDatabase& db, const QList<int>& products, int supplierId) {
  RCodeChoice c;
  if (products.isEmpty()) return c;
  c.Several = products.size() > 1;
  int current = products.last();
  for (int id : products)
    if (supplierId > 0 && IsLinkedToSupplier(db, id, supplierId)) {
      current = id;
      c.ChosenSupplier = true;
      break;
    }
  c.ProductID = current;
  if (c.ChosenSupplier) {
    c.SupplierID = supplierId;
    c.Outcome = RCodeChoice::Found;
    return c;
  }
  if (const std::optional<int> first = FirstSupplierOf(db, current)) {
    c.SupplierID = *first;
    c.Outcome = RCodeChoice::Found;
  } else {
    // ProductID is already set here, so the caller still knows which product lacks a supplier.
    c.Outcome = RCodeChoice::NoSupplier;
  }
  return c;
}

// The cast makes the comparison numeric, since as text "9" would be greater than "17". Codes with
// anything but digits take no part: "17", "A9" and "205" give 206.
const char* const kNextItemCodeSql =
    "select max(cast(BARCODE as bigint)) + 1 as nextValue from BARCODE "
    "where TYPE = cast(:PType as varchar(7)) and BARCODE similar to '[0-9]+'";

std::optional<qint64> NextItemCode(const QSqlDatabase& db, const QString& type) {
  QSqlQuery q = ExecSql(db, QString::fromLatin1(kNextItemCodeSql), {type});
  // The server finds an overflow while it computes the row, so it comes with the fetch.
  if (!q.next()) {
    // next() returns false for an error as well as for the end of the rows, so the error has to be
    // asked for. Otherwise an overflow would look like a type without codes.
    if (q.lastError().isValid()) throw EDatabaseError("Next item code: " + q.lastError().text());
    return std::nullopt;
  }
  // With no all-digit code of this type the maximum is null, and so is null + 1. The caller gets
  // nullopt, not a first number.
  if (q.value(0).isNull()) return std::nullopt;
  return q.value(0).toLongLong();
}

// The id order matters to the searches by name, which stop at the first match: of two categories
// with the same name the lower id is taken.
QList<RCategoryRow> ReadCategories(const QSqlDatabase& db) {
  QList<RCategoryRow> rows;
  QSqlQuery q = ExecSql(db, "select CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP from CATEGORY order by CATEGORYID");
  while (q.next())
    rows << RCategoryRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                         q.value(4).toInt()};
  return rows;
}

// Finds the ids of a category and of those above it from its name alone. Type 1 is a department,
// type 2 a category and type 3 a subcategory, whose SubID is its category and CatGroup its
// department. Row 31 of type 3 with SubID 12 and CatGroup 4 gives 4, 12, 31. An empty or unknown
// name, or another type, leaves the ids at their initial values.
RCategoryIds CategoryIdsByName(const QList<RCategoryRow>& rows, const QString& name) {
  RCategoryIds ids;
  if (name.isEmpty()) return ids;
  for (const RCategoryRow& r : rows) {
    if (r.Category.compare(name, Qt::CaseInsensitive) != 0) continue;
    switch (r.CatType) {
      case 1: ids.Department = r.CategoryID; break;
      case 2: ids = {r.CatGroup, r.CategoryID, 0}; break;
      case 3: ids = {r.CatGroup, r.SubID, r.CategoryID}; break;
      default: break;
    }
    return ids;
  }
  return ids;
}

// Fills the three boxes in one pass: all departments, the categories under `dep` and the
// subcategories under `cat`. The names of the chosen ids are noted even when they belong to
// another parent; the check against the lists below then drops them, so a category left over from
// another department is not shown. An id of 0 means nothing chosen.
RCategoryBoxes FillCategoryBoxes(const QList<RCategoryRow>& rows, int dep, int cat, int sub) {
  RCategoryBoxes b;
  QString depName, catName, subName;
  for (const RCategoryRow& r : rows) {
    const QString name = r.Category.toUpper();
    if (r.CatType == 1) {
      b.Departments << name;
      if (r.CategoryID == dep) depName = name;
    } else if (r.CatType == 2) {
      if (r.SubID == dep) b.Categories << name;
      if (r.CategoryID == cat) catName = name;
    } else if (r.CatType == 3) {
      if (r.SubID == cat) b.SubCategories << name;
      if (r.CategoryID == sub) subName = name;
    }
  }
  // The loop goes over pointers so that the lists themselves are sorted and not copies of them.
  for (QStringList* list : {&b.Departments, &b.Categories, &b.SubCategories}) std::sort(list->begin(), list->end());
  // A remembered name shows only when its box lists it.
  if (dep != 0 && b.Departments.contains(depName)) b.Department = depName;
  if (cat != 0 && b.Categories.contains(catName)) b.Category = catName;
  if (sub != 0 && b.SubCategories.contains(subName)) b.SubCategory = subName;
  // The deepest level that is shown wins: department DRINKS with category BEER and no subcategory
  // gives BEER.
  b.gCategory = !b.SubCategory.isEmpty() ? b.SubCategory : !b.Category.isEmpty() ? b.Category : b.Department;
  return b;
}

// nullopt means that no category has this name, while an empty list means that it exists but has
// nothing below it.
std::optional<QStringList> ChildrenOf(const QList<RCategoryRow>& rows, const QString& name) {
  const auto parent = std::find_if(rows.begin(), rows.end(),
                                   [&](const RCategoryRow& r) { return r.Category.compare(name, Qt::CaseInsensitive) == 0; });
  if (parent == rows.end()) return std::nullopt;
  QStringList children;
  for (const RCategoryRow& r : rows)
    if (r.SubID == parent->CategoryID) children << r.Category.toUpper();
  return children;
}

// The parts are simply joined, so ProgramFolder has to end with a separator.
QString EditorOptionsFile() { return platform::ProgramFolder() + "files/ProductGR.ini"; }

namespace {

QDate ReadDate(const platform::IniFile& ini, const QDate& today) {
  const QString text = ini.ReadString("Supplier", "Date", QString()).trimmed();
  if (text.isEmpty()) return today;
  // The first format that fits wins, so 03/04/2024 is read as 3 April. WriteEditorOptions writes
  // this first form. Text that fits none of them gives today, like an empty entry.
  for (const char* format : {"dd/MM/yyyy", "yyyy-MM-dd", "yyyy/MM/dd", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(text, QLatin1String(format));
    if (d.isValid()) return d;
  }
  return today;
}

}  // namespace

// Most reads pass the option's current value as the default, so a missing key leaves what
// REditorOptions starts with. A missing supplier becomes -1. Related options can sit in different
// sections, such as Fixedmarkup under "Product" and Fixedcost under "Supplier", and
// WriteEditorOptions has to use the same ones or the setting is lost at the next start.
REditorOptions ReadEditorOptions(const platform::IniFile& ini, const QDate& today) {
  REditorOptions o;
  o.Date = ReadDate(ini, today);
  o.SupplierID = ini.ReadInteger("Supplier", "SupplierID", -1);
  o.Invoice = ini.ReadString("Supplier", "invoice", o.Invoice);
  o.Linked = ini.ReadString("Supplier", "Linked", o.Linked);
  o.BookIn = ini.ReadBool("Supplier", "bookin", o.BookIn);
  o.CreditBox = ini.ReadInteger("Supplier", "CreditBox", o.CreditBox);
  o.ViewSuppBox = ini.ReadBool("Supplier", "ViewSuppBox", o.ViewSuppBox);
  o.Fixedmarkup = ini.ReadBool("Product", "Fixedmarkup", o.Fixedmarkup);
  o.Fixedcost = ini.ReadBool("Supplier", "Fixedcost", o.Fixedcost);
  o.InvForRetail = ini.ReadBool("Supplier", "InvForRetail", o.InvForRetail);
  o.InvForRestaurant = ini.ReadBool("Supplier", "InvForRestaurant", o.InvForRestaurant);
  o.HideCase = ini.ReadBool("Supplier", "HideCase", o.HideCase);
  o.HideCost = ini.ReadBool("Supplier", "HideCost", o.HideCost);
  o.Next_Bar = ini.ReadBool("Product", "Next_Bar", o.Next_Bar);
  o.Next_PartNo = ini.ReadBool("Product", "Next_PartNo", o.Next_PartNo);
  o.Next_ItemCode = ini.ReadBool("Product", "Next_ItemCode", o.Next_ItemCode);
  o.Next_CostCode = ini.ReadBool("Product", "Next_CostCode", o.Next_CostCode);
  o.Itempriceupdate = ini.ReadBool("Product", "Itempriceupdate", o.Itempriceupdate);
  o.Enternewstock = ini.ReadBool("Product", "Enternewstock", o.Enternewstock);
  o.StockandInv = ini.ReadBool("Product", "StockandInv", o.StockandInv);
  o.PrompBox = ini.ReadBool("Product", "PrompBox", o.PrompBox);
  o.UpdateBox = ini.ReadBool("Product", "UpdateBox", o.UpdateBox);
  return o;
}

void WriteEditorOptions(platform::IniFile& ini, const REditorOptions& o, bool supplierShown) {
  ini.WriteString("Supplier", "Date", o.Date.toString(QStringLiteral("dd/MM/yyyy")));
  // When the supplier was not shown, the id already in the file is left alone and not overwritten.
  if (supplierShown) ini.WriteInteger("Supplier", "SupplierID", o.SupplierID);
  ini.WriteString("Supplier", "invoice", o.Invoice);
  ini.WriteString("Supplier", "Linked", o.Linked);
  ini.WriteBool("Supplier", "bookin", o.BookIn);
  ini.WriteInteger("Supplier", "CreditBox", o.CreditBox);
  ini.WriteBool("Supplier", "ViewSuppBox", o.ViewSuppBox);
  ini.WriteBool("Product", "Fixedmarkup", o.Fixedmarkup);
  ini.WriteBool("Supplier", "Fixedcost", o.Fixedcost);
  ini.WriteBool("Supplier", "InvForRetail", o.InvForRetail);
  ini.WriteBool("Supplier", "InvForRestaurant", o.InvForRestaurant);
  ini.WriteBool("Supplier", "HideCase", o.HideCase);
  ini.WriteBool("Supplier", "HideCost", o.HideCost);
  ini.WriteBool("Product", "Next_Bar", o.Next_Bar);
  ini.WriteBool("Product", "Next_PartNo", o.Next_PartNo);
  ini.WriteBool("Product", "Next_ItemCode", o.Next_ItemCode);
  ini.WriteBool("Product", "Next_CostCode", o.Next_CostCode);
  ini.WriteBool("Product", "Itempriceupdate", o.Itempriceupdate);
  ini.WriteBool("Product", "Enternewstock", o.Enternewstock);
  ini.WriteBool("Product", "StockandInv", o.StockandInv);
  ini.WriteBool("Product", "PrompBox", o.PrompBox);
  ini.WriteBool("Product", "UpdateBox", o.UpdateBox);
}

}  // namespace stock
