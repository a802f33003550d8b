#pragma once
// INT_LOYALTY: one row per loyalty request or transaction of every loyalty service, and the queue of
// failed ElectroLine point earnings. The functions write on the transaction the caller runs them in
// (a RunWriteUnit); database errors reach the caller.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace loyaltylog {

// A row as written. A null text (QString()) and an absent amount are stored as null.
struct RRow {
  QString TranType, Status;
  int OpentableID = 0;
  QDateTime Created;
  QString CardType, CardNumber, CardGuid, MemberName, BirthDate;
  std::optional<platform::Currency> LoadThreshold, ChangeThreshold, GiftCard, Points, ChangeBanked,
      DiscountVoucher, Voucher, AvailableBalance, AvailableBefore;
  QString Ref1, Ref2, Ref3;
};

// Inserts the row with the key from the table's trigger; the new key.
int Insert(const QSqlDatabase& db, const RRow& row);

// An amount as the loyalty callers hand it over ("12.50", "12,50", "0"); blank gives 0. Throws
// platform::Exception for a text that is no amount, so that nothing half-read is stored.
platform::Currency AmountOfText(const QString& pText);

// The ElectroLine retry queue.
// Queued earnings whose card number is not 10 characters long cannot be sent: cancelled, with the
// server's time. The number of rows cancelled.
int CancelUnsendableRetries(const QSqlDatabase& db);
struct RQueued {
  int ILO_ID = 0;
  int ILO_OPENTABLEID = 0;
  QString ILO_STATUS, ILO_REF_1, ILO_REF_2, ILO_REF_3;
  QDateTime ILO_DATECREATED;
  QString ILO_CARDNUMBER, ILO_CARD_GUID;
};
// The oldest queued earning that can be sent; none when the queue is empty.
std::optional<RQueued> PickQueuedRetry(const QSqlDatabase& db);
// Closes a retried row: "complete" when the retry was accepted, else "cancel"; with the server's time.
void CloseQueuedRetry(const QSqlDatabase& db, int pILO_ID, bool pComplete);

}  // namespace loyaltylog
