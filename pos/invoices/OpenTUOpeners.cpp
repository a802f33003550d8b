// The screens that open the invoice browser.
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/invoices/OpenTU.h"

namespace invoices {

// Runs the browser as a modal form on the stack, so each opening starts with a new form that is
// gone once closed. Starting values are set before ShowModal, which returns only after closing.
void ShowInvoiceBrowser(QWidget* owner) {
  TOpenTForm form(owner ? owner : MainForm);
  form.TheDate = platform::Clock::Now();
  form.ShowModal();
}

bool OpenInvoiceBrowser(QWidget* owner) {
  // True comes back after the user has closed the browser, false when it was not opened.
  if (!MainForm || !MainForm->CheckAccess(9, MainForm->The_UserID, true)) return false;
  ShowInvoiceBrowser(owner);
  return true;
}

void OpenInvoiceBrowserOn(int openTableId, QWidget* owner) {
  TOpenTForm form(owner ? owner : MainForm);
  form.InvFlag = true;
  form.INVEdit->setText(QString::number(openTableId));
  form.ShowModal();
}

}  // namespace invoices
