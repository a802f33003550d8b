// The accounts screen's commands that change client records: the editor, delete, close and activate,
// merge, the bulk edits, a payment's category, the cloud invoice and the client's fingerprints.
#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientMaintenance.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/staff/FingerEnrolment.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

int Ask(const QString& text, platform::MsgType type = platform::MsgType::Confirmation) {
  return platform::MessageDlg(text, type, platform::mbYesNo);
}

void Tell(const QString& text) { platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK); }

// Right 63 guards every change of the ledger.
bool MayChangeLedger() { return !MainForm || MainForm->CheckAccess(63, MainForm->The_UserID, true); }

void Log(const QString& what, const QString& method, const QString& oldValue) {
  if (MainForm) MainForm->LogError(what, -1, method, oldValue);
}

}  // namespace

std::vector<int> TViewClientF::SelectedClientIDs() const {
  QModelIndexList rows = ClientGrid->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<int> ids;
  for (const QModelIndex& i : rows) ids.push_back(Clients.Field(ClientFilter.mapToSource(i).row(), "CLIENTID").toInt());
  return ids;
}

void TViewClientF::ClientDetails1Click() {
  EditClient(0, this);
  UpdateClientGrid();
  AccStatusOk();
}

void TViewClientF::EditClient1Click() {
  const int row = ClientGrid->currentIndex().isValid() ? ClientGrid->currentIndex().row() : 0;
  EditClient(ClientFilter.rowCount() > 0 ? SelectedClientID() : 0, this);
  repaint();
  UpdateClientGrid();
  if (row < ClientFilter.rowCount()) ClientGrid->setCurrentIndex(ClientFilter.index(row, 0));
  AccStatusOk();
}

void TViewClientF::DeleteClient1Click() {
  if (ClientFilter.rowCount() == 0 || SelectedRow() < 0) return;
  if (!MayChangeLedger()) return;
  const int r = SelectedRow();
  const int cid = SelectedClientID();
  if (const std::optional<QString> refusal = DeleteRefusal(Db(), cid)) {
    Tell(*refusal);
    return;
  }
  const QString company = Clients.Field(r, "COMPANY");
  const QString first = Clients.Field(r, "FIRSTNAME");
  // Logged before the question, so that a refused deletion leaves its trace too.
  Log("Delete client " + (company + " " + first).trimmed(), "DeleteClient1Click", "ClientID: " + QString::number(cid));
  const QString name = company.isEmpty() ? first : company;
  if (Ask("Delete " + name + " from your system? All information for client will be lost!",
          platform::MsgType::Warning) == platform::mrNo)
    return;
  DeleteClientRows(cid);
  UpdateClientGrid();
  AccStatusOk();
}

void TViewClientF::SetAccountStatus(const QString& ans) {
  if (ClientFilter.rowCount() == 0 || SelectedRow() < 0) return;
  const int row = ClientGrid->currentIndex().isValid() ? ClientGrid->currentIndex().row() : 0;
  if (Ask(ans + " account now!") == platform::mrNo) return;
  if (clients::SetAccountStatus(SelectedClientID(), ans)) UpdateClientGrid();
  else Tell("Account details for client was not found!");
  if (row < ClientFilter.rowCount()) ClientGrid->setCurrentIndex(ClientFilter.index(row, 0));
  AccStatusOk();
}

void TViewClientF::Merge1Click() {
  if (ClientFilter.rowCount() == 0 || SelectedRow() < 0) return;
  gClientMergeID = -1;
  gMergeClient.clear();
  if (!MayChangeLedger()) return;
  const QString name = Clients.Field(SelectedRow(), "CONTACT2");
  if (Ask("Would you like to merge \"" + name + "\" into another?") != platform::mrYes) return;
  Tell("To complete the merge. Double Click another client, which will remain on your system after the merge.");
  gClientMergeID = SelectedClientID();
  gMergeClient = name;
}

void TViewClientF::ClientGridDblClick() {
  if (gClientMergeID == -1) {
    PaymentRecieved2Click();
    return;
  }
  if (SelectedRow() < 0) return;
  const int cid = SelectedClientID();
  const QString remaining = Clients.Field(SelectedRow(), "CONTACT2");
  if (cid == gClientMergeID) {
    Tell("A client can not be merged into itself. Double Click another client.");
    return;
  }
  if (Ask("Merge " + gMergeClient + " into " + remaining + "?") != platform::mrYes) return;
  DoClientMerge(cid, remaining);
  UpdateClientGrid();
  AccStatusOk();
}

void TViewClientF::DoClientMerge(int pNewID, const QString& pRemaining) {
  MergeClients(gClientMergeID, pNewID);
  Log("Client Merge", gMergeClient, pRemaining);
  gMergeClient.clear();
  gClientMergeID = -1;
}

void TViewClientF::Set_Client_Case_Up(const QString& Ans_Str, bool UpperFlag) {
  {
    platform::WaitCursor wait;
    SetClientCase(Ans_Str, UpperFlag);
  }
  UpdateClientGrid();
}

void TViewClientF::Account1Click() {
  QString text = "5000";
  if (!platform::Dialogs::Instance().InputQuery("Credit Limit", "Account Credit Limit", text, false)) return;
  text = text.trimmed();
  if (text.isEmpty()) return;
  const QLocale locale;
  QString plain = text;
  plain.remove(locale.groupSeparator());
  plain.replace(locale.decimalPoint(), ".");
  const std::optional<Currency> limit = Currency::Parse(plain);
  if (!limit) {
    Tell("Enter currency value for Credit Limit");
    return;
  }
  if (*limit <= Currency()) return;
  Set_Account_Type("ACCOUNT", *limit);
}

void TViewClientF::Set_Account_Type(const QString& pType, Currency pLimit) {
  const std::vector<int> ids = SelectedClientIDs();
  if (ids.empty()) {
    Tell("Select one or more clients. By holding the \"Ctrl\\Shift\" button and using the mouse.");
    return;
  }
  if (Ask("Set the selected clients Account type to: " + pType + "?") != platform::mrYes) return;
  const std::vector<int> missing = SetAccountType(ids, pType, pLimit);
  for (size_t i = 0; i < missing.size(); ++i) Tell("Client Not Found!");
  // Hidden clients that match the search are listed too now.
  Clients.Load(Db());
  ClientFilter.Search(FindEdit->text(), true);
  ClientGrid->viewport()->update();
}

void TViewClientF::Set_Price_Category(int pCat) {
  if (Ask("Update price category for all clients?") != platform::mrYes) return;
  {
    platform::WaitCursor wait;
    SetPriceCategory(pCat);
  }
  UpdateClientGrid();
}

void TViewClientF::EditCategory1Click() {
  const QModelIndex i = PaymentGrid->currentIndex();
  if (Payments.rowCount() == 0) return;
  const RPaymentRow p = Payments.Rows()[size_t(i.isValid() ? i.row() : 0)];
  if (platform::MessageDlg("Select the Category and click the Close button", platform::MsgType::Information,
                           platform::mbOKCancel) == platform::mrCancel)
    return;
  RCatagorieChoice choice;
  choice.MakerString = "ExpCategory";
  if (!ShowCatagorieForm(choice)) return;
  if (SetExpenseCategory(p.TransactID, choice.Key.toInt())) DateSearch(false);
  else Tell("No changes was made");
}

void TViewClientF::DeleteVoskInvoice1Click() {
  const QModelIndex i = TransGrid->currentIndex();
  if (TransFilter.rowCount() == 0) return;
  const RTransRow& t = Trans.Rows()[size_t(TransFilter.mapToSource(i.isValid() ? i : TransFilter.index(0, 0)).row())];
  if (Ask("Delete vosk invoice?") != platform::mrYes) return;
  if (!TClientMaintenanceHooks::DeleteVoskInvoice) {
    NotAvailable("Delete Vosk Invoice");
    return;
  }
  TClientMaintenanceHooks::DeleteVoskInvoice(t.OpenTableID);
}

QString TViewClientF::TouchprintProgram() const {
  return (MainForm ? MainForm->theApplocation : QString()) + "Touchprint";
}

void TViewClientF::EnrolClientFingerprint1Click() {
  const QFileInfo program(TouchprintProgram());
  if (!program.isFile() || !program.isExecutable()) {
    Tell("Enrollment application was not found. Use patchrun to resolve this issue");
    return;
  }
  if (!MainForm || !MainForm->Use_Client_FingerPrint) {
    Tell("Use program options to activate Biometric Finger Enrollment");
    return;
  }
  if (ClientFilter.rowCount() == 0 || SelectedRow() < 0) {
    Tell("Select a client");
    return;
  }
  if (!fEnrolment) {
    fEnrolment = new enrolment::TFingerEnrolment(this);
    connect(fEnrolment, &enrolment::TFingerEnrolment::Enrolled, this, [this](int n) {
      try {
        FingerEnrolled(n);
      } catch (const std::exception& e) {
        Tell(QString::fromUtf8(e.what()));
      }
    });
  }
  QString error;
  if (!fEnrolment->Start(program.absoluteFilePath(), Clients.Field(SelectedRow(), "CONTACT2"), error)) {
    Tell(error);
    return;
  }
  // The fingers belong to the client the enrolment was started for, whoever is selected when it reports.
  fEnrolClientID = SelectedClientID();
  fEnrollFinger = true;
}

void TViewClientF::FingerEnrolled(int pNumber) {
  const bool expected = fEnrollFinger;
  fEnrollFinger = false;
  if (!expected || fEnrolClientID <= 0 || !fEnrolment) return;
  const QString folder = fEnrolment->Folder();
  try {
    enrolment::TouchprintFinger(folder, pNumber, fEnrolClientID, "client");
  } catch (const platform::Exception& e) {
    Tell("The fingerprints could not be stored: " + e.Message());
  }
  fEnrolment->Cancel();
}

std::function<void()> TViewClientF::MaintCommand(const QString& c) {
  if (c == "Add/Edit client") return [this] { ClientDetails1Click(); };
  if (c == "Edit client" || c == "Edit details") return [this] { EditClient1Click(); };
  if (c == "Delete client") return [this] { DeleteClient1Click(); };
  if (c == "Close Account") return [this] { DisableAccount1Click(); };
  if (c == "Activate Account") return [this] { ActivateAccount1Click(); };
  if (c == "Merge Client") return [this] { Merge1Click(); };
  if (c == "Company => Uppercase") return [this] { Set_Client_Case_Up("comp", true); };
  if (c == "Company => Lowercase") return [this] { Set_Client_Case_Up("comp", false); };
  if (c == "Contact => Uppercase") return [this] { Set_Client_Case_Up("name", true); };
  if (c == "Contact => Lowercase") return [this] { Set_Client_Case_Up("name", false); };
  if (c == "COD") return [this] { COD1Click(); };
  if (c == "Account") return [this] { Account1Click(); };
  if (c == "Retail") return [this] { Set_Price_Category(1); };
  if (c == "Wholesale 1") return [this] { Set_Price_Category(2); };
  if (c == "Wholesale 2") return [this] { Set_Price_Category(3); };
  if (c == "Wholesale 3") return [this] { Set_Price_Category(4); };
  if (c == "Edit category") return [this] { EditCategory1Click(); };
  if (c == "Delete Vosk Invoice") return [this] { DeleteVoskInvoice1Click(); };
  if (c == "Enrol Client Fingerprint") return [this] { EnrolClientFingerprint1Click(); };
  if (c == "Print clients") return [this] { Printclients1Click(); };
  if (c == "Avg client discount") return [this] { Avgclientdiscount1Click(); };
  if (c == "Client Sales and Notes") return [this] { Productlist1Click(); };
  if (c == "Birthdays") return [this] { Birthdays1Click(); };
  if (c == "Client info" || c == "Client Info") return [this] { ClientInfo1Click(); };
  if (c == "Export all to CSV") return [this] { ExportalltoCSV1Click(); };
  if (c == "Client Data") return [this] { ClientData1Click(); };
  return {};
}

}  // namespace clients
