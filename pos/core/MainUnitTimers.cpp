// The main form's timers and the scheduled work that belongs to the core: the daily job (order-number
// reset, daily summary with the silent shift close and the backup after it), the delayed backups, the
// hourly check-in, the attendance screen at start and the ten-minute housekeeping.
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/RegistrySettings.h"

namespace {

// Day zero of the stored moments: the whole part counts days from here and the fraction is the
// time of day, so 2.25 is 1900-01-01 06:00.
const QDate kSettingEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

// "23:00:00" or "23:00"; an invalid time when it is neither.
QTime ReadTimeOfDay(const QString& text) {
  // Tried in this order, first match wins; "23:00" fails both patterns with seconds and is taken
  // by the last.
  for (const char* format : {"H:mm:ss", "H:mm:ss.zzz", "H:mm"}) {
    const QTime t = QTime::fromString(text.trimmed(), QString::fromLatin1(format));
    if (t.isValid()) return t;
  }
  return QTime();
}

// The stored date of the last summary: written as yyyy-MM-dd, read also in the desktop's short format.
QDate ReadSettingDate(const QString& text) {
  const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
  if (iso.isValid()) return iso;
  return QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
}

QString WriteSettingDate(const QDate& date) { return date.toString(Qt::ISODate); }

}  // namespace

// Counterpart of SettingTextToDateTime. Ten decimals of a day are finer than a millisecond, so the
// time of day survives the round trip.
QString TMainForm::DateTimeToSettingText(const QDateTime& pAt) {
  const double days = double(kSettingEpoch.daysTo(pAt.date())) + double(pAt.time().msecsSinceStartOfDay()) / kMsPerDay;
  // The zeros must go before the point: "2.0000000000" becomes "2." and then "2". The point stops
  // the first pattern, so the zero of a whole 10 stays.
  return QString::number(days, 'f', 10).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
}

// Gives nullopt for empty text, text that is no number, and values outside the range; the caller
// decides what to do then.
std::optional<QDateTime> TMainForm::SettingTextToDateTime(const QString& pText) {
  bool ok = false;
  const double days = pText.trimmed().toDouble(&ok);
  // The range of dates the settings can hold (years 100 to 9999).
  if (!ok || !std::isfinite(days) || days < -657434 || days >= 2958466) return std::nullopt;
  // Rounding down rather than towards zero keeps the time of day positive before day zero: -1.25
  // is day -2 plus 0.75, 18:00, which is what DateTimeToSettingText writes for it.
  const double whole = std::floor(days);
  const qint64 ms = std::llround((days - whole) * kMsPerDay);
  QDateTime at(kSettingEpoch.addDays(qint64(whole)), QTime(0, 0));
  // The milliseconds are added instead of building a QTime, because a fraction such as
  // 0.9999999999 rounds to a full 86400000 and has to carry into the next day.
  at = at.addMSecs(ms);
  if (!at.isValid()) return std::nullopt;
  return at;
}

// Must run once, after the timers exist: a second call would connect each handler again and every
// timeout would then run it twice.
void TMainForm::SetUpTimers() {
  const std::pair<QTimer*, void (TMainForm::*)()> handlers[] = {
      {tmSummaryReports, &TMainForm::tmSummaryReportsTimer},
      {HouseKeeping, &TMainForm::HouseKeepingTimer},
      {tmMakeBackup, &TMainForm::tmMakeBackupTimer},
      {tmWaitForBackup, &TMainForm::tmWaitForBackupTimer},
      {tm_Say_Hello, &TMainForm::tm_Say_HelloTimer},
      {tmStartAttendance, &TMainForm::tmStartAttendanceTimer},
      {Vosk_Sync_Timer, &TMainForm::Vosk_Sync_TimerTimer},
      {Server_CallBack, &TMainForm::Server_CallBackTimer},
      {Integration_Timer, &TMainForm::Integration_TimerTimer},
      {User_SignInCheck, &TMainForm::User_SignInCheckTimer},
      {SignOutTimer, &TMainForm::SignOutTimerTimer},
      {DoSummaryCheck, &TMainForm::DoSummaryCheckTimer},
      {tmLoyaltyCheck, &TMainForm::tmLoyaltyCheckTimer},
      {tmLoadLoyalty, &TMainForm::tmLoadLoyaltyTimer},
      {RunZraTimer, &TMainForm::RunZraTimerTimer},
      {RunZraTimer_Import, &TMainForm::RunZraTimer_ImportTimer},
  };
  for (const auto& [timer, handler] : handlers) connect(timer, &QTimer::timeout, this, handler);
  // These four run from the beginning; the rest stay idle until something starts them, as the
  // daily job does with tmWaitForBackup.
  tmSummaryReports->start();
  HouseKeeping->start();
  Server_CallBack->start();
  Integration_Timer->start();
}

// ---- daily job ----

void TMainForm::tmSummaryReportsTimer() {
  // Stopped while the job works, so that a step running its own event loop cannot enter the job a
  // second time.
  tmSummaryReports->stop();
  // However a step ends, the job runs again next minute.
  struct Restart {
    QTimer* timer;
    // Runs on every way out, the early returns below included.
    ~Restart() { timer->start(); }
  } restart{tmSummaryReports};
  platform::Registry r;
  // Taken once, so that all comparisons of this run use the same moment even when midnight passes
  // meanwhile.
  const QDateTime now = platform::Clock::Now();

  if (RegReadBool(r, "General", "ResetOrder")) {
    try {
      const QString stored = RegReadText(r, "General", "ResetOrder_date");
      // Counted from today and not from the stored moment: a reset that was due on Monday at 04:00
      // but happens on Wednesday sets Thursday 04:00, with no catching up in between.
      const QDateTime tomorrowAtFour(now.date().addDays(1), QTime(4, 0));
      const std::optional<QDateTime> next = SettingTextToDateTime(stored);
      if (!next) {
        // A moment that cannot be read is set to the next regular one, without a reset now.
        LogError("Daily job: the next order-number reset \"" + stored + "\" is no date", -1, "tmSummaryReports",
                 stored, DateTimeToSettingText(tomorrowAtFour));
        r.WriteString("General", "ResetOrder_date", DateTimeToSettingText(tomorrowAtFour));
      } else {
        // A stored 0 is day zero itself and means due now: it is replaced by this time yesterday,
        // which the test below always finds passed.
        const QDateTime due = *next == QDateTime(kSettingEpoch, QTime(0, 0)) ? now.addMSecs(-kMsPerDay) : *next;
        if (now > due) {
          // The next moment is stored before the reset, so a failure in the lines below is logged
          // once and not repeated every minute; the next attempt is tomorrow at four.
          r.WriteString("General", "ResetOrder_date", DateTimeToSettingText(tomorrowAtFour));
          const int start = RegReadInteger(r, "General", "OrderStartValue");
          Set_NextOrder_GenValue(start);
          r.WriteInteger("Slip", "TableNumber", start);
        }
      }
    } catch (const std::exception& e) {
      LogError(QString("Daily job: order-number reset failed: ") + e.what(), -1, "tmSummaryReports");
    }
  }

  // The summary waits for a minute in which no notification request runs.
  if (fQueltoSendNotify || fQueltoSendNotify_2 || fQueltoSendNotify_3) return;

  if (!RegReadBool(r, "General", "SendDaily")) return;
  try {
    const QTime at = ReadTimeOfDay(RegReadText(r, "General", "SendDailyAt"));
    if (!at.isValid()) throw platform::Exception("\"SendDailyAt\" is no time of day");
    const QString lastText = RegReadText(r, "General", "SendDailyLast");
    // With no date stored yet, yesterday is assumed, so the first summary can go out today.
    QDate last = lastText.trimmed().isEmpty() ? now.date().addDays(-1) : ReadSettingDate(lastText);
    if (!last.isValid()) {
      LogError("Daily job: the date of the last summary \"" + lastText + "\" is no date", -1, "tmSummaryReports");
      // Treated like a missing date; the next summary then overwrites the unreadable text.
      last = now.date().addDays(-1);
    }
    // With 23:00 set and 4 May stored, the first run after 23:00 on 5 May passes and stores 5 May,
    // which blocks further runs until 23:00 on 6 May. A day on which the program was not running
    // after that time is not made up.
    if (at < now.time() && now.date() > last) {
      // The order decides what is repeated. If the shift close throws, the date is still the old
      // one and the whole step is tried again next minute. If the reports throw, the date is
      // already written, so they are not sent again today and no backup is started.
      if (RegReadBool(r, "CReg", "AutoCloseShift")) AutoCloseShift();
      r.WriteString("General", "SendDailyLast", WriteSettingDate(now.date()));
      const bool backup = RegReadBool(r, "General", "BackupAfterSum");
      SendDailyStockReports();
      // Started through its timer, so the backup begins from the event loop after this handler has
      // returned.
      if (backup) tmWaitForBackup->start();
    }
  } catch (const std::exception& e) {
    LogError(QString("Daily job: the daily summary failed: ") + e.what(), -1, "tmSummaryReports");
  }
}

void TMainForm::AutoCloseShift() {
  struct Forget {
    TMainForm* form;
    // Clears the user also when the shift close throws; the exception still reaches the daily job,
    // which logs it.
    ~Forget() { form->Clear_User(); }
  } forget{this};
  CloseShiftSilently();
}

QString TMainForm::GetReportDateSent() const {
  return platform::Registry().ReadString("General", "SendDailyLast", QString());
}

// Stores yesterday instead of removing the value, so the daily job sends today's summary again
// once the set time has passed.
void TMainForm::ClearReportDateSent() {
  platform::Registry().WriteString("General", "SendDailyLast",
                                   WriteSettingDate(platform::Clock::Now().addMSecs(-kMsPerDay).date()));
}

// ---- the other core timers ----

void TMainForm::HouseKeepingTimer() {
  if (fAutoClockOut) Do_AutoClockOut("autoclockout");
  EL_EarnPoints_Processed_Failed();
}

void TMainForm::tmMakeBackupTimer() {
  // Stopped first, which makes the repeating timer fire once for each start.
  tmMakeBackup->stop();
  Cloudbackup();
}

void TMainForm::tmWaitForBackupTimer() {
  tmWaitForBackup->stop();
  Cloudbackup();
}

void TMainForm::tm_Say_HelloTimer() { SayHello(); }

void TMainForm::SayHello() { Terminal_CheckIn(); }

void TMainForm::tmStartAttendanceTimer() {
  tmStartAttendance->stop();
  // Lives to the end of the handler and so spans the whole attendance call.
  const TUnattendedWork unattended(*this);
  Attendance1Click();
}
