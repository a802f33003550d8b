// The layout check on plain widgets: each fault it names, and what it leaves alone.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "testsupport/LayoutCheck.h"

namespace {

// A window of 400 by 300 on the 1024 by 768 display.
std::unique_ptr<QWidget> Window() {
  auto w = std::make_unique<QWidget>();
  w->setObjectName("Window");
  // When no such screen is found the window stays on the default one. On the display, the offset
  // of 50 leaves room on all sides: the window's 400 by 300 end at 450 and 350.
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  if (screen) {
    w->setScreen(screen);
    w->move(screen->geometry().topLeft() + QPoint(50, 50));
  }
  w->resize(400, 300);
  return w;
}

// The parent owns the button, and the rectangle counts from the parent's corner, not the window's.
QPushButton* Button(QWidget* parent, const QString& caption, const QRect& at) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName("Button");
  b->setGeometry(at);
  return b;
}

// A plain picture, as a button's stand-in would be.
QIcon Picture() {
  QPixmap p(16, 16);
  p.fill(Qt::red);
  return QIcon(p);
}

// One row of the table below: build fills an empty window that is not shown yet.
struct RCase {
  const char* what;
  std::function<void(QWidget&)> build;
  const char* problem;  // a part of the one problem named; nullptr: none
};

// The table is set up before main() runs, when there is no QApplication. It therefore holds only
// functions, and widgets and pictures are made when the test calls them.
const RCase kCases[] = {
    {"a laid-out form fits",
     [](QWidget& w) {
       auto* l = new QVBoxLayout(&w);
       l->addWidget(new QLabel("Type your code", &w));
       l->addWidget(new QPushButton("Clock In", &w));
     },
     nullptr},
    {"a caption wider than its button",
     [](QWidget& w) { Button(&w, "Payout or Gift Card Load", QRect(10, 10, 60, 30)); }, "caption needs"},
    {"a button past the window's edge", [](QWidget& w) { Button(&w, "OK", QRect(350, 10, 100, 30)); },
     "lies outside Window"},
    {"a button inside a panel that is itself cut off",
     [](QWidget& w) {
       // The button runs from 150 to 250 across while the panel ends at 200. It still lies well
       // within the 400 of the window, so the problem has to name the panel.
       auto* panel = new QWidget(&w);
       panel->setObjectName("Panel");
       panel->setGeometry(0, 0, 200, 100);
       Button(panel, "OK", QRect(150, 60, 100, 30));
     },
     "lies outside Panel"},
    {"two buttons on top of each other",
     [](QWidget& w) {
       // The first covers 10 to 110 across and 10 to 40 down, the second 60 to 160 and 20 to 50,
       // so they share 50 by 20 pixels. Both lie inside the window, which leaves the overlap as
       // the one fault.
       Button(&w, "Yes", QRect(10, 10, 100, 30));
       Button(&w, "No", QRect(60, 20, 100, 30));
     },
     "overlap"},
    {"a label too narrow for its text",
     [](QWidget& w) {
       auto* l = new QLabel("Warning, please lock when not in use", &w);
       l->setGeometry(10, 10, 80, 20);
     },
     "text needs"},
    {"a wrapped label too short for its lines",
     [](QWidget& w) {
       // Wrapping lets the text fold into the width of 90, so here it is the height of 20 that
       // falls short.
       auto* l = new QLabel("Enter a user code that may authorise: Remove items from open invoice", &w);
       l->setWordWrap(true);
       l->setGeometry(10, 10, 90, 20);
     },
     "text needs"},
    {"a caption in a font too small to read",
     [](QWidget& w) {
       // The button has ample room for "OK", so that the font size is the only thing wrong.
       auto* b = Button(&w, "OK", QRect(10, 10, 100, 30));
       QFont f = b->font();
       f.setPointSize(5);
       b->setFont(f);
     },
     "too small to read"},
    {"a button squeezed to nothing",
     [](QWidget& w) {
       // The picture and tooltip are there to keep the other button faults out, as the test
       // accepts exactly one problem.
       auto* b = Button(&w, "", QRect(10, 10, 0, 30));
       b->setIcon(Picture());
       b->setToolTip("Lock");
     },
     "squeezed"},
    {"a button with neither caption nor picture", [](QWidget& w) { Button(&w, "", QRect(10, 10, 60, 30)); },
     "neither a caption nor a picture"},
    {"a picture alone that no tooltip explains",
     [](QWidget& w) { Button(&w, "", QRect(10, 10, 60, 30))->setIcon(Picture()); }, "no tooltip"},
    {"a picture alone with a tooltip",
     [](QWidget& w) {
       auto* b = Button(&w, "", QRect(10, 10, 60, 30));
       b->setIcon(Picture());
       b->setToolTip("Lock");
     },
     nullptr},
    {"a themed button showing a picture that is not the theme's",
     [](QWidget& w) {
       // Has a caption and enough room, so only the picture's origin is in question. The next case
       // also sets pictureIcon but has ownPicture true, and must pass.
       auto* b = Button(&w, "Save", QRect(10, 10, 120, 40));
       b->setIcon(Picture());
       b->setProperty("pictureIcon", QString());
       b->setProperty("ownPicture", false);
     },
     "neither the icon theme's nor the user's own"},
    {"a themed button showing the user's own picture",
     [](QWidget& w) {
       auto* b = Button(&w, "Cola", QRect(10, 10, 120, 40));
       b->setIcon(Picture());
       b->setProperty("pictureIcon", QString());
       b->setProperty("ownPicture", true);
     },
     nullptr},
    {"a check box without a caption", [](QWidget& w) { (new QCheckBox(&w))->setGeometry(10, 10, 20, 20); }, nullptr},
    {"a hidden button off the window is no matter",
     [](QWidget& w) { Button(&w, "Hidden", QRect(500, 500, 100, 30))->hide(); }, nullptr},
    {"content scrolled inside a view may be larger than the view",
     [](QWidget& w) {
       // The button sits at 500 down, beyond both the 100 of the view and the 300 of the window,
       // and must still pass because it can be scrolled to. The content starts without a parent;
       // setWidget hands it to the scroll area.
       auto* area = new QScrollArea(&w);
       area->setGeometry(0, 0, 200, 100);
       auto* content = new QWidget;
       content->resize(600, 600);
       Button(content, "Far down", QRect(10, 500, 100, 30));
       area->setWidget(content);
     },
     nullptr},
    {"a window larger than its screen", [](QWidget& w) { w.resize(1400, 800); }, "does not fit its screen"},
};

TEST(LayoutCheck, NamesEachFault) {
  for (const RCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, so that nothing built for one case can show up in the next.
    auto w = Window();
    c.build(*w);
    w->show();
    // Lets the show and layout events run first, so that the check sees the final sizes.
    QApplication::processEvents();
    const QStringList problems = testsupport::CheckFits(*w);
    if (!c.problem) {
      EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    } else {
      // One fault must give one problem, so a second, unexpected one fails too. ASSERT also guards
      // the index below, but it ends the whole test: the cases after a wrong count do not run.
      ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
      EXPECT_TRUE(problems[0].contains(c.problem)) << problems[0].toStdString();
    }
  }
}

// The window is empty and has no fault of its own; not being shown is enough to make Fits false,
// so a test that forgets show() cannot pass by accident.
TEST(LayoutCheck, AWindowNotShownCannotBeChecked) {
  auto w = Window();
  EXPECT_FALSE(testsupport::Fits(*w));
}

}  // namespace
