// The program's pictures: every one the screens name is an icon of the installed Breeze theme, drawn at
// the size a button asks for; without the theme the buttons keep or get captions and one log line names
// the missing file.
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "pos/core/GlowButton.h"
#include "pos/core/ProgramPictures.h"

namespace {

// The log lines about the icon theme written while it lives.
class ThemeLog {
public:
  ThemeLog() { fPrevious = qInstallMessageHandler(&ThemeLog::Take); }
  ~ThemeLog() { qInstallMessageHandler(fPrevious); }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }

private:
  static void Take(QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m.contains("icon theme") || m.contains("button picture")) Lines() << m;
  }
  QtMessageHandler fPrevious;
};

// The share of the picture's pixels that are drawn: a picture drawn small in a corner has few.
double Covered(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++drawn;
  return double(drawn) / (image.width() * image.height());
}

// The bounding box of the drawn pixels.
QRect DrawnBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
  return box;
}

class ProgramPicturesTest : public ::testing::Test {
protected:
  void TearDown() override { pictures::LoadTheme(pictures::DefaultThemeFile()); }
  QString Missing() const { return Dir.filePath("breeze-icons.rcc"); }
  QTemporaryDir Dir;
};

TEST_F(ProgramPicturesTest, EveryPictureOfTheTableIsAnIconOfTheInstalledThemeDrawnAtButtonSize) {
  ASSERT_TRUE(pictures::LoadTheme(pictures::DefaultThemeFile()))
      << "install breeze-icon-theme-rcc and libqt6svg6 (./quelto installs them)";
  QSet<QString> names;
  for (const pictures::RPicture& p : pictures::Table()) {
    SCOPED_TRACE(p.name);
    EXPECT_FALSE(names.contains(p.name)) << "named twice";
    names.insert(p.name);
    EXPECT_FALSE(QString(p.caption).trimmed().isEmpty());
    const QIcon icon = pictures::Icon(p.name);
    ASSERT_FALSE(icon.isNull()) << p.icon << " is not in the theme";
    const QImage image = icon.pixmap(pictures::kButtonPicture).toImage();
    ASSERT_EQ(image.size(), pictures::kButtonPicture) << p.icon;
    // Spread over the picture, not a small drawing in its corner.
    const QRect box = DrawnBox(image);
    EXPECT_GE(std::max(box.width(), box.height()), 30) << p.icon << " is drawn " << box.width() << "x" << box.height();
    EXPECT_GT(Covered(image), 0.05) << p.icon;
  }
  EXPECT_EQ(pictures::Find("QLT_IMG_9")->icon, QLatin1String("go-home"));
  EXPECT_EQ(pictures::Find("QLT_IMG_999"), nullptr);
  EXPECT_TRUE(pictures::Icon("QLT_IMG_999").isNull());
}

TEST_F(ProgramPicturesTest, ButtonsSayWhatTheyDoWithOrWithoutTheTheme) {
  const struct {
    const char* caption;
    const char* hint;
    const char* picture;
    bool theme;
    const char* shownCaption;
    const char* shownHint;
    bool shownPicture;
  } cases[] = {
      {"", "", "QLT_IMG_9", true, "", "Home", true},
      {"", "Return To POS Home Screen", "QLT_IMG_108", true, "", "Return To POS Home Screen", true},
      {"PAY", "", "QLT_IMG_112", true, "PAY", "", true},
      {"", "", "QLT_IMG_9", false, "Home", "", false},
      {"", "Menu - See more options", "QLT_IMG_109", false, "Menu", "Menu - See more options", false},
      {"PAY", "", "QLT_IMG_112", false, "PAY", "", false},
      // A name the table does not know shows no picture and leaves the button as it is.
      {"Exit", "", "QLT_IMG_999", true, "Exit", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + (c.theme ? " with the theme" : " without it"));
    pictures::LoadTheme(c.theme ? pictures::DefaultThemeFile() : Missing());
    TAdvGlowButton b(c.caption);
    b.setToolTip(c.hint);
    pictures::ShowOnButton(b, c.picture);
    EXPECT_EQ(b.text(), c.shownCaption);
    EXPECT_EQ(b.toolTip(), c.shownHint);
    EXPECT_EQ(!b.icon().isNull(), c.shownPicture);
    EXPECT_EQ(!b.PictureIcon().isEmpty(), c.shownPicture);
    EXPECT_FALSE(b.OwnPicture());
  }
}

TEST_F(ProgramPicturesTest, AMissingThemeIsToldOnceWithItsFileAndTheLogosAreStillDrawn) {
  const QString missing = Missing();
  ThemeLog log;
  ThemeLog::Lines().clear();
  EXPECT_FALSE(pictures::LoadTheme(missing));
  EXPECT_TRUE(pictures::ThemeFile().isEmpty());
  for (int i = 0; i < 3; ++i) {
    TAdvGlowButton b;
    pictures::ShowOnButton(b, "QLT_IMG_10");
    EXPECT_EQ(b.text(), "Lock");
    EXPECT_TRUE(pictures::Picture("GLB_IMG_LOCK").isNull());
  }
  ASSERT_EQ(ThemeLog::Lines().size(), 1) << ThemeLog::Lines().join('\n').toStdString();
  EXPECT_TRUE(ThemeLog::Lines()[0].contains(missing)) << ThemeLog::Lines()[0].toStdString();
  EXPECT_EQ(pictures::Picture("QLT_LOGO_1").size(), QSize(240, 80));
  EXPECT_EQ(pictures::Picture("QLT_SPLASH").size(), QSize(803, 470));

  // A file that is not a resource file is told the same way.
  const QString junk = Dir.filePath("junk.rcc");
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a resource file");
  f.close();
  ThemeLog::Lines().clear();
  EXPECT_FALSE(pictures::LoadTheme(junk));
  ASSERT_EQ(ThemeLog::Lines().size(), 1);
  EXPECT_TRUE(ThemeLog::Lines()[0].contains(junk));

  // Loaded again, the icons come back.
  EXPECT_TRUE(pictures::LoadTheme(pictures::DefaultThemeFile()));
  EXPECT_EQ(pictures::ThemeFile(), pictures::DefaultThemeFile());
  EXPECT_FALSE(pictures::Icon("QLT_IMG_10").isNull());
}

}  // namespace
