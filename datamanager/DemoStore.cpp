/*
 * Fills a store with a small demo shop: company details, products, till buttons, and users with
 * their rights. The work runs in one transaction that is committed only at the end, so an error
 * thrown on the way leaves before the commit. The order counts: products go in first because the
 * buttons need the ids that the import procedure returns, grouped by category. Failures surface as
 * exceptions, and progress is reported once per product and once each for buttons and users.
 */
#include "datamanager/DemoStore.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// One row of the demo catalogue. Prices are kept as text, so they reach the import procedure
// exactly as written, with no rounding through a double.
struct DemoProduct {
  const char* group;
  const char* category;
  const char* name;
  const char* barcode;
  const char* retail;  // including VAT
  const char* cost;
  const char* unit;
  // Sent as SELPERKILOGRAM, YES or NO; the rows that set it also have KG as their unit.
  bool byWeight;
};

// The order of rows shows on the till: a category gets its button number where it first appears,
// and products keep this order within their category.
constexpr DemoProduct kProducts[] = {
    {"FOOD", "BAKERY", "White Bread Loaf 700g", "6001000000011", "18.99", "12.50", "UNIT", false},
    {"FOOD", "BAKERY", "Brown Bread Loaf 700g", "6001000000028", "17.49", "11.40", "UNIT", false},
    {"FOOD", "BAKERY", "Croissant", "6001000000035", "12.00", "5.20", "UNIT", false},
    {"FOOD", "BAKERY", "Blueberry Muffin", "6001000000042", "15.50", "6.80", "UNIT", false},
    {"FOOD", "BAKERY", "Sourdough Loaf", "6001000000059", "42.00", "19.00", "UNIT", false},
    {"FOOD", "DAIRY", "Full Cream Milk 1L", "6001000000066", "19.99", "14.20", "UNIT", false},
    {"FOOD", "DAIRY", "Low Fat Milk 1L", "6001000000073", "19.49", "13.90", "UNIT", false},
    {"FOOD", "DAIRY", "Cheddar Cheese", "6001000000080", "129.99", "88.00", "KG", true},
    {"FOOD", "DAIRY", "Plain Yoghurt 500g", "6001000000097", "24.99", "16.10", "UNIT", false},
    {"FOOD", "DAIRY", "Butter 500g", "6001000000103", "64.99", "47.30", "UNIT", false},
    {"FOOD", "FRESH PRODUCE", "Bananas", "6001000000110", "24.99", "13.00", "KG", true},
    {"FOOD", "FRESH PRODUCE", "Apples Red", "6001000000127", "32.99", "18.50", "KG", true},
    {"FOOD", "FRESH PRODUCE", "Tomatoes", "6001000000134", "29.99", "15.75", "KG", true},
    {"FOOD", "FRESH PRODUCE", "Potatoes 2kg", "6001000000141", "34.99", "21.00", "UNIT", false},
    {"FOOD", "FRESH PRODUCE", "Onions 1kg", "6001000000158", "19.99", "10.40", "UNIT", false},
    {"DRINKS", "COLD DRINKS", "Cola 330ml", "6001000000165", "12.99", "7.10", "UNIT", false},
    {"DRINKS", "COLD DRINKS", "Orange Juice 1L", "6001000000172", "27.99", "17.60", "UNIT", false},
    {"DRINKS", "COLD DRINKS", "Still Water 500ml", "6001000000189", "9.99", "4.30", "UNIT", false},
    {"DRINKS", "COLD DRINKS", "Sparkling Water 500ml", "6001000000196", "11.49", "5.10", "UNIT", false},
    {"DRINKS", "COLD DRINKS", "Iced Tea Peach 500ml", "6001000000202", "16.99", "8.90", "UNIT", false},
    {"DRINKS", "HOT DRINKS", "Americano", "6001000000219", "22.00", "4.10", "UNIT", false},
    {"DRINKS", "HOT DRINKS", "Cappuccino", "6001000000226", "28.00", "6.30", "UNIT", false},
    {"DRINKS", "HOT DRINKS", "Cafe Latte", "6001000000233", "30.00", "6.90", "UNIT", false},
    {"DRINKS", "HOT DRINKS", "Rooibos Tea", "6001000000240", "18.00", "2.20", "UNIT", false},
    {"DRINKS", "HOT DRINKS", "Hot Chocolate", "6001000000257", "26.00", "5.80", "UNIT", false},
    {"HOUSEHOLD", "CLEANING", "Dishwashing Liquid 750ml", "6001000000264", "34.99", "22.10", "UNIT", false},
    {"HOUSEHOLD", "CLEANING", "Laundry Powder 2kg", "6001000000271", "89.99", "61.00", "UNIT", false},
    {"HOUSEHOLD", "CLEANING", "Paper Towels 2 Roll", "6001000000288", "39.99", "25.40", "UNIT", false},
    {"HOUSEHOLD", "CLEANING", "All Purpose Cleaner 500ml", "6001000000295", "44.99", "28.60", "UNIT", false},
    {"HOUSEHOLD", "CLEANING", "Sponges 3 Pack", "6001000000301", "19.99", "9.70", "UNIT", false},
};

// The till's everyday rights: removing lines, splitting, saving, printing, sending orders, paying,
// clocking in, changing own password and leaving the program.
constexpr int kCashierRights[] = {2, 13, 29, 30, 41, 42, 43, 47, 48, 51, 55, 58, 59, 60, 61};

// Calls a stored procedure with named inputs; inputs not given are passed as NULL. The procedure's own
// parameter list gives the order, so the call keeps working as procedures gain parameters.
QSqlRecord CallProcedure(const QSqlDatabase& db, const QString& procedure, const QVariantMap& inputs) {
  // Parameter names are blank-padded in the system tables, hence the trim; without it no name
  // would match a key of inputs. The keys and the procedure name must be written as the database
  // stores them, in capitals here. A key that is no parameter of the procedure is passed over
  // without an error.
  QSqlQuery params = ExecSql(db,
                             "select trim(rdb$parameter_name) from rdb$procedure_parameters "
                             "where rdb$procedure_name = ? and rdb$parameter_type = 0 order by rdb$parameter_number",
                             {procedure});
  QStringList marks;
  QVariantList values;
  while (params.next()) {
    marks << "?";
    // A name not in the map yields an invalid QVariant, which is bound as NULL.
    values << inputs.value(params.value(0).toString());
  }
  params.finish();
  QSqlQuery q = ExecSql(db, QString("execute procedure %1(%2)").arg(procedure, marks.join(", ")), values);
  if (!q.next()) throw EDatabaseError(procedure + " gave no answer");
  return q.record();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Access codes are plain here; FillDemoStore passes them through storedCode before they are
// written.
const QList<DemoUser>& DemoUsers() {
  static const QList<DemoUser> users = {
      {"Sam", "Supervisor", "1234", true},
      {"Casey", "Cashier", "1111", false},
  };
  return users;
}

// storedCode must be callable, while progress may be empty. The company details are an update of
// the row with YOURKEY 1, so that row must exist already. Buttons and users are plain inserts that
// don't look for earlier demo rows.
void FillDemoStore(TFDConnection& connection, const std::function<QString(const QString&)>& storedCode,
                   const ProgressFn& progress) {
  TFDTransaction transaction(connection);
  transaction.StartTransaction();
  const QSqlDatabase db = connection.Db();
  // One step per product, plus one for the buttons and one for the users: 30 products make 32
  // steps.
  const int steps = int(std::size(kProducts)) + 2;
  int done = 0;

  // A VAT-registered shop at the standard rate: its prices include VAT and its slips show it.
  ExecSql(db, "update YOURINFO set COMPANY = ?, VATREG = 'yes', VAT = 15 where YOURKEY = 1", {"Quelto Demo Store"});

  // Products through the import procedure, as the product file import makes them.
  QMap<QString, QList<int>> byCategory;
  // Keeps the categories in order of first appearance, which byCategory, sorted by key, would
  // lose.
  QStringList categories;
  for (const DemoProduct& p : kProducts) {
    const QVariantMap inputs = {
        {"PRODUCTNAME", p.name},          {"INV_DESCRIPTION", p.name},
        {"UNIT", p.unit},                 {"SELPERKILOGRAM", p.byWeight ? "YES" : "NO"},
        {"CONSIGNMENT", "NO"},            {"VATINC", "YES"},
        {"COSTPRICE", p.cost},            {"RETAILPRICE", p.retail},
        {"QUANTITY", 50},                 {"CASESIZE", 1},
        {"QLOWWARNING", "NO"},            {"BAR_CODE", p.barcode},
        {"PRODUCT_GROUP", p.group},       {"PRODUCT_CATEGORY", p.category},
        {"SUPPLIER", "DEMO SUPPLIER"},    {"QTY_UPDATE_SKIP", "NO"},
        {"PRICE_UPDATE_SKIP", "NO"},      {"BOM", "NO"},
        {"PERBARCODE", "NO"},             {"UPDATE_IMAGE_SKIP", "YES"},
        {"ATT_3", "standard"},  // the VAT class of the product's lines
    };
    const QSqlRecord answer = CallProcedure(db, "P_INSERTPRODUCT", inputs);
    // A refusal comes back as an answer and not as a database error, so it is turned into an
    // exception here and ends the whole fill.
    if (!answer.value("RESPONSESTATE").toBool())
      throw EDatabaseError(QString("Demo product %1: %2").arg(p.name, answer.value("PROCRESPONSE").toString()));
    if (!categories.contains(p.category)) categories << p.category;
    byCategory[p.category] << answer.value("PRODUCT_ID").toInt();
    if (progress) progress(++done, steps, p.name);
  }

  // Category page 1: one menu button per category; product page k holds that category's products.
  for (int k = 1; k <= categories.size(); ++k) {
    const QString category = categories[k - 1];
    // The number k ties the two levels together: SUBPAGENUM here equals PAGE of the category's
    // products. Page 1 thus holds both the category buttons and the first category's products,
    // told apart by SUBMENU and by NAME. Three buttons go in a row: k = 5 gives TOP 1 + 1 * 60 =
    // 61 and LEFT 2 + 1 * 120 = 122.
    ExecSql(db,
            "insert into BUTTONS (NAME, PAGE, CAPTION, VISIBLE, SUBMENU, SUBPAGENUM, LISTPRICE, TOP, \"LEFT\", WIDTH, "
            "HEIGHT) values (?, 1, ?, 'true', true, ?, true, ?, ?, 120, 60)",
            {QString("Select%1").arg(k), category, k, 1 + ((k - 1) / 3) * 60, 2 + ((k - 1) % 3) * 120});
    const QList<int> products = byCategory.value(category);
    for (int b = 1; b <= products.size(); ++b) {
      // The caption uses the name as the store now holds it, cut to 60 characters. Products sit
      // five in a row: b = 5 lands at TOP 1, LEFT 482, and a sixth would start the next row at TOP
      // 61, LEFT 2.
      QSqlQuery name = ExecSql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {products[b - 1]});
      name.next();
      ExecSql(db,
              "insert into BUTTONS (NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SUBMENU, LISTPRICE, TOP, \"LEFT\", WIDTH, "
              "HEIGHT) values (?, ?, ?, ?, 'true', false, true, ?, ?, 120, 60)",
              {QString("BitBtn%1").arg(b), k, name.value(0).toString().left(60), products[b - 1],
               1 + ((b - 1) / 5) * 60, 2 + ((b - 1) % 5) * 120});
    }
  }
  if (progress) progress(++done, steps, "buttons");

  // The supervisor holds every right; the cashier the till's rights.
  for (const DemoUser& u : DemoUsers()) {
    // The id is drawn before the insert because the ACCESS rows below need it too.
    const int userId = int(TdmDBConnection::GetNextGenValue("USERS", db));
    ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, ?, ?, ?, true)",
            {userId, u.FirstName, u.LastName, storedCode(u.AccessCode)});
    QList<int> rights;
    if (u.Supervisor) {
      // Numbers 1 to 89 without the three skipped give the supervisor 86 rows in ACCESS.
      for (int r = 1; r <= 89; ++r)
        if (r != 16 && r != 38 && r != 81) rights << r;  // numbers that are no right
    } else {
      rights = QList<int>(std::begin(kCashierRights), std::end(kCashierRights));
    }
    for (int r : rights) ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {userId, r});
  }
  // The last step is reported before the commit, so a full count does not yet mean that the data
  // is stored.
  if (progress) progress(++done, steps, "users");
  transaction.Commit();
}
