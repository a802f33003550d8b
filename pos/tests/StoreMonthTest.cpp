// A store's month, the whole suite as one: the demo store as `./quelto run` makes it, reached through the
// loopback Firebird server; the till program starts and logs on, then the month's steps run in order
// through the real windows of the till, the kitchen display, the local server and its tablets, the
// back office, the cash-up, the cloud sync, the wages and the labels. Each step checks its figures against
// the rows stored and leaves its pictures in build/screenshots/month/.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <cstdio>

#include "platform/Dialogs.h"
#include "pos/core/LogInU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sales/PasswordU.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/tests/StoreMonth.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using tillwalk::Click;
using tillwalk::Shown;
using tillwalk::Type;

// Pages the program asks the desktop to open on its first start, kept instead of opened.
class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

class StoreMonth : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    QDir().mkpath(Home.Path("db"));
    const QString local = Home.Path("db/QUELTOPOS.FDB");
    QProcess make;
    make.start(testsupport::BinFolder() + "/QueltoMakeStore", {local, "--demo"});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    // The log-in form's profile points at the store on the server, as "Set Server Name" does.
    const QString server = testsupport::LoopbackFirebird::Instance().ServerPath(local);
    Home.WriteFile("files/setup.ini", "[General]\nName=Quelto POS Main\ndb=" + server + "\ndefault=1\n");
    C = std::make_unique<StoreMonthContext>(Home, local, server);
    auto dialogs = std::make_unique<tillwalk::WalkDialogs>();
    C->Dialogs = dialogs.get();
    fPrevious = platform::Dialogs::Install(std::move(dialogs));
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, &fUrls, "Open");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    if (fPrevious) platform::Dialogs::Install(std::move(fPrevious));
    C.reset();
  }

  // The till program's first start up to its home screen: the welcome, Sam's code, the options saved.
  tillwalk::Walk LogOn() {
    tillwalk::Driver& D = fDriver;
    co_await D.Until([] { return Shown<TLoginForm>() != nullptr; }, "the log-in form");
    C->Dialogs->ExpectMessage("Welcome to Quelto Retail!");
    Click(Shown<TLoginForm>()->Start_B);
    co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for the program options", 60000);
    co_await D.Pause(200);
    Type(Shown<TPassword_Form>()->PassEdit, "1234");
    C->Dialogs->ExpectMessage("Two or more devices may be using the same com port");
    Click(Shown<TPassword_Form>()->Ok_Button);
    co_await D.Until([] { return Shown<TProgramOptionForm>() != nullptr; }, "the program options");
    co_await D.Pause(300);
    Click(Shown<TProgramOptionForm>()->BitBtn2);
    co_await D.Until([] { return !Shown<TProgramOptionForm>() && !QApplication::activeModalWidget(); },
                     "the program options saved");
    co_await D.Until([] { return MainForm && MainForm->StartedUp() && ChoiceForm && ChoiceForm->isVisible(); },
                     "the home screen", 60000);
    co_await D.Pause(300);
    C->Shot(MainForm, "00-home-screen");
  }

  // A step of the month, run from the home screen, which it must leave on the home screen.
  tillwalk::Walk Step(void (*step)(StoreMonthContext&), const char* name) {
    std::fprintf(stderr, "month: %s\n", name);
    step(*C);
    co_await fDriver.Until([] { return ChoiceForm && ChoiceForm->isVisible() && !QApplication::activeModalWidget(); },
                           "the home screen after the step");
  }

  // The program closes once the driver has seen the month's last step end.
  tillwalk::Walk CloseTheProgram() {
    C->Shot(MainForm, "90-month-done");
    QTimer::singleShot(500, qApp, [] { MainForm->close(); });
    co_return;
  }

  std::unique_ptr<StoreMonthContext> C;
  tillwalk::Driver fDriver;
  UrlSink fUrls;
  std::unique_ptr<platform::Dialogs> fPrevious;
};

TEST_F(StoreMonth, AStoresMonthThroughEveryProgram) {
  fDriver.OnFailure = [](const QString& why) {
    ADD_FAILURE() << why.toStdString() << "\non screen: " << tillwalk::VisibleWindows().toStdString();
    int i = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) testsupport::Screenshot(*w, QString("month/failed-top-%1").arg(i++));
    CloseOnTerminationSignal();
    // The windows a failed step left open are closed one by one, so the program ends and the test with it.
    auto* closer = new QTimer(qApp);
    QObject::connect(closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      else if (MainForm) MainForm->close();
    });
    closer->start(300);
  };
  fDriver.Start({[this] { return LogOn(); },
                 [this] { return Step(StoreMonthTill, "StoreMonthTill"); },
                 [this] { return Step(StoreMonthDevices, "StoreMonthDevices"); },
                 [this] { return Step(StoreMonthBackOffice, "StoreMonthBackOffice"); },
                 [this] { return Step(StoreMonthCorrectAndClose, "StoreMonthCorrectAndClose"); },
                 [this] { return Step(StoreMonthBooks, "StoreMonthBooks"); },
                 [this] { return Step(StoreMonthSync, "StoreMonthSync"); },
                 [this] { return Step(StoreMonthWages, "StoreMonthWages"); },
                 [this] { return Step(StoreMonthLabels, "StoreMonthLabels"); },
                 [this] { return CloseTheProgram(); }});
  const int exitCode = RunPointOfSaleIn(*qApp);
  EXPECT_TRUE(fDriver.Done()) << fDriver.Failure().toStdString();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(C->Dialogs->Pending(), 0u);
}

}  // namespace

#include "StoreMonthTest.moc"
