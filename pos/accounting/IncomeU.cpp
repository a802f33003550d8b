/*
 * Shows the profit and loss statement in a grid and lets the user refresh, print or export it and
 * open related screens. BuildIncomeStatement fetches a finished statement into the Statement
 * member and copies its cells to the grid; printing and export reuse that member without reading
 * the database again. A statement therefore has to be built before it is printed, which FormShow
 * sees to. The year comes from YearEdit and the first month from MainForm's settings, while the
 * VAT choice is held by the menu item alone.
 */
#include "pos/accounting/IncomeU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Spreadsheet.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/IncDesc.h"
#include "pos/accounting/IncomeOptionU.h"
#include "pos/accounting/MoneyReports.h"
#include "pos/accounting/QIncomeU.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/CalculatorU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/TotalDiscountU.h"
#include "pos/staff/TotalWageU.h"
#include "shared/DBConnectionModU.h"

// Only creates and wires the controls. No figures are read until FormShow runs, so the grid starts
// with no rows.
TIncomeStatmentForm::TIncomeStatmentForm(QWidget* owner) : Form(owner) {
  setObjectName("IncomeStatmentForm");
  setWindowTitle("Profit and loss / Income statement - (Excluding Vat)");
  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  // Takes a member function to run, or nullptr for entries that need arguments or a plain close;
  // those are connected at the end of the constructor.
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TIncomeStatmentForm::*run)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (run) connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  Refresh1 = item(file, "Refresh", "Refresh1", &TIncomeStatmentForm::Refresh1Click);
  Preview1 = item(file, "Preview...", "Preview1", nullptr);
  Print1 = item(file, "Print", "Print1", nullptr);
  Close1 = item(file, "Close", "Close1", nullptr);
  QMenu* options = MainMenu->addMenu("Options");
  ShowVAT1 = item(options, "Show VAT", "ShowVAT1", &TIncomeStatmentForm::ShowVAT1Click);
  // Qt flips the check mark before it sends triggered, so the handler's rebuild already sees the
  // new state.
  ShowVAT1->setCheckable(true);
  Options2 = item(options, "Edit...", "Options2", &TIncomeStatmentForm::Options2Click);
  QMenu* view = MainMenu->addMenu("View");
  Sales1 = item(view, "Day's Sales", "Sales1", &TIncomeStatmentForm::Sales1Click);
  GoodsReceived1 = item(view, "Goods Purchased", "GoodsReceived1", &TIncomeStatmentForm::GoodsReceived1Click);
  Wages1 = item(view, "Wages", "Wages1", &TIncomeStatmentForm::Wages1Click);
  Transactions1 = item(view, "Invoices", "Transactions1", &TIncomeStatmentForm::Transactions1Click);
  AnalizeProducts1 = item(view, "Stock sold", "AnalizeProducts1", &TIncomeStatmentForm::AnalizeProducts1Click);
  Discount1 = item(view, "Discount Given", "Discount1", &TIncomeStatmentForm::Discount1Click);
  Graphs1 = item(view, "Graphs", "Graphs1", &TIncomeStatmentForm::Graphs1Click);
  Calculator1 = item(view, "Calculator", "Calculator1", &TIncomeStatmentForm::Calculator1Click);
  QMenu* help = MainMenu->addMenu("Help");
  // Hides the whole Help menu; the description stays reachable through its button on the bar.
  help->menuAction()->setVisible(false);
  Description1 = item(help, "Description", "Description1", &TIncomeStatmentForm::Description1Click);
  auto* bar = new QHBoxLayout;
  const auto button = [this, bar](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(130, 34);
    bar->addWidget(b);
    return b;
  };
  AdvGlowButton1 = button("AdvGlowButton1", "Refresh");
  AdvGlowButton2 = button("AdvGlowButton2", "Print");
  AdvGlowButton3 = button("AdvGlowButton3", "Stock Sold");
  connect(AdvGlowButton3, &QAbstractButton::clicked, this, [this] { AnalizeProducts1Click(); });
  AdvGlowButton16 = button("AdvGlowButton16", "Income satement description");
  YearEdit = new QSpinBox(this);
  YearEdit->setObjectName("YearEdit");
  YearEdit->setRange(2000, 3000);
  YearEdit->setReadOnly(true);
  YearEdit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  bar->addWidget(YearEdit);
  bar->addStretch(1);
  root->addLayout(bar);
  Panel1 = new QLabel(this);
  Panel1->setObjectName("Panel1");
  QFont bold = Panel1->font();
  bold.setBold(true);
  Panel1->setFont(bold);
  root->addWidget(Panel1);
  IncomeGrid = new QTableWidget(0, accounting::kIncomeColumns, this);
  IncomeGrid->setObjectName("IncomeGrid");
  IncomeGrid->horizontalHeader()->hide();
  IncomeGrid->verticalHeader()->hide();
  IncomeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  IncomeGrid->verticalHeader()->setDefaultSectionSize(20);
  IncomeGrid->horizontalHeader()->setDefaultSectionSize(120);
  root->addWidget(IncomeGrid, 1);
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { Refresh1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { PrintIncomeStatement(false, false); });
  connect(AdvGlowButton16, &QPushButton::clicked, this, [this] { Description1Click(); });
  // Preview and Print share one method: the first argument false shows the preview, true sends the
  // statement to the printer.
  connect(Preview1, &QAction::triggered, this, [this] { PrintIncomeStatement(false, false); });
  connect(Print1, &QAction::triggered, this, [this] { PrintIncomeStatement(true, false); });
  connect(Close1, &QAction::triggered, this, [this] { close(); });
  resize(1000, 700);
}

// Falls back to January without a MainForm or when the stored month is outside 1 to 12, so callers
// can build a date from the result or subtract one for a list index.
int TIncomeStatmentForm::FirstMonth() {
  const int month = MainForm ? MainForm->Read_FinMonth() : 0;
  return month >= 1 && month <= 12 ? month : 1;
}

void TIncomeStatmentForm::FormShow() {
  const int year = MainForm ? MainForm->Read_FinYear() : 0;
  // A stored year outside the 2000 to 3000 range of the box, or none at all, is replaced by the
  // current year. This must come before the build, which reads the year from the box.
  YearEdit->setValue(year >= YearEdit->minimum() && year <= YearEdit->maximum() ? year
                                                                                 : platform::Clock::Date().year());
  BuildIncomeStatement(FirstMonth());
  setWindowTitle("Cash flow profit and loss");
  // Has to follow the build, because the report is prepared from Statement.
  if (GPrintOnStartUp) PrintIncomeStatement(true, SaveToFile);
}

void TIncomeStatmentForm::FormClose() {
  if (MainForm) MainForm->Write_FinYear(YearEdit->value());
}

// Everything that can fail while working out the figures happens inside the try block. After an
// error the method returns before it touches the grid, so the previous statement stays on screen
// and in the member.
void TIncomeStatmentForm::BuildIncomeStatement(int pFirstMonth) {
  try {
    // Work other screens left in the main transaction is committed first; a lost server stops here too.
    if (MainForm) MainForm->RefreshAllTables();
    // The scope of the try block ends this object before the handler runs, so it is gone by the
    // time the message shows.
    const platform::WaitCursor busy;
    Statement = accounting::BuildIncomeStatement(dmDBConnection->QueltoDBConnection.Db(), YearEdit->value(),
                                                 pFirstMonth, ShowVAT1->isChecked());
  } catch (const std::exception& e) {
    platform::MessageDlg("The profit and loss statement could not be worked out:\n" + QString::fromLocal8Bit(e.what()) +
                             "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  TheStartFinYear = Statement.StartFinYear;
  TheEndFinYear = Statement.EndFinYear;
  Panel1->setText(Statement.Title);
  // Deletes the old items before the row count changes with the number of expense categories.
  IncomeGrid->clearContents();
  IncomeGrid->setRowCount(int(Statement.Cells.size()));
  for (int r = 0; r < Statement.Cells.size(); ++r)
    for (int c = 0; c < accounting::kIncomeColumns; ++c) {
      // The table takes ownership through setItem, so the items are not deleted here.
      auto* cell = new QTableWidgetItem(Statement.Cell(c, r));
      // Captions in column 0 keep the default alignment; month headings and amounts line up on the
      // right.
      if (c > 0) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      IncomeGrid->setItem(r, c, cell);
    }
  IncomeGrid->setColumnWidth(0, 170);
  for (int c = 1; c <= 12; ++c) IncomeGrid->setColumnWidth(c, 95);
  IncomeGrid->setColumnWidth(13, 140);
}

void TIncomeStatmentForm::Refresh1Click() {
  // The first month is read anew each time, so a change made in the options dialog takes effect
  // here.
  BuildIncomeStatement(FirstMonth());
  IncomeGrid->setFocus();
}

void TIncomeStatmentForm::ShowVAT1Click() {
  // The warning appears when VAT is switched off as well as on, and the rebuild waits until it is
  // closed.
  platform::MessageDlg("Use the GL VAT report to get accurate input and output VAT.", platform::MsgType::Warning,
                       platform::mbOK);
  Refresh1Click();
}

void TIncomeStatmentForm::Options2Click() {
  TIncomeOptionForm options(this);
  // Cancelling skips the rebuild, since no new month was stored.
  if (options.ShowModal() == platform::mrOk) Refresh1Click();
}

void TIncomeStatmentForm::Description1Click() {
  TIncomeDForm description(this);
  description.ShowModal();
}

// The flags choose one of three outputs: no immediate print gives the preview whatever the second
// flag says, print alone goes to the invoice printer, and both together write a PDF and a
// spreadsheet. Errors from any of them end in one message and don't reach the caller.
void TIncomeStatmentForm::PrintIncomeStatement(bool pPrintNow, bool pSaveToFile) {
  try {
    accounting::TIncomeReport report;
    const platform::PreparedReport prepared =
        report.Prepare(Statement, MainForm ? MainForm->Get_CompInfo("Company") : QString(),
                       QLocale().toString(platform::Clock::Date(), QLocale::ShortFormat));
    if (!pPrintNow) {
      prepared.ShowPreview();
    } else if (!pSaveToFile) {
      core::PrintOnInvoicePrinter(prepared);
    } else if (MainForm) {
      // Starts a fresh list, so it names only the files of this export.
      SavedFiles.clear();
      const QString pdf = MainForm->ExportAccountingFiles("IncomeStatment.pdf", false);
      const QString sheet = MainForm->ExportAccountingFiles("IncomeStatment.xls", false);
      // An empty path skips that file alone; the other is still written.
      if (!pdf.isEmpty()) {
        prepared.SavePdf(pdf);
        // Added only after the save has returned. If the spreadsheet then fails, the PDF is still
        // listed and the spreadsheet is not.
        SavedFiles << pdf;
      }
      if (!sheet.isEmpty()) {
        platform::SaveSpreadsheet(sheet, "Income Statement", Statement.Cells);
        SavedFiles << sheet;
      }
    }
  } catch (const std::exception& e) {
    platform::MessageDlg("The profit and loss statement was not printed:\n" + QString::fromLocal8Bit(e.what()),
                         platform::MsgType::Error, platform::mbOK);
  }
}

void TIncomeStatmentForm::Sales1Click() {
  // The null test comes first so that the access check is never made without a MainForm. The other
  // guarded views follow the same pattern with their own access number.
  if (!MainForm || !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
  MainForm->ShowCashOffForm(false);
}

void TIncomeStatmentForm::GoodsReceived1Click() {
  if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  purchasing::ShowGoodsRecievedModal(this, QString());
}

void TIncomeStatmentForm::AnalizeProducts1Click() {
  if (!MainForm || !MainForm->CheckAccess(21, MainForm->The_UserID, true)) return;
  analysis::ShowItemsSold(this);
}

void TIncomeStatmentForm::Wages1Click() { ShowWagesPaidToday(this); }

void TIncomeStatmentForm::Transactions1Click() { invoices::OpenInvoiceBrowser(this); }

void TIncomeStatmentForm::Discount1Click() { ShowDiscountsGiven(this); }

void TIncomeStatmentForm::Graphs1Click() {
  if (!MainForm || !MainForm->CheckAccess(39, MainForm->The_UserID, true)) return;
  try {
    cashoffice::ShowGraphForm();
  } catch (const std::exception&) {
    // A failure of the graph stays with the graph.
  }
}

void TIncomeStatmentForm::Calculator1Click() { TheCalculator().ShowModal(); }

void TIncomeStatmentForm::keyPressEvent(QKeyEvent* pEvent) {
  // Escape closes the window and stops there; all other keys go on to the base form.
  if (pEvent->key() == Qt::Key_Escape) {
    close();
    return;
  }
  Form::keyPressEvent(pEvent);
}

namespace accounting {

// Runs the whole screen as one blocking call. Both flags must be set before ShowModal, because
// FormShow reads them to decide whether to print or export at once.
QStringList ShowIncomeStatement(QWidget* owner, bool pPrintOnStartUp, bool pSaveToFile) {
  TIncomeStatmentForm form(owner ? owner : static_cast<QWidget*>(MainForm));
  form.GPrintOnStartUp = pPrintOnStartUp;
  form.SaveToFile = pSaveToFile;
  form.ShowModal();
  // Returned by value, as the form is destroyed on return. The list is empty if nothing was
  // exported.
  return form.SavedFiles;
}

}  // namespace accounting
