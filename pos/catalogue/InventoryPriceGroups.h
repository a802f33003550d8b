#pragma once
// Price groups and special groups of the inventory screen without widgets: the group lists, making and
// deleting a group, products joining and leaving a group, one product's special price and the check of
// the round-off's digits. Each function works on the transaction it is given and commits nothing: the
// screen runs it as one write unit (off its thread for a selection), so a failure changes nothing.
// Groups are always named by key: two groups may share a name.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

namespace inventory {

// Both kinds are rows of SPECIALPRICECAT; a product points to its price group by PRICEID (-1 none) and
// to its special group by SPECIALID (0 none).
enum class TGroupKind { Price, Special };
constexpr int kNoPriceGroup = -1;
constexpr int kNoSpecialGroup = 0;

struct RGroup {
  int ID = 0;
  QString Description;
};

// The groups of a kind by name, groups of one name by key.
QList<RGroup> GroupList(const QSqlDatabase& db, TGroupKind pKind);

// A new price group named as typed (leading blanks kept); its key, or 0 for a blank name (nothing made).
int CreatePriceGroup(const QSqlDatabase& db, const QString& pName);

// Deletes the group of key pID after unlinking its products: a price group's get PRICEID -1 (LOGDATE as
// it was), a special group's SPECIALID 0 and LOGDATE pNow; special prices stay. The number of products
// unlinked; platform::Exception when no group of that kind has the key (another till deleted it).
int DeleteGroup(const QSqlDatabase& db, TGroupKind pKind, int pID, const QDateTime& pNow);

// What a membership change did.
struct RMembership {
  int Changed = 0;
  QList<int> Missing;     // not in the store: nothing written
  QList<int> PerBarcode;  // sold per barcode: kept out of the special group
};

// Products into the price group pGroup (kNoPriceGroup takes them out), LOGDATE pNow, many to a statement.
// A group that is not there (another till deleted it) is platform::Exception and writes nothing.
RMembership SetPriceGroup(const QSqlDatabase& db, int pGroup, const QList<int>& pProducts, const QDateTime& pNow,
                          const std::function<void(qint64, qint64)>& pStep = {});

// Products into the special group pGroup, LOGDATE pNow: a special price of 0 becomes the retail price, a
// special cost of 0 the cost price; products sold per barcode stay out.
RMembership JoinSpecialGroup(const QSqlDatabase& db, int pGroup, const QList<int>& pProducts, const QDateTime& pNow,
                             const std::function<void(qint64, qint64)>& pStep = {});

// Products out of their special group (SPECIALID 0, LOGDATE pNow); special price and cost stay.
RMembership LeaveSpecialGroup(const QSqlDatabase& db, const QList<int>& pProducts, const QDateTime& pNow,
                              const std::function<void(qint64, qint64)>& pStep = {});

// One product as "Set Price" asks about it.
struct RSpecialProduct {
  QString Name;
  bool PerBarcode = false;
  platform::Currency Special, Cost;
};
std::optional<RSpecialProduct> SpecialProduct(const QSqlDatabase& db, int pProductID);

// The product's special group, special price and special cost, LOGDATE pNow; false when it is gone.
bool SetSpecialPrice(const QSqlDatabase& db, int pProductID, int pGroup, platform::Currency pPrice,
                     platform::Currency pCost, const QDateTime& pNow);

// The round-off's "Round To" text: two digits (cents), checked as the tab's "Round" checks it.
enum class TRoundDigits { Ok, NotANumber, NotTwoDigits, Nothing };
TRoundDigits CheckRoundDigits(const QString& pText, int& pCents);

}  // namespace inventory
