// The customer loyalty window: adding a client and saving the client's details.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

int SignedInUser() { return MainForm ? MainForm->The_UserID : 0; }

}  // namespace

bool TfrmCustomerLoyalty::ShowAddClient() {
  if (!fClientSearch) {
    platform::ShowMessage("You must search for a client before you can add one.");
    return false;
  }
  ShowTab(TabSheet2);
  const QString text = EDTCELL->text().trimmed();
  if (!text.isEmpty()) {
    if (!IsInvalidEmail(text)) {
      if (edtAddEmail->text().isEmpty()) edtAddEmail->setText(text);
    } else if (MainForm && MainForm->ValidCellNumber(text)) {
      if (edtAddCell->text().isEmpty()) edtAddCell->setText(text);
    }
  }
  return true;
}

bool TfrmCustomerLoyalty::AddLocalClient(const loyalty::RClientEntry& pEntry, bool pPost) {
  (void)pPost;  // the row and its account are always stored together, in one unit
  try {
    int id = 0;
    loyalty::RunUnit(
        [&](const QSqlDatabase& db) { id = loyalty::InsertClient(db, pEntry, SignedInUser(), platform::Clock::Now()); },
        "AddLocalClient");
    fClientID = id;
    fApplyLoyalty = true;
    return true;
  } catch (const loyalty::ELoyaltyWrite& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
}

void TfrmCustomerLoyalty::AdvGlowButton5Click() {
  const QString cell = edtAddCell->text().trimmed();
  const QString email = edtAddEmail->text().trimmed();
  const QString card = edtClientCard->text().trimmed();
  if (cell.isEmpty() && email.isEmpty() && card.isEmpty()) {
    platform::ShowMessage("Please enter at least a cell number");
    return;
  }
  if (!cell.isEmpty() && !(MainForm && MainForm->ValidCellNumber(cell))) {
    platform::ShowMessage("Cell number is not valid");
    return;
  }
  if (!email.isEmpty() && IsInvalidEmail(email)) {
    platform::ShowMessage("Email is not valid");
    return;
  }
  // Refreshes the spend figures; the client being edited stays the one shown.
  const int keep = fClientID;
  SearchLocalClient(edtAddCell->text(), edtAddEmail->text(), edtClientCard->text(), -1, false);
  fClientID = keep;

  loyalty::RClientEntry entry = Entry();
  bool missing = false;
  int id = fClientID;
  try {
    loyalty::RunUnit(
        [&](const QSqlDatabase& db) {
          const QDateTime now = platform::Clock::Now();
          missing = false;
          id = fClientID;
          if (id <= 0) {
            entry.GUID = MainForm ? MainForm->Get_System_Guid() : QString();
            id = loyalty::InsertClient(db, entry, SignedInUser(), now);
          }
          if (!loyalty::UpdateClient(db, id, entry, SignedInUser(), now)) missing = true;
        },
        "AdvGlowButton5Click");
  } catch (const loyalty::ELoyaltyWrite& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  if (missing) {
    platform::ShowMessage("Client Details could not be found!");
    return;
  }
  if (fClientID <= 0) fApplyLoyalty = true;
  fClientID = id;

  EDTCELL->setText(!cell.isEmpty() ? cell : !email.isEmpty() ? email : card);
  QPointer<TfrmCustomerLoyalty> self(this);
  if (fFoundOnVosk) DoClientSearch();
  else DoLocalSearch(-1);
  if (!self) return;
  fClientSearch = false;
  if (Do_Vetro_LoyaltyChecks) {
    if (TLoyaltyHooks::VetroLoyalty_Reg) TLoyaltyHooks::VetroLoyalty_Reg(edtAddCell->text(), QString(), QString());
    if (!AskService({nullptr, TLoyaltyHooks::Vetro.Busy}, QString())) return;
    if (!AskService(TLoyaltyHooks::Vetro, edtAddCell->text())) return;
  }
  if (Do_InfinityLoyaltyChecks && !AskService(TLoyaltyHooks::Infinity, EDTCELL->text().trimmed())) return;
}
