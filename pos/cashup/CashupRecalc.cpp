// Recalculating saved totals: a "DayTotals" row per day over all drawers, or a "Cashoff" row per closed
// shift of the selected drawer, computed again from the sale tables and written over the saved rows.
#include <QtCore/QLocale>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/sales/WaitFormU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QString ShortDate(const QDateTime& d) { return QLocale::system().toString(d.date(), QLocale::ShortFormat); }

}  // namespace

void TCashOffForm::DoCashupRecalc(bool pPrompt) {
  if (pPrompt) {
    TSelectDateForm picker(this);
    if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
    StartDate = picker.StartDate;
    EndDate = picker.EndDate;
    if (platform::MessageDlg("Save cash off totals for " + ShortDate(StartDate) + " to " + ShortDate(EndDate) + " now?",
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return;
  }
  RecalcTotals(StartDate, EndDate, "DayTotals");
}

void TCashOffForm::DoCashupRecalc_Drawer(bool pPrompt) {
  if (pPrompt) {
    TSelectDateForm picker(this);
    if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
    StartDate = picker.StartDate;
    EndDate = picker.EndDate;
    if (platform::MessageDlg("Save cash off totals for " + ShortDate(StartDate) + " to " + ShortDate(EndDate) + " now?",
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return;
  }
  RecalcTotals(StartDate, EndDate, "Cashoff");
}

void TCashOffForm::RecalcTotals(const QDateTime& pStart, const QDateTime& pEnd, const QString& pType) {
  CoffFilter = QStringLiteral("NA");
  RecalcSavedTotals(pStart, pEnd, pType);
}

void TCashOffForm::RecalcSavedTotals(const QDateTime& pStart, const QDateTime& pEnd, const QString& pType) {
  // The cloud job passes its period unchecked: a reversed or endless period writes nothing.
  if (const QString bad = cashup::CheckRecalcPeriod(pStart, pEnd); !bad.isEmpty()) {
    if (MainForm) MainForm->LogError(("Recalculate totals: " + bad).left(150), -1, "RecalcSavedTotals");
    if (!gSilent) platform::ShowMessage(bad);
    return;
  }
  const QDateTime keepStart = pStart, keepEnd = pEnd;
  ShowCloseShiftControls(false);
  Time_Flag = false;
  const int days = int(pStart.date().daysTo(pEnd.date())) + 1;
  std::unique_ptr<TWait_Form> wait;
  if (days == 1) {
    ShowStep = true;
  } else {
    ShowStep = false;
    wait = std::make_unique<TWait_Form>(this);
    wait->setWindowTitle("Extracting Information...");
    wait->ProgressBar1->setRange(1, days + 1);
    wait->ProgressBar1->setValue(1);
    wait->Step = 1;
    if (!gSilent) wait->show();
  }
  // The progress window goes with the run, also when the totals fail.
  struct Done {
    TCashOffForm* f;
    std::unique_ptr<TWait_Form>& w;
    ~Done() {
      if (w) w->close();
      w.reset();
      f->ShowStep = false;
    }
  } done{this, wait};

  const QString location = MainForm ? MainForm->Read_CRegLocation() : QString();
  const Currency shiftFloat = MainForm ? MainForm->Float : Currency();
  const auto save = [&](const QString& type, int drawer, int floatId, bool cashedOff) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        cashup::SaveCashupTotals(db, type, location, drawer, floatId, cashup::TotalsRowFromFigures(Figures, shiftFloat),
                                 StartDate, StartDate, EndDate, platform::Clock::Now(), cashedOff);
      });
    } catch (const std::exception& e) {
      // One row that cannot be written stays as it was; the run goes on.
      if (MainForm) MainForm->LogError(QString("Recalculate totals: ") + e.what(), -1, "RecalcSavedTotals");
    }
  };

  if (pType == QLatin1String("DayTotals")) {
    CoffFilter = QStringLiteral("NA");
    for (int i = 0; i < days; ++i) {
      const QDate d = pStart.date().addDays(i);
      if (wait) wait->InfoLable->setText("Calculating... " + ShortDate(QDateTime(d, QTime(0, 0))));
      StartDate = QDateTime(d, QTime(0, 0));
      EndDate = QDateTime(d, QTime(23, 59, 59, 999));
      updateTotals(QString());
      if (wait) wait->StepIt();
      save("DayTotals", 0, -1, false);
    }
  } else {
    StartDate = keepStart;
    EndDate = keepEnd;
    const int drawer = DrawerID();
    const auto shifts = cashup::ShiftsInPeriod(StoreDb(), drawer, keepStart.date(), keepEnd.date());
    for (const cashup::RShiftListRow& s : shifts) {
      if (wait) wait->InfoLable->setText("Calculating... " + ShortDate(keepStart));
      StartDate = s.Shift.StartShift;
      EndDate = s.Shift.EndShift;
      CoffFilter = QString::number(s.Shift.FLOATID);
      Time_Flag = true;
      updateTotals(QString());
      if (wait) wait->StepIt();
      save("Cashoff", drawer, s.Shift.FLOATID, true);
    }
  }
  // The cloud gets what was recalculated, of the last day or shift the run left on the screen. Nobody
  // asked for the sync: it says nothing on screen.
  if (MainForm && MainForm->fAutoSyncActive) {
    const TUnattendedWork unattended(*MainForm);
    MainForm->fSyncCashupStart = StartDate;
    MainForm->fSyncCashupEnd = EndDate;
    MainForm->DoAutoSync(QStringLiteral("products_clients_items_sold"));
  }
}
