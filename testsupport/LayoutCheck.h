#pragma once
// Whether a screen fits the display it is on: the check every screen's test calls at the till's display
// sizes, and the pictures it leaves.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

class QScreen;
class QWidget;

namespace testsupport {

// The displays a till runs on: 1024 by 768, 1280 by 800 and 1920 by 1080.
QList<QSize> TillDisplays();
// The offscreen screen of that size (the test main adds one of each beside the default screen); nullptr,
// with a test failure, when there is none.
QScreen* TillScreen(const QSize& size);
// "1280x800".
QString SizeName(const QSize& size);

// What keeps a shown window (or widget) from being read and used at its present size, one line each;
// empty when it fits:
// - the window does not lie wholly on its screen;
// - a visible child lies outside its parent (content scrolled inside a view is exempt);
// - two visible buttons or labels overlap;
// - a caption is wider or taller than its button or label, or smaller than a readable font;
// - a button is squeezed to nothing;
// - a button shows neither caption nor picture, a picture alone without a tooltip, or a picture that is not
//   the icon theme's (nor the user's own).
QStringList CheckFits(const QWidget& window);
// The same as a test assertion: EXPECT_TRUE(testsupport::Fits(form)).
::testing::AssertionResult Fits(const QWidget& window);

// A desktop's window frame (a 30 px title bar, 4 px borders), which the offscreen screens do not draw.
QMargins DesktopFrame();
// The window shown on `screen` as a desktop shows it: a 40 px task bar and its frame take room from the
// screen's available area, and it opens at its own size made to fit what is left, but never below its smallest size. What
// keeps it from fitting, as CheckFits says it, and its smallest size when that is larger than the room.
QStringList CheckFitsInFrame(QWidget& window, QScreen* screen);
// The same as a test assertion.
::testing::AssertionResult FitsInFrame(QWidget& window, QScreen* screen);

// Saves a picture of the widget as ScreenshotFolder()/<name>.png and returns the path.
QString Screenshot(QWidget& widget, const QString& name);

// Shows the window at `opensAt`, centred, on each till display in turn, expects it to fit there, and
// saves its picture `picture` at 1024 by 768; hidden afterwards.
void ShowOnEveryDisplay(QWidget& window, const QSize& opensAt, const QString& picture);

}  // namespace testsupport
