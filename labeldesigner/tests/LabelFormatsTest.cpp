// The label formats file: made with the new label's format at first use, read and written whole, and a
// file that cannot be read is named with its line, left as it is, and offers nothing to assign.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "labeldesigner/LabelFormats.h"
#include "labeldesigner/Selec.h"
#include "platform/Exception.h"
#include "printing/PLab.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using labels::RLabelFormat;

// Checks the label formats file through the functions that read and write it and through the
// dialog that edits it. A first read creates the file with one default format; later reads must
// return exactly what was written, or throw an error that names the line. The dialog loads the
// file as it is built, so a test prepares the file and queues the expected messages before making
// one. Comparing the file's text before and after shows whether a refused value or an unreadable
// file left it alone.
const char* kHeader = "LABELNAME,PAPERNAME,PAPERWIDTH,PAPERHEIGHT,WIDTH,HEIGHT,MARLEFT,MARTOP,DIHOR,DIVER,NUHOR,NUVER,"
                      "MILIMETER,RECTANGULAR\r\n";

class LabelFormatsTest : public testsupport::ProgramFolderTest {};

TEST_F(LabelFormatsTest, TheFileIsMadeAtFirstUseAndKeepsWhatIsWritten) {
  const QList<RLabelFormat> first = labels::OpenLabelFormats();
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0].LABELNAME, "Demo");
  EXPECT_EQ(first[0].PAPERNAME, "A4");
  // Six along by two across, the NUHOR and NUVER values 6 and 2 in the record below.
  EXPECT_EQ(first[0].NUMBER(), 12);
  EXPECT_EQ(Home.ReadFile("files/LabelFormats.csv"),
            QString(kHeader) + "Demo,A4,210,297,80,40,15,15,4,4,6,2,True,True\r\n");
  RLabelFormat odd = first[0];
  // A comma and quotation marks inside a value would split the record unless they are quoted in
  // the file, so this name tests both ways, as 97.5 does for fractions.
  odd.LABELNAME = "Shelf, \"wide\"";
  odd.WIDTH = 97.5;
  odd.MILIMETER = false;
  labels::WriteLabelFormats(labels::LabelFormatsFile(), {first[0], odd});
  EXPECT_EQ(labels::OpenLabelFormats(), QList<RLabelFormat>({first[0], odd}));
}

TEST_F(LabelFormatsTest, AFileThatCannotBeReadIsNamedWithItsLineAndLeftAsItIs) {
  struct Case {
    const char* name;
    QString text;
    QString error;
  };
  const QString good = "Demo,A4,210,297,80,40,15,15,4,4,6,2,True,True\r\n";
  const Case cases[] = {
      {"another header", "NAME,WIDTH\r\n" + good, "line 1: the header is not"},
      {"a short record", kHeader + good + "Demo,A4,210\r\n", "line 3: 3 fields instead of 14"},
      {"a width that is no number", kHeader + QString("Demo,A4,210,297,wide,40,15,15,4,4,6,2,True,True\r\n"),
       "line 2: 'wide' is not a valid value for WIDTH"},
      {"no labels along a sheet", kHeader + QString("Demo,A4,210,297,80,40,15,15,4,4,0,2,True,True\r\n"),
       "line 2: '0' is not a valid value for NUHOR"},
      {"a yes-no that is neither", kHeader + QString("Demo,A4,210,297,80,40,15,15,4,4,6,2,maybe,True\r\n"),
       "line 2: 'maybe' is not a valid value for MILIMETER"},
      {"an empty file", "", "line 1: the file has no header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home.WriteFile("files/LabelFormats.csv", c.text);
    try {
      labels::OpenLabelFormats();
      // Reached only if reading did not throw, which is itself a failure.
      ADD_FAILURE() << "read";
    } catch (const platform::Exception& e) {
      EXPECT_TRUE(e.Message().contains("LabelFormats.csv")) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(c.error)) << e.Message().toStdString();
    }
    // The dialog says so, offers nothing to assign and leaves the file alone.
    testsupport::ScopedDialogs dialogs;
    // Queued before the dialog is made, since its constructor reads the file and reports the
    // error.
    dialogs->ExpectMessage(c.error);
    printworks::TPLLab lab;
    labels::TFormLabs dialog;
    dialog.FPlLab = &lab;
    EXPECT_FALSE(dialog.BitBtn1->isEnabled());
    EXPECT_FALSE(dialog.Navigator[labels::TFormLabs::nbInsert]->isEnabled());
    // The handler is called directly because click() on a disabled button does nothing. It must
    // refuse by itself, so the label keeps the name it started with.
    dialog.BitBtn1Click();
    EXPECT_EQ(lab.Measure().LabelName(), "My Label");
    EXPECT_EQ(Home.ReadFile("files/LabelFormats.csv"), c.text);
  }
}

TEST_F(LabelFormatsTest, TheNavigatorPostsEditsToTheFileAndARefusedValueKeepsTheFile) {
  testsupport::ScopedDialogs dialogs;
  labels::TFormLabs dialog;
  using N = labels::TFormLabs;
  // Making the dialog has already created the file with the Demo format, so the insert starts
  // beside one record.
  dialog.NavigatorClick(N::nbInsert);
  ASSERT_TRUE(dialog.Editing());
  // In the order of the edits; the x at index 10 is the number of rows, the one value that is not
  // valid.
  const QStringList values{"Price tags", "A5", "148", "210", "30", "20", "5", "5", "2", "2", "x", "6"};
  for (int i = 0; i < 12; ++i) dialog.Edits[i]->setText(values[i]);
  dialog.CheckMilimeter->setChecked(true);
  const QString before = Home.ReadFile("files/LabelFormats.csv");
  // The message names the field by its caption in the dialog, not by its column in the file.
  dialogs->ExpectMessage("'x' is not a valid value for ROW NUMBER :");
  dialog.NavigatorClick(N::nbPost);
  // The record stays in editing, so the value can be corrected and posted again.
  EXPECT_TRUE(dialog.Editing());
  EXPECT_EQ(Home.ReadFile("files/LabelFormats.csv"), before);
  dialog.Edits[10]->setText("4");
  dialog.NavigatorClick(N::nbPost);
  EXPECT_FALSE(dialog.Editing());
  // Four by six labels.
  EXPECT_EQ(dialog.LabelNumber->text(), "24");
  const QList<RLabelFormat> stored = labels::ReadLabelFormats(labels::LabelFormatsFile());
  ASSERT_EQ(stored.size(), 2);
  // The new record goes in before the one shown, so it comes first and Demo second.
  EXPECT_EQ(stored[0].LABELNAME, "Price tags");
  EXPECT_FALSE(stored[0].RECTANGULAR);

  // Cancel leaves both records in the file; after OK the dialog shows the one that remains.
  dialogs->ExpectMessage("Delete record?", platform::mrCancel);
  dialog.NavigatorClick(N::nbDelete);
  EXPECT_EQ(labels::ReadLabelFormats(labels::LabelFormatsFile()).size(), 2);
  dialogs->ExpectMessage("Delete record?", platform::mrOk);
  dialog.NavigatorClick(N::nbDelete);
  EXPECT_EQ(labels::ReadLabelFormats(labels::LabelFormatsFile()), QList<RLabelFormat>{labels::DefaultLabelFormat()});
  EXPECT_EQ(dialog.Edits[0]->text(), "Demo");
}

}  // namespace
