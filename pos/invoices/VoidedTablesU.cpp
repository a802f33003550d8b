#include "pos/invoices/VoidedTablesU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/invoices/BrowserState.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TableSelect.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace invoices {

void ReadCorrections(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end, TClientDataSet& into) {
  QSqlQuery q = ExecNamedQuery(db, "TDataModule2", "WaiterVoidQuery", {{"StartDate", start}, {"EndDate", end}});
  into.LoadFrom(q);
}

void ReadInvoiceCorrections(const QSqlDatabase& db, int openTableId, TClientDataSet& into) {
  QSqlQuery q = ExecNamedQuery(db, "TDataModule2", "WVInvQ", {{"OTID", openTableId}});
  into.LoadFrom(q);
}

RCorrectionTotals CorrectionTotals(TClientDataSet& list) {
  RCorrectionTotals totals;
  const int total = list.FieldIndex("TOTAL"), quantity = list.FieldIndex("QUANTITY");
  double count = 0;
  for (int row = 0; row < list.RecordCount(); ++row) {
    if (total >= 0) {
      // A total that cannot be read is left out.
      if (const auto v = platform::Currency::Parse(list.Value(row, total).toString())) totals.Total += *v;
    }
    if (quantity >= 0) count += list.Value(row, quantity).toDouble();
  }
  totals.Count = std::llround(count);
  return totals;
}

}  // namespace invoices

namespace {

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLineEdit* Edit(const char* name, QWidget* parent, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

TVoidedTablesForm::TVoidedTablesForm(QWidget* owner, TOpenTForm* browser)
    : Form(owner, Qt::Window), fBrowser(browser) {
  setObjectName("VoidedTablesForm");
  setWindowTitle("Invoice Adjustments");
  const QDate today = platform::Clock::Date();
  StartDate = invoices::DayStart(today);
  EndDate = invoices::DayEnd(today);

  auto* root = new QHBoxLayout(this);
  auto* left = new QWidget(this);
  left->setFixedWidth(200);
  auto* pane = new QVBoxLayout(left);
  pane->setContentsMargins(0, 0, 0, 0);
  const auto row = [&](const QString& caption, QLineEdit* edit, QPushButton* go) {
    pane->addWidget(new QLabel(caption, left));
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    line->addWidget(go);
    pane->addLayout(line);
  };
  InvEdit = Edit("InvEdit", left);
  InvGoBtn = Button("Go", "InvGoBtn", left);
  row("Search on Inv no", InvEdit, InvGoBtn);
  DrawerEdit = Edit("DrawerEdit", left);
  DrawerEdit->setText("1");
  DrawerGoBtn = Button("Go", "DrawerGoBtn", left);
  row("Select cash drawer", DrawerEdit, DrawerGoBtn);
  UserEdit = Edit("UserEdit", left);
  UserGoBtn = Button("Go", "UserGoBtn", left);
  row("User", UserEdit, UserGoBtn);
  pane->addSpacing(8);
  SelectDateBtn = Button("&Select Date", "SelectDateBtn", left);
  ExportBtn = Button("Export", "ExportBtn", left);
  pane->addWidget(SelectDateBtn);
  pane->addWidget(ExportBtn);
  pane->addSpacing(8);
  auto* figures = new QFormLayout;
  TotalEdit = Edit("TotalEdit", left, true);
  CountEdit = Edit("CountEdit", left, true);
  figures->addRow("Total", TotalEdit);
  figures->addRow("Count", CountEdit);
  pane->addLayout(figures);
  pane->addStretch(1);
  CloseBtn = Button("Close", "CloseBtn", left);
  pane->addWidget(CloseBtn);
  root->addWidget(left);

  auto* right = new QVBoxLayout;
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(new QLabel("Sold per unit", this));
  SoldPerUnitEdit = Edit("SoldPerUnitEdit", this, true);
  SoldPerUnitEdit->setFixedWidth(120);
  SoldPerUnitEdit->setAlignment(Qt::AlignRight);
  bar->addWidget(SoldPerUnitEdit);
  right->addLayout(bar);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  const auto r = TAlignment::taRightJustify;
  DBGrid1->Columns = {{"NAME", "User", 120},
                      {"CREGNAMEID", "Drawer", 50, r},
                      {"ORDERSENT", "Order Sent", 70},
                      {"VOIDDATE", "Transaction Date", 130},
                      {"INVDATESTAMP", "Invoice Date", 130},
                      {"OPENTABLEID", "Invoice", 60, r},
                      {"PRODUCTNAME", "Product", 150},
                      {"INVDESCRIPTION", "Invdescription", 150},
                      {"QUANTITY", "Qty Adjusted", 80, r},
                      {"WRITEOFF", "Write Off", 70, r},
                      {"WHY", "Description", 150},
                      {"RETAILPRICE", "Retail", 70, r, 2},
                      {"TOTAL", "Total", 80, r, 2}};
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->SetDataSet(&List);
  DBGrid1->installEventFilter(this);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* exportCsv = new QAction("Export To CSV", DBGrid1);
  exportCsv->setObjectName("ExportToCSV1");
  DBGrid1->addAction(exportCsv);
  right->addWidget(DBGrid1, 1);
  root->addLayout(right, 1);
  SetCancelButton(CloseBtn);

  connect(InvGoBtn, &QPushButton::clicked, this, [this] { LocateOninvoice(); });
  connect(InvEdit, &QLineEdit::returnPressed, this, [this] { LocateOninvoice(); });
  connect(DrawerGoBtn, &QPushButton::clicked, this, [this] { DrawerFilter(); });
  connect(DrawerEdit, &QLineEdit::textChanged, this, [this] { DrawerFilter(); });
  connect(UserGoBtn, &QPushButton::clicked, this, [this] { UserFilter(); });
  connect(SelectDateBtn, &QPushButton::clicked, this, [this] { SelectDateClick(); });
  connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(exportCsv, &QAction::triggered, this, [this] { ExportClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

void TVoidedTablesForm::Load(const std::function<void(const QSqlDatabase&, TClientDataSet&)>& read) {
  platform::WaitCursor hourglass;
  try {
    // The query runs before the list is touched: a failure leaves it as it was.
    read(invoices::TBrowserState::Db(), List);
  } catch (const std::exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The corrections could not be read. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  DBGrid1->RefreshGrid();
  CalcTotals();
}

void TVoidedTablesForm::SetUp() {
  List.SetFiltered(false);
  List.SetFilter(QString());
  Load([this](const QSqlDatabase& db, TClientDataSet& into) { invoices::ReadCorrections(db, StartDate, EndDate, into); });
}

void TVoidedTablesForm::CalcTotals() {
  const invoices::RCorrectionTotals totals = invoices::CorrectionTotals(List);
  SoldPerUnitEdit->setText(totals.Total.Format(2));
  TotalEdit->setText(totals.Total.Format(2));
  CountEdit->setText(QString::number(totals.Count));
}

void TVoidedTablesForm::LocateOninvoice() {
  const QString text = InvEdit->text().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  const int invoice = text.toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only integer numbers allowed for invoice number!");
    return;
  }
  Load([invoice](const QSqlDatabase& db, TClientDataSet& into) { invoices::ReadInvoiceCorrections(db, invoice, into); });
}

void TVoidedTablesForm::Filter(const QString& column, const QString& text) {
  try {
    // An empty text shows every row again.
    if (MainForm) MainForm->Filter_Grid(text.isEmpty() ? QString() : column, "=", text, &List, false);
  } catch (const std::exception&) {
    // A filter the list cannot take leaves it as it was.
  }
  DBGrid1->RefreshGrid();
  CalcTotals();
}

void TVoidedTablesForm::DrawerFilter() { Filter("CregNameID", DrawerEdit->text().trimmed()); }

void TVoidedTablesForm::UserFilter() { Filter("NAME", UserEdit->text().trimmed()); }

void TVoidedTablesForm::SelectDateClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  SetUp();
}

void TVoidedTablesForm::ExportClick() {
  if (!MainForm) return;
  if (DBGrid1->SelectedRows.isEmpty()) MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DBGrid1, "Invoices Corrections" + EndDate.date().toString("ddMMMyyyy"), false, QString()))
    MainForm->SaveCSV_FILE("InvoicesCorrections.CSV");
}

void TVoidedTablesForm::FormShow() {
  SetUp();
  if (!runOnce && fBrowser && fBrowser->ShowVoids && fBrowser->DrawerBox->currentIndex() != -1) {
    // Opened from the cash-up: the corrections of its drawer; the list's first place is "All" drawers.
    const int drawer = fBrowser->DrawerBox->currentIndex();
    const QSignalBlocker quiet(DrawerEdit);
    DrawerEdit->setText(drawer > 0 ? QString::number(drawer) : QString());
    DrawerFilter();
  }
  runOnce = true;
}

void TVoidedTablesForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) return;
  Form::keyPressEvent(event);
}

bool TVoidedTablesForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return Form::eventFilter(watched, event);
}

namespace invoices {

void ShowCorrections(const QDateTime& start, const QDateTime& end, QWidget* owner, TOpenTForm* browser) {
  TVoidedTablesForm form(owner, browser);
  form.StartDate = start;
  form.EndDate = end;
  form.ShowModal();
}

}  // namespace invoices
