// The notice: its text, the blink, and Esc or "Close" to leave it.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/sales/NotFoundU.h"
#include "testsupport/TestEnv.h"

namespace {

// Takes the notice through its whole life twice, ended once by Esc and once by the close button,
// with a new form each time so that neither pass sees the other's state.
TEST(NotFoundFormTest, ShowsItsTextBlinksAndClosesOnEscOrClose) {
  for (bool esc : {true, false}) {
    TNotFoundForm notice;
    EXPECT_EQ(notice.Text(), "Item code not found");
    notice.SetText("Item is out of stock");
    notice.show();
    QApplication::processEvents();
    EXPECT_TRUE(notice.Timer1->isActive());
    EXPECT_EQ(notice.Timer1->interval(), 500);
    const QString before = notice.Panel1->styleSheet();
    // Calling the timer's handler directly checks the colour change without waiting out the 500 ms
    // interval.
    notice.Timer1Timer();
    EXPECT_NE(notice.Panel1->styleSheet(), before);
    notice.Timer1Timer();  // and back to black
    if (esc) {
      const QString png = testsupport::ScreenshotFolder() + "/notice.png";
      ASSERT_TRUE(notice.grab().save(png));
      QTest::keyClick(&notice, Qt::Key_Escape);
    } else {
      notice.CloseButton->click();
    }
    // Either way out must both hide the form and stop its timer.
    EXPECT_FALSE(notice.isVisible());
    EXPECT_FALSE(notice.Timer1->isActive());
  }
}

}  // namespace
