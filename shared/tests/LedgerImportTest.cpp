// Cloud money movements ("tran" packages, request type 40) booked in a real store: postings corrected when
// sent again, month balances that follow a posting to another month or account, the pay method's account,
// client and supplier payments written once, and the bank accounts, clients, suppliers and ledger
// categories a line makes. The posting routines' own rules (cash-up reuse, the default account, a
// generator at 0) are run on a thread that is never started.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/tests/CheckConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using platform::Currency;

// The posting routines on a thread of their own connection, in one open transaction.
class TLoadThreadPostingProbe {
public:
  // The thread object is built but not started, so its routines run in the calling test and their
  // results can be checked directly. The connection has to be open before the transaction starts
  // on it.
  explicit TLoadThreadPostingProbe(const QString& pDatabase) {
    RDataRequest request;
    request.RQType = tc_Ofline;
    request.Database.Path = pDatabase;
    fThread = std::make_unique<TLoadThread>(RServerConnection{}, QString(), QString(), request, "3.4.84.0", nullptr);
    fThread->OpenStoreConnection();
    fThread->fTranCommit->StartTransaction();
  }
  // Work that a test did not commit is rolled back here, while the thread object and its
  // connection still exist.
  ~TLoadThreadPostingProbe() {
    if (fThread->fTranCommit->Active()) fThread->fTranCommit->Rollback();
  }
  // Returns the key of the posting. isNew tells a fresh posting from a corrected one, and message
  // stays empty when the posting succeeds.
  int Post(QString& message, bool& isNew, const TLoadThread::RAccountPayment& p) {
    return fThread->Post_AccountPayment(message, isNew, p);
  }
  qint64 NextValue(const QString& table) { return fThread->Get_NextGeneratorValue(table); }
  // A new transaction starts at once because the routines expect an open one, and a test may go on
  // calling them after the commit.
  void Commit() {
    fThread->fTranCommit->Commit();
    fThread->fTranCommit->StartTransaction();
  }

private:
  std::unique_ptr<TLoadThread> fThread;
};

namespace {

// The 16 names stand in the order in which Tran::Line writes its values, with "x" for the column
// that it leaves empty. A column added to one has to be added to the other at the same place.
const QString kHeader = QStringLiteral(
    "kind,uid,date,account,guid,description,reference,x,amount,vat,direction,method,category,type,bank,linked");

// Lines not imported are also part of the number processed: two lines with one refused read as 2
// and 1. The text is compared whole, with its line break and the blank after it.
QString Summary(int processed, int notImported) {
  return QStringLiteral("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(notImported);
}

// One movement of a "tran" package, with the columns a test does not care about filled in.
struct Tran {
  // Left as it is, this is a debit of 100 on 15 March 2026 to the account FNB. UniqueID decides
  // whether a line is new, so a test that wants several postings must give them different ids; the
  // same id again corrects the first posting.
  QString Kind = "gl", UniqueID = "U1", Date = "15.3.2026", Account, GUID, Description = "Rent", Reference = "ref 1";
  QString Amount = "100.00", VAT = "0", Direction = "debit", Method = "Bank Transfer", Category = "RENT";
  QString Type = "EXPENSE", Bank = "FNB", Linked;
  // Values such as "12,50" contain the separator and still have to arrive as one column, so the
  // line is built by CsvLine and not by joining the texts.
  QString Line() const {
    return platform::CsvLine({Kind, UniqueID, Date, Account, GUID, Description, Reference, "", Amount, VAT, Direction,
                              Method, Category, Type, Bank, Linked});
  }
};

class LedgerImportTest : public testsupport::ProgramFolderTest {
protected:
  // The store file is copied afresh for a test, so postings, month rows and generator values from
  // another test cannot affect its counts and keys.
  void SetUp() override {
    MakeInstallationSecrets();
    DbPath = Home.Path("files/STORE.FDB");
    testsupport::CopyTemplateStoreDatabase(DbPath);
  }
  // The transaction is released first because it works on the connection that is released after
  // it.
  void TearDown() override {
    CheckTran.reset();
    Check.reset();
  }

  // Bank account 2 still with its placeholder name, as on a new store; or named, with accounts up to 5
  // ("FNB" is account 5).
  void NewStoreAccounts() {
    // The generator is left at 2, the highest key in use, so the next account made by an import
    // becomes 3.
    Exec("insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'Acc Name', 0)");
    Exec("alter sequence GEN_BANKACC_BANKACCID restart with 2");
  }
  void NamedAccounts() {
    const char* names[] = {"STANDARD", "NEDBANK", "ABSA", "FNB"};
    // The index plus 2 gives the keys: STANDARD 2, NEDBANK 3, ABSA 4 and FNB 5. The generator is
    // then set to 5, so an account that an import makes gets a key above these.
    for (int i = 0; i < 4; ++i)
      Exec("insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (?, ?, 0)", {i + 2, QString(names[i])});
    Exec("alter sequence GEN_BANKACC_BANKACCID restart with 5");
  }

  // Writes the header and the lines as a package, runs the import on it and returns its reply. The
  // same file name is used again by a later call, so a test that imports several times sends one
  // package after another. The user id given here is the one expected on the postings.
  QString Import(const QStringList& lines, int userId = 3) {
    QByteArray bytes = kHeader.toUtf8() + "\r\n";
    for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
    Home.WriteBytes("pkg/tran.csv", bytes);
    // An empty StorePath means the store file is opened directly. The tests that go through the
    // database server set StorePath before their first query, so preparation, import and checks
    // all take the same way.
    return synctest::ImportPackage("tran sync", Home.Path("pkg/tran.csv"), StorePath.isEmpty() ? DbPath : StorePath,
                                   userId)
        .Reply;
  }
  QString ImportOne(const Tran& t) { return Import({t.Line()}); }
  QString Log() { return Home.ReadFile("pkg/LogFile_tran.csv"); }

  // The commit is needed because the import works on a connection of its own and would not see
  // rows still waiting in this transaction.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Query(sql, params);
    CheckTran->Commit();
  }
  QSqlQuery Query(const QString& sql, const QVariantList& params = {}) {
    return synctest::CheckQuery(Check, CheckTran, StorePath.isEmpty() ? DbPath : StorePath, sql, params);
  }
  // No row gives an invalid QVariant, which toInt turns into 0. Count and BankAccount rely on
  // this, so 0 from BankAccount means that no account has that name.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Query(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Value(sql, params).toInt(); }
  // The month balance of an account; nothing when the month has no row.
  std::optional<Currency> Balance(int account, int month, int year = 2026) {
    QSqlQuery q = Query("select CLOSINGBALANCE, TYPE from BANKRECON where ACCID = ? and \"MONTH\" = ? and \"YEAR\" = ?",
                        {account, month, year});
    // No month row is kept apart from a balance of 0. A month whose posting has moved away keeps
    // its row at 0, while a month that was not posted to has none.
    if (!q.next()) return std::nullopt;
    // Account 1 is the petty cash and its month rows carry another type than those of the other
    // accounts, so each lookup also checks the type of the row it reads.
    EXPECT_EQ(q.value(1).toString(), account == 1 ? "pett" : "bank");
    // The balance is read before the cursor moves on to look for a second row, since after that
    // the value would be gone.
    const Currency c = Currency::FromVariant(q.value(0));
    EXPECT_FALSE(q.next()) << "two month rows for account " << account;
    return c;
  }
  int BankAccount(const QString& name) {
    return Value("select BANKACCID from BANKACC where ACCNAME = ?", {name}).toInt();
  }

  // DbPath is the store file itself. StorePath stays empty unless a test reaches that file through
  // the database server.
  QString DbPath;
  QString StorePath;
  // Declared before the transaction, so that the connection is also destroyed after it.
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<TFDTransaction> CheckTran;
};

// The result is an optional so that it can be compared directly with what Balance returns.
std::optional<Currency> Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST_F(LedgerImportTest, TheMonthBalanceFollowsAPostingSentAgainAndMovedToAnotherMonth) {
  NamedAccounts();
  const int fnb = BankAccount("FNB");
  ASSERT_EQ(fnb, 5);
  struct Step {
    const char* why;
    QString date, amount, direction;
    std::optional<Currency> march, april;
  };
  // The steps build on each other and must stay in this order, because all of them send the
  // movement U1. The old amount is first taken off the month it was in: March goes from 100 to 80
  // and not to 180, and the move to April leaves 0 and 80. Turning the debit into a credit changes
  // April by 160, from 80 to -80.
  const std::vector<Step> steps = {
      {"a first debit makes the month row", "15.3.2026", "100.00", "debit", Money("100"), std::nullopt},
      {"the same movement again with another amount corrects it", "20.3.2026", "80.00", "debit", Money("80"),
       std::nullopt},
      {"moved to April it leaves March", "2.4.2026", "80.00", "debit", Money("0"), Money("80")},
      {"turned into a credit it takes the amount off", "2.4.2026", "80.00", "credit", Money("0"), Money("-80")},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    Tran t;
    t.Date = s.date;
    t.Amount = s.amount;
    t.Direction = s.direction;
    EXPECT_EQ(ImportOne(t), Summary(1, 0)) << Log().toStdString();
    EXPECT_EQ(Balance(fnb, 3), s.march);
    EXPECT_EQ(Balance(fnb, 4), s.april);
    QSqlQuery q = Query("select AMOUNT, T_DATE, ACCID, PAYMENT, ORIGIN, USERID, METHODID from TRANSACT where UNIQUEID = 'U1'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Currency::FromVariant(q.value(0)), Currency::FromString(s.amount));
    // The expected date goes through the import's own reader, so this checks that the new date was
    // stored. Whether dates are read properly is tested with fixed dates further on.
    EXPECT_EQ(q.value(1).toDate(), TLoadThread::LedgerDate(s.date));
    EXPECT_EQ(q.value(2).toInt(), fnb);
    EXPECT_EQ(q.value(3).toString(), s.direction);
    EXPECT_EQ(q.value(4).toString(), "vosk");
    EXPECT_EQ(q.value(5).toInt(), 3);
    EXPECT_EQ(q.value(6).toInt(), 7);  // "Bank Transfer"
    // A second row would mean that a step made a new posting where it should have changed the
    // first.
    EXPECT_FALSE(q.next()) << "the movement was booked twice";
  }
}

TEST_F(LedgerImportTest, ThePayMethodAndTheBankAccountChooseTheAccount) {
  NamedAccounts();
  struct Case {
    const char* why;
    QString method, bank;
    int account;
  };
  const std::vector<Case> cases = {
      {"cash posts to the petty cash whatever account is named", "cash", "FNB", 1},
      {"another method posts to the named account", "Cheque", "ABSA", 4},
      {"a method the store does not have still posts to the account", "Crypto", "NEDBANK", 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Tran t;
    // A fresh id makes a new posting of each case. With one id the later cases would move the
    // first posting from account to account.
    t.UniqueID = QString("A%1").arg(++n);
    t.Method = c.method;
    t.Bank = c.bank;
    t.Amount = "10";
    EXPECT_EQ(ImportOne(t), Summary(1, 0));
    EXPECT_EQ(Value("select ACCID from TRANSACT where UNIQUEID = ?", {t.UniqueID}).toInt(), c.account);
    EXPECT_EQ(Balance(c.account, 3), Money("10"));
  }
  // FNB is named in the cash case and in no other, so it must not even have a month row, not just
  // a balance of 0.
  EXPECT_EQ(Balance(5, 3), std::nullopt) << "the cash posting moved the bank account it named";
}

TEST_F(LedgerImportTest, DatesAndAmountsReadTheSameOnEveryMachine) {
  NamedAccounts();
  struct Case {
    const char* why;
    QString date, amount, vat;
    bool imported;
    QString logged;  // what the log says of a refused line
    QDate storedDate;
    std::optional<Currency> storedAmount;
  };
  const std::vector<Case> cases = {
      {"day, month and year", "7.3.2024", "12.50", "1.50", true, {}, QDate(2024, 3, 7), Money("12.5")},
      {"a decimal comma", "7.3.2024", "12,50", "1,50", true, {}, QDate(2024, 3, 7), Money("12.5")},
      {"blanks in a number go", "31.12.2025", "1 250.50", "0", true, {}, QDate(2025, 12, 31), Money("1250.5")},
      {"an empty amount is 0", "1.1.2026", "", "", true, {}, QDate(2026, 1, 1), Money("0")},
      {"a date the other way round", "2024-03-07", "12.50", "0", false,
       "Error Description: Date format is not correct: 2024-03-07", {}, {}},
      {"a day that does not exist", "31.2.2024", "12.50", "0", false, "Date format is not correct: 31.2.2024", {}, {}},
      {"a grouped amount", "7.3.2024", "1,250.00", "0", false, "'1,250.00' is not a valid amount", {}, {}},
      {"a VAT that is no number", "7.3.2024", "5", "abc", false, "'abc' is not a valid VAT amount", {}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Tran t;
    t.UniqueID = QString("D%1").arg(++n);
    t.Date = c.date;
    t.Amount = c.amount;
    t.VAT = c.vat;
    // A refused line still counts as processed, so the first number is 1 in both cases and only
    // the second one changes.
    EXPECT_EQ(ImportOne(t), Summary(1, c.imported ? 0 : 1));
    QSqlQuery q = Query("select T_DATE, AMOUNT from TRANSACT where UNIQUEID = ?", {t.UniqueID});
    if (c.imported) {
      ASSERT_TRUE(q.next());
      EXPECT_EQ(q.value(0).toDate(), c.storedDate);
      EXPECT_EQ(Currency::FromVariant(q.value(1)), *c.storedAmount);
    } else {
      // A bad date, amount or VAT must stop the whole line. A posting with the faulty value left
      // out or set to 0 would be found here.
      EXPECT_FALSE(q.next()) << "a refused line left a posting";
      EXPECT_TRUE(Log().contains(c.logged)) << Log().toStdString();
    }
  }
  // The two accepted lines of 12.50 dated 7.3.2024 share one month row and make 25. The refused
  // lines leave nothing behind: the one with the bad VAT carries an amount of 5 and would raise
  // the balance to 30.
  EXPECT_EQ(Count("select count(*) from BANKRECON where \"YEAR\" = 2024 and ACCID = 5"), 1);
  EXPECT_EQ(Balance(5, 3, 2024), Money("25"));
}

TEST_F(LedgerImportTest, AClientPaymentSentTwiceIsOnePaymentOnOnePostingForANewClient) {
  NamedAccounts();
  Tran t;
  // A client payment writes two linked rows, the payment and its ledger posting, and makes the
  // client when the store has none that fits. Sending it again has to correct both rows and keep
  // their keys.
  t.Kind = "CUST";
  t.UniqueID = "P1";
  t.Account = "Acme Traders";
  t.GUID = "{guid-1}";
  t.Description = "March account";
  t.Reference = "inv 12";
  t.Amount = "250.00";
  t.Category = "DEBTORS";
  t.Type = "Cash Flow";
  EXPECT_EQ(ImportOne(t), Summary(1, 0)) << Log().toStdString();
  const int firstKey = Value("select PAYMENTID from CLIENTPAYMENT where UNIQUEID = 'P1'").toInt();
  // A payment that was not written reads as key 0, and the later comparison of keys would then
  // mean nothing.
  ASSERT_GT(firstKey, 0);
  t.Amount = "240.00";
  // The name differs in its letter case alone and the GUID is the same, so the second line must
  // find the client made by the first.
  t.Account = "ACME TRADERS";
  EXPECT_EQ(ImportOne(t), Summary(1, 0)) << Log().toStdString();

  // Joining over TRANSACTID shows that the payment points at a posting that exists. Both amounts
  // are read, since a correction that reached one of the two rows would leave 250 in the other.
  QSqlQuery p = Query("select p.PAYMENTID, p.TRANSACTID, p.AMOUNT, p.REFERENCE, p.REASON, p.CREDITACC, p.ORIGIN, "
                      "p.DATERECEIVED, p.USERID, t.AMOUNT, c.COMPANY from CLIENTPAYMENT p join TRANSACT t on "
                      "t.TRANSACTID = p.TRANSACTID join CLIENTDETAILS c on c.CLIENTID = p.CLIENTID");
  ASSERT_TRUE(p.next());
  EXPECT_EQ(p.value(0).toInt(), firstKey);
  EXPECT_EQ(Currency::FromVariant(p.value(2)), Money("240"));
  // The reference of a client payment is stored in capitals, while the supplier payment in the
  // next test keeps its own as sent.
  EXPECT_EQ(p.value(3).toString(), "INV 12");
  EXPECT_EQ(p.value(4).toString(), "March account");
  EXPECT_EQ(p.value(5).toString(), "no");
  EXPECT_EQ(p.value(6).toString(), "vosk");
  EXPECT_EQ(p.value(7).toDate(), QDate(2026, 3, 15));
  EXPECT_EQ(p.value(8).toInt(), 3);
  EXPECT_EQ(Currency::FromVariant(p.value(9)), Money("240"));
  // The client keeps the spelling of the first line; the capitals of the second one do not rename
  // it.
  EXPECT_EQ(p.value(10).toString(), "Acme Traders");
  EXPECT_FALSE(p.next()) << "the payment was written twice";
  EXPECT_EQ(Count("select count(*) from TRANSACT where UNIQUEID = 'P1'"), 1);
  // The first amount of 250 is taken off again before 240 is added. Without that step the month
  // would show 490.
  EXPECT_EQ(Balance(5, 3), Money("240"));

  // The client the store did not have, made with its account.
  QSqlQuery c = Query("select d.TEL, d.PRICECAT, d.GUID, d.VIEWADDRESS, a.CREDITLIMIT, a.STATUS, a.ACCOUNTTYPE, "
                      "a.ACCOUNTBALANCE, a.CHARGEVAT from CLIENTDETAILS d join CLIENTACCOUNTS a on a.CLIENTID = d.CLIENTID "
                      "where upper(d.COMPANY) = 'ACME TRADERS'");
  ASSERT_TRUE(c.next());
  // The package has no column for the telephone, the price category, the credit limit or the
  // status. These are the values a client gets when an import makes it.
  EXPECT_EQ(c.value(0).toString(), "021");
  EXPECT_EQ(c.value(1).toInt(), 1);
  EXPECT_EQ(c.value(2).toString(), "{guid-1}");
  EXPECT_EQ(c.value(3).toInt(), 0);
  EXPECT_EQ(Currency::FromVariant(c.value(4)), Money("5000"));
  EXPECT_EQ(c.value(5).toString(), "Active");
  EXPECT_EQ(c.value(6).toString(), "ACCOUNT");
  EXPECT_EQ(Currency::FromVariant(c.value(7)), Money("0"));
  EXPECT_TRUE(c.value(8).toBool());
  EXPECT_FALSE(c.next()) << "the client was made twice";

  // Found by GUID even under another name; without a GUID by name only.
  Tran byGuid = t;
  byGuid.UniqueID = "P2";
  byGuid.Account = "Someone Else";
  Tran noGuid = t;
  noGuid.UniqueID = "P3";
  noGuid.GUID = "";
  noGuid.Account = "Beta Stores";
  EXPECT_EQ(Import({byGuid.Line(), noGuid.Line()}), Summary(2, 0));
  EXPECT_EQ(Value("select c.COMPANY from CLIENTPAYMENT p join CLIENTDETAILS c on c.CLIENTID = p.CLIENTID "
                  "where p.UNIQUEID = 'P2'").toString(),
            "Acme Traders");
  EXPECT_EQ(Value("select c.COMPANY from CLIENTPAYMENT p join CLIENTDETAILS c on c.CLIENTID = p.CLIENTID "
                  "where p.UNIQUEID = 'P3'").toString(),
            "Beta Stores");
}

TEST_F(LedgerImportTest, ASupplierPaymentSentTwiceIsOneDebitForANewSupplier) {
  NamedAccounts();
  Tran t;
  t.Kind = "supl";
  t.UniqueID = "S1";
  t.Account = "Fresh Farms";
  t.Reference = "grv 7";
  t.Direction = "credit";
  t.Category = "SUPPLIERS PAID";
  t.Type = "Expense";
  // The category exists before the import with a type other than the "Expense" on the line. The
  // line has to use it by its name, without making a second one and without changing its type.
  Exec("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED, EXP_ACCID) "
       "values (900, 'SUPPLIERS PAID', 'CONTROL SUPPLIERS', 'no', 'no', -1)");
  // Both copies travel in one package, so the second line must find the supplier and the payment
  // that the first one wrote in the same run.
  EXPECT_EQ(Import({t.Line(), t.Line()}), Summary(2, 0)) << Log().toStdString();
  QSqlQuery q = Query("select g.SUPPLIERID, g.REFERENCE, g.POSTDATE, g.ORIGIN, g.DISCOUNT, s.COMPANYNAME, s.TYPEOFACC, "
                      "s.STDATE, s.VATREG, g.TRANSACTID from GOODSDEBIT g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
                      "where g.UNIQUEID = 'S1'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toString(), "grv 7");
  EXPECT_EQ(q.value(2).toDate(), QDate(2026, 3, 15));
  EXPECT_EQ(q.value(3).toString(), "vosk");
  EXPECT_EQ(q.value(5).toString(), "Fresh Farms");
  EXPECT_EQ(q.value(6).toString(), "no");
  // Trimmed so that padding added by the column does not matter.
  EXPECT_EQ(q.value(7).toString().trimmed(), "31");
  EXPECT_EQ(q.value(8).toString(), "yes");
  // Taken before the check for a second row, because moving the cursor would lose the value.
  const int posting = q.value(9).toInt();
  EXPECT_FALSE(q.next()) << "the supplier payment was written twice";
  EXPECT_EQ(posting, Value("select TRANSACTID from TRANSACT where UNIQUEID = 'S1'").toInt());
  EXPECT_EQ(Value("select EXPENSECATID from TRANSACT where UNIQUEID = 'S1'").toInt(), 900);
  EXPECT_EQ(Count("select count(*) from SUPPLIER where lower(COMPANYNAME) = 'fresh farms'"), 1);
  // A credit lowers the balance. Booking the line twice would show as -200.
  EXPECT_EQ(Balance(5, 3), Money("-100"));
  EXPECT_EQ(Value("select EXPTYPE from EXPENSECAT where EXPENSECAT = 'SUPPLIERS PAID'").toString(), "CONTROL SUPPLIERS")
      << "a category the store has keeps its type";
}

TEST_F(LedgerImportTest, TheFirstBankAccountNameNamesTheStoresAccountAndLaterNamesMakeNewOnes) {
  NewStoreAccounts();
  struct Step {
    QString bank;
    int account;
  };
  // The first name takes over account 2, which still has its placeholder name, and does not make a
  // new account. "Nedbank" then becomes 3. "FNB Cheque" and "nedbank" differ from the stored names
  // in letter case alone and so find 2 and 3 again, and "Absa" becomes 4.
  const std::vector<Step> steps = {{"fnb cheque", 2}, {"Nedbank", 3}, {"FNB Cheque", 2}, {"nedbank", 3}, {"Absa", 4}};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.bank.toStdString());
    Tran t;
    t.UniqueID = QString("B%1").arg(++n);
    t.Bank = s.bank;
    EXPECT_EQ(ImportOne(t), Summary(1, 0));
    EXPECT_EQ(Value("select ACCID from TRANSACT where UNIQUEID = ?", {t.UniqueID}).toInt(), s.account);
    // Names are stored in capitals whatever the line has, which is what lets the same name in
    // another case match.
    EXPECT_EQ(Value("select ACCNAME from BANKACC where BANKACCID = ?", {s.account}).toString(), s.bank.toUpper());
  }
  // Accounts 2, 3 and 4 together with the one that the template store brings along.
  EXPECT_EQ(Count("select count(*) from BANKACC"), 4);
}

TEST_F(LedgerImportTest, ALedgerLineOnABankCategoryMovesTheLinkedAccountOnce) {
  NamedAccounts();
  struct Case {
    const char* why;
    QString method;
    int postedTo;
    std::optional<Currency> linked;
  };
  // A category of type "Bank" ties a second account to the posting. A debit of 100 to FNB takes
  // 100 off the linked account, as in a transfer between the two. With "Journal" the posting
  // itself goes to account -1 and the linked account rises by 100.
  const std::vector<Case> cases = {
      {"the linked account moves against the posting", "Bank Transfer", 5, Money("-100")},
      {"with pay method 17 it moves with it", "Journal", -1, Money("100")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Tran t;
    t.UniqueID = QString("L%1").arg(++n);
    t.Method = c.method;
    // The category and the linked account get names the store does not know yet, so the import has
    // to make both and store the new account's key in the category.
    t.Category = QString("TO SAVINGS %1").arg(n);
    t.Type = "Bank";
    t.Linked = QString("Savings %1").arg(n);
    // The first case falls in May and the second in June, so a balance read for one case holds
    // nothing from the other.
    t.Date = QString("15.%1.2026").arg(n + 4);
    // The line is sent twice because a correction must undo the linked movement as well as the
    // posting. If it did not, the linked account would stand at -200 or 200.
    EXPECT_EQ(Import({t.Line(), t.Line()}), Summary(2, 0)) << Log().toStdString();
    const int savings = BankAccount(t.Linked.toUpper());
    // The generator was left at 5, so a new account has a higher key. An account that was not made
    // reads as 0 and fails here too.
    ASSERT_GT(savings, 5);
    EXPECT_EQ(Value("select EXP_ACCID from EXPENSECAT where EXPENSECAT = ?", {t.Category}).toInt(), savings);
    EXPECT_EQ(Value("select EXPTYPE from EXPENSECAT where EXPENSECAT = ?", {t.Category}).toString(), "BANK");
    EXPECT_EQ(Value("select ACCID from TRANSACT where UNIQUEID = ?", {t.UniqueID}).toInt(), c.postedTo);
    EXPECT_EQ(Balance(c.postedTo, n + 4), Money("100"));
    EXPECT_EQ(Balance(savings, n + 4), c.linked) << "sent again, the linked account moved again";
  }
}

TEST_F(LedgerImportTest, ANewCategoryTakesItsAccountTypeOrIsAnExpense) {
  NamedAccounts();
  struct Case {
    QString type, stored;
    int linked;
  };
  // A known account type is stored in capitals however it was written. A text that is no such
  // type, like "Wages", or an empty one becomes EXPENSE. The two cash types link the category to
  // account 1, the petty cash; the others here get -1, which stands for no linked account.
  const std::vector<Case> cases = {
      {"Wages", "EXPENSE", -1},        {"", "EXPENSE", -1},         {"cash flow", "CASH FLOW", 1},
      {"Cash On Hand", "CASH ON HAND", 1}, {"long term liabilities", "LONG TERM LIABILITIES", -1},
      {"income", "INCOME", -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.toStdString());
    Tran t;
    t.UniqueID = QString("C%1").arg(++n);
    // The type is taken from the line when the category is made, so each case needs a category
    // that does not exist yet.
    t.Category = QString("Category %1").arg(n);
    t.Type = c.type;
    EXPECT_EQ(ImportOne(t), Summary(1, 0));
    QSqlQuery q = Query("select EXPTYPE, EXP_ACCID, VAT, FIXED, EXPENSECATID from EXPENSECAT where EXPENSECAT = ?",
                        {t.Category});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), c.stored);
    EXPECT_EQ(q.value(1).toInt(), c.linked);
    EXPECT_EQ(q.value(2).toString(), "yes");
    EXPECT_EQ(q.value(3).toString(), "no");
    // The posting must carry the key of the category that was just made.
    EXPECT_EQ(Value("select EXPENSECATID from TRANSACT where UNIQUEID = ?", {t.UniqueID}).toInt(), q.value(4).toInt());
  }
}

TEST_F(LedgerImportTest, LinesOfAnotherKindOrTooShortWriteNothing) {
  NamedAccounts();
  Tran other;
  other.Kind = "memo";
  // This line stops after the pay method and has 12 of the 16 columns.
  const QString shortLine = "gl,U9,15.3.2026,,,Rent,r,,100,0,debit,Cash";
  // The two lines end differently although neither writes anything. A line of an unknown kind is
  // passed over and logged as a success, so it is not counted as refused; the short line is logged
  // as an error and makes the 1.
  EXPECT_EQ(Import({other.Line(), shortLine}), Summary(2, 1));
  EXPECT_EQ(Count("select count(*) from TRANSACT"), 0);
  EXPECT_EQ(Count("select count(*) from BANKRECON"), 0);
  EXPECT_TRUE(Log().contains("Success " + other.Line()));
  EXPECT_TRUE(Log().contains("Error for import line: " + shortLine));
}

TEST_F(LedgerImportTest, ThroughTheDatabaseServerAMovementIsBookedAndCorrected) {
  // Set before the first query, so that the accounts are also prepared through the server and the
  // file is not opened directly beside it.
  StorePath = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  NamedAccounts();
  Tran t;
  EXPECT_EQ(ImportOne(t), Summary(1, 0)) << Log().toStdString();
  t.Amount = "60";
  EXPECT_EQ(ImportOne(t), Summary(1, 0));
  // The first 100 must be gone: 60 shows a correction and 160 would show a second booking.
  EXPECT_EQ(Balance(5, 3), Money("60"));
  EXPECT_EQ(Count("select count(*) from TRANSACT where UNIQUEID = 'U1'"), 1);
}

TEST_F(LedgerImportTest, TwoTillsBookingIntoANewMonthAtOnceLeaveOneMonthRowWithBothAmounts) {
  StorePath = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  NamedAccounts();
  // With 15 lines each the two imports have time to overlap, and both start while March has no row
  // for the account.
  constexpr int kEach = 15;
  struct Till {
    std::unique_ptr<TManageConnection> Session;
    // A QPointer turns null when the thread object is deleted, which tells the test that the
    // thread has really gone and not just reported its end.
    QPointer<TLoadThread> Thread;
    QString Reply;
    bool Done = false;
  };
  // Both entries are made at the start because the callbacks below keep references to them. A
  // vector that grew later could move its entries and leave those references dangling.
  std::vector<Till> tills(2);
  for (int i = 0; i < 2; ++i) {
    QByteArray bytes = kHeader.toUtf8() + "\r\n";
    for (int n = 1; n <= kEach; ++n) {
      Tran t;
      // The till's index is part of the id, so no line of one till corrects a line of the other
      // and all 30 must remain.
      t.UniqueID = QString("T%1-%2").arg(i).arg(n);
      t.Amount = "10";
      bytes += t.Line().toUtf8() + "\r\n";
    }
    const QString name = QString("pkg/till%1.csv").arg(i);
    Home.WriteBytes(name, bytes);
    Till& till = tills[i];
    till.Session = std::make_unique<TManageConnection>("10004", "3.4.84.0");
    till.Session->fThreadType.RQType = tc_Ofline;
    till.Session->fThreadType.SyncInfo.syncType = "tran full";
    till.Session->fThreadType.SyncInfo.file_Name = Home.Path(name);
    till.Session->fThreadType.Database.Path = StorePath;
    till.Session->makeServerConnection(till.Thread, till.Session.get(), [&till](TLoadThread* t) {
      // The reply is copied while the thread object still exists, since it may be deleted before
      // the test looks at it.
      till.Reply = t->fServerResponse;
      till.Done = true;
    });
  }
  // Waiting this way keeps the event loop running, which is how the end of a thread reaches this
  // one. A plain sleep would hold the callbacks back. After 120 seconds the test gives up and
  // reports a failure.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tills[0].Done && tills[1].Done && !tills[0].Thread && !tills[1].Thread; },
                              120000));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(tills[i].Reply, Summary(kEach, 0)) << Home.ReadFile(QString("pkg/LogFile_till%1.csv").arg(i)).toStdString();
  // Two tills with 15 lines of 10 make 300. A lower balance would mean that one till overwrote the
  // other's sum, and Balance also fails if each of them made its own month row.
  EXPECT_EQ(Balance(5, 3), Currency(2 * kEach * 10));
  EXPECT_EQ(Count("select count(*) from TRANSACT where ACCID = 5"), 2 * kEach);
}

TEST_F(LedgerImportTest, PostingRoutinesReuseTheDaysCashUpDefaultToAccountTwoAndRefuseAGeneratorAtZero) {
  NamedAccounts();
  // The postings go in through one connection and are checked through another, so the checks have
  // to wait until the probe has committed.
  TLoadThreadPostingProbe probe(DbPath);
  TLoadThread::RAccountPayment p;
  p.Amount = 50;
  p.PostDate = QDate(2026, 3, 9);
  p.DateStamp = QDateTime(p.PostDate, QTime(18, 0));
  p.MethodID = 2;
  p.Payment = "debit";
  p.CashUp = "yes";
  p.Origin = "vosk";
  p.AccID = 4;
  p.UniqueID = "CU1";
  QString message;
  bool isNew = false;
  // The first posting puts 50 on account 4. The second replaces it with 70 on account 3, which
  // leaves account 4 at 0, and the third puts 70 on account 2.
  const int first = probe.Post(message, isNew, p);
  EXPECT_TRUE(message.isEmpty());
  EXPECT_TRUE(isNew);
  // Another cash-up posting of the same day and method, under another id and account, corrects the first:
  // its amount leaves the account it was on.
  p.UniqueID = "CU2";
  p.Amount = 70;
  p.AccID = 3;
  EXPECT_EQ(probe.Post(message, isNew, p), first);
  EXPECT_FALSE(isNew);
  // Not a cash-up: a new posting; with no account it goes to account 2.
  p.CashUp = "no";
  p.UniqueID = "N1";
  p.AccID = 0;
  const int second = probe.Post(message, isNew, p);
  EXPECT_NE(second, first);
  EXPECT_TRUE(isNew);
  // Sent again with no account it is found on account 2, not booked twice.
  EXPECT_EQ(probe.Post(message, isNew, p), second);
  EXPECT_FALSE(isNew);
  // The checks that follow read through the other connection, which sees committed rows only.
  probe.Commit();
  EXPECT_EQ(Value("select ACCID from TRANSACT where TRANSACTID = ?", {second}).toInt(), 2);
  // The corrected cash-up keeps its key but takes over the id and the account of the later one.
  EXPECT_EQ(Value("select UNIQUEID from TRANSACT where TRANSACTID = ?", {first}).toString(), "CU2");
  EXPECT_EQ(Value("select ACCID from TRANSACT where TRANSACTID = ?", {first}).toInt(), 3);
  EXPECT_EQ(Balance(4, 3), Money("0"));
  EXPECT_EQ(Balance(3, 3), Money("70"));
  // 70 and not 140, because sending N1 again did not add its amount a second time.
  EXPECT_EQ(Balance(2, 3), Money("70"));

  // From -1 the next value is 0, which is no usable key, so the first call answers -1 in its
  // place. The generator has moved on by then, and the second call gets 1. The two calls also show
  // that the case of the table name does not matter.
  Exec("alter sequence GEN_EXPENSECAT_EXPENSECATID restart with -1");
  EXPECT_EQ(probe.NextValue("expensecat"), -1);
  EXPECT_EQ(probe.NextValue("EXPENSECAT"), 1);
  // The argument has to be a plain table name; text that carries more SQL after it must raise an
  // error.
  EXPECT_THROW(probe.NextValue("TRANSACT FROM RDB$DATABASE; --"), EDatabaseError);
}

TEST_F(LedgerImportTest, AGeneratorAtZeroLeavesTheKeyToTheTablesTrigger) {
  NamedAccounts();
  // The generator's next value is again 0, this time met by a whole import, which has to book the
  // line all the same.
  Exec("alter sequence GEN_TRANSACTID restart with -1");
  EXPECT_EQ(ImportOne(Tran()), Summary(1, 0)) << Log().toStdString();
  // The import asked for -1, and the insert trigger numbered the posting.
  EXPECT_EQ(Value("select TRANSACTID from TRANSACT where UNIQUEID = 'U1'").toInt(), 1);
}

}  // namespace
