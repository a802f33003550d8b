/*
 * Builds the CREATE OR ALTER PROCEDURE text of the store's import, button and best-seller
 * procedures as they stood at a given release script number. ProcedureVersionText picks a
 * generator by name and hands it that number as `n`; UpkeepProcedureText does the same with a
 * number above the listed releases. In the import generators Signature, InsertRow, UpdateRow and
 * At compare the same `n` with a `since`, so the thresholds of a parameter, its column and its
 * step have to agree. The functions only return text. P_INSERTPRODUCT calls P_INSERTBARCODE, and
 * the grouped report calls P_ITEMSSOLDPERHOUR_TOP, so the called procedure must be installed
 * first.
 */
#include "datamanager/StoredProcedures.h"

#include <QtCore/QStringList>
#include <map>
#include <stdexcept>
#include <vector>

// Every version is generated from one body per procedure: a parameter, a written column or a step that a
// later release brought is left out of the versions before it, so that each version uses only the tables
// and columns that exist when its release script runs.

namespace {

// An input or output of a procedure from release script `since` on (and before `until`, when set).
struct Param {
  const char* name;
  const char* type;
  int since;
  // The first script number that no longer has it; 0 means it never ends. A parameter whose type
  // changes is listed twice with touching ranges, and both entries must leave `absent` null, or
  // one version would get the name as a parameter and as a variable.
  int until = 0;
  // A version without the input declares a local variable of this value instead (the shared body reads
  // it); nullptr: the body reads it only in versions that have it. Outputs a version lacks are always
  // declared as variables.
  const char* absent = nullptr;
};

// The range is half open, so touching entries never both apply: for P_INSERTBARCODE, n = 250 takes
// BARCODE as VARCHAR(20) and n = 251 takes it as VARCHAR(150).
bool Has(const Param& p, int n) { return n >= p.since && (p.until == 0 || n < p.until); }

// Writes the head of a procedure for version `n`. The order of `inputs` is the order of the
// parameters, and EXECUTE PROCEDURE passes values by position, so moving an entry changes what
// callers must send. An input the version lacks becomes a variable when `absent` is set:
// QTY_UPDATE_SKIP at n = 15 gives "DECLARE VARIABLE QTY_UPDATE_SKIP VARCHAR(3) = 'NO';". An empty
// `absent`, as for PRODUCT_SUB_CATEGORY, declares it without a value, so it starts as null.
QString Signature(const char* name, const std::vector<Param>& inputs, const std::vector<Param>& outputs, int n) {
  QStringList in, out, vars;
  for (const Param& p : inputs) {
    if (Has(p, n))
      in << QString("  %1 %2").arg(p.name, p.type);
    else if (p.absent)
      vars << QString("DECLARE VARIABLE %1 %2%3;").arg(p.name, p.type, *p.absent ? QString(" = ") + p.absent : "");
  }
  // The shared body assigns its outputs in each version, so one that is not returned yet still
  // needs a declaration. PRODUCT_ID is a local variable of P_INSERTPRODUCT up to script 52 and an
  // output from 53 on.
  for (const Param& p : outputs) {
    if (Has(p, n)) out << QString("  %1 %2").arg(p.name, p.type);
    else vars << QString("DECLARE VARIABLE %1 %2;").arg(p.name, p.type);
  }
  QString text = QString("CREATE OR ALTER PROCEDURE ") + name;
  if (!in.isEmpty()) text += " (\n" + in.join(",\n") + ")";
  text += "\n";
  // P_INSERTBARCODE returns nothing, so its text has no RETURNS clause.
  if (!out.isEmpty()) text += "RETURNS (\n" + out.join(",\n") + ")\n";
  text += "AS\n";
  // The text stops inside the declaration section, before BEGIN: a generator adds its own DECLARE
  // VARIABLE lines straight after it and then opens the body itself.
  if (!vars.isEmpty()) text += vars.join('\n') + "\n";
  return text;
}

// A column an import writes, from release script `since` on; an empty value: not written by that statement.
struct Field {
  QString column;
  // A SQL expression, placed in the VALUES list as it stands, so a parameter in it carries its
  // colon and a text literal its quotes.
  QString onInsert;
  // Also a SQL expression, but one that may read the stored row through the alias given to
  // UpdateRow, as P.QUANTITY does. Left empty, the column keeps what the insert gave it.
  QString onUpdate;
  int since;
};

// Joins the items with commas and breaks the text only between items, so an expression is never
// split. `indent` goes before the continued lines only; the caller has already written the start
// of the first one. An empty list gives an empty text.
QString Wrapped(const QStringList& items, const QString& indent) {
  QString text, line;
  for (int i = 0; i < items.size(); ++i) {
    const QString item = items[i] + (i + 1 < items.size() ? "," : "");
    // The indent is not counted in the 100. A line of 60 characters takes an item of 39 (60 + 39 +
    // 1 = 100), while one of 40 starts a new line. The test for an empty line lets an item longer
    // than the limit, such as the stock CASE expression, stand on a line of its own instead of
    // leaving a blank one before it.
    if (!line.isEmpty() && line.size() + item.size() + 1 > 100) {
      text += line + "\n" + indent;
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + item;
  }
  return text + line;
}

// "INSERT INTO table (columns) VALUES (values)" over the fields a version writes, at `indent`.
QString InsertRow(const QString& table, QStringList columns, QStringList values, const std::vector<Field>& fields,
                  int n, const QString& indent) {
  // Column and value are appended together under one condition, which keeps both lists the same
  // length and in the same order. The lists passed in bring the key columns and must already match
  // each other; they are copies, so the caller's lists stay as they were.
  for (const Field& f : fields)
    if (!f.onInsert.isEmpty() && n >= f.since) {
      columns << f.column;
      values << f.onInsert;
    }
  return indent + "INSERT INTO " + table + " (" + Wrapped(columns, indent + "    ") + ")\n" + indent + "VALUES (" +
         Wrapped(values, indent + "    ") + ");\n";
}

// "UPDATE table SET column = value, ... WHERE condition" over the fields a version writes.
QString UpdateRow(const QString& table, QStringList sets, const std::vector<Field>& fields, int n,
                  const QString& indent, const QString& where) {
  // A field with an empty onUpdate is passed over, which is how creation-only columns such as
  // STARTDATE of a client stay untouched. At least one field has to remain for the version, since
  // an UPDATE with an empty SET list is not valid SQL.
  for (const Field& f : fields)
    if (!f.onUpdate.isEmpty() && n >= f.since) sets << QString("%1 = %2").arg(f.column, f.onUpdate);
  // `table` comes with its alias, as in "PRODUCT P", because both `where` and the update
  // expressions name the row by it.
  return indent + "UPDATE " + table + " SET\n" + indent + "    " + Wrapped(sets, indent + "    ") + "\n" + indent +
         "WHERE " + where + ";\n";
}

// Gives `text` from script `since` on and nothing before it. The argument is built in either case,
// so it must not depend on the version being reached. Calls nest: in P_IMPORT_PURCHASE_ORDER the
// EXP_ACCID column (187) sits inside the step that makes an account (177), which sits inside the
// account lookup (144).
QString At(int n, int since, const QString& text) { return n >= since ? text : QString(); }

// A PSQL condition that holds for null, '' and spaces alone. Without the COALESCE a null would
// make the comparison unknown, and IF treats unknown as false, so a missing value would pass as
// filled in. The name goes in without a colon, as PSQL wants outside SQL statements.
QString Blank(const QString& name) { return QString("TRIM(COALESCE(%1, '')) = ''").arg(name); }

// Ends the call with `response` (a SQL expression) when `condition` holds.
QString Refuse(const QString& condition, const QString& response, const QString& indent = "  ") {
  // EXIT returns the outputs as they stand, so the caller reads the message in PROCRESPONSE
  // together with the RESPONSESTATE = FALSE set at the start of the body. The procedure must
  // therefore have a PROCRESPONSE output. A condition that comes out unknown because of a null
  // does not refuse; where null matters, the caller tests it with Blank or sets a default first.
  return indent + "IF (" + condition + ") THEN\n" + indent + "BEGIN\n" + indent + "  PROCRESPONSE = " + response +
         ";\n" + indent + "  EXIT;\n" + indent + "END\n";
}

// A "YES"/"NO" flag: blank takes `byDefault`, anything else but YES or NO refuses with `message` + value.
QString YesNoFlag(const QString& name, const QString& byDefault, const QString& message) {
  // The default has to come before the test, or a blank flag would be refused instead of filled
  // in. The test is case-sensitive: BOM = 'yes' ends the call with "BOM IS NOT VALID, MUST BE YES
  // OR NO -> yes". Later steps can then compare with 'YES' and 'NO' alone.
  return QString("  IF (%1) THEN %2 = '%3';\n").arg(Blank(name), name, byDefault) +
         Refuse(name + " NOT IN ('NO', 'YES')", "'" + message + " -> ' || " + name);
}

// ---------------------------------------------------------------------------------------------------------
// P_INSERTBARCODE: at most one code of each kind per product.

QString InsertBarcode(int n) {
  // Only the width of BARCODE differs between versions, so scripts 251, 374 and 385 get the same
  // text. The generated calls in P_INSERTPRODUCT pass code, kind and product in this order.
  const std::vector<Param> in = {
      {"BARCODE", "VARCHAR(20)", 14, 251},
      {"BARCODE", "VARCHAR(150)", 251},
      {"BARCODETYPE", "VARCHAR(7)", 14},
      {"PRODUCTID", "INTEGER", 14},
  };
  // V_COUNT, the number of codes of this kind the product has, decides the step. A blank code
  // deletes only when there is exactly one; a filled code is inserted when there is none.
  // Otherwise the code is written over the row with the highest BARCODEID, unless the product has
  // it already. With 'A1' in row 5 and 'B2' in row 9, passing 'b2' changes nothing, because codes
  // are compared in upper case, and passing 'C3' turns row 9 into 'C3'.
  return Signature("P_INSERTBARCODE", in, {}, n) +
         "DECLARE VARIABLE V_COUNT INTEGER;\n"
         "BEGIN\n"
         "  SELECT COUNT(*) FROM BARCODE B WHERE B.PRODUCTID = :PRODUCTID AND B.\"TYPE\" = :BARCODETYPE\n"
         "  INTO :V_COUNT;\n"
         "  IF (" + Blank("BARCODE") + ") THEN\n"
         "  BEGIN\n"
         "    -- an empty code removes the kind only when it is not ambiguous which code to remove\n"
         "    IF (V_COUNT = 1) THEN\n"
         "      DELETE FROM BARCODE B WHERE B.PRODUCTID = :PRODUCTID AND B.\"TYPE\" = :BARCODETYPE;\n"
         "  END\n"
         "  ELSE IF (V_COUNT = 0) THEN\n"
         "    INSERT INTO BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\")\n"
         "    VALUES (-1, UPPER(:BARCODE), :PRODUCTID, :BARCODETYPE);\n"
         "  ELSE IF (NOT EXISTS (SELECT 1 FROM BARCODE B WHERE B.PRODUCTID = :PRODUCTID\n"
         "      AND B.\"TYPE\" = :BARCODETYPE AND B.BARCODE = UPPER(:BARCODE))) THEN\n"
         "    UPDATE BARCODE B SET BARCODE = UPPER(:BARCODE)\n"
         "    WHERE B.BARCODEID = (SELECT MAX(X.BARCODEID) FROM BARCODE X\n"
         "      WHERE X.PRODUCTID = :PRODUCTID AND X.\"TYPE\" = :BARCODETYPE);\n"
         "END";
}

// ---------------------------------------------------------------------------------------------------------
// P_INSERTPRODUCT: creates or updates one product with its codes, maker, supplier, category tree, note,
// image and location quantity.

// Finds the CATEGORY row named `name` (without regard to case) into `id`, or makes it, and sets its level.
QString PutCategory(const QString& name, const QString& id, int level, const QString& parent, const QString& group) {
  const QString sub = level == 1 ? "0" : parent;
  // The variable is cleared first because a SELECT ... INTO that finds no row leaves it unchanged,
  // and an old id would then pass for a match. The lowest CATEGORYID wins among rows of the same
  // name. The text ends on an open IF, which the code for either level completes with its insert
  // and ELSE.
  QString text = QString("  %1 = NULL;\n"
                         "  SELECT FIRST 1 C.CATEGORYID FROM CATEGORY C WHERE UPPER(C.CATEGORY) = UPPER(:%2)\n"
                         "  ORDER BY C.CATEGORYID INTO :%1;\n"
                         "  IF (%1 IS NULL) THEN\n")
                     .arg(id, name);
  // A group row carries its own id in CATGROUP, so the id is drawn from the generator before the
  // insert; lower levels read theirs back with RETURNING. A row found is moved to the place asked
  // for: with group 7, category 12 gets CATTYPE 2, SUBID 7, CATGROUP 7, and a sub-category below
  // it gets CATTYPE 3, SUBID 12, CATGROUP 7. The chained arg calls fill the lowest markers left,
  // so id and name take %1 and %2, the level %3, parent and group %4 and %5.
  if (level == 1)
    text += QString("  BEGIN\n"
                    "    %1 = GEN_ID(GEN_CATEGORY_CATEGORYID, 1);\n"
                    "    INSERT INTO CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP)\n"
                    "    VALUES (:%1, UPPER(:%2), FALSE, 1, 0, :%1);\n"
                    "  END\n"
                    "  ELSE\n"
                    "    UPDATE CATEGORY C SET CATTYPE = 1, CATGROUP = :%1 WHERE C.CATEGORYID = :%1;\n")
                .arg(id, name);
  else
    text += QString("    INSERT INTO CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP)\n"
                    "    VALUES (-1, UPPER(:%2), FALSE, %3, :%4, :%5) RETURNING CATEGORYID INTO :%1;\n"
                    "  ELSE\n"
                    "    UPDATE CATEGORY C SET CATTYPE = %3, SUBID = :%4, CATGROUP = :%5 WHERE C.CATEGORYID = :%1;\n")
                .arg(id, name)
                .arg(level)
                .arg(sub, group);
  return text;
}

// The generated body fills in defaults, finds the product, settles its category names and flags,
// writes the PRODUCT row, and then the rows that hang on its id. That order matters: codes,
// supplier link, note, image and location need PRODUCT_ID, which a new product gets just before
// its insert. The maker comes earlier because its id is a column of the product row.
QString InsertProduct(int n) {
  const std::vector<Param> in = {
      {"PRODUCTNAME", "VARCHAR(150)", 15},
      {"INV_DESCRIPTION", "VARCHAR(150)", 15},
      {"UNIT", "VARCHAR(4)", 15},
      {"SELPERKILOGRAM", "VARCHAR(3)", 15},
      {"CONSIGNMENT", "VARCHAR(3)", 15},
      {"VATINC", "VARCHAR(3)", 15},
      {"COSTPRICE", "NUMERIC(15,4)", 15},
      {"RETAILPRICE", "NUMERIC(15,4)", 15},
      {"WHOLESALE", "NUMERIC(15,4)", 15},
      {"OTHER", "NUMERIC(15,4)", 15},
      {"OTHER2", "NUMERIC(15,4)", 205},
      {"RRP_1", "NUMERIC(15,4)", 344},
      {"RRP_2", "NUMERIC(15,4)", 344},
      {"QUANTITY", "FLOAT", 15},
      {"CASESIZE", "INTEGER", 219},
      {"MIN_QTY", "FLOAT", 219},
      {"MAX_QTY", "FLOAT", 219},
      {"ORDER_QTY", "FLOAT", 219},
      {"QLOWWARNING", "VARCHAR(3)", 15},
      {"QLOWINDICATOR", "FLOAT", 15},
      {"MAXDISCOUNT", "FLOAT", 15},
      {"MINMARKUP", "FLOAT", 15},
      {"BAR_CODE", "VARCHAR(150)", 15},
      {"STOCK_CODE", "VARCHAR(150)", 15},
      {"PART_NUMBER", "VARCHAR(150)", 15},
      {"COST_CODE", "VARCHAR(150)", 15},
      {"PRODUCT_GROUP", "VARCHAR(100)", 15},
      {"PRODUCT_CATEGORY", "VARCHAR(100)", 15},
      {"PRODUCT_SUB_CATEGORY", "VARCHAR(100)", 39, 0, ""},
      {"PRODUCTMAKE", "VARCHAR(100)", 15},
      {"BRAND", "VARCHAR(100)", 318},
      {"MODEL", "VARCHAR(100)", 318},
      {"COLOUR", "VARCHAR(100)", 318},
      {"SIZE", "VARCHAR(100)", 318},
      {"FLAVOUR", "VARCHAR(100)", 344},
      {"ATT_1", "VARCHAR(100)", 344},
      {"ATT_2", "VARCHAR(100)", 344},
      {"ATT_3", "VARCHAR(100)", 344},
      {"ATT_4", "VARCHAR(100)", 344},
      {"SPECIALPRICE", "NUMERIC(15,4)", 360},
      {"SPECIALCOST", "NUMERIC(15,4)", 360},
      {"SUPPLIER", "VARCHAR(200)", 15},
      {"QUANTITY_VARIANCE", "FLOAT", 15},
      {"QTY_UPDATE_SKIP", "VARCHAR(3)", 35, 0, "'NO'"},
      {"PRICE_UPDATE_SKIP", "VARCHAR(3)", 417},
      {"NEW_PRODUCT_NAME", "VARCHAR(150)", 35, 0, ""},
      {"BOM", "VARCHAR(3)", 64, 0, "'NO'"},
      {"PERBARCODE", "VARCHAR(3)", 104, 0, "'NO'"},
      {"DESCRIPTION", "VARCHAR(1000)", 71},
      {"LOCATION_1", "VARCHAR(20)", 120},
      {"LOC_QTY_1", "FLOAT", 120},
      {"MIN_AMOUNT", "NUMERIC(15,4)", 265},
      {"MAX_AMOUNT", "NUMERIC(15,4)", 265},
      {"SELLBY_DAYS", "INTEGER", 265},
      {"USEBY_DAYS", "INTEGER", 265},
      {"UPDATE_IMAGE_SKIP", "VARCHAR(3)", 271},
      {"IMAGE_PATH_URL", "VARCHAR(500)", 271},
      {"SYSTEMID", "VARCHAR(60)", 142},
  };
  // The three ids are returned from 53 on. CATEGORY_ID ends as the sub-category's id when one was
  // given, else as the category's.
  const std::vector<Param> out = {
      {"PROCRESPONSE", "VARCHAR(100)", 15},
      {"RESPONSESTATE", "BOOLEAN", 15},
      {"PRODUCT_ID", "INTEGER", 53},
      {"SUPPLIER_ID", "INTEGER", 53},
      {"CATEGORY_ID", "INTEGER", 53},
  };
  // A price passed as null keeps the stored one: the product file has no column for some of them.
  auto price = [](const QString& column, int since) {
    // On an insert there is no stored price to fall back on, so null is written as null. For
    // COSTPRICE the update value reads "COALESCE(:COSTPRICE, P.COSTPRICE)", which needs the alias
    // P in the UPDATE.
    return Field{column, ":" + column, QString("COALESCE(:%1, P.%1)").arg(column), since};
  };
  auto plain = [](const QString& column, int since) { return Field{column, ":" + column, ":" + column, since}; };
  // The body checks these in upper case, but they are stored in lower case: UNIT 'KG' is kept as
  // 'kg' and VATINC 'YES' as 'yes'.
  auto flag = [](const QString& column, int since) {
    return Field{column, "LOWER(:" + column + ")", "LOWER(:" + column + ")", since};
  };
  // Stock shows how the two expressions differ. With 10 in stock and QTY_UPDATE_SKIP = 'NO', a
  // QUANTITY_VARIANCE of -2 leaves 8, while a variance of 0 or null replaces the stock with
  // QUANTITY. With 'YES' the 10 stays, and a new product starts at 0. The variance plays no part
  // in an insert. The name is stored from PRODUCTNAME on insert and from NEW_PRODUCT_NAME on
  // update, which is how a rename is done.
  const std::vector<Field> fields = {
      {"CATEGORIE", "UPPER(:V_OWNCAT)", "UPPER(:V_OWNCAT)", 15},
      {"PRODUCTNAME", ":PRODUCTNAME", ":NEW_PRODUCT_NAME", 15},
      {"INVDESCRIPTION", ":INV_DESCRIPTION", ":INV_DESCRIPTION", 15},
      flag("CONSIGNMENT", 15),
      price("SPECIALPRICE", 360),
      price("SPECIALCOST", 360),
      price("COSTPRICE", 15),
      price("RETAILPRICE", 15),
      price("WHOLESALE", 15),
      price("OTHER", 15),
      price("OTHER2", 205),
      price("RRP_1", 344),
      price("RRP_2", 344),
      // Stock changes in one statement, so that a sale on another till between read and write is kept.
      {"QUANTITY", "CASE WHEN :QTY_UPDATE_SKIP = 'YES' THEN 0 ELSE :QUANTITY END",
       "CASE WHEN :QTY_UPDATE_SKIP = 'YES' THEN P.QUANTITY"
       " WHEN COALESCE(:QUANTITY_VARIANCE, 0) <> 0 THEN COALESCE(P.QUANTITY, 0) + :QUANTITY_VARIANCE"
       " ELSE :QUANTITY END",
       15},
      plain("CASESIZE", 219),
      plain("MIN_QTY", 219),
      plain("MAX_QTY", 219),
      plain("ORDER_QTY", 219),
      plain("MIN_AMOUNT", 265),
      plain("MAX_AMOUNT", 265),
      plain("SELLBY_DAYS", 265),
      plain("USEBY_DAYS", 265),
      plain("BRAND", 318),
      plain("MODEL", 318),
      plain("COLOUR", 318),
      plain("SIZE", 318),
      plain("FLAVOUR", 344),
      plain("ATT_1", 344),
      plain("ATT_2", 344),
      plain("ATT_3", 344),
      plain("ATT_4", 344),
      plain("QLOWINDICATOR", 15),
      flag("QLOWWARNING", 15),
      flag("SELPERKILOGRAM", 15),
      flag("VATINC", 15),
      plain("MAXDISCOUNT", 15),
      plain("MINMARKUP", 15),
      flag("UNIT", 15),
      flag("BOM", 64),
      {"MAKERID", ":V_MAKERID", ":V_MAKERID", 15},
      {"PERBARCODE", "(:PERBARCODE = 'YES')", "(:PERBARCODE = 'YES')", 104},
      {"PLINKEDFLAG", "FALSE", {}, 15},
      {"ALLOWCLIENTDISC", "TRUE", {}, 15},
      {"GUID", ":SYSTEMID", ":SYSTEMID", 142},
      {"LOGDATE", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP", 15},
  };

  // PRODUCT_ID keeps its value when no name matches, so the body sets it to null before this runs.
  // The SELECT has no FIRST 1 and expects at most one product per name, whatever its case.
  auto byName = [](const QString& indent) {
    return indent + "SELECT P.PRODUCTID FROM PRODUCT P WHERE LOWER(P.PRODUCTNAME) = LOWER(:PRODUCTNAME)\n" + indent +
           "INTO :PRODUCT_ID;\n";
  };
  QString find;
  // From 142 on the GUID leads and the name is only tried when the GUID finds nothing. A product
  // found by SYSTEMID may thus have another name, and the update then gives it the one passed in.
  // A product found by name takes over the SYSTEMID that was sent, so the next import finds it by
  // GUID. A new product sent without a SYSTEMID gets a generated one.
  if (n >= 142)
    find = "  IF (TRIM(COALESCE(SYSTEMID, '')) <> '') THEN\n"
           "    SELECT P.PRODUCTID FROM PRODUCT P WHERE P.GUID = :SYSTEMID INTO :PRODUCT_ID;\n"
           "  IF (PRODUCT_ID IS NULL) THEN\n"
           "  BEGIN\n" +
           byName("    ") +
           "    IF (" + Blank("SYSTEMID") + ") THEN SYSTEMID = UUID_TO_CHAR(GEN_UUID());\n"
           "    ELSE IF (PRODUCT_ID IS NOT NULL) THEN\n"
           "      UPDATE PRODUCT P SET GUID = :SYSTEMID WHERE P.PRODUCTID = :PRODUCT_ID;\n"
           "  END\n";
  else
    find = byName("  ");

  // Group, category and sub-category must end up with different names, since PutCategory finds
  // rows by name alone. Group 'DRINKS' with a blank category gives 'DRINKS_CAT', and a
  // sub-category of that same name becomes 'DRINKS_CAT_SUB'. The product row stores the deepest
  // name given. With PRICE_UPDATE_SKIP = 'YES' the stored prices of a found product are read into
  // the inputs, so the shared UPDATE writes them back unchanged. A unit sold by measure, such as
  // 'KG', forces SELPERKILOGRAM to 'YES' after that flag has been checked.
  QString text = Signature("P_INSERTPRODUCT", in, out, n) +
                 "DECLARE VARIABLE V_OWNCAT VARCHAR(100);\n"
                 "DECLARE VARIABLE V_MAKERID INTEGER;\n"
                 "DECLARE VARIABLE V_GROUPID INTEGER;\n"
                 "DECLARE VARIABLE V_CATID INTEGER;\n"
                 "DECLARE VARIABLE V_SUBID INTEGER;\n" +
                 At(n, 120, "DECLARE VARIABLE V_RACKID INTEGER;\n") +
                 "BEGIN\n"
                 "  RESPONSESTATE = FALSE;\n"
                 "  PROCRESPONSE = '';\n" +
                 Refuse(Blank("PRODUCTNAME"), "'PLEASE SUPPLY A PRODUCT NAME'") +
                 "  IF (" + Blank("NEW_PRODUCT_NAME") + ") THEN NEW_PRODUCT_NAME = PRODUCTNAME;\n" +
                 YesNoFlag("PERBARCODE", "NO", "PERBARCODE IS NOT VALID, MUST BE YES OR NO") +
                 // A missing PRICE_UPDATE_SKIP (null) writes the prices: the product file import passes none.
                 At(n, 417, "  IF (TRIM(PRICE_UPDATE_SKIP) = '') THEN PRICE_UPDATE_SKIP = 'YES';\n") +
                 YesNoFlag("BOM", "NO", "BOM IS NOT VALID, MUST BE YES OR NO") +
                 At(n, 271, "  IF (COALESCE(UPDATE_IMAGE_SKIP, '') NOT IN ('YES', 'NO')) THEN UPDATE_IMAGE_SKIP = 'YES';\n") +
                 "  IF (COALESCE(QTY_UPDATE_SKIP, '') NOT IN ('YES', 'NO')) THEN QTY_UPDATE_SKIP = 'YES';\n"
                 "  IF (" + Blank("SUPPLIER") + ") THEN SUPPLIER = 'IMPORT';\n"
                 "\n"
                 "  PRODUCT_ID = NULL;\n" +
                 find +
                 At(n, 417,
                    "  IF (PRICE_UPDATE_SKIP = 'YES' AND PRODUCT_ID IS NOT NULL) THEN\n"
                    "    SELECT P.SPECIALPRICE, P.SPECIALCOST, P.COSTPRICE, P.RETAILPRICE, P.WHOLESALE, P.OTHER, P.OTHER2,\n"
                    "      P.RRP_1, P.RRP_2 FROM PRODUCT P WHERE P.PRODUCTID = :PRODUCT_ID\n"
                    "    INTO :SPECIALPRICE, :SPECIALCOST, :COSTPRICE, :RETAILPRICE, :WHOLESALE, :OTHER, :OTHER2,\n"
                    "      :RRP_1, :RRP_2;\n") +
                 "  IF (PRODUCT_ID IS NULL) THEN PROCRESPONSE = 'PRODUCT CREATED';\n"
                 "  ELSE PROCRESPONSE = 'PRODUCT UPDATED';\n"
                 "\n"
                 "  IF (" + Blank("INV_DESCRIPTION") + ") THEN INV_DESCRIPTION = PRODUCTNAME;\n"
                 "  IF (" + Blank("PRODUCT_GROUP") + ") THEN PRODUCT_GROUP = 'MAIN';\n"
                 // Category rows are found without regard to case, so the reserved name and the equality
                 // tests ignore case too: otherwise two levels would land on one row.
                 + Refuse("UPPER(PRODUCT_CATEGORY) = 'MAIN'",
                          "'MAIN IS RESERVED FOR PRODUCT_GROUP AND CAN NOT BE SET VIA PRODUCT_CATEGORY'") +
                 Refuse("UPPER(PRODUCT_SUB_CATEGORY) = 'MAIN'",
                        "'MAIN IS RESERVED FOR PRODUCT_GROUP AND CAN NOT BE SET VIA PRODUCT_SUB_CATEGORY'") +
                 "  IF (" + Blank("PRODUCT_CATEGORY") + " OR UPPER(PRODUCT_CATEGORY) = UPPER(PRODUCT_GROUP)) THEN\n"
                 "    PRODUCT_CATEGORY = PRODUCT_GROUP || '_CAT';\n"
                 "  IF (UPPER(PRODUCT_SUB_CATEGORY) = UPPER(PRODUCT_CATEGORY)) THEN\n"
                 "    PRODUCT_SUB_CATEGORY = PRODUCT_CATEGORY || '_SUB';\n"
                 "  IF (" + Blank("PRODUCT_SUB_CATEGORY") + ") THEN V_OWNCAT = PRODUCT_CATEGORY;\n"
                 "  ELSE V_OWNCAT = PRODUCT_SUB_CATEGORY;\n"
                 "\n"
                 "  IF (" + Blank("UNIT") + ") THEN UNIT = 'UNIT';\n" +
                 Refuse("UNIT NOT IN ('UNIT', 'L', 'KG', 'M', 'UOS')", "'UNIT IS NOT VALID -> ' || UNIT") +
                 YesNoFlag("CONSIGNMENT", "NO", "CONSIGNMENT IS NOT VALID, MUST BE YES OR NO") +
                 YesNoFlag("SELPERKILOGRAM", "NO", "SOLD PER KG IS NOT VALID, MUST BE YES OR NO") +
                 "  IF (UNIT NOT IN ('UNIT', 'UOS')) THEN SELPERKILOGRAM = 'YES';\n" +
                 YesNoFlag("VATINC", "YES", "VAT NOT VALID, MUST BE YES OR NO") +
                 YesNoFlag("QLOWWARNING", "YES", "QTY LOW WARNING NOT VALID, MUST BE YES OR NO") +
                 "\n"
                 "  V_MAKERID = -1;\n"
                 "  IF (TRIM(COALESCE(PRODUCTMAKE, '')) <> '') THEN\n"
                 "  BEGIN\n"
                 "    V_MAKERID = NULL;\n"
                 "    SELECT FIRST 1 M.MAKERID FROM MAKER M WHERE UPPER(M.PRODUCER) = UPPER(:PRODUCTMAKE)\n"
                 "    ORDER BY M.MAKERID INTO :V_MAKERID;\n"
                 "    IF (V_MAKERID IS NULL) THEN\n"
                 "    BEGIN\n"
                 "      V_MAKERID = GEN_ID(GEN_MAKER_MAKERID, 1);\n"
                 "      INSERT INTO MAKER (MAKERID, PRODUCER) VALUES (:V_MAKERID, UPPER(:PRODUCTMAKE));\n"
                 "    END\n"
                 "  END\n"
                 "\n"
                 "  IF (PRODUCT_ID IS NULL) THEN\n"
                 "  BEGIN\n"
                 "    PRODUCT_ID = GEN_ID(GEN_PRODUCT_PRODUCTID, 1);\n" +
                 InsertRow("PRODUCT", {"PRODUCTID"}, {":PRODUCT_ID"}, fields, n, "    ") +
                 "  END\n"
                 "  ELSE\n" +
                 UpdateRow("PRODUCT P", {}, fields, n, "    ", "P.PRODUCTID = :PRODUCT_ID") +
                 "\n"
                 "  EXECUTE PROCEDURE P_INSERTBARCODE :BAR_CODE, 'Bar C', :PRODUCT_ID;\n"
                 "  EXECUTE PROCEDURE P_INSERTBARCODE :STOCK_CODE, 'Stock C', :PRODUCT_ID;\n"
                 "  EXECUTE PROCEDURE P_INSERTBARCODE :PART_NUMBER, 'Part N', :PRODUCT_ID;\n"
                 "  EXECUTE PROCEDURE P_INSERTBARCODE :COST_CODE, 'Cost C', :PRODUCT_ID;\n"
                 "\n"
                 "  SUPPLIER_ID = NULL;\n"
                 "  SELECT FIRST 1 S.SUPPLIERID FROM SUPPLIER S WHERE S.COMPANYNAME = :SUPPLIER ORDER BY S.SUPPLIERID\n"
                 "  INTO :SUPPLIER_ID;\n"
                 "  IF (SUPPLIER_ID IS NULL) THEN\n"
                 "  BEGIN\n"
                 "    SUPPLIER_ID = GEN_ID(GEN_SUPPLIER_SUPPLIERID, 1);\n"
                 "    INSERT INTO SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG)\n"
                 "    VALUES (:SUPPLIER_ID, :SUPPLIER, 'no', '31', 'yes');\n"
                 "  END\n"
                 "  IF (NOT EXISTS (SELECT 1 FROM RELATEDSUPPP R\n"
                 "      WHERE R.SUPPLIERID = :SUPPLIER_ID AND R.PRODUCTID = :PRODUCT_ID)) THEN\n"
                 "    INSERT INTO RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) VALUES (-1, :SUPPLIER_ID, :PRODUCT_ID);\n"
                 "\n" +
                 PutCategory("PRODUCT_GROUP", "V_GROUPID", 1, "", "V_GROUPID") +
                 PutCategory("PRODUCT_CATEGORY", "V_CATID", 2, "V_GROUPID", "V_GROUPID") +
                 "  CATEGORY_ID = V_CATID;\n"
                 "  IF (TRIM(COALESCE(PRODUCT_SUB_CATEGORY, '')) <> '') THEN\n"
                 "  BEGIN\n" +
                 PutCategory("PRODUCT_SUB_CATEGORY", "V_SUBID", 3, "V_CATID", "V_GROUPID").replace("\n  ", "\n    ")
                     .prepend("  ") +
                 "    CATEGORY_ID = V_SUBID;\n"
                 "  END\n" +
                 At(n, 71,
                    "\n"
                    "  IF (EXISTS (SELECT 1 FROM DESCRIPTION D WHERE D.TABLEID = :PRODUCT_ID)) THEN\n"
                    "    UPDATE DESCRIPTION D SET NOTE = :DESCRIPTION WHERE D.TABLEID = :PRODUCT_ID;\n"
                    "  ELSE IF (TRIM(COALESCE(DESCRIPTION, '')) <> '') THEN\n"
                    "    INSERT INTO DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) VALUES (-1, :PRODUCT_ID, :DESCRIPTION);\n") +
                 At(n, 271,
                    "\n"
                    "  IF (TRIM(COALESCE(IMAGE_PATH_URL, '')) <> '') THEN\n"
                    "  BEGIN\n"
                    "    IF (NOT EXISTS (SELECT 1 FROM PRODUCT_IMAGE I WHERE I.PRI_PRODUCTID = :PRODUCT_ID)) THEN\n"
                    "      INSERT INTO PRODUCT_IMAGE (PRI_ID, PRI_PRODUCTID, PRI_PATH_URL, PRI_ACTIVE)\n"
                    "      VALUES (GEN_ID(GEN_PRODUCT_IMAGE, 1), :PRODUCT_ID, :IMAGE_PATH_URL, TRUE);\n"
                    "    ELSE IF (UPDATE_IMAGE_SKIP = 'NO') THEN\n"
                    "      UPDATE PRODUCT_IMAGE I SET PRI_PATH_URL = :IMAGE_PATH_URL, PRI_ACTIVE = TRUE\n"
                    "      WHERE I.PRI_PRODUCTID = :PRODUCT_ID;\n"
                    "  END\n") +
                 At(n, 120,
                    "\n"
                    "  IF (TRIM(COALESCE(LOCATION_1, '')) <> '') THEN\n"
                    "  BEGIN\n"
                    "    V_RACKID = NULL;\n"
                    "    SELECT FIRST 1 L.RACKID FROM LOCATION L\n"
                    "    WHERE L.TABLEID = :PRODUCT_ID AND UPPER(L.LOCATION) = UPPER(:LOCATION_1) ORDER BY L.RACKID\n"
                    "    INTO :V_RACKID;\n"
                    "    IF (V_RACKID IS NULL) THEN\n"
                    "      INSERT INTO LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, QUANTITYADDED, LASTUPDATED,\n"
                    "          RETAILPRICE, USERETAILPRICE)\n"
                    "      VALUES (GEN_ID(GEN_LOCATION_RACKID, 1), :PRODUCT_ID, UPPER(:LOCATION_1), :LOC_QTY_1,\n"
                    "          :LOC_QTY_1, CURRENT_DATE, 0, FALSE);\n"
                    "    ELSE\n"
                    "      UPDATE LOCATION L SET LOCATION = :LOCATION_1,\n"
                    "          QUANTITY = CASE WHEN :QTY_UPDATE_SKIP = 'YES' THEN L.QUANTITY ELSE :LOC_QTY_1 END,\n"
                    "          QUANTITYADDED = CASE WHEN :QTY_UPDATE_SKIP = 'YES' THEN L.QUANTITY ELSE :LOC_QTY_1 END,\n"
                    "          LASTUPDATED = CURRENT_DATE\n"
                    "      WHERE L.RACKID = :V_RACKID;\n"
                    "  END\n") +
                 "\n"
                 "  RESPONSESTATE = TRUE;\n"
                 "END";
  // RESPONSESTATE = TRUE is the last step of the text, so TRUE means the body ran to its end.
  // PROCRESPONSE may already say 'PRODUCT CREATED' when a later check refuses: UNIT 'BOX' then
  // replaces it with 'UNIT IS NOT VALID -> BOX', and RESPONSESTATE stays FALSE.
  return text;
}

// ---------------------------------------------------------------------------------------------------------
// P_CLIENT_IMPORT: creates or updates one client (found by its GUID) with its account.

QString ClientImport(int n) {
  // DATEOFBIRTH comes as text of 11 characters, the length of dd-mmm-yyyy, and is cast in the
  // body, so that a bad date can be answered with a message instead of a conversion error at the
  // call.
  const std::vector<Param> in = {
      {"UNIQUE_IDENTIFIER", "VARCHAR(50)", 28},
      {"COMPANY_NAME", "VARCHAR(300)", 28},
      {"ACCNUMBER", "VARCHAR(60)", 28},
      {"COMPANY_REGISTRATION", "VARCHAR(30)", 28},
      {"VATREGNO", "VARCHAR(30)", 28},
      {"LIQUOR_LICENSE", "VARCHAR(30)", 28},
      {"FIRST_NAME", "VARCHAR(50)", 28},
      {"LAST_NAME", "VARCHAR(50)", 28},
      {"TITLE", "VARCHAR(10)", 28},
      {"INITIALS", "VARCHAR(10)", 28},
      {"IDNUMBER", "VARCHAR(20)", 28},
      {"DATEOFBIRTH", "VARCHAR(11)", 28},
      {"EMAIL1", "VARCHAR(150)", 28},
      {"EMAIL2", "VARCHAR(150)", 28},
      {"EMAIL3", "VARCHAR(150)", 28},
      {"ADDRESS_STREET_PH", "VARCHAR(250)", 28},
      {"BUILDING_PH", "VARCHAR(100)", 28},
      {"CITY_PH", "VARCHAR(100)", 28},
      {"REGION_PH", "VARCHAR(100)", 28},
      {"POSTAL_CODE_PH", "VARCHAR(30)", 28},
      {"POSTAL_PO_BOX_PA", "VARCHAR(250)", 28},
      {"CITY_PA", "VARCHAR(100)", 28},
      {"POSTAL_CODE_PA", "VARCHAR(100)", 28},
      {"EMPLOYER", "VARCHAR(100)", 28},
      {"COUNTRY", "VARCHAR(50)", 28},
      {"CELL_NUMBER", "VARCHAR(100)", 28},
      {"WORK_NUMBER", "VARCHAR(100)", 28},
      {"FAX_NUMBER", "VARCHAR(100)", 28},
      {"VIEWADDRESS", "INTEGER", 28},
      {"PRICECAT", "INTEGER", 28},
      {"CDISC", "INTEGER", 28},
      {"ACCNAMEID", "INTEGER", 28},
      {"USERID", "INTEGER", 28},
      {"CLIENTTYPE", "VARCHAR(30)", 281},
      {"POINTOFCONTACT", "VARCHAR(100)", 281},
      {"WH_GUID", "VARCHAR(60)", 361},
      {"ACCOUNTTYPE", "VARCHAR(20)", 368},
      {"DAYACCOUNT", "INTEGER", 368},
      {"CREDITLIMIT", "NUMERIC(15,4)", 368},
      {"CHARGEVAT", "BOOLEAN", 368},
      {"STATUS", "VARCHAR(10)", 368},
  };
  const std::vector<Param> out = {{"PROCRESPONSE", "VARCHAR(150)", 28}, {"RESPONSESTATE", "BOOLEAN", 28}};
  // The default 28 is the first script that has this procedure, so a field without a number of its
  // own is in each version.
  auto both = [](const QString& column, const QString& value, int since = 28) {
    return Field{column, value, value, since};
  };
  // With no update value the column is set once, when the client is made, and later imports leave
  // it as it is by then.
  auto fixed = [](const QString& column, const QString& value, int since = 28) {
    return Field{column, value, {}, since};
  };
  // The GUID is stored in upper case because the lookup compares it with the upper-case
  // identifier: 'ab-1' is kept as 'AB-1' and found again by 'Ab-1'. It is written on insert only,
  // being what an update finds the client by.
  const std::vector<Field> fields = {
      both("ACCNUMBER", ":ACCNUMBER"),
      both("COMPANY", "UPPER(:COMPANY_NAME)"),
      both("FIRSTNAME", "UPPER(:FIRST_NAME)"),
      both("LASTNAME", "UPPER(:LAST_NAME)"),
      both("INITIALS", "UPPER(:INITIALS)"),
      both("TITLE", "UPPER(:TITLE)"),
      both("CELL", ":CELL_NUMBER"),
      fixed("TEL", "''"),
      both("FAX", ":FAX_NUMBER"),
      both("IDNUMBER", ":IDNUMBER"),
      both("DATEOFBIRTH", ":V_BIRTHDATE"),
      fixed("STARTDATE", "CURRENT_DATE"),
      both("USERID", ":USERID"),
      fixed("WEBADDRESS", "''"),
      both("EMAIL", ":EMAIL1"),
      both("EMPLOYER", ":EMPLOYER"),
      both("EMPLOYERTEL", ":WORK_NUMBER"),
      both("PHYSICALADDRESS", ":ADDRESS_STREET_PH"),
      both("POSTALADDRESS", ":POSTAL_PO_BOX_PA"),
      both("CITYPH", ":CITY_PH"),
      both("STATE", ":REGION_PH"),
      fixed("ZIPCODE", "''"),
      both("COUNTRY", ":COUNTRY"),
      fixed("REGISTEREDNAME", "''"),
      fixed("TYPEOFBUSINESS", "''"),
      both("VATREGNO", ":VATREGNO"),
      both("COREGNO", ":COMPANY_REGISTRATION"),
      both("BUILDING", ":BUILDING_PH"),
      both("CITYPA", ":CITY_PA"),
      both("POSTALCODEPH", ":POSTAL_CODE_PH"),
      both("POSTALCODEPA", ":POSTAL_CODE_PA"),
      fixed("VIEWADDRESS", "0"),
      fixed("PRICECAT", "1"),
      fixed("CDISC", "0"),
      both("LIQUORLICENSE", ":LIQUOR_LICENSE"),
      // The sync jobs pick up clients changed since their last run: an update keeps the time of day too.
      both("LASTUPDATED", "CURRENT_TIMESTAMP"),
      fixed("GUID", "UPPER(:UNIQUE_IDENTIFIER)"),
      fixed("APPLYVOLUME", "TRUE", 247),
      fixed("APPLYLOYALTY", "TRUE", 247),
      both("CLIENTTYPE", ":CLIENTTYPE", 281),
      both("POINTOFCONTACT", ":POINTOFCONTACT", 281),
      both("WH_GUID", ":WH_GUID", 361),
  };
  // The refusals stand before the first write, so a refused client leaves nothing behind. The date
  // cast has a block of its own, because WHEN ANY handles errors of its own block only. A date
  // that cannot be read is stored as null and the import goes on, ending for instance with 'Client
  // updated. Date format is not correct. Please use: dd-mmm-yyyy'. A new client gets a COD account
  // along with its row. From 368 on an update also sets the account, but only when ACCOUNTTYPE is
  // 'COD' or 'ACCOUNT'; null or another value leaves it alone.
  return Signature("P_CLIENT_IMPORT", in, out, n) +
         "DECLARE VARIABLE V_BIRTHDATE DATE;\n"
         "DECLARE VARIABLE V_CLIENTID INTEGER;\n"
         "BEGIN\n"
         "  RESPONSESTATE = FALSE;\n"
         "  PROCRESPONSE = '';\n" +
         Refuse(Blank("UNIQUE_IDENTIFIER"), "'UNIQUE IDENTIFIER is required'") +
         Refuse(Blank("COMPANY_NAME") + " AND " + Blank("FIRST_NAME") + " AND " + Blank("LAST_NAME"),
                "'Please enter Company name and or a First and Last Name'") +
         "  V_BIRTHDATE = NULL;\n"
         "  IF (TRIM(COALESCE(DATEOFBIRTH, '')) <> '') THEN\n"
         "  BEGIN\n"
         "    BEGIN\n"
         "      V_BIRTHDATE = CAST(DATEOFBIRTH AS DATE);\n"
         "      WHEN ANY DO V_BIRTHDATE = NULL;\n"
         "    END\n"
         "    IF (V_BIRTHDATE IS NULL) THEN PROCRESPONSE = 'Date format is not correct. Please use: dd-mmm-yyyy';\n"
         "  END\n" +
         Refuse("NOT EXISTS (SELECT 1 FROM YOURINFO Y WHERE Y.MYINFOID = :ACCNAMEID)", "'Valid Account ID is required'") +
         "\n"
         "  V_CLIENTID = NULL;\n"
         "  SELECT C.CLIENTID FROM CLIENTDETAILS C WHERE C.GUID = UPPER(:UNIQUE_IDENTIFIER) INTO :V_CLIENTID;\n"
         "  IF (V_CLIENTID IS NULL) THEN\n"
         "  BEGIN\n"
         "    V_CLIENTID = GEN_ID(GEN_CLIENTDETAILS_CLIENTID, 1);\n" +
         InsertRow("CLIENTDETAILS", {"CLIENTID"}, {":V_CLIENTID"}, fields, n, "    ") +
         "    INSERT INTO CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STARTDATE, STATUS, ACCOUNTTYPE, DAYACCOUNT,\n"
         "        CREDITLIMIT, ACCOUNTBALANCE, CHARGEVAT)\n"
         "    VALUES (-1, :V_CLIENTID, CURRENT_DATE, 'Active', 'COD', 0, 5000, 0, TRUE);\n"
         "    PROCRESPONSE = 'New client inserted. ' || PROCRESPONSE;\n"
         "  END\n"
         "  ELSE\n"
         "  BEGIN\n" +
         UpdateRow("CLIENTDETAILS C", {}, fields, n, "    ", "C.CLIENTID = :V_CLIENTID") +
         At(n, 368,
            "    IF (ACCOUNTTYPE IN ('COD', 'ACCOUNT')) THEN\n"
            "      UPDATE CLIENTACCOUNTS A SET STATUS = :STATUS, ACCOUNTTYPE = :ACCOUNTTYPE, DAYACCOUNT = :DAYACCOUNT,\n"
            "          CREDITLIMIT = :CREDITLIMIT, CHARGEVAT = :CHARGEVAT\n"
            "      WHERE A.CLIENTID = :V_CLIENTID;\n") +
         "    PROCRESPONSE = 'Client updated. ' || PROCRESPONSE;\n"
         "  END\n"
         "  RESPONSESTATE = TRUE;\n"
         "END";
}

// ---------------------------------------------------------------------------------------------------------
// P_IMPORT_PURCHASE_ORDER: stages one line of a stock document, a BOOKOUT header with BOOKOUTITEM lines.

// The version the upkeep step puts over the last release script's: an item code as long as the line's
// column, and the stale lines of a document found through the (document, job) index, so that a long
// document sent line by line costs each line the same.
constexpr int kUpkeepVersion = 1000000;

// One call stages one line, so a document of ten lines takes ten calls with the same header
// values. The first makes the BOOKOUT row; the others find it by identifier, reference and
// supplier and update it. UNIQUE_JOB marks one sending of the document. With n = kUpkeepVersion
// each `since` is reached, and the branches that test for that number replace the plain lookups
// and the delete.
QString ImportPurchaseOrder(int n) {
  // The ITEMCODE pair keeps VARCHAR(20) for the release scripts, the last being 427, and gives
  // VARCHAR(150) to the upkeep version. RETAILTOTAL exists at 48 only. Before 362, BT_STATUS is a
  // variable holding 'pending', so the status steps of the shared body treat those versions as
  // staging.
  const std::vector<Param> in = {
      {"UNIQUE_IDENTIFIER", "VARCHAR(50)", 48},
      {"INV_REF", "VARCHAR(200)", 48},
      {"CREDIT", "VARCHAR(5)", 48},
      {"TOTAL", "NUMERIC(15,4)", 48},
      {"VAT", "NUMERIC(15,4)", 48},
      {"RETAILTOTAL", "NUMERIC(15,4)", 48, 52},
      {"QUANTITY", "FLOAT", 48},
      {"Bonus", "FLOAT", 347},
      {"ITEMCODE", "VARCHAR(20)", 48, kUpkeepVersion},
      {"ITEMCODE", "VARCHAR(150)", kUpkeepVersion},
      {"PRODUCTNAME", "VARCHAR(150)", 48},
      {"INVDESCRIPTION", "VARCHAR(150)", 411},
      {"POSTNOTE", "VARCHAR(150)", 378},
      {"VATINC", "VARCHAR(3)", 48},
      {"COSTPRICE", "NUMERIC(15,4)", 48},
      {"RETAILPRICE", "NUMERIC(15,4)", 48},
      {"INVDATE", "VARCHAR(25)", 48},
      {"USERID", "INTEGER", 48},
      {"ORDER_TYPE", "VARCHAR(15)", 48},
      {"UNIQUE_JOB", "VARCHAR(40)", 48},
      {"SUPPLIER", "VARCHAR(200)", 48},
      {"SUPPLIERID", "INTEGER", 48},
      {"ORIGEN", "VARCHAR(15)", 48},
      {"CATEGORY", "VARCHAR(100)", 48},
      {"ITEMVAT", "NUMERIC(15,4)", 52},
      {"UNIT", "VARCHAR(4)", 52},
      {"EXPCATID", "INTEGER", 66},
      {"ITEMTYPE", "VARCHAR(7)", 66},
      {"REFERENCE_OTHER", "VARCHAR(250)", 68},
      {"MAN_REF", "VARCHAR(15)", 73},
      {"CLIENT_GUID", "VARCHAR(60)", 159},
      {"FROM_WH", "VARCHAR(60)", 159},
      {"TO_WH", "VARCHAR(60)", 159},
      {"EXPENSECAT", "VARCHAR(40)", 144},
      {"EXPTYPE", "VARCHAR(25)", 177},
      {"PRODUCT_GUID", "VARCHAR(60)", 300},
      {"PRODUCT_Supplier", "VARCHAR(120)", 300},
      {"USER_GUID", "VARCHAR(60)", 300},
      {"LOCATION", "VARCHAR(20)", 300},
      {"MOVED", "VARCHAR(20)", 300},
      {"Reference", "VARCHAR(200)", 300},
      {"CLIENTID", "INTEGER", 300},
      {"STOCKTAKEID", "INTEGER", 300},
      {"STATUS_BRANCH", "VARCHAR(15)", 310},
      {"BT_STATUS", "VARCHAR(15)", 362, 0, "'pending'"},
      {"BRANCH_NOTES", "VARCHAR(200)", 310},
      {"BRANCH_GUID", "VARCHAR(200)", 310},
      {"QTY_2", "FLOAT", 310},
      {"QTY_3", "FLOAT", 310},
      {"CaseSize", "FLOAT", 380},
      {"QTY_Ordered", "FLOAT", 383},
      {"QTY_BackOrder", "FLOAT", 383},
      {"QTY_Note", "VARCHAR(200)", 310},
      {"BAR_CODE", "VARCHAR(150)", 411},
      {"STOCK_CODE", "VARCHAR(150)", 411},
      {"PART_NUMBER", "VARCHAR(150)", 411},
      {"COST_CODE", "VARCHAR(150)", 411},
  };
  const std::vector<Param> out = {{"PROCRESPONSE", "VARCHAR(150)", 48}, {"RESPONSESTATE", "BOOLEAN", 48}};
  // `since`: the later of the version that passes the value and the release that added the column.
  auto both = [](const QString& column, const QString& value, int since) { return Field{column, value, value, since}; };
  // These values are written again with each line, so the last line sent decides the header.
  // V_STATUS is the status the lookup found, or 'pending' when ORIGEN is 'staging'. A header at
  // 'saved' therefore stays 'saved' for a line with BT_STATUS 'pending', returns to 'pending' for
  // one from staging, and becomes 'processed' when a line says so. The totals written here are
  // those passed in; for ORIGEN 'user' the end of the body replaces them.
  const std::vector<Field> header = {
      both("CLIENTID", ":CLIENTID", 300),
      // A later line keeps the document's creator.
      {"USERID", ":USERID", n >= kUpkeepVersion ? QString() : QString(":USERID"), 48},
      both("BOOKOUTDATE", "CAST(:V_DATE AS DATE)", 48),
      both("BOOKOUTTIME", "CAST(:V_DATE AS TIME)", 48),
      both("REFERENCE", ":INV_REF", 48),
      both("BOOKOUT_TYPE", ":ORDER_TYPE", 48),
      {"GUID", ":UNIQUE_IDENTIFIER", {}, 48},
      both("SUPPLIERID", ":V_SUPPLIERID", 48),
      both("DATE_DUE", ":V_DATE", 48),
      both("COST_TOTAL", ":TOTAL", 48),
      both("VAT_TOTAL", ":VAT", 52),
      both("ORIGIN", ":ORIGEN", 48),
      {"DATECREATED", "CURRENT_TIMESTAMP", {}, 48},
      both("LASTUPDATED", "CURRENT_TIMESTAMP", 48),
      both("SUPPLIER", ":SUPPLIER", 48),
      // A found header keeps its status (pending for staging) unless the line brings one.
      {"STATUS", ":BT_STATUS", "CASE WHEN :BT_STATUS <> 'pending' THEN :BT_STATUS ELSE :V_STATUS END", 48},
      both("CREDIT", ":CREDIT", 52),
      both("REFERENCE_OTHER", ":REFERENCE_OTHER", 68),
      both("CLIENT_GUID", ":CLIENT_GUID", 159),
      both("FROM_WH", ":FROM_WH", 159),
      both("TO_WH", ":TO_WH", 159),
      both("USER_GUID", ":USER_GUID", 300),
      both("STOCKTAKEID", ":STOCKTAKEID", 300),
      both("STATUS_BRANCH", ":STATUS_BRANCH", 310),
      both("BRANCH_NOTES", ":BRANCH_NOTES", 310),
      both("BRANCH_GUID", ":BRANCH_GUID", 310),
  };
  // UNIQUE_JOB is among the updated columns: when a posted document is sent again, a matched line
  // moves to the new job and is not matched a second time, so a second line of the same product is
  // inserted beside it. RETAILPRICE is passed from 48 on, but UNITRETAIL is written from 52, the
  // later of the two. QTY_2 and QTY_3 are set on insert only.
  const std::vector<Field> line = {
      both("PRODUCTID", ":V_PRODUCTID", 48),
      both("QTY", ":QUANTITY", 48),
      both("BONUS", ":Bonus", 347),
      both("MOVED", ":MOVED", 300),
      both("REFERENCE", ":Reference", 300),
      both("UNITCOST", ":COSTPRICE", 48),
      both("PRODUCTNAME", ":PRODUCTNAME", 48),
      both("INVDESCRIPTION", ":INVDESCRIPTION", 411),
      both("UNIQUE_JOB", ":UNIQUE_JOB", 48),
      both("ITEMCODE", ":ITEMCODE", 48),
      both("CATEGORY", ":CATEGORY", 48),
      both("UNITRETAIL", ":RETAILPRICE", 52),
      both("VATINC", ":VATINC", 52),
      both("ITEMVAT", ":ITEMVAT", 52),
      both("UNIT", ":UNIT", 52),
      both("EXPENSECATID", ":EXPCATID", 66),
      both("ITEMTYPE", ":ITEMTYPE", 66),
      both("MAN_REF", ":MAN_REF", 73),
      both("LOCATION", ":LOCATION", 300),
      both("PRODUCT_GUID", ":PRODUCT_GUID", 300),
      both("PRODUCT_SUPPLIER", ":PRODUCT_Supplier", 300),
      both("CASESIZE", ":CaseSize", 380),
      both("QTY_ORDERED", ":QTY_Ordered", 383),
      both("QTY_BACKORDER", ":QTY_BackOrder", 383),
      both("QTY_NOTE", ":QTY_Note", 310),
      both("POSTNOTE", ":POSTNOTE", 378),
      both("BAR_CODE", ":BAR_CODE", 411),
      both("STOCK_CODE", ":STOCK_CODE", 411),
      both("PART_NUMBER", ":PART_NUMBER", 411),
      both("COST_CODE", ":COST_CODE", 411),
      {"QTY_2", ":QTY_2", {}, 310},
      {"QTY_3", ":QTY_3", {}, 310},
  };
  // Picks the lines of this document and this sending. IS NOT DISTINCT FROM treats two nulls as
  // equal, so lines sent without a job are still summed; with "=" the comparison would be unknown
  // and the totals 0.
  const QString thisJob = "I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB IS NOT DISTINCT FROM :UNIQUE_JOB";
  // The first match by key among the few rows its name finds: a plain key order would walk the whole key
  // index of a store's products for each line.
  const auto firstOf = [n](const QString& key) { return n >= kUpkeepVersion ? key + " + 0" : key; };
  // ITEMVAT is written from 52 on, so the version at 48 must not name it. A UNITCOST of 10 with an
  // ITEMVAT of 1.5 counts as 11.5 per unit from 52 on and as 10 before. COALESCE keeps one null
  // amount from dropping the line out of the sum.
  const QString lineCost = n >= 52 ? "(COALESCE(I.UNITCOST, 0) + COALESCE(I.ITEMVAT, 0))" : "COALESCE(I.UNITCOST, 0)";
  // From 380 on QTY counts cases. For the 11.5 above, QTY 4 and CASESIZE 6, the line adds 11.5 * 4
  // * 6 = 276 to COST_TOTAL and 1.5 * 4 * 6 = 36 to VAT_TOTAL. A line without a case size counts
  // as 1. The body stores at least 1 too: a CaseSize of 1 or less is looked up in the product's
  // ATT_4, where '12' gives 12 and 'Red' gives 1.
  const QString lineCases = n >= 380 ? " * COALESCE(I.CASESIZE, 1)" : "";
  // The header must come first, as its id ties the lines to it. Then lines of other jobs are
  // deleted: after a sending as 'J1', the first line of 'J2' clears them and the next ones find
  // none left. With BT_STATUS 'processed' nothing is deleted, and a line of another job with the
  // same product name is updated instead. The upkeep delete spells out "another job" as null,
  // lower or higher, which selects the same rows as IS DISTINCT FROM for a job that is not null.
  // Totals come last, once the line is stored.
  return Signature("P_IMPORT_PURCHASE_ORDER", in, out, n) +
         "DECLARE VARIABLE V_DATE TIMESTAMP;\n"
         "DECLARE VARIABLE V_SUPPLIERID INTEGER;\n"
         "DECLARE VARIABLE V_BOOKOUTID INTEGER;\n"
         "DECLARE VARIABLE V_STATUS VARCHAR(15);\n"
         "DECLARE VARIABLE V_PRODUCTID INTEGER;\n"
         "DECLARE VARIABLE V_LINEID INTEGER;\n" +
         At(n, 144, "DECLARE VARIABLE V_EXPENSECATID INTEGER;\n") +
         At(n, 380, "DECLARE VARIABLE V_CASES VARCHAR(100);\n") +
         "BEGIN\n"
         "  RESPONSESTATE = FALSE;\n"
         "  PROCRESPONSE = '';\n" +
         At(n, 380, "  IF (COALESCE(CaseSize, 0) <= 1) THEN CaseSize = 1;\n") +
         At(n, 362, "  IF (" + Blank("BT_STATUS") + ") THEN BT_STATUS = 'pending';\n") +
         At(n, 52,
            "  IF (" + Blank("UNIT") + ") THEN UNIT = 'unit';\n" +
                Refuse("UNIT NOT IN ('unit', 'l', 'kg', 'm', 'uos')", "'Unit is not valid -> ' || UNIT")) +
         At(n, 66,
            Refuse(Blank("ITEMTYPE"), "'Item Type can not be empty. Must be, STOCK, BOM or EXPENSE'") +
                Refuse("UPPER(ITEMTYPE) NOT IN ('STOCK', 'BOM', 'EXPENSE')",
                       "'Item Type is not valid set to: STOCK, BOM or EXPENSE -> ' || ITEMTYPE")) +
         At(n, 177,
            Refuse("TRIM(COALESCE(EXPTYPE, '')) <> '' AND UPPER(EXPTYPE) NOT IN ('EXPENSE', 'STOCK', 'CASH FLOW',\n"
                   "      'INCOME', 'EQUITY', 'CONTROL CLIENTS', 'LONG TERM LIABILITIES', 'LONG TERM ASSETS',\n"
                   "      'CURRENT ASSETS', 'CONTROL SUPPLIERS', 'CASH ON HAND', 'BANK', 'CURRENT LIABILITIES')",
                   "'EXPTYPE is not valid -> ' || EXPTYPE")) +
         At(n, 144,
            "  IF (TRIM(COALESCE(EXPENSECAT, '')) <> '') THEN\n"
            "  BEGIN\n"
            "    V_EXPENSECATID = NULL;\n"
            "    SELECT FIRST 1 E.EXPENSECATID FROM EXPENSECAT E WHERE UPPER(E.EXPENSECAT) = UPPER(:EXPENSECAT)\n"
            "    ORDER BY " + firstOf("E.EXPENSECATID") + " INTO :V_EXPENSECATID;\n" +
                At(n, 177,
                   "    IF (V_EXPENSECATID IS NULL AND TRIM(COALESCE(EXPTYPE, '')) <> '') THEN\n"
                   "    BEGIN\n"
                   "      V_EXPENSECATID = GEN_ID(GEN_EXPENSECAT_EXPENSECATID, 1);\n"
                   "      INSERT INTO EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE" +
                       At(n, 187, ", EXP_ACCID") +
                       ")\n"
                       "      VALUES (:V_EXPENSECATID, :EXPENSECAT, 'yes', 'no', :EXPTYPE" +
                       At(n, 187, ", -1") +
                       ");\n"
                       "    END\n") +
                "    IF (V_EXPENSECATID IS NOT NULL) THEN EXPCATID = V_EXPENSECATID;\n"
                "  END\n") +
         At(n, 66,
            "  IF (COALESCE(EXPCATID, -1) <= -1) THEN\n"
            "  BEGIN\n"
            "    EXPCATID = NULL;\n"
            "    SELECT FIRST 1 E.EXPENSECATID FROM EXPENSECAT E WHERE UPPER(E.EXPENSECAT) = 'STOCK'\n"
            "    ORDER BY " + firstOf("E.EXPENSECATID") + " INTO :EXPCATID;\n" +
                Refuse("EXPCATID IS NULL", "'Error EXPENSECAT missing -> Stock'", "    ") +
                (n >= kUpkeepVersion
                     // the account just found exists: only one passed in is looked for
                     ? "  END\n"
                       "  ELSE\n" +
                           Refuse("NOT EXISTS (SELECT 1 FROM EXPENSECAT E WHERE E.EXPENSECATID = :EXPCATID)",
                                  "'Error EXPCATID was not found'")
                     : "  END\n" + Refuse("NOT EXISTS (SELECT 1 FROM EXPENSECAT E WHERE E.EXPENSECATID = :EXPCATID)",
                                          "'Error EXPCATID was not found'"))) +
         "  IF (" + Blank("VATINC") + ") THEN VATINC = 'yes';\n"
         "  IF (" + Blank("CREDIT") + " OR LOWER(CREDIT) = 'false') THEN CREDIT = 'no';\n"
         "  ELSE IF (LOWER(CREDIT) = 'true') THEN CREDIT = 'yes';\n"
         "  V_DATE = NULL;\n"
         "  IF (TRIM(COALESCE(INVDATE, '')) <> '') THEN\n"
         "  BEGIN\n"
         "    BEGIN\n"
         "      V_DATE = CAST(INVDATE AS TIMESTAMP);\n"
         "      WHEN ANY DO V_DATE = NULL;\n"
         "    END\n" +
         Refuse("V_DATE IS NULL", "'Date format is not correct. Please use: dd-mmm-yyyy'", "    ") +
         "  END\n"
         "  IF (" + Blank("CATEGORY") + ") THEN CATEGORY = 'MAIN';\n"
         "  V_SUPPLIERID = NULL;\n"
         "  SELECT FIRST 1 S.SUPPLIERID FROM SUPPLIER S WHERE UPPER(S.COMPANYNAME) = UPPER(:SUPPLIER)\n"
         "  ORDER BY " + firstOf("S.SUPPLIERID") + " INTO :V_SUPPLIERID;\n"
         "  IF (V_SUPPLIERID IS NULL) THEN V_SUPPLIERID = CASE WHEN SUPPLIERID >= 1 THEN SUPPLIERID ELSE -1 END;\n"
         "\n"
         "  -- an empty identity part (null or '') still finds the header that the earlier lines made\n"
         "  V_BOOKOUTID = NULL;\n"
         "  SELECT B.BOOKOUTID, B.STATUS FROM BOOKOUT B\n"
         "  WHERE B.GUID IS NOT DISTINCT FROM :UNIQUE_IDENTIFIER AND B.REFERENCE IS NOT DISTINCT FROM :INV_REF\n"
         "    AND UPPER(B.SUPPLIER) IS NOT DISTINCT FROM UPPER(:SUPPLIER)\n"
         "  INTO :V_BOOKOUTID, :V_STATUS;\n"
         "  IF (ORIGEN = 'staging') THEN V_STATUS = 'pending';\n"
         "  IF (V_BOOKOUTID IS NULL) THEN\n"
         "  BEGIN\n"
         "    V_BOOKOUTID = GEN_ID(GEN_BOOKOUT_BOOKOUTID, 1);\n" +
         InsertRow("BOOKOUT", {"BOOKOUTID"}, {":V_BOOKOUTID"}, header, n, "    ") +
         "  END\n"
         "  ELSE\n" +
         UpdateRow("BOOKOUT B", {}, header, n, "    ", "B.BOOKOUTID = :V_BOOKOUTID") +
         "\n"
         "  -- a document sent again replaces the lines of the earlier sending, unless it is being posted\n"
         "  IF (BT_STATUS IS DISTINCT FROM 'processed') THEN\n" +
         (n >= kUpkeepVersion
              ? QString("  BEGIN\n"
                        "    IF (UNIQUE_JOB IS NULL) THEN\n"
                        "      DELETE FROM BOOKOUTITEM I WHERE I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB IS NOT NULL;\n"
                        "    ELSE\n"
                        "      -- three ranges of the (document, job) index in one statement\n"
                        "      DELETE FROM BOOKOUTITEM I WHERE (I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB IS NULL)\n"
                        "        OR (I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB < :UNIQUE_JOB)\n"
                        "        OR (I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB > :UNIQUE_JOB);\n"
                        "  END\n")
              : QString("    DELETE FROM BOOKOUTITEM I WHERE I.BOOKOUTID = :V_BOOKOUTID AND I.UNIQUE_JOB IS DISTINCT FROM "
                        ":UNIQUE_JOB;\n")) +
         "  V_PRODUCTID = -1;\n" +
         (n >= 380 ? QString("  V_CASES = NULL;\n"
                             "  SELECT FIRST 1 P.PRODUCTID, P.ATT_4 FROM PRODUCT P WHERE LOWER(P.PRODUCTNAME) = LOWER(:PRODUCTNAME)\n"
                             "  ORDER BY " + firstOf("P.PRODUCTID") + " INTO :V_PRODUCTID, :V_CASES;\n"
                             "  IF (CaseSize = 1 AND TRIM(COALESCE(V_CASES, '')) <> '') THEN\n"
                             "  BEGIN\n"
                             "    -- a product attribute that is no number leaves single units\n"
                             "    CaseSize = CAST(TRIM(V_CASES) AS DOUBLE PRECISION);\n"
                             "    WHEN ANY DO CaseSize = 1;\n"
                             "  END\n"
                             "  IF (CaseSize <= 0) THEN CaseSize = 1;\n")
                   : QString("  SELECT FIRST 1 P.PRODUCTID FROM PRODUCT P WHERE LOWER(P.PRODUCTNAME) = LOWER(:PRODUCTNAME)\n"
                             "  ORDER BY P.PRODUCTID INTO :V_PRODUCTID;\n")) +
         "\n"
         "  V_LINEID = NULL;\n" +
         // Only a posted document keeps lines of another job to update.
         At(n, kUpkeepVersion, "  IF (BT_STATUS = 'processed') THEN\n") +
         "  SELECT FIRST 1 I.BOOKOUTITEM FROM BOOKOUTITEM I\n"
         "  WHERE I.BOOKOUTID = :V_BOOKOUTID AND LOWER(I.PRODUCTNAME) = LOWER(:PRODUCTNAME)\n"
         "    AND I.UNIQUE_JOB IS DISTINCT FROM :UNIQUE_JOB\n"
         "  ORDER BY " + firstOf("I.BOOKOUTITEM") + " INTO :V_LINEID;\n"
         "  IF (V_LINEID IS NULL) THEN\n" +
         InsertRow("BOOKOUTITEM", {"BOOKOUTITEM", "BOOKOUTID"},
                   {"GEN_ID(GEN_BOOKOUTITEM_BOOKOUTITEM, 1)", ":V_BOOKOUTID"}, line, n, "    ") +
         "  ELSE\n" +
         UpdateRow("BOOKOUTITEM I", {}, line, n, "    ", "I.BOOKOUTITEM = :V_LINEID") +
         "\n"
         "  -- the totals of a document keyed in by a user follow its lines (this document, this sending)\n"
         "  IF (ORIGEN = 'user') THEN\n"
         "    UPDATE BOOKOUT B SET\n"
         "        COST_TOTAL = (SELECT COALESCE(SUM(" + lineCost + " * COALESCE(I.QTY, 0)" + lineCases + "), 0)\n"
         "            FROM BOOKOUTITEM I WHERE " + thisJob + ")" +
         At(n, 52,
            ",\n"
            "        VAT_TOTAL = (SELECT COALESCE(SUM(COALESCE(I.ITEMVAT, 0) * COALESCE(I.QTY, 0)" + lineCases + "), 0)\n"
            "            FROM BOOKOUTITEM I WHERE " + thisJob + ")") +
         "\n"
         "    WHERE B.BOOKOUTID = :V_BOOKOUTID;\n"
         "  RESPONSESTATE = TRUE;\n"
         "END";
}

// ---------------------------------------------------------------------------------------------------------
// P_ITEMSSOLDPERHOUR_TOP and P_ITEMSSOLDPERHOUR_TOP_GROUPED: the best sellers per hour of the day over the
// closed sales of both sale periods.

QString ItemsPerHourOutputs(int n, int since) {
  // Ends with the parenthesis that closes the caller's "RETURNS (". `since` is passed in because
  // LOCATION reaches the two procedures in different scripts, 441 and 442.
  return QString(n >= since ? "  LOCATION VARCHAR(20),\n" : "") +
         "  PRODUCTNAME VARCHAR(150),\n"
         "  QUANTITY NUMERIC(15,4),\n"
         "  THEHOUR INTEGER)\n";
}

// The closed sales of one period (header alias O) from SDATE's day to EDATE's day.
QString ClosedSales(const QString& headers) {
  // Casting to DATE drops the time of day, and the end is the start of the day after EDATE, not
  // included. SDATE Monday 15:00 with EDATE Tuesday 09:00 takes sales from Monday 00:00 up to, but
  // not including, Wednesday 00:00, so no sale late on the last day is lost.
  return "FROM " + headers +
         " O\n"
         "      WHERE O.COMMENT IN ('closed', 'credit') AND O.INVDATESTAMP >= CAST(:SDATE AS DATE)\n"
         "        AND O.INVDATESTAMP < DATEADD(1 DAY TO CAST(:EDATE AS DATE))";
}

// Location is added in several places at once: the outputs, the inner select, the grouping, the
// sort and the INTO list. They have to change together, since INTO assigns by position.
QString ItemsSoldPerHourTop(int n) {
  const QString location = n >= 441 ? "O.LOCATION, " : "";
  // With the location in the grouping, the five rows are counted over pairs of location and
  // product, not per location: a product that sells well at two locations can take two of the
  // five.
  const QString group = n >= 441 ? "T.LOCATION, T.PRODUCTNAME" : "T.PRODUCTNAME";
  // One half of the union, for one sale period. Its date and COMMENT conditions must stay the same
  // as in ClosedSales, from which the grouped procedure takes its hours; if they drift apart,
  // hours would be listed without rows, or be missed.
  auto part = [&](const QString& headers, const QString& links, const QString& sold) {
    return "      SELECT " + location + "S.PRODUCTNAME, L.QUANTITY\n"
           "      FROM " + headers + " O\n"
           "      JOIN " + links + " L ON L.OPENTABLEID = O.OPENTABLEID\n"
           "      JOIN " + sold + " S ON S.PRODUCTSSOLDID = L.PRODUCTSSOLDID\n"
           "      WHERE O.COMMENT IN ('closed', 'credit') AND O.INVDATESTAMP >= CAST(:SDATE AS DATE)\n"
           "        AND O.INVDATESTAMP < DATEADD(1 DAY TO CAST(:EDATE AS DATE))\n"
           "        AND EXTRACT(HOUR FROM O.INVDATESTAMP) = :SEARCHHOUR";
  };
  // UNION ALL is needed because equal rows are separate sales: a product sold twice with quantity
  // 2 must sum to 4, while UNION would merge the two rows into one and give 2. ORDER BY names
  // columns by position, so the quantity is column 3 with a location in front and column 2
  // without; product and location names settle ties. THEHOUR is set once and goes out with each
  // SUSPEND.
  return "CREATE OR ALTER PROCEDURE P_ITEMSSOLDPERHOUR_TOP (\n"
         "  SDATE TIMESTAMP,\n"
         "  EDATE TIMESTAMP,\n"
         "  TOPITEMS INTEGER,\n"
         "  SEARCHHOUR INTEGER)\n"
         "RETURNS (\n" +
         ItemsPerHourOutputs(n, 441) +
         "AS\n"
         "BEGIN\n"
         "  THEHOUR = SEARCHHOUR;\n"
         "  -- always the first five, whatever TOPITEMS asks for\n"
         "  FOR SELECT FIRST 5 " + group + ", CAST(SUM(T.QUANTITY) AS NUMERIC(15,4))\n"
         "    FROM (\n" +
         part("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + "\n      UNION ALL\n" +
         part("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") +
         ") T\n"
         "    GROUP BY " + group + "\n"
         "    ORDER BY " + (n >= 441 ? "3 DESC, 1, 2" : "2 DESC, 1") + "\n"
         "    INTO " + (n >= 441 ? ":LOCATION, " : "") + ":PRODUCTNAME, :QUANTITY\n"
         "  DO SUSPEND;\n"
         "END";
}

// Finds the hours that have closed sales, then asks P_ITEMSSOLDPERHOUR_TOP for the best sellers of
// each one. It can select LOCATION only once script 441 has given that procedure the column, hence
// its own threshold of 442.
QString ItemsSoldPerHourTopGrouped(int n) {
  // A sale at 14:59 belongs to hour 14, by the same expression that the called procedure compares
  // with SEARCHHOUR.
  const QString hours = "EXTRACT(HOUR FROM O.INVDATESTAMP)";
  // Here plain UNION is wanted: an hour with sales in both periods must come out once, or its best
  // sellers would be listed twice. ORDER BY 1 sorts the hours, and the inner loop keeps the called
  // procedure's order within each hour.
  return "CREATE OR ALTER PROCEDURE P_ITEMSSOLDPERHOUR_TOP_GROUPED (\n"
         "  SDATE TIMESTAMP,\n"
         "  EDATE TIMESTAMP)\n"
         "RETURNS (\n" +
         ItemsPerHourOutputs(n, 442) +
         "AS\n"
         "DECLARE VARIABLE V_HOUR INTEGER;\n"
         "BEGIN\n"
         "  FOR SELECT " + hours + "\n      " + ClosedSales("OPENTABEL") + "\n    UNION\n    SELECT " + hours +
         "\n      " + ClosedSales("OPENTABLETEMP") +
         "\n"
         "    ORDER BY 1\n"
         "    INTO :V_HOUR\n"
         "  DO\n"
         "    FOR SELECT " + (n >= 442 ? "LOCATION, " : "") +
         "PRODUCTNAME, QUANTITY, THEHOUR FROM P_ITEMSSOLDPERHOUR_TOP(:SDATE, :EDATE, 5, :V_HOUR)\n"
         "      INTO " + (n >= 442 ? ":LOCATION, " : "") + ":PRODUCTNAME, :QUANTITY, :THEHOUR\n"
         "    DO SUSPEND;\n"
         "END";
}

// ---------------------------------------------------------------------------------------------------------
// P_INSERTBUTTONS (first release): puts a product on the sales-screen buttons. A product that is on a
// selling button already keeps that button, shown; otherwise it takes the first hidden, unused product
// button of the lowest product page (pages get their buttons when the sales screen first shows them).

QString InsertButtons(int) {
  // The product is looked up by id, and by name only when the id finds none. Sorting by
  // CHAR_LENGTH before NAME puts the buttons in number order: 'BitBtn2' comes before 'BitBtn10',
  // which plain text order would reverse. SUBSTRING from 7 skips the six letters of 'BitBtn', so
  // 'BitBtn12' is reported as button 12. A button that already has the product is only made
  // visible and keeps its caption; a newly taken one gets the name passed in, or else the first 60
  // characters of the product's own name.
  return "CREATE OR ALTER PROCEDURE P_INSERTBUTTONS (\n"
         "  PRODUCTID INTEGER,\n"
         "  PRODUCTNAME VARCHAR(60))\n"
         "RETURNS (\n"
         "  PROCRESPONSE VARCHAR(100),\n"
         "  RESPONSESTATE BOOLEAN)\n"
         "AS\n"
         "DECLARE VARIABLE V_PRODUCTID INTEGER;\n"
         "DECLARE VARIABLE V_CAPTION VARCHAR(60);\n"
         "DECLARE VARIABLE V_BID INTEGER;\n"
         "DECLARE VARIABLE V_PAGE INTEGER;\n"
         "DECLARE VARIABLE V_NAME VARCHAR(20);\n"
         "BEGIN\n"
         "  RESPONSESTATE = FALSE;\n"
         "  PROCRESPONSE = '';\n"
         "  V_PRODUCTID = NULL;\n"
         "  SELECT P.PRODUCTID, SUBSTRING(P.PRODUCTNAME FROM 1 FOR 60) FROM PRODUCT P WHERE P.PRODUCTID = :PRODUCTID\n"
         "  INTO :V_PRODUCTID, :V_CAPTION;\n"
         "  IF (V_PRODUCTID IS NULL AND TRIM(COALESCE(PRODUCTNAME, '')) <> '') THEN\n"
         "    SELECT FIRST 1 P.PRODUCTID, SUBSTRING(P.PRODUCTNAME FROM 1 FOR 60) FROM PRODUCT P\n"
         "    WHERE LOWER(P.PRODUCTNAME) = LOWER(:PRODUCTNAME) ORDER BY P.PRODUCTID\n"
         "    INTO :V_PRODUCTID, :V_CAPTION;\n" +
         Refuse("V_PRODUCTID IS NULL",
                "'Product not found: ' || COALESCE(PRODUCTID, '') || ' ' || COALESCE(PRODUCTNAME, '')") +
         "  IF (TRIM(COALESCE(PRODUCTNAME, '')) <> '') THEN V_CAPTION = PRODUCTNAME;\n"
         "\n"
         "  V_BID = NULL;\n"
         "  SELECT FIRST 1 B.BID, B.PAGE, B.NAME FROM BUTTONS B\n"
         "  WHERE B.PRODUCTID = :V_PRODUCTID AND B.NAME STARTING WITH 'BitBtn'\n"
         "    AND COALESCE(B.SUBMENU, FALSE) = FALSE AND COALESCE(B.LISTPRICE, TRUE) = TRUE\n"
         "  ORDER BY B.PAGE, CHAR_LENGTH(B.NAME), B.NAME\n"
         "  INTO :V_BID, :V_PAGE, :V_NAME;\n"
         "  IF (V_BID IS NOT NULL) THEN\n"
         "  BEGIN\n"
         "    UPDATE BUTTONS B SET VISIBLE = 'true' WHERE B.BID = :V_BID;\n"
         "    PROCRESPONSE = 'Already on page ' || V_PAGE || ', button ' || SUBSTRING(V_NAME FROM 7);\n"
         "    RESPONSESTATE = TRUE;\n"
         "    EXIT;\n"
         "  END\n"
         "\n"
         "  SELECT FIRST 1 B.BID, B.PAGE, B.NAME FROM BUTTONS B\n"
         "  WHERE B.NAME STARTING WITH 'BitBtn' AND B.VISIBLE = 'false' AND COALESCE(B.PRODUCTID, 0) = 0\n"
         "    AND COALESCE(B.SUBMENU, FALSE) = FALSE\n"
         "  ORDER BY B.PAGE, CHAR_LENGTH(B.NAME), B.NAME\n"
         "  INTO :V_BID, :V_PAGE, :V_NAME;\n" +
         Refuse("V_BID IS NULL", "'No free product button: show a product page on the sales screen first'") +
         "  UPDATE BUTTONS B SET PRODUCTID = :V_PRODUCTID, CAPTION = :V_CAPTION, VISIBLE = 'true', LISTPRICE = TRUE\n"
         "  WHERE B.BID = :V_BID;\n"
         "  PROCRESPONSE = 'Placed on page ' || V_PAGE || ', button ' || SUBSTRING(V_NAME FROM 7);\n"
         "  RESPONSESTATE = TRUE;\n"
         "END";
}

}  // namespace

// Gives the text that one release script installs. The number must be one listed for the
// procedure; there is no fall back to the nearest earlier version, so 251 works for
// P_INSERTBARCODE and 252 throws.
QString ProcedureVersionText(const QString& name, int scriptNumber) {
  struct Procedure {
    std::vector<int> versions;
    QString (*text)(int);
  };
  // Built on the first call and kept. A new `since` in a generator needs its number in the list
  // here as well, or that version cannot be asked for. A listed number that no threshold names
  // gives the same text as the version before it, as 29 does for P_CLIENT_IMPORT.
  static const std::map<QString, Procedure> procedures = {
      {"P_INSERTBARCODE", {{14, 251, 374, 385}, InsertBarcode}},
      {"P_INSERTPRODUCT", {{15,  35,  39,  49,  53,  64,  71,  85,  104, 120, 121, 142, 205,
                            219, 223, 252, 265, 271, 318, 344, 353, 360, 373, 417, 453},
                           InsertProduct}},
      {"P_CLIENT_IMPORT", {{28, 29, 247, 281, 361, 367, 368}, ClientImport}},
      {"P_IMPORT_PURCHASE_ORDER", {{48,  52,  66,  68,  73,  144, 159, 177, 187, 197, 244, 268, 300, 303,
                                    305, 310, 313, 345, 347, 362, 378, 380, 383, 403, 404, 411, 415, 427},
                                   ImportPurchaseOrder}},
      {"P_ITEMSSOLDPERHOUR_TOP", {{283, 441}, ItemsSoldPerHourTop}},
      {"P_ITEMSSOLDPERHOUR_TOP_GROUPED", {{284, 442}, ItemsSoldPerHourTopGrouped}},
      {"P_INSERTBUTTONS", {{0}, InsertButtons}},
  };
  // The keys are in upper case and the map compares exactly, so the name is raised first and may
  // be given in either case.
  const auto it = procedures.find(name.toUpper());
  if (it != procedures.end())
    for (int n : it->second.versions)
      if (n == scriptNumber) return it->second.text(n);
  // Reached for an unknown name as well as for a number that is not listed, so a caller never gets
  // an empty text to run.
  throw std::invalid_argument(
      QString("no version of procedure %1 in release script %2").arg(name).arg(scriptNumber).toStdString());
}

// The upkeep version is not in the table above, so it can only be had here; asking
// ProcedureVersionText for that number throws. A procedure without an upkeep version throws too,
// instead of giving its last release text.
QString UpkeepProcedureText(const QString& name) {
  if (name.toUpper() == QLatin1String("P_IMPORT_PURCHASE_ORDER")) return ImportPurchaseOrder(kUpkeepVersion);
  throw std::invalid_argument(QString("the upkeep step installs no version of procedure %1").arg(name).toStdString());
}
