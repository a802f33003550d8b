#include "pos/promotions/PromotionSetup.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

#include "platform/Numbers.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "pos/promotions/PromotionRules.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace promosetup {

namespace {

// A refusal found while writing: shown as it is.
class ERefused : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QString Amount(const QVariant& v) { return v.isNull() ? QString() : Currency::FromVariant(v).ToString(); }
int Key(const QVariant& v) { return v.isNull() ? -1 : v.toInt(); }

using platform::WholeNumber;

// A key from the table's generator; a client terminal takes shared tables' keys from the server.
qint64 NewKey(const QSqlDatabase& db, const QString& table, bool fromServer) {
  qint64 key = -1;
  if (dmDBConnection && dmDBConnection->QueltoDBConnection.ConnectionName() == db.connectionName()) {
    TFDTable t(table, &dmDBConnection->QueltoDBConnection);
    key = dmDBConnection->GetNextGenValue(&t, fromServer);
  } else {
    key = NextGeneratorValue(table, db);
  }
  if (key <= 0) throw EDatabaseError("No key from the generator of " + table);
  return key;
}

// An insert of the columns, or an update of the row whose key column holds `key`.
void WriteRow(const QSqlDatabase& db, const QString& table, const QString& keyColumn, qint64 key, bool insert,
              const QList<std::pair<QString, QVariant>>& columns) {
  QStringList names;
  QVariantList values;
  for (const auto& [name, value] : columns) {
    names << name;
    values << value;
  }
  if (insert) {
    names.prepend(keyColumn);
    values.prepend(key);
    ExecSql(db,
            QString("insert into %1 (%2) values (%3)")
                .arg(table, names.join(", "), QStringList(names.size(), "?").join(", ")),
            values);
    return;
  }
  QStringList sets;
  for (const QString& n : names) sets << n + " = ?";
  values << key;
  ExecSql(db, QString("update %1 set %2 where %3 = ?").arg(table, sets.join(", "), keyColumn), values);
}

bool RowExists(const QSqlDatabase& db, const QString& sql, qint64 key) {
  QSqlQuery q = ExecSql(db, sql, {key});
  return q.next();
}

using Col = std::pair<QString, QVariant>;

const char* const kDayColumns[7] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
const char* const kDayPrefixes[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

}  // namespace

bool RunWrite(const std::function<void(const QSqlDatabase&)>& work) {
  if (!dmDBConnection) return false;
  try {
    // Starting the unit also connects again after a lost server.
    RunWriteUnit(work);
    return true;
  } catch (const ERefused& e) {
    platform::ShowMessage(e.Message());
    return false;
  } catch (const platform::Exception& e) {
    const QString failure = e.Message();
    QString message;
    if (dmDBConnection->QueltoDBConnection.LinkLost())
      message = QString(kLostLinkMessage) + "\nNothing was saved. Please try again once the server answers.";
    else if (IsUpdateConflict(failure))
      message = "Another till changed the same set-up at the same time. Nothing was saved. Please try again.";
    else
      message = "Nothing was saved.\n" + failure;
    if (MainForm) MainForm->LogError("Promotion set-up not saved: " + failure, -1, "RunWrite");
    platform::ShowMessage(message);
    return false;
  }
}

QString SafeFileNamePart(const QString& name) {
  QString out;
  for (const QChar c : name)
    if (c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_') out += c;
  return out.trimmed();
}

// ---- specials ----

QString TimeText(const QTime& t) { return QLocale::c().toString(t.isValid() ? t : QTime(0, 0), "hh:mm:ssAP"); }

std::optional<QTime> ReadTimeText(const QString& text) {
  QString t = text.toLower();
  t.remove(' ');
  for (const char* format : {"hh:mm:ssap", "h:mm:ssap", "hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
    const QTime time = QLocale::c().toTime(t, QString::fromLatin1(format));
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

QString CheckSpecial(const RSpecialTexts& texts, RSpecial& special) {
  const auto time = [](const QString& text, QTime& out) {
    const std::optional<QTime> t = ReadTimeText(text);
    if (t) out = *t;
    return t.has_value();
  };
  bool timesRead = time(texts.StartTime, special.StartTime) && time(texts.EndTime, special.EndTime);
  for (int d = 0; d < 7 && timesRead; ++d)
    timesRead = time(texts.DayStart[d], special.DayStart[d]) && time(texts.DayEnd[d], special.DayEnd[d]);
  if (!timesRead) return "Time is not in the right format";
  if (special.Description.trimmed().isEmpty()) return "Please enter a description";
  const QString disc = texts.LoyaltyInvDisc.isEmpty() ? "0" : texts.LoyaltyInvDisc;
  if (!WholeNumber(disc)) return "Loyalty Invoice Voucher must be a real value";
  const QString days = texts.LoyaltyDaysValid.isEmpty() ? "0" : texts.LoyaltyDaysValid;
  if (!WholeNumber(days)) return "Loyalty days valid must be a real value";
  special.LoyaltyInvDisc = QString::number(*WholeNumber(disc));
  special.LoyaltyDaysValid = QString::number(*WholeNumber(days));
  return {};
}

std::optional<RSpecial> LoadSpecial(const QSqlDatabase& db, int id) {
  QStringList columns{"DESCRIPTION", "\"ACTIVE\"", "ALLOWONLY", "LOYALTYINV", "LOYALTYINVSAME", "LOYALTYINVDISC",
                      "LOYALTYDAYSVALID", "STARTDATE", "ENDDATE", "STARTTIME", "ENDTIME", "CATEGORY",
                      "SPECIFICDAYS", "PERDAYSPECIAL"};
  for (int d = 0; d < 7; ++d)
    columns << kDayColumns[d] << QString(kDayPrefixes[d]) + "_START" << QString(kDayPrefixes[d]) + "_END";
  QSqlQuery q = ExecSql(db, "select " + columns.join(", ") + " from SPECIALPRICECAT where PRICESPECIALID = ?", {id});
  if (!q.next()) return std::nullopt;
  RSpecial s;
  s.Description = Text(q.value(0));
  s.Active = q.value(1).toBool();
  s.AllowOnly = Text(q.value(2)).trimmed().compare("T", Qt::CaseInsensitive) == 0;
  s.LoyaltyInv = q.value(3).toBool();
  s.LoyaltyInvSame = q.value(4).toBool();
  s.LoyaltyInvDisc = q.value(5).isNull() ? QString() : QString::number(q.value(5).toDouble());
  s.LoyaltyDaysValid = Text(q.value(6));
  s.StartDate = q.value(7).toDate();
  s.EndDate = q.value(8).toDate();
  s.StartTime = q.value(9).toTime();
  s.EndTime = q.value(10).toTime();
  s.Category = Text(q.value(11));
  s.Condition = q.value(12).toBool() ? kSetSpecificDays : q.value(13).toBool() ? kSetDaily : kSetForPeriod;
  for (int d = 0; d < 7; ++d) {
    s.Days[d] = q.value(14 + 3 * d).toBool();
    s.DayStart[d] = q.value(15 + 3 * d).toTime();
    s.DayEnd[d] = q.value(16 + 3 * d).toTime();
  }
  return s;
}

int SaveSpecial(const QSqlDatabase& db, int id, const RSpecial& s) {
  const bool insert = id == 0;
  if (!insert && !RowExists(db, "select 1 from SPECIALPRICECAT where PRICESPECIALID = ?", id))
    throw ERefused("Unable to update special");
  if (insert) id = int(NewKey(db, "SPECIALPRICECAT", false));
  QList<std::pair<QString, QVariant>> c{
      {"DESCRIPTION", s.Description},
      {"PRICEFLAG", false},
      {"SPECIALFLAG", true},
      {"\"ACTIVE\"", s.Active},
      {"ALLOWONLY", s.AllowOnly ? "T" : "F"},
      {"STARTDATE", s.StartDate},
      {"ENDDATE", s.EndDate},
      {"STARTTIME", s.StartTime},
      {"ENDTIME", s.EndTime},
      {"LOYALTYINV", s.LoyaltyInv},
      {"LOYALTYINVSAME", s.LoyaltyInvSame},
      {"LOYALTYINVDISC", s.LoyaltyInvDisc.toInt()},
      {"LOYALTYDAYSVALID", s.LoyaltyDaysValid.toInt()},
      {"SPECIFICDAYS", s.Condition == kSetSpecificDays},
  };
  // "Specific days" keeps the daily flag as it was; readers test the weekdays first.
  if (s.Condition == kSetDaily || s.Condition == kSetForPeriod) c.append(Col{"PERDAYSPECIAL", s.Condition == kSetDaily});
  for (int d = 0; d < 7; ++d) {
    c.append(Col{kDayColumns[d], s.Days[d]});
    c.append(Col{QString(kDayPrefixes[d]) + "_START", s.DayStart[d]});
    c.append(Col{QString(kDayPrefixes[d]) + "_END", s.DayEnd[d]});
  }
  c.append(Col{"CATEGORY", s.Category});
  if (insert) {
    c.append(Col{"SPECIALPRICE", Currency().ToVariant()});
    c.append(Col{"SPECIALCOST", Currency().ToVariant()});
  }
  WriteRow(db, "SPECIALPRICECAT", "PRICESPECIALID", id, insert, c);
  return id;
}

std::optional<QString> DeleteSpecial(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db, "select DESCRIPTION from SPECIALPRICECAT where PRICESPECIALID = ?", {id});
  if (!q.next()) return std::nullopt;
  const QString name = Text(q.value(0));
  ExecSql(db, "delete from SPECIALPRICECAT where PRICESPECIALID = ?", {id});
  return name;
}

namespace {

QList<RListEntry> List(const QSqlDatabase& db, const QString& sql) {
  QList<RListEntry> out;
  QSqlQuery q = ExecSql(db, sql);
  while (q.next()) out.append({q.value(0).toInt(), Text(q.value(1))});
  return out;
}

}  // namespace

QList<RListEntry> SpecialList(const QSqlDatabase& db) {
  return List(db, "select PRICESPECIALID, DESCRIPTION from SPECIALPRICECAT where SPECIALFLAG = true "
                  "order by DESCRIPTION");
}

QList<RListEntry> CategoryList(const QSqlDatabase& db) {
  return List(db, "select CATEGORYID, CATEGORY from CATEGORY order by CATEGORY");
}

QList<RListEntry> ProductList(const QSqlDatabase& db) {
  return List(db, "select PRODUCTID, PRODUCTNAME from PRODUCT order by PRODUCTNAME");
}

// ---- rules ----

QString CheckRule(RRuleInput& r) {
  if (r.Take.isEmpty()) r.Take = "1";
  if (r.Amount.isEmpty()) r.Amount = "1";
  if (r.To.isEmpty()) r.To = "0";
  const bool bandWhole = WholeNumber(r.Take) && WholeNumber(r.To);
  const bool amountNumber = Currency::Parse(r.Amount.trimmed()).has_value();
  switch (r.TriggerType) {
    case 0:
      if (!bandWhole || !WholeNumber(r.Amount)) return "Please enter integer values for \"Buy\" and \"Get\"";
      break;
    case 1:
      if (!bandWhole || !amountNumber)
        return "Please enter integer values for \"Buy\" and Float value for Discount";
      break;
    case 2:
      if (!bandWhole || !amountNumber)
        return "Please enter integer values for \"Buy\" and Currency value for fixed price";
      break;
    case 3:
    case 4:
    case 5:
      if (!bandWhole) return "Please enter integer values for \"Buy\" and \"To\"";
      break;
    default:
      break;  // no trigger type: nothing to check, its columns are not written
  }
  return {};
}

int SaveRule(const QSqlDatabase& db, int comboId, const RRuleInput& r, bool grouped, const QDateTime& now) {
  const bool insert = comboId <= 0 || !RowExists(db, "select 1 from COMBOS where COM_ID = ?", comboId);
  if (insert) comboId = int(NewKey(db, "COMBOS", true));
  const auto whole = [](const QString& text) { return WholeNumber(text).value_or(0); };
  // A group member is its own trigger and free product.
  QList<std::pair<QString, QVariant>> c{{"COM_GROUP", -1},
                                        {"COM_TRIGGERCATID", grouped ? -1 : r.TriggerCat},
                                        {"COM_TRIGGERPRODID", grouped ? r.GroupItem : r.TriggerProd},
                                        {"COM_FREEPRODID", grouped ? r.GroupItem : r.FreeProd},
                                        {"COM_FREECATID", grouped ? -1 : r.FreeCat}};
  c.append(Col{"COM_DATECREATED", now});
  c.append(Col{"COM_BUYQTY", whole(r.Take)});
  c.append(Col{"COM_TYPE", r.RuleKind == 0 ? promotions::kComboType : promotions::kVoucherType});
  c.append(Col{"COM_SLIDING", r.Sliding});
  c.append(Col{"COM_ACCESSID", r.AccessIndex < 0 ? 0 : r.AccessIndex});
  c.append(Col{"COM_ACCESSDESC", kAccessTexts.value(r.AccessIndex)});
  c.append(Col{"COM_GROUPNAME", r.GroupName});
  c.append(Col{"COM_SPECIAL", r.SpecialID != -1});
  c.append(Col{"COM_SPECIAL_ID", r.SpecialID != -1 ? r.SpecialID : -1});
  if (r.TriggerType >= 0 && r.TriggerType < kTriggerTypes.size()) {
    const Currency amount = Currency::Parse(r.Amount.trimmed()).value_or(Currency());
    const Currency zero;
    const int t = r.TriggerType;
    static const char* const kStored[] = {promotions::kFreeItem, promotions::kPriceDisc, promotions::kFixedPrice,
                                          promotions::kPriceGroup, promotions::kPriceGroup, promotions::kPriceGroup};
    c.append(Col{"COM_TRIGERTYPE", kStored[t]});
    c.append(Col{"COM_GETQTY", t == 0 ? Currency(whole(r.Amount)).ToVariant() : zero.ToVariant()});
    c.append(Col{"COM_GETDISC", (t == 1 ? amount : zero).ToVariant()});
    c.append(Col{"COM_BUYTOQTY", t == 0 ? 0 : whole(r.To)});
    c.append(Col{"COM_FIXEDPRICE", (t == 2 ? amount : zero).ToVariant()});
    c.append(Col{"COM_PRICECAT", NotNullText(t >= 3 ? kTriggerTypes[t] : QString())});
  }
  WriteRow(db, "COMBOS", "COM_ID", comboId, insert, c);
  RecountGroup(db, r.GroupName);
  return comboId;
}

void RecountGroup(const QSqlDatabase& db, const QString& name) {
  if (name.trimmed().isEmpty()) return;
  // The voucher bucket can carry a group's name too; it is no member, and its spend amount must stay.
  QSqlQuery q = ExecSql(db,
                        "select count(*) from COMBOS where upper(COM_GROUPNAME) = upper(?) and "
                        "upper(coalesce(COM_TRIGERTYPE, '')) <> upper(?)",
                        {name, QString(kDiscVoucher)});
  const int count = q.next() ? q.value(0).toInt() : 0;
  ExecSql(db,
          "update COMBOS set COM_BUYQTY = ?, COM_BUYTOQTY = ? where COM_GROUPNAME = ? and "
          "upper(coalesce(COM_TRIGERTYPE, '')) <> upper(?)",
          {count, count, name, QString(kDiscVoucher)});
}

std::optional<RRuleInput> LoadRule(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db,
                        "select COM_SPECIAL_ID, COM_TRIGGERCATID, COM_FREECATID, COM_TRIGGERPRODID, COM_FREEPRODID, "
                        "COM_BUYQTY, COM_BUYTOQTY, COM_SLIDING, COM_ACCESSID, COM_GROUPNAME, COM_TRIGERTYPE, "
                        "COM_GETQTY, COM_GETDISC, COM_FIXEDPRICE, COM_PRICECAT, COM_TYPE from COMBOS where COM_ID = ?",
                        {id});
  if (!q.next()) return std::nullopt;
  RRuleInput r;
  r.SpecialID = Key(q.value(0));
  r.TriggerCat = Key(q.value(1));
  r.FreeCat = Key(q.value(2));
  r.TriggerProd = Key(q.value(3));
  r.FreeProd = Key(q.value(4));
  r.Take = Amount(q.value(5));
  r.To = Amount(q.value(6));
  r.Sliding = q.value(7).toBool();
  const int access = q.value(8).toInt();
  r.AccessIndex = access >= 0 && access < kAccessTexts.size() ? access : -1;
  r.GroupName = Text(q.value(9));
  const QString type = Text(q.value(10));
  r.Amount.clear();
  r.TriggerType = -1;
  if (type == QLatin1String(promotions::kFreeItem)) {
    r.TriggerType = 0;
    r.Amount = Amount(q.value(11));
  } else if (type == QLatin1String(promotions::kPriceDisc)) {
    r.TriggerType = 1;
    r.Amount = Currency::FromVariant(q.value(12)).Format(4);
  } else if (type == QLatin1String(promotions::kFixedPrice)) {
    r.TriggerType = 2;
    r.Amount = Currency::FromVariant(q.value(13)).Format(2);
  } else if (type == QLatin1String(promotions::kPriceGroup)) {
    const QString group = Text(q.value(14)).toLower();
    for (int i = 3; i < kTriggerTypes.size(); ++i)
      if (kTriggerTypes[i].toLower() == group) r.TriggerType = i;
  }
  const QString kind = Text(q.value(15));
  r.RuleKind = kind == QLatin1String(promotions::kComboType) ? 0 : kind == QLatin1String(promotions::kVoucherType) ? 1 : -1;
  if (r.Take.isEmpty()) r.Take = "1";
  if (r.Amount.isEmpty()) r.Amount = "1";
  return r;
}

std::optional<QString> DeleteRule(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db,
                        "select COM_TYPE, COM_TRIGERTYPE, COM_GROUPNAME, COM_TRIGGERCATID, COM_TRIGGERPRODID, "
                        "COM_FREECATID, COM_FREEPRODID, COM_BUYQTY from COMBOS where COM_ID = ?",
                        {id});
  if (!q.next()) return std::nullopt;
  const QString group = Text(q.value(2));
  const QString what = QString("Rule %1: %2 %3, group \"%4\", trigger %5/%6, free %7/%8, buy %9")
                           .arg(id)
                           .arg(Text(q.value(0)), Text(q.value(1)), group)
                           .arg(Key(q.value(3)))
                           .arg(Key(q.value(4)))
                           .arg(Key(q.value(5)))
                           .arg(Key(q.value(6)))
                           .arg(Amount(q.value(7)));
  ExecSql(db, "delete from COMBOS where COM_ID = ?", {id});
  RecountGroup(db, group);
  return what;
}

int DeleteAllRules(const QSqlDatabase& db) { return ExecSql(db, "delete from COMBOS").numRowsAffected(); }

QList<RListEntry> CategoryProducts(const QSqlDatabase& db, const QString& category) {
  QList<RListEntry> out;
  QSqlQuery q = ExecSql(db, "select PRODUCTID, PRODUCTNAME from PRODUCT where CATEGORIE = ? order by PRODUCTNAME",
                        {category});
  while (q.next()) out.append({q.value(0).toInt(), Text(q.value(1))});
  return out;
}

const char* const kRuleListSql = R"SQL(select C.COM_ID, C.COM_TRIGERTYPE, C.COM_GROUPNAME,
 trim(coalesce(TC.CATEGORY, '') || ' ' || coalesce(TP.PRODUCTNAME, '')) as TRIGGERTEXT,
 cast(C.COM_BUYQTY as double precision) as COM_BUYQTY, cast(C.COM_BUYTOQTY as double precision) as COM_BUYTOQTY,
 cast(C.COM_GETQTY as double precision) as COM_GETQTY, cast(C.COM_GETDISC as double precision) as COM_GETDISC,
 cast(C.COM_FIXEDPRICE as double precision) as COM_FIXEDPRICE, C.COM_PRICECAT,
 trim(coalesce(FC.CATEGORY, '') || ' ' || coalesce(FP.PRODUCTNAME, '')) as FREETEXT,
 C.COM_TYPE, C.COM_ACCESSDESC, C.COM_DATECREATED
from COMBOS C
left join CATEGORY TC on TC.CATEGORYID = C.COM_TRIGGERCATID
left join PRODUCT TP on TP.PRODUCTID = C.COM_TRIGGERPRODID
left join CATEGORY FC on FC.CATEGORYID = C.COM_FREECATID
left join PRODUCT FP on FP.PRODUCTID = C.COM_FREEPRODID
where coalesce(C.COM_REMOVED, false) = false
order by C.COM_GROUPNAME, C.COM_TRIGERTYPE, C.COM_TYPE, 4, C.COM_BUYQTY)SQL";

const char* const kGroupMembersSql = R"SQL(select P.PRODUCTNAME, C.COM_TRIGERTYPE,
 cast(C.COM_BUYQTY as double precision) as COM_BUYQTY, cast(C.COM_FIXEDPRICE as double precision) as COM_FIXEDPRICE,
 C.COM_ID, cast(P.RETAILPRICE as double precision) as RETAILPRICE
from COMBOS C join PRODUCT P on P.PRODUCTID = C.COM_FREEPRODID
where C.COM_GROUPNAME = ? order by C.COM_ID)SQL";

// ---- the voucher bucket ----

int FindBucket(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select first 1 COM_ID from COMBOS where upper(COM_TRIGERTYPE) = upper(?) order by COM_ID",
                        {QString(kDiscVoucher)});
  return q.next() ? q.value(0).toInt() : -1;
}

std::optional<RBucket> LoadBucket(const QSqlDatabase& db) {
  const int id = FindBucket(db);
  if (id < 0) return std::nullopt;
  QSqlQuery q = ExecSql(db,
                        "select COM_BUYQTY, COM_GETQTY, COM_BUYQTY_1, COM_GETQTY_1, COM_STARTDATE_1, COM_ACCESSID, "
                        "COM_MESSAGE, COM_SENDSMS, COM_APPLYALWAYS, COM_GROUPNAME from COMBOS where COM_ID = ?",
                        {id});
  if (!q.next()) return std::nullopt;
  RBucket b;
  b.Bucket = Amount(q.value(0));
  b.BucketVoucher = Amount(q.value(1));
  b.BucketNew = Amount(q.value(2));
  b.BucketVoucherNew = Amount(q.value(3));
  b.EffectiveDate = q.value(4).toDate();
  b.Active = q.value(5).toInt() >= 0;
  b.Message = Text(q.value(6));
  b.SendSms = q.value(7).toBool();
  b.ApplyAlways = q.value(8).toBool();
  b.GroupName = Text(q.value(9));
  return b;
}

QString DefaultBucketMessage(const QString& company) {
  return "Thank you for your purchase at " + company + ". Spend AAA to receive your FREE loyalty voucher worth VVV of " +
         company + " products!";
}

QString CheckBucket(RBucket& b) {
  if (b.Bucket.isEmpty()) return "Please enter bucket amount";
  if (b.BucketVoucher.isEmpty()) return "Please enter bucket voucher amount";
  if (b.BucketNew.isEmpty()) b.BucketNew = "0";
  if (b.BucketVoucherNew.isEmpty()) b.BucketVoucherNew = "0";
  for (const QString* amount : {&b.Bucket, &b.BucketVoucher, &b.BucketNew, &b.BucketVoucherNew})
    if (!Currency::Parse(amount->trimmed())) return "Only enter currency values for Bucket amount and Voucher amount";
  return {};
}

int SaveBucket(const QSqlDatabase& db, const RBucket& b, const QDateTime& now) {
  int id = FindBucket(db);
  const bool insert = id < 0;
  if (insert) id = int(NewKey(db, "COMBOS", true));
  const auto money = [](const QString& text) { return Currency::Parse(text.trimmed()).value_or(Currency()).ToVariant(); };
  const Currency zero;
  WriteRow(db, "COMBOS", "COM_ID", id, insert,
           {{"COM_GROUP", -1},
            {"COM_TRIGGERCATID", -1},
            {"COM_TRIGGERPRODID", -1},
            {"COM_FREEPRODID", -1},
            {"COM_FREECATID", -1},
            {"COM_DATECREATED", now},
            {"COM_TYPE", promotions::kVoucherType},
            {"COM_SLIDING", false},
            {"COM_GROUPNAME", b.GroupName},
            {"COM_ACCESSID", b.Active ? 1 : -1},
            {"COM_ACCESSDESC", b.Active ? "Customers Only" : "Not Active"},
            {"COM_MESSAGE", b.Message.left(kSmsLength)},
            {"COM_SENDSMS", b.SendSms},
            {"COM_APPLYALWAYS", b.ApplyAlways},
            {"COM_BUYTOQTY", zero.ToVariant()},
            {"COM_TRIGERTYPE", kDiscVoucher},
            {"COM_GETDISC", zero.ToVariant()},
            {"COM_BUYQTY", money(b.Bucket)},
            {"COM_GETQTY", money(b.BucketVoucher)},
            {"COM_BUYQTY_1", money(b.BucketNew)},
            {"COM_GETQTY_1", money(b.BucketVoucherNew)},
            {"COM_STARTDATE_1", b.EffectiveDate.isValid() ? QVariant(b.EffectiveDate.startOfDay()) : QVariant()},
            {"COM_FIXEDPRICE", zero.ToVariant()},
            {"COM_PRICECAT", NotNullText(QString())}});
  return id;
}

QString BucketTestText(const RBucket& b) {
  const auto fill = [&](const QString& spend, const QString& voucher) {
    QString text = b.Message;
    text.replace("AAA", spend, Qt::CaseInsensitive);
    text.replace("VVV", voucher, Qt::CaseInsensitive);
    return text;
  };
  bool ok = false;
  const double newBucket = b.BucketNew.trimmed().toDouble(&ok);
  if (ok && newBucket > 0) return fill(b.BucketNew, b.BucketVoucherNew);
  return fill(b.Bucket, b.BucketVoucher);
}

}  // namespace promosetup
