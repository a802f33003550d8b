#pragma once
// The store's own tender types (PAYMETHOD rows of type "user"; a removed one stays as "user_d", so that
// old payments still name it) and its custom discount types (DISCOUNT_TYPES), as page "8 Tender Types"
// keeps them. Every change is one write unit.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace options {

// The name rules both lists share, on the trimmed name: nullopt when it passes; otherwise the refusal
// shown, empty for an empty name (refused without a message).
std::optional<QString> TypeNameRefusal(const QString& trimmed);

struct RTypeItem {
  int Key = 0;
  QString Name;
};

// ---- tender types ----
QList<RTypeItem> UserTenderTypes(const QSqlDatabase& db);
QString TenderPaymentGroup(const QSqlDatabase& db, int key);

enum class TNewTenderName {
  Free,         // no tender has the name: it may be added
  NotAllowed,   // a built-in tender's name ("Name Not Allowed")
  BroughtBack   // a user type of that name, removed or not, is listed again ("Tender was added")
};
// "Save New"'s check of a name that passed the common rules; a removed type of that name is set back to
// "user" in one unit.
TNewTenderName CheckNewTenderName(const QString& trimmed);
// Adds a user tender type keyed one above the highest key.
void AddUserTender(const QString& trimmed, const QString& group);
// "Update": the same name changes only the group; a new name must be no built-in tender's nor another
// user tender type's, and renames the type and every current and closed payment of the old name, all in
// one unit. Nothing when done; otherwise the refusal shown, with nothing changed.
std::optional<QString> UpdateUserTender(int key, const QString& oldName, const QString& newName, const QString& group);
void RemoveUserTender(int key);

// ---- discount types ----
struct RDiscountType {
  int Key = 0;
  QString Name;
  platform::Currency Amount, Percent;
};
QList<RDiscountType> DiscountTypes(const QSqlDatabase& db);
// True when a discount type of that name exists (case ignored).
bool DiscountTypeExists(const QSqlDatabase& db, const QString& trimmed);
// An amount field as stored: its number, 0 for an empty field or a text that is no number.
platform::Currency DiscountAmount(const QString& text);
void AddDiscountType(const QString& trimmed, platform::Currency amount, platform::Currency percent);
void UpdateDiscountType(int key, const QString& trimmed, platform::Currency amount, platform::Currency percent);
void DeleteDiscountType(int key);

}  // namespace options
