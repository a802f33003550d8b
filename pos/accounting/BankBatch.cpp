/*
 * Keeps a batch of bank lines and posts it to the books: rows are checked as they are edited or
 * built from statement values, stored as a JSON file, then written as supplier payments, client
 * payments or plain cash book entries. A row's PaymentPosted time is the shared state: once it is
 * valid, the checks and the posting pass the row over. LineKey ties a row to its BANKBATCHLINE
 * record, which is how a repeated run recognises what is already in the books. Posting results
 * stay apart from the rows until the database work has ended, and only then are rows marked and
 * reported.
 */
#include "pos/accounting/BankBatch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/frmImport.h"
#include "pos/analysis/CodeImports.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/clients/ClientPayment.h"
#include "pos/core/WriteUnit.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"
#include "shared/DBConnectionModU.h"

namespace accounting {

// The supplier and client texts are the same ones LoadBatchOrigins puts in SubType and at the
// front of SubID. An unknown type gives an empty text.
QString BatchTypeText(int pTypeID) {
  switch (pTypeID) {
    case kBatchSupplier: return QStringLiteral("Supl");
    case kBatchClient: return QStringLiteral("Cust");
    case kBatchLedger: return QStringLiteral("GL");
    default: return {};
  }
}

// Clients and suppliers share one list, so the ID carries its kind in front: client 12 becomes
// "Cust12" and supplier 12 "Supl12", which keeps equal numbers from the two tables apart.
QList<RBatchOrigin> LoadBatchOrigins(const QSqlDatabase& db) {
  QList<RBatchOrigin> origins;
  QSqlQuery q = ExecSql(db,
                        "select 'Cust' || CLIENTID, 'Cust', trim(coalesce(COMPANY, '')), trim(coalesce(FIRSTNAME, '')), "
                        "trim(coalesce(LASTNAME, '')) from CLIENTDETAILS "
                        "union all select 'Supl' || SUPPLIERID, 'Supl', trim(coalesce(COMPANYNAME, '')), '', '' "
                        "from SUPPLIER");
  while (q.next()) {
    // Empty name parts are left out before joining, so a client with just a last name gets no
    // leading blanks.
    QStringList parts;
    for (int i = 2; i <= 4; ++i)
      if (!q.value(i).toString().isEmpty()) parts << q.value(i).toString();
    origins.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), parts.join(' ')});
  }
  // Clients come before suppliers because "Cust" sorts before "Supl"; within a kind the names sort
  // without regard to case.
  std::sort(origins.begin(), origins.end(), [](const RBatchOrigin& a, const RBatchOrigin& b) {
    return a.SubType != b.SubType ? a.SubType < b.SubType : a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  return origins;
}

// Skips the four-letter kind, so "Supl27" gives 27. The "-1" of a ledger line is shorter than that
// and gives 0.
int GetSubIDNumber(const QString& pSubID) { return pSubID.mid(4).trimmed().toInt(); }

// Needs an exact match on SubID and returns an empty text when there is none, which
// MissingOriginsMessage reads as an origin that has gone.
QString OriginText(const QList<RBatchOrigin>& pOrigins, const QString& pSubID) {
  for (const RBatchOrigin& o : pOrigins)
    if (o.SubID == pSubID) return o.Text();
  return {};
}

namespace {
// Ledger lines carry "-1" as their SubID and new rows an empty one; both mean that no client or
// supplier is chosen.
bool HasOrigin(const RBatchRow& r) { return !r.SubID.isEmpty() && r.SubID != QLatin1String("-1"); }
}  // namespace

QString MissingOriginsMessage(const QList<RBatchRow>& pRows, const QList<RBatchOrigin>& pOrigins) {
  QStringList lines;
  for (int i = 0; i < pRows.size(); ++i) {
    const RBatchRow& r = pRows[i];
    if (r.PaymentPosted.isValid() || !HasOrigin(r)) continue;
    if (OriginText(pOrigins, r.SubID).isEmpty()) lines << QString::number(i + 1);
  }
  if (lines.isEmpty()) return {};
  return "The transaction origin of line" + QString(lines.size() > 1 ? "s " : " ") + lines.join(", ") +
         " is no longer on file. Choose it again before you process the batch.";
}

// Fills in what follows from the cell just edited, changing pRow in place. The return value is an
// error text, or empty when the edit stands; pPicked matters for the Origin column and pVat for
// the two amount columns.
QString CheckBatchRow(RBatchRow& pRow, TBatchColumn pColumn, const RBatchOrigin* pPicked, const QDate& pToday,
                      const std::function<Currency(int, Currency)>& pVat) {
  switch (pColumn) {
    case TBatchColumn::Date:
      // A date on a row with neither type nor origin makes it a bank charges line. An account or
      // description that is already there is kept.
      if (!pRow.TypeID && !HasOrigin(pRow)) {
        pRow.TypeID = kBatchLedger;
        if (!pRow.AccountID) pRow.AccountID = kBankChargesAccount;
        if (pRow.Description.trimmed().isEmpty()) pRow.Description = QStringLiteral("Bank charges");
      }
      break;
    case TBatchColumn::Type:
      // Choosing a type resets the account to that type's default, replacing one picked earlier.
      // For a ledger line the origin is cleared as well.
      if (pRow.TypeID == kBatchLedger) {
        pRow.AccountID = kBankChargesAccount;
        pRow.SubID = QStringLiteral("-1");
      } else if (pRow.TypeID == kBatchSupplier) {
        pRow.AccountID = kSuppliersAccount;
      } else if (pRow.TypeID == kBatchClient) {
        pRow.AccountID = kClientsAccount;
      }
      if (pRow.Date.isNull()) pRow.Date = pToday;
      break;
    case TBatchColumn::Origin:
      if (pRow.Date.isNull()) pRow.Date = pToday;
      // With no origin picked, just the missing date is filled in. Otherwise the origin's kind
      // decides type and account together, so the three agree, while a description already typed
      // stays.
      if (pPicked) {
        pRow.SubID = pPicked->SubID;
        const bool client = pPicked->SubType == QLatin1String("Cust");
        pRow.TypeID = client ? kBatchClient : kBatchSupplier;
        pRow.AccountID = client ? kClientsAccount : kSuppliersAccount;
        if (pRow.Description.trimmed().isEmpty())
          pRow.Description = (client ? "Receive payment from " : "Make payment to ") + pPicked->Text();
      }
      break;
    case TBatchColumn::Recieved:
    case TBatchColumn::Payment:
      // An accepted line has one of the two amounts at zero, so their sum is the amount the tax is
      // worked out on. An unset account is passed as 0, and without pVat the row keeps the VAT it
      // has.
      if (pVat) pRow.VAT = pVat(pRow.AccountID.value_or(0), pRow.Recieved + pRow.Payment).Rounded(4);
      // One line is money in or money out, never both.
      if (!pRow.Recieved.IsZero() && !pRow.Payment.IsZero())
        return QStringLiteral("A line is either Recieved or Payment, not both");
      break;
    default:
      break;
  }
  return {};
}

// Returns the first rule the row breaks, in this order, or an empty text when it can be posted. It
// reads the row without filling anything in.
QString BatchRowError(const RBatchRow& r) {
  if (r.Date.isNull()) return QStringLiteral("Set a date for your batch transaction");
  if (!r.TypeID)
    return QStringLiteral("Type is required - Cust, Supl or GL. Try re-selecting a transaction origin or set your date");
  if ((r.TypeID == kBatchSupplier || r.TypeID == kBatchClient) && !HasOrigin(r))
    return QStringLiteral("Select and Supplier");
  if (!r.AccountID) return QStringLiteral("Select an Account");
  if (r.Description.trimmed().isEmpty()) return QStringLiteral("A Description is required");
  if (!r.Recieved.IsZero() && !r.Payment.IsZero())
    return QStringLiteral("A line is either Recieved or Payment, not both");
  // Rows with both amounts were turned away just above, so a zero sum here means that neither was
  // entered.
  if ((r.Recieved + r.Payment).IsZero()) return QStringLiteral("Enter a transaction amount");
  return {};
}

// Stops at the first bad row and puts its index, counted from 0, in pBadRow; -1 there goes with an
// empty result. Posted rows are not checked again.
QString CheckBatch(const QList<RBatchRow>& pRows, int& pBadRow) {
  for (int i = 0; i < pRows.size(); ++i) {
    if (pRows[i].PaymentPosted.isValid()) continue;
    const QString error = BatchRowError(pRows[i]);
    if (!error.isEmpty()) {
      pBadRow = i;
      return "Please fix the errors in your batch\n" + error;
    }
  }
  pBadRow = -1;
  return {};
}

namespace {
// An amount as the regional settings write it: grouping left out, their decimal mark as the point.
std::optional<Currency> LocaleAmount(const QString& pText, const QLocale& pLocale) {
  QString t = pText.trimmed();
  // Grouping has to go before the decimal mark is changed. With a point for grouping and a comma
  // for decimals, "1.234,50" becomes "1234,50" and then "1234.50"; the other way round, the new
  // decimal point would be removed too.
  t.remove(pLocale.groupSeparator());
  if (pLocale.decimalPoint() != QLatin1String(".")) t.replace(pLocale.decimalPoint(), QLatin1String("."));
  return Currency::Parse(t);
}
}  // namespace

// Appends one ledger line from the texts of a statement line. The row is added even when the
// amount can't be read: it then has no amount, the returned text says why, and BatchRowError holds
// it back until one is entered.
QString ImportBatchData(QList<RBatchRow>& pRows, const QString& pDescription, const QString& pReference,
                        const QString& pDate, const QString& pAmount, const QString& pFormat, const QLocale& pLocale,
                        const QDateTime& pNow) {
  QString result;
  RBatchRow row;
  // Statement values longer than the batch's fields are cut to them.
  if (!pDescription.isEmpty()) row.Description = pDescription.left(100);
  if (!pReference.isEmpty()) row.Reference = pReference.left(80);
  // A statement line without a date takes the day of pNow.
  row.Date = pDate.isEmpty() ? pNow.date() : ParseStatementDate(pDate, pFormat, pLocale, pNow).date();
  if (!pAmount.isEmpty()) {
    if (const auto amount = LocaleAmount(pAmount, pLocale)) {
      // The sign picks the column: 120.00 is stored as Recieved 120.00, and -45.00 as Payment
      // 45.00. Zero leaves both columns empty.
      if (*amount > Currency()) row.Recieved = *amount;
      else if (*amount < Currency()) row.Payment = -*amount;
    } else {
      result = "Amount is not in the correct format: " + pAmount;
    }
  }
  // Imported lines start as bank charges without an origin, the same defaults that CheckBatchRow
  // gives a ledger line.
  row.TypeID = kBatchLedger;
  row.AccountID = kBankChargesAccount;
  row.SubID = QStringLiteral("-1");
  row.LineKey = QUuid::createUuid().toString();
  pRows.append(row);
  return result;
}

// Adds up the whole batch, rows already posted included.
RBatchTotals BatchTotals(const QList<RBatchRow>& pRows) {
  RBatchTotals t;
  for (const RBatchRow& r : pRows) {
    t.Received += r.Recieved;
    t.Payment += r.Payment;
  }
  return t;
}

// Gives a key to the rows that lack one and returns true if it gave any. An existing key must not
// change, because PostBatch looks it up in BANKBATCHLINE to tell whether the line has been posted.
bool KeyBatchLines(QList<RBatchRow>& pRows) {
  bool given = false;
  for (RBatchRow& r : pRows) {
    if (!r.LineKey.isEmpty()) continue;
    r.LineKey = QUuid::createUuid().toString();
    given = true;
  }
  return given;
}

// ---- the batch file ----

QString BatchFilePath() { return platform::UserDataFolder() + QStringLiteral("BankBatch.json"); }

namespace {
// These names are written to the file as its column header, in the order in which SaveBatch writes
// a row's values. A change to one order needs the same change to the other. LoadBatch refuses a
// file that lacks one of them.
const char* const kFields[] = {"ID",        "TypeID",   "AccountID", "VATID", "SubID", "Date",
                               "Reference", "Description", "Recieved", "Payment", "VAT", "Notes", "PaymentPosted"};
// Files written before lines had keys lack this one; their lines are keyed when next posted.
const char* const kLineKey = "LineKey";
// An unset type or account is stored as JSON null and comes back unset, so it stays distinct from
// 0.
QJsonValue Optional(const std::optional<int>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
std::optional<int> Optional(const QJsonValue& v) {
  return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
}
// Amounts are kept as text, which spares them a trip through floating point. Text that can't be
// read counts as zero.
Currency Money(const QJsonValue& v) { return Currency::Parse(v.toString()).value_or(Currency()); }
}  // namespace

namespace {
// The marks lie beside the batch file, under its name with ".posted" added.
QString MarksPath(const QString& pPath) { return pPath + QStringLiteral(".posted"); }
}  // namespace

// Records one posted line by appending its index and time, which avoids rewriting the whole batch.
// The index is a position in the rows as last saved, so the rows must not be reordered, added to
// in the middle or removed between that save and this call.
void MarkBatchLinePosted(const QString& pPath, int pIndex, const QDateTime& pWhen) {
  QFile marks(MarksPath(pPath));
  if (!marks.open(QIODevice::Append | QIODevice::Text))
    throw platform::Exception("The batch could not be saved: " + marks.errorString());
  marks.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  marks.write(QString("%1\t%2\n").arg(pIndex).arg(pWhen.toString(Qt::ISODateWithMs)).toUtf8());
  marks.flush();
}

void SaveBatch(const QString& pPath, const QList<RBatchRow>& pRows) {
  // An empty batch is stored as no file at all. Its marks go too, or they would be applied by
  // index to the next batch saved under this path.
  if (pRows.isEmpty()) {
    QFile::remove(pPath);
    QFile::remove(MarksPath(pPath));
    return;
  }
  QJsonArray fields, rows;
  for (const char* f : kFields) fields.append(QString::fromLatin1(f));
  fields.append(QString::fromLatin1(kLineKey));
  for (const RBatchRow& r : pRows) {
    // The values follow kFields one for one, with the line key last to match the name appended
    // after them.
    rows.append(QJsonArray{r.ID, Optional(r.TypeID), Optional(r.AccountID), r.VATID, r.SubID,
                           r.Date.isNull() ? QJsonValue() : QJsonValue(r.Date.toString(Qt::ISODate)), r.Reference,
                           r.Description, r.Recieved.ToString(), r.Payment.ToString(), r.VAT.ToString(), r.Notes,
                           r.PaymentPosted.isValid() ? QJsonValue(r.PaymentPosted.toString(Qt::ISODateWithMs))
                                                     : QJsonValue(),
                           r.LineKey});
  }
  QDir().mkpath(QFileInfo(pPath).absolutePath());
  // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
  // leaves the earlier batch whole.
  QSaveFile file(pPath);
  if (!file.open(QIODevice::WriteOnly))
    throw platform::Exception("The batch could not be saved: " + file.errorString());
  file.write(QJsonDocument(QJsonObject{{"fields", fields}, {"rows", rows}}).toJson(QJsonDocument::Compact));
  // A failed commit throws before the marks are removed, so the earlier file keeps the marks that
  // belong to it.
  if (!file.commit()) throw platform::Exception("The batch could not be saved: " + file.errorString());
  // The rows written carry every mark.
  QFile::remove(MarksPath(pPath));
  QFile::setPermissions(pPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Gives an empty list when the file can't be opened, is larger than 64 MiB or lacks a required
// field; nothing is thrown. Marks added since the last save are then laid over the rows.
QList<RBatchRow> LoadBatch(const QString& pPath) {
  QFile file(pPath);
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024) return {};
  const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonArray fields = doc.value("fields").toArray();
  // Values are found by field name through this map, so the column order in the file is free to
  // differ from kFields.
  QHash<QString, int> at;
  for (int i = 0; i < fields.size(); ++i) at.insert(fields[i].toString(), i);
  for (const char* f : kFields)
    if (!at.contains(QString::fromLatin1(f))) return {};
  QList<RBatchRow> rows;
  for (const QJsonValue& v : doc.value("rows").toArray()) {
    const QJsonArray a = v.toArray();
    const auto get = [&](const char* f) { return a.at(at.value(QString::fromLatin1(f))); };
    RBatchRow r;
    r.ID = get("ID").toInt();
    r.TypeID = Optional(get("TypeID"));
    r.AccountID = Optional(get("AccountID"));
    r.VATID = get("VATID").toInt();
    r.SubID = get("SubID").toString();
    r.Date = QDate::fromString(get("Date").toString(), Qt::ISODate);
    r.Reference = get("Reference").toString();
    r.Description = get("Description").toString();
    r.Recieved = Money(get("Recieved"));
    r.Payment = Money(get("Payment"));
    r.VAT = Money(get("VAT"));
    r.Notes = get("Notes").toString();
    r.PaymentPosted = QDateTime::fromString(get("PaymentPosted").toString(), Qt::ISODateWithMs);
    if (at.contains(QString::fromLatin1(kLineKey))) r.LineKey = get(kLineKey).toString();
    rows.append(r);
  }
  QFile marks(MarksPath(pPath));
  if (marks.open(QIODevice::ReadOnly | QIODevice::Text)) {
    while (!marks.atEnd()) {
      const QStringList mark = QString::fromUtf8(marks.readLine()).trimmed().split('\t');
      bool ok = false;
      const int index = mark.value(0).toInt(&ok);
      const QDateTime when = QDateTime::fromString(mark.value(1), Qt::ISODateWithMs);
      // A mark that can't be parsed, or whose index lies outside the rows, is passed over. Index 2
      // marks the third row, and a later mark for the same row replaces an earlier one.
      if (ok && index >= 0 && index < rows.size() && when.isValid()) rows[index].PaymentPosted = when;
    }
  }
  return rows;
}

// ---- posting ----

namespace {
// Turns the two amount columns into one amount and a direction. Money in is "debit" and money out
// "credit", and the posting functions below take both the wording and the method from here.
struct RDirection {
  bool In;
  Currency Amount;
  QString Payment() const { return In ? QStringLiteral("debit") : QStringLiteral("credit"); }
  int Method() const { return In ? kBatchMoneyIn : kBatchMoneyOut; }
};
// A Recieved that isn't zero makes the line money in; otherwise Payment supplies the amount.
RDirection DirectionOf(const RBatchRow& r) {
  const bool in = !r.Recieved.IsZero();
  const Currency a = in ? r.Recieved : r.Payment;
  return {in, a < Currency() ? -a : a};
}

// Writes the cash book entry of a ledger line and returns its ID. Date is the day given on the
// line, while Stamp is the moment of posting.
int WriteCashBookRow(const QSqlDatabase& db, const RBatchRow& r, const RBatchPosting& pTo) {
  const RDirection d = DirectionOf(r);
  cashup::RTransAct t;
  t.Amount = d.Amount;
  t.Vat = r.VAT;
  t.Date = r.Date;
  t.Stamp = platform::Clock::Now();
  t.ExpenseCatID = r.AccountID.value_or(0);
  t.UserID = pTo.UserID;
  t.MethodID = d.Method();
  t.Description = r.Description;
  t.Payment = d.Payment();
  t.CashUp = QStringLiteral("no");
  t.UpdateBank = true;
  // The line goes against the bank account chosen for the whole batch; the fields around it keep
  // it out of a cash drawer.
  t.BankAcc = pTo.BankAccID;
  t.ViaPOS = false;
  t.Drawer = -1;
  t.TenderPayment = false;
  return cashup::AddEdit_TransAct(db, t);
}
}  // namespace

// Posts a line that has no client or supplier, and does not refuse: the result is empty and a
// failure reaches the caller as an exception. pTransactID may be null.
QString PostBatchGLLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo, int* pTransactID) {
  const int transact = WriteCashBookRow(db, pRow, pTo);
  if (pTransactID) *pTransactID = transact;
  // A transfer to another bank account moves that account's balance the other way.
  const int linked = ExpenseCatBank(db, pRow.AccountID.value_or(0));
  if (linked > 0) {
    const RDirection d = DirectionOf(pRow);
    cashup::SetAcc_NameTotal(db, linked, d.Payment(), QStringLiteral("yes"), d.Amount, pRow.Date.startOfDay());
  }
  return {};
}

// Posts the line as a payment for the supplier in SubID. The supplier is looked up before anything
// is written, so a refusal leaves the books untouched.
QString PostBatchSupplierLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo,
                              int* pTransactID) {
  const int supplierID = GetSubIDNumber(pRow.SubID);
  QSqlQuery found = ExecSql(db, "select COMPANYNAME from SUPPLIER where SUPPLIERID = ?", {supplierID});
  if (!found.next()) return QStringLiteral("Supplier could not be found!");
  const RDirection d = DirectionOf(pRow);
  cashup::RSupplierPayment p;
  p.SupplierID = supplierID;
  // The name comes from the supplier's present record, not from the text in the batch row.
  p.SupplierName = found.value(0).toString();
  p.Amount = d.Amount;
  p.Vat = pRow.VAT;
  p.Reference = pRow.Reference;
  p.PaymentType = d.Payment();
  p.MethodID = d.Method();
  p.FromDrawer = false;
  p.TenderPayment = false;
  p.CashDrawer = -1;
  p.UserID = pTo.UserID;
  p.DownDate = pRow.Date;
  p.DatePaid = pRow.Date;
  p.Description = pRow.Description;
  p.SuppliersCatID = pRow.AccountID.value_or(kSuppliersAccount);
  p.BankAcc = pTo.BankAccID;
  const cashup::RSavedPayment saved = cashup::WriteSupplierPayment(db, p, QString(), 0);
  if (pTransactID) *pTransactID = saved.TransactID;
  return {};
}

// Works like the supplier posting, but requires the client to have a row in CLIENTACCOUNTS and
// refuses before writing if there is none.
QString PostBatchClientLine(const QSqlDatabase& db, const RBatchRow& pRow, const RBatchPosting& pTo,
                            int* pTransactID) {
  const int clientID = GetSubIDNumber(pRow.SubID);
  QSqlQuery found = ExecSql(db, "select first 1 CLIENTID from CLIENTACCOUNTS where CLIENTID = ?", {clientID});
  if (!found.next()) return QStringLiteral("Account details for client could not be found!");
  // Ends the lookup before the posting starts on the same connection, as the query stops at the
  // first of possibly several rows.
  found.finish();
  const RDirection d = DirectionOf(pRow);
  clients::RClientPaymentPosting p;
  p.CID = clientID;
  p.UserID = pTo.UserID;
  p.MethodID = d.Method();
  p.Amount = d.Amount;
  p.DateReceived = pRow.Date;
  p.DownDate = pRow.Date;
  p.Reference = pRow.Reference;
  p.Description = pRow.Description;
  p.Direction = d.Payment();
  p.FromCashDrawer = false;
  p.TenderPayment = false;
  p.UpdateBank = true;
  p.Drawer = -1;
  p.ExpenseCatID = pRow.AccountID.value_or(kClientsAccount);
  p.BankAcc = pTo.BankAccID;
  p.Vat = pRow.VAT;
  const clients::RPostedPayment posted = clients::PostClientPayment(db, p);
  if (pTransactID) *pTransactID = posted.TransactID;
  return {};
}

// Unset unless someone assigns it. PostBatch then calls it for each newly posted line, after the
// database run and before the row is marked.
std::function<void()> TBankBatchHooks::LineCommitted;

namespace {
QString FailureText(const std::exception& e) {
  if (const auto* own = dynamic_cast<const platform::Exception*>(&e)) return own->Message();
  return QString::fromUtf8(e.what());
}
}  // namespace

// Posts the rows that have no PaymentPosted and returns how many went in now. Refusals and
// failures go to pTell one by one and don't stop the rest; those rows stay unmarked, so a later
// run tries them again.
int PostBatch(QList<RBatchRow>& pRows, const RBatchPosting& pTo, const std::function<void(const QString&)>& pTell,
              const std::function<void(const QList<RBatchRow>&, int pIndex)>& pMarked) {
  // Lines made elsewhere than the grid and the import get their keys before the first goes in.
  KeyBatchLines(pRows);
  // Maps unit numbers to row indexes. With row 1 of four already posted this holds 0, 2, 3, so
  // unit 1 is row 2.
  QList<int> lines;
  for (int i = 0; i < pRows.size(); ++i)
    if (!pRows[i].PaymentPosted.isValid()) lines << i;
  // What became of each line, set whole on every run of its unit.
  struct ROutcome {
    QString Refused;
    QDateTime Already;  // in the books before this run
    QDateTime Posted;   // went in now
  };
  std::vector<ROutcome> outcome(lines.size());
  // Each line is a unit of its own within a savepoint, a commit per batch of lines: a line that fails is
  // undone alone and told, and the line's key makes a run after a lost commit post only what is missing.
  analysis::RunImportUnits(
      int(lines.size()),
      [&](int unit, TPreparedStatements& sql) {
        ROutcome& o = outcome[size_t(unit)];
        // A unit can run more than once, so whatever an earlier run left is cleared first.
        o = {};
        const RBatchRow& row = pRows[lines[unit]];
        const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
        // In the books already: a run whose commit landed unheard, or another till's run of this batch.
        QSqlQuery& in = sql.Exec("select BBL_POSTED from BANKBATCHLINE where BBL_KEY = ?", {row.LineKey});
        if (in.next()) {
          o.Already = in.value(0).toDateTime();
          // A valid Already is what later tells that the line was found, so a record without a
          // time gets the present one.
          if (!o.Already.isValid()) o.Already = platform::Clock::Now();
          in.finish();
          return;
        }
        in.finish();
        int transact = 0;
        // A type other than supplier or client, an unset one included, is posted as a ledger line.
        if (row.TypeID == kBatchSupplier) o.Refused = PostBatchSupplierLine(db, row, pTo, &transact);
        else if (row.TypeID == kBatchClient) o.Refused = PostBatchClientLine(db, row, pTo, &transact);
        else o.Refused = PostBatchGLLine(db, row, pTo, &transact);
        // A refused line gets no key, so it can be corrected and posted later. The refusing checks
        // come before any write, so there is nothing to undo.
        if (!o.Refused.isEmpty()) return;
        const QDateTime now = platform::Clock::Now();
        // The line's key goes in with its postings, or neither does.
        sql.Exec("insert into BANKBATCHLINE (BBL_KEY, BBL_TRANSACTID, BBL_BANKACCID, BBL_POSTED) values (?, ?, ?, ?)",
                 {row.LineKey, transact, pTo.BankAccID, now});
        o.Posted = now;
      },
      [&](int unit, const std::exception& e) {
        // Posted may have been set before the unit failed. Clearing the outcome keeps a line that
        // was undone from being marked as posted.
        outcome[size_t(unit)] = {};
        outcome[size_t(unit)].Refused = FailureText(e);
      });

  // Rows are marked here, after the database run, so pRows never shows a posting from a unit that
  // was later undone.
  int posted = 0;
  for (qsizetype unit = 0; unit < lines.size(); ++unit) {
    ROutcome& o = outcome[size_t(unit)];
    RBatchRow& row = pRows[lines[unit]];
    // If the hook throws, the row stays unmarked although its key is in the books. The next run
    // finds that key and marks the row without posting it twice.
    if (o.Refused.isEmpty() && o.Posted.isValid() && TBankBatchHooks::LineCommitted) {
      try {
        TBankBatchHooks::LineCommitted();
      } catch (const std::exception& e) {
        o.Refused = FailureText(e);
      }
    }
    if (!o.Refused.isEmpty()) {
      if (pTell) pTell(o.Refused);
      continue;
    }
    // A line found in the books takes the time recorded there and isn't counted, as this run did
    // not post it.
    if (o.Already.isValid()) {
      row.PaymentPosted = o.Already;
    } else {
      row.PaymentPosted = o.Posted;
      ++posted;
    }
    // Called once per marked row with its index in pRows, the kind of index MarkBatchLinePosted
    // takes.
    if (pMarked) pMarked(pRows, lines[unit]);
  }
  return posted;
}

}  // namespace accounting
