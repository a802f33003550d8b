// The cash-up screen's drawer and its current shift, and the storing of a shift's totals.
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/ShiftPeriods.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/WaitFormU.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

bool TCashOffForm::Get_Last_cashOff(QDateTime& COff_Date, bool Prompt_Flag) {
  CashGrid->setRowCount(0);
  BankGrid->setRowCount(0);
  CoffFilter = QStringLiteral("NA");
  const int drawer = DrawerID();
  for (QWidget* w : std::initializer_list<QWidget*>{CloseShiftBtn, InfoCloseShiftBtn, ManualCloseBtn, CountCloseBtn,
                                                    OpenDrawerBtn})
    w->setVisible(true);
  const std::optional<cashup::RShiftStart> start = cashup::CurrentShiftStart(StoreDb(), drawer);
  if (start) {
    COff_Date = start->COff_Date;
    // Also after a last shift of key 0 (the first start's row) or none: the open shift's count is found.
    if (fMoneyCountID == -1) {
      const int id = cashup::GetCashDrop_Float(StoreDb(), start->LastFloatID, drawer, false);
      fMoneyCountID = id == 0 ? -1 : id;
    }
    return true;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{CloseShiftBtn, InfoCloseShiftBtn, ManualCloseBtn, CountCloseBtn,
                                                    OpenDrawerBtn})
    w->setVisible(false);
  if (Prompt_Flag) {
    PeriodLabel->setText("No information is availble");
    platform::ShowMessage("No information is availble");
  }
  ClearFigureBoxes();
  return false;
}

void TCashOffForm::From_last_shift(bool last_Date_Flag) {
  CheckDrawerOpenSales();
  if (DrawerName().isEmpty()) {
    ManualStatusLabel->setText("Please select drawer name");
    platform::MessageDlg("Please select drawer name!", platform::MsgType::Warning, platform::mbOK);
    return;
  }
  LocationLabel->setText(TillLocation());
  fMoneyCountID = -1;
  ShowCloseShiftControls(true);
  QDateTime cOffDate;
  QString counted, difference;
  if (last_Date_Flag) {
    if (!Get_Last_cashOff(cOffDate, true)) return;
    StartDate = cOffDate;
    EndDate = platform::Clock::Now();
  } else {
    counted = Actual_Edit->text();
    difference = Dif_Edit->text();
  }
  View_last = true;
  Time_Flag = true;
  ShowStep = true;
  ShowPeriodCaption("Drawer " + QString::number(DrawerID()));
  if (cashup::PeriodDays(StartDate, EndDate) < 0) {
    gCanClose = true;
    platform::ShowMessage("There is a problem with the date. The date of your PC is less than the last cash up date");
    PreviousCashOff1Click();
    View_last = false;
    ShowStep = false;
    return;
  }
  const QDateTime start = StartDate, end = EndDate;
  struct Done {
    TCashOffForm* f;
    ~Done() {
      f->ShowStep = false;
      f->View_last = false;
    }
  } done{this};
  updateTotals("Current Shift...");
  FloatEdit->setText(last_Date_Flag ? (MainForm ? MainForm->Float.Format(2) : QStringLiteral("0.00"))
                                    : Currency::FromDouble(Float).Format(2));
  if (!last_Date_Flag) {
    StartDate = start;
    EndDate = end;
    ShowBalance(counted, difference);
  } else {
    StartDate = cOffDate;
    EndDate = platform::Clock::Now();
  }
}

bool TCashOffForm::ShiftHasActivity(bool Prompt_Flag) {
  QDateTime from;
  if (!Get_Last_cashOff(from, Prompt_Flag)) {
    if (Prompt_Flag) platform::ShowMessage("No previous information was found!");
    return false;
  }
  const Currency shown = Currency::Parse(Total_TillEdit->text()).value_or(Currency());
  return cashup::ShiftHasActivity(StoreDb(), DrawerID(), from, platform::Clock::Now(), shown);
}

int TCashOffForm::Get_Current_FloatID() { return cashup::NewestShiftNumber(StoreDb(), DrawerID()); }

void TCashOffForm::CRNameBoxClick(QObject* pSender) {
  if (pSender == CRNameBox) CRNameBox2->setCurrentIndex(CRNameBox->currentIndex());
  else if (pSender == CRNameBox2) CRNameBox->setCurrentIndex(CRNameBox2->currentIndex());
  try {
    From_last_shift(true);
    SaveChangesBtn->hide();
    ManualStatusLabel->setText("Refreshed drawer: " + DrawerName());
    fuserClicked = false;
    gNextFloatID = DrawerID() ? Get_Current_FloatID() : -1;
  } catch (const std::exception& e) {
    ShowError("The drawer's shift could not be read.", e);
  }
}

void TCashOffForm::ShiftButton1Click() {
  if (MainForm && !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
  if (PageControl1->currentWidget() == TabManual) {
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, true);
    PageControl1->setCurrentWidget(TabSold);
    for (QAction* a : MainMenu->actions()) a->setEnabled(true);
    return;
  }
  CRNameBoxClick(nullptr);
}

void TCashOffForm::Totalsfromlastshift1Click() {
  try {
    From_last_shift(true);
  } catch (const std::exception& e) {
    ShowError("The drawer's shift could not be read.", e);
  }
}

void TCashOffForm::Stilltocashoff1Click() {
  const int keep = DrawerID();
  try {
    if (CheckOpenSales()) platform::ShowMessage("There are still some open transactions!");
    if (MainForm) MainForm->RefreshAllTables();
    TWait_Form wait(this);
    wait.setWindowTitle("Extracting Information...");
    wait.ProgressBar1->setRange(0, CRNameBox->count());
    wait.Step = 1;
    if (!gSilent) wait.show();
    QStringList still;
    for (int i = 0; i < CRNameBox->count(); ++i) {
      wait.InfoLable->setText("Checking " + CRNameBox->itemText(i) + "...");
      wait.StepIt();
      CRNameBox->setCurrentIndex(i);
      CRNameBox2->setCurrentIndex(i);
      if (ShiftHasActivity(false)) still << CRNameBox->itemText(i);
    }
    wait.InfoLable->setText("Done!");
    wait.close();
    platform::ShowMessage(still.isEmpty() ? QStringLiteral("All cash drawers have been closed")
                                          : still.join(", ") + " still needs to be closed");
  } catch (const std::exception& e) {
    ShowError("The drawers could not be checked.", e);
  }
  SelectDrawer(keep);
  Totalsfromlastshift1Click();
}

void TCashOffForm::BitBtn1Click() {
  if (!cashoffice::ShowPayOutForm(DrawerID())) return;
  Totalsfromlastshift1Click();
}

void TCashOffForm::SaveShiftCashupTotals() {
  if (CoffFilter == QLatin1String("NA")) return;
  bool ok = false;
  const int floatId = CoffFilter.toInt(&ok);
  if (!ok) throw platform::Exception("The shift number \"" + CoffFilter + "\" is not a number");
  const Currency shiftFloat = MainForm ? MainForm->Float : Currency();
  RunWriteUnit([&](const QSqlDatabase& db) {
    cashup::SaveCashupTotals(db, "Cashoff", MainForm ? MainForm->Read_CRegLocation() : QString(), DrawerID(), floatId,
                             cashup::TotalsRowFromFigures(Figures, shiftFloat), StartDate, StartDate, EndDate,
                             platform::Clock::Now(), true);
  });
}
