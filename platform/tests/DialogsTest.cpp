// The dialog seam: scripted answers in order, unexpected dialogs fail the test, and the real modal loop
// of a form ends on a modal result unless the form refuses to close.
#include <QtCore/QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Form.h"
#include "testsupport/ScriptedDialogs.h"

using namespace platform;
using testsupport::ScopedDialogs;

namespace {

// No Q_OBJECT: the scripted dialogs see it by its base class name.
class RefusingForm : public Form {
public:
  // How many close queries are still to be turned down; each refusal uses one up. At 0 the query
  // leaves CanClose as it came.
  int refusals = 0;
  int closes = 0;

protected:
  void FormCloseQuery(bool& CanClose) override {
    if (refusals > 0) {
      --refusals;
      CanClose = false;
    }
  }
  void FormClose() override { ++closes; }
};

}  // namespace

TEST(Dialogs, ScriptedAnswersComeInOrderAndAreRecorded) {
  ScopedDialogs dialogs;
  // A part of the text is enough to match: Delete stands for the whole question. For the input
  // query it is the prompt, Amount, that is matched, not the title.
  dialogs->ExpectMessage("Delete", mrYes).ExpectInput("Amount", QString("12.50")).ExpectMessage("Saved");

  EXPECT_EQ(MessageDlg("Delete this line?", MsgType::Confirmation, mbYesNo), mrYes);
  QString value = "0";
  EXPECT_TRUE(Dialogs::Instance().InputQuery("Float", "Amount", value));
  EXPECT_EQ(value, "12.50");
  ShowMessage("Saved.");
  // Only the message boxes are listed here, not the input query between them.
  EXPECT_EQ(dialogs->Messages(), QStringList({"Delete this line?", "Saved."}));
}

TEST(Dialogs, UnexpectedOrMismatchedDialogFailsWithCautiousAnswer) {
  int answer = -1;
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedDialogs dialogs;
        answer = MessageDlg("Close the till?", MsgType::Confirmation, mbYesNoCancel);
      },
      "unexpected message box");
  EXPECT_EQ(answer, mrCancel);

  // The macro wants exactly one failure from the block. The mismatch must therefore be reported
  // once, and the input query left over must not be reported a second time when the scope ends.
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedDialogs dialogs;
        dialogs->ExpectInput("Amount", QString("1"));
        answer = MessageDlg("Void the sale?", MsgType::Confirmation, mbYesNo);
      },
      "expected input query");
  // These buttons offer no Cancel, so the cautious answer is No.
  EXPECT_EQ(answer, mrNo);
}

TEST(Dialogs, UnusedExpectationFailsTheTest) {
  // The leftover is reported when ScopedDialogs is destroyed, so its scope has to end inside the
  // macro.
  EXPECT_NONFATAL_FAILURE({ ScopedDialogs dialogs; dialogs->ExpectMessage("never"); }, "never shown");
}

TEST(Dialogs, ScriptedModalFormGetsWorkedAndAnswers) {
  ScopedDialogs dialogs;
  RefusingForm form;
  dialogs->ExpectModal("platform::Form", [](Form& f) {
    f.setWindowTitle("worked");
    return int(mrOk);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.windowTitle(), "worked");
  EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST(Dialogs, WindowsFileFiltersReachTheQtDialogsAsQtFilters) {
  // Windows filters alternate label and patterns between bars. Patterns are added to a label that
  // does not show them, as for Pictures, with blanks in place of semicolons; text already in Qt
  // form passes unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"Etiqueta (*.eti)|*.eti", "Etiqueta (*.eti)"},
      {"TXT (*.txt)|*.txt|All (*.*)|*.*", "TXT (*.txt);;All (*.*)"},
      {"Pictures|*.png;*.jpg", "Pictures (*.png *.jpg)"},
      {"CSV files (*.csv)", "CSV files (*.csv)"},
      {"Images (*.png);;All (*)", "Images (*.png);;All (*)"},
  };
  for (const auto& [windows, qt] : cases) EXPECT_EQ(QtFileFilter(windows), qt) << windows;
}

TEST(Form, RealModalLoopEndsOnModalResultUnlessCloseIsRefused) {
  RefusingForm form;
  form.refusals = 1;
  // The first result is refused by the close query; the second ends the loop.
  QTimer::singleShot(10, &form, [&] { form.SetModalResult(mrOk); });
  // ExecModal blocks, so the checks have to run from timers inside its loop. At 30 ms the refused
  // result lies behind and the form must still be on screen.
  QTimer::singleShot(30, &form, [&] {
    EXPECT_TRUE(form.isVisible());
    form.SetModalResult(mrYes);
  });
  EXPECT_EQ(form.ExecModal(), mrYes);
  EXPECT_FALSE(form.isVisible());
  // The refused attempt must not count: FormClose runs once the query has agreed.
  EXPECT_EQ(form.closes, 1);
}

TEST(Form, ClosingTheWindowEndsTheLoopWithCancel) {
  RefusingForm form;
  QTimer::singleShot(10, &form, [&] { form.close(); });
  EXPECT_EQ(form.ExecModal(), mrCancel);
}
