// The tender form on the demo store: a cash sale and a card sale paid from the sales screen with clicks and
// keys, and the form at the till's display sizes.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include "datamanager/DemoStore.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/DMUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/tests/TillFixture.h"
#include "pos/tender/StoredSlip.h"
#include "pos/tender/TenderForm.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

using tender::TTender;

namespace {

// Drives the real tender form from the sales screen on a filled demo database. SetUp builds in the
// order of dependence: database, data modules, transaction, till, signed-in user, and last the
// tender form that PAY opens. A test rings up products, hands its clicks and keys to
// PayOnTheSalesScreen, and then reads the stored rows to see what the press left behind.
class TenderFormTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    // The sales screen opens its data sets itself (PAY refuses while the users table is closed).
    tillfixture::StartTill(Main, Cash, Home.Path("") + "/", Reg);
    ASSERT_TRUE(DataModule1->UserTable.Active());
    Reg.WriteInteger("General", "CregID", 1);
    // With AllCash on, PAY goes straight to the cash sale. Otherwise the chooser would open, and
    // no test here scripts an answer for it.
    Reg.WriteBool("CReg", "AllCash", true);
    Reg.WriteBool("CReg", "PromptDisplay", false);
    MainForm->InstalledPrinters = [] { return QStringList{"Office"}; };
    // The id is looked up by name rather than assumed, and it fills both the signed-in user and
    // the one who granted access.
    QSqlQuery q = ExecSql(Sql(), "select USERID from USERS where FIRSTNAME = 'Sam'");
    ASSERT_TRUE(q.next());
    MainForm->The_UserID = MainForm->The_User_GrantAccess = q.value(0).toInt();
    Cash->SaleState.ClickFlag = true;
    Cash->DoneFlag = true;
    // The expected texts, such as "R100.00", carry this symbol.
    Cash->gCurrency.TheSymbol = "R";
    Cash->resize(1024, 768);
    InstallTenderForm();
  }
  // The hooks, the services and the global form pointers are static and outlive a test, so they
  // are cleared here. Each form's global is nulled before the form is destroyed, the sales screen
  // goes before the main form, and the modules go before the base class does its own teardown.
  void TearDown() override {
    TCashFormHooks::ShowTenderForm = nullptr;
    TCashFormHooks::CreateTenderOptionForm = nullptr;
    tender::TTenderServices::Reset();
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main.reset();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Two demo products, as the scan tab hands them over.
  void RingUp() {
    // The price filter keeps the total above zero, and the ordering makes "first 2" pick the same
    // products on each run.
    QSqlQuery q = ExecSql(Sql(), "select first 2 PRODUCTID from PRODUCT where RETAILPRICE > 0 order by PRODUCTID");
    while (q.next())
      Cash->AddNew(q.value(0).toInt(), 1, platform::Currency(), QString(), QString(), Cash->Get_POSLocation(),
                   QString(), -1, false, QString());
    Cash->ShowSale();
    // A failed ASSERT leaves RingUp only; the test that called it still goes on.
    ASSERT_FALSE(Cash->ToTalEdit->text().isEmpty());
  }
  // PAY on the sales screen; `work` handles the tender form shown for it.
  void PayOnTheSalesScreen(const std::function<void(TTenderForm&)>& work) {
    // The handler is queued before the click because the modal form is shown and answered inside
    // PayTButtonClick. Events are pumped after show() so that focus has settled before `work`
    // runs. The result comes from the form itself: still visible means the sale was not finished
    // and gives mrCancel, hidden gives mrOk.
    Dialogs->ExpectModal("TTenderForm", [&](platform::Form& f) {
      auto& form = static_cast<TTenderForm&>(f);
      form.show();
      QApplication::processEvents();
      work(form);
      QApplication::processEvents();
      return form.isVisible() ? platform::mrCancel : platform::mrOk;
    });
    Cash->PayTButtonClick();
  }
  // Gives -1 when the query returns no row. A max() over an empty table does return a row, holding
  // null, which reads as 0; so a sale id is only real when it is above 0.
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }

  TApplicationDataModules Modules;
  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Main;
  std::unique_ptr<TCashForm> Cash;
};

TEST_F(TenderFormTest, ACashSalePaidWithQuickAmounts) {
  RingUp();
  const QString total = Cash->ToTalEdit->text();
  QString change;
  PayOnTheSalesScreen([&](TTenderForm& form) {
    EXPECT_TRUE(form.CashEdit->hasFocus());
    EXPECT_EQ(form.DueLabel->text(), "R" + total);
    // The field is still empty, so the quick amount becomes its whole text.
    QTest::mouseClick(form.AdvGlowButton6, Qt::LeftButton);  // "100"
    EXPECT_EQ(form.CashEdit->text(), "100.00");
    EXPECT_EQ(form.Amount_Edit->text(), "R100.00");
    // Kept for the check after the press. That check drops the leading "R" and looks for the bare
    // amount in the panel text.
    change = form.ChangeEdit->text();
    QTest::mouseClick(form.Pay_Button, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ChangeLabel->text(), "CHANGE");
  });
  const int sale = Count("select max(OPENTABLEID) from OPENTABLETEMP");
  EXPECT_GT(sale, 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {sale}), 2);
  // The sales screen shows the change of the finished tender.
  EXPECT_TRUE(Cash->Menue_Panel->text().contains(change.mid(1))) << Cash->Menue_Panel->text().toStdString();
}

TEST_F(TenderFormTest, ACardSaleTypedIntoTheCardField) {
  RingUp();
  const QString total = Cash->ToTalEdit->text();
  PayOnTheSalesScreen([&](TTenderForm& form) {
    // Row 3 is clicked but row 2 ends up current: both rows lead to the card field.
    QTest::mouseClick(form.WayOfPayBox->viewport(), Qt::LeftButton, {},
                      form.WayOfPayBox->visualItemRect(form.WayOfPayBox->item(3)).center());
    EXPECT_TRUE(form.CCEdit->hasFocus());
    EXPECT_EQ(form.WayOfPayBox->currentRow(), 2);
    // The exact total leaves R0.00 of change, and a card as the sole tender gives the payment
    // letter D.
    QTest::keyClicks(form.CCEdit, total);
    EXPECT_EQ(form.Model.gFIRS_PaymentType, "D");
    EXPECT_EQ(form.ChangeEdit->text(), "R0.00");
    // Return in an amount field does the work of the PAY button.
    QTest::keyClick(form.CCEdit, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Model.TenderList, "Credit Card");
  });
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
}

// The demo's products sell with their VAT: each stored line keeps the product's VAT flag and class, the
// sale its VAT at the store's rate, and the slip shows the VAT the prices include.
TEST_F(TenderFormTest, DemoProductsSellWithTheirVat) {
  RingUp();
  const platform::Currency total = *platform::Currency::Parse(Cash->ToTalEdit->text());
  PayOnTheSalesScreen([&](TTenderForm& form) {
    QTest::mouseClick(form.AdvGlowButton6, Qt::LeftButton);  // "100"
    QTest::mouseClick(form.Pay_Button, Qt::LeftButton);
  });
  const int sale = Count("select max(OPENTABLEID) from OPENTABLETEMP");
  // Goes from the sale through the link table to its lines. Both must hold the flag and the class,
  // so a single line that lost either brings the count down to 1.
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                  "where l.OPENTABLEID = ? and p.VATINC = 'yes' and p.VATRATE = 'standard'",
                  {sale}),
            2);
  QSqlQuery q = ExecSql(Sql(), "select TOTAL, TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {sale});
  ASSERT_TRUE(q.next());
  // The prices include the VAT, so its share is 15 parts of 115 and not 15 of 100: a total of
  // 115.00 holds 15.00 of VAT.
  const double vat = total.ToDouble() * 15 / 115;
  EXPECT_EQ(platform::Currency::FromVariant(q.value(0)), total);
  // Half a cent of slack allows for the rounding of the stored amount.
  EXPECT_NEAR(platform::Currency::FromVariant(q.value(1)).ToDouble(), vat, 0.005);
  // SlipNumber has already moved on to the next slip, so the one just written is one lower.
  QFile slip(tender::SlipFileName(MainForm->theApplocation, MainForm->SlipNumber - 1));
  ASSERT_TRUE(slip.open(QIODevice::ReadOnly)) << slip.fileName().toStdString();
  const QString text = QString::fromUtf8(slip.readAll());
  EXPECT_TRUE(text.contains("VAT @ 15%    R" + QString::number(vat, 'f', 2))) << text.toStdString();
  EXPECT_TRUE(text.contains("Taxable R" + total.Format(2))) << text.toStdString();
  EXPECT_TRUE(text.contains("Zero Rated R0.00")) << text.toStdString();
}

// With the Zambian link on, a card sale of demo products paid through the form waits for the service's
// receipt, then completes with it on the slip and a complete record.
TEST_F(TenderFormTest, AZambianCardSaleCompletesWithItsReceipt) {
  testsupport::FakeZraService service;
  // The reply has to be in place before the press. Its receipt number, 12, is the one looked for
  // in the slip data at the end.
  service.SetReply("/trnsSales/saveSales",
                   testsupport::FakeZraService::Ok({{"rcptNo", 12}, {"intrlData", "IN"}, {"rcptSign", "SG"},
                                                    {"vsdcRcptPbctDate", "20260314"}, {"sdcId", "SDC1"},
                                                    {"mrcNo", "MRC"}, {"qrCodeUrl", "https://q"}}));
  MainForm->ZAR_Active = true;
  MainForm->ZAR_Auth.HostAdd = service.HostAdd();
  RingUp();
  const QString total = Cash->ToTalEdit->text();
  PayOnTheSalesScreen([&](TTenderForm& form) {
    QTest::mouseClick(form.WayOfPayBox->viewport(), Qt::LeftButton, {},
                      form.WayOfPayBox->visualItemRect(form.WayOfPayBox->item(3)).center());
    QTest::keyClicks(form.CCEdit, total);
    QTest::keyClick(form.CCEdit, Qt::Key_Return);
    // The answer comes in after Return has been handled, so events are pumped until the form
    // hides. The limit of 20 seconds turns a lost answer into a failed check instead of a hang.
    QElapsedTimer t;
    t.start();
    while (form.isVisible() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(form.isVisible());
  });
  const int sale = Count("select max(OPENTABLEID) from OPENTABLETEMP");
  const auto sent = service.RequestsTo("/trnsSales/saveSales");
  // Fatal, because the checks below index the first request.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].Json().value("pmtTyCd").toString(), "02");
  EXPECT_EQ(sent[0].Json().value("itemList").toArray().size(), 2);
  EXPECT_EQ(Cash->gSlipInfo.FIRS_InvNo, "12");
  EXPECT_EQ(Count("select count(*) from TRANSENT where TRS_OPENTABLEID = ? and TRS_STATUS = 'complete'", {sale}), 1);
}

TEST_F(TenderFormTest, TheFormFitsTheTillDisplays) {
  RingUp();
  Reg.WriteBool("CReg", "TenderPriceUpdate", true);
  // A user tender type makes the user tender field visible, so the form is measured with that
  // field on it.
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (40, 'Staff Meal', 'user')");
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    Cash->setScreen(screen);
    Cash->setGeometry(screen->availableGeometry());
    Cash->show();
    QApplication::processEvents();
    // A new form for each size, so that no layout is carried over from the display before.
    TTenderForm form(*Cash);
    form.Model.DetailMemo = "Thandi Mokoena\n12 Long Street";
    form.setScreen(screen);
    form.show();
    QApplication::processEvents();
    form.Model.SetFieldText(tender::tCard, "20");
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size.width() == 1024) testsupport::Screenshot(form, "tender-form-1024x768");
    // The flag a finished press sets; here it lets the unpaid form be closed.
    form.Model.gCloseFlag = true;
    form.close();
  }
}

}  // namespace
