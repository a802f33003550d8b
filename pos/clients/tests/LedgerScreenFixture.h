/*
 * Writes sales and payments straight into the ledger tables, opens the accounts screen on them and
 * catches each report it produces. A test seeds with Doc and Pay, then calls OpenScreen, and only
 * after that uses Form or Select. Reports pass through the ReportOutput hook, which saves a PDF,
 * reads its text back and appends it to Made in the order they were made. The cash-book rows
 * written by Pay rely on the method and category that SetUp inserts.
 */
#pragma once
// The client accounts screen on a store with sales and payments written as the ledger keeps them, and
// every report it makes saved as PDF and read back.
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTableView>

#include "pos/clients/ViewClientU.h"
#include "pos/clients/tests/ClientFixture.h"
#include "testsupport/TestEnv.h"

namespace clienttest {

inline QDateTime On(int y, int m, int d) { return {QDate(y, m, d), QTime(10, 0)}; }

class LedgerScreenTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The method and category every cash-book row of these tests names.
    ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD) values (900, 'Cash statement')");
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (900, 'CLIENTS', 'CASH FLOW')");
  }
  void TearDown() override {
    // The screen is destroyed while everything the base class set up is still there.
    Form.reset();
    ClientTest::TearDown();
  }
  // The screen as it opens; its reports are kept as text instead of going to a printer.
  void OpenScreen() {
    Form = std::make_unique<clients::TViewClientF>();
    Form->ReportOutput = [this](const platform::PreparedReport& r, bool print) {
      // Numbered by the reports already kept, so the files are report0.pdf, report1.pdf and so on,
      // and none overwrites another.
      const QString pdf = Out.filePath(QString("report%1.pdf").arg(Made.size()));
      r.SavePdf(pdf);
      Made.push_back({testsupport::PdfText(pdf), print, r.jobTitle});
    };
    Form->DoFormShow();
  }
  // Writes a document as two rows sharing one number: `otid` is the key of the sale and of the
  // client's transaction.
  void Doc(int otid, int cid, const char* total, const char* comment, const char* status, const QDateTime& at,
           const char* order = "", const char* table = "T1", int branch = 0) {
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, TOTAL, COMMENT, INVDATESTAMP, OPENTABLEDATE, TABLENUMBER) "
                   "values (?, ?, ?, ?, ?, ?)",
            {otid, total, comment, at, at.date(), table});
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS, ORDERNUMBER, BRANCHID) "
                   "values (?, ?, ?, ?, ?, ?)",
            {otid, cid, otid, status, order, branch});
  }
  void Pay(int id, int cid, int transact, const char* kind, const char* amount, const char* fromBalance,
           const char* discount, QDate received, const char* ref, bool withCashBook = true) {
    // A zero `transact` means no cash-book entry at all; `withCashBook` false keeps the number in
    // the payment but writes no row for it.
    if (transact != 0 && withCashBook)
      ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT, METHODID, EXPENSECATID, T_DATE) values "
                     "(?, ?, ?, 900, 900, ?) ",
              {transact, amount, kind, received});
    ExecSql(Sql(),
            "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
            "DATERECEIVED, DOWNDATE, CREDITACC, REFERENCE, USERID) values (?, ?, ?, ?, ?, ?, ?, ?, 'no', ?, ?)",
            {id, cid, transact, amount, fromBalance, discount, received, received, ref, entrytest::kCasey});
  }
  void Select(int clientId) {
    for (int r = 0; r < Form->ClientFilter.rowCount(); ++r) {
      // The grid shows the filtered model, so its row must be mapped to the source before the
      // client number is read.
      const QModelIndex i = Form->ClientFilter.index(r, 0);
      if (Form->Clients.Field(Form->ClientFilter.mapToSource(i).row(), "CLIENTID").toInt() == clientId) {
        Form->ClientGrid->setCurrentIndex(i);
        Form->AccStatusOk();
        return;
      }
    }
    // FAIL leaves only this function; the calling test runs on.
    FAIL() << "client " << clientId << " not listed";
  }
  struct RMade {
    QString Text;
    bool Print = false;
    QString Title;
  };
  QTemporaryDir Out;
  std::vector<RMade> Made;
  std::unique_ptr<clients::TViewClientF> Form;
};

}  // namespace clienttest
