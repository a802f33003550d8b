#pragma once
// The money tendered on a client sale (or a payment on account at the till) booked on the client's
// account, type by type, through the client-payment screen driven unseen. The booking of all types is one
// write unit with its caller's work: a failure in any type leaves none of them booked.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

namespace tender {
class TTenderModel;
}

namespace clients {

// Whether the tender has anything to book on the account.
bool CanPayAccount(const tender::TTenderModel& m);

// The card amount taken at the integrated terminal when it was not taken yet; false when the terminal
// did not pay it. Runs before any write unit: the terminal may take its time.
bool AccountCardPayment(tender::TTenderModel& m);

// Books the tendered amounts inside the caller's write unit (nothing is committed here); any failure
// throws and the caller's unit undoes every type. `summary` gets the client's name and one entry per type
// booked. True when the booking ran; false without a client or with nothing to book. What must wait for
// the commit (pay-out slips, the refresh of the account's tables) is appended to `afterCommit`.
bool BookAccountPayment(tender::TTenderModel& m, const QString& reference, bool Credit_Debit, QString& summary,
                        bool fromDrawer, bool tenderPayment, QList<std::function<void()>>& afterCommit);

// The whole booking in a write unit of its own, after the card step; a failure is shown and gives false
// with nothing booked.
bool DoAccountPayment(tender::TTenderModel& m, const QString& reference, bool Credit_Debit, QString& summary,
                      bool fromDrawer, bool tenderPayment);

// The summary's separator: backslash, backslash, "n" (not a line break).
inline const QString kSummarySeparator = QStringLiteral("\\\\n");

}  // namespace clients
