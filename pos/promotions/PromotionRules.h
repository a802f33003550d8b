#pragma once
// The store's promotion rules (COMBOS rows) and the schedules that limit them (SPECIALPRICECAT rows), as
// the till holds them in memory between two loads. Loading reads a fixed handful of queries whatever the
// number of rules, so a store with thousands of rules starts a sale as fast as one with none.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <cstdint>

#include "pos/entry/PriceResolution.h"

namespace promotions {

// Kinds of a rule's trigger and free side.
enum TRuleKind : int32_t { kKindNone = -1, kKindCategory = 1, kKindProduct = 2, kKindGroup = 3 };

// Rule types (COM_TYPE) in use.
inline constexpr const char* kComboType = "combo";
inline constexpr const char* kVoucherType = "voucher";

// Trigger types (COM_TRIGERTYPE).
inline constexpr const char* kFreeItem = "Free Item";
inline constexpr const char* kPriceDisc = "Price Disc";
inline constexpr const char* kFixedPrice = "Fixed Price";
inline constexpr const char* kPriceGroup = "Price Group";

// One loaded rule.
struct RCombos {
  QStringList Trigger_Cat;    // the trigger category and its direct sub-categories (kind 1)
  QStringList Free_Cat;       // the same for the free side
  QString Trigger_Prod;       // the trigger product's name (kind 2)
  QString Free_Prod;
  QStringList Trigger_Group;  // the product names of the rule's group (kind 3)
  QStringList Free_Group;
  QString GroupName;          // as stored, not trimmed
  int32_t Buy_Qty = 1;        // never below 1
  int32_t Buy_To = 0;
  int32_t Buy_Qty_1 = 0;
  int32_t Free_Qty_1 = 0;
  QDate StartDate_1;
  int32_t Free_Qty = 1;       // never below 1
  double Price_Disc = 0;      // percent
  QString Trigger_Type;
  int32_t Trigger_Index = kKindNone;
  int32_t Free_Index = kKindNone;
  QString Price_Group;
  double FixedPricep = 0;
  bool SlidingScale = false;
  int32_t AccessID = 0;       // 0 every sale, 1 sales with a client, 2 sales without one
  QString Sms;
  bool Send_SMS = false;
  bool ApplyVoucher = false;
  bool Special = false;
  int32_t Special_ID = -1;    // the schedule that limits the rule; -1 none

  bool operator==(const RCombos&) const = default;
};

using TComboArray = QList<RCombos>;

// The COMBOS columns a rule is made of, with the names its ids resolve to; the loader's rows, and what
// tests and benchmarks build rules from without a store.
struct RComboRow {
  int32_t TriggerCatID = -1, TriggerProdID = -1, FreeCatID = -1, FreeProdID = -1;
  QString TriggerProdName, FreeProdName;  // PRODUCTNAME of the ids; empty when not found
  QString GroupName;
  double BuyQty = 0, BuyToQty = 0, BuyQty_1 = 0, GetQty = 0, GetQty_1 = 0, GetDisc = 0, FixedPrice = 0;
  QDate StartDate_1;
  QString TrigerType, PriceCat, Message;
  bool Sliding = false, SendSms = false, ApplyAlways = false, Special = false;
  int32_t AccessID = 0, SpecialID = -1;
};

// The names the loader resolves ids and group names to.
struct RRuleNames {
  QHash<int32_t, QStringList> CategoryFamily;  // category id: its name and its direct sub-categories' names
  QHash<QString, QStringList> GroupMembers;    // exact group name: its member products' names
};

// One rule from its row, the kinds decided by the row's own columns.
RCombos MakeRule(const RComboRow& row, const RRuleNames& names);

// The rules of one type (not withdrawn), largest buy quantity first. Database errors throw EDatabaseError.
TComboArray LoadRules(const QSqlDatabase& db, const QString& comboType);

// The schedules rules can name, by PRICESPECIALID.
class TSchedules {
public:
  QHash<int32_t, entry::RSpecialWindow> Rows;

  // True when a rule limited by schedule `specialId` is in force at `now`: always without a schedule row
  // or with an inactive one; otherwise by the row's weekday windows, daily window or date window, whose
  // bounds lie outside.
  bool IsSpecialActive(int32_t specialId, const QDateTime& now) const;

  // Every SPECIALPRICECAT row. Database errors throw EDatabaseError.
  static TSchedules Load(const QSqlDatabase& db);
};

}  // namespace promotions
