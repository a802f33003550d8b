#include "pos/promotions/PromotionRules.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Currency.h"
#include "pos/entry/ProductRows.h"
#include "pos/stockservices/TimeWindows.h"
#include "shared/FDConnection.h"

namespace promotions {

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
double Number(const QVariant& v) { return platform::Currency::FromVariant(v).ToDouble(); }
// Quantities are whole numbers in a NUMERIC column.
int32_t Whole(double v) { return int32_t(std::lround(v)); }

// A row's id column names something only when it is above 0 (the cloud import writes 0 for "unknown").
bool Names(int32_t id) { return id > 0; }

}  // namespace

RCombos MakeRule(const RComboRow& row, const RRuleNames& names) {
  RCombos r;
  r.GroupName = row.GroupName;
  r.Buy_Qty = Whole(row.BuyQty);
  if (r.Buy_Qty <= 0) r.Buy_Qty = 1;
  r.Buy_To = Whole(row.BuyToQty);
  r.Buy_Qty_1 = Whole(row.BuyQty_1);
  r.Free_Qty_1 = Whole(row.GetQty_1);
  r.StartDate_1 = row.StartDate_1;
  r.Free_Qty = Whole(row.GetQty);
  if (r.Free_Qty <= 0) r.Free_Qty = 1;
  r.Price_Disc = row.GetDisc;
  r.Trigger_Type = row.TrigerType;
  r.Price_Group = row.PriceCat;
  r.FixedPricep = row.FixedPrice;
  r.SlidingScale = row.Sliding;
  r.AccessID = row.AccessID;
  r.Sms = row.Message;
  r.Send_SMS = row.SendSms;
  r.ApplyVoucher = row.ApplyAlways;
  r.Special = row.Special;
  r.Special_ID = row.SpecialID;

  r.Trigger_Index = Names(row.TriggerCatID) ? kKindCategory : Names(row.TriggerProdID) ? kKindProduct : kKindNone;
  r.Free_Index = Names(row.FreeCatID) ? kKindCategory : Names(row.FreeProdID) ? kKindProduct : kKindNone;
  if (!row.GroupName.trimmed().isEmpty()) r.Trigger_Index = r.Free_Index = kKindGroup;

  switch (r.Trigger_Index) {
    case kKindCategory: r.Trigger_Cat = names.CategoryFamily.value(row.TriggerCatID); break;
    case kKindProduct: r.Trigger_Prod = row.TriggerProdName; break;
    case kKindGroup: r.Trigger_Group = names.GroupMembers.value(row.GroupName); break;
    default: break;
  }
  switch (r.Free_Index) {
    case kKindCategory: r.Free_Cat = names.CategoryFamily.value(row.FreeCatID); break;
    case kKindProduct: r.Free_Prod = row.FreeProdName; break;
    case kKindGroup: r.Free_Group = names.GroupMembers.value(row.GroupName); break;
    default: break;
  }
  return r;
}

TComboArray LoadRules(const QSqlDatabase& db, const QString& comboType) {
  // The rules with their product names in one query (each product by its key).
  QSqlQuery q = ExecSql(
      db,
      "select C.COM_TRIGGERCATID, C.COM_TRIGGERPRODID, C.COM_FREECATID, C.COM_FREEPRODID, C.COM_GROUPNAME, "
      "C.COM_BUYQTY, C.COM_BUYTOQTY, C.COM_BUYQTY_1, C.COM_GETQTY, C.COM_GETQTY_1, C.COM_STARTDATE_1, C.COM_GETDISC, "
      "C.COM_TRIGERTYPE, C.COM_PRICECAT, C.COM_FIXEDPRICE, C.COM_SLIDING, C.COM_ACCESSID, C.COM_MESSAGE, "
      "C.COM_SENDSMS, C.COM_APPLYALWAYS, C.COM_SPECIAL, C.COM_SPECIAL_ID, TP.PRODUCTNAME, FP.PRODUCTNAME "
      "from COMBOS C left join PRODUCT TP on TP.PRODUCTID = C.COM_TRIGGERPRODID "
      "left join PRODUCT FP on FP.PRODUCTID = C.COM_FREEPRODID "
      "where C.COM_TYPE = ? and coalesce(C.COM_REMOVED, false) = false order by C.COM_BUYQTY desc, C.COM_ID",
      {comboType.left(15)});
  QList<RComboRow> rows;
  bool wantCategories = false, wantGroups = false;
  while (q.next()) {
    RComboRow r;
    r.TriggerCatID = q.value(0).toInt();
    r.TriggerProdID = q.value(1).toInt();
    r.FreeCatID = q.value(2).toInt();
    r.FreeProdID = q.value(3).toInt();
    r.GroupName = Text(q.value(4));
    r.BuyQty = Number(q.value(5));
    r.BuyToQty = Number(q.value(6));
    r.BuyQty_1 = Number(q.value(7));
    r.GetQty = Number(q.value(8));
    r.GetQty_1 = Number(q.value(9));
    r.StartDate_1 = q.value(10).toDate();
    r.GetDisc = Number(q.value(11));
    r.TrigerType = Text(q.value(12));
    r.PriceCat = Text(q.value(13));
    r.FixedPrice = Number(q.value(14));
    r.Sliding = q.value(15).toBool();
    r.AccessID = q.value(16).toInt();
    r.Message = Text(q.value(17));
    r.SendSms = q.value(18).toBool();
    r.ApplyAlways = q.value(19).toBool();
    r.Special = q.value(20).toBool();
    r.SpecialID = q.value(21).isNull() ? -1 : q.value(21).toInt();
    r.TriggerProdName = Text(q.value(22));
    r.FreeProdName = Text(q.value(23));
    wantCategories = wantCategories || Names(r.TriggerCatID) || Names(r.FreeCatID);
    wantGroups = wantGroups || !r.GroupName.trimmed().isEmpty();
    rows.append(r);
  }

  RRuleNames names;
  if (wantCategories) {
    // A category's family is itself and its direct sub-categories: one level, names distinct.
    QSqlQuery c = ExecSql(db, "select CATEGORYID, SUBID, CATEGORY from CATEGORY");
    while (c.next()) {
      const QString name = Text(c.value(2));
      for (const int32_t id : {int32_t(c.value(0).toInt()), int32_t(c.value(1).toInt())}) {
        QStringList& family = names.CategoryFamily[id];
        if (!family.contains(name)) family.append(name);
      }
    }
  }
  if (wantGroups) {
    // Members of every group, whatever the type or withdrawal of their rows.
    QSqlQuery g = ExecSql(db,
                          "select C.COM_GROUPNAME, P.PRODUCTNAME from COMBOS C "
                          "join PRODUCT P on P.PRODUCTID = C.COM_TRIGGERPRODID "
                          "where C.COM_GROUPNAME is not null and trim(C.COM_GROUPNAME) <> '' order by C.COM_ID");
    while (g.next()) names.GroupMembers[Text(g.value(0))].append(Text(g.value(1)));
  }

  TComboArray rules;
  rules.reserve(rows.size());
  for (const RComboRow& r : rows) rules.append(MakeRule(r, names));
  return rules;
}

bool TSchedules::IsSpecialActive(int32_t specialId, const QDateTime& now) const {
  const auto it = Rows.constFind(specialId);
  if (it == Rows.constEnd() || !it->Active) return true;
  const entry::RSpecialWindow& w = *it;
  if (w.SpecificDays) {
    const int day = now.date().dayOfWeek() - 1;  // Monday 0
    if (day < 0 || day > 6 || !w.Days[day]) return false;
    return stock::Check_Time_InWindow(w.DayStart[day], now.time(), w.DayEnd[day]);
  }
  if (w.PerDaySpecial) return stock::Check_Time_InWindow(w.StartTime, now.time(), w.EndTime);
  return stock::Check_Date_In_Window(w.StartDate, w.EndDate, now.date(), w.StartTime, w.EndTime, now.time());
}

TSchedules TSchedules::Load(const QSqlDatabase& db) {
  TSchedules s;
  for (const entry::RSpecialWindow& w : entry::ReadAllSpecialRows(db)) s.Rows.insert(w.PriceSpecialID, w);
  return s;
}

}  // namespace promotions
