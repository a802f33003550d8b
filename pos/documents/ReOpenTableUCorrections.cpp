// Corrections of the selected stored sale from the transactions list: who served it, its cash drawer,
// T-number and patron count, and taking it off its client account. Each is asked of a user with the
// right, written as one unit, and the list reloads to show the stored value.
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/staff/ClockOutInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MessageDlg;
using platform::MsgType;

namespace {

// The header corrections and the relink move a sale between tills, tables and staff.
constexpr int kRightTransfer = 41;
// Taking payments and the account link off a sale.
constexpr int kRightPayments = 63;

QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

void TPickATableForm::Correct(const std::function<void()>& write) {
  try {
    write();
  } catch (const reopen::EReopenWrite& e) {
    platform::ShowMessage(e.Message());
  }
  Reload();
}

void TPickATableForm::ChangedServedby1Click() {
  if (!MainForm || !MainForm->CheckAccess(kRightTransfer, MainForm->The_UserID, false)) {
    platform::ShowMessage("Access not allowed");
    return;
  }
  const reopen::RRow* r = CurrentRow();
  if (!r) return;
  const int id = r->OpenTableID;
  TClockOutInForm picker(this);
  picker.setWindowTitle("Select");
  picker.Label1->setText("Transfer to user...");
  picker.ClockInButton->hide();
  picker.ClockOutButton->hide();
  picker.StaffSelectFlag = true;
  const bool picked = picker.ShowModal() == platform::mrOk;
  const int user = picker.UserID();
  const QString name = picker.UserName();
  if (!picked || user <= 0) return;
  if (MessageDlg("Transfer invoice " + QString::number(id) + " to " + name + "?", MsgType::Confirmation,
                 platform::mbYesNo) == platform::mrNo)
    return;
  Correct([&] { reopen::SetServedBy(id, user); });
}

void TPickATableForm::ChangeCashDrawer1Click() {
  const reopen::RRow* r = CurrentRow();
  if (!r || !Allowed(kRightTransfer)) return;
  const int id = r->OpenTableID;
  QString answer = "1";
  if (!platform::Dialogs::Instance().InputQuery("Cash Drawer", "Enter cash drawer 1 - 20", answer)) return;
  bool ok = false;
  const int drawer = answer.trimmed().toInt(&ok);
  if (!ok || drawer < 1 || drawer > 20) {
    platform::ShowMessage("Numbers only 1 - 20");
    return;
  }
  if (MessageDlg("Set Cash drawer number to " + QString::number(drawer), MsgType::Confirmation,
                 platform::mbYesNo) == platform::mrNo)
    return;
  Correct([&] { reopen::SetCashDrawer(id, drawer); });
}

void TPickATableForm::ChangeTNumber1Click() {
  const reopen::RRow* r = CurrentRow();
  if (!r || !Allowed(kRightTransfer)) return;
  const int id = r->OpenTableID;
  QString text;
  if (!AskKeyboard("Enter new table number", text)) return;
  const QString tableNumber = text.left(20).trimmed();
  Correct([&] { reopen::SetTableNumber(id, tableNumber); });
}

void TPickATableForm::ChangePatrons1Click() {
  const reopen::RRow* r = CurrentRow();
  if (!r || !Allowed(kRightTransfer)) return;
  const int id = r->OpenTableID;
  QString text;
  if (!AskKeyboard("Enter new patron count", text)) return;
  bool ok = false;
  const int patrons = text.left(20).trimmed().toInt(&ok);
  // A count that is not a whole number is not stored.
  if (!ok) return;
  Correct([&] { reopen::SetPatrons(id, patrons); });
}

void TPickATableForm::ChangeCompany1Click() { RemoveAccountDetails(true); }

bool TPickATableForm::RemoveAccountDetails(bool Ask) {
  const reopen::RRow* r = CurrentRow();
  if (!r || !MainForm) return false;
  const int id = r->OpenTableID;
  try {
    const std::optional<reopen::RClientLink> link = reopen::ClientLink(Db(), id);
    if (!link) {
      if (Ask) MessageDlg("No Clients are linked to this invoice", MsgType::Information, platform::mbOK);
      return true;
    }
    if (!link->ClientExists) return true;
    if (Ask && MessageDlg("Remove " + link->Company + " account details from Invoice: " + QString::number(id),
                          MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    if (!Allowed(kRightPayments)) return false;
    if (ExecSql(Db(), "select first 1 1 from CLIENTDOWNPAYMENT where OPENTABLEID = ?", {id}).next())
      MessageDlg("Please remove all payments made for this invoice.", MsgType::Information, platform::mbOK);
    reopen::RemoveAccountDetails(id, MainForm->DoneBy(MainForm->The_UserID, false));
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage(e.Message());
    return false;
  }
  gLinkAClient = true;
  gLinkClientOTID = id;
  return true;
}

void TPickATableForm::LinkInvoicetonewaccount1Click() {
  const reopen::RRow* r = CurrentRow();
  if (!r) return;
  // The selected sale throughout: its link goes, and that same sale is opened for its new client.
  const int id = r->OpenTableID;
  if (MessageDlg("Link invoice " + QString::number(id) + " to a new Client.", MsgType::Confirmation,
                 platform::mbYesNo) != platform::mrYes)
    return;
  if (!RemoveAccountDetails(false)) return;
  gLinkAClient = true;
  gLinkClientOTID = id;
  ShowSelectedNumber();
  try {
    OpenById(id);
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The transaction could not be read. Please try again.\n" + e.Message());
  }
}
