#pragma once
// The tablet's three displays (set by displays.json): a form shown over the whole of each, checked to fit
// and pictured as <picture><size>.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

#include "testsupport/LayoutCheck.h"

namespace tablettest {

inline const QList<QSize>& TabletDisplays() {
  static const QList<QSize> sizes{QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)};
  return sizes;
}

// `prepare` runs once the form is shown on a display, before the check and the picture; `owner`, the window
// the form opens over, is shown on the same display first.
inline void PictureOnEveryDisplay(QWidget& form, const QString& picture, const std::function<void()>& prepare = {},
                                  QWidget* owner = nullptr) {
  for (const QSize& size : TabletDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form.hide();
    if (owner) {
      owner->hide();
      owner->setScreen(screen);
      owner->setGeometry(screen->availableGeometry());
      owner->show();
    }
    form.setScreen(screen);
    form.setGeometry(screen->availableGeometry());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    if (prepare) prepare();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(form)) << picture.toStdString();
    testsupport::Screenshot(form, picture + testsupport::SizeName(size));
  }
  form.hide();
  if (owner) owner->hide();
}

}  // namespace tablettest
