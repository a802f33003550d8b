// Money movements of the cloud back office booked in the store's books: the transaction book TRANSACT with
// the month balances of the bank and cash accounts (BANKRECON), client payments and supplier payments, and
// the pay methods, bank accounts, suppliers, clients and ledger categories a line names, made when missing.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include <array>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "shared/ConnectionThreadU.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

using platform::Currency;

namespace {

const QString kDateNotCorrect = QStringLiteral("Date format is not correct: ");
const QString kAccountNotUpdated = QStringLiteral("Account could not be updated");
const QString kPostingNotWritten = QStringLiteral("The posting could not be written");
const QString kVosk = QStringLiteral("vosk");
constexpr int kPettyCashAccount = 1;
constexpr int kDefaultBankAccount = 2;
constexpr int kCashPayMethod = 1;
// Postings of this pay method move no bank account, and a linked account moves with the posting.
constexpr int kNoBankPayMethod = 17;
constexpr int kLedgerColumns = 16;

constexpr std::array<const char*, 14> kAccountTypes = {
    "EXPENSE", "CURRENT ASSETS", "LONG TERM ASSETS", "STOCK", "INCOME", "CASH FLOW", "EQUITY",
    "LONG TERM LIABILITIES", "BANK", "CONTROL CLIENTS", "CONTROL SUPPLIERS", "FIXED ASSETS",
    "CURRENT LIABILITIES", "CASH ON HAND",
};

QString AccountType(const QString& pType) {
  const QString upper = pType.toUpper();
  for (const char* t : kAccountTypes)
    if (upper == QLatin1String(t)) return upper;
  return QStringLiteral("EXPENSE");
}

int IntOf(QSqlQuery& q) { return q.next() && !q.value(0).isNull() ? q.value(0).toInt() : 0; }

QString TodayShort() { return QLocale::system().toString(platform::Clock::Date(), QLocale::ShortFormat); }

}  // namespace

QDate TLoadThread::LedgerDate(const QString& pText) {
  const qsizetype first = pText.indexOf(u'.');
  const qsizetype second = first < 0 ? -1 : pText.indexOf(u'.', first + 1);
  if (second < 0) return {};
  const std::optional<int> day = platform::WholeNumber(pText.left(first)),
                           month = platform::WholeNumber(pText.mid(first + 1, second - first - 1)),
                           year = platform::WholeNumber(pText.mid(second + 1));
  if (!day || !month || !year) return {};
  const QDate date(*year, *month, *day);
  return date.isValid() && *year > 0 ? date : QDate();
}

std::optional<Currency> TLoadThread::LedgerMoney(const QString& pText) {
  QString text = pText.trimmed();
  // One separator at most: "1,250.00" may mean a thousand or one, so it is no amount.
  const qsizetype separators = text.count(u'.') + text.count(u',');
  if (separators > 1) return std::nullopt;
  text.replace(u',', u'.');
  for (QChar c : text)
    if (!(c.isDigit() && c.unicode() <= 0x7f) && c != u'.' && c != u'-' && c != u'+') return std::nullopt;
  return Currency::Parse(text);
}

qint64 TLoadThread::Get_NextGeneratorValue(const QString& pTable) {
  // -1 for a generator not above 0 leaves the key to the table's insert trigger.
  const qint64 value = TdmDBConnection::GetNextGenValue(pTable, fDataConnection->Db());
  return value > 0 ? value : -1;
}

bool TLoadThread::Update_BankReconciliation(int pAccID, const QString& pPayment, const QString& pReverse,
                                            Currency pAmount, const QDate& pPostDate) {
  QString kind = pPayment;
  if (pReverse == QLatin1String("yes")) kind = kind == QLatin1String("debit") ? QStringLiteral("credit") : QStringLiteral("debit");
  const Currency delta = kind == QLatin1String("debit") ? pAmount : -pAmount;
  const QString type = pAccID == kPettyCashAccount ? QStringLiteral("pett") : QStringLiteral("bank");
  const int month = pPostDate.month(), year = pPostDate.year();
  const QSqlDatabase db = fDataConnection->Db();
  // The balance moves in the database, so that the back office and another import cannot overwrite it.
  const QString move = QStringLiteral(
      "update BANKRECON set CLOSINGBALANCE = coalesce(CLOSINGBALANCE, 0) + ? where TYPE = ? and \"MONTH\" = ? "
      "and \"YEAR\" = ? and ACCID = ?");
  const QVariantList params{delta.ToVariant(), type, month, year, pAccID};
  if (ExecSql(db, move, params).numRowsAffected() > 0) return true;
  // A missing month row: the account's own row serialises two writers adding it at once (the later one
  // meets an update conflict, runs its line again and finds the row).
  ExecSql(db, QStringLiteral("update BANKACC set BALANCE = BALANCE where BANKACCID = ?"), {pAccID});
  if (ExecSql(db, move, params).numRowsAffected() > 0) return true;
  ExecSql(db,
          QStringLiteral("insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, "
                         "OPENBALANCE, PLUS_OS_PAY, LESS_OS_DEP, ADJUP, ADJDOWN) "
                         "values (next value for GEN_BANKRECON_BANKRECON, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
          {type, month, year, pAccID, delta.ToVariant()});
  return true;
}

int TLoadThread::Post_AccountPayment(QString& pMessage, bool& pNewPosting, const RAccountPayment& p) {
  pMessage.clear();
  pNewPosting = false;
  const QSqlDatabase db = fDataConnection->Db();
  const QString uniqueID = p.UniqueID.trimmed();
  // The account a new posting gets is the one it is found under again, so a movement sent twice is
  // corrected, not booked twice.
  int account = p.MethodID == kCashPayMethod ? kPettyCashAccount : p.AccID;
  if (account == 0) account = kDefaultBankAccount;

  int key = 0;
  {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 TRANSACTID from TRANSACT where UNIQUEID = ? and ACCID = ? "
                                             "order by TRANSACTID"),
                          {uniqueID, account});
    if (q.next()) key = q.value(0).toInt();
  }
  if (key == 0 && p.CashUp == QLatin1String("yes")) {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 TRANSACTID from TRANSACT where T_DATE = ? and METHODID = ? "
                                             "and CASHUP = 'yes' order by TRANSACTID"),
                          {p.PostDate, p.MethodID});
    if (q.next()) key = q.value(0).toInt();
  } else if (key == 0) {
    key = p.PostingID;
  }

  if (key == 0) {
    pNewPosting = true;
    QSqlQuery ins = ExecSql(db, QStringLiteral("insert into TRANSACT (TRANSACTID) values (?) returning TRANSACTID"),
                            {Get_NextGeneratorValue(QStringLiteral("TRANSACT"))});
    if (!ins.next()) throw EDatabaseError(QStringLiteral("The new posting gave no key"));
    key = ins.value(0).toInt();
  } else {
    QSqlQuery old = ExecSql(db, QStringLiteral("select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?"),
                            {key});
    if (!old.next()) return 0;
    // The old amount leaves the month and account it was booked in, wherever the posting moves now.
    const int oldAccount = old.value(0).toInt();
    const QString oldPayment = old.value(1).toString();
    const Currency oldAmount = Currency::FromVariant(old.value(2));
    const QDate oldDate = old.value(3).toDate();
    old.finish();
    if (p.UpdateBalance && oldDate.isValid() &&
        !Update_BankReconciliation(oldAccount, oldPayment, QStringLiteral("yes"), oldAmount, oldDate)) {
      pMessage = kAccountNotUpdated;
      return 0;
    }
  }
  if (p.UpdateBalance && !Update_BankReconciliation(account, p.Payment, QStringLiteral("no"), p.Amount, p.PostDate)) {
    pMessage = kAccountNotUpdated;
    return 0;
  }
  ExecSql(db,
          QStringLiteral("update TRANSACT set AMOUNT = ?, VAT = ?, PAYMENT = ?, EXPENSECATID = ?, T_DATE = ?, "
                         "TDATESTAMP = ?, USERID = ?, DESCRIPTION = ?, METHODID = ?, ACCID = ?, CASHUP = ?, VIAPOS = ?, "
                         "CREGNAMEID = ?, TENDERPAYMENT = ?, UNIQUEID = ?, ORIGIN = ? where TRANSACTID = ?"),
          {p.Amount.ToVariant(), p.VAT.ToVariant(), p.Payment, p.ExpenseCatID, p.PostDate, p.DateStamp,
           Valid_UserID(p.UserID), p.Description, p.MethodID, account, p.CashUp, p.ViaPOS, p.TillID, p.TenderPayment,
           uniqueID, p.Origin, key});
  return key;
}

int TLoadThread::Get_PayMethodID(const QString& pName) {
  QSqlQuery q = ExecSql(fDataConnection->Db(),
                        QStringLiteral("select first 1 PAYMETHODID from PAYMETHOD where upper(METHOD) = upper(?) "
                                       "order by PAYMETHODID"),
                        {pName});
  return IntOf(q);
}

int TLoadThread::Get_BankAccountID(const QString& pName, int pPayMethodID) {
  if (pPayMethodID == kNoBankPayMethod) return -1;
  const QSqlDatabase db = fDataConnection->Db();
  const QString name = pName.toUpper();
  QSqlQuery placeholder = ExecSql(db, QStringLiteral("select ACCNAME from BANKACC where BANKACCID = ?"), {kDefaultBankAccount});
  const bool unnamed = placeholder.next() && placeholder.value(0).toString().toUpper() == QLatin1String("ACC NAME");
  placeholder.finish();
  {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 BANKACCID from BANKACC where upper(ACCNAME) = ? "
                                             "order by BANKACCID"),
                          {name});
    if (q.next()) return q.value(0).toInt();
  }
  // The store's default account still waits for its name: the first account the cloud names is that one.
  if (unnamed) {
    ExecSql(db, QStringLiteral("update BANKACC set ACCNAME = ? where BANKACCID = ?"), {name, kDefaultBankAccount});
    return kDefaultBankAccount;
  }
  QSqlQuery ins = ExecSql(db, QStringLiteral("insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (-1, ?, 0) "
                                             "returning BANKACCID"),
                          {name});
  return IntOf(ins);
}

int TLoadThread::Get_SupplierID(const QString& pName) {
  const QSqlDatabase db = fDataConnection->Db();
  {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 SUPPLIERID from SUPPLIER where lower(COMPANYNAME) = lower(?) "
                                             "order by SUPPLIERID"),
                          {pName});
    const int found = IntOf(q);
    if (found >= 1) return found;
  }
  const qint64 key = Get_NextGeneratorValue(QStringLiteral("SUPPLIER"));
  QSqlQuery ins = ExecSql(db, QStringLiteral("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG) "
                                             "values (?, ?, 'no', '31', 'yes') returning SUPPLIERID"),
                          {key, pName.isEmpty() ? QStringLiteral("New ") + TodayShort() : pName});
  return IntOf(ins);
}

int TLoadThread::Get_ClientID(const QString& pName, const QString& pGUID) {
  const QSqlDatabase db = fDataConnection->Db();
  // A line without a GUID is no match for every client stored without one.
  if (!pGUID.isEmpty()) {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 CLIENTID from CLIENTDETAILS where GUID = ? order by CLIENTID"),
                          {pGUID});
    if (q.next()) return q.value(0).toInt();
  }
  {
    QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 CLIENTID from CLIENTDETAILS where upper(COMPANY) = upper(?) "
                                             "order by CLIENTID"),
                          {pName});
    if (q.next()) return q.value(0).toInt();
  }
  const QDateTime now = platform::Clock::Now();
  QSqlQuery ins = ExecSql(db,
                          QStringLiteral("insert into CLIENTDETAILS (CLIENTID, COMPANY, TEL, STARTDATE, USERID, VIEWADDRESS, "
                                         "PRICECAT, GUID, APPLYVOLUME) values (?, ?, '021', ?, ?, 0, 1, ?, true) "
                                         "returning CLIENTID"),
                          {Get_NextGeneratorValue(QStringLiteral("CLIENTDETAILS")),
                           pName.isEmpty() ? QStringLiteral("New ") + TodayShort() : pName, now.date(),
                           Valid_UserID(fThreadType.SyncInfo.UserID), pGUID});
  const int client = IntOf(ins);
  ins.finish();
  ExecSql(db,
          QStringLiteral("insert into CLIENTACCOUNTS (ACCOUNTID, STARTDATE, CLIENTID, STATUS, ACCOUNTTYPE, DAYACCOUNT, "
                         "CREDITLIMIT, ACCOUNTBALANCE, CHARGEVAT) values (-1, ?, ?, 'Active', 'ACCOUNT', 0, 5000, 0, true)"),
          {now.date(), client});
  return client;
}

int TLoadThread::Get_ExpenseCatID(const QString& pBankAccount, const QString& pCategory, const QString& pAccountType) {
  const QSqlDatabase db = fDataConnection->Db();
  const QString type = AccountType(pAccountType);
  QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 EXPENSECATID, EXP_ACCID from EXPENSECAT where EXPENSECAT = ? "
                                           "order by EXPENSECATID"),
                        {pCategory});
  if (q.next()) {
    const int id = q.value(0).toInt();
    const int linked = q.value(1).isNull() ? 0 : q.value(1).toInt();
    q.finish();
    if (type == QLatin1String("BANK") && linked <= 0)
      ExecSql(db, QStringLiteral("update EXPENSECAT set EXP_ACCID = ? where EXPENSECATID = ?"),
              {Get_BankAccountID(pBankAccount, 0), id});
    return id;
  }
  q.finish();
  int linked = -1;
  if (type == QLatin1String("CASH FLOW") || type == QLatin1String("CASH ON HAND")) linked = kPettyCashAccount;
  else if (type == QLatin1String("BANK")) linked = Get_BankAccountID(pBankAccount, 0);
  const qint64 id = Get_NextGeneratorValue(QStringLiteral("EXPENSECAT"));
  QSqlQuery ins = ExecSql(db, QStringLiteral("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID) "
                                             "values (?, ?, 'yes', 'no', ?, ?) returning EXPENSECATID"),
                          {id, pCategory, type, linked});
  return IntOf(ins);
}

QString TLoadThread::Import_LedgerPostings(const QStringList& v) {
  const QString kind = v[0].toLower();
  const QString& uniqueID = v[1];
  const QString& dateText = v[2];
  const QString& accountName = v[3];
  const QString& clientGUID = v[4];
  const QString& description = v[5];
  const QString& reference = v[6];
  const QString& direction = v[10];
  const QString& payMethod = v[11];
  const QString& category = v[12];
  const QString& accountType = v[13];
  const QString& bankAccount = v[14];
  const QString& linkedBankAccount = v[15];

  const QDate date = LedgerDate(dateText);
  if (!date.isValid()) return kDateNotCorrect + dateText;
  if (kind != QLatin1String("gl") && kind != QLatin1String("cust") && kind != QLatin1String("supl")) return {};

  const std::optional<Currency> amount = LedgerMoney(v[8]);
  const std::optional<Currency> vat = LedgerMoney(v[9]);
  if (!amount) throw platform::Exception(QStringLiteral("'%1' is not a valid amount").arg(v[8]));
  if (!vat) throw platform::Exception(QStringLiteral("'%1' is not a valid VAT amount").arg(v[9]));

  if (kind == QLatin1String("gl") && !linkedBankAccount.isEmpty() && AccountType(accountType) == QLatin1String("BANK"))
    Get_ExpenseCatID(linkedBankAccount, category, accountType);
  RAccountPayment posting;
  posting.ExpenseCatID = Get_ExpenseCatID(bankAccount, category, accountType);
  posting.MethodID = Get_PayMethodID(payMethod);
  posting.UserID = Valid_UserID(fThreadType.SyncInfo.UserID);
  posting.AccID = Get_BankAccountID(bankAccount, kind == QLatin1String("gl") ? posting.MethodID : 0);
  posting.UniqueID = uniqueID;
  posting.Amount = *amount;
  posting.VAT = *vat;
  posting.PostDate = date;
  posting.DateStamp = platform::Clock::Now();
  posting.Description = description;
  posting.Payment = direction;
  posting.CashUp = QStringLiteral("no");
  posting.Origin = kVosk;
  posting.UpdateBalance = true;
  posting.ViaPOS = false;
  posting.TillID = -1;
  posting.TenderPayment = false;

  QString message;
  bool newPosting = false;
  const int key = Post_AccountPayment(message, newPosting, posting);
  // A payment row pointing at no posting would show money the books do not hold.
  if (key <= 0) return message.isEmpty() ? kPostingNotWritten : message;
  if (!message.isEmpty()) return message;
  const QSqlDatabase db = fDataConnection->Db();

  if (kind == QLatin1String("gl")) {
    QSqlQuery q = ExecSql(db, QStringLiteral("select EXP_ACCID from EXPENSECAT where EXPENSECATID = ?"), {posting.ExpenseCatID});
    const int linked = IntOf(q);
    q.finish();
    // The account the category stands for moves against the posting; with pay method 17 along with it.
    if (linked > 0 && newPosting)
      Update_BankReconciliation(linked, direction,
                                posting.MethodID == kNoBankPayMethod ? QStringLiteral("no") : QStringLiteral("yes"),
                                *amount, date);
    return {};
  }

  if (kind == QLatin1String("cust")) {
    const int client = Get_ClientID(accountName, clientGUID);
    QSqlQuery found = ExecSql(db, QStringLiteral("select first 1 PAYMENTID from CLIENTPAYMENT where UNIQUEID = ? "
                                                 "order by PAYMENTID"),
                              {uniqueID});
    int payment = IntOf(found);
    found.finish();
    if (payment == 0) {
      payment = Get_NextGeneratorValue(QStringLiteral("CLIENTPAYMENT"));
      QSqlQuery ins = ExecSql(db, QStringLiteral("insert into CLIENTPAYMENT (PAYMENTID) values (?) returning PAYMENTID"), {payment});
      payment = IntOf(ins);
    }
    ExecSql(db,
            QStringLiteral("update CLIENTPAYMENT set CLIENTID = ?, TRANSACTID = ?, DATERECEIVED = ?, DOWNDATE = ?, USERID = ?, "
                           "TOSETTLE = 0, ACCBALANCE = 0, FROMACCBALANCE = 0, DISC = 0, DISCOUNT = 0, REFERENCE = ?, "
                           "REASON = ?, CREDITACC = 'no', AMOUNT = ?, PAYMENTPOSTED = ?, UNIQUEID = ?, ORIGIN = ? "
                           "where PAYMENTID = ?"),
            {client, key, date, date, Valid_UserID(fThreadType.SyncInfo.UserID), reference.toUpper(), description,
             amount->ToVariant(), platform::Clock::Now(), uniqueID, kVosk, payment});
    return {};
  }

  const int supplier = Get_SupplierID(accountName);
  QSqlQuery found = ExecSql(db, QStringLiteral("select first 1 GOODSDEBIT from GOODSDEBIT where UNIQUEID = ? "
                                               "order by GOODSDEBIT"),
                            {uniqueID});
  int debit = IntOf(found);
  found.finish();
  if (debit == 0) {
    debit = Get_NextGeneratorValue(QStringLiteral("GOODSDEBIT"));
    QSqlQuery ins = ExecSql(db, QStringLiteral("insert into GOODSDEBIT (GOODSDEBIT) values (?) returning GOODSDEBIT"), {debit});
    debit = IntOf(ins);
  }
  ExecSql(db,
          QStringLiteral("update GOODSDEBIT set SUPPLIERID = ?, TRANSACTID = ?, POSTDATE = ?, REFERENCE = ?, DISCOUNT = 0, "
                         "UNIQUEID = ?, ORIGIN = ? where GOODSDEBIT = ?"),
          {supplier, key, date, reference, uniqueID, kVosk, debit});
  return {};
}

QString TLoadThread::Step_LedgerPosting(const QStringList& pFields) {
  if (pFields.size() < kLedgerColumns)
    throw platform::Exception(
        QStringLiteral("The line has %1 columns; it needs at least %2.").arg(pFields.size()).arg(kLedgerColumns));
  QStringList values;
  for (int c = 0; c < kLedgerColumns; ++c)
    values << Typed_CSVValue(pFields[c], c >= 7 && c <= 9 ? QStringLiteral("number") : QStringLiteral("string"));
  return Import_LedgerPostings(values);
}
