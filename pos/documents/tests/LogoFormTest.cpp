// The home menu's logo dialog working live on the menu's picture control, and what it stores.
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/documents/LogoFormU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Opens the logo dialog on a plain label that plays the menu's picture and checks both what the
// label shows and what reaches the registry. SetUp gives the label its size and margins and stores
// a red picture. Edits change the label at once, while only OK stores them, so the tests compare
// the two before and after the closing buttons.
class LogoFormTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // A label that does not scale its contents counts as automatically sized, so the dialog opens
    // with the button offering to disable it.
    Logo.setScaledContents(false);
    Logo.setContentsMargins(10, 10, 0, 0);
    Logo.setFixedSize(500, 190);
    Reg.WriteString("CompanyLogo", "PicPath", Picture("old.png", Qt::red));
  }
  void TearDown() override {
    // The colour hook is static and would otherwise answer for the dialogs of later tests.
    TLogoForm::ChooseColour = nullptr;
  }
  QString Picture(const QString& name, Qt::GlobalColor colour) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = Dir.filePath(name);
    image.save(file);
    return file;
  }
  // One pixel is enough to tell the pictures apart, as each is filled with a single colour.
  QRgb Shown() const { return Logo.pixmap().toImage().pixel(1, 1); }

  QTemporaryDir Dir;
  platform::Registry Reg;
  QLabel Logo;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(LogoFormTest, BoxesMoveAndSizeThePictureLiveAndOkStoresWhatItShows) {
  TLogoForm form(&Logo);
  form.show();
  EXPECT_EQ(form.SWEdit->value(), 500);
  EXPECT_EQ(form.PTopEdit->value(), 10);
  EXPECT_EQ(form.AutoSizeButton->text(), "Disable auto size");
  form.PTopEdit->setValue(25);
  form.PLeftEdit->setValue(40);
  EXPECT_EQ(TLogoForm::LogoTop(Logo), 25);
  EXPECT_EQ(TLogoForm::LogoLeft(Logo), 40);
  form.SWEdit->setValue(300);  // a typed width ends automatic sizing at once
  EXPECT_FALSE(TLogoForm::LogoAutoSize(Logo));
  EXPECT_EQ(form.AutoSizeButton->text(), "Auto size");
  form.SHEdit->setValue(120);
  form.OkButtonClick();
  EXPECT_FALSE(Reg.ReadBool("CompanyLogo", "AutoSize", true));
  EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Width", 0), 300);
  EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Height", 0), 120);
  EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Top", 0), 25);
  EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Left", 0), 40);
  EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Color", -1), 0);  // no colour chosen
  EXPECT_EQ(form.ModalResult(), platform::mrOk);
}

TEST_F(LogoFormTest, CancelShowsTheStoredPictureAgainAndClearStoresNoFile) {
  const QString old = Reg.ReadString("CompanyLogo", "PicPath", "");
  Logo.setPixmap(QPixmap(old));
  {
    TLogoForm form(&Logo);
    form.show();
    Dialogs->ExpectOpenFile(Picture("new.png", Qt::blue));
    form.LoadButtonClick();
    EXPECT_EQ(Shown(), QColor(Qt::blue).rgb());
    // Cancel shows the stored red picture again; the blue one was only on the label and its path
    // was never saved.
    form.CancelButtonClick();
    EXPECT_EQ(Shown(), QColor(Qt::red).rgb());
    EXPECT_EQ(Reg.ReadString("CompanyLogo", "PicPath", ""), old);
  }
  {
    TLogoForm form(&Logo);
    form.show();
    QFile bad(Dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    Dialogs->ExpectOpenFile(bad.fileName());
    Dialogs->ExpectMessage("Error! The picture is not of the rigfht format");
    form.LoadButtonClick();
    TLogoForm::ChooseColour = [](const QColor&) { return std::optional<QColor>(QColor(0x11, 0x22, 0x33)); };
    form.Shape1Click();
    form.ClearButtonClick();
    form.OkButtonClick();
    // The default "x" tells a stored empty path from a missing one.
    EXPECT_EQ(Reg.ReadString("CompanyLogo", "PicPath", "x"), "");
    // Red goes in the lowest byte: 0x11, 0x22 and 0x33 are stored as 0x332211.
    EXPECT_EQ(Reg.ReadInteger("CompanyLogo", "Color", 0), 0x332211);
  }
}

TEST_F(LogoFormTest, TheDialogFitsTheTillDisplay) {
  TLogoForm form(&Logo);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "CompanyLogo");
}

}  // namespace
