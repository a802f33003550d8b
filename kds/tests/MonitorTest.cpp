// "Show Monitor 2": the board moves onto the work area of the screen that is not the primary one, and
// stays where it is when there is no other screen.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "kds/tests/KdsFixture.h"

namespace {

using namespace kdstest;

#if KDS_SCREENS == 1
#define KDS_MONITOR_CASE ShowMonitor2WithOnlyThePrimaryScreenLeavesTheBoardWhereItIs
#else
#define KDS_MONITOR_CASE ShowMonitor2MovesTheBoardOntoTheSecondScreen
#endif

TEST_F(KdsTest, KDS_MONITOR_CASE) {
  ASSERT_EQ(QGuiApplication::screens().size(), KDS_SCREENS);
  auto kds = std::make_unique<kds::TfrmMain>();
  kds->StartUp.stop();
  kds->setGeometry(40, 50, 800, 600);
  kds->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(kds.get()));
  const QRect before = kds->frameGeometry();
  QTest::mouseClick(kds->btMon2, Qt::LeftButton);
  QTest::qWait(50);
  if (KDS_SCREENS == 1) {
    EXPECT_EQ(kds->frameGeometry(), before);
  } else {
    QScreen* second = QGuiApplication::screens().at(1);
    ASSERT_NE(second, QGuiApplication::primaryScreen());
    EXPECT_EQ(kds->frameGeometry(), second->availableGeometry());
    EXPECT_EQ(kds->screen(), second);
  }
}

}  // namespace
