// "Clients": the list as it opens and is searched, the status line and ageing row of the selected client,
// the ledger grids of a period view, and the screen at 1024 by 768.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "pos/clients/ViewClientU.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"

using namespace clients;
using namespace clienttest;

namespace {

class ViewClientTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .first = "John", .last = "Smith", .cell = "0821111111"});
    Client({.id = 2, .company = "SMITH AND SONS", .cell = "0832222222"});
    Client({.id = 3, .first = "Cell", .last = "Person", .cell = "08SMI333"});
    Client({.id = 4, .first = "Tel", .last = "Only", .tel = "SMI-444"});         // TEL is never searched
    Client({.id = 5, .first = "Merged", .last = "Smithers", .status = "HIDE"});  // hidden
    Client({.id = 6, .first = "No", .last = "Smithson", .status = ""});          // no account row
    Client({.id = 7, .first = "Ann", .last = "Lee", .creditLimit = "100"});
    Commit();
    Form = std::make_unique<TViewClientF>();
  }
  void TearDown() override {
    Form.reset();
    ClientTest::TearDown();
  }
  QList<int> Listed() const {
    QList<int> ids;
    for (int r = 0; r < Form->ClientFilter.rowCount(); ++r)
      ids << Form->Clients.Field(Form->ClientFilter.mapToSource(Form->ClientFilter.index(r, 0)).row(), "CLIENTID")
                 .toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  void Select(int clientId) {
    for (int r = 0; r < Form->ClientFilter.rowCount(); ++r) {
      const QModelIndex i = Form->ClientFilter.index(r, 0);
      if (Form->Clients.Field(Form->ClientFilter.mapToSource(i).row(), "CLIENTID").toInt() == clientId) {
        Form->ClientGrid->setCurrentIndex(i);
        return;
      }
    }
    FAIL() << "client " << clientId << " not listed";
  }
  std::unique_ptr<TViewClientF> Form;
};

TEST_F(ViewClientTest, OpensOnTheSearchAndFindsSmi) {
  // A client with none of the four searched columns set is not found even by an empty text.
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, TEL) values (8, '021')");
  ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS) values (8, 8, 'Active')");
  Commit();
  Form->DoFormShow();
  // The first list leaves hidden and account-less clients out; "View All" lists everyone.
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3, 4, 7}));
  EXPECT_EQ(Form->SearchField->currentText(), "Company");
  Form->ViewAll1Click();
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // Whatever field is chosen: company, names and cell, any case; never TEL.
  for (const char* field : {"Company", "Tel", "ClientID"}) {
    SCOPED_TRACE(field);
    Form->SearchField->setCurrentText(field);
    Form->FindEdit->setText("smi");
    EXPECT_EQ(Listed(), (QList<int>{1, 2, 3}));
    Form->FindEdit->clear();
  }
  // An empty field box refuses the search.
  Form->SearchField->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Select a search field!");
  Form->FindEditChange();
}

TEST_F(ViewClientTest, StatusLineAndAgeingRow) {
  Sale(1, 7, "150", "closed", QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
  Commit();
  Form->DoFormShow();
  Form->StatementDate->setDate(QDate(2026, 3, 25));
  Select(7);
  Form->AccStatusOk();
  EXPECT_EQ(Form->StatusText->text(), "Credit Limit reached");
  EXPECT_EQ(Form->TermsText->text(), "0 Days");
  EXPECT_EQ(Form->DP_Total, platform::Currency(150));
  EXPECT_EQ(Form->Cur_P_Total, platform::Currency(150));
  EXPECT_TRUE(Form->AgeEdits[5]->text().contains("150.00"));

  // An empty list: "Account Open", "0 Days", all zero.
  Form->FindEdit->setText("nobody at all");
  EXPECT_EQ(Form->ClientFilter.rowCount(), 0);
  EXPECT_EQ(Form->StatusText->text(), "Account Open");
  EXPECT_EQ(Form->TermsText->text(), "0 Days");
  EXPECT_EQ(Form->DP_Total, platform::Currency());
  // The period commands do nothing then.
  Form->ViewAgePeriod(0, Form->StatementDate->date(), true);
  EXPECT_EQ(Form->gSelectedClientID, -1);
}

TEST_F(ViewClientTest, PeriodViewGridsAndTotals) {
  const QDateTime march(QDate(2026, 3, 5), QTime(10, 0));
  Sale(1, 1, "100", "closed", march);
  Sale(2, 1, "50", "laybuy", march, true);
  Sale(3, 1, "9", "Void", march);
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, TOTAL, COMMENT, INVDATESTAMP, OPENTABLEDATE) values "
                 "(4, -30, 'credit', ?, ?)",
          {march, march.date()});
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS, ORDERNUMBER) values "
                 "(-1, 1, 4, 'credit', 'PO-77')");
  ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
                 "DATERECEIVED, DOWNDATE, CREDITACC, REFERENCE) values (1, 1, 0, 0, 20, 0, ?, ?, 'no', 'BAL')",
          {march.date(), march.date()});
  Commit();
  Form->DoFormShow();
  Form->StatementDate->setDate(QDate(2026, 3, 25));
  Select(1);
  Form->ViewAgePeriod(0, Form->StatementDate->date(), true);
  EXPECT_EQ(Form->gSelectedClientID, 1);
  EXPECT_EQ(Form->StartDate.date(), QDate(2026, 2, 26));
  EXPECT_EQ(Form->EndDate.date(), QDate(2026, 3, 25));
  EXPECT_EQ(Form->Trans.rowCount(), 4);
  // The lay-by is listed, not counted; the credit note counts as its absolute amount.
  EXPECT_TRUE(Form->TotalText->text().startsWith("Total ")) << Form->TotalText->text().toStdString();
  EXPECT_TRUE(Form->TotalText->text().contains("70.00"));
  EXPECT_TRUE(Form->CreditText->text().contains("30.00"));
  // The payment from the balance shows in the grid and lowers the debt: 100 + 50 - 30 - 20.
  EXPECT_EQ(Form->Payments.rowCount(), 1);
  Form->AccStatusOk();
  EXPECT_EQ(Form->DP_Total, platform::Currency(100));

  // "Order No:" filters at each keystroke; clearing shows every row again.
  Form->OrdNEdit->setText("po");
  EXPECT_EQ(Form->TransFilter.rowCount(), 1);
  Form->OrdNEdit->clear();
  EXPECT_EQ(Form->TransFilter.rowCount(), 4);
  Form->DebitBox->setChecked(true);
  Form->DebitBoxClick();
  EXPECT_EQ(Form->TransFilter.rowCount(), 3);
  Form->CreditBox->setChecked(true);
  Form->CreditBoxClick();
  EXPECT_FALSE(Form->DebitBox->isChecked());
  EXPECT_EQ(Form->TransFilter.rowCount(), 1);

  // The invoice search finds a current-period sale and refuses text.
  Form->invEdit->setText("abc");
  Dialogs->ExpectMessage("Only enter integer values");
  Form->invEditKeyDown();
  Form->invEdit->setText("1");
  Form->invEditKeyDown();
  EXPECT_EQ(Form->Trans.rowCount(), 1);
  Form->invEdit->setText("999");
  Dialogs->ExpectMessage("Invoice not found");
  Form->invEditKeyDown();
  Form->RefEdit->setText("bal");
  Form->RefEditKeyDown();
  EXPECT_EQ(Form->Payments.rowCount(), 1);
}

TEST_F(ViewClientTest, SelectDateAndPaymentsByUser) {
  ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
                 "DATERECEIVED, DOWNDATE, CREDITACC, USERID) values (1, 1, 0, 0, 15, 0, '2026-02-10', '2026-02-10', "
                 "'no', ?)",
          {entrytest::kCasey});
  Commit();
  Form->DoFormShow();
  Select(1);
  const QDateTime today = Form->StartDate;
  // Cancelled: the period stays.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  Form->ToolButton10Click();
  EXPECT_EQ(Form->StartDate, today);
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& d = static_cast<TSelectDateForm&>(f);
    d.StartDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    d.EndDate = QDateTime(QDate(2026, 2, 28), QTime(23, 59));
    return platform::mrOk;
  });
  Form->ToolButton10Click();
  EXPECT_EQ(Form->StartDate.date(), QDate(2026, 2, 1));
  EXPECT_EQ(Form->Payments.rowCount(), 1);  // the selected client's payment of the period
  // The payments one user took in the period, whatever client.
  Form->NameBox->setCurrentIndex(Form->NameBox->findData(entrytest::kCasey));
  Form->NameBoxClick();
  EXPECT_EQ(Form->Payments.rowCount(), 1);
  EXPECT_TRUE(Form->InfoLabel->text().startsWith("Client payments by date done by: Casey"));
  EXPECT_TRUE(Form->PaymentText->text().startsWith("Paid "));
}

TEST_F(ViewClientTest, ClientDetailsOnTheSalesScreenAsksForTheRight) {
  Form.reset();  // one screen at a time: the opener's own instance is the one shown
  MainForm->The_UserID = entrytest::kCasey;
  const QString prompt = "Enter a user code that may authorise: " + TMainForm::Get_AccessName(32);
  Dialogs->ExpectInput(prompt, std::nullopt);
  Cash->ClientDetailsClick();
  EXPECT_TRUE(Dialogs->Messages().isEmpty());
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 32)", {entrytest::kCasey});
  Commit();
  Dialogs->ExpectModal("clients::TViewClientF", [](platform::Form&) { return platform::mrCancel; });
  Cash->ClientDetailsClick();
  EXPECT_EQ(ViewClientF, nullptr);
}

TEST_F(ViewClientTest, ScreenAt1024x768) {
  Sale(1, 1, "100", "closed", QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
  Commit();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  Form->setScreen(screen);
  Form->move(screen->availableGeometry().topLeft());
  Form->resize(1024, 728);
  Form->show();
  QApplication::processEvents();
  Form->DoFormShow();
  Select(1);
  Form->AccStatusOk();
  Form->ViewAgePeriod(0, Form->StatementDate->date(), true);
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*Form));
  testsupport::Screenshot(*Form, "client-accounts-1024x768");
  // On a desktop, under the window's frame.
  EXPECT_TRUE(testsupport::FitsInFrame(*Form, screen));
  testsupport::Screenshot(*Form, "client-accounts-framed-1024x768");
  // The Delete key in the grids deletes nothing; clicking rows sums the selected ones.
  QTest::keyClick(Form->ClientGrid, Qt::Key_Delete);
  EXPECT_EQ(Form->ClientFilter.rowCount(), 5);
  QTest::mouseClick(Form->TransGrid->viewport(), Qt::LeftButton, {},
                    Form->TransGrid->visualRect(Form->TransFilter.index(0, 1)).center());
  EXPECT_EQ(Form->SumInv->text(), "100.00");
  // Escape closes the screen from any control.
  QTest::keyClick(Form->FindEdit, Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  Form->close();
}

}  // namespace
