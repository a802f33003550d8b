// The customer loyalty window: the client's notes, renaming a product on the client's sales, exporting
// the transactions, fingerprints and the cloud client refresh.
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/Fingerprint.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/staff/FingerEnrolment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

constexpr const char* kNoClient = "Client details not found. Search for or add client";

// The data set follows the row the user picked in the grid.
void FollowCurrentRow(TDBGrid* grid) {
  if (!grid->DataSet()) return;
  const QModelIndex i = grid->currentIndex();
  if (i.isValid()) grid->DataSet()->SetRecNo(i.row() + 1);
}

QString NowText() { return QLocale().toString(platform::Clock::Now(), QLocale::ShortFormat); }

}  // namespace

// ---- notes ----

void TfrmCustomerLoyalty::ReloadNotes(int keepRecNo) {
  QList<QVariantList> rows;
  if (fClientID > 0 && dmDBConnection) {
    try {
      for (const loyalty::RNote& n : loyalty::ClientNotes(dmDBConnection->QueltoDBConnection.Db(), fClientID))
        rows << QVariantList{n.ID, n.Created, n.Updated, n.Note};
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The client's notes could not be read: " + e.Message());
    }
  }
  qClientNotes.SetData({"CN_ID", "CN_DATECREATED", "CN_LASTUPDATED", "CN_NOTE"}, rows);
  if (keepRecNo > 0 && keepRecNo <= qClientNotes.RecordCount()) qClientNotes.SetRecNo(keepRecNo);
  DBGrid3->RefreshGrid();
  if (qClientNotes.RecNo() > 0) DBGrid3->setCurrentIndex(DBGrid3->model()->index(qClientNotes.RecNo() - 1, 0));
}

void TfrmCustomerLoyalty::AdvGlowButton8Click() {
  ReloadNotes();
  ShowTab(TabSheet3);
  DBGrid3CellClick();
}

void TfrmCustomerLoyalty::DBGrid3CellClick() {
  FollowCurrentRow(DBGrid3);
  Memo1->setPlainText(qClientNotes.IsEmpty() ? QString() : qClientNotes.FieldText("CN_NOTE"));
}

void TfrmCustomerLoyalty::AdvGlowButton10Click() {
  if (fClientID <= 0) {
    platform::ShowMessage(kNoClient);
    return;
  }
  Memo1->setPlainText("New Note " + NowText());
  const QString text = Memo1->toPlainText();
  const int client = fClientID;
  try {
    loyalty::RunUnit([&](const QSqlDatabase& db) { loyalty::InsertNote(db, client, text, platform::Clock::Now()); },
                     "AdvGlowButton10Click");
  } catch (const loyalty::ELoyaltyWrite& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  AdvGlowButton8Click();
}

void TfrmCustomerLoyalty::AdvGlowButton9Click() {
  if (fClientID <= 0) {
    platform::ShowMessage(kNoClient);
    return;
  }
  FollowCurrentRow(DBGrid3);
  const int noteId = qClientNotes.IsEmpty() ? 0 : qClientNotes.FieldValue("CN_ID").toInt();
  const int recNo = qClientNotes.RecNo();
  const QString text = Memo1->toPlainText();
  const int client = fClientID;
  try {
    loyalty::RunUnit(
        [&](const QSqlDatabase& db) {
          const QDateTime now = platform::Clock::Now();
          // A note deleted meanwhile, or none picked, becomes a new one: the text is not lost.
          if (noteId <= 0 || !loyalty::UpdateNote(db, noteId, text, now)) loyalty::InsertNote(db, client, text, now);
        },
        "AdvGlowButton9Click");
  } catch (const loyalty::ELoyaltyWrite& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  ReloadNotes(recNo);
}

// ---- the transaction grid's menu ----

void TfrmCustomerLoyalty::RenameItem1Click() {
  if (!MainForm || !MainForm->CheckAccess(76, MainForm->The_UserID, true)) return;
  FollowCurrentRow(DBGrid1);
  if (DBGrid1->DataSet() != &qTransactions || qTransactions.IsEmpty()) return;
  QString name = qTransactions.FieldText("PRODUCTNAME");
  if (!platform::Dialogs::Instance().InputQuery("Product Name", "Enter new product name", name)) return;
  name = name.trimmed();
  if (name.isEmpty()) return;
  const int soldId = qTransactions.FieldValue("PRODUCTSSOLDID").toInt();
  const int saleId = qTransactions.FieldValue("OPENTABLEID").toInt();
  try {
    loyalty::RunUnit(
        [&](const QSqlDatabase& db) { loyalty::RenameSoldProduct(db, soldId, saleId, name, platform::Clock::Now()); },
        "RenameItem1Click");
  } catch (const loyalty::ELoyaltyWrite& e) {
    platform::ShowMessage("Unable to rename product\n" + e.Message());
    return;
  }
  ReloadTransactions();
}

void TfrmCustomerLoyalty::Export1Click() {
  if (!MainForm || !DBGrid1->DataSet() || DBGrid1->DataSet()->IsEmpty()) return;
  MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DBGrid1, "ItemsSoldForClient", false, QString()))
    MainForm->SaveCSV_FILE("ItemsSoldForClient.CSV");
}

// ---- fingerprints ----

void TfrmCustomerLoyalty::btFingerAccessClick() {
  if (!MainForm || !MainForm->Use_Client_FingerPrint) return;
  int id = 0;
  try {
    const std::optional<int> found = VerifyClientFinger();
    if (!found) return;
    id = *found;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The finger could not be checked: " + e.Message());
    return;
  }
  EDTCELL->clear();
  gClient_UserID = id;
  Timer1->start();
}

void TfrmCustomerLoyalty::Timer1Timer() {
  Timer1->stop();
  DoLocalSearch(gClient_UserID);
}

void TfrmCustomerLoyalty::AdvGlowButton3Click() {
  const QString program = TouchprintProgram();
  const QFileInfo info(program);
  if (!info.isFile() || !info.isExecutable()) {
    platform::ShowMessage("Enrollment application was not found. Use patchrun to resolve this issue");
    return;
  }
  if (!MainForm || !MainForm->Use_Client_FingerPrint) {
    platform::ShowMessage("Use program options to activate Biometric Finger Enrollment");
    return;
  }
  if (fClientID <= 0) {
    platform::ShowMessage("Search or add a client");
    return;
  }
  QString person = edtAddName->text().trimmed();
  if (person.isEmpty()) person = EDTCELL->text().trimmed();
  if (person.isEmpty()) person = edtAddEmail->text().trimmed();
  QString error;
  if (!fEnrolment->Start(program, person, error)) {
    platform::ShowMessage(error);
    return;
  }
  fEnrollFinger = true;
}

void TfrmCustomerLoyalty::HandleEnrolMessage(int number) {
  const bool expected = fEnrollFinger;
  fEnrollFinger = false;
  if (!expected || fClientID <= 0) return;
  try {
    enrolment::TouchprintFinger(fEnrolment->Folder(), number, fClientID, "client");
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The fingerprints could not be stored: " + e.Message());
  }
  fEnrolment->Cancel();
}

// ---- the cloud clients ----

void TfrmCustomerLoyalty::AdvGlowButton11Click() {
  if (TLoyaltyHooks::Import_Updated_Clients) TLoyaltyHooks::Import_Updated_Clients(true);
  else TMainForm::ScreenNotAvailable("Refresh Vosk Clients");
}
