#pragma once
// The client record the client editor works on: its defaults, its checks, its save (details, bank and
// account rows as one unit) and its load. Free of widgets; the editor form fills and reads it.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

namespace clients {

// The editor's pages a check sends the clerk to.
enum class EClientPage { Details, Address, Account, Bank, Branches };
// The field a failed check puts the focus on.
enum class EClientField { None, Company, Title, Initials, LastName, AccountType, CreditLimit, Discount, PriceCat };

struct RClientRecord {
  int CID = 0;  // 0: a new client
  QString GUID;
  // Details.
  QString Company, RegisteredName, TypeOfBusiness, VatRegNo, CoRegNo, LiquorLicense, WebAddress;
  QDate DateEst;
  QString Title, Initials, FirstName, LastName, IdNumber, Employer;
  QDate DateOfBirth;
  QString Tel, Fax, Cell, EmployerTel, Email;
  // Addresses.
  QString PhysicalAddress, Building, CityPH, PostalCodePH, PostalAddress, CityPA, PostalCodePA, State, ZipCode, Country;
  int ViewAddress = 0;  // 0 auto, 1 postal, 2 physical
  // Prices.
  QString AccNumber;
  int PriceCat = 1;  // 1 to 7; 0: no choice made
  QString Discount = "0";
  QDate StartDate;
  bool ApplyVolume = true, ApplyLoyalty = true;
  // Bank.
  QString BankName, BankAccountType, BranchCode, BankAccountNumber;
  // Account.
  QString AccountType = "ACCOUNT";  // "ACCOUNT" or "COD"; empty: no choice made
  QString Terms = "0";
  QString ChargeVat = "yes";  // "yes" or "no"
  QString CreditLimit = "5000";
  QDate AccountStartDate;
  QString Status = "Active";
  QString WH_GUID;  // read only here: written by the store-link commands

  bool IsCOD() const { return AccountType.trimmed().toUpper() == QLatin1String("COD"); }
  bool HasBankDetails() const;
};

// A refused check: the message, and where the editor sends the clerk.
struct RClientCheck {
  QString Message;
  EClientPage Page = EClientPage::Details;
  EClientField Field = EClientField::None;
};

// The new-client defaults; `today` fills the three start dates, `priceCat` is the store's default category.
RClientRecord ClearAll(const QDate& today, int priceCat);

// A COD account has terms 0 and limit 0.
void ApplyCOD(RClientRecord& r);

// Runs the save's checks in order and fills the blanks the save fills ("021", terms, VAT, limit). The first
// refusal is returned; nothing is written either way.
std::optional<RClientCheck> CheckClient(RClientRecord& r);

// The three rows, written inside the caller's unit. Save_ClientDetails returns the client's id, or nothing
// when the client being edited no longer exists.
std::optional<int> Save_ClientDetails(const QSqlDatabase& db, RClientRecord& r, int userId, const QDateTime& now);
void Save_ClientBank(const QSqlDatabase& db, const RClientRecord& r, int clientId, int key);
void Save_ClientAccount(const QSqlDatabase& db, const RClientRecord& r, int clientId);

// The whole save: checks, the question, then details, bank and account in one unit. Messages go through
// platform::Dialogs; `page`/`field` (when given) receive where a refused check sends the clerk. On success
// r.CID holds the client's id.
bool Save_Client(RClientRecord& r, int userId, RClientCheck* refused = nullptr);

// Fills the record from the rows of `cid`; false when the client has no details row (the record is kept).
bool Load_Client(const QSqlDatabase& db, int cid, RClientRecord& r);

// "Go": the date of birth from the first six characters of an ID number (YYMMDD). A two-digit year after
// the current year's is of the 1900s, else of the 2000s. Nothing when they do not form a date.
std::optional<QDate> DateFromIdNumber(const QString& idNumber, const QDate& today);

// "Make all uppercase": every client's name and address columns upper-cased in one statement (postal codes
// and LASTUPDATED untouched), inside the caller's unit.
void MakeAllUppercase(const QSqlDatabase& db);

}  // namespace clients
