// The items-sold screen's consignment supplier statement, its report value provider and the opening of
// the discount-claim split.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/ClientSplitU.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

// The main connection, in its transaction, for what the caller waits for.
QSqlDatabase StoreDb() {
  // Without the connection module the caller gets a default, invalid QSqlDatabase instead of a
  // crash.
  if (!dmDBConnection) return QSqlDatabase();
  // The transaction starts before the handle is fetched, so whatever the caller reads through it
  // runs inside that transaction.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Gives -1 for no choice. The text is tested besides the index because an editable combo box keeps
// its index when the text is wiped.
int SupplierKey(const QComboBox* box) {
  return box->currentIndex() >= 0 && !box->currentText().isEmpty() ? box->currentData().toInt() : -1;
}

// An empty string stands for both a missing main form and a field that throws, so CompanyBlock can
// call this for a field without handling errors.
QString CompanyInfo(const QString& field) {
  if (!MainForm) return QString();
  try {
    return MainForm->Get_CompInfo(field);
  } catch (const std::exception&) {
    // A field this store does not keep is left out.
    return QString();
  }
}

}  // namespace

// A name that matches none of the branches leaves Value as it came in.
void TAnalizeProductForm::frxUserDataSet1GetValue(const QString& VarName, QVariant& Value) {
  if (VarName == QLatin1String("Period")) {
    Value = "From: " + StartEdit->text() + "  To: " + EndEdit->text();
  } else if (VarName == QLatin1String("Company")) {
    Value = CompanyInfo("Company");
  } else if (VarName == QLatin1String("CompanyName")) {
    Value = analysis::CompanyBlock(CompanyInfo);
  } else if (VarName == QLatin1String("Supplier")) {
    // This branch reads the database on the calling thread, each time the report asks for the
    // supplier.
    Value = analysis::SupplierBlock(StoreDb(), SupplierKey(SuppBox), SuppBox->currentText());
  }
}

// The variant starts out invalid, so an unknown name comes back as an empty string.
QString TAnalizeProductForm::ReportValue(const QString& name) {
  QVariant value;
  frxUserDataSet1GetValue(name, value);
  return value.toString();
}

void TAnalizeProductForm::CommissionStatement(const QString& pFileName) {
  if (SuppBox->currentText().isEmpty()) {
    platform::ShowMessage("Please select a supplier");
    PageControl1->setCurrentWidget(ProductsPage);
    SuppBox->showPopup();
    return;
  }
  const int supplier = SupplierKey(SuppBox);
  // Must run on the screen's thread: ReportValue reads the date edits and the supplier box while
  // the report is laid out.
  const auto lay = [this](const analysis::RCommission& c) {
    fLastReport = analysis::CommissionReport(c, [this](const QString& name) { return ReportValue(name); });
  };
  if (!pFileName.isEmpty()) {
    // Written for an e-mail: the caller waits for the file.
    lay(analysis::ReadCommission(StoreDb(), supplier, StartDate, EndDate));
    fLastReport.SavePdf(pFileName);
    return;
  }
  if (fBusy) return;
  // The period is copied so that the worker never reads the form's own fields.
  const QDateTime start = StartDate, end = EndDate;
  // The form and the callback share this flag. Once it is set, the callback returns before it
  // touches the form.
  auto cancelled = std::make_shared<QAtomicInteger<int>>(0);
  fCancelled = cancelled;
  auto answer = std::make_shared<analysis::RCommission>();
  SetBusy(true);
  fWorker->Run(
      [supplier, start, end, answer](const QSqlDatabase& db) {
        *answer = analysis::ReadCommission(db, supplier, start, end);
      },
      [this, cancelled, answer, lay](const QString& error) {
        if (cancelled->loadRelaxed()) return;
        SetBusy(false);
        if (!error.isEmpty()) {
          platform::ShowMessage("Error : " + error);
          return;
        }
        lay(*answer);
        fLastReport.ShowPreview();
      });
}

void TAnalizeProductForm::Viewsplit1Click() {
  TClientSplitForm split(this);
  split.ShowModal();
}
