// The stored procedures of the store database: the import procedures for products, item codes, clients
// and stock documents, the button placement and the per-hour best sellers, run in a new store database.
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamanager/SchemaUpkeep.h"
#include "datamanager/ScriptEngine.h"
#include "datamanager/StoredProcedures.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// Calls the stored procedures by name in a new store and checks both their answers and the rows
// they leave. Call reads a procedure's inputs from the database, puts the named values in their
// places and returns the outputs by name; ExpectAccepted and ExpectRefused then judge the
// response. The derived fixtures add the defaults that clients, purchase orders and sales need. A
// test runs inside the transaction opened in SetUp, so its reads see what it has written without a
// commit.
class StoredProceduresTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    // The base class comes first because it provides Db, which the next line uses.
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }

  // Runs on the connection whose transaction SetUp has opened, so it must not be used after a
  // commit until a new transaction is started.
  QSqlQuery Exec(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // The first column of the first row, or an invalid value when there is no row.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // The condition is joined into the statement as text; values belong in params, in the order of
  // the question marks. The default condition counts all rows.
  int Count(const QString& table, const QString& where = "1 = 1", const QVariantList& params = {}) {
    return Value("select count(*) from " + table + " where " + where, params).toInt();
  }
  // Collects the first column in the order the query gives, so a caller that compares lists should
  // sort in its SQL. A null becomes an empty text.
  QStringList Texts(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    QSqlQuery q = Exec(sql, params);
    while (q.next()) out << q.value(0).toString();
    return out;
  }

  // Input names of a procedure in declaration order, with whether each is a text.
  QList<QPair<QString, bool>> Inputs(const QString& procedure) {
    QList<QPair<QString, bool>> inputs;
    // Parameter type 0 selects the inputs, and the parameter number puts them in the order in
    // which they are bound. 37 is Firebird's type code for varchar.
    QSqlQuery q = Exec("select p.rdb$parameter_name, f.rdb$field_type from rdb$procedure_parameters p "
                       "join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
                       "where p.rdb$procedure_name = ? and p.rdb$parameter_type = 0 order by p.rdb$parameter_number",
                       {procedure});
    while (q.next()) inputs << qMakePair(q.value(0).toString().trimmed(), q.value(1).toInt() == 37);
    return inputs;
  }

  // Runs an executable procedure with the named inputs; an input not named is empty when it is a text and
  // null otherwise (as the file imports pass them). The outputs by name.
  QVariantMap Call(const QString& procedure, const QVariantMap& named) {
    QVariantMap args;  // Firebird keeps the names in upper case
    for (auto it = named.begin(); it != named.end(); ++it) args[it.key().toUpper()] = it.value();
    // The list is read from the database at each call, so it follows a procedure that was replaced
    // during a test.
    const auto inputs = Inputs(procedure);
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, isText] : inputs) {
      names << name;
      marks << "?";
      const auto it = args.constFind(name);
      // The difference between empty and null is what several procedures decide on, for example
      // PRICE_UPDATE_SKIP in P_INSERTPRODUCT. QString("") is bound as an empty text, while a
      // default QVariant is bound as null.
      values << (it != args.constEnd() ? *it : isText ? QVariant(QString("")) : QVariant());
    }
    // A misspelt name would otherwise be dropped without a word, and the test would check the
    // default instead. ADD_FAILURE marks the test as failed but lets it go on.
    for (const QString& key : args.keys())
      if (!names.contains(key)) ADD_FAILURE() << procedure.toStdString() << " has no input " << key.toStdString();
    // The inputs are bound by position, so the marks and the values are built in the same loop and
    // have the same length.
    QSqlQuery q = Exec("EXECUTE PROCEDURE " + procedure + "(" + marks.join(", ") + ")", values);
    QVariantMap out;
    // A procedure without outputs gives no row, so the map stays empty.
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) out[q.record().fieldName(i).trimmed()] = q.value(i);
    return out;
  }

  QVariantMap Product(const QVariantMap& args) { return Call("P_INSERTPRODUCT", args); }
  // One column of the product named `name`.
  QVariant ProductValue(const QString& column, const QString& name) {
    // The name is compared with its case, so pass it as the latest import wrote it. The column is
    // joined into the text because it cannot be bound.
    return Value("select " + column + " from PRODUCT where PRODUCTNAME = ?", {name});
  }
};

// Checks the flag and the exact text. When the flag is wrong, the procedure's own response is
// printed, which usually tells why.
void ExpectAccepted(const QVariantMap& out, const QString& response) {
  EXPECT_TRUE(out.value("RESPONSESTATE").toBool()) << out.value("PROCRESPONSE").toString().toStdString();
  EXPECT_EQ(out.value("PROCRESPONSE").toString(), response);
}

// Expects a normal answer with the flag off: a refusal is an output row, whereas a database error
// would be thrown by Exec.
void ExpectRefused(const QVariantMap& out, const QString& response) {
  EXPECT_FALSE(out.value("RESPONSESTATE").toBool());
  EXPECT_EQ(out.value("PROCRESPONSE").toString(), response);
}

// --- The procedures as the callers bind them ---------------------------------------------------------

TEST_F(StoredProceduresTest, FinalVersionsHaveTheParameterListsTheCallersBindByPosition) {
  struct Case {
    const char* procedure;
    const char* inputs;
    const char* outputs;
  };
  // Callers pass values without names, so swapping two inputs of a like type would store them in
  // the wrong columns without any error. The lists therefore fix the order and not only the set.
  // P_INSERTBARCODE has no outputs, so its list is empty.
  const Case cases[] = {
      {"P_INSERTBARCODE", "BARCODE BARCODETYPE PRODUCTID", ""},
      {"P_INSERTPRODUCT",
       "PRODUCTNAME INV_DESCRIPTION UNIT SELPERKILOGRAM CONSIGNMENT VATINC COSTPRICE RETAILPRICE WHOLESALE OTHER "
       "OTHER2 RRP_1 RRP_2 QUANTITY CASESIZE MIN_QTY MAX_QTY ORDER_QTY QLOWWARNING QLOWINDICATOR MAXDISCOUNT "
       "MINMARKUP BAR_CODE STOCK_CODE PART_NUMBER COST_CODE PRODUCT_GROUP PRODUCT_CATEGORY PRODUCT_SUB_CATEGORY "
       "PRODUCTMAKE BRAND MODEL COLOUR SIZE FLAVOUR ATT_1 ATT_2 ATT_3 ATT_4 SPECIALPRICE SPECIALCOST SUPPLIER "
       "QUANTITY_VARIANCE QTY_UPDATE_SKIP PRICE_UPDATE_SKIP NEW_PRODUCT_NAME BOM PERBARCODE DESCRIPTION LOCATION_1 "
       "LOC_QTY_1 MIN_AMOUNT MAX_AMOUNT SELLBY_DAYS USEBY_DAYS UPDATE_IMAGE_SKIP IMAGE_PATH_URL SYSTEMID",
       "PROCRESPONSE RESPONSESTATE PRODUCT_ID SUPPLIER_ID CATEGORY_ID"},
      {"P_CLIENT_IMPORT",
       "UNIQUE_IDENTIFIER COMPANY_NAME ACCNUMBER COMPANY_REGISTRATION VATREGNO LIQUOR_LICENSE FIRST_NAME LAST_NAME "
       "TITLE INITIALS IDNUMBER DATEOFBIRTH EMAIL1 EMAIL2 EMAIL3 ADDRESS_STREET_PH BUILDING_PH CITY_PH REGION_PH "
       "POSTAL_CODE_PH POSTAL_PO_BOX_PA CITY_PA POSTAL_CODE_PA EMPLOYER COUNTRY CELL_NUMBER WORK_NUMBER FAX_NUMBER "
       "VIEWADDRESS PRICECAT CDISC ACCNAMEID USERID CLIENTTYPE POINTOFCONTACT WH_GUID ACCOUNTTYPE DAYACCOUNT "
       "CREDITLIMIT CHARGEVAT STATUS",
       "PROCRESPONSE RESPONSESTATE"},
      {"P_IMPORT_PURCHASE_ORDER",
       "UNIQUE_IDENTIFIER INV_REF CREDIT TOTAL VAT QUANTITY BONUS ITEMCODE PRODUCTNAME INVDESCRIPTION POSTNOTE "
       "VATINC COSTPRICE RETAILPRICE INVDATE USERID ORDER_TYPE UNIQUE_JOB SUPPLIER SUPPLIERID ORIGEN CATEGORY "
       "ITEMVAT UNIT EXPCATID ITEMTYPE REFERENCE_OTHER MAN_REF CLIENT_GUID FROM_WH TO_WH EXPENSECAT EXPTYPE "
       "PRODUCT_GUID PRODUCT_SUPPLIER USER_GUID LOCATION MOVED REFERENCE CLIENTID STOCKTAKEID STATUS_BRANCH "
       "BT_STATUS BRANCH_NOTES BRANCH_GUID QTY_2 QTY_3 CASESIZE QTY_ORDERED QTY_BACKORDER QTY_NOTE BAR_CODE "
       "STOCK_CODE PART_NUMBER COST_CODE",
       "PROCRESPONSE RESPONSESTATE"},
      {"P_ITEMSSOLDPERHOUR_TOP", "SDATE EDATE TOPITEMS SEARCHHOUR", "LOCATION PRODUCTNAME QUANTITY THEHOUR"},
      {"P_ITEMSSOLDPERHOUR_TOP_GROUPED", "SDATE EDATE", "LOCATION PRODUCTNAME QUANTITY THEHOUR"},
      {"P_INSERTBUTTONS", "PRODUCTID PRODUCTNAME", "PROCRESPONSE RESPONSESTATE"},
  };
  for (const Case& c : cases) {
    // Type 0 stands for the inputs and 1 for the outputs in Firebird's parameter table.
    for (int type : {0, 1}) {
      const QStringList names =
          Texts("select trim(rdb$parameter_name) from rdb$procedure_parameters where rdb$procedure_name = ? "
                "and rdb$parameter_type = ? order by rdb$parameter_number",
                {c.procedure, type});
      EXPECT_EQ(names.join(' '), type == 0 ? c.inputs : c.outputs) << c.procedure << (type ? " outputs" : " inputs");
    }
  }
}

TEST_F(StoredProceduresTest, EveryInstalledVersionIsOneWholeProcedureStatementAndOthersAreRefused) {
  // The numbers are the release scripts that brought a version of the procedure. P_INSERTBUTTONS
  // has a single text under the number 0.
  const QList<QPair<QString, QList<int>>> versions = {
      {"P_INSERTBARCODE", {14, 251, 374, 385}},
      {"P_INSERTPRODUCT", {15, 35, 39, 49, 53, 64, 71, 85, 104, 120, 121, 142, 205, 219, 223, 252, 265, 271, 318,
                           344, 353, 360, 373, 417, 453}},
      {"P_CLIENT_IMPORT", {28, 29, 247, 281, 361, 367, 368}},
      {"P_IMPORT_PURCHASE_ORDER", {48, 52, 66, 68, 73, 144, 159, 177, 187, 197, 244, 268, 300, 303, 305, 310, 313,
                                   345, 347, 362, 378, 380, 383, 403, 404, 411, 415, 427}},
      {"P_ITEMSSOLDPERHOUR_TOP", {283, 441}},
      {"P_ITEMSSOLDPERHOUR_TOP_GROUPED", {284, 442}},
      {"P_INSERTBUTTONS", {0}},
  };
  for (const auto& [name, numbers] : versions)
    for (int n : numbers) {
      const QString text = ProcedureVersionText(name, n);
      // The name must be followed by a blank or a line break; otherwise the text of
      // P_ITEMSSOLDPERHOUR_TOP_GROUPED would also pass for P_ITEMSSOLDPERHOUR_TOP.
      EXPECT_TRUE(text.startsWith("CREATE OR ALTER PROCEDURE " + name + " ") ||
                  text.startsWith("CREATE OR ALTER PROCEDURE " + name + "\n"))
          << name.toStdString() << " " << n;
      // The text ends with the last END and no terminator, so it can be sent to the database as
      // one statement.
      EXPECT_TRUE(text.endsWith("\nEND")) << name.toStdString() << " " << n;
    }
  // The version the database holds is the text of the last script.
  const QString stored =
      Value("select rdb$procedure_source from rdb$procedures where rdb$procedure_name = 'P_INSERTPRODUCT'").toString();
  // Firebird keeps the procedure's source without its header, so the stored text can only be the
  // end of the version text. Trimming removes the white space around it.
  EXPECT_TRUE(ProcedureVersionText("P_INSERTPRODUCT", 453).endsWith(stored.trimmed()));

  // A number counts only for its own procedure: 453 is a version of P_INSERTPRODUCT but not of
  // P_CLIENT_IMPORT, and 0 exists only for P_INSERTBUTTONS.
  const QList<QPair<QString, int>> refused = {
      {"P_INSERTPRODUCT", 16}, {"P_INSERTPRODUCT", 0}, {"P_INSERTBARCODE", 0}, {"P_INSERTBUTTONS", 14},
      {"P_CLIENT_IMPORT", 453}, {"P_NO_SUCH_PROCEDURE", 14}};
  for (const auto& [name, n] : refused)
    EXPECT_THROW(ProcedureVersionText(name, n), std::invalid_argument) << name.toStdString() << " " << n;
}

// --- P_INSERTPRODUCT ----------------------------------------------------------------------------------

TEST_F(StoredProceduresTest, NewProductWithOnlyANameTakesEveryDefault) {
  // Only the name, a quantity and a price are given; Call sends empty texts and nulls for the
  // rest, as a file import with few columns would.
  const QVariantMap out = Product({{"PRODUCTNAME", "Apple Juice"}, {"QUANTITY", 7.0}, {"RETAILPRICE", 12.5}});
  ExpectAccepted(out, "PRODUCT CREATED");

  // One query reads the whole row, and the checks below go by column position, so a column added
  // here belongs at the end. The GUID differs on each run, so only its length is compared.
  QSqlQuery p = Exec("select PRODUCTID, CATEGORIE, INVDESCRIPTION, UNIT, VATINC, QLOWWARNING, CONSIGNMENT, "
                     "SELPERKILOGRAM, BOM, QUANTITY, PERBARCODE, PLINKEDFLAG, ALLOWCLIENTDISC, char_length(GUID), "
                     "MAKERID, RETAILPRICE, LOGDATE from PRODUCT where PRODUCTNAME = 'Apple Juice'");
  ASSERT_TRUE(p.next());
  // The output names the new row, which lets a caller go on with the product without looking it
  // up.
  EXPECT_EQ(p.value(0).toInt(), out.value("PRODUCT_ID").toInt());
  EXPECT_EQ(p.value(1).toString(), "MAIN_CAT");
  EXPECT_EQ(p.value(2).toString(), "Apple Juice");
  EXPECT_EQ(p.value(3).toString(), "unit");
  EXPECT_EQ(p.value(4).toString(), "yes");
  EXPECT_EQ(p.value(5).toString(), "yes");
  EXPECT_EQ(p.value(6).toString(), "no");
  EXPECT_EQ(p.value(7).toString(), "no");
  EXPECT_EQ(p.value(8).toString(), "no");
  // The 7 passed above is not stored, because the quantity is written only when QTY_UPDATE_SKIP is
  // NO.
  EXPECT_EQ(p.value(9).toDouble(), 0.0) << "a blank QTY_UPDATE_SKIP counts as YES";
  EXPECT_FALSE(p.value(10).toBool());
  EXPECT_FALSE(p.value(11).toBool());
  EXPECT_TRUE(p.value(12).toBool());
  EXPECT_EQ(p.value(13).toInt(), 36) << "a new GUID";
  EXPECT_EQ(p.value(14).toInt(), -1) << "no make";
  EXPECT_DOUBLE_EQ(p.value(15).toDouble(), 12.5);
  EXPECT_FALSE(p.value(16).isNull());

  // The join proves two things at once: the supplier IMPORT was made, and the product is linked to
  // it.
  QSqlQuery s = Exec("select s.SUPPLIERID, s.TYPEOFACC, s.STDATE, s.VATREG from SUPPLIER s "
                     "join RELATEDSUPPP r on r.SUPPLIERID = s.SUPPLIERID where s.COMPANYNAME = 'IMPORT' "
                     "and r.PRODUCTID = ?",
                     {out.value("PRODUCT_ID")});
  ASSERT_TRUE(s.next()) << "the supplier IMPORT, linked";
  EXPECT_EQ(s.value(0).toInt(), out.value("SUPPLIER_ID").toInt());
  EXPECT_EQ(QStringList({s.value(1).toString(), s.value(2).toString(), s.value(3).toString()}),
            QStringList({"no", "31", "yes"}));

  // A group is a row of type 1 that names itself as its group and has no parent, so its SUBID is
  // 0.
  const int group = Value("select CATEGORYID from CATEGORY where CATEGORY = 'MAIN' and CATTYPE = 1 "
                          "and CATGROUP = CATEGORYID and SUBID = 0 and CASHOFFCAT = false").toInt();
  // Stops here when the group is missing, since the next check would only compare with a group of
  // 0.
  ASSERT_GT(group, 0);
  // The category below it is of type 2, and both its parent and its group are the row found above.
  // CATEGORY_ID returns this lower row, not the group.
  EXPECT_EQ(Value("select CATEGORYID from CATEGORY where CATEGORY = 'MAIN_CAT' and CATTYPE = 2 and SUBID = ? "
                  "and CATGROUP = ?",
                  {group, group}),
            out.value("CATEGORY_ID"));
}

TEST_F(StoredProceduresTest, InvalidProductInputIsRefusedWithItsReasonAndWritesNothing) {
  struct Case {
    QVariantMap args;
    const char* response;
  };
  // The words are compared with their case: YES, NO and KG are accepted in upper case, while
  // "yes", "Yes" and "kg" are refused and repeated in the answer. The reserved word MAIN is the
  // exception and is refused in any case, as "Main" shows.
  const Case cases[] = {
      {{{"PRODUCTNAME", ""}}, "PLEASE SUPPLY A PRODUCT NAME"},
      {{{"PRODUCTNAME", QVariant()}}, "PLEASE SUPPLY A PRODUCT NAME"},
      {{{"PERBARCODE", "Y"}}, "PERBARCODE IS NOT VALID, MUST BE YES OR NO -> Y"},
      {{{"BOM", "yes"}}, "BOM IS NOT VALID, MUST BE YES OR NO -> yes"},
      {{{"PRODUCT_CATEGORY", "MAIN"}}, "MAIN IS RESERVED FOR PRODUCT_GROUP AND CAN NOT BE SET VIA PRODUCT_CATEGORY"},
      {{{"PRODUCT_GROUP", "DRINKS"}, {"PRODUCT_CATEGORY", "Main"}},
       "MAIN IS RESERVED FOR PRODUCT_GROUP AND CAN NOT BE SET VIA PRODUCT_CATEGORY"},
      {{{"PRODUCT_SUB_CATEGORY", "MAIN"}},
       "MAIN IS RESERVED FOR PRODUCT_GROUP AND CAN NOT BE SET VIA PRODUCT_SUB_CATEGORY"},
      {{{"UNIT", "kg"}}, "UNIT IS NOT VALID -> kg"},
      {{{"UNIT", "BOX"}}, "UNIT IS NOT VALID -> BOX"},
      {{{"CONSIGNMENT", "no"}}, "CONSIGNMENT IS NOT VALID, MUST BE YES OR NO -> no"},
      {{{"SELPERKILOGRAM", "1"}}, "SOLD PER KG IS NOT VALID, MUST BE YES OR NO -> 1"},
      {{{"VATINC", "Yes"}}, "VAT NOT VALID, MUST BE YES OR NO -> Yes"},
      {{{"QLOWWARNING", "N"}}, "QTY LOW WARNING NOT VALID, MUST BE YES OR NO -> N"},
  };
  for (const Case& c : cases) {
    QVariantMap args = c.args;
    // Gives a name to the cases that have none, so that the value under test is the only reason
    // for a refusal. The cases that test the name have the key already, empty or null, and keep
    // it.
    if (!args.contains("PRODUCTNAME")) args["PRODUCTNAME"] = "Refused";
    ExpectRefused(Product(args), c.response);
    // The checks also cover the supplier and the categories, because an accepted product would
    // have made those as well.
    EXPECT_EQ(Count("PRODUCT"), 0) << c.response;
    EXPECT_EQ(Count("SUPPLIER"), 0) << c.response;
    EXPECT_EQ(Count("CATEGORY", "CATTYPE in (1, 2, 3)"), 0) << c.response;
  }
}

TEST_F(StoredProceduresTest, UpdateKeepsOrWritesThePricesByPriceUpdateSkip) {
  struct Case {
    QVariant skip;
    double retailAfter;
  };
  // Blank keeps the stored prices; NO and a missing value (the product file passes none) write them.
  const Case cases[] = {{"", 10.0}, {"YES", 10.0}, {"NO", 20.0}, {QVariant(), 20.0}};
  for (const Case& c : cases) {
    // Each case gets a product of its own, so the first import creates it and only the second is
    // an update.
    const QString name = "Priced " + (c.skip.isNull() ? QString("null") : "'" + c.skip.toString() + "'");
    // The cost is 4 below the retail price in both imports (10 and 6, then 20 and 16), so one
    // expected retail price also gives the expected cost.
    ExpectAccepted(Product({{"PRODUCTNAME", name}, {"RETAILPRICE", 10.0}, {"COSTPRICE", 6.0}, {"RRP_2", 11.0}}),
                   "PRODUCT CREATED");
    // RRP_2 is left out here and therefore arrives as null.
    ExpectAccepted(Product({{"PRODUCTNAME", name}, {"RETAILPRICE", 20.0}, {"COSTPRICE", 16.0},
                            {"PRICE_UPDATE_SKIP", c.skip}}),
                   "PRODUCT UPDATED");
    // With a blank skip the price stays at 10; with NO it becomes 20.
    EXPECT_DOUBLE_EQ(ProductValue("RETAILPRICE", name).toDouble(), c.retailAfter) << name.toStdString();
    EXPECT_DOUBLE_EQ(ProductValue("COSTPRICE", name).toDouble(), c.retailAfter - 4.0) << name.toStdString();
    // A price passed as null keeps the stored one.
    EXPECT_DOUBLE_EQ(ProductValue("RRP_2", name).toDouble(), 11.0) << name.toStdString();
  }
  // Four cases make four products, so the second imports added none.
  EXPECT_EQ(Count("PRODUCT"), 4);
}

TEST_F(StoredProceduresTest, QuantityFollowsQtyUpdateSkipAndTheVariance) {
  struct Step {
    QVariant skip;
    double quantity;
    double variance;
    double expected;
  };
  // The steps act on the same product one after another, so each starts from the quantity before
  // it: 5 for the new product, 5 + 3 = 8 with the 100 ignored, then 2, which the last two steps
  // leave alone.
  const Step steps[] = {
      {"NO", 5, 3, 5},      // a new product takes QUANTITY and ignores the variance
      {"NO", 100, 3, 8},    // an existing one adds the variance
      {"NO", 2, 0, 2},      // without a variance it takes QUANTITY
      {"", 50, 4, 2},       // blank means YES: the quantity stays
      {"X", 50, 0, 2},      // so does anything but YES or NO
  };
  for (const Step& s : steps) {
    Product({{"PRODUCTNAME", "Counted"}, {"QTY_UPDATE_SKIP", s.skip}, {"QUANTITY", s.quantity},
             {"QUANTITY_VARIANCE", s.variance}});
    EXPECT_DOUBLE_EQ(ProductValue("QUANTITY", "Counted").toDouble(), s.expected) << s.skip.toString().toStdString();
  }
}

TEST_F(StoredProceduresTest, ProductIsFoundByItsSystemIdElseByNameWithoutRegardToCase) {
  // Creates the product that the look-ups below must find again; its PRODUCT_ID is the proof that
  // they did.
  const QVariantMap first = Product({{"PRODUCTNAME", "Cola 330ml"}, {"SYSTEMID", "GUID-1"}});
  // Found by GUID although the name differs; renamed to NEW_PRODUCT_NAME.
  QVariantMap out = Product({{"PRODUCTNAME", "Something else"}, {"SYSTEMID", "GUID-1"}, {"NEW_PRODUCT_NAME", "Cola Can"}});
  ExpectAccepted(out, "PRODUCT UPDATED");
  EXPECT_EQ(out.value("PRODUCT_ID"), first.value("PRODUCT_ID"));
  // One name in the whole table shows that the import renamed the row and did not add "Something
  // else".
  EXPECT_EQ(Texts("select PRODUCTNAME from PRODUCT"), QStringList({"Cola Can"}));

  // Found by name (any case) when the GUID is unknown; takes the new GUID.
  out = Product({{"PRODUCTNAME", "COLA CAN"}, {"SYSTEMID", "GUID-2"}});
  EXPECT_EQ(out.value("PRODUCT_ID"), first.value("PRODUCT_ID"));
  EXPECT_EQ(ProductValue("GUID", "COLA CAN").toString(), "GUID-2") << "renamed to the name passed";

  // Without a SYSTEMID the product found by name gets a new GUID.
  out = Product({{"PRODUCTNAME", "cola can"}});
  EXPECT_EQ(out.value("PRODUCT_ID"), first.value("PRODUCT_ID"));
  const QString guid = ProductValue("GUID", "cola can").toString();
  EXPECT_EQ(guid.size(), 36);
  // The earlier GUID is replaced even though the product is the same, so a caller that wants to
  // keep it has to send it.
  EXPECT_NE(guid, "GUID-2");
  EXPECT_EQ(Count("PRODUCT"), 1);

  // Two products that differ only in case make the name look-up fail with the database's error.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (-1, 'COLA CAN')");
  // The look-up by name expects one row at most. With two that match, the error is thrown and does
  // not come back as a refusal.
  EXPECT_THROW(Product({{"PRODUCTNAME", "Cola Can"}}), EDatabaseError);
}

TEST_F(StoredProceduresTest, CategoryTreeIsBuiltFromGroupCategoryAndSubCategory) {
  struct Case {
    const char* group;
    const char* category;
    const char* sub;
    const char* productCategory;
  };
  // A category gets a suffix when its name would repeat the level above: only a group gives
  // DRINKS_CAT, and a sub-category equal to its category gives SOFT_SUB. The product is placed in
  // the lowest level that was given.
  const Case cases[] = {
      {"Drinks", "", "", "DRINKS_CAT"},
      {"Drinks", "drinks", "", "DRINKS_CAT"},  // equal to the group, whatever the case
      {"Drinks", "Soft", "", "SOFT"},
      {"Drinks", "Soft", "Soft", "SOFT_SUB"},
      {"Drinks", "Soft", "Cans", "CANS"},
  };
  int i = 0;
  // The cases share one tree, so later ones must find the rows that earlier ones made.
  for (const Case& c : cases) {
    const QString name = QString("Tree %1").arg(++i);
    const QVariantMap out = Product({{"PRODUCTNAME", name}, {"PRODUCT_GROUP", c.group},
                                     {"PRODUCT_CATEGORY", c.category}, {"PRODUCT_SUB_CATEGORY", c.sub}});
    ExpectAccepted(out, "PRODUCT CREATED");
    EXPECT_EQ(ProductValue("CATEGORIE", name).toString(), c.productCategory);
    // CATEGORY_ID has to point to the same row that the product names in CATEGORIE.
    EXPECT_EQ(Value("select CATEGORY from CATEGORY where CATEGORYID = ?", {out.value("CATEGORY_ID")}).toString(),
              c.productCategory);
  }
  // The keys are fetched so that the listing can show names in place of numbers that depend on the
  // sequence.
  const int drinks = Value("select CATEGORYID from CATEGORY where CATEGORY = 'DRINKS'").toInt();
  const int soft = Value("select CATEGORYID from CATEGORY where CATEGORY = 'SOFT'").toInt();
  // Read a row as name, type, parent and group: "CANS 3 soft drinks" is a sub-category under SOFT
  // in the group DRINKS.
  QSqlQuery q = Exec("select CATEGORY, CATTYPE, SUBID, CATGROUP from CATEGORY order by CATEGORY");
  QStringList tree;
  while (q.next())
    tree << QString("%1 %2 %3 %4")
                .arg(q.value(0).toString())
                .arg(q.value(1).toInt())
                .arg(q.value(2).toInt() == drinks ? "drinks" : q.value(2).toInt() == soft ? "soft" : q.value(2).toString())
                .arg(q.value(3).toInt() == drinks ? "drinks" : q.value(3).toString());
  // Five products leave five rows. DRINKS_CAT is used by two products and SOFT lies on the path of
  // three, yet each is there once.
  EXPECT_EQ(tree, QStringList({"CANS 3 soft drinks", "DRINKS 1 0 drinks", "DRINKS_CAT 2 drinks drinks",
                               "SOFT 2 drinks drinks", "SOFT_SUB 3 soft drinks"}));
}

TEST_F(StoredProceduresTest, UnitsOtherThanUnitAreSoldPerKilogram) {
  // The import sends SELPERKILOGRAM as NO throughout, so the "yes" for KG, L and M comes from the
  // unit overruling it.
  const QList<QPair<QString, QString>> cases = {{"KG", "yes"}, {"L", "yes"}, {"M", "yes"}, {"UOS", "no"}, {"UNIT", "no"}};
  for (const auto& [unit, perKg] : cases) {
    ExpectAccepted(Product({{"PRODUCTNAME", "Sold by " + unit}, {"UNIT", unit}, {"SELPERKILOGRAM", "NO"}}),
                   "PRODUCT CREATED");
    // The unit is passed in upper case but stored in lower case.
    EXPECT_EQ(ProductValue("UNIT", "Sold by " + unit).toString(), unit.toLower());
    EXPECT_EQ(ProductValue("SELPERKILOGRAM", "Sold by " + unit).toString(), perKg) << unit.toStdString();
  }
}

TEST_F(StoredProceduresTest, MakeCodesNoteImageAndLocationFollowTheProduct) {
  // QTY_UPDATE_SKIP is NO here so that the quantity of the location is written; a blank would
  // leave it out.
  QVariantMap out = Product({{"PRODUCTNAME", "Widget"}, {"PRODUCTMAKE", "Acme"}, {"BAR_CODE", "abc123"},
                             {"STOCK_CODE", "w-1"}, {"DESCRIPTION", "A fine widget"},
                             {"IMAGE_PATH_URL", "http://img/1.png"}, {"LOCATION_1", "Back Room"},
                             {"LOC_QTY_1", 4.0}, {"QTY_UPDATE_SKIP", "NO"}});
  ExpectAccepted(out, "PRODUCT CREATED");
  const QVariant id = out.value("PRODUCT_ID");
  EXPECT_EQ(Texts("select PRODUCER from MAKER"), QStringList({"ACME"}));
  // The maker is stored in upper case, and the product points to it by key.
  EXPECT_EQ(ProductValue("MAKERID", "Widget"), Value("select MAKERID from MAKER"));
  // Both codes are turned to upper case and kept as rows of different kinds, "Bar C" and "Stock
  // C".
  EXPECT_EQ(Texts("select \"TYPE\" || '=' || BARCODE from BARCODE where PRODUCTID = ? order by 1", {id}),
            QStringList({"Bar C=ABC123", "Stock C=W-1"}));
  EXPECT_EQ(Value("select NOTE from DESCRIPTION where TABLEID = ?", {id}).toString(), "A fine widget");
  EXPECT_EQ(Value("select PRI_PATH_URL from PRODUCT_IMAGE where PRI_PRODUCTID = ? and PRI_ACTIVE", {id}).toString(),
            "http://img/1.png");
  // The location row starts with the quantity both as stock and as quantity added, and with no
  // price of its own.
  QSqlQuery l = Exec("select LOCATION, QUANTITY, QUANTITYADDED, RETAILPRICE, USERETAILPRICE from LOCATION "
                     "where TABLEID = ?",
                     {id});
  ASSERT_TRUE(l.next());
  EXPECT_EQ(l.value(0).toString(), "BACK ROOM");
  EXPECT_EQ(l.value(1).toDouble(), 4.0);
  EXPECT_EQ(l.value(2).toDouble(), 4.0);
  EXPECT_EQ(l.value(3).toDouble(), 0.0);
  EXPECT_FALSE(l.value(4).toBool());

  // Second import: an empty note clears it, the image stays unless UPDATE_IMAGE_SKIP is NO, the location row is
  // found without regard to case and takes the name as passed, and a skipped quantity keeps its stock.
  out = Product({{"PRODUCTNAME", "Widget"}, {"PRODUCTMAKE", "ACME"}, {"BAR_CODE", ""}, {"STOCK_CODE", "W-1"},
                 {"IMAGE_PATH_URL", "http://img/2.png"}, {"LOCATION_1", "back room"}, {"LOC_QTY_1", 9.0}});
  ExpectAccepted(out, "PRODUCT UPDATED");
  // "Acme" and "ACME" are one maker, so the second import makes no new row.
  EXPECT_EQ(Count("MAKER"), 1);
  // The empty BAR_CODE removed the bar code, while the stock code sent again stayed.
  EXPECT_EQ(Texts("select \"TYPE\" from BARCODE where PRODUCTID = ?", {id}), QStringList({"Stock C"}));
  EXPECT_EQ(Value("select NOTE from DESCRIPTION where TABLEID = ?", {id}).toString(), "");
  EXPECT_EQ(Value("select PRI_PATH_URL from PRODUCT_IMAGE where PRI_PRODUCTID = ?", {id}).toString(), "http://img/1.png");
  EXPECT_EQ(Value("select LOCATION from LOCATION where TABLEID = ?", {id}).toString(), "back room");
  EXPECT_EQ(Value("select QUANTITY from LOCATION where TABLEID = ?", {id}).toDouble(), 4.0);

  // The same image and quantity as before, now with both skip inputs set to NO: this time they are
  // written.
  Product({{"PRODUCTNAME", "Widget"}, {"IMAGE_PATH_URL", "http://img/2.png"}, {"UPDATE_IMAGE_SKIP", "NO"},
           {"LOCATION_1", "BACK ROOM"}, {"LOC_QTY_1", 9.0}, {"QTY_UPDATE_SKIP", "NO"}});
  EXPECT_EQ(Value("select PRI_PATH_URL from PRODUCT_IMAGE where PRI_PRODUCTID = ?", {id}).toString(), "http://img/2.png");
  EXPECT_EQ(Value("select QUANTITY from LOCATION where TABLEID = ?", {id}).toDouble(), 9.0);
  // Three imports with the name in different case still leave one location and one image.
  EXPECT_EQ(Count("LOCATION", "TABLEID = ?", {id}), 1);
  EXPECT_EQ(Count("PRODUCT_IMAGE", "PRI_PRODUCTID = ?", {id}), 1);
}

// --- P_INSERTBARCODE ----------------------------------------------------------------------------------

TEST_F(StoredProceduresTest, OneCodeOfEachKindPerProduct) {
  struct Case {
    QStringList before;  // bar codes of product 1, oldest first
    QVariant code;
    QStringList after;
  };
  // With no code the new one is added; with one it is replaced. With two, the newest gives way, so
  // A and B with "c" become A and C, unless the code is there already. An empty or null code
  // removes a single one but touches nothing when there are two. Codes are stored in upper case.
  const Case cases[] = {
      {{}, "x1", {"X1"}},
      {{"A"}, "b", {"B"}},
      {{"A", "B"}, "c", {"A", "C"}},  // the newest one is overwritten
      {{"A", "B"}, "a", {"A", "B"}},  // the code is there already
      {{"A"}, "", {}},
      {{"A"}, QVariant(), {}},
      {{"A", "B"}, "", {"A", "B"}},  // with two, no guess which one to remove
  };
  for (const Case& c : cases) {
    // The cases are independent, so each starts from an empty table.
    Exec("delete from BARCODE");
    for (const QString& code : c.before)
      Exec("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, ?, 1, 'Bar C')", {code});
    // These two rows are the control: one has the same product but another kind, the other the
    // same kind but another product.
    Exec("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, 'S1', 1, 'Stock C')");
    Exec("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, 'OTHER', 2, 'Bar C')");
    Exec("EXECUTE PROCEDURE P_INSERTBARCODE(?, 'Bar C', 1)", {c.code});
    // The keys rise with each insert, so sorting by them gives the oldest first, as in the
    // expected lists.
    EXPECT_EQ(Texts("select BARCODE from BARCODE where PRODUCTID = 1 and \"TYPE\" = 'Bar C' order by BARCODEID"),
              c.after)
        << c.before.join(',').toStdString() << " + " << c.code.toString().toStdString();
    EXPECT_EQ(Count("BARCODE", "BARCODE in ('S1', 'OTHER')"), 2) << "other kinds and products are left alone";
  }
}

// --- P_CLIENT_IMPORT ----------------------------------------------------------------------------------

class ClientImportTest : public StoredProceduresTest {
protected:
  // Adds a valid account when the caller gives none, because an unknown one is refused. The
  // arguments are taken by value, so the caller's map is not changed.
  QVariantMap Client(QVariantMap args) {
    if (!args.contains("ACCNAMEID")) args["ACCNAMEID"] = Value("select min(MYINFOID) from YOURINFO");
    return Call("P_CLIENT_IMPORT", args);
  }
};

TEST_F(ClientImportTest, RefusesAClientWithoutIdentityNameOrAccount) {
  struct Case {
    QVariantMap args;
    const char* response;
  };
  // An identifier of one blank counts as missing. The second case has no name at all, and the
  // third passes account 999 itself, so the helper does not replace it.
  const Case cases[] = {
      {{{"UNIQUE_IDENTIFIER", " "}, {"COMPANY_NAME", "Acme"}}, "UNIQUE IDENTIFIER is required"},
      {{{"UNIQUE_IDENTIFIER", "c-1"}}, "Please enter Company name and or a First and Last Name"},
      {{{"UNIQUE_IDENTIFIER", "c-1"}, {"FIRST_NAME", "Ann"}, {"ACCNAMEID", 999}}, "Valid Account ID is required"},
  };
  for (const Case& c : cases) {
    ExpectRefused(Client(c.args), c.response);
    EXPECT_EQ(Count("CLIENTDETAILS"), 0);
  }
}

TEST_F(ClientImportTest, NewClientWithAnUnreadableBirthDateIsStoredWithoutIt) {
  // 31 February is no date. The import must take the client all the same and say so in its answer,
  // not refuse the whole row.
  const QVariantMap out = Client({{"UNIQUE_IDENTIFIER", "abc-1"}, {"COMPANY_NAME", "Acme Ltd"},
                                  {"FIRST_NAME", "ann"}, {"LAST_NAME", "lee"}, {"TITLE", "ms"},
                                  {"DATEOFBIRTH", "31-Feb-1990"}, {"EMAIL1", "ann@acme.test"},
                                  {"EMAIL2", "other@acme.test"}, {"CELL_NUMBER", "082"}, {"PRICECAT", 4},
                                  {"CLIENTTYPE", "Retail"}, {"WH_GUID", "wh-9"}, {"ACCOUNTTYPE", "ACCOUNT"}});
  ExpectAccepted(out, "New client inserted. Date format is not correct. Please use: dd-mmm-yyyy");

  // The row is found under "ABC-1" although "abc-1" was sent: the identifier is stored in upper
  // case.
  QSqlQuery c = Exec("select CLIENTID, COMPANY, FIRSTNAME, LASTNAME, TITLE, DATEOFBIRTH, EMAIL, CELL, PRICECAT, "
                     "VIEWADDRESS, CDISC, APPLYVOLUME, APPLYLOYALTY, CLIENTTYPE, WH_GUID, STARTDATE from CLIENTDETAILS "
                     "where GUID = 'ABC-1'");
  ASSERT_TRUE(c.next());
  // The company, the names and the title are stored in upper case too.
  EXPECT_EQ(QStringList({c.value(1).toString(), c.value(2).toString(), c.value(3).toString(), c.value(4).toString()}),
            QStringList({"ACME LTD", "ANN", "LEE", "MS"}));
  EXPECT_TRUE(c.value(5).isNull());
  // Only the first address goes to EMAIL.
  EXPECT_EQ(c.value(6).toString(), "ann@acme.test");
  EXPECT_EQ(c.value(7).toString(), "082");
  EXPECT_EQ(c.value(8).toInt(), 1) << "fixed, the input is not used";
  EXPECT_EQ(c.value(9).toInt(), 0);
  EXPECT_EQ(c.value(10).toInt(), 0);
  EXPECT_TRUE(c.value(11).toBool());
  EXPECT_TRUE(c.value(12).toBool());
  // The client type and the WH_GUID keep their case, unlike the names.
  EXPECT_EQ(c.value(13).toString(), "Retail");
  EXPECT_EQ(c.value(14).toString(), "wh-9");
  EXPECT_FALSE(c.value(15).isNull());

  // The account is a row of its own, linked by the key of the client.
  QSqlQuery a = Exec("select STATUS, ACCOUNTTYPE, DAYACCOUNT, CREDITLIMIT, ACCOUNTBALANCE, CHARGEVAT from "
                     "CLIENTACCOUNTS where CLIENTID = ?",
                     {c.value(0)});
  ASSERT_TRUE(a.next());
  EXPECT_EQ(a.value(0).toString(), "Active");
  EXPECT_EQ(a.value(1).toString(), "COD") << "a new client always starts on COD";
  EXPECT_EQ(a.value(2).toInt(), 0);
  // No limit was sent, so the new account has the procedure's own 5000.
  EXPECT_DOUBLE_EQ(a.value(3).toDouble(), 5000);
  EXPECT_DOUBLE_EQ(a.value(4).toDouble(), 0);
  EXPECT_TRUE(a.value(5).toBool());
}

TEST_F(ClientImportTest, KnownClientIsUpdatedAndItsAccountOnlyForCodOrAccount) {
  Client({{"UNIQUE_IDENTIFIER", "abc-1"}, {"COMPANY_NAME", "Acme"}});
  const QVariant id = Value("select CLIENTID from CLIENTDETAILS");
  // Gives the row a start date and a telephone number that the import does not send, so that the
  // check below can tell an update from a row written anew.
  Exec("update CLIENTDETAILS set STARTDATE = date '2020-01-01', TEL = '011'");

  // The identifier comes in upper case this time and must still find the client.
  QVariantMap out = Client({{"UNIQUE_IDENTIFIER", "ABC-1"}, {"COMPANY_NAME", "Acme Two"},
                            {"DATEOFBIRTH", "12-JAN-1990"}, {"ACCOUNTTYPE", "ACCOUNT"}, {"STATUS", "Hold"},
                            {"DAYACCOUNT", 30}, {"CREDITLIMIT", 750.0}, {"CHARGEVAT", false}});
  // The text ends with a blank, the place where a note about the date would follow.
  ExpectAccepted(out, "Client updated. ");
  EXPECT_EQ(Count("CLIENTDETAILS"), 1);
  // The company and the birth date are new, while the start date and the telephone number set by
  // hand are kept. A null in any of the four would empty the whole text.
  EXPECT_EQ(Value("select COMPANY || '|' || DATEOFBIRTH || '|' || STARTDATE || '|' || TEL from CLIENTDETAILS").toString(),
            "ACME TWO|1990-01-12|2020-01-01|011");
  // Reads as Hold, ACCOUNT, 30, 750 and FALSE: all five account fields were taken from the import.
  EXPECT_EQ(Value("select STATUS || ACCOUNTTYPE || DAYACCOUNT || cast(CREDITLIMIT as integer) || CHARGEVAT "
                  "from CLIENTACCOUNTS where CLIENTID = ?",
                  {id})
                .toString(),
            "HoldACCOUNT30750FALSE");

  // CASH is neither COD nor ACCOUNT. The client is still updated and accepted, but its account is
  // left alone, so the status stays "Hold" and does not become "Closed".
  out = Client({{"UNIQUE_IDENTIFIER", "abc-1"}, {"COMPANY_NAME", "Acme"}, {"ACCOUNTTYPE", "CASH"},
                {"STATUS", "Closed"}});
  ExpectAccepted(out, "Client updated. ");
  EXPECT_EQ(Value("select STATUS from CLIENTACCOUNTS where CLIENTID = ?", {id}).toString(), "Hold");
}

// --- P_IMPORT_PURCHASE_ORDER --------------------------------------------------------------------------

class PurchaseOrderTest : public StoredProceduresTest {
protected:
  // One line of document "PO-1" from supplier "Fresh Foods", job `job`.
  QVariantMap Line(const QString& job, const QString& product, QVariantMap args = {}) {
    // These values make an acceptable line, so a test names only what it is about. To replace one
    // of them, use the same upper-case key.
    const QVariantMap defaults = {{"UNIQUE_IDENTIFIER", "doc-guid-1"}, {"INV_REF", "PO-1"}, {"SUPPLIER", "Fresh Foods"},
                                  {"UNIQUE_JOB", job}, {"PRODUCTNAME", product}, {"ITEMTYPE", "STOCK"},
                                  {"QUANTITY", 2.0}, {"COSTPRICE", 10.0}, {"ITEMVAT", 1.5},
                                  {"INVDATE", "15-MAR-2024 09:30"}, {"ORDER_TYPE", "purchase order"},
                                  {"ORIGEN", "cloud"}, {"USERID", 1}, {"TOTAL", 99.0}};
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
      if (!args.contains(it.key())) args[it.key()] = it.value();
    return Call("P_IMPORT_PURCHASE_ORDER", args);
  }
  // Lists the lines of a document in the order they were stored, each as product/job, so
  // "Apples/J1" shows which job wrote it last.
  QStringList LinesOf(const QString& reference = "PO-1") {
    return Texts("select i.PRODUCTNAME || '/' || i.UNIQUE_JOB from BOOKOUTITEM i join BOOKOUT b "
                 "on b.BOOKOUTID = i.BOOKOUTID where b.REFERENCE = ? order by i.BOOKOUTITEM",
                 {reference});
  }
};

TEST_F(PurchaseOrderTest, InvalidLinesAreRefusedWithTheirReason) {
  // A category that is not the default for stock lines; it is needed for the last check of this
  // test.
  Exec("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values (500, 'NOT STOCK', 'no', 'no', 'EXPENSE')");
  struct Case {
    QVariantMap args;
    const char* response;
  };
  // The units are in lower case here, so "KG" is refused, while P_INSERTPRODUCT takes "KG" and
  // refuses "kg". A caller of both has to convert.
  const Case cases[] = {
      {{{"UNIT", "KG"}}, "Unit is not valid -> KG"},
      {{{"ITEMTYPE", ""}}, "Item Type can not be empty. Must be, STOCK, BOM or EXPENSE"},
      {{{"ITEMTYPE", "GOODS"}}, "Item Type is not valid set to: STOCK, BOM or EXPENSE -> GOODS"},
      {{{"EXPTYPE", "ASSET"}}, "EXPTYPE is not valid -> ASSET"},
      {{{"EXPCATID", 9999}}, "Error EXPCATID was not found"},
      {{{"INVDATE", "the 15th of March"}}, "Date format is not correct. Please use: dd-mmm-yyyy"},
  };
  for (const Case& c : cases) {
    ExpectRefused(Line("J1", "Apples", c.args), c.response);
    // The checks come before the header is written, so a refused line leaves no empty document
    // behind.
    EXPECT_EQ(Count("BOOKOUT"), 0) << c.response;
  }
  // A stock line without a category falls back on the one named STOCK. With that row gone the line
  // is refused, unless it names an existing category by key, as the next one does with 500.
  Exec("delete from EXPENSECAT where upper(EXPENSECAT) = 'STOCK'");
  ExpectRefused(Line("J1", "Apples"), "Error EXPENSECAT missing -> Stock");
  ExpectAccepted(Line("J1", "Apples", {{"EXPCATID", 500}}), "");
}

TEST_F(PurchaseOrderTest, LinesStageOneHeaderWithTheDocumentFields) {
  // Stored in upper case, while the lines send "Fresh Foods".
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, 'FRESH FOODS')");
  const int supplier = Value("select SUPPLIERID from SUPPLIER").toInt();
  // Blank inputs on purpose: VATINC and CATEGORY have to come out as "yes" and "MAIN" below.
  ExpectAccepted(Line("J1", "Apples", {{"CREDIT", "TRUE"}, {"VATINC", ""}, {"UNIT", "kg"}, {"CATEGORY", ""}}), "");
  ExpectAccepted(Line("J1", "Pears", {{"CREDIT", "TRUE"}}), "");

  // The one INVDATE text fills three columns: the date, the time and the due date that combines
  // them.
  QSqlQuery b = Exec("select BOOKOUTID, GUID, SUPPLIERID, SUPPLIER, BOOKOUTDATE, BOOKOUTTIME, DATE_DUE, CREDIT, "
                     "STATUS, ORIGIN, BOOKOUT_TYPE, COST_TOTAL from BOOKOUT");
  ASSERT_TRUE(b.next());
  EXPECT_EQ(b.value(1).toString(), "doc-guid-1");
  EXPECT_EQ(b.value(2).toInt(), supplier) << "found by name without regard to case";
  EXPECT_EQ(b.value(3).toString(), "Fresh Foods");
  EXPECT_EQ(b.value(4).toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(b.value(5).toTime(), QTime(9, 30));
  EXPECT_EQ(b.value(6).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
  // The word TRUE is turned into the "yes" that the table uses.
  EXPECT_EQ(b.value(7).toString(), "yes");
  EXPECT_EQ(b.value(8).toString(), "pending");
  EXPECT_EQ(b.value(9).toString(), "cloud");
  EXPECT_EQ(b.value(10).toString(), "purchase order");
  EXPECT_DOUBLE_EQ(b.value(11).toDouble(), 99.0) << "not recomputed for a document that no user keyed in";
  EXPECT_FALSE(b.next()) << "one header for both lines";

  QSqlQuery i = Exec("select VATINC, UNIT, CATEGORY, ITEMTYPE, EXPENSECATID, PRODUCTID, QTY, UNITCOST from BOOKOUTITEM "
                     "order by BOOKOUTITEM");
  ASSERT_TRUE(i.next());
  EXPECT_EQ(QStringList({i.value(0).toString(), i.value(1).toString(), i.value(2).toString(), i.value(3).toString()}),
            QStringList({"yes", "kg", "MAIN", "STOCK"}));
  // The line was given no category, so it carries the key of STOCK.
  EXPECT_EQ(i.value(4), Value("select EXPENSECATID from EXPENSECAT where EXPENSECAT = 'STOCK'"));
  // A product that the store does not know is no reason to refuse the line; it is stored with -1.
  EXPECT_EQ(i.value(5).toInt(), -1) << "no such product";
  EXPECT_EQ(i.value(6).toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(i.value(7).toDouble(), 10.0);
  EXPECT_EQ(LinesOf(), QStringList({"Apples/J1", "Pears/J1"}));

  // A null supplier still finds the header its first line made.
  Line("J5", "Plums", {{"INV_REF", "PO-2"}, {"SUPPLIER", QVariant()}});
  Line("J5", "Figs", {{"INV_REF", "PO-2"}, {"SUPPLIER", QVariant()}});
  EXPECT_EQ(LinesOf("PO-2"), QStringList({"Plums/J5", "Figs/J5"}));
  EXPECT_EQ(Count("BOOKOUT", "REFERENCE = 'PO-2'"), 1);
}

TEST_F(PurchaseOrderTest, ADocumentSentAgainReplacesItsLinesUnlessItIsPostedWithLines) {
  // Two lines of job J1, then one of J2: the new job is taken as the document sent again, so both
  // old lines go, Pears included.
  Line("J1", "Apples");
  Line("J1", "Pears");
  Line("J2", "Apples", {{"QUANTITY", 5.0}});
  EXPECT_EQ(LinesOf(), QStringList({"Apples/J2"}));

  // Posting as processed keeps the lines and updates the one of the same product from the earlier job.
  Line("J3", "apples", {{"QUANTITY", 7.0}, {"BT_STATUS", "processed"}, {"STATUS_BRANCH", "received"}});
  Line("J3", "Kiwis", {{"BT_STATUS", "processed"}, {"STATUS_BRANCH", "received"}});
  // The line of Apples was updated in place, with the new spelling and job, and Kiwis was added
  // after it.
  EXPECT_EQ(LinesOf(), QStringList({"apples/J3", "Kiwis/J3"}));
  EXPECT_EQ(Value("select QTY from BOOKOUTITEM where PRODUCTNAME = 'apples'").toDouble(), 7.0);
  // The same two lines also set the status of the document and that of the branch.
  EXPECT_EQ(Value("select STATUS || '/' || STATUS_BRANCH from BOOKOUT").toString(), "processed/received");

  // A pending line leaves the status as it is; a staging line sets it back to pending.
  Line("J3", "Kiwis", {{"BT_STATUS", ""}});
  EXPECT_EQ(Value("select STATUS from BOOKOUT").toString(), "processed");
  Line("J3", "Kiwis", {{"ORIGEN", "staging"}});
  EXPECT_EQ(Value("select STATUS from BOOKOUT").toString(), "pending");
  // Through all the jobs and states it stayed one document.
  EXPECT_EQ(Count("BOOKOUT"), 1);
}

TEST_F(PurchaseOrderTest, UserDocumentsTotalTheirLinesWithTheProductCaseSize) {
  // ATT_4 is a free text of the product that serves as its case size when it holds a number.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (-1, 'Eggs', '6')");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (-1, 'Milk', 'fresh')");
  const QVariantMap user = {{"ORIGEN", "user"}};
  Line("J1", "Eggs", user);                                        // case size from ATT_4: 6
  Line("J1", "Milk", user);                                        // ATT_4 is no number: 1
  Line("J1", "Bread", {{"ORIGEN", "user"}, {"CaseSize", 12.0}});   // passed: kept
  Line("J1", "Salt", {{"ORIGEN", "user"}, {"CaseSize", -3.0}});    // no product: 1
  // Shows the case size and the product key of each line; Bread and Salt are not in the store and
  // have -1.
  EXPECT_EQ(Texts("select PRODUCTNAME || '=' || cast(CASESIZE as integer) || '/' || PRODUCTID from BOOKOUTITEM "
                  "order by BOOKOUTITEM"),
            QStringList({"Eggs=6/" + ProductValue("PRODUCTID", "Eggs").toString(),
                         "Milk=1/" + ProductValue("PRODUCTID", "Milk").toString(), "Bread=12/-1", "Salt=1/-1"}));
  // (10 + 1.5) x 2 x (6 + 1 + 12 + 1) and 1.5 x 2 x 20
  EXPECT_DOUBLE_EQ(Value("select COST_TOTAL from BOOKOUT").toDouble(), 460.0);
  EXPECT_DOUBLE_EQ(Value("select VAT_TOTAL from BOOKOUT").toDouble(), 60.0);
}

TEST_F(PurchaseOrderTest, AnExpenseCategoryIsFoundByNameOrMadeWithItsType) {
  // The item type and the expense type are accepted in lower case, and the new category stores its
  // type as it was sent.
  ExpectAccepted(Line("J1", "Fuel", {{"ITEMTYPE", "expense"}, {"EXPENSECAT", "Vehicle Costs"}, {"EXPTYPE", "expense"}}),
                 "");
  QSqlQuery e = Exec("select EXPENSECATID, VAT, FIXED, EXPTYPE, EXP_ACCID from EXPENSECAT where EXPENSECAT = 'Vehicle Costs'");
  ASSERT_TRUE(e.next());
  EXPECT_EQ(QStringList({e.value(1).toString(), e.value(2).toString(), e.value(3).toString()}),
            QStringList({"yes", "no", "expense"}));
  EXPECT_EQ(e.value(4).toInt(), -1);
  // The line must carry the key of the category just made.
  EXPECT_EQ(Value("select EXPENSECATID from BOOKOUTITEM"), e.value(0));

  // The category is found by name without regard to case. The key 9999, refused when it is sent
  // alone, does no harm here because the name is used.
  ExpectAccepted(Line("J1", "Oil", {{"ITEMTYPE", "EXPENSE"}, {"EXPENSECAT", "VEHICLE COSTS"}, {"EXPCATID", 9999}}), "");
  EXPECT_EQ(Count("EXPENSECAT", "upper(EXPENSECAT) = 'VEHICLE COSTS'"), 1);
  EXPECT_EQ(Value("select EXPENSECATID from BOOKOUTITEM where PRODUCTNAME = 'Oil'"), e.value(0));
}

// Each case on an empty document table: its lines written in order, the refusal of the last (when one is
// expected) and what the store then holds.
TEST_F(PurchaseOrderTest, DocumentLinesAsTheirCallersSendThem) {
  // Both products stay for all cases; only the documents are cleared in between.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (-1, 'Crate', '12')");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, ATT_4) values (-1, 'Tray', '6')");
  // Fills the 14 characters up to 40 with sevens, the length that the upkeep step makes room for.
  const QString code40 = QString("4006381333931-").leftJustified(40, '7');
  // Describes one document from start to finish. The optional step before it runs after the tables
  // are emptied, and the query is written so that its first column alone tells the result.
  struct Case {
    const char* what;
    std::function<void()> before;
    QList<QVariantMap> lines;  // each with its job and product; the rest as Line sends it
    const char* refusal;       // of the last line; nullptr: every line accepted
    QString sql;
    QStringList expected;
  };
  // Shared by the cases that check which lines are left and which job they belong to.
  const QString lines = "select i.PRODUCTNAME || '/' || i.UNIQUE_JOB from BOOKOUTITEM i order by i.BOOKOUTITEM";
  // A CaseSize of 1 counts as not given, so Crate takes 12 from its product, while 6 is kept. For
  // CREDIT, TRUE gives "yes", False and blank give "no", and any other word is stored as it is.
  const QList<Case> cases = {
      {"a new job replaces the lines of the last one", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}}, {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Pears"}},
        {{"UNIQUE_JOB", "J2"}, {"PRODUCTNAME", "Plums"}}},
       nullptr, "select count(*) || ' ' || min(i.PRODUCTNAME || '/' || i.UNIQUE_JOB) from BOOKOUTITEM i",
       {"1 Plums/J2"}},
      {"two products of one job", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}}, {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Pears"}}},
       nullptr, lines, {"Apples/J1", "Pears/J1"}},
      {"one product twice in one job", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}}, {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}}},
       nullptr, lines, {"Apples/J1", "Apples/J1"}},
      {"pack size from the product's ATT_4 unless one is given", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Crate"}, {"CaseSize", 1.0}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Crate"}, {"CaseSize", 6.0}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "tray"}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "No such product"}, {"CaseSize", 1.0}}},
       nullptr, "select PRODUCTNAME || '=' || cast(CASESIZE as integer) from BOOKOUTITEM order by BOOKOUTITEM",
       {"Crate=12", "Crate=6", "tray=6", "No such product=1"}},
      {"a unit of boxes is refused and writes nothing", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}, {"UNIT", "box"}}},
       "Unit is not valid -> box", "select count(*) from BOOKOUT", {"0"}},
      {"credit words", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"INV_REF", "PO-1"}, {"CREDIT", "TRUE"}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"INV_REF", "PO-2"}, {"CREDIT", "False"}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"INV_REF", "PO-3"}, {"CREDIT", "abc"}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"INV_REF", "PO-4"}, {"CREDIT", ""}}},
       nullptr, "select REFERENCE || ' ' || CREDIT from BOOKOUT order by REFERENCE",
       {"PO-1 yes", "PO-2 no", "PO-3 abc", "PO-4 no"}},
      {"a later line keeps the document's creator", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"USERID", 7}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "B"}, {"USERID", 8}}},
       nullptr, "select USERID from BOOKOUT", {"7"}},
      {"a supplier known only by name", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"SUPPLIER", "Nobody Ltd"}, {"SUPPLIERID", 0}}},
       nullptr, "select SUPPLIERID || ' ' || SUPPLIER from BOOKOUT", {"-1 Nobody Ltd"}},
      {"a user's document totals its job's lines", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"ORIGEN", "user"}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "B"}, {"ORIGEN", "user"}, {"QUANTITY", 3.0}}},
       nullptr, "select cast(COST_TOTAL as numeric(15,2)) || ' ' || cast(VAT_TOTAL as numeric(15,2)) from BOOKOUT",
       // (10 + 1.5) x (2 + 3) and 1.5 x 5, the 99 sent replaced
       {"57.50 7.50"}},
      {"an imported document keeps the totals sent", {},
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "A"}, {"ORIGEN", "import"}, {"VAT", 7.0}},
        {{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "B"}, {"ORIGEN", "import"}, {"VAT", 7.0}}},
       nullptr, "select cast(COST_TOTAL as numeric(15,2)) || ' ' || cast(VAT_TOTAL as numeric(15,2)) from BOOKOUT",
       {"99.00 7.00"}},
      {"a 40-character code once the upkeep step has run",
       [&] {
         // The store as the release scripts leave it: the code parameter takes 20 characters.
         Db->MainTransaction.Commit();
         // Version 427 is put back and committed before it is called, since a replaced procedure
         // takes effect at commit.
         Db->MainTransaction.StartTransaction();
         ExecPsql(Db->QueltoDBConnection.Db(), ProcedureVersionText("P_IMPORT_PURCHASE_ORDER", 427));
         Db->MainTransaction.Commit();
         Db->MainTransaction.StartTransaction();
         // With this version the 40 characters do not fit, which shows that the step below is
         // needed.
         EXPECT_THROW(Line("J0", "Apples", {{"ITEMCODE", code40}}), platform::Exception);
         // Discards the failed call, so the step starts without an open transaction.
         Db->MainTransaction.Rollback();
         // The step returns a text for each thing it changed; the second call returns an empty
         // list because nothing is left to do.
         EXPECT_EQ(EnsureBookOutItemCodes(Db->QueltoDBConnection, Db->MainTransaction),
                   QStringList{"procedure brought up to date"});
         EXPECT_EQ(EnsureBookOutItemCodes(Db->QueltoDBConnection, Db->MainTransaction), QStringList{});
         // The case goes on to call the procedure, so a transaction has to be open again.
         Db->MainTransaction.StartTransaction();
       },
       {{{"UNIQUE_JOB", "J1"}, {"PRODUCTNAME", "Apples"}, {"ITEMCODE", code40}}},
       nullptr, "select ITEMCODE from BOOKOUTITEM", {code40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lines go before the headers they belong to.
    Exec("delete from BOOKOUTITEM");
    Exec("delete from BOOKOUT");
    // An empty function means that there is nothing to prepare; calling it would throw.
    if (c.before) c.before();
    QVariantMap out;
    // The whole map is passed on, so its values take the place of Line's defaults. After the loop,
    // out holds the answer to the last line, the one a refusal is expected for.
    for (const QVariantMap& l : c.lines) out = Line(l.value("UNIQUE_JOB").toString(), l.value("PRODUCTNAME").toString(), l);
    if (c.refusal) ExpectRefused(out, c.refusal);
    else ExpectAccepted(out, "");
    EXPECT_EQ(Texts(c.sql), c.expected);
  }
}

// --- P_INSERTBUTTONS ----------------------------------------------------------------------------------

TEST_F(StoredProceduresTest, ButtonImportPlacesAProductOnTheFirstFreeProductButton) {
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (41, 'Flat White')");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (42, 'Latte')");
  // Both products exist, but no product page has been made yet, so there is no button to use. The
  // answer tells the user what to do first.
  ExpectRefused(Call("P_INSERTBUTTONS", {{"PRODUCTID", 41}, {"PRODUCTNAME", "Flat White"}}),
                "No free product button: show a product page on the sales screen first");
  // Neither the key 0 nor the name matches a product, and the answer repeats both.
  ExpectRefused(Call("P_INSERTBUTTONS", {{"PRODUCTID", 0}, {"PRODUCTNAME", "Mocha"}}), "Product not found: 0 Mocha");

  // Page 3 as the sales screen makes it, plus a used button and a sub-menu button on page 2.
  for (int n = 1; n <= 12; ++n)
    Exec("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
         "values (-1, ?, 3, ?, 0, ?, true, false)",
         {QString("BitBtn%1").arg(n), n == 1 ? "Click to edit" : QString("P3 Pro%1").arg(n), n == 1 ? "true" : "false"});
  // This button is hidden like a free one but already has a product.
  Exec("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
       "values (-1, 'BitBtn5', 2, 'Tea', 7, 'false', true, false)");
  // Here the product is 0, but the button opens a sub-menu and must not be given a product.
  Exec("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
       "values (-1, 'BitBtn6', 2, 'More', 0, 'false', true, true)");
  // A category button: hidden and without a product, but not one of the BitBtn buttons that hold
  // products.
  Exec("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
       "values (-1, 'Select2', 1, 'Category2', 0, 'false', true, false)");
  // Takes button 2 of page 3. Button 1 is visible already, so the first free one is button 3.
  Exec("update BUTTONS set VISIBLE = 'true', PRODUCTID = 9 where NAME = 'BitBtn2' and PAGE = 3");

  // Page 2 is passed over, since neither of its two buttons is free.
  ExpectAccepted(Call("P_INSERTBUTTONS", {{"PRODUCTID", 41}, {"PRODUCTNAME", "Flat White"}}),
                 "Placed on page 3, button 3");
  // Found by name when the key is blank (passed as 0).
  ExpectAccepted(Call("P_INSERTBUTTONS", {{"PRODUCTID", 0}, {"PRODUCTNAME", "LATTE"}}), "Placed on page 3, button 4");
  // A repeated import reports the place the product has and uses up no second button.
  ExpectAccepted(Call("P_INSERTBUTTONS", {{"PRODUCTID", 41}, {"PRODUCTNAME", "Flat White"}}),
                 "Already on page 3, button 3");
  // The caption is the name as passed, so Latte shows as "LATTE", and a placed button becomes
  // visible.
  EXPECT_EQ(Texts("select NAME || ' ' || CAPTION || ' ' || PRODUCTID || ' ' || VISIBLE from BUTTONS "
                  "where PAGE = 3 and PRODUCTID in (41, 42) order by BID"),
            QStringList({"BitBtn3 Flat White 41 true", "BitBtn4 LATTE 42 true"}));
  EXPECT_EQ(Count("BUTTONS", "PRODUCTID = 41"), 1);
}

// --- P_ITEMSSOLDPERHOUR_TOP(_GROUPED) -----------------------------------------------------------------

class ItemsPerHourTest : public StoredProceduresTest {
protected:
  // One counter serves sales and sold lines alike, so a number is never used twice within a test.
  // The first sale gets 101.
  int fNextId = 100;
  // One sale with one line per product; `period` "" is the permanent tables, "TEMP" the current period.
  void Sale(const QString& period, const QString& at, const QString& comment, const QString& location,
            const QList<QPair<QString, double>>& lines) {
    // The two header tables do not follow one naming pattern, so the name is chosen here; for the
    // line tables the period is simply added.
    const QString header = period.isEmpty() ? "OPENTABEL" : "OPENTABLETEMP";
    const int sale = ++fNextId;
    Exec("insert into " + header + " (OPENTABLEID, INVDATESTAMP, COMMENT, LOCATION) values (?, ?, ?, ?)",
         {sale, QDateTime::fromString(at, Qt::ISODate), comment, location});
    // A sold line needs two rows: the product's name in one table, and in the other the link to
    // the sale with the quantity.
    for (const auto& [product, quantity] : lines) {
      const int sold = ++fNextId;
      Exec("insert into PRODUCTSSOLD" + period + " (PRODUCTSSOLDID, PRODUCTNAME) values (?, ?)", {sold, product});
      Exec("insert into SOLDLINKS" + period + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY) values (-1, ?, ?, ?)",
           {sale, sold, quantity});
    }
  }
  // The procedures return location, product, quantity and hour; the text puts the hour first, so a
  // row reads "10 BAR Beer 5".
  QStringList Rows(const QString& sql, const QVariantList& params) {
    QStringList rows;
    QSqlQuery q = Exec(sql, params);
    while (q.next())
      rows << QString("%1 %2 %3 %4").arg(q.value(3).toInt()).arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble());
    return rows;
  }
};

TEST_F(ItemsPerHourTest, BestSellersOfAnHourOverBothPeriodsFiveAtMost) {
  // Beer is sold at BAR in both periods, 3 here and 2 in the next sale, so the result has to add
  // the two tables to reach 5. The comment "credit" counts as a finished sale, as "closed" does.
  Sale("", "2024-03-10T10:05:00", "closed", "BAR", {{"Beer", 3}, {"Wine", 1}});
  Sale("TEMP", "2024-03-11T10:59:00", "credit", "BAR", {{"Beer", 2}, {"Chips", 4}});
  Sale("TEMP", "2024-03-11T10:30:00", "closed", "SHOP", {{"Beer", 1}, {"Gum", 1}, {"Soda", 1}});
  // The four sales of 50 Wine are traps: counted by mistake, one of them would put Wine at the top
  // of its hour.
  Sale("TEMP", "2024-03-11T10:40:00", "open", "BAR", {{"Wine", 50}});           // not closed
  Sale("TEMP", "2024-03-12T10:40:00", "closed", "BAR", {{"Wine", 50}});         // after the period
  Sale("", "2024-03-10T11:00:00", "closed", "BAR", {{"Wine", 50}});             // another hour
  Sale("", "2024-03-09T23:59:00", "closed", "BAR", {{"Wine", 50}});             // before the period
  // The times of day must not matter. The period runs over both whole days, or the sale at 10:05
  // on the 10th would fall before 18:00 and the one at 10:59 on the 11th after 01:00.
  const QVariantList period = {QDateTime(QDate(2024, 3, 10), QTime(18, 0)), QDateTime(QDate(2024, 3, 11), QTime(1, 0))};

  // Asks for hour 10. The three products of SHOP tie at 1, and Soda, the last by name, is the
  // sixth row and drops out. The result has five rows although 2 is passed for TOPITEMS.
  EXPECT_EQ(Rows("select * from P_ITEMSSOLDPERHOUR_TOP(?, ?, 2, 10)", period),
            QStringList({"10 BAR Beer 5", "10 BAR Chips 4", "10 BAR Wine 1", "10 SHOP Beer 1", "10 SHOP Gum 1"}));

  // Takes no hour and returns all of them, with at most five rows for each, so hour 10 is the same
  // as above and hour 11 follows with the Wine of the 10th.
  EXPECT_EQ(Rows("select * from P_ITEMSSOLDPERHOUR_TOP_GROUPED(?, ?)", period),
            QStringList({"10 BAR Beer 5", "10 BAR Chips 4", "10 BAR Wine 1", "10 SHOP Beer 1", "10 SHOP Gum 1",
                         "11 BAR Wine 50"}));
}

}  // namespace
