/*
 * Measures whether the captions, pictures and child widgets of a shown window have the room they
 * need, and reports each problem as a line of text. CheckFits checks the window against its screen
 * or parent, then CheckTree goes down through the visible children and hands buttons and labels to
 * their own checks, all adding to one list. Fits and FitsInFrame turn that list into a test
 * result. CheckFitsInFrame first shrinks and places the window as a framed desktop window would
 * be, and ShowOnEveryDisplay repeats the check on each till display. Sizes are read from live
 * widgets, so a window must be visible and its layout done before it is measured.
 */
#include "testsupport/LayoutCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRect>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include "testsupport/TestEnv.h"

namespace testsupport {

namespace {

// Below this a caption is not read at a till.
constexpr double kMinReadablePt = 7;

QString Rect(const QRect& r) { return QString("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()); }

QString Caption(const QWidget& w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
  return {};
}

// Falls back on the class name when the widget has no object name, and adds up to 60 characters of
// the caption so that a problem can be traced to its widget.
QString Name(const QWidget& w) {
  QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  const QString caption = Caption(w).simplified();
  if (!caption.isEmpty()) name += " \"" + caption.left(60) + "\"";
  return name;
}

// The caption as drawn: "&" marks a mnemonic, "&&" is an ampersand.
QString Shown(const QString& text) {
  // The control character holds the place of "&&" while single marks are removed: "Cash && &Carry"
  // ends as "Cash & Carry".
  QString t = text;
  t.replace(QLatin1String("&&"), QString(QChar(1)));
  t.remove('&');
  t.replace(QChar(1), '&');
  return t;
}

int Widest(const QStringList& lines, const QFontMetrics& fm) {
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The gap between lines counts only between them. With a height of 16 and a line spacing of 18,
// three lines need 16 + 2 * 18 = 52.
int LinesHeight(qsizetype lines, const QFontMetrics& fm) {
  return lines <= 0 ? 0 : fm.height() + int(lines - 1) * fm.lineSpacing();
}

// A font set in pixels reports no point size of its own, so QFontInfo supplies it then.
void CheckReadable(const QWidget& w, const QFont& font, QStringList& problems) {
  // The size asked for: the one a font gets on screen is rounded to whole pixels.
  const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
  // The small allowance absorbs rounding in fractional sizes: 6.995 passes and 6.9 does not.
  if (pt + 0.01 < kMinReadablePt)
    problems << QString("%1: caption font of %2 pt is too small to read").arg(Name(w)).arg(pt);
}

// A button that draws its own caption says what it drew; check that against its size.
bool CheckDrawnCaption(const QWidget& w, QStringList& problems) {
  // The button publishes its drawing through properties: captionLines, captionFont, captionRect
  // and pictureRect. Without captionLines this returns false, and the caller measures the caption
  // by way of the style instead.
  const QVariant lines = w.property("captionLines");
  if (!lines.isValid()) return false;
  const QStringList drawn = lines.toStringList();
  const QFont font = w.property("captionFont").value<QFont>();
  const QRect text = w.property("captionRect").toRect();
  const QRect picture = w.property("pictureRect").toRect();
  const QString caption = Shown(Caption(w)).simplified();
  // Without a caption only the picture can be cut off, and there is no font to judge.
  if (caption.isEmpty()) {
    if (!picture.isEmpty() && !w.rect().contains(picture))
      problems << QString("%1: picture %2 is cut off by the button (%3x%4)")
                      .arg(Name(w), Rect(picture)).arg(w.width()).arg(w.height());
    return true;
  }
  // The drawn lines are joined with blanks before comparing, so wrapping a caption is fine while
  // an elided or missing word is reported.
  if (drawn.join(' ').simplified() != caption)
    problems << QString("%1: shows \"%2\" for its caption").arg(Name(w), drawn.join(' '));
  const QFontMetrics fm(font);
  // Only the corner of captionRect is used. The size is measured again from the drawn lines, so
  // text larger than the rectangle the button set aside is still noticed.
  const QRect needed(text.topLeft(), QSize(Widest(drawn, fm), LinesHeight(drawn.size(), fm)));
  if (!w.rect().contains(needed))
    problems << QString("%1: caption needs %2 but the button is %3x%4")
                    .arg(Name(w), Rect(needed)).arg(w.width()).arg(w.height());
  if (!picture.isEmpty() && picture.intersects(needed))
    problems << QString("%1: caption runs into the picture").arg(Name(w));
  CheckReadable(w, font, problems);
  return true;
}

void CheckButtonCaption(const QAbstractButton& b, QStringList& problems) {
  if (CheckDrawnCaption(b, problems)) return;
  const QString caption = Shown(b.text());
  if (caption.isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.text = b.text();
  opt.icon = b.icon();
  opt.iconSize = b.iconSize();
  // Kinds of button not named below are given their whole area as room for the caption.
  QRect content = b.rect();
  bool iconBeside = false;
  if (qobject_cast<const QPushButton*>(&b)) {
    // The style takes off its borders and padding, so the caption is held against what is left for
    // content.
    content = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
    // An icon shares the row with a push button's text. One 16 pixels wide adds 20 to the width
    // needed, counting the gap of 4.
    iconBeside = !b.icon().isNull();
  } else if (qobject_cast<const QCheckBox*>(&b)) {
    content = b.style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, &b);
  } else if (qobject_cast<const QRadioButton*>(&b)) {
    content = b.style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, &b);
  }
  const QFontMetrics fm = b.fontMetrics();
  const QStringList lines = caption.split('\n');
  const int width = Widest(lines, fm) + (iconBeside ? b.iconSize().width() + 4 : 0);
  const int height = LinesHeight(lines.size(), fm);
  // One pixel of slack either way allows for rounding in the style's and the font's measures.
  if (width > content.width() + 1 || height > content.height() + 1)
    problems << QString("%1: caption needs %2x%3 but the button has %4x%5 for it")
                    .arg(Name(b)).arg(width).arg(height).arg(content.width()).arg(content.height());
  CheckReadable(b, b.font(), problems);
}

// A button is pressed at a glance: it shows a caption or a picture, a picture alone comes with a tooltip
// saying what the button does, and a themed button's picture is one of the icon theme or the user's own
// (a product's), never a stand-in. Checkable indicators and Qt's own parts of composite widgets go unchecked.
void CheckPicture(const QAbstractButton& b, QStringList& problems) {
  // The indicator itself shows what these two are for, so neither picture nor tooltip is asked of
  // them.
  if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b)) return;
  // Names that start with "qt_" mark Qt's internal widgets, and a button directly inside an item
  // view, such as a table's corner button, is Qt's as well.
  if (b.objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QAbstractItemView*>(b.parentWidget()))
    return;
  const bool caption = !Shown(b.text()).trimmed().isEmpty();
  const bool picture = !b.icon().isNull();
  if (!caption && !picture) problems << QString("%1: shows neither a caption nor a picture").arg(Name(b));
  if (!caption && picture && b.toolTip().trimmed().isEmpty())
    problems << QString("%1: shows only a picture and no tooltip says what it does").arg(Name(b));
  // Applies only to buttons that carry the pictureIcon property. When it is present but empty, no
  // theme icon was found, and the picture passes only if ownPicture is true.
  const QVariant themed = b.property("pictureIcon");
  if (picture && themed.isValid() && themed.toString().isEmpty() && !b.property("ownPicture").toBool())
    problems << QString("%1: shows a picture that is neither the icon theme's nor the user's own").arg(Name(b));
}

void CheckLabel(const QLabel& l, QStringList& problems) {
  // The label's margin lies inside its contents rectangle, so it is taken off as well to get the
  // room text and pictures have.
  QRect room = l.contentsRect().marginsRemoved(QMargins(l.margin(), l.margin(), l.margin(), l.margin()));
  // A label that scales its contents fits the picture to itself, so its original size does not
  // matter.
  if (!l.pixmap().isNull() && !l.hasScaledContents()) {
    // Device-independent size, because widget sizes are in the same units: a 64 pixel picture with
    // a ratio of 2 takes up 32.
    const QSize pic = l.pixmap().deviceIndependentSize().toSize();
    if (pic.width() > room.width() + 1 || pic.height() > room.height() + 1)
      problems << QString("%1: picture of %2x%3 is cut off by the label (%4x%5)")
                      .arg(Name(l)).arg(pic.width()).arg(pic.height()).arg(room.width()).arg(room.height());
  }
  if (l.text().isEmpty()) return;
  int width = 0, height = 0;
  // Follows the label's own choice: with automatic format, text that looks like markup is laid out
  // as rich text, and measuring its tags as plain characters would give far too great a width.
  const bool rich = l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
  if (l.wordWrap()) {
    // Wrapped text adapts to the width it is given, so only its height can be too great.
    width = 0;
    height = l.heightForWidth(l.width());
  } else if (rich) {
    QTextDocument doc;
    doc.setDefaultFont(l.font());
    // A text document has a margin by default, which would be counted as part of the text.
    doc.setDocumentMargin(0);
    doc.setHtml(l.text());
    width = int(std::ceil(doc.idealWidth()));
    height = int(std::ceil(doc.size().height()));
  } else {
    const QStringList lines = l.text().split('\n');
    width = Widest(lines, l.fontMetrics());
    height = LinesHeight(lines.size(), l.fontMetrics());
  }
  // heightForWidth was given the label's full width and includes its margins, so it is compared
  // with the full height, not with the reduced room.
  const int roomHeight = l.wordWrap() ? l.height() : room.height();
  if (width > room.width() + 1 || height > roomHeight + 1)
    problems << QString("%1: text needs %2x%3 but the label has %4x%5")
                    .arg(Name(l)).arg(width).arg(height).arg(room.width()).arg(roomHeight);
  CheckReadable(l, l.font(), problems);
}

// Widgets a view scrolls into sight may lie outside it; the windows of a workspace may not.
bool Scrolled(const QWidget& w) {
  // The content of a scroll area is a child of its viewport, so the area is the grandparent of the
  // widget asked about.
  const QWidget* parent = w.parentWidget();
  const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
  // QMdiArea is a scroll area too and is left out here, so a window reaching over the workspace's
  // edge is reported.
  return area && area->viewport() == parent && !qobject_cast<const QMdiArea*>(area);
}

bool Captioned(const QWidget& w) { return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLabel*>(&w); }

// Checks the children of `w`, not `w` itself, and calls itself for each one shown. Problems
// therefore appear from the outside in, with overlaps among the children of a widget after all
// that was found below them.
void CheckTree(const QWidget& w, QStringList& problems) {
  QList<const QWidget*> shown;
  for (const QObject* o : w.children()) {
    const auto* child = qobject_cast<const QWidget*>(o);
    // Dialogs and popups owned by this widget have screen coordinates, so their geometry cannot be
    // held against the parent's area; hidden children take no room.
    if (!child || child->isWindow() || !child->isVisible()) continue;
    shown << child;
    const QRect inside(QPoint(0, 0), w.size());
    if (!Scrolled(*child) && !inside.contains(child->geometry()))
      problems << QString("%1: %2 lies outside %3 (%4x%5)")
                      .arg(Name(*child), Rect(child->geometry()), Name(w)).arg(w.width()).arg(w.height());
    // A widget squeezed to nothing can still lie inside its parent, so the check above would let
    // it pass.
    if (Captioned(*child) && (child->width() <= 0 || child->height() <= 0))
      problems << QString("%1: squeezed to %2x%3").arg(Name(*child)).arg(child->width()).arg(child->height());
    if (const auto* b = qobject_cast<const QAbstractButton*>(child)) {
      CheckButtonCaption(*b, problems);
      CheckPicture(*b, problems);
    }
    if (const auto* l = qobject_cast<const QLabel*>(child)) CheckLabel(*l, problems);
    CheckTree(*child, problems);
  }
  // Compares each pair of siblings once. Only buttons and labels count, since containers and
  // frames may lie behind others on purpose; widgets with different parents are not compared.
  for (qsizetype i = 0; i < shown.size(); ++i)
    for (qsizetype j = i + 1; j < shown.size(); ++j)
      if (Captioned(*shown[i]) && Captioned(*shown[j]) && shown[i]->geometry().intersects(shown[j]->geometry()))
        problems << QString("%1 and %2 overlap").arg(Name(*shown[i]), Name(*shown[j]));
}

}  // namespace

QList<QSize> TillDisplays() { return {QSize(1024, 768), QSize(1280, 800), QSize(1920, 1080)}; }

QString SizeName(const QSize& size) { return QString("%1x%2").arg(size.width()).arg(size.height()); }

// Finds the screen by its exact size. When there is none it records a test failure and returns
// null, which callers have to handle.
QScreen* TillScreen(const QSize& size) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->geometry().size() == size) return s;
  ADD_FAILURE() << "no offscreen screen of " << SizeName(size).toStdString()
                << " (the test main configures them; QT_QPA_PLATFORM set elsewhere?)";
  return nullptr;
}

QStringList CheckFits(const QWidget& window) {
  QStringList problems;
  // Returns early, because the children of a hidden window are not visible either and the walk
  // would find nothing to report.
  if (!window.isVisible()) return {Name(window) + ": not shown"};
  if (window.isWindow()) {
    // A top-level window is held against its screen with its frame included; an embedded widget is
    // held against its parent instead.
    const QScreen* screen = window.screen();
    if (screen && !screen->availableGeometry().contains(window.frameGeometry()))
      problems << QString("%1: window %2 does not fit its screen %3")
                      .arg(Name(window), Rect(window.frameGeometry()), Rect(screen->availableGeometry()));
  } else if (const QWidget* parent = window.parentWidget()) {
    if (!QRect(QPoint(0, 0), parent->size()).contains(window.geometry()))
      problems << QString("%1: %2 lies outside %3").arg(Name(window), Rect(window.geometry()), Name(*parent));
  }
  CheckTree(window, problems);
  return problems;
}

::testing::AssertionResult Fits(const QWidget& window) {
  const QStringList problems = CheckFits(window);
  if (problems.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Name(window).toStdString() << " at "
                                       << SizeName(window.size()).toStdString() << ":\n  "
                                       << problems.join("\n  ").toStdString();
}

// The room assumed for a desktop's window frame, in the order left, top, right, bottom; the 30 is
// for the title bar.
QMargins DesktopFrame() { return {4, 30, 4, 4}; }

// Changes the window: it is moved to `screen`, shown if need be, resized, and left that way. On a
// 1024x768 screen that is wholly available, the task bar leaves 728 in height and the frame takes
// 8 by 34, so the room is 1016x694 starting at (4,30).
QStringList CheckFitsInFrame(QWidget& window, QScreen* screen) {
  if (!screen) return {Name(window) + ": no screen"};
  // A desktop's task bar (40 px) takes its share of the screen too.
  const QRect room = screen->availableGeometry().adjusted(0, 0, 0, -40).marginsRemoved(DesktopFrame());
  QStringList problems;
  // The larger of the layout's minimum and the one set by hand, in each direction.
  const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
  if (smallest.width() > room.width() || smallest.height() > room.height())
    problems << QString("%1: needs at least %2, a framed window on %3 has %4")
                    .arg(Name(window), SizeName(smallest), SizeName(screen->size()), SizeName(room.size()));
  window.setScreen(screen);
  if (!window.isVisible()) window.show();
  // Lets the layout settle after showing, so that the size used next is the one the window really
  // takes.
  QCoreApplication::processEvents();
  // Shrinks to the room but not below the minimum. In a room of 1016x694, a window of 1200x600
  // becomes 1016x600; if it needs at least 1100 it stays at 1100, and the check below reports it.
  window.setGeometry(QRect(room.topLeft(), window.size().boundedTo(room.size()).expandedTo(smallest)));
  // The children get their new places only when the resize has been processed, and CheckFits reads
  // those places.
  QCoreApplication::processEvents();
  if (!room.contains(window.geometry()))
    problems << QString("%1: window %2 does not fit the room %3 a frame leaves")
                    .arg(Name(window), Rect(window.geometry()), Rect(room));
  return problems + CheckFits(window);
}

::testing::AssertionResult FitsInFrame(QWidget& window, QScreen* screen) {
  const QStringList problems = CheckFitsInFrame(window, screen);
  if (problems.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Name(window).toStdString() << " in a frame:\n  "
                                       << problems.join("\n  ").toStdString();
}

// Returns the path even if saving failed; the failure is recorded in the running test.
QString Screenshot(QWidget& widget, const QString& name) {
  const QString path = ScreenshotFolder() + "/" + name + ".png";
  if (!widget.grab().save(path)) ADD_FAILURE() << "cannot save " << path.toStdString();
  return path;
}

// Opens the window at the same size on each display in turn and leaves it hidden. It returns
// nothing because ASSERT_NE leaves the function with a plain return; a missing screen therefore
// ends the whole round.
void ShowOnEveryDisplay(QWidget& window, const QSize& opensAt, const QString& picture) {
  for (const QSize& size : TillDisplays()) {
    // Adds the display's size to failures reported in this round, since the same checks run for
    // each one.
    SCOPED_TRACE(SizeName(size).toStdString());
    QScreen* screen = TillScreen(size);
    ASSERT_NE(screen, nullptr);
    window.hide();
    window.setScreen(screen);
    QRect place(QPoint(0, 0), opensAt);
    // An 800x600 window on a fully available 1024x768 screen is placed at (112,84).
    place.moveCenter(screen->availableGeometry().center());
    window.setGeometry(place);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Fits(window));
    // One picture is enough, and the smallest display is where room is shortest. Saving on each
    // round would write the same file again.
    if (size == QSize(1024, 768)) Screenshot(window, picture);
  }
  window.hide();
}

}  // namespace testsupport
