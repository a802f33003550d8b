// Closing a drawer's shift from the cash-up screen, attended or silent: the questions, the close as one unit
// (cashup::CloseShift) and what follows once it is stored.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/StockLowU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/ClockStatusU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace {

QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Committed on purpose: the screen's own work before the close, apart from the close's unit.
void Commit() {
  if (MainForm) {
    if (!MainForm->CommitWork()) throw platform::Exception("The changes could not be saved; the connection was lost");
  } else {
    dmDBConnection->MainTransaction.Commit();
  }
}

void Rollback() {
  try {
    dmDBConnection->MainTransaction.Rollback();
  } catch (const std::exception&) {
    // Nothing of ours is left to undo on a lost connection.
  }
}

QString ErrorText(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

}  // namespace

QString TCashOffForm::SlipFileName(const QString& pExtension) const {
  const QString folder = MainForm ? MainForm->TempFolder() : QString();
  return folder + "CashUp_" + CoffFilter + "_Drawer_" + QString::number(DrawerID()) + "_Ending_" +
         cashup::FileStamp(EndDate) + pExtension;
}

QString TCashOffForm::ShiftMoneyCountFileName() const { return MoneyCountFileName(); }

void TCashOffForm::CloseShiftSilent() {
  // Nobody answers at an unattended close: every question gets its configured answer and is logged.
  cashup::TUnattendedScope unattended([](const QString& text) {
    if (MainForm) MainForm->LogError(("Close shift: " + text).left(150), -1, "CloseShiftSilent");
  });
  TCashOffForm form(MainForm);
  form.gSilent = true;
  form.gCanClose = true;
  form.fuserClicked = false;
  try {
    form.DoFormShow();
    form.DoUserCashupClick();
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(("Close shift: " + ErrorText(e)).left(150), -1, "CloseShiftSilent");
  }
}

void TCashOffForm::DoUserCashupClick() {
  LastCloseError.clear();
  const auto closeScreen = [this] {
    gCanClose = true;
    if (!gSilent) close();
  };
  const QString drawerName = DrawerName();
  const int drawer = DrawerID();
  int userId = 0;
  bool print = false;
  try {
    // Refusals and questions; nothing is written before the close's own unit.
    if (MainForm && MainForm->ForceStocktake() &&
        !cashup::CompletedStockTakeOn(StoreDb(), platform::Clock::Now().date())) {
      platform::ShowMessage("You need to complete a stocktake prior to cashup");
      return;
    }
    // The cashier sees who is still clocked in before the shift ends.
    if (!gSilent) {
      TClockStatusForm status(this);
      status.OpenAndClose = true;
      status.ShowModal();
    }
    if (Get_Current_FloatID() > std::max(gNextFloatID, 0)) {
      platform::ShowMessage("Seems this cashup has been closed already. Please close this screen before doing a cashup");
      closeScreen();
      return;
    }
    if (!gSilent && MainForm && !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
    userId = MainForm ? MainForm->The_UserID : 0;
    if (userId == 0 && MainForm && !gSilent) userId = MainForm->The_User_GrantAccess;
    if (fuserClicked) return;
    fuserClicked = true;
    // The shift ends now: the totals are computed again up to this moment, so a sale saved since the
    // screen computed them falls in this shift, not between two.
    EndDate = platform::Clock::Now();
    Time_Flag = true;
    CoffFilter = QStringLiteral("NA");
    updateTotals(QString());
    // The screen asks with the counted figures the close will store.
    if (const int count = cashup::OpenShiftCount(StoreDb(), drawer, fMoneyCountID); count > 0) {
      cashup::ApplyCount(cashup::LoadMoneyDrop(StoreDb(), count), Figures);
      ShowFigures();
    }
    if (const auto future = cashup::SaleAfter(StoreDb(), EndDate)) {
      gCanClose = true;
      const QString text =
          "There is an transaction in the future. Please remove all items from the sale and close the sale - Inv: ";
      if (MainForm)
        MainForm->LogError(text + QString::number(future->OpenTableID) + " " + QString::number(userId), userId,
                           "DoUserCashupClick");
      platform::ShowMessage(text + QString::number(future->OpenTableID));
      closeScreen();
      return;
    }
    if (CheckDrawerOpenSales()) {
      const QString text = "There are open transactions! Please close them before you continue.";
      ManualStatusLabel->setText(text);
      platform::MessageDlg(text, platform::MsgType::Warning, platform::mbOK);
      closeScreen();
      return;
    }
    const QDateTime start = StartDate, end = EndDate;
    const bool active = ShiftHasActivity(true);
    StartDate = start;
    EndDate = end;
    if (!active) {
      gCanClose = true;
      if (!gSilent) platform::MessageDlg("Nothing to cash off", platform::MsgType::Information, platform::mbOK);
      ManualStatusLabel->setText("Nothing to cash off");
      closeScreen();
      return;
    }
    if (MainForm && MainForm->ForceUserCashupClockOut()) {
      TClockStatusForm status(this);
      status.OpenAndClose = true;
      status.show();
      status.ClockoutAll();
      status.close();
    }
    if (platform::MessageDlg("Would you like to end the shift: " + drawerName + "?", platform::MsgType::Information,
                             platform::mbYesNo) != platform::mrYes) {
      fuserClicked = false;
      return;
    }
    print = gSilent ? (MainForm && RegReadBool(platform::Registry(), "General", "PrintCashupWB"))
                    : platform::MessageDlg("PRINT?", platform::MsgType::Confirmation, platform::mbYesNo) ==
                          platform::mrYes;
    // What the screen did before (a clock-out) is its own work, saved before the close begins.
    Commit();
  } catch (const std::exception& e) {
    Rollback();
    fuserClicked = false;
    LastCloseError = ErrorText(e);
    ShowError("The shift could not be closed.", e);
    return;
  }

  // The close: the shift row, its money count, the VAT of its sales, the cash book and its totals are
  // stored together or not at all, and worked out again whole after another till's conflict.
  cashup::RShiftCloseRequest request;
  request.Drawer = drawer;
  request.DrawerName = drawerName;
  request.StartShift = StartDate;
  request.EndShift = EndDate;
  request.ExpectedNewest = gNextFloatID;
  request.UserID = userId;
  request.FloatForShift = MainForm ? MainForm->Float : Currency();
  if (FloatEdit->text().trimmed().isEmpty()) FloatEdit->setText("0.00");
  request.CountFloat = Currency::Parse(FloatEdit->text().trimmed()).value_or(Currency());
  request.Location = MainForm ? MainForm->Read_CRegLocation() : QString();
  request.MoneyCountID = fMoneyCountID;
  request.Settings = CurrentSettings();
  if (MainForm) {
    request.Rates = RSaleSettings::FromRates(MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2);
    try {
      request.VatRegistered = MainForm->Get_CompInfo("VATReg") == QLatin1String("yes");
    } catch (const std::exception&) {
      request.VatRegistered = true;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gCanClose = false;
  cashup::RShiftCloseResult result;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { result = cashup::CloseShift(db, request); });
  } catch (const cashup::EShiftClosedAlready& e) {
    QApplication::restoreOverrideCursor();
    fuserClicked = false;
    LastCloseError = e.Message();
    platform::ShowMessage(e.Message());
    closeScreen();
    return;
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    fuserClicked = false;
    gCanClose = true;
    LastCloseError = ErrorText(e);
    // A server that went away is said so first; the step that met it follows.
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost() && !LastCloseError.startsWith(kLostLinkMessage);
    const QString text = "Cashup :" + (lost ? QString(kLostLinkMessage) + " (" + LastCloseError + ")" : LastCloseError);
    if (MainForm) MainForm->LogError(text.left(150), userId, "DoUserCashupClick");
    platform::ShowMessage(text + "\nThe shift is still open: nothing of the close was saved. Please close it again.");
    ManualStatusLabel->setText("The shift of " + drawerName + " is still open");
    return;
  }

  // The shift is closed. The screen shows what was stored; the files, messages and reports follow, each on
  // its own, so that one failing keeps none of the rest from running.
  QApplication::restoreOverrideCursor();
  const auto step = [this, userId](const char* what, const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception& e) {
      Rollback();
      if (MainForm) MainForm->LogError((QString("Cashup : ") + what + ": " + ErrorText(e)).left(150), userId,
                                       "DoUserCashupClick");
    }
  };
  CoffFilter = QString::number(result.FloatID);
  EndDate = result.Row.EndShift;
  fMoneyCountID = result.MoneyCountID;
  Figures = result.Figures;
  ShowFigures();
  T_Cash = result.CashBook.T_Cash;
  T_CC = result.CashBook.T_CC;
  ManualStatusLabel->setText("Refreshed shift for: " + drawerName);
  step("money counts", [&] { RefreshMoneyCounts(StartDate, EndDate); });
  const QString xls = SlipFileName(".xls"), pdf = SlipFileName(".pdf"), count = ShiftMoneyCountFileName();
  step("money count file", [&] { PrintShiftMoneyCount(true); });
  // The client firm's sales and stock files of the shift, uploaded in the background.
  step("client-firm export", [&] {
    if (MainForm) MainForm->UploadBrenmoorSales(StartDate, EndDate);
  });
  // The shift's sold reports as files for the e-mail, when asked for.
  const QString drawerKey = QString::number(DrawerID());
  step("sold report files", [&] {
    if (!MainForm || !MainForm->GetBool_RegInfo("General", "ItemsSoldEmail", false)) return;
    const QString stamp = "_Drawer_" + drawerKey + "_Ending_" + StampText() + ".pdf";
    PrintMofifiersSold(drawerKey, StartDate, EndDate, true, Time_Flag, TempFile("SoldCount" + stamp));
    PrintItemsSold(drawerKey, StartDate, EndDate, true, Time_Flag, TempFile("SoldSummary" + stamp));
  });
  step("slip", [&] {
    const bool manualTab = PageControl1->currentWidget() == TabManual;
    if (gSilent) {
      if (print) Print_SLip(true, true, xls, pdf, true);
    } else if (manualTab) {
      Print_SLip(print, false, xls, pdf, print);
    } else {
      Print_SLip(print, true, xls, pdf, print);
    }
    if (print) PrintShiftMoneyCount(false);
  });
  step("notification", [&] {
    if (!MainForm) return;
    const QString subject = "Cashup " + MainForm->Get_CompInfo("Company");
    const QString message = "Please see attached cashup ending: " + cashup::FileStamp(EndDate);
    if (RegReadBool(platform::Registry(), "CReg", "EmailCasup")) {
      if (QFile::exists(xls) && MainForm->fAutoSyncActive)
        MainForm->SendServerNotifyMessage_5("pos_cashup", subject, message, xls, pdf, count, QString(), QString(), false);
    } else {
      MainForm->SendServerNotifyMessage_5("pos_cashup", subject, message, QString(), QString(), QString(), QString(),
                                          QString(), false);
    }
  });
  step("items sold print", [&] {
    if (MainForm && MainForm->GetBool_RegInfo("General", "CashoffItemsSold", false))
      PrintItemsSold(drawerKey, StartDate, EndDate, true, Time_Flag, QString());
  });
  step("sold reports e-mail", [&] {
    if (RegReadBool(platform::Registry(), "CReg", "EmailItemsSold")) SendSoldReportsToVosk1Click();
  });
  step("stock low e-mail", [] {
    if (RegReadBool(platform::Registry(), "CReg", "EmailStockLow")) analysis::MailStockLowUnseen();
  });
  step("stock holding", [] {
    if (!MainForm) return;
    MainForm->SaveStockHolding = true;
    MainForm->Save_Stock_Holding(false);
  });
  step("stock counts upload", [] {
    if (!MainForm) return;
    const QDateTime now = platform::Clock::Now();
    MainForm->Send_StockCount_ForPeriod(now, now, false, true, true);
    MainForm->Send_VarianceReport_ForPeriod(now, now, false, true, true);
  });
  const QDate today = platform::Clock::Now().date();
  step("day totals", [&] {
    StartDate = QDateTime(today, QTime(0, 0));
    EndDate = QDateTime(today, QTime(23, 59, 59));
    RecalcTotals(StartDate, EndDate, "DayTotals");
  });
  step("summary", [&] {
    if (!MainForm || !RegReadBool(platform::Registry(), "CReg", "EmailSummary")) return;
    StartDate = QDateTime(today, QTime(0, 0));
    EndDate = QDateTime(today, QTime(23, 59, 59, 999));
    DoPeriodTotals();
    SendSummaryReport();
  });
  step("current shift", [&] { From_last_shift(true); });
  fuserClicked = false;
  step("cash-up program", [] {
    if (!MainForm) return;
    if (RegReadBool(platform::Registry(), "General", "BackupDaily")) MainForm->tmMakeBackup->start();
    else MainForm->Run_Cashup();
    MainForm->Sync_Date->start();
  });
  gCanClose = true;
  if (gSilent) close();
  else step("drawers", [&] { ReloadDrawers(); });
}
