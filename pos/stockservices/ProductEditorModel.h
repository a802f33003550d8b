#pragma once
// What the stock item editor knows without its window: the state of its product panel (new or existing
// product, unsaved changes, the item codes as loaded, the working cost and retail), the unit-of-sale and
// VAT-class vocabularies, a product read into the texts its fields show, the choice of product and
// supplier for a typed item code, the next free item code of a kind, the category tree behind the three
// category boxes, and the remembered options of "files/ProductGR.ini". The form (UpDateProductDBU.h)
// shows what this decides; tests drive it directly.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlRecord>
#include <optional>
#include <span>

#include "pos/stockservices/PriceArithmetic.h"

namespace platform {
class IniFile;
}

namespace stock {

// --- Unit of sale: the box index and the three product columns it stands for ---
struct RUnitOfSale {
  const char* Caption;         // "per Unit (each)"
  const char* Unit;            // PRODUCT.UNIT
  const char* PerBarcode;      // PRODUCT.PERBARCODE as text
  const char* SelPerKilogram;  // PRODUCT.SELPERKILOGRAM
  const char* PriceCaption;    // shown beside the retail and the cost; empty: none
};
std::span<const RUnitOfSale> UnitsOfSale();
inline constexpr int kNonStockUnit = 6;  // "Non Stock Item (UoS)"
// The box index a stored product loads as; `current` when its unit is none of the known ones.
int UnitIndexOnLoad(const QString& unit, const QString& perBarcode, int current);

// --- VAT classes of the VAT class box ---
struct RVatClass {
  const char* Caption;  // "Yes Standard"
  const char* VatInc;   // PRODUCT.VATINC: "yes" for the standard class only
  const char* Att3;     // PRODUCT.ATT_3
};
std::span<const RVatClass> VatClasses();
// A product with VATINC "yes" is the standard class whatever ATT_3 says; any other is "No Zero Rated"
// unless ATT_3 names one of the other classes.
int VatClassOnLoad(const QString& vatInc, const QString& att3);
// The VAT flag of the arithmetic: "yes" for the standard class or no class, "no" for every other.
QString VatFlagOf(int index);

// The entry of a "no"/"yes" box a stored value selects: 1 for "yes", 0 for anything else.
int YesNoIndex(const QString& stored);

// --- The product panel's state ---
struct RItemCodes {
  QString Bar, Stock, Part, Cost;  // 'Bar C', 'Stock C', 'Part N', 'Cost C'
};

class TProductPanel {
public:
  // NEW: the panel holds a product that is not in the database yet; EXISTING otherwise.
  bool New_Prod = true;
  // Unsaved changes: set by every change of a product field, cleared by a load, a new product and a save.
  bool Update_Save = false;
  // The product's item codes as loaded or last stored: the codes a save replaces.
  QString Bar_1, Bar_2, Bar_3, Bar_4;
  // The working cost without VAT and the working retail price, and the cost of the product as loaded.
  double Curr1 = 0, Curr2 = 0, gProdCost = 0;
  // A save updated an existing product.
  bool CostUpDate = false;
  // The supplier the supplier tab opens on (0: a new supplier), and the invoice's remembered supplier.
  int CompID = 0;
  int Inv_for_Comp = -1;
  // The product's category name as the category boxes give it.
  QString gCategory;

  void Set_Prod_New() { New_Prod = true; }
  void Set_Prod_Edit() { New_Prod = false; }
  void Clear_B_Temp();
  void Changed() { Update_Save = true; }
  // A product loaded: its codes, cost and retail; EXISTING and nothing unsaved.
  void Loaded(const RItemCodes& codes, double cost, double retail);
  // A new product started: no codes, no prices; NEW and nothing unsaved.
  void NewProduct();
};

// --- A product read into its fields ---
// The texts and choices the product panel shows for one product, in the order the fields are filled.
struct RProductView {
  int ProductID = 0;
  QString ProductName, InvDescription;
  RItemCodes Codes;
  int VatClass = 0;
  QString PackSize;  // ATT_4
  QVariant MakerID;
  QString MinMarkUp, MaxDiscount;
  QString Cost;    // four decimals
  QString Retail;  // two decimals
  double CostValue = 0, RetailValue = 0;
  QString BaseGP;
  QString Wholesale, Other, Other2, RRP_1, RRP_2, SpecialPrice, SpecialCost;  // two decimals
  QString Brand, Model, Colour, Size, Flavour;
  QString Disc;      // the standing discount "0.0000", "0" without one
  QString CaseSize;
  QDate ProductDate;
  QString Quantity, CreditQty;  // "0.000"
  QString QLow;                 // the low-stock level when the warning is on, else empty
  QString MinQty, MaxQty, OrderQty, SellBy, UseBy;
  int Consignment = 0, BOM = 0, Serial = 0;  // entries of the "no"/"yes" boxes
  QString Unit, PerBarcode;
  QString Category;
  bool HasRecipe = false;  // PLINKEDFLAG
};

// The PRODUCT row of the product; nullopt when there is none.
std::optional<QSqlRecord> ReadProductRecord(const QSqlDatabase& db, int productId);
// The product's first code of each kind (in key order).
RItemCodes ReadItemCodes(const QSqlDatabase& db, int productId);
// The product's standing discount (its DISCOUNT row "Discounted" of page 0); nullopt when it has none.
std::optional<double> ReadStandingDiscount(const QSqlDatabase& db, int productId);
// The fields of a product row. With the tax-authority link on, an empty flavour (country) shows "ZM" and
// an empty size the tax authority's packaging unit of the product's unit.
RProductView MakeProductView(const QSqlRecord& product, const RItemCodes& codes, std::optional<double> discount,
                             bool zraActive = false);
// The tax authority's packaging unit of a unit of sale: "EA" for a unit, "P/KG" for kg, "EACH" for l, "EA"
// for anything else.
QString ZraPackUnit(const QString& unit);

// True when the product is linked to the supplier (a RELATEDSUPPP row with both).
bool IsLinkedToSupplier(const QSqlDatabase& db, int productId, int supplierId);
// The product's first supplier link; nullopt when it has none.
std::optional<int> FirstSupplierOf(const QSqlDatabase& db, int productId);
// The product of that name, ignoring letter case and blanks around it; nullopt when there is none.
std::optional<int> FindProductByName(const QSqlDatabase& db, const QString& name);
// The product's quantity and credit quantity, "0.000" each.
struct RQuantities {
  QString Quantity = QStringLiteral("0.000"), CreditQty = QStringLiteral("0.000");
};
RQuantities MakeQuantities(const QSqlRecord& product);

// The warning a loaded product gets when its cost lies above its retail price (more than 0.1 apart;
// without VAT for the VAT flag "yes"); empty when there is none. A BOM product never warns. `vatShare` is
// the VAT part of a price with VAT (15 / 115 at 15 %).
QString CostAboveRetailWarning(double cost, double retail, const QString& vatFlag, bool bom, const RTaxRates& rates,
                               double vatShare);

// --- A product found by an item code ---
// The products holding that code (ignoring letter case; not cost codes, not products on hold), at most
// 1000, in product-name order: the rows of the shared code look-up.
QList<int> ProductsWithCode(const QSqlDatabase& db, const QString& code);
struct RCodeChoice {
  enum TOutcome { NotFound, NoSupplier, Found } Outcome = NotFound;
  bool Several = false;  // more than one product holds the code
  int ProductID = 0;
  int SupplierID = 0;
  bool ChosenSupplier = false;  // linked to the supplier asked for, not its first link
};
// Of the products holding a code: the first one linked to `supplierId`, else the last one with its first
// supplier link; NoSupplier when that product has no link at all.
RCodeChoice ChooseCodeProduct(const QSqlDatabase& db, const QList<int>& products, int supplierId);

// --- Item codes: the next free number of a kind ---
inline constexpr const char* kCodeBarcode = "Bar C";
inline constexpr const char* kCodeStock = "Stock C";
inline constexpr const char* kCodePart = "Part N";
inline constexpr const char* kCodeCost = "Cost C";
// The statement of the main form's next-code query: one text parameter PType, one column nextValue.
extern const char* const kNextItemCodeSql;
// The largest code of the kind made of digits only, plus one; nullopt when there is none. A digit string
// too long for a 64-bit number throws EDatabaseError.
std::optional<qint64> NextItemCode(const QSqlDatabase& db, const QString& type);

// --- The category tree ---
struct RCategoryRow {
  int CategoryID = 0;
  QString Category;
  int CatType = 0;  // 1 department, 2 category, 3 sub-category
  int SubID = 0;    // the parent
  int CatGroup = 0;  // the department
};
// Every CATEGORY row in stored (key) order.
QList<RCategoryRow> ReadCategories(const QSqlDatabase& db);
struct RCategoryIds {
  int Department = 0, Category = 0, SubCategory = 0;
};
// The ids the first row of that name (ignoring case) stands for; all 0 for an empty name or none.
RCategoryIds CategoryIdsByName(const QList<RCategoryRow>& rows, const QString& name);
// The three boxes for those ids: their items (upper case, sorted), the names they select (empty: none)
// and the product's category name (the deepest one shown).
struct RCategoryBoxes {
  QStringList Departments, Categories, SubCategories;
  QString Department, Category, SubCategory;
  QString gCategory;
};
RCategoryBoxes FillCategoryBoxes(const QList<RCategoryRow>& rows, int dep, int cat, int sub);
// The items below the first row of that name (ignoring case, any kind), upper case, in stored order;
// nullopt when no row has the name.
std::optional<QStringList> ChildrenOf(const QList<RCategoryRow>& rows, const QString& name);

// --- Remembered options: "files/ProductGR.ini" ---
struct REditorOptions {
  QDate Date;              // the invoice date; today when it cannot be read
  int SupplierID = -1;     // the invoice supplier; -1 none
  QString Invoice = QStringLiteral("0");
  QString Linked = QStringLiteral("0");
  bool BookIn = false;
  int CreditBox = 1;       // 0 "yes", 1 "no"
  bool ViewSuppBox = false;
  bool Fixedmarkup = false;
  bool Fixedcost = true;
  bool InvForRetail = false;
  bool InvForRestaurant = true;
  bool HideCase = false;
  bool HideCost = false;
  bool Next_Bar = false, Next_PartNo = false, Next_ItemCode = false, Next_CostCode = false;
  bool Itempriceupdate = false;
  bool Enternewstock = true;
  bool StockandInv = false;
  bool PrompBox = true;
  bool UpdateBox = true;
};
// The option file in the program folder.
QString EditorOptionsFile();
// Reads every key in its order; a missing key keeps its default, an unreadable date is `today`.
REditorOptions ReadEditorOptions(const platform::IniFile& ini, const QDate& today);
// Writes every key in the same order and sections; the invoice supplier only when there is one
// (`supplierShown`). platform::IniError when the file cannot be written.
void WriteEditorOptions(platform::IniFile& ini, const REditorOptions& options, bool supplierShown);

}  // namespace stock
