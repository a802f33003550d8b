/*
 * Checks one client record and moves it between memory and CLIENTDETAILS, CLIENTBANK and
 * CLIENTACCOUNTS. Save_Client runs CheckClient, which also fills blanks, asks the clerk, and then
 * lets the three row writers work on a copy inside one RunWriteUnit call; details go first because
 * the other rows need the client id they yield. The caller's record takes over the copy only once
 * the unit has ended without an exception. Load_Client picks the same first bank and account rows
 * that the writers update, so a load followed by a save stays on the same rows.
 */
#include "pos/clients/AddClientRecord.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

using platform::Currency;

namespace {

bool Blank(const QString& s) { return s.trimmed().isEmpty(); }
// Applied while the values are bound, so the stored text is upper case and the record in memory
// keeps the case that was typed.
QString Up(const QString& s) { return s.toUpper(); }
// A record without a valid date binds a null typed as a date, which empties the column.
QVariant DateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Thrown inside the unit when the edited client was removed meanwhile: the unit rolls back whole.
class EClientGone : public platform::Exception {
public:
  using platform::Exception::Exception;
};

}  // namespace

// One filled field is enough, and spaces alone count as blank. Save_Client writes the bank row
// only when this is true, so a client who never had bank details gets no empty row.
bool RClientRecord::HasBankDetails() const {
  return !Blank(BankName) || !Blank(BankAccountType) || !Blank(BranchCode) || !Blank(BankAccountNumber);
}

RClientRecord ClearAll(const QDate& today, int priceCat) {
  RClientRecord r;
  r.StartDate = r.AccountStartDate = r.DateEst = today;
  // A category outside 1 to 7 falls back to 1: 0 and 9 both give 1, while 7 stays 7.
  r.PriceCat = priceCat >= 1 && priceCat <= 7 ? priceCat : 1;
  return r;
}

void ApplyCOD(RClientRecord& r) {
  // IsCOD ignores case and outer spaces, so " cod " is zeroed as well.
  if (!r.IsCOD()) return;
  r.Terms = "0";
  r.CreditLimit = "0";
}

// Blanks are filled in r itself as the checks go by, so an early refusal leaves the later ones
// unfilled: a record refused for its title has not yet had its terms or VAT choice set.
std::optional<RClientCheck> CheckClient(RClientRecord& r) {
  using P = EClientPage;
  using F = EClientField;
  if (Blank(r.Company) && Blank(r.FirstName))
    return RClientCheck{"Please enter client details or company name!", P::Details, F::Company};
  // Either name makes title, initials and last name required. A company with no person skips all
  // three; a company with only a last name still needs title and initials, but no first name.
  if (!Blank(r.FirstName) || !Blank(r.LastName)) {
    if (Blank(r.Title)) return RClientCheck{"Please enter title!", P::Details, F::Title};
    if (Blank(r.Initials)) return RClientCheck{"Please enter initials!", P::Details, F::Initials};
    if (Blank(r.LastName)) return RClientCheck{"Please enter last name!", P::Details, F::LastName};
  }
  // All four numbers must be blank for this: a client with only a fax number keeps an empty Tel.
  if (Blank(r.Tel) && Blank(r.Fax) && Blank(r.Cell) && Blank(r.EmployerTel)) r.Tel = "021";
  if (Blank(r.AccountType)) return RClientCheck{"Enter account type", P::Account, F::AccountType};
  if (Blank(r.Terms)) r.Terms = "0";
  if (Blank(r.ChargeVat)) r.ChargeVat = "yes";
  if (Blank(r.CreditLimit)) r.CreditLimit = "0";
  // Has to run before the limit is parsed. An unreadable limit on a COD record is replaced by "0"
  // here and no longer matters, while the same text on an ACCOUNT record is refused below.
  ApplyCOD(r);
  if (!Currency::Parse(r.CreditLimit.trimmed()))
    return RClientCheck{"Only enter currency values for Credit Limit!", P::Account, F::CreditLimit};
  if (!Currency::Parse(r.Discount.trimmed()))
    return RClientCheck{"Only enter real values for discount!", P::Details, F::Discount};
  if (r.PriceCat < 1 || r.PriceCat > 7) return RClientCheck{"Please select a price category", P::Details, F::PriceCat};
  return std::nullopt;
}

// CID 0 takes the insert path, and any other id must still have its row. Both paths end in the
// same update, so the column list exists once. A new client's GUID is put into r, but r.CID is
// left for the caller to set.
std::optional<int> Save_ClientDetails(const QSqlDatabase& db, RClientRecord& r, int userId, const QDateTime& now) {
  int id = r.CID;
  if (id != 0) {
    // An update that matches no row raises no error, so the row is looked up first. The empty
    // result lets Save_Client abandon the unit before bank and account rows are written for a
    // client that is gone.
    QSqlQuery q = ExecSql(db, "select CLIENTID from CLIENTDETAILS where CLIENTID = ?", {id});
    if (!q.next()) return std::nullopt;
  } else {
    id = int(NextGeneratorValue("CLIENTDETAILS", db));
    // The GUID is given once, at insert. The update below leaves the column out, so later saves
    // keep it.
    r.GUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    ExecSql(db, "insert into CLIENTDETAILS (CLIENTID, GUID) values (?, ?)", {id, r.GUID});
  }
  const double disc = Currency::FromString(r.Discount.trimmed()).ToDouble();
  // Values are bound by position, so the list must follow the column order exactly, with the id
  // last for the where clause. WH_GUID is absent from it, so a save leaves the stored link alone.
  ExecSql(db,
          "update CLIENTDETAILS set APPLYVOLUME = ?, APPLYLOYALTY = ?, COMPANY = ?, ACCNUMBER = ?, CDISC = ?, "
          "PRICECAT = ?, VIEWADDRESS = ?, REGISTEREDNAME = ?, TYPEOFBUSINESS = ?, VATREGNO = ?, LIQUORLICENSE = ?, "
          "COREGNO = ?, DATEEST = ?, WEBADDRESS = ?, FIRSTNAME = ?, LASTNAME = ?, INITIALS = ?, TITLE = ?, TEL = ?, "
          "FAX = ?, EMPLOYERTEL = ?, CELL = ?, EMAIL = ?, EMPLOYER = ?, IDNUMBER = ?, DATEOFBIRTH = ?, "
          "STARTDATE = ?, USERID = ?, PHYSICALADDRESS = ?, BUILDING = ?, CITYPH = ?, POSTALCODEPH = ?, "
          "POSTALADDRESS = ?, CITYPA = ?, POSTALCODEPA = ?, STATE = ?, ZIPCODE = ?, COUNTRY = ?, LASTUPDATED = ? "
          "where CLIENTID = ?",
          {r.ApplyVolume, r.ApplyLoyalty, Up(r.Company), r.AccNumber, disc, r.PriceCat, r.ViewAddress,
           Up(r.RegisteredName), Up(r.TypeOfBusiness), r.VatRegNo, r.LiquorLicense, r.CoRegNo, DateOrNull(r.DateEst),
           Up(r.WebAddress), Up(r.FirstName), Up(r.LastName), Up(r.Initials), Up(r.Title), r.Tel, r.Fax,
           r.EmployerTel, r.Cell, r.Email.trimmed(), Up(r.Employer), r.IdNumber, DateOrNull(r.DateOfBirth),
           DateOrNull(r.StartDate), userId, Up(r.PhysicalAddress), Up(r.Building), Up(r.CityPH), Up(r.PostalCodePH),
           Up(r.PostalAddress), Up(r.CityPA), Up(r.PostalCodePA), Up(r.State), Up(r.ZipCode), Up(r.Country), now,
           id});
  return id;
}

// The key is part of finding the row. Save_Client passes 1, the same key Load_Client reads; a
// different key here would write a row the editor does not load.
void Save_ClientBank(const QSqlDatabase& db, const RClientRecord& r, int clientId, int key) {
  // A client saved before without bank details gets its row now.
  QSqlQuery q = ExecSql(db, "select first 1 BANKID from CLIENTBANK where CLIENTID = ? and \"KEY\" = ? order by BANKID",
                        {clientId, key});
  int bankId = 0;
  if (q.next()) {
    bankId = q.value(0).toInt();
  } else {
    bankId = int(NextGeneratorValue("CLIENTBANK", db));
    // Only the identifying columns are inserted; the update that follows fills the rest for new
    // and existing rows alike.
    ExecSql(db, "insert into CLIENTBANK (BANKID, CLIENTID, \"KEY\") values (?, ?, ?)", {bankId, clientId, key});
  }
  ExecSql(db,
          "update CLIENTBANK set CLIENTID = ?, \"KEY\" = ?, ACCOUNTNUMBER = ?, BRANCHCODE = ?, BANKNAME = ?, "
          "ACCOUNTTYPE = ? where BANKID = ?",
          {clientId, key, r.BankAccountNumber, r.BranchCode, Up(r.BankName), Up(r.BankAccountType), bankId});
}

// The row with the lowest ACCOUNTID counts as the client's account, here and in Load_Client;
// further rows of the same client are not touched.
void Save_ClientAccount(const QSqlDatabase& db, const RClientRecord& r, int clientId) {
  QSqlQuery q =
      ExecSql(db, "select first 1 ACCOUNTID from CLIENTACCOUNTS where CLIENTID = ? order by ACCOUNTID", {clientId});
  int accountId = 0;
  if (q.next()) {
    accountId = q.value(0).toInt();
  } else {
    accountId = int(NextGeneratorValue("CLIENTACCOUNTS", db));
    // The balance is set to 0 at insert and left out of the update, so saving an existing client
    // does not change it.
    ExecSql(db, "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, ACCOUNTBALANCE) values (?, ?, 0)",
            {accountId, clientId});
  }
  // COD zeroes the limit here and the terms below, so the rule also holds for a caller that has
  // not run CheckClient.
  const Currency limit = r.IsCOD() ? Currency(0) : Currency::FromString(r.CreditLimit.trimmed());
  // Terms "30" are stored as 30, and text that is no whole number becomes 0 because toInt returns
  // 0 on failure. CHARGEVAT is true for everything except "no" in any letter case.
  ExecSql(db,
          "update CLIENTACCOUNTS set ACCOUNTTYPE = ?, CLIENTID = ?, DAYACCOUNT = ?, CHARGEVAT = ?, CREDITLIMIT = ?, "
          "STARTDATE = ?, STATUS = ? where ACCOUNTID = ?",
          {Up(r.AccountType.trimmed()), clientId, r.IsCOD() ? 0 : r.Terms.trimmed().toInt(),
           r.ChargeVat.trimmed().toLower() != QLatin1String("no"), limit.ToVariant(), DateOrNull(r.AccountStartDate),
           r.Status, accountId});
}

// False covers a refused check, the answer No, a missing connection, a vanished client and a
// failed write. Only the first fills refused, so an empty Message there tells a caller that the
// record itself was not the reason. Blanks filled by the checks stay in r whatever the outcome.
bool Save_Client(RClientRecord& r, int userId, RClientCheck* refused) {
  platform::Dialogs& dialogs = platform::Dialogs::Instance();
  if (const std::optional<RClientCheck> check = CheckClient(r)) {
    dialogs.ShowMessage(check->Message);
    if (refused) *refused = *check;
    return false;
  }
  const QString question = r.CID != 0 ? QStringLiteral("Save changes made to AccNo %1?").arg(r.CID)
                                      : QStringLiteral("Add New Client to system?");
  if (dialogs.MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrNo) return false;
  // Tested before the unit starts, because the error branch below reads dmDBConnection.
  if (!dmDBConnection) {
    dialogs.ShowMessage("There is no store database connection.");
    return false;
  }
  // Details, bank and account rows commit together or not at all.
  RClientRecord saved = r;
  int id = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The copy starts again from r on entry, so if this body is run again it does not carry over
      // a GUID from an abandoned attempt.
      saved = r;
      const std::optional<int> got = Save_ClientDetails(db, saved, userId, platform::Clock::Now());
      if (!got) throw EClientGone("Client Details could not be found!");
      id = *got;
      if (saved.HasBankDetails()) Save_ClientBank(db, saved, id, 1);
      Save_ClientAccount(db, saved, id);
    });
  } catch (const EClientGone& e) {
    // This handler must stand before the general one: EClientGone derives from platform::Exception
    // and would otherwise be logged and reported as a failed write.
    dialogs.ShowMessage(e.Message());
    return false;
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError(e.Message(), -1, "Save_Client");
    if (dmDBConnection->QueltoDBConnection.LinkLost())
      dialogs.ShowMessage(QString(kLostLinkMessage) + "\nThe client was not saved. Please try again.");
    else if (IsUpdateConflict(e.Message()))
      dialogs.ShowMessage("Another till changed this client at the same time. The client was not saved. Please try again.");
    else
      dialogs.ShowMessage("The client was not saved. Please try again.\n" + e.Message());
    return false;
  }
  // Reached only when the unit succeeded, so after a failure r carries no id or GUID of rows that
  // were not kept.
  r = saved;
  r.CID = id;
  // The sync is requested after the unit has ended, when the new rows are in place, and is skipped
  // when no hook is installed.
  if (MainForm && MainForm->fAutoSyncActive && TCashFormHooks::DoAutoSync) TCashFormHooks::DoAutoSync("clients");
  return true;
}

bool Load_Client(const QSqlDatabase& db, int cid, RClientRecord& r) {
  QSqlQuery d = ExecSql(db,
                        "select GUID, COMPANY, REGISTEREDNAME, TYPEOFBUSINESS, VATREGNO, COREGNO, LIQUORLICENSE, "
                        "WEBADDRESS, DATEEST, TITLE, INITIALS, FIRSTNAME, LASTNAME, IDNUMBER, EMPLOYER, DATEOFBIRTH, "
                        "TEL, FAX, CELL, EMPLOYERTEL, EMAIL, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, "
                        "POSTALADDRESS, CITYPA, POSTALCODEPA, STATE, ZIPCODE, COUNTRY, VIEWADDRESS, ACCNUMBER, "
                        "PRICECAT, CDISC, STARTDATE, APPLYVOLUME, APPLYLOYALTY, WH_GUID "
                        "from CLIENTDETAILS where CLIENTID = ?",
                        {cid});
  if (!d.next()) return false;
  // One running index walks the select list, so the reads below must keep its column order. The
  // comma operator works from left to right, which makes several reads in one statement reliable.
  int i = 0;
  const auto s = [&] { return d.value(i++).toString(); };
  // A date the row leaves empty keeps what the record holds (today's date for the start dates).
  const auto dt = [&] { return d.value(i++).toDate(); };
  const auto keep = [](QDate& field, const QDate& v) { if (v.isValid()) field = v; };
  r.CID = cid;
  r.GUID = s();
  r.Company = s(), r.RegisteredName = s(), r.TypeOfBusiness = s(), r.VatRegNo = s(), r.CoRegNo = s();
  r.LiquorLicense = s(), r.WebAddress = s();
  keep(r.DateEst, dt());
  r.Title = s(), r.Initials = s(), r.FirstName = s(), r.LastName = s(), r.IdNumber = s(), r.Employer = s();
  r.DateOfBirth = dt();
  r.Tel = s(), r.Fax = s(), r.Cell = s(), r.EmployerTel = s(), r.Email = s().trimmed();
  r.PhysicalAddress = s(), r.Building = s(), r.CityPH = s(), r.PostalCodePH = s(), r.PostalAddress = s();
  r.CityPA = s(), r.PostalCodePA = s(), r.State = s(), r.ZipCode = s(), r.Country = s();
  r.ViewAddress = d.value(i++).toInt();
  r.AccNumber = s();
  r.PriceCat = d.value(i++).toInt();
  r.Discount = Currency::FromDouble(d.value(i++).toDouble()).Format(2);
  keep(r.StartDate, dt());
  r.ApplyVolume = d.value(i++).toBool();
  r.ApplyLoyalty = d.value(i++).toBool();
  r.WH_GUID = s();

  QSqlQuery b = ExecSql(db,
                        "select first 1 BANKNAME, ACCOUNTTYPE, BRANCHCODE, ACCOUNTNUMBER from CLIENTBANK "
                        "where CLIENTID = ? and \"KEY\" = 1 order by BANKID",
                        {cid});
  if (b.next()) {
    r.BankName = b.value(0).toString(), r.BankAccountType = b.value(1).toString();
    r.BranchCode = b.value(2).toString(), r.BankAccountNumber = b.value(3).toString();
  }
  QSqlQuery a = ExecSql(db,
                        "select first 1 ACCOUNTTYPE, DAYACCOUNT, CHARGEVAT, CREDITLIMIT, STARTDATE, STATUS "
                        "from CLIENTACCOUNTS where CLIENTID = ? order by ACCOUNTID",
                        {cid});
  if (a.next()) {
    // Any stored type other than COD becomes ACCOUNT, so the editor's two-item box can show it.
    r.AccountType = a.value(0).toString().trimmed().toUpper() == QLatin1String("COD") ? "COD" : "ACCOUNT";
    r.Terms = a.value(1).toString();
    r.ChargeVat = a.value(2).toBool() ? "yes" : "no";
    r.CreditLimit = Currency::FromVariant(a.value(3)).ToString();
    if (a.value(4).toDate().isValid()) r.AccountStartDate = a.value(4).toDate();
    r.Status = a.value(5).toString();
  }
  return true;
}

std::optional<QDate> DateFromIdNumber(const QString& idNumber, const QDate& today) {
  const QString id = idNumber.trimmed();
  if (id.size() < 6) return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    parts[i] = id.mid(i * 2, 2).toInt(&ok);
    // toInt alone would take a sign, letting "+1" pass for 1, so both characters must be digits
    // too.
    if (!ok || !id[i * 2].isDigit() || !id[i * 2 + 1].isDigit()) return std::nullopt;
  }
  // With a current year ending in 30, 31 gives 1931 and 30 gives 2030, because an equal year is
  // not after the current one.
  const int year = parts[0] > today.year() % 100 ? 1900 + parts[0] : 2000 + parts[0];
  // QDate settles whether month and day exist: "310230" asks for 30 February and yields nothing.
  const QDate d(year, parts[1], parts[2]);
  if (!d.isValid()) return std::nullopt;
  return d;
}

// There is no where clause, so each client row is written even if it is upper case already. Null
// columns stay null.
void MakeAllUppercase(const QSqlDatabase& db) {
  ExecSql(db,
          "update CLIENTDETAILS set COMPANY = upper(COMPANY), REGISTEREDNAME = upper(REGISTEREDNAME), "
          "TYPEOFBUSINESS = upper(TYPEOFBUSINESS), WEBADDRESS = upper(WEBADDRESS), FIRSTNAME = upper(FIRSTNAME), "
          "LASTNAME = upper(LASTNAME), INITIALS = upper(INITIALS), TITLE = upper(TITLE), EMPLOYER = upper(EMPLOYER), "
          "PHYSICALADDRESS = upper(PHYSICALADDRESS), BUILDING = upper(BUILDING), CITYPH = upper(CITYPH), "
          "POSTALADDRESS = upper(POSTALADDRESS), CITYPA = upper(CITYPA), STATE = upper(STATE), "
          "ZIPCODE = upper(ZIPCODE), COUNTRY = upper(COUNTRY)");
}

}  // namespace clients
