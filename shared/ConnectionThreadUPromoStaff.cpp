// The package import's steps for special-price periods, combos, staff, their access rights and the
// store's own payment methods and discount types: each line is matched by the cloud's GUID, so a row
// sent again is updated, never doubled.
#include <QtCore/QDate>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <vector>

#include "platform/Clock.h"
#include "shared/ConnectionThreadU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/WriteUnitCore.h"

namespace {

// How a value reaches its column: text as it is; anything else as text the database converts, with an
// empty text as no value; a flag also as 1 or 0.
enum class TValue { Text, Converted, Flag };

struct RField {
  int Arg;  // 1-based position in the operation's values
  const char* Column;
  TValue Kind = TValue::Text;
};

constexpr TValue C = TValue::Converted;
constexpr TValue F = TValue::Flag;

// Special-price period: arguments 2 to 41 (argument 42 is the match key).
const std::vector<RField> kSpecialPriceFields = {
    {2, "DESCRIPTION"},    {3, "PRICEFLAG", F},  {4, "SPECIALFLAG", F},      {5, "STARTDATE", C},
    {6, "ENDDATE", C},     {7, "STARTTIME", C},  {8, "ENDTIME", C},          {9, "PERDAYSPECIAL", F},
    {10, "ACTIVE", F},     {14, "ALLOWONLY"},    {15, "CATEGORY"},           {16, "SPECIFICDAYS", F},
    {17, "MONDAY", F},     {18, "TUESDAY", F},   {19, "WEDNESDAY", F},       {20, "THURSDAY", F},
    {21, "FRIDAY", F},     {22, "SATURDAY", F},  {23, "SUNDAY", F},          {24, "MON_START", C},
    {25, "MON_END", C},    {26, "TUE_START", C}, {27, "TUE_END", C},         {28, "WED_START", C},
    {29, "WED_END", C},    {30, "THU_START", C}, {31, "THU_END", C},         {32, "FRI_START", C},
    {33, "FRI_END", C},    {34, "SAT_START", C}, {35, "SAT_END", C},         {36, "SUN_START", C},
    {37, "SUN_END", C},    {38, "LOYALTYINV", F}, {39, "LOYALTYINVDISC", C}, {40, "LOYALTYDAYSVALID", C},
    {41, "LOYALTYINVSAME", F},
};

// Combo: the four look-ups (3 to 6) and the two dates (7, 26) are filled by the import itself.
const std::vector<RField> kComboFields = {
    {2, "COM_GROUP", C},        {8, "COM_BUYQTY", C},     {9, "COM_GETQTY", C},      {10, "COM_TYPE"},
    {11, "COM_TRIGERTYPE"},     {12, "COM_GETDISC", C},   {13, "COM_BUYTOQTY", C},   {14, "COM_FIXEDPRICE", C},
    {15, "COM_PRICECAT"},       {16, "COM_SLIDING", F},   {17, "COM_ACCESSID", C},   {18, "COM_ACCESSDESC"},
    {19, "COM_SENDSMS", F},     {20, "COM_MESSAGE"},      {21, "COM_SPECIAL", F},    {22, "COM_SPECIAL_GUID"},
    {23, "COM_APPLYALWAYS", F}, {24, "COM_BUYQTY_1", C},  {25, "COM_GETQTY_1", C},   {27, "COM_GROUPNAME"},
    {29, "COM_REMOVED", F},
};

// User: the key (4), the code (8) and the two dates (5, 9) are filled by the import itself.
const std::vector<RField> kUserFields = {
    {2, "FIRSTNAME"},  {3, "LASTNAME"},    {6, "TELHOME"},       {7, "TELMOBILE"},     {10, "PHYSICALADDRESS"},
    {12, "EMAIL"},     {13, "CITYPH"},     {14, "POSTALCODEPH"}, {15, "BUILDING"},     {16, "DISC", C},
    {17, "OCCUPATION"}, {18, "UACTIVE", F}, {19, "STAFFREF"},    {20, "AUTOCLOCKOUT", F}, {21, "CLOCKOUTHOURS", C},
};

// A column and the value it takes, ready for an insert or an update.
struct RSet {
  QString Column;
  QString Marker;
  QVariant Value;
};

QString Marker(TValue kind) {
  return kind == TValue::Text ? QStringLiteral("?") : QStringLiteral("nullif(cast(? as varchar(1000)), '')");
}

QVariant FieldValue(const QString& value, TValue kind) {
  if (kind == TValue::Flag) {
    if (value == QLatin1String("1")) return QStringLiteral("true");
    if (value == QLatin1String("0")) return QStringLiteral("false");
  }
  return NotNullText(value);
}

void AddFields(std::vector<RSet>& sets, const std::vector<RField>& fields, const QStringList& values) {
  for (const RField& f : fields)
    sets.push_back({QLatin1String(f.Column), Marker(f.Kind), FieldValue(values.value(f.Arg - 1), f.Kind)});
}

// Updates the rows whose `keyColumn` is `key`, or inserts one row when there is none. Column names come
// from the tables above only; every value is bound.
void InsertOrUpdate(const QSqlDatabase& db, const QString& table, const QString& keyColumn, const QString& key,
                    const std::vector<RSet>& sets, const std::vector<RSet>& insertOnly) {
  QSqlQuery found = ExecSql(db, QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, keyColumn), {key});
  const bool exists = found.next() && found.value(0).toInt() > 0;
  found.finish();
  QStringList parts;
  QVariantList values;
  if (exists) {
    for (const RSet& s : sets) {
      parts << s.Column + QStringLiteral(" = ") + s.Marker;
      values << s.Value;
    }
    values << key;
    ExecSql(db, QStringLiteral("update %1 set %2 where %3 = ?").arg(table, parts.join(QStringLiteral(", ")), keyColumn),
            values);
    return;
  }
  QStringList markers;
  for (const std::vector<RSet>* list : {&sets, &insertOnly})
    for (const RSet& s : *list) {
      parts << s.Column;
      markers << s.Marker;
      values << s.Value;
    }
  parts << keyColumn;
  markers << QStringLiteral("?");
  values << key;
  ExecSql(db, QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table, parts.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
          values);
}

// The operation's values: columns 0 to count-1 of the line, cleaned by their kind.
QStringList LineValues(const QStringList& fields, int count, std::initializer_list<int> numberColumns) {
  if (fields.size() < count)
    throw platform::Exception(
        QStringLiteral("The line has %1 columns; it needs at least %2.").arg(fields.size()).arg(count));
  QStringList values;
  for (int c = 0; c < count; ++c) {
    const bool number = std::find(numberColumns.begin(), numberColumns.end(), c) != numberColumns.end();
    values << TLoadThread::Typed_CSVValue(fields[c], number ? QStringLiteral("number") : QStringLiteral("string"));
  }
  return values;
}

QString Now() { return platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// The rights a user holds, in order, for the log.
QList<int> Rights(const QSqlDatabase& db, int userID) {
  QSqlQuery q = ExecSql(db, QStringLiteral("select distinct ACCESSNUMBER from ACCESS where USERID = ? order by 1"), {userID});
  QList<int> rights;
  while (q.next()) rights << q.value(0).toInt();
  return rights;
}

QString RightsText(const QList<int>& rights) {
  QStringList parts;
  for (int r : rights) parts << QString::number(r);
  return parts.join(u',');
}

}  // namespace

bool TryDMYToDate(const QString& pText, QDate& pDate) {
  const QStringList parts = pText.trimmed().split(u'/');
  if (parts.size() != 3) return false;
  int numbers[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    numbers[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  const QDate date(numbers[2], numbers[1], numbers[0]);
  if (!date.isValid()) return false;
  pDate = date;
  return true;
}

// ---- the line steps: the line's columns as the operation's values ----

QString TLoadThread::LoggedLine(const RSyncTypeEntry* pEntry, const platform::CsvRecord& pLine) {
  if (!pEntry || pEntry->Step != &TLoadThread::Step_User) return pLine.Raw;
  QStringList fields = pLine.Fields;
  for (int secret : {3, 7})
    if (secret < fields.size() && !Clean_CSVValue(fields[secret]).isEmpty()) fields[secret] = QStringLiteral("***");
  return platform::CsvLine(fields);
}

QString TLoadThread::Step_SpecialPrice(const QStringList& pFields) {
  QString result;
  Import_SpecialPrices(result, LineValues(pFields, 42, {0, 10, 12, 38, 39}));
  return result;
}

QString TLoadThread::Step_Combo(const QStringList& pFields) {
  QString result;
  // The category names (2 and 4) stay text, so that "SOFT DRINKS" keeps its blank.
  Import_Combos(result, LineValues(pFields, 29, {0, 3, 5, 7, 8, 11, 12, 13, 16, 21, 23, 24}));
  return result;
}

QString TLoadThread::Step_User(const QStringList& pFields) {
  QString result;
  // The e-mail (11) and building (14) stay text: an empty e-mail stays empty.
  Import_Users(result, LineValues(pFields, 21, {17, 20}));
  return result;
}

QString TLoadThread::Step_UserAccess(const QStringList& pFields) {
  QString result;
  const QStringList values = LineValues(pFields, 2, {});
  Import_UserAccess(result, values[0], values[1], fBatchID);
  return result;
}

QString TLoadThread::Step_PayType(const QStringList& pFields) {
  QString result;
  Import_PayMethods_DiscountTypes(result, LineValues(pFields, 8, {}));
  return result;
}

// ---- special prices and combos ----

void TLoadThread::Import_SpecialPrices(QString& pResult, const QStringList& pValues) {
  pResult.clear();
  const QString guid = pValues.value(41).trimmed();
  if (guid.isEmpty()) return;
  std::vector<RSet> sets;
  AddFields(sets, kSpecialPriceFields, pValues);
  // A period carries no price of its own: its products do.
  sets.push_back({QStringLiteral("SPECIALPRICE"), QStringLiteral("?"), 0});
  sets.push_back({QStringLiteral("SPECIALCOST"), QStringLiteral("?"), 0});
  InsertOrUpdate(fDataConnection->Db(), QStringLiteral("SPECIALPRICECAT"), QStringLiteral("SP_GUID"), guid, sets,
                 {{QStringLiteral("PRICESPECIALID"), QStringLiteral("?"), -1}});
}

int TLoadThread::Get_CategoryID(const QString& pName) {
  if (pName.isEmpty()) return 0;
  QSqlQuery q = ExecSql(fDataConnection->Db(),
                        QStringLiteral("select CATEGORYID from CATEGORY where upper(CATEGORY) = upper(?) "
                                       "order by CATEGORYID rows 1"),
                        {pName});
  return q.next() ? q.value(0).toInt() : 0;
}

int TLoadThread::Get_ProductIDByGUID(const QString& pGUID) {
  if (pGUID.isEmpty()) return 0;
  QSqlQuery q = ExecSql(fDataConnection->Db(),
                        QStringLiteral("select PRODUCTID from PRODUCT where GUID = ? order by PRODUCTID rows 1"), {pGUID});
  return q.next() ? q.value(0).toInt() : 0;
}

void TLoadThread::Import_Combos(QString& pResult, const QStringList& pValues) {
  pResult.clear();
  const QString guid = pValues.value(27).trimmed();
  if (guid.isEmpty()) return;
  const auto dateOrNow = [](const QString& text) { return text.isEmpty() ? Now() : text; };
  std::vector<RSet> sets;
  AddFields(sets, kComboFields, pValues);
  sets.push_back({QStringLiteral("COM_TRIGGERCATID"), QStringLiteral("?"), Get_CategoryID(pValues.value(2))});
  sets.push_back({QStringLiteral("COM_TRIGGERPRODID"), QStringLiteral("?"), Get_ProductIDByGUID(pValues.value(3))});
  sets.push_back({QStringLiteral("COM_FREECATID"), QStringLiteral("?"), Get_CategoryID(pValues.value(4))});
  sets.push_back({QStringLiteral("COM_FREEPRODID"), QStringLiteral("?"), Get_ProductIDByGUID(pValues.value(5))});
  sets.push_back({QStringLiteral("COM_DATECREATED"), Marker(TValue::Converted), dateOrNow(pValues.value(6))});
  sets.push_back({QStringLiteral("COM_STARTDATE_1"), Marker(TValue::Converted), dateOrNow(pValues.value(25))});
  // A combo names its period by COM_SPECIAL_GUID only.
  sets.push_back({QStringLiteral("COM_SPECIAL_ID"), QStringLiteral("?"), -1});
  InsertOrUpdate(fDataConnection->Db(), QStringLiteral("COMBOS"), QStringLiteral("COM_GUID"), guid, sets,
                 {{QStringLiteral("COM_ID"), QStringLiteral("?"), -1}});
}

// ---- users and their rights ----

void TLoadThread::Import_Users(QString& pResult, const QStringList& pValues) {
  pResult.clear();
  const QString guid = pValues.value(0).trimmed();
  if (guid.isEmpty() || pValues.value(1).trimmed().isEmpty() || pValues.value(2).trimmed().isEmpty()) return;
  // Key and code arrive scrambled and are kept only in this installation's stored form, so that the code
  // signs its user in and is never on file as it was sent.
  QString storedKey, storedCode;
  const QString key = pValues.value(3).trimmed();
  const QString code = pValues.value(7).trimmed();
  try {
    if (!key.isEmpty()) storedKey = StoredAccessCodeFromScrambled(key);
    if (!code.isEmpty()) storedCode = StoredAccessCodeFromScrambled(code);
  } catch (const platform::Exception&) {
    pResult = QStringLiteral("The user key or access code of the line does not read.");
    return;
  }
  const auto date = [](const QString& text) {
    QDate d;
    return TryDMYToDate(text, d) ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
  };
  std::vector<RSet> sets;
  AddFields(sets, kUserFields, pValues);
  if (!key.isEmpty()) sets.push_back({QStringLiteral("USERKEY"), QStringLiteral("?"), storedKey});
  sets.push_back({QStringLiteral("ACCESSCODE"), QStringLiteral("?"), NotNullText(storedCode)});
  sets.push_back({QStringLiteral("DATEOFBIRTH"), QStringLiteral("?"), date(pValues.value(4))});
  sets.push_back({QStringLiteral("DATEEMPLOYED"), QStringLiteral("?"), date(pValues.value(8))});
  InsertOrUpdate(fDataConnection->Db(), QStringLiteral("USERS"), QStringLiteral("GUID"), guid, sets,
                 {{QStringLiteral("USERID"), QStringLiteral("?"), -1},
                  {QStringLiteral("CREG_NAME"), QStringLiteral("?"), 0},
                  {QStringLiteral("CREG_PORT"), QStringLiteral("?"), QStringLiteral("")}});
}

void TLoadThread::Import_UserAccess(QString& pResult, const QString& pUserGUID, const QString& pAccessNumber,
                                    const QString& pBatch) {
  pResult.clear();
  const QString guid = pUserGUID.trimmed();
  const QString numberText = pAccessNumber.trimmed();
  if (guid.isEmpty() || numberText.isEmpty()) return;
  bool whole = false;
  const int number = numberText.toInt(&whole);
  if (!whole) throw platform::Exception(QStringLiteral("'%1' is not a valid integer value").arg(numberText));
  const QSqlDatabase db = fDataConnection->Db();
  QSqlQuery user = ExecSql(db, QStringLiteral("select USERID, FIRSTNAME, LASTNAME from USERS where GUID = ? "
                                              "order by USERID rows 1"),
                           {guid});
  if (!user.next()) return;
  const int userID = user.value(0).toInt();
  const QString name = (user.value(1).toString() + u' ' + user.value(2).toString()).trimmed();
  user.finish();

  const QList<int> before = Rights(db, userID);
  // A right listed twice in one package is held once.
  QSqlQuery listed = ExecSql(db,
                             QStringLiteral("select count(*) from ACCESS where USERID = ? and ACCESSNUMBER = ? "
                                            "and BATCHUPDATE = ?"),
                             {userID, number, pBatch});
  const bool already = listed.next() && listed.value(0).toInt() > 0;
  listed.finish();
  if (!already)
    ExecSql(db, QStringLiteral("insert into ACCESS (ACCESSID, USERID, ACCESSNUMBER, BATCHUPDATE) values (-1, ?, ?, ?)"),
            {userID, number, pBatch});
  // The user holds exactly the rights this package lists.
  ExecSql(db, QStringLiteral("delete from ACCESS where USERID = ? and coalesce(BATCHUPDATE, '') <> ?"), {userID, pBatch});
  const QList<int> after = Rights(db, userID);
  if (before == after) return;
  // Written with the change, so that the log and the rights never disagree.
  const QString oldText = RightsText(before), newText = RightsText(after);
  ExecSql(db,
          QStringLiteral("insert into E_REPORT (ERP_ID, ERRORTIME, ERRORLOG, ERP_USERID, ERP_METHOD, ERP_OLDVALUE, "
                         "ERP_NEWVALUE) values (-1, ?, ?, ?, ?, ?, ?)"),
          {platform::Clock::Now(),
           QStringLiteral("Access rights of %1 (%2) changed by a cloud package: %3 -> %4")
               .arg(name, guid, oldText.isEmpty() ? QStringLiteral("none") : oldText,
                    newText.isEmpty() ? QStringLiteral("none") : newText),
           userID, QStringLiteral("Import_UserAccess"), oldText.left(150), newText.left(150)});
}

// ---- payment methods and discount types ----

void TLoadThread::Clear_PayMethods_DiscountTypes() {
  fPayMethodsListed.clear();
  // Inside the package's unit: the discount types come back with its lines or not at all.
  ExecSql(fDataConnection->Db(), QStringLiteral("delete from DISCOUNT_TYPES"));
  fPayTypesCleared = true;
}

void TLoadThread::Remove_UnlistedPayMethods() {
  // Only after a package that had lines: a header alone changes nothing.
  if (!std::exchange(fPayTypesCleared, false)) return;
  QStringList marks;
  QVariantList values;
  for (int id : fPayMethodsListed) {
    marks << QStringLiteral("?");
    values << id;
  }
  QString sql = QStringLiteral("delete from PAYMETHOD where METHODTYPE = 'user'");
  if (!marks.isEmpty()) sql += QStringLiteral(" and PAYMETHODID not in (%1)").arg(marks.join(QStringLiteral(", ")));
  ExecSql(fDataConnection->Db(), sql, values);
  fPayMethodsListed.clear();
}

void TLoadThread::Import_PayMethods_DiscountTypes(QString& pResult, const QStringList& pValues) {
  pResult.clear();
  const QString guid = pValues.value(0).trimmed(), name = pValues.value(1).trimmed();
  if (guid.isEmpty() || name.isEmpty() || pValues.value(2).trimmed().isEmpty()) return;
  const QString group = pValues.value(3);
  const QSqlDatabase db = fDataConnection->Db();
  if (group == QLatin1String("Banking")) {
    // A method named again keeps its key, so that postings and tenders that refer to it still do.
    QSqlQuery known = ExecSql(db,
                              QStringLiteral("select PAYMETHODID from PAYMETHOD where METHODTYPE = 'user' and "
                                             "upper(METHOD) = upper(?) order by PAYMETHODID rows 1"),
                              {name});
    if (known.next()) {
      const int id = known.value(0).toInt();
      known.finish();
      if (!fPayMethodsListed.contains(id)) fPayMethodsListed << id;
      ExecSql(db, QStringLiteral("update PAYMETHOD set METHOD = ?, PAYMENTGROUP = 'Banking' where PAYMETHODID = ?"),
              {name, id});
      return;
    }
    known.finish();
    QSqlQuery highest = ExecSql(db, QStringLiteral("select coalesce(max(PAYMETHODID), 0) from PAYMETHOD"));
    const int id = highest.next() ? highest.value(0).toInt() + 1 : 1;
    highest.finish();
    ExecSql(db,
            QStringLiteral("insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP) "
                           "values (?, ?, 'user', 'Banking')"),
            {id, name});
    fPayMethodsListed << id;
    return;
  }
  if (group == QLatin1String("Non Banking")) {
    ExecSql(db,
            QStringLiteral("insert into DISCOUNT_TYPES (DT_ID, DT_NAME, DT_CATEGORY, DT_FIXEDAMOUNT, DT_FIXEDDISC, "
                           "DT_TYPE, DT_GUID, DT_ACTIVE) values (-1, ?, ?, nullif(cast(? as varchar(1000)), ''), "
                           "nullif(cast(? as varchar(1000)), ''), 'user', ?, true)"),
            {name, NotNullText(pValues.value(5)), NotNullText(pValues.value(6)), NotNullText(pValues.value(7)), guid});
  }
}
