// The register as a screen on a fixture store: what opening shows, the number search's question, the
// period dialogs, the credit-note switch, each opener, the closing snapshot, the printouts read back as
// text, and the layout at each till display.
#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/analysis/GoodsReportU.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/PurchaseProcessing.h"
#include "pos/purchasing/SupplierRep.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

class GoodsRegisterScreenTest : public GoodsRegisterTest {
protected:
  // The openers leave their register in the global GoodsRecievedForm. It must go before the
  // fixture's store does, and the pointer is cleared so that the next test starts without one;
  // deleting null does nothing when a test opened none.
  void TearDown() override {
    delete GoodsRecievedForm;
    GoodsRecievedForm = nullptr;
    GoodsRegisterTest::TearDown();
  }
  // Builds a register owned by the test and runs its show logic directly. The global
  // GoodsRecievedForm is not set, so this form and the openers' one do not get in each other's
  // way.
  std::unique_ptr<TGoodsRecievedForm> Opened() {
    auto f = std::make_unique<TGoodsRecievedForm>();
    f->DoFormShow();
    return f;
  }
  static QStringList Rows(const TGoodsRecievedForm& f, const QStringList& fields) { return Show(f.GoodsData, fields); }
  // findData gives -1 for a key that is not in the box, which clears the choice instead of raising
  // an error.
  static void Choose(QComboBox* box, const QVariant& key) { box->setCurrentIndex(box->findData(key)); }
  static QString Totals(const TGoodsRecievedForm& f) {
    return f.TotalEdit->text() + "/" + f.VatEdit->text() + "/" + f.TotIncEdit->text();
  }
};

TEST_F(GoodsRegisterScreenTest, OpeningShowsTodaysInvoicesAndPaymentsOfEverySupplier) {
  // The flag follows the form's lifetime: false before, true while it is open, and false again
  // once the inner block has destroyed it.
  EXPECT_FALSE(Form->Goods_Vis);
  {
    auto f = Opened();
    EXPECT_TRUE(Form->Goods_Vis);
    EXPECT_EQ(f->St.place, 2);
    EXPECT_EQ(f->St.StartDate.date(), QDate(2026, 3, 20));
    EXPECT_EQ(f->St.EndDate.date(), QDate(2026, 3, 20));
    EXPECT_EQ(Rows(*f, {"InvoiceNo"}), (QStringList{"PAY-1", "REC-1", "INV-1", "CN-1", "inv-1", "INV-9"}))
        << "not INV-0 of 2 March";
    // Without VAT, VAT and with VAT: 47.01 + 4.80 = 51.81.
    EXPECT_EQ(Totals(*f), "47.01/4.80/51.81");
    EXPECT_EQ(f->PeriodLabel->text(), "20 Mar 2026       To       20 Mar 2026");
    EXPECT_EQ(f->StLabel->text(), "ST Date: " + QLocale().toString(QDate(2026, 3, 31), QLocale::ShortFormat));
    EXPECT_EQ(f->GoodsGrid->Columns.value(8).Caption, "Balance");
  }
  EXPECT_FALSE(Form->Goods_Vis);
}

TEST_F(GoodsRegisterScreenTest, TheNumberSearchAsksYesForEverySupplierOrOkForTheChosenOne) {
  auto f = Opened();
  f->InvEdit->setText("inv-1");
  const QString question = "\"Yes\" to locate invoices linked to: inv-1\r\n\"OK\" to view invoice no = inv-1 for Supplier";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(question, platform::mrYes);
    f->InvEditGo();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f->St.place, 16);
  // The number is matched without regard to case, so "inv-1" also finds ACME's INV-1 with its two
  // lines, next to BETA's own inv-1.
  EXPECT_EQ(Rows(*f, {"CompanyName", "GoodsID"}), (QStringList{"ACME FOODS|1", "ACME FOODS|2", "BETA SUPPLIES|3"}));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(question, platform::mrOk).ExpectMessage("Select supplier!");
    f->InvEditGo();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // The refused search leaves the three rows of the earlier one standing; the list is not emptied.
  EXPECT_EQ(Rows(*f, {"GoodsID"}).size(), 3) << "nothing listed without a supplier";
  Choose(f->SupplierBox, kBeta);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(question, platform::mrOk);
    f->InvEditGo();
  }
  EXPECT_EQ(Rows(*f, {"CompanyName", "InvoiceNo", "TotInc"}), QStringList{"BETA SUPPLIES|inv-1|20.00"});
  f->InvEdit->setText("  ");
  {
    testsupport::ScopedDialogs dialogs;  // an empty number asks nothing
    f->InvEditGo();
  }
}

TEST_F(GoodsRegisterScreenTest, ItemsForPeriodTakesThePeriodAndCancelChangesNothing) {
  auto f = Opened();
  {
    testsupport::ScopedDialogs dialogs;
    // The cancelled dialog comes first, while the view and period still have their opening values,
    // so any change it made would show in the two checks below.
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
    f->ItemsForPeriodClick();
  }
  EXPECT_EQ(f->St.place, 2);
  EXPECT_EQ(f->St.StartDate.date(), QDate(2026, 3, 20));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form& d) {
      auto& picker = static_cast<TSelectDateForm&>(d);
      picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
      picker.EndDate = QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59));
      return int(platform::mrOk);
    });
    f->ItemsForPeriodClick();
  }
  EXPECT_EQ(f->St.place, 13);
  // 1 and 2 March hold a single line, that of INV-0; today's lines fall outside the period.
  EXPECT_EQ(Rows(*f, {"GoodsID"}), QStringList{"5"});
  EXPECT_TRUE(f->St.Inv_DetailFlag);
  // The period is the search period of the next view.
  Choose(f->SupplierBox, kAcme);
  // No period is asked for here. The view takes the one picked above, otherwise it would list
  // ACME's invoices of 20 March.
  f->SupplierGoClick();
  EXPECT_EQ(Rows(*f, {"InvoiceNo"}), QStringList{"INV-0"});
}

TEST_F(GoodsRegisterScreenTest, TheCreditSwitchReRunsTheViewOnlyWhenClicked) {
  auto f = Opened();
  f->ProductBox->setCurrentText("Croissant");
  f->Product_BoxClick();
  EXPECT_EQ(Rows(*f, {"GoodsID"}), (QStringList{"1", "3"}));
  f->CreditBox->setChecked(true);
  // False stands for a change that did not come from the user: the filter and the caption follow,
  // but the list is not loaded again.
  f->CreditBoxChanged(false);
  EXPECT_EQ(f->St.CNoteS, "yes");
  EXPECT_EQ(f->CaptionLabel->text(), "Credit Notes for:");
  EXPECT_EQ(Rows(*f, {"GoodsID"}), (QStringList{"1", "3"})) << "set from code: only the filter";
  f->CreditBox->click();  // off
  f->CreditBox->click();  // on again, by the user
  EXPECT_EQ(Rows(*f, {"GoodsID"}), QStringList{"4"});
  EXPECT_EQ(f->GoodsGrid->Columns.value(9).Caption, "Credit Note No");
}

TEST_F(GoodsRegisterScreenTest, TheCaptureOpensOneInvoiceOnceAndClosingTakesTheSnapshot) {
  const int snapshots = Count("select count(*) from STOCKHOLDING");
  purchasing::ShowGoodsRecievedInvoice(nullptr, "inv-1", false, kBeta);
  // A QPointer turns null when the form is destroyed, so it can be tested after closing, where a
  // plain pointer would dangle.
  QPointer<TGoodsRecievedForm> f = GoodsRecievedForm;
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(Form->Goods_Vis);
  EXPECT_EQ(f->St.place, 13);
  EXPECT_EQ(Rows(*f, {"CompanyName", "GoodsID"}), (QStringList{"ACME FOODS|1", "ACME FOODS|2", "BETA SUPPLIES|3"}))
      << "the lines of that number, of any supplier";
  // The supplier passed in is preselected in the box but does not narrow the list, which still
  // holds ACME's lines.
  EXPECT_EQ(f->SupplierBox->currentData().toInt(), kBeta);

  // Called with another number, type and supplier while the register is open: the same object must
  // remain, with no second form beside it.
  purchasing::ShowGoodsRecievedInvoice(nullptr, "CN-1", true, kAcme);
  EXPECT_EQ(GoodsRecievedForm, f.data()) << "an open register is only refreshed";

  // Cleared first, so that the true seen after closing can come only from the close itself.
  Form->SaveStockHolding = false;
  f->close();
  EXPECT_FALSE(Form->Goods_Vis);
  EXPECT_TRUE(Form->SaveStockHolding) << "owed until the snapshot is written";
  // The snapshot is written after close() has returned, so the test lets events run until the flag
  // drops; counting the rows earlier could miss the new one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->SaveStockHolding; }, 20000));
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), snapshots + 1);
  EXPECT_EQ(GoodsRecievedForm, nullptr);
}

TEST_F(GoodsRegisterScreenTest, PettyCashHidesThePanels) {
  purchasing::ShowGoodsRecievedInvoice(nullptr, "INV-1", false, kAcme, purchasing::TInvoiceOpen::PettyCash);
  ASSERT_TRUE(GoodsRecievedForm);
  EXPECT_FALSE(GoodsRecievedForm->SearchPanel->isVisible());
  EXPECT_FALSE(GoodsRecievedForm->AgePanel->isVisible());
  EXPECT_FALSE(GoodsRecievedForm->BottomPanel->isVisible());
  EXPECT_EQ(Rows(*GoodsRecievedForm, {"GoodsID"}), (QStringList{"1", "2", "3"}));
}

TEST_F(GoodsRegisterScreenTest, PurchaseOrdersStoreTheInvoiceAsPdfWithoutAnInvoicePrinter) {
  // Installs the SaveGoodsReceivedPdf hook called below. The hook is global, so it is set back to
  // null afterwards and does not reach into other tests.
  purchasing::InstallGoodsRecieved();
  const QString file = QDir(Home.Folder()).filePath("temp/grv.pdf");
  QDir().mkpath(QFileInfo(file).path());
  ASSERT_TRUE(purchasing::SaveGoodsReceivedPdf({"INV-1", kAcme, false, file}));
  purchasing::SaveGoodsReceivedPdf = nullptr;
  EXPECT_FALSE(Form->Goods_Vis) << "the hidden register is gone";
  const QString text = PdfText(file);
  for (const char* s : {"From supplier", "ACME FOODS", "Invoice:", "INV-1", "Croissant", "Flour", "SC-CRO"})
    EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();
  // PdfText gives one string, so this looks for the words anywhere in the document. The reports
  // below give a list of lines, where contains() needs a whole entry to match.
  EXPECT_FALSE(text.contains("Inv Date")) << "one invoice prints no supplier, invoice or date column";
}

TEST_F(GoodsRegisterScreenTest, ThePrintoutFollowsTheGridsLayout) {
  auto f = Opened();
  // Builds the report anew at each call, so it reflects the view and columns the register has at
  // that moment.
  const auto lines = [&] { return f->MakeReport().Prepare(Sql()).TextLines(); };
  QStringList text = lines();
  EXPECT_TRUE(text.contains("Goods Received : 20 Mar 2026       To       20 Mar 2026"));
  for (const char* c : {"Supplier", "Invoice", "Inv Date", "Type", "Total excl", "Balance", "payment", "61.81"})
    EXPECT_TRUE(text.contains(c)) << c;
  EXPECT_FALSE(text.contains("From supplier"));

  f->CreditBox->setChecked(true);
  f->CreditBoxChanged(false);
  // The switch above was set from code and loaded nothing; this click loads the totals view, now
  // with the credit note filter in force.
  f->SupplierTotalsClick();
  text = lines();
  EXPECT_TRUE(text.contains("Goods Received Credit Note Totals: 20 Mar 2026       To       20 Mar 2026"));
  EXPECT_TRUE(text.contains("-9.20"));
  EXPECT_FALSE(text.contains("Inv Date"));
  EXPECT_FALSE(text.contains("Item code"));

  testsupport::ScopedDialogs dialogs;
  // The register still shows supplier totals, and this command refuses them with a message instead
  // of printing.
  dialogs->ExpectMessage("Only details can be printed");
  f->Print2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(GoodsRegisterScreenTest, TheSupplierListPrintsEachSuppliersBlock) {
  // Split into lines, so each expected text must equal a full line, including the blank that
  // follows an empty fax number.
  const QStringList text = TSupplierRep::Prepare(TSupplierRep::Suppliers(Sql())).Text().split('\n');
  for (const char* s : {"Supplier list", "ACME FOODS", "VAT: 4011", "Tel: 011 555 0101  Fax: ", "BETA SUPPLIES",
                        "Cel: 082 555 0202"})
    EXPECT_TRUE(text.contains(s)) << s;
}

TEST_F(GoodsRegisterScreenTest, TheRegisterFitsEveryDisplay) {
  auto f = Opened();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // Hidden before it changes screens and shown again after, so that the form is laid out for the
    // new display and not carried over with the old one's size.
    f->hide();
    f->setScreen(screen);
    f->show();
    f->setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
    platform::KeepOnScreen(*f);
    // Lets the pending resize and layout events run; measured earlier, the controls could still be
    // where the previous display had them.
    QApplication::processEvents();
    // CheckFits returns the list of misfits, so comparing with an empty list makes a failure print
    // what does not fit.
    EXPECT_EQ(testsupport::CheckFits(*f), QStringList());
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "supplier-invoice-register");
  }
}

}  // namespace
