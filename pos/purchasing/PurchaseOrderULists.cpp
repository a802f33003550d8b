// The order page: the pending and the other list of a period, the list the commands act on, its period
// search, "Edit reference", and opening a listed document for processing or on the create page.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/settings/SelectDateU.h"

// Fills two grids with the orders of a period and passes the selected row of one of them to the
// processing or the create page. Commands read that row through CurrentListRow and ListValue,
// which look at the grid SetCurrentList stored last, so the right grid has to be set before them.
// GetOrders reads sDate and eDate, and runs again after the period or a reference is changed. Row
// -1 means a missing or empty dataset; a filled one without a valid selection gives row 0.
int TfrmPurchaseOrder::GridRow(const TDBGrid* pGrid) {
  const TClientDataSet* data = pGrid->DataSet();
  if (!data || data->IsEmpty()) return -1;
  const int row = pGrid->currentIndex().row();
  return row >= 0 && row < data->RecordCount() ? row : 0;
}

// With no row the result is an invalid QVariant, from which toInt gives 0 and toString an empty
// string.
QVariant TfrmPurchaseOrder::GridValue(const TDBGrid* pGrid, const char* pField) {
  const int row = GridRow(pGrid);
  const TClientDataSet* data = pGrid->DataSet();
  return row < 0 ? QVariant() : data->Value(row, data->FieldIndex(pField));
}

void TfrmPurchaseOrder::SetGridRow(TDBGrid* pGrid, int pRow) {
  const TClientDataSet* data = pGrid->DataSet();
  if (!data || pRow < 0 || pRow >= data->RecordCount()) return;
  pGrid->setCurrentIndex(pGrid->model()->index(pRow, 0));
}

void TfrmPurchaseOrder::GetOrders() {
  try {
    const QSqlDatabase db = Db();
    purchasing::LoadPendingOrders(db, sDate, eDate, qPending);
    purchasing::LoadOtherOrders(db, sDate, eDate, qOther);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  SetGridRow(DBGrid1, 0);
  SetGridRow(DBGrid2, 0);
}

void TfrmPurchaseOrder::SetCurrentList(TDBGrid* pGrid) { fOrderGrid = pGrid; }

int TfrmPurchaseOrder::CurrentListRow() const { return GridRow(fOrderGrid); }

QVariant TfrmPurchaseOrder::ListValue(const char* pField) const { return GridValue(fOrderGrid, pField); }

void TfrmPurchaseOrder::PeriodClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  sDate = picker.StartDate;
  eDate = picker.EndDate;
  PageControl1->setCurrentWidget(tbOrders);
  ShowInfoCaption();
  GetOrders();
}

void TfrmPurchaseOrder::Editreference1Click() {
  if (CurrentListRow() < 0) return;
  const int id = ListValue("BOOKOUTID").toInt();
  const QVariant stored = ListValue("REFERENCE_OTHER");
  QString answer = stored.toString();
  if (!platform::Dialogs::Instance().InputQuery("Edit Reference", "Enter Reference Number", answer)) return;
  // 220 characters are accepted and 221 refused, before anything is written.
  if (answer.size() > 220) {
    platform::ShowMessage("The reference can hold at most 220 characters");
    return;
  }
  const QString old = stored.isNull() ? QString() : stored.toString();
  if (!Write([&](const QSqlDatabase& db) { purchasing::EditReferenceOther(db, id, old, answer); })) return;
  GetOrders();
}

void TfrmPurchaseOrder::LoadChosenOrder() {
  if (CurrentListRow() < 0) {
    LoadProcessDetail(QString(), 0);
    return;
  }
  LoadProcessDetail(ListValue("REFERENCE").toString(), ListValue("BOOKOUTID").toInt());
  const QString other = ListValue("REFERENCE_OTHER").toString();
  // REFERENCE_OTHER is preferred; while it is empty the document's own REFERENCE fills the box,
  // which ProcessPurchaseOrder later sends as the supplier invoice.
  edtSupplierRef_2->setText(other.isEmpty() ? ListValue("REFERENCE").toString() : other);
  // With the fixed markup ticked this reprices and writes the lines of a pending document, so just
  // opening one can change the store. It needs the lines LoadProcessDetail has put on the page.
  ApplyFixedMarkup();  // receiving
}

void TfrmPurchaseOrder::OpenOrderForProcessing() {
  LoadChosenOrder();
  if (CurrentListRow() < 0) return;
  PageControl1->setCurrentWidget(tbOrders);
  MovePage(true);
}

void TfrmPurchaseOrder::EditClick() {
  QWidget* page = PageControl1->currentWidget();
  if (page == tbProcess) {
    if (CurrentListRow() < 0) return;
    PageControl1->setCurrentWidget(tbCreate);
    ShowInfoCaption();
    LoadReference(ListValue("REFERENCE").toString());
    return;
  }
  if (page != tbOrders) return;
  SetCurrentList(DBGrid1);
  if (CurrentListRow() < 0) return;
  // An imported order goes to the processing page; one of any other origin is loaded on the create
  // page.
  if (ListValue("ORIGIN").toString() == QLatin1String("import")) {
    OpenOrderForProcessing();
    return;
  }
  LoadReference(ListValue("REFERENCE").toString());
  MovePage(false);
}
