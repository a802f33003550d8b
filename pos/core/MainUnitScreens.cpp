// The main form's hand-over to its screens: the home screen during the start-up and around the sales
// screen, and the sales screen itself in sale or setup mode.
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sales/CashRegisterUnit.h"

QString TMainForm::ScreenNotAvailableText(const QString& pScreen) {
  return "\"" + pScreen + "\" is not available in this version.";
}

void TMainForm::ScreenNotAvailable(const QString& pScreen) {
  // Nobody is there to read it: one error-log row instead.
  if (MainForm && MainForm->gUnattendedReports) {
    MainForm->LogError(ScreenNotAvailableText(pScreen).left(150), -1, "ScreenNotAvailable");
    return;
  }
  platform::ShowMessage(ScreenNotAvailableText(pScreen));
}

void TMainForm::ChoiceForm_SetCap() {
  if (ChoiceForm) ChoiceForm->SetCap();
}

void TMainForm::ChoiceForm_ShowFramesButton(bool pVisible) {
  if (ChoiceForm) ChoiceForm->FramesButton->setVisible(pVisible);
}

void TMainForm::ChoiceForm_StartServer() {
  if (ChoiceForm) ChoiceForm->AdvGlowButton56Click();
}

void TMainForm::ChoiceForm_StopStartUpTimer() {
  if (ChoiceForm) ChoiceForm->Start_Up->stop();
}

void TMainForm::ChoiceForm_InfoPanel_Open() {
  if (ChoiceForm) ChoiceForm->InfoPanel_Open();
}

void TMainForm::ChoiceForm_CreateForms() {
  if (ChoiceForm) ChoiceForm->CreateForms();
}

void TMainForm::Hide_ChoiceForm(bool ShowFlag) {
  if (ShowFlag) {
    MainMenu->setVisible(false);
    if (ChoiceForm) ChoiceForm->CloseForSalesScreen();
    return;
  }
  MainMenu->setVisible(true);
  // The menu bar takes its room now, so that the home screen is maximised into what is left and its
  // bottom bar stays in sight.
  if (layout()) layout()->activate();
  if (!ChoiceForm) return;
  // Closing hid the form inside its subwindow as well.
  ChoiceForm->show();
  if (QMdiSubWindow* sub = ChoiceForm->SubWindow) {
    sub->showMaximized();
    // A subwindow maximised before it was hidden keeps its old size when maximised again.
    sub->setGeometry(MdiArea->viewport()->rect());
  } else {
    ChoiceForm->showMaximized();
  }
}

namespace {

// The sales screen covers the main form's screen, as the maximised child it is.
void ShowFullScreen(QWidget* form, const QWidget* owner) { platform::ShowMaximisedOn(*form, owner); }

}  // namespace

void TMainForm::ShowCashForm(bool pSetupMode) {
  auto* form = new TCashForm();
  CashForm = form;
  form->FormCreate();
  form->g_ButtonEdit = false;
  if (!pSetupMode) {
    const QDateTime now = platform::Clock::Now();
    form->BDateLabel->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    form->BTimeLabel->setText(now.time().toString("HH:mm:ss"));
    form->Menue_Panel->clear();
    form->PayTButton->setEnabled(true);
    form->SaleState.ClickFlag = true;
    form->DoneFlag = true;
    form->logInToCashGuard();
    form->Flag_For_Drag = false;
    if (RegReadBool(platform::Registry(), "CReg", "ShowButons")) {
      form->StartTheCashReg();
    } else {
      form->PageControl->setTabVisible(form->PageControl->indexOf(form->TabSheet2), false);
      form->PageControl->setTabVisible(form->PageControl->indexOf(form->TabSheet1), false);
    }
    ShowFullScreen(form, this);
    form->repaint();
    return;
  }
  UseFingerPrint = false;
  Use_Client_FingerPrint = false;
  ShowKeyPad = false;
  form->g_ButtonEdit = true;
  form->Flag_For_Drag = false;
  form->Menue_Panel->setText("Edit mode");
  form->PayTButton->setEnabled(false);
  form->SaleState.ClickFlag = false;
  form->DoneFlag = false;
  form->AddsetupButtons();
  form->PageControl->setCurrentWidget(form->TabSheet2);
  form->Menue_Panel->setText(form->PageControl->tabText(form->PageControl->indexOf(form->TabSheet2)));
  ShowFullScreen(form, this);
  form->repaint();
}

void TMainForm::CashForm_DoneButtonClick() {
  if (CashForm) CashForm->DoneButtonClick();
}

void TMainForm::ShowCashOffForm(bool pCurrentMonth) {
  TCashOffForm form(this);
  form.CurrentMonth = pCurrentMonth;
  form.ShowModal();
}
