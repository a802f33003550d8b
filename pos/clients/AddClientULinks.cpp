// The client editor's links: the client as a branch of another store, the cloud import of changed
// clients, and the customer look-up and registration at the ZRA.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// These three hooks start empty, and each handler below tests its own before calling it, telling
// the user that the screen is not available when it is unset.
std::function<std::optional<RLinkedStore>(QWidget*, const QString&, const QString&)> TClientEditorLinks::PickStore;
std::function<void()> TClientEditorLinks::ImportUpdatedClients;
std::function<void(const QString&, const RBranchCustomer&, std::function<void(const RZraOutcome&)>)>
    TClientEditorLinks::RunZraRequest;

namespace {

// The test on cid short-circuits, so an unsaved client with id 0 costs no query. "first 1 1"
// fetches the constant 1 from at most one row; only whether a row came back matters.
bool ClientExists(const QSqlDatabase& db, int cid) {
  return cid > 0 && ExecSql(db, "select first 1 1 from CLIENTDETAILS where CLIENTID = ?", {cid}).next();
}

// Writes the link in its own unit; false (with the message shown) when it did not go through.
bool WriteLink(int cid, const QString& syncId) {
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update CLIENTDETAILS set WH_GUID = ? where CLIENTID = ?", {syncId, cid});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The branch link was not changed. Please try again.\n" + e.Message());
    return false;
  }
  return true;
}

// Trims the parts and skips blank ones, so no double spaces arise: "Ann", " " and "Acme" give "Ann
// Acme". All parts blank give an empty text.
QString Joined(const QStringList& parts) {
  QStringList kept;
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) kept << p.trimmed();
  return kept.join(' ');
}

}  // namespace

// The store is picked before the client is looked up, and nothing is written until the user has
// confirmed the store's name. A cancelled pick or a store with a blank name ends the step without
// a message. The link itself is the store's WH_SYNCID, kept in the client's WH_GUID.
void TAddClientF::LinkBranchClick() {
  platform::ShowMessage(
      "This option allows you to link a client as a branch. Thus all invoices created for this client will be "
      "availble as a purchase order on their side");
  if (!TClientEditorLinks::PickStore) {
    TMainForm::ScreenNotAvailable("Select Warehouse");
    return;
  }
  // Without a main form the picker is still opened, with an empty host and port.
  const QString host = MainForm ? MainForm->LoadPath("ip") : QString();
  const QString port = MainForm ? MainForm->LoadPath("port") : QString();
  const std::optional<RLinkedStore> store = TClientEditorLinks::PickStore(this, host, port);
  if (!store || store->WH_NAME.trimmed().isEmpty()) return;
  if (!ClientExists(Db(), CID)) {
    platform::ShowMessage("Please slect a client");
    return;
  }
  if (platform::MessageDlg("Would you like to link this client as a branch: " + store->WH_NAME,
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  WriteLink(CID, store->WH_SYNCID);
}

void TAddClientF::LinkBranchDetailsClick() {
  // Saving first lets the link use the client as now entered; when Save_Client returns false,
  // linking does not start.
  if (Save_Client()) LinkBranchClick();
}

void TAddClientF::RemoveBranchLinkClick() {
  if (!ClientExists(Db(), CID)) {
    platform::ShowMessage("Please slect a client");
    return;
  }
  if (platform::MessageDlg("Would you like to remove the branch link?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // Removing is the same update as linking, with an empty id in place of the store's.
  WriteLink(CID, QString());
}

void TAddClientF::CheckUpdatesClick() {
  // Taken before the import and the reload, after which the look-up may hold other entries. With
  // nothing selected it is 0, and the reselection below is skipped.
  const int name = NameLookup->currentData().toInt();
  if (!TClientEditorLinks::ImportUpdatedClients) {
    TMainForm::ScreenNotAvailable("Import updated clients");
  } else {
    TClientEditorLinks::ImportUpdatedClients();
  }
  Set_clients();
  // The client is chosen again only if the look-up still lists that id. CID is set before
  // Set_new_Client is called.
  if (name > 0 && NameLookup->findData(name) >= 0) {
    CID = name;
    SelectInLookups(name);
    Set_new_Client();
  }
}

void TAddClientF::ImportZraCustClick() {
  QString tin;
  if (!platform::Dialogs::Instance().InputQuery("ZRA Import", "Enter Cust TIN", tin)) return;
  if (tin.size() != 10) {
    platform::ShowMessage("Cust Tin must be 10 digits");
    return;
  }
  // Tested before ClearAll, so the user's entries are not wiped when no request can be made.
  if (!TClientEditorLinks::RunZraRequest) {
    TMainForm::ScreenNotAvailable("ZRA smart invoice");
    return;
  }
  ClearAll();
  RBranchCustomer c;
  c.custTpin = tin;
  // The answer may arrive after the editor has been closed and destroyed. A QPointer turns null at
  // that moment, so the callback can stop instead of touching a dead form.
  QPointer<TAddClientF> self(this);
  TClientEditorLinks::RunZraRequest("selectCustomer", c, [self](const RZraOutcome& o) {
    if (!self) return;
    if (!o.gSuccess) {
      platform::ShowMessage("Not found: " + o.gMessage);
      return;
    }
    // A successful answer may still carry no customer, and first() must not be called on an empty
    // list. When there are several, only the first is used.
    if (o.gBranch_Customer.isEmpty()) return;
    const RBranchCustomer& f = o.gBranch_Customer.first();
    self->Edits.value("Cell")->setText(f.custNo.trimmed());
    self->Edits.value("AccNumber")->setText(f.custTpin.trimmed());
    self->Edits.value("Company")->setText(f.custNm.trimmed());
    self->Edits.value("PhysicalAddress")->setText(f.adrs.trimmed());
    self->Edits.value("Email")->setText(f.email.trimmed());
    self->Edits.value("Fax")->setText(f.faxNo.trimmed());
    self->Edits.value("Tel")->setText(f.telNo.trimmed());
    // The save comes last, once all the received fields are in the edits.
    self->Save_Client();
  });
}

// Both required fields and the hook are checked before Save_Client, so a refusal leaves the stored
// client unchanged. The request goes out only after a successful local save.
void TAddClientF::SaveToZraClick() {
  QLineEdit* tin = Edits.value("AccNumber");
  QLineEdit* cell = Edits.value("Cell");
  if (tin->text().isEmpty() || tin->text().size() != 10) {
    platform::ShowMessage(tin->text().isEmpty() ? "Please set Cust TIN" : "Cust TIN must have 10 digits");
    // The tab is switched before the focus is set, because a field on a hidden page cannot take
    // the focus until it is shown.
    PageControl1->setCurrentIndex(1);
    tin->setFocus();
    return;
  }
  if (cell->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please set customer no - Cell number");
    PageControl1->setCurrentIndex(1);
    cell->setFocus();
    return;
  }
  if (!TClientEditorLinks::RunZraRequest) {
    TMainForm::ScreenNotAvailable("ZRA smart invoice");
    return;
  }
  if (!Save_Client()) return;
  // Reads the edits after the save, so the request carries what they hold at that point, trimmed.
  const auto t = [this](const char* name) { return Edits.value(name)->text().trimmed(); };
  RBranchCustomer c;
  c.custNo = t("Cell");
  c.custTpin = t("AccNumber");
  c.custNm = Joined({t("FirstName"), t("LastName"), t("Company")});
  c.adrs = Joined({t("Building"), t("PhysicalAddress"), t("CityPH"), t("PostalCodePH")});
  c.email = t("Email");
  c.faxNo = t("Fax");
  c.telNo = t("Tel");
  c.useYn = true;
  // The callback captures nothing of the editor, so it can still report the outcome after the form
  // is gone.
  TClientEditorLinks::RunZraRequest("saveBrancheCustomers", c, [](const RZraOutcome& o) {
    platform::ShowMessage(o.gSuccess ? QStringLiteral("Success") : "Fail: " + o.gMessage);
  });
}

}  // namespace clients
