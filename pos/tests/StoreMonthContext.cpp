// What the steps of the store's month share: the check connection, the clock, pictures and nested walks.
#include "pos/tests/StoreMonth.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "pos/sales/SelectU.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"

StoreMonthContext::StoreMonthContext(testsupport::TempProgramFolder& home, QString localPath, QString dbPath)
    : Home(home), LocalPath(std::move(localPath)), DbPath(std::move(dbPath)) {
  // The month before the real one: every day of it lies in the past, whatever day the test runs on.
  const QDate today = QDate::currentDate();
  fMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
  QDir().mkpath(testsupport::ScreenshotFolder() + "/month");
  fCheck = std::make_unique<TFDConnection>("month_check");
  fCheck->Database = DbPath;
  fCheck->Open();
}

StoreMonthContext::~StoreMonthContext() {
  platform::Clock::Reset();
  fCheck->Close();
}

QList<QSqlRecord> StoreMonthContext::Rows(const QString& sql, const QVariantList& params) {
  TFDTransaction t(*fCheck);
  t.StartTransaction();
  QList<QSqlRecord> rows;
  QSqlQuery q = ExecSql(fCheck->Db(), sql, params);
  while (q.next()) rows << q.record();
  q.finish();
  t.Rollback();
  return rows;
}

QVariant StoreMonthContext::Value(const QString& sql, const QVariantList& params) {
  const QList<QSqlRecord> rows = Rows(sql, params);
  return rows.isEmpty() ? QVariant() : rows[0].value(0);
}

void StoreMonthContext::Exec(const QString& sql, const QVariantList& params) {
  TFDTransaction t(*fCheck);
  t.StartTransaction();
  ExecSql(fCheck->Db(), sql, params);
  t.Commit();
}

platform::Currency StoreMonthContext::Money(const QVariant& v) { return platform::Currency::FromVariant(v); }
platform::Currency StoreMonthContext::Money(const char* text) {
  return platform::Currency::FromString(QString::fromLatin1(text));
}

void StoreMonthContext::SetClock(int day, QTime at) { platform::Clock::SetRunningFrom(QDateTime(Day(day), at)); }

void StoreMonthContext::Shot(QWidget* window, const QString& name) {
  if (!window) throw tillwalk::StepFailed(("nothing to picture for " + name).toStdString());
  testsupport::Screenshot(*window, "month/" + name);
  EXPECT_TRUE(testsupport::Fits(*window)) << name.toStdString();
}

tillwalk::Driver& StoreMonthContext::D() {
  if (fDrivers.empty()) throw tillwalk::StepFailed("no walk is running");
  return *fDrivers.back();
}

void StoreMonthContext::Walk(std::vector<tillwalk::Driver::Step> walks) {
  tillwalk::Driver driver;
  QEventLoop loop;
  bool ended = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    // The till home menu leaves by its "Exit" only.
    if (TSelectForm* menu = tillwalk::Shown<TSelectForm>()) menu->Exit_B->click();
    else if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  driver.OnFailure = [&](const QString& why) {
    int i = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) testsupport::Screenshot(*w, QString("month/failed-%1").arg(i++));
    ADD_FAILURE() << why.toStdString() << "\non screen: " << tillwalk::VisibleWindows().toStdString();
    // This loop ends only once the modal windows opened inside it are closed.
    closer.start(300);
  };
  // The driver's own timer resumes the walks from whatever loop runs; this one only notices the end.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (driver.Done() || !driver.Failure().isEmpty()) {
      ended = true;
      loop.quit();
    }
  });
  fDrivers.push_back(&driver);
  driver.Start(std::move(walks));
  poll.start(20);
  if (!ended) loop.exec();
  poll.stop();
  closer.stop();
  fDrivers.pop_back();
  if (!driver.Done()) throw tillwalk::StepFailed(driver.Failure().toStdString());
}

namespace {

tillwalk::Walk Done() { co_return; }
tillwalk::Walk Failed(std::exception_ptr error) {
  std::rethrow_exception(error);
  co_return;
}

}  // namespace

tillwalk::Driver::Step StoreMonthContext::Check(std::function<void()> check) {
  return [check = std::move(check)] {
    try {
      check();
    } catch (...) {
      return Failed(std::current_exception());
    }
    return Done();
  };
}
