#pragma once
// The back office's set-up of specials (SPECIALPRICECAT), promotion and loyalty rules and the loyalty
// voucher bucket (COMBOS): what the specials and promotions screen checks, reads and writes, without a
// window. Writers run inside the caller's transaction and throw EDatabaseError; RunWrite makes one unit
// of them and commits.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <optional>

namespace promosetup {

// Runs `work` on the main transaction and commits it as one unit. A failure rolls everything back and is
// shown: a lost server or another till's change of the same rows says so and asks for another try.
// False when nothing was saved.
bool RunWrite(const std::function<void(const QSqlDatabase&)>& work);

// Keeps letters, digits, blanks, "-" and "_" of a name that becomes part of a file name.
QString SafeFileNamePart(const QString& name);

// ---- specials ----

// Kinds of window a special has ("Conditions").
enum TCondition : int { kNoCondition = -1, kSetDaily = 0, kSetForPeriod = 1, kSetSpecificDays = 2 };

// The time edits' format, a 12-hour clock: "02:30:00PM".
QString TimeText(const QTime& t);
// A time edit's text, read after lowering its case; nullopt when it is no time.
std::optional<QTime> ReadTimeText(const QString& text);

// A special as the page shows it.
struct RSpecial {
  QString Description;
  bool Active = true;
  bool AllowOnly = false;
  bool LoyaltyInv = false;
  bool LoyaltyInvSame = false;
  QString LoyaltyInvDisc;    // whole number as text
  QString LoyaltyDaysValid;  // whole number as text
  QDate StartDate, EndDate;
  QTime StartTime, EndTime;
  std::array<bool, 7> Days{};  // Monday first
  std::array<QTime, 7> DayStart{}, DayEnd{};
  int Condition = kNoCondition;
  QString Category;
};

// What the page's edits hold before they are checked.
struct RSpecialTexts {
  QString StartTime, EndTime;
  std::array<QString, 7> DayStart{}, DayEnd{};
  QString LoyaltyInvDisc, LoyaltyDaysValid;
};

// Checks the texts in the order the save step does and fills the times and numbers of `special`; the
// refusal's message, or empty when the special may be saved.
QString CheckSpecial(const RSpecialTexts& texts, RSpecial& special);

// SPECIALPRICECAT row `id` of a special; nullopt when there is none.
std::optional<RSpecial> LoadSpecial(const QSqlDatabase& db, int id);
// Writes the special: a new row (a key from the special generator, returned) when id is 0, else row id,
// which must exist (EDatabaseError "Unable to update special" otherwise).
int SaveSpecial(const QSqlDatabase& db, int id, const RSpecial& special);
// Deletes the special; rules and products that name it are left as they are. The removed row's name, or
// nullopt when there was none.
std::optional<QString> DeleteSpecial(const QSqlDatabase& db, int id);

// One entry of a look-up list: key and shown text.
struct RListEntry {
  int Key = -1;
  QString Text;
};
QList<RListEntry> SpecialList(const QSqlDatabase& db);
QList<RListEntry> CategoryList(const QSqlDatabase& db);
QList<RListEntry> ProductList(const QSqlDatabase& db);

// ---- promotion and loyalty rules ----

// The trigger types of the rule page, in their list order.
inline const QStringList kTriggerTypes{"Free", "% Discount", "Fixed Price Per Item", "Wholesale 1", "Wholesale 2",
                                       "Wholesale 3"};
inline const QStringList kRuleKinds{"Promo - at point of sale - Items in a single transaction",
                                    "Loyalty - at loyalty lookup - Cumulative, item counts are combined"};
inline const QStringList kAccessTexts{"Apply To All Sales", "Customers Only", "Cash Only"};
inline constexpr const char* kDiscVoucher = "Disc Voucher";

// The rule page as the user left it.
struct RRuleInput {
  int SpecialID = -1;
  int RuleKind = 0;     // index in kRuleKinds; -1 none ("voucher")
  int AccessIndex = 0;  // index in kAccessTexts; -1 none (0)
  QString Take = "1", To = "1", Amount = "1";
  int TriggerType = -1;  // index in kTriggerTypes; -1 none
  bool Sliding = true;
  QString GroupName;
  int TriggerCat = -1, FreeCat = -1, TriggerProd = -1, FreeProd = -1;
  int GroupItem = -1;  // "Item To Add"
};

// Fills empty edits with their defaults and checks them by the trigger type; the refusal's message, or
// empty.
QString CheckRule(RRuleInput& rule);
// Writes rule comboId (appends one with a new key when there is no such row) and recounts its group;
// returns its key. `grouped`: the rule is a member of the group named in GroupName, made from GroupItem.
int SaveRule(const QSqlDatabase& db, int comboId, const RRuleInput& rule, bool grouped, const QDateTime& now);
// Sets COM_BUYQTY and COM_BUYTOQTY of the group's rows to the number of rows of that name (without case);
// the voucher bucket is no member even when it carries the name.
void RecountGroup(const QSqlDatabase& db, const QString& name);
// The rule page's values of rule `id`; nullopt when there is none.
std::optional<RRuleInput> LoadRule(const QSqlDatabase& db, int id);
// Deletes rule `id` and recounts its group; a text naming what was removed, or nullopt when it was gone.
std::optional<QString> DeleteRule(const QSqlDatabase& db, int id);
// Deletes every COMBOS row (withdrawn rows and the voucher bucket too); the number removed.
int DeleteAllRules(const QSqlDatabase& db);
// Products of the category of that name (not its sub-categories), by name.
QList<RListEntry> CategoryProducts(const QSqlDatabase& db, const QString& category);

// The promotion list's statement and the group members' statement (one parameter: the group name).
extern const char* const kRuleListSql;
extern const char* const kGroupMembersSql;

// ---- the loyalty voucher bucket ----

struct RBucket {
  QString Bucket = "5000", BucketVoucher = "250", BucketNew = "0", BucketVoucherNew = "0";
  QDate EffectiveDate;
  bool Active = false;
  QString Message;
  bool SendSms = false, ApplyAlways = false;
  QString GroupName;
};

// COM_ID of the bucket row (trigger type "Disc Voucher" in any case); -1 when there is none.
int FindBucket(const QSqlDatabase& db);
std::optional<RBucket> LoadBucket(const QSqlDatabase& db);
// The memo's default text for a company.
QString DefaultBucketMessage(const QString& company);
// Fills empty new amounts with "0" and checks the four amounts; the refusal's message, or empty.
QString CheckBucket(RBucket& bucket);
// Writes the one bucket row (appends it when there is none); its key.
int SaveBucket(const QSqlDatabase& db, const RBucket& bucket, const QDateTime& now);
// The test message: the memo with AAA and VVV (any case) replaced by the old amounts, or by the new ones
// when the new bucket amount is a number above 0.
QString BucketTestText(const RBucket& bucket);
inline constexpr int kSmsLength = 160;

}  // namespace promosetup
