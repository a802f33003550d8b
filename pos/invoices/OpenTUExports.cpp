// The invoice browser's outward commands: CSV exports of the list, a sale's lines and its kitchen orders,
// PDFs of one or many invoices, e-mailing an invoice, the transaction report, the quick payment buttons,
// the list's side buttons and the small menu commands.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/FrmSendInv.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TablePrintU.h"
#include "pos/tender/SaleDocuments.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// The three CSV exports: every row when none is selected, then the selected ones under their title.
void GridCsv(TDBGrid* grid, const QString& title, const QString& fileName) {
  if (!MainForm) return;
  // Selecting every row first is what makes "nothing selected" mean "everything": the export works
  // from the selection. The rows stay selected afterwards.
  if (grid->SelectedRows.isEmpty()) MainForm->SelectAllRows(grid);
  // The CSV box belongs to MainForm and is shared by the three exports, so it is emptied before
  // each one; otherwise lines of an earlier export could end up in this file.
  MainForm->ClearCSVBOX();
  // The file is saved only when ExportToCSV reports success, so a failed export asks for no file.
  if (MainForm->ExportToCSV(grid, title, false, QString())) MainForm->SaveCSV_FILE(fileName);
}

QString ErrorText(const std::exception& e) {
  // A platform::Exception carries its text as a QString, which is taken as it is; another
  // exception has only what(), read here as UTF-8.
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// Adds the export and send commands to the menu bar and to the grids' popups. ListPopupMenu and
// LinePopupMenu must already exist, so BuildHeaderMenus comes before this. These items call their
// methods directly, without the error handling of Correct.
void TOpenTForm::BuildExportCommands() {
  QMenu* file = TopMenu("File");
  QMenu* exportMenu = SubmenuNamed(file, "Export");
  MenuItem(exportMenu, "ExportinvoicelisttoCSV1", "Export invoice list to CSV", [this] { ExportinvoicelisttoCSV1Click(); });
  MenuItem(exportMenu, "ExportselectedinvoicetoPDF1", "Export selected invoice to PDF",
       [this] { ExportselectedinvoicetoPDF1Click(); });
  MenuItem(exportMenu, "ExportinvoicelisttoPDF2", "Export invoice list to PDF", [this] { ExportinvoicelisttoPDF1Click(); });
  MenuItem(file, "SendInvoice1", "Send Invoice", [this] { SendInvoice1Click(); });
  MenuItem(file, "Calculator1", "Calculator", [this] { Calculator1Click(); });
  MenuItem(TopMenu("View"), "Graphs1", "Graphs", [this] { Graphs1Click(); });
  // The action is kept in Print1, unlike the others, so that the form can reach it later without a
  // search by name.
  Print1 = MenuItem(TopMenu("Print"), "Print1", "Print...", [this] { Print1Click(); });

  QMenu* listExport = SubmenuNamed(ListPopupMenu, "Export...");
  MenuItem(listExport, "ExporttoCSV1", "Export invoice list to CSV", [this] { ExportinvoicelisttoCSV1Click(); });
  MenuItem(listExport, "ExportInvoice3", "Export selected invoice to PDF", [this] { ExportselectedinvoicetoPDF1Click(); });
  MenuItem(listExport, "ExportinvoicelisttoPDF1", "Export invoice list to PDF", [this] { ExportinvoicelisttoPDF1Click(); });
  MenuItem(ListPopupMenu, "SendIvoice1", "Send Invoice", [this] { SendInvoice1Click(); });
  MenuItem(ListPopupMenu, "A4invoice1", "Preview Invoice...", [this] { A4invoice2Click(); });
  MenuItem(ListPopupMenu, "Selectall1", "Select all", [this] { Selectall1Click(); });
  MenuItem(ListPopupMenu, "Numberoftransactions1", "Number of transactions", [this] { Numberoftransactions1Click(); });
  MenuItem(LinePopupMenu, "ExportToCSV2", "Export To CSV", [this] { ExportToCSV2Click(); });
  // With this policy Qt builds the context menu from the widget's own actions, so the orders grid
  // needs no popup menu of its own, unlike the two grids served by GridPopup.
  DBGrid3->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* orders = new QAction("Export to CSV", DBGrid3);
  orders->setObjectName("ExporttoCSV3");
  DBGrid3->addAction(orders);
  connect(orders, &QAction::triggered, this, [this] { ExporttoCSV3Click(); });
}

QWidget* TOpenTForm::BuildListButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName("ListButtons");
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  // Makes a button but does not place it; the layout below decides the order, with the stretch
  // pushing the date and print buttons to the bottom.
  const auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QToolButton(panel);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    return b;
  };
  PriorBtn = button("PriorBtn", QStyle::SP_ArrowUp, "Previous");
  NextBtn = button("NextBtn", QStyle::SP_ArrowDown, "Next");
  SelectDateBtn = button("SelectDateBtn", QStyle::SP_FileDialogDetailedView, "Select date");
  PrintBtn = button("PrintBtn", QStyle::SP_FileIcon, "Print...");
  box->addWidget(PriorBtn);
  box->addWidget(NextBtn);
  box->addStretch(1);
  box->addWidget(SelectDateBtn);
  box->addWidget(PrintBtn);
  // The step is added to the record number, so -1 goes up the list and 1 goes down.
  connect(PriorBtn, &QToolButton::clicked, this, [this] { MoveInList(-1); });
  connect(NextBtn, &QToolButton::clicked, this, [this] { MoveInList(1); });
  connect(SelectDateBtn, &QToolButton::clicked, this, [this] { PeriodBtnClick(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { Print1Click(); });
  return panel;
}

QWidget* TOpenTForm::BuildQuickButtons(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("QuickButtons");
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  static const char* const kCaptions[] = {"Cash",    "Debit Card", "Cheque", "Voucher",  "Account",
                                          "Bank trf", "Room Charge", "Zapper", "Snap Scan"};
  // The buttons are numbered from 1 while the captions count from 0. "Room Charge" has i = 6: it
  // goes to row 1, column 1 (6 / 5 and 6 % 5), is named QuickPay7 and calls QuickPaymentClick(7).
  for (int i = 0; i < 9; ++i) {
    auto* b = new QPushButton(kCaptions[i], row);
    b->setObjectName(QString("QuickPay%1").arg(i + 1));
    grid->addWidget(b, i / 5, i % 5);
    QuickButtons << b;
    connect(b, &QPushButton::clicked, this, [this, i] { QuickPaymentClick(i + 1); });
  }
  return row;
}

// Does by program what a user would do by hand on the payment tab: opens the page and tab, picks
// the method and presses the sort button. The search itself thus stays in one place, behind
// PaymentSortBtn.
void TOpenTForm::QuickPaymentClick(int position) {
  PageControl1->setCurrentWidget(AdvancePage);
  AdvanceTabs->setCurrentWidget(PaymentTab);
  // The position is used directly as the index in PaymentBox, so entries 1 to 9 must stand in the
  // order of kCaptions; entry 0 has no quick button. A change to one list needs the same change in
  // the other.
  PaymentBox->setCurrentIndex(position);
  PaymentSortBtn->click();
}

void TOpenTForm::MoveInList(int step) {
  if (State.List.IsEmpty()) return;
  const int to = State.List.RecNo() + step;
  // Record numbers run from 1 to RecordCount, so a step past either end is dropped and does not
  // wrap: on row 5 of 5, Next gives 6 and nothing moves.
  if (to < 1 || to > State.List.RecordCount()) return;
  State.List.SetRecNo(to);
  // Moving the record does not move the grid's selection. The old one is cleared and the new row
  // selected, so that exports working on SelectedRows use the row the user sees; then TableSelect
  // loads its detail.
  DBGrid1->ClearSelection();
  DBGrid1->SelectBookmark(State.List.Bookmark());
  TableSelect();
}

void TOpenTForm::ExportinvoicelisttoCSV1Click() {
  GridCsv(DBGrid1,
          "Invoices for " + StartDate.date().toString("dd MMM yyyy") + " to " + EndDate.date().toString("dd MMM yyyy"),
          "Invoices.CSV");
}

void TOpenTForm::ExportToCSV2Click() {
  // The sale number is part of the title only; the proposed file name is the same for every sale,
  // as it is for the kitchen orders below.
  GridCsv(DBGrid2, "Invoices Items " + QString::number(State.CurrentOpenTableID()), "InvoicesItems.CSV");
}

void TOpenTForm::ExporttoCSV3Click() {
  GridCsv(DBGrid3, "Order Items " + QString::number(State.CurrentOpenTableID()), "OrderItems.CSV");
}

void TOpenTForm::ExportselectedinvoicetoPDF1Click() {
  // pFileName is a member shared with the list export and the e-mail command, which set it before
  // A4_Reprint. It is cleared here so that a path left by one of them is not used again.
  pFileName.clear();
  A4_Reprint(true, true, {});
}

void TOpenTForm::ExportinvoicelisttoPDF1Click() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString picked = platform::Dialogs::Instance().SaveFileName(
      "Save the invoices", QDir(folder).filePath("Invoice.pdf"), "PDF files (*.PDF)");
  // Cancelled: nothing is written (not a file per invoice in the root folder).
  if (picked.isEmpty()) return;
  // Only the folder of the picked path counts, because each invoice gets its own name: picking
  // Docs/Invoice.pdf with sale 1234 in the list writes Docs/INV 1234.PDF.
  const QString target = QFileInfo(picked).absolutePath();
  if (DBGrid1->SelectedRows.isEmpty() && MainForm) MainForm->SelectAllRows(DBGrid1);
  // The loop runs over a copy, since processEvents below lets the user click in the grid and
  // change SelectedRows while the invoices are being written.
  const QList<int> rows = DBGrid1->SelectedRows;
  for (int bookmark : rows) {
    // A4_Reprint works on the current sale, so the list is moved to each row in turn; a bookmark
    // that can no longer be found is skipped and the rest still go out.
    if (!State.List.GotoBookmark(bookmark)) continue;
    pFileName = QDir(target).filePath("INV " + QString::number(State.CurrentOpenTableID()) + ".PDF");
    A4_Reprint(true, true, {});
    // Lets the window repaint and react between two invoices, which would otherwise freeze for the
    // length of the whole list.
    QCoreApplication::processEvents();
  }
}

// Writes the invoice as a PDF first, then looks up the client, lets the user confirm the address
// and hands file and address to SendInv_Email. A cancelled window therefore leaves the PDF written
// but sends nothing.
void TOpenTForm::SendInvoice1Click() {
  const int sale = State.CurrentOpenTableID();
  if (sale == 0 || !MainForm) return;
  const QString number = QString::number(sale);
  // One lambda names the file for both A4_Reprint and the mail, so the two cannot come to use
  // different inputs.
  const auto invoiceFile = [&] { return tender::InvoiceName(MainForm->theApplocation, number, MainForm->Get_CompInfo("Company")); };
  pFileName = invoiceFile();
  A4_Reprint(true, true, {});
  try {
    const QSqlDatabase db = invoices::TBrowserState::Db();
    TfrmSendInvoice send(this);
    // A sale need not have a client: without a link the name stays "Your invoice", the client
    // number stays empty and the user has to type the address.
    QSqlQuery link = ExecSql(db, "select first 1 CLIENTID from CLIENTTRANS where OPENTABLEID = ?", {sale});
    QString clientName = QStringLiteral("Your invoice"), clientId, clientEmail;
    if (link.next()) {
      QSqlQuery client =
          ExecSql(db, "select COMPANY, FIRSTNAME, EMAIL from CLIENTDETAILS where CLIENTID = ?", {link.value(0)});
      // The client row is gone: nothing is sent.
      if (!client.next()) return;
      // Trimming drops the joining space when the company or the first name is blank or null, as a
      // null value reads as an empty string.
      clientName = (client.value(0).toString() + " " + client.value(1).toString()).trimmed();
      clientId = link.value(0).toString();
      clientEmail = client.value(2).toString().trimmed();
      send.edtEmail->setText(clientEmail);
    }
    if (send.ShowModal() != platform::mrOk) return;
    // An address left empty falls back to the client's; without either there is nobody to send to.
    QString address = send.edtEmail->text().trimmed();
    // clientEmail is empty for a sale without a client, which is why the address is tested a
    // second time after this fallback.
    if (address.isEmpty()) address = clientEmail;
    if (address.isEmpty()) {
      platform::ShowMessage("Please enter the e-mail address the invoice goes to.");
      return;
    }
    const QString sender = MainForm->Get_CompInfo("email");
    MainForm->LogError("Invoice " + number + " e-mailed from " + sender + " to " + address, -1, "SendInvoice1Click");
    MainForm->SendInv_Email(invoiceFile(), address, QString(), clientName, clientId, send.mEmailNote->toPlainText(),
                            number, State.List.FieldValue("INVDATESTAMP").toDateTime(),
                            platform::Currency::FromVariant(State.List.FieldValue("TOTAL")),
                            send.cbIncludeMeInMail->isChecked());
  } catch (const std::exception& e) {
    // A failure may mean that the server link broke, so the connection is given the chance to drop
    // a dead link before the message opens; dmDBConnection may itself be null.
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The invoice could not be sent. Please try again.\n" + ErrorText(e));
  }
}

void TOpenTForm::Print1Click() {
  TTablePrintForm options(this, this);
  // Pairs each state button with its text through member pointers, so the table can be static and
  // is still read from this form at the time of the click.
  static const std::pair<QRadioButton* TOpenTForm::*, const char*> kGroups[] = {
      {&TOpenTForm::OpenRadio, "OPEN transactions only"},         {&TOpenTForm::ClosedRadio, "CLOSED transactions only"},
      {&TOpenTForm::SalesOrdRadio, "Sales Order transactions only"}, {&TOpenTForm::LaybuyRadio, "LayBuy transactions only"},
      {&TOpenTForm::CreditRadio, "Credit transactions only"},     {&TOpenTForm::AllRadio, "All transactions"}};
  options.GroupLabel->setText("Group not selected");
  // The text set above stays when none of the six buttons is checked, for instance when the list
  // came from another kind of search.
  for (const auto& [radio, text] : kGroups)
    if ((this->*radio)->isChecked()) options.GroupLabel->setText(text);
  options.ShowModal();
}

void TOpenTForm::Selectall1Click() {
  if (MainForm) MainForm->SelectAllRows(DBGrid1);
}

// Counts the rows now in the list, not the selected ones.
void TOpenTForm::Numberoftransactions1Click() { platform::ShowMessage(QString::number(State.List.RecordCount())); }

void TOpenTForm::Calculator1Click() { TheCalculator().ShowModal(); }

void TOpenTForm::Graphs1Click() {
  // The right is checked before the graph is started, so a refused user triggers no work for it.
  if (!Allowed(39)) return;
  try {
    cashoffice::ShowGraphForm();
  } catch (const std::exception&) {
    // A failure of the graph stays with the graph.
  }
}
