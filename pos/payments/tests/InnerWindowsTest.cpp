// The EFT wait window, which only the terminal's exchange may close, and the payment prompt, which wants a
// user payment key; both at each till display.
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <gtest/gtest.h>

#include "pos/core/GlowButton.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"
#include "pos/payments/frmPaymentPrompU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;

// The wait window is reached through a transaction object and the payment prompt is built
// directly; no test here calls ProcessPayment, so no exchange starts. Messages are answered by the
// scripted dialogs, which must be told what to expect before the action that raises the message.
// Finish ends the wait window, whereas the prompt reports its outcome through ModalResult.
class InnerWindowsTest : public testsupport::ProgramFolderTest {
protected:
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(InnerWindowsTest, WaitWindowRefusesToCloseUntilTheExchangeEnds) {
  TInnervation_Class t("Sureswipe", "", "", Currency::FromString(u"149.99"), Currency(), "INV1", "M", "T1", "Refund",
                       "127.0.0.1", "4245", 1000, "", "", "", false);
  TfrmInnerInfo& w = *t.WaitWindow();
  EXPECT_EQ(w.windowTitle(), "EFT Payment In Progress");
  EXPECT_EQ(w.pnInfo->text(), "Refund - EFT");
  // Only the end of the text is compared, so whatever stands before the figure is left open.
  EXPECT_TRUE(w.lbAmount->text().endsWith("149.99")) << w.lbAmount->text().toStdString();
  w.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.Timer_1->isActive());  // Sureswipe is read by its own thread, never polled
  // Queued before close(), because the message appears during that call.
  Dialogs->ExpectMessage("Please cancel transaction by pressing cancel on Key Pad of card machine.");
  w.close();
  EXPECT_TRUE(w.isVisible());
  // Finish is the way past the refusal: the same window that ignored close() now hides.
  w.Finish();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(InnerWindowsTest, InterswitchWindowPollsWhileShown) {
  // For this type the host argument is a device path, and the port stays empty.
  TInnervation_Class t("Interswitch", "", "", Currency(5), Currency(), "INV1", "M", "T1", "Payment", "/dev/null",
                       "", 1000, "", "", "", false);
  TfrmInnerInfo& w = *t.WaitWindow();
  w.show();
  EXPECT_TRUE(w.Timer_1->isActive());
  w.Finish();
  // Finish must stop the timer as well as end the wait, otherwise polling would go on after the
  // exchange.
  EXPECT_FALSE(w.Timer_1->isActive());
}

TEST_F(InnerWindowsTest, WaitWindowFitsEveryTillDisplay) {
  TInnervation_Class t("Sureswipe", "", "", Currency::FromString(u"1249.50"), Currency(), "INV1", "M", "T1",
                       "Cash Back", "127.0.0.1", "4245", 1000, "", "", "", false);
  TfrmInnerInfo& w = *t.WaitWindow();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* display = testsupport::TillScreen(size);
    ASSERT_NE(display, nullptr);
    // The screen is set before show(), so the window is laid out for the display being checked.
    w.setScreen(display);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(w));
    if (size == QSize(1024, 768)) testsupport::Screenshot(w, "eft-wait");
    // hide() rather than close(), since closing is refused until Finish. One window serves all the
    // displays in turn.
    w.hide();
  }
  w.Finish();
}

TEST_F(InnerWindowsTest, PromptWantsAKeyAndExitCancels) {
  TfrmPaymentPrompt p;
  EXPECT_EQ(p.windowTitle(), "Please Enter....");
  EXPECT_EQ(p.cbPaymentOption->currentText(), "Card");
  QStringList options;
  for (int i = 0; i < p.cbPaymentOption->count(); ++i) options << p.cbPaymentOption->itemText(i);
  EXPECT_EQ(options, QStringList({"Card", "Cash", "USSD", "QR", "Paycode"}));
  EXPECT_EQ(p.edtUserKey->echoMode(), QLineEdit::Password);
  p.show();
  // Three blanks count as no key, so Continue must show the message and leave the prompt open with
  // no result.
  p.edtUserKey->setText("   ");
  Dialogs->ExpectMessage("Enter user key");
  // Despite its name, Ok_ButtonClick is the button itself.
  p.Ok_ButtonClick->click();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.ModalResult(), platform::mrNone);
  // With a key filled in, the cancel result can only come from the exit button, not from a missing
  // key.
  p.edtUserKey->setText("55");
  p.AdvGlowButton9->click();
  EXPECT_EQ(p.ModalResult(), platform::mrCancel);
  EXPECT_FALSE(p.isVisible());
}

TEST_F(InnerWindowsTest, EnterInTheKeyActsAsContinue) {
  TfrmPaymentPrompt p;
  p.show();
  p.edtUserKey->setText("2468");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key press goes straight to the edit field, so the test does not depend on which window has
  // the focus.
  QCoreApplication::sendEvent(p.edtUserKey, &enter);
  EXPECT_EQ(p.ModalResult(), platform::mrOk);
}

TEST_F(InnerWindowsTest, PromptFitsEveryTillDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // A new prompt for each display, so no size or position carries over from the one before.
    TfrmPaymentPrompt p;
    QScreen* display = testsupport::TillScreen(size);
    ASSERT_NE(display, nullptr);
    p.setScreen(display);
    p.show();
    p.edtUserKey->setText("1234");
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(p));
    if (size == QSize(1024, 768)) testsupport::Screenshot(p, "eft-payment-prompt");
  }
}

}  // namespace
