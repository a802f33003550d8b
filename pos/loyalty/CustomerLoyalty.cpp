/*
 * Reads and writes loyalty clients, their notes and their past sale lines with SQL. Functions that
 * take a database handle run their statements on it and leave committing to the caller, so a set
 * of writes belongs inside one RunUnit call, which also turns failures into messages for the
 * cashier. The client look-up is different: it takes the main connection itself and hands the
 * search to the shared client search. Adding and saving a client both go through ApplyNamingRule,
 * so the stored names follow the same rule either way. Nothing is remembered here between calls.
 */
#include "pos/loyalty/CustomerLoyalty.h"

#include <QtSql/QSqlQuery>

#include "pos/core/MainUnit.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "pos/clients/ClientSearch.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace loyalty {

void RunUnit(const std::function<void(const QSqlDatabase& db)>& work, const QString& method) {
  // Checked before the try, because the handler below reads the link state through this same
  // pointer.
  if (!dmDBConnection) throw ELoyaltyWrite("There is no store database connection.");
  try {
    RunWriteUnit(work);
  } catch (const ELoyaltyWrite&) {
    // ELoyaltyWrite is itself a platform::Exception, so it has to be caught first. Otherwise a
    // message thrown inside the work, such as the one in InsertClient, would be logged and wrapped
    // in a second "Nothing was saved".
    throw;
  } catch (const platform::Exception& e) {
    // The original error text is kept in the log, since the lost-link and conflict messages below
    // leave it out.
    if (MainForm) MainForm->LogError(e.Message(), -1, method);
    // The link is tested before the conflict, so with a dead connection the cashier reads about
    // the link whatever the error text says.
    if (dmDBConnection->QueltoDBConnection.LinkLost())
      throw ELoyaltyWrite(QString(kLostLinkMessage) + "\nNothing was saved. Please try again.");
    if (IsUpdateConflict(e.Message()))
      throw ELoyaltyWrite("Another till changed this client at the same time. Nothing was saved. Please try again.");
    throw ELoyaltyWrite("Nothing was saved. Please try again.\n" + e.Message());
  }
}

namespace {

QString Text(const QSqlQuery& q, int i) { return q.value(i).toString(); }

}  // namespace

// ---- the client look-up ----

RClientFound SearchStoreClient(const RClientSearch& search, promotions::TComboArray& rules) {
  RClientFound r;
  // The struct starts at -1, while 0 means "none found". Setting it and the text first lets both
  // early returns hand back a complete answer.
  r.ClientID = 0;
  r.Info = kNoInfoFound;
  if (!dmDBConnection) return r;
  // The till's one look-up, with the voucher entitlement of the rules given.
  const clients::RClientSearch in{search.ThisClientID, search.Cell, search.Email, search.Card, search.ClearDetails};
  clients::REntitlementTexts texts;
  // Either window may be absent; the voucher texts then simply lack the currency symbol or the
  // company name.
  texts.Symbol = CashForm ? CashForm->gCurrency.TheSymbol : QString();
  texts.Company = MainForm ? MainForm->Get_CompInfo("company") : QString();
  clients::RClientFound f;
  // An id below 1 counts as not found even when the search itself reports success.
  if (!clients::SearchForClient(dmDBConnection->QueltoDBConnection.Db(), in, rules, texts, f) || f.pClientID < 1)
    return r;
  r.ClientID = f.pClientID;
  r.Info = f.pInfo;
  r.ApplyLoyalty = f.pApplyLoyalty;
  r.Sold = f.pSold;
  r.VoucherTotal = f.pVoucherTotal;
  r.DiscVoucherCount = f.pDiscVoucherCount;
  r.GetVoucher_Count = f.pGetVoucher_Count;
  r.BucketVoucher = f.pBucketVoucher;
  r.Bucket = f.pBucket;
  r.BucketDiff = f.p_BucketDiff;
  r.SendSMS = f.pSendSMS;
  r.ApplyVoucher = f.pApplyVoucher;
  r.SMS_Message = f.pSMS_Message;
  // Without ClearDetails the price category stays at its default 1 and the discount stays empty,
  // so neither may be read as the client's own value.
  if (search.ClearDetails) {
    r.Name = f.pAddName;
    r.Cell = f.pAddCell;
    r.Email = f.pAddEmail;
    r.PriceCat = f.pPriceCat;
    r.Discount = f.pDiscount;
    r.IDNumber = f.pIDNumber;
    r.Card = f.pCardNo;
    r.Building = f.pBuilding;
    r.Address = f.pAddress;
    r.City = f.pCity;
    r.Code = f.pCode;
    r.ClientType = f.pClientType;
    r.PointOfContact = f.pPointOfContact;
    r.AccNumber = f.pAccNumber;
    r.GUID = f.pClientGUID;
  }
  return r;
}

// ---- adding and saving a client ----

RNames ApplyNamingRule(const RClientEntry& entry, const RNames& stored, const QDateTime& now, bool companyFromName) {
  RNames n = stored;
  const QString name = entry.Name.trimmed().toUpper();
  if (!name.isEmpty()) {
    // Stored "Ann" and "Lee" against an entered " ann lee " compare equal, and the stored spelling
    // is kept. With an empty first name the stored side is " LEE", which differs from "LEE"; the
    // split below then gives the same last name again, in upper case.
    if (name != (stored.FirstName + " " + stored.LastName).toUpper()) {
      const int blank = name.indexOf(' ');
      // Without a blank the whole name is the last name.
      n.FirstName = blank < 0 ? QString() : name.left(blank + 1).trimmed();
      // "ANNA MARIA SMITH" has its first blank at 4, giving "ANNA" and "MARIA SMITH".
      n.LastName = blank < 0 ? name : name.mid(blank).trimmed();
      if (n.LastName.isEmpty()) n.LastName = n.FirstName;
      if (companyFromName && n.Company.trimmed().isEmpty()) n.Company = name;
    }
    return n;
  }
  // First and last name stay as stored here; only the company is made up. The first box that is
  // not blank wins, and the text is cut before it is trimmed, so leading blanks use up part of the
  // length. With all boxes blank, 5 March at 14:07:09 gives "Loyalty Client: 0305140709".
  if (!entry.Cell.trimmed().isEmpty()) n.Company = entry.Cell.left(20).toUpper().trimmed();
  else if (!entry.Email.trimmed().isEmpty()) n.Company = entry.Email.left(20).toUpper().trimmed();
  else if (!entry.Card.trimmed().isEmpty()) n.Company = "Loyalty Client: " + entry.Card.left(60).toUpper().trimmed();
  else n.Company = "Loyalty Client: " + now.toString("MMddHHmmss");
  return n;
}

int DefaultClientPriceCat(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select CLIENTPRICECAT from YOURINFO where YOURKEY = 1");
  // A missing company row and a null column both fall back to 1.
  if (!q.next() || q.value(0).isNull()) return 1;
  const int cat = q.value(0).toInt();
  // A stored 4 is kept, while 0 or 5 becomes 1.
  return cat >= 1 && cat <= 4 ? cat : 1;
}

int InsertClient(const QSqlDatabase& db, const RClientEntry& entry, int userId, const QDateTime& now) {
  // There are no stored names yet, and with false a client entered by name keeps a blank company.
  const RNames names = ApplyNamingRule(entry, {}, now, false);
  const QString cell = entry.Cell.left(20).trimmed();
  // Values are bound by position, so a new column needs its place in the column list, the values
  // and the bound list alike. TEL gets "021" only when there is no cell number, so a new row never
  // has both blank.
  QSqlQuery q = ExecSql(
      db,
      "insert into CLIENTDETAILS (CLIENTID, GUID, APPLYVOLUME, APPLYLOYALTY, CDISC, PRICECAT, VIEWADDRESS, DATEOFBIRTH, "
      "DATEEST, STARTDATE, LASTUPDATED, USERID, ACCNUMBER, REGISTEREDNAME, TYPEOFBUSINESS, VATREGNO, LIQUORLICENSE, "
      "COREGNO, WEBADDRESS, INITIALS, TITLE, TEL, FAX, EMPLOYERTEL, EMPLOYER, IDNUMBER, POSTALADDRESS, CITYPA, "
      "POSTALCODEPA, STATE, ZIPCODE, COUNTRY, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, CLIENTTYPE, "
      "POINTOFCONTACT, CELL, EMAIL, ATT_1, FIRSTNAME, LASTNAME, COMPANY) values (-1, ?, true, true, 0, ?, 0, ?, ?, "
      "?, ?, ?, '', '', '', '', '', '', '', '', '', ?, '', '', '', '', '', '', '', '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?) returning CLIENTID",
      {entry.GUID, DefaultClientPriceCat(db), QDate(1899, 12, 30), now.date(), now.date(), now, userId,
       cell.isEmpty() ? QStringLiteral("021") : QString(), entry.Street, entry.Building, entry.City, entry.Code,
       entry.ClientType, entry.PointOfContact, cell, entry.Email.left(50).trimmed(), entry.Card.left(60).trimmed(),
       names.FirstName, names.LastName, names.Company});
  if (!q.next()) throw ELoyaltyWrite("The new client was not stored. Please try again.");
  // The id used from here on is the one the database returns, not the -1 that was sent.
  const int id = q.value(0).toInt();
  // The account needs the new id, so it comes second. An account already present for that id is
  // left alone.
  if (!ExecSql(db, "select first 1 1 from CLIENTACCOUNTS where CLIENTID = ?", {id}).next())
    ExecSql(db,
            "insert into CLIENTACCOUNTS (ACCOUNTID, ACCOUNTBALANCE, ACCOUNTTYPE, CLIENTID, DAYACCOUNT, CHARGEVAT, "
            "CREDITLIMIT, STARTDATE, STATUS) values (-1, 0, 'COD', ?, 0, true, 0, ?, 'Active')",
            {id, now.date()});
  return id;
}

bool UpdateClient(const QSqlDatabase& db, int clientId, const RClientEntry& entry, int userId, const QDateTime& now) {
  // Locks the row, so that two tills saving the same client take turns.
  QSqlQuery q = ExecSql(db,
                        "select FIRSTNAME, LASTNAME, COMPANY, TEL from CLIENTDETAILS where CLIENTID = ? with lock",
                        {clientId});
  // The row is gone, so nothing is written and the caller learns it from the result.
  if (!q.next()) return false;
  const RNames stored{Text(q, 0), Text(q, 1), Text(q, 2)};
  // The names are worked out from values read under the lock, so another till cannot change them
  // before the update.
  const RNames names = ApplyNamingRule(entry, stored, now, true);
  const QString cell = entry.Cell.left(20).trimmed();
  // A stored telephone number is written back unchanged; "021" steps in only when cell and
  // telephone are both blank.
  QString tel = Text(q, 3);
  if (cell.isEmpty() && tel.trimmed().isEmpty()) tel = QStringLiteral("021");
  ExecSql(db,
          "update CLIENTDETAILS set LASTUPDATED = ?, USERID = ?, PHYSICALADDRESS = ?, BUILDING = ?, CITYPH = ?, "
          "POSTALCODEPH = ?, CELL = ?, EMAIL = ?, ATT_1 = ?, CLIENTTYPE = ?, POINTOFCONTACT = ?, FIRSTNAME = ?, "
          "LASTNAME = ?, COMPANY = ?, TEL = ? where CLIENTID = ?",
          {now, userId, entry.Street, entry.Building, entry.City, entry.Code, cell, entry.Email.left(50).trimmed(),
           entry.Card.left(60).trimmed(), entry.ClientType.trimmed(), entry.PointOfContact.trimmed(), names.FirstName,
           names.LastName, names.Company, tel, clientId});
  return true;
}

void TouchClient(const QSqlDatabase& db, int clientId, const QDateTime& now) {
  ExecSql(db, "update CLIENTDETAILS set LASTUPDATED = ? where CLIENTID = ?", {now, clientId});
}

std::optional<RClientKey> FindClientByGuid(const QSqlDatabase& db, const QString& guid) {
  // Both sides are put in upper case. If two clients share a GUID, the lowest CLIENTID is taken
  // each time.
  QSqlQuery q = ExecSql(db, "select first 1 CLIENTID, CDISC, PRICECAT from CLIENTDETAILS where upper(GUID) = ? "
                            "order by CLIENTID",
                        {guid.trimmed().toUpper()});
  if (!q.next()) return std::nullopt;
  // A null price category reads as 1 and a null discount as 0.
  return RClientKey{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).isNull() ? 1 : q.value(2).toInt()};
}

// ---- notes ----

QList<RNote> ClientNotes(const QSqlDatabase& db, int clientId) {
  QList<RNote> notes;
  // Notes created at the same moment fall back on the higher CN_ID first, which keeps their order
  // steady.
  QSqlQuery q = ExecSql(db,
                        "select CN_ID, CN_DATECREATED, CN_LASTUPDATED, CN_NOTE from CLIENTNOTE where CN_CLIENTID = ? "
                        "order by CN_DATECREATED desc, CN_ID desc",
                        {clientId});
  while (q.next())
    notes << RNote{q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toDateTime(), q.value(3).toString()};
  return notes;
}

int InsertNote(const QSqlDatabase& db, int clientId, const QString& text, const QDateTime& now) {
  QSqlQuery q = ExecSql(db,
                        "insert into CLIENTNOTE (CN_ID, CN_NOTE, CN_DATECREATED, CN_LASTUPDATED, CN_CLIENTID) "
                        "values (-1, ?, ?, ?, ?) returning CN_ID",
                        {text, now, now, clientId});
  return q.next() ? q.value(0).toInt() : 0;
}

bool UpdateNote(const QSqlDatabase& db, int noteId, const QString& text, const QDateTime& now) {
  return ExecSql(db, "update CLIENTNOTE set CN_NOTE = ?, CN_LASTUPDATED = ? where CN_ID = ?", {text, now, noteId})
             .numRowsAffected() == 1;
}

// ---- the purchase history ----

QList<QVariantList> ClientHistory(const QSqlDatabase& db, int clientId, int limit) {
  // Each period is ordered inside its own derived table, so FIRST keeps that period's newest lines.
  const QString half =
      "select * from (select first %1 o.OPENTABLEID, o.INVDATESTAMP, p.PRODUCTSSOLDID, p.PRODUCTNAME, "
      "p.INVDESCRIPTION, cast(s.QUANTITY as double precision) as QUANTITY, s.TOTAL from CLIENTTRANS t "
      "join CLIENTDETAILS c on c.CLIENTID = t.CLIENTID join %2 o on o.OPENTABLEID = t.OPENTABLEID "
      "join %3 s on s.OPENTABLEID = o.OPENTABLEID join %4 p on p.PRODUCTSSOLDID = s.PRODUCTSSOLDID "
      "where c.CLIENTID = ? order by o.INVDATESTAMP desc, s.PSLINKID desc)";
  // A negative limit becomes 0 and yields no lines. The limit applies to each period, so 100 can
  // return up to 200 rows.
  const QString n = QString::number(std::max(0, limit));
  // The final sort names its column by number; 2 is INVDATESTAMP in both halves.
  const QString sql = half.arg(n, "OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + " union all " +
                      half.arg(n, "OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " order by 2 desc";
  QList<QVariantList> rows;
  // One id for each half of the union.
  QSqlQuery q = ExecSql(db, sql, {clientId, clientId});
  while (q.next()) {
    QVariantList row;
    // Values are copied by position, so kHistoryFields must keep the same order as the select
    // list.
    for (int i = 0; i < kHistoryFields.size(); ++i) row << q.value(i);
    rows << row;
  }
  return rows;
}

void RenameSoldProduct(const QSqlDatabase& db, int productsSoldId, int saleId, const QString& name,
                       const QDateTime& now) {
  // The caller need not know which period holds the sale: an update that matches no row changes
  // nothing.
  ExecSql(db, "update PRODUCTSSOLD set PRODUCTNAME = ? where PRODUCTSSOLDID = ?", {name, productsSoldId});
  ExecSql(db, "update PRODUCTSSOLDTEMP set PRODUCTNAME = ? where PRODUCTSSOLDID = ?", {name, productsSoldId});
  ExecSql(db, "update OPENTABEL set LASTUPDATE = ? where OPENTABLEID = ?", {now, saleId});
  ExecSql(db, "update OPENTABLETEMP set LASTUPDATE = ? where OPENTABLEID = ?", {now, saleId});
}

}  // namespace loyalty
