#pragma once
// A month of books for the back-office tests, March 2026: cash-up rows on the three money accounts, petty-cash
// expenses and income with their suppliers, a salary, supplier invoices and a credit note booked to a ledger
// account, stock invoices, and closed and credited sales of both sale tables, one on a client account. A
// row on each side of the month's ends shows that the period holds its first and last day whole. ShowTheMonth
// puts the screen on that month.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"

namespace booktest {

inline const QDate kFrom(2026, 3, 1);
inline const QDate kTo(2026, 3, 31);

struct RCashBookRow {
  int id;
  QDate date;
  const char* amount;
  const char* vat;
  const char* payment;
  int method;
  int account;    // EXPENSECATID
  int money;      // ACCID
  const char* description;
  const char* cashup;
};

// Ledger accounts of the template store: 1 SALARY (EXPENSE), 2 CASH SALES, 3 CREDIT CARD SALES and 8 FROM
// CASH DRAWER (CASH FLOW), 10 INCOME OTHER (INCOME), 33 BANK CHARGES and 44 GENERAL EXPENSES (EXPENSE).
inline const RCashBookRow kCashBook[] = {
    {101, {2026, 3, 2}, "230", "30", "debit", 1, 2, 1, "Cashup drawer 1", "yes"},
    {102, {2026, 3, 2}, "115", "15", "debit", 2, 3, 2, "Cashup card", "yes"},
    {103, {2026, 3, 5}, "50", "0", "debit", 7, 2, 2, "Deposit", "no"},
    {104, {2026, 3, 6}, "115", "15", "credit", 1, 44, 1, "Cleaning stuff", "no"},
    {105, {2026, 3, 7}, "23", "3", "credit", 13, 33, 2, "Monthly fee", "no"},
    {106, {2026, 3, 10}, "57.5", "7.5", "debit", 7, 10, 2, "Rent received", "no"},
    {107, {2026, 3, 12}, "1000", "0", "credit", 7, 1, 3, "Wages", "no"},
    {108, {2026, 2, 28}, "10", "0", "credit", 1, 44, 1, "Before the month", "no"},
    {109, {2026, 3, 31}, "11.5", "1.5", "credit", 1, 44, 1, "Milk", "no"},
    {110, {2026, 3, 15}, "20", "0", "credit", 1, 8, 3, "Float out", "yes"},
    {111, {2026, 4, 1}, "99", "0", "credit", 1, 44, 1, "After the month", "no"},
};

class BookTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteBook(Sql());
    Commit();
  }

  static void WriteBook(const QSqlDatabase& db) {
    ExecSql(db, "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'FNB Cheque', 0)");
    ExecSql(db, "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (3, 'Savings', 0)");
    ExecSql(db, "insert into EXPENSESUPP (EXPENSESUPPID, SUPPLIER) values (501, 'Corner Shop')");
    ExecSql(db, "insert into EXPENSESUPP (EXPENSESUPPID, SUPPLIER) values (502, 'The Bank')");
    ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods')");
    for (const RCashBookRow& r : kCashBook)
      ExecSql(db,
              "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
              "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 10, ?)",
              {r.id, r.date, r.amount, r.vat, r.payment, r.method, r.account, r.money, r.description, r.cashup});
    const struct {
      int id, transact, supplier;
      const char *invoice, *description, *amount, *vat;
    } entries[] = {
        {201, 104, 501, "INV-7", "Cleaning stuff", "115", "15"},
        {202, 105, 502, "BC-03", "Monthly fee", "23", "3"},
        {203, 106, 501, "R-1", "O'Brien rent", "57.5", "7.5"},
        {204, 109, 501, "INV-77", "Milk", "11.5", "1.5"},
        {205, 108, 501, "OLD-1", "Before the month", "10", "0"},
    };
    for (const auto& e : entries)
      ExecSql(db,
              "insert into PETICASH (PETIID, TRANSACTID, PETTYDATE, SUPPLIERID, INVNO, DESCRIPTION, AMOUNT, VAT, "
              "MONEYFROMDRAW, FIXEDE, USERID) select ?, TRANSACTID, T_DATE, ?, ?, ?, ?, ?, 'no', 'no', 10 "
              "from TRANSACT where TRANSACTID = ?",
              {e.id, e.supplier, e.invoice, e.description, e.amount, e.vat, e.transact});
    const struct {
      int id;
      const char *invoice, *credit;
      int account;
      const char* product;
      QDateTime received;
      const char *total, *vat;
    } lines[] = {
        {301, "S-100", "no", 44, "Stationery", {{2026, 3, 20}, {14, 30}}, "100", "15"},
        {302, "CN-1", "yes", 44, "Stationery returned", {{2026, 3, 31}, {16, 0}}, "20", "3"},
        {303, "S-200", "no", 0, "Beans", {{2026, 3, 3}, {9, 0}}, "200", "30"},
        {304, "CN-2", "yes", -1, "Beans returned", {{2026, 3, 4}, {9, 0}}, "40", "6"},
        {305, "S-300", "no", 0, "Beans", {{2026, 4, 1}, {0, 0}}, "500", "75"},
    };
    for (const auto& l : lines)
      ExecSql(db,
              "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, "
              "DATERECEIVED, USERID, TOTAL, VAT) values (?, ?, 601, ?, ?, ?, ?, 10, ?, ?)",
              {l.id, l.invoice, l.account, l.credit, l.product, l.received, l.total, l.vat});
    const struct {
      const char* table;
      int id;
      const char* comment;
      QDateTime at;
      const char *total, *vat;
    } sales[] = {
        {"OPENTABEL", 9001, "closed", {{2026, 3, 2}, {10, 0}}, "230", "30"},
        {"OPENTABLETEMP", 9002, "closed", {{2026, 3, 3}, {11, 0}}, "115", "15"},
        {"OPENTABEL", 9003, "credit", {{2026, 3, 4}, {12, 0}}, "23", "3"},
        {"OPENTABLETEMP", 9004, "open", {{2026, 3, 5}, {12, 0}}, "50", "6.52"},
        {"OPENTABEL", 9005, "closed", {{2026, 4, 1}, {8, 0}}, "999", "0"},
    };
    for (const auto& s : sales)
      ExecSql(db,
              QString("insert into %1 (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID) "
                      "values (?, ?, ?, ?, ?, ?, 10)")
                  .arg(s.table),
              {s.id, s.comment, s.at, s.at.date(), s.total, s.vat});
    ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (701, 9002, 1, 'open')");
  }
};

// The book's store moved to a database server of the test's own, on the fixture's day and signed in as the
// right holder. Seed() writes the test's own rows before the move.
class BookOnServerTest : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    Seed();
    Server = MoveToPrivateServer();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    platform::Clock::Reset();
    BookTest::TearDown();
    Server.reset();
  }
  virtual void Seed() {}
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

// Shows the screen again on the till display of that size, filling it but for the task bar; false when the
// test has no such display.
inline bool ShowOnDisplay(TPeticashTableForm& f, const QSize& size) {
  QScreen* screen = testsupport::TillScreen(size);
  if (!screen) return false;
  f.hide();
  f.setScreen(screen);
  f.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
  f.show();
  QCoreApplication::processEvents();
  return true;
}

// The book tab on the month, as "Show Legacy Tab" and the period button leave it.
inline void ShowTheMonth(TPeticashTableForm& f) {
  f.ShowLegacyTab1Click();
  f.PageControl2->setCurrentWidget(f.TabSheet1);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    picker.StartDate = QDateTime(kFrom, QTime(0, 0));
    picker.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
    return platform::mrOk;
  });
  f.AdvGlowButton3->click();
}

// One line of text read on a connection of its own to `pPath`, as another till sees the store.
inline QString ReadOnServer(const QString& pPath, const QString& pSql) {
  auto reader = testsupport::OpenTill(pPath);
  reader->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(reader->QueltoDBConnection.Db(), pSql);
  const QString text = q.next() ? q.value(0).toString() : QString();
  q.finish();
  reader->MainTransaction.Commit();
  reader->QueltoDBConnection.Close();
  return text;
}

}  // namespace booktest
