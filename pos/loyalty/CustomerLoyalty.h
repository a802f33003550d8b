#pragma once
// What the customer loyalty screen reads and writes in the store database, without a window: the client
// look-up, adding and saving a client with its cash-on-delivery account, the client's notes, the client's
// purchase history and renaming a product on the client's past sales.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Exception.h"
#include "pos/promotions/PromotionRules.h"

namespace loyalty {

// A write that did not happen; the message says why and asks for another try. Nothing was changed.
class ELoyaltyWrite : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Runs `work` on the main transaction and commits it as one unit. On any failure everything is rolled
// back and ELoyaltyWrite says plainly what happened (a lost server, another till's change).
void RunUnit(const std::function<void(const QSqlDatabase& db)>& work, const QString& method);

// ---- the client look-up ----

struct RClientSearch {
  int ThisClientID = -1;  // above 0: that client, whatever the other look-ups found
  QString Cell, Email, Card;
  bool ClearDetails = false;  // fill the details below
};

struct RClientFound {
  int ClientID = -1;  // 0: none found
  int PriceCat = 1;
  std::optional<double> Discount;  // only with ClearDetails
  QString Info;
  bool ApplyLoyalty = true;
  // Spend-bucket figures and the SMS and voucher flags of the "voucher" rule.
  double Sold = 0, VoucherTotal = 0, DiscVoucherCount = 0, GetVoucher_Count = 0;
  double BucketVoucher = 0, Bucket = 0, BucketDiff = 0;
  bool SendSMS = false, ApplyVoucher = false;
  QString SMS_Message;
  // Details (with ClearDetails).
  QString Name, Cell, Email, IDNumber, Card, Building, Address, City, Code, GUID, ClientType, PointOfContact,
      AccNumber;
};

// The client look-up by cell (also tried as a card number), card and e-mail, or by id, with the voucher
// entitlement of `rules`. Database errors leave ClientID 0 with the not-found text.
RClientFound SearchStoreClient(const RClientSearch& search, promotions::TComboArray& rules);
inline constexpr const char* kNoInfoFound = "No info was found.\r\nClick add to capture new client";

// ---- adding and saving a client ----

// The boxes of the "Client" tab.
struct RClientEntry {
  QString GUID{};
  QString Name{}, Cell{}, Email{}, Card{};
  QString Street{}, Building{}, City{}, Code{};
  QString ClientType{}, PointOfContact{};
};

struct RNames {
  QString FirstName{}, LastName{}, Company{};
};
// The naming rule: an entered name that differs (upper case, trimmed) from the stored first and last name
// becomes FIRSTNAME (up to and including the first blank) and LASTNAME (the rest; FIRSTNAME when blank), and
// a blank company takes the name. Without a name the company is made from the cell, the e-mail, the card
// or the time. `stored` holds the row's present values. With `companyFromName` (the save button) a
// blank company also takes a name that changed the names.
RNames ApplyNamingRule(const RClientEntry& entry, const RNames& stored, const QDateTime& now, bool companyFromName);

// The default price category of new clients: the company row's CLIENTPRICECAT when 1 to 4, else 1.
int DefaultClientPriceCat(const QSqlDatabase& db);

// Appends a CLIENTDETAILS row (and its "COD" CLIENTACCOUNTS row when the client has none) inside the
// caller's unit; returns the new CLIENTID.
int InsertClient(const QSqlDatabase& db, const RClientEntry& entry, int userId, const QDateTime& now);
// Sets the "Client" tab's columns on an existing client inside the caller's unit; false when the row is
// gone.
bool UpdateClient(const QSqlDatabase& db, int clientId, const RClientEntry& entry, int userId, const QDateTime& now);
// Stamps the client for the cloud sync.
void TouchClient(const QSqlDatabase& db, int clientId, const QDateTime& now);
// The client with that GUID (case-insensitive): id, CDISC and PRICECAT; nullopt when unknown.
struct RClientKey {
  int ClientID = 0;
  double Discount = 0;
  int PriceCat = 1;
};
std::optional<RClientKey> FindClientByGuid(const QSqlDatabase& db, const QString& guid);

// ---- notes ----

struct RNote {
  int ID = 0;
  QDateTime Created, Updated;
  QString Note;
};
// The client's notes, newest first.
QList<RNote> ClientNotes(const QSqlDatabase& db, int clientId);
// A new note inside the caller's unit; returns its CN_ID.
int InsertNote(const QSqlDatabase& db, int clientId, const QString& text, const QDateTime& now);
// Changes the note's text; false when the note is gone.
bool UpdateNote(const QSqlDatabase& db, int noteId, const QString& text, const QDateTime& now);

// ---- the purchase history ----

// The columns of the transaction grid, in order.
inline const QStringList kHistoryFields = {"OPENTABLEID", "INVDATESTAMP", "PRODUCTSSOLDID", "PRODUCTNAME",
                                           "INVDESCRIPTION", "QUANTITY", "TOTAL"};
// The client's newest sale lines, up to `limit` of the permanent and `limit` of the current period, newest
// first. Each period's lines are ordered before they are cut, so the newest ones are the ones kept.
QList<QVariantList> ClientHistory(const QSqlDatabase& db, int clientId, int limit = 100);

// Renames the sold product of both periods and stamps both sale headers for the sync, inside the caller's
// unit.
void RenameSoldProduct(const QSqlDatabase& db, int productsSoldId, int saleId, const QString& name,
                       const QDateTime& now);

}  // namespace loyalty
