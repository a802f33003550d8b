/*
 * Shows a client report in three linked tabs: a sales summary for a period, the products sold to
 * one client, and client notes. Picking a period fills the summary; choosing a row there sets CID,
 * and the history and notes are then read for that client or, on request, for all clients. Query
 * results are copied into in-memory data sets which the grids point at, so a load replaces the
 * data first and refreshes the grid afterwards. Exports go through the main form's CSV box to a
 * file in the temp folder, which can then be mailed. CID has to be set before the form is shown,
 * because showing it loads the history.
 */
#include "pos/clients/ClientProductsU.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientHistory.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleCommands.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace clients {

namespace {

// Asked for again on each call, so no database handle is kept in this unit. The data module must
// exist before a load runs.
QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

// Builds a read-only grid that selects whole rows. The parent owns it; the caller still has to
// give it a data set and, where needed, a place in a layout.
TDBGrid* NewGrid(QWidget* parent, const char* name, const QList<TColumn>& columns) {
  auto* g = new TDBGrid(parent);
  g->setObjectName(name);
  g->Columns = columns;
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  return g;
}

// Copies the whole result into memory, so the grid does not depend on the query afterwards. The
// query must already be executed and stand before its first row. A result without rows still
// passes its field names on, so later lookups by name find their columns.
void Fill(TClientDataSet& data, QSqlQuery& q) {
  QStringList fields;
  for (int i = 0; i < q.record().count(); ++i) fields << q.record().fieldName(i);
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < fields.size(); ++i) row << q.value(i);
    rows << row;
  }
  data.SetData(fields, rows);
}

// The English locale is fixed so that the month name does not follow the machine's settings, for
// example 05 Mar 2024.
QString Today() { return QLocale(QLocale::English).toString(platform::Clock::Date(), "dd MMM yyyy"); }

// One text serves as both caption and tooltip.
QPushButton* Button(QWidget* parent, const QString& hint) {
  auto* b = new QPushButton(hint, parent);
  b->setToolTip(hint);
  return b;
}

}  // namespace

// Builds the three pages, binds each grid to its data set and connects the controls. No data is
// read here; that waits for FormShow, when the caller has set CID.
TClientProductsF::TClientProductsF(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("ClientProductsF");
  setWindowTitle("Client Report");
  auto* root = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  root->addWidget(PageControl);

  // "Sales Summary"
  SummaryPage = new QWidget(PageControl);
  auto* sl = new QVBoxLayout(SummaryPage);
  auto* sb = new QHBoxLayout;
  QPushButton* selectDate = Button(SummaryPage, "Select date");
  QPushButton* viewItems = Button(SummaryPage, "View Items Sold for Client");
  QPushButton* exportSummary = Button(SummaryPage, "Export client summary");
  SummaryHeading = new QLabel(SummaryPage);
  SummaryHeading->setObjectName("SummaryHeading");
  for (QWidget* w : std::initializer_list<QWidget*>{selectDate, viewItems, exportSummary}) sb->addWidget(w);
  sb->addWidget(SummaryHeading, 1);
  sl->addLayout(sb);
  QList<TColumn> sc;
  const QStringList st = SalesSummaryTitles();
  // Each title is both the field name and the caption, so OpenSummary must load the data under
  // these same titles. CLIENT gets 200 of width, the others 95.
  for (const QString& t : st) sc << TColumn{t, t, t == "CLIENT" ? 200 : 95};
  SummaryGrid = NewGrid(SummaryPage, "SummaryGrid", sc);
  SummaryGrid->SetDataSet(&Summary);
  sl->addWidget(SummaryGrid, 1);
  PageControl->addTab(SummaryPage, "Sales Summary");

  // "Items Sold Per Client"
  HistoryPage = new QWidget(PageControl);
  auto* hl = new QVBoxLayout(HistoryPage);
  auto* hb = new QHBoxLayout;
  QPushButton* back = Button(HistoryPage, "Back to summary");
  QPushButton* viewNotes = Button(HistoryPage, "View Client Notes");
  QPushButton* allHistory = Button(HistoryPage, "View Product History For All Clients");
  QPushButton* exportHistory = Button(HistoryPage, "Export client summary");
  for (QWidget* w : std::initializer_list<QWidget*>{back, viewNotes, allHistory, exportHistory}) hb->addWidget(w);
  hb->addStretch(1);
  hl->addLayout(hb);
  auto* hh = new QHBoxLayout;
  HistoryHeading = new QLabel(HistoryPage);
  HistoryHeading->setObjectName("HistoryHeading");
  FilterEdit = new QLineEdit(HistoryPage);
  FilterEdit->setObjectName("FilterEdit");
  FilterEdit->setPlaceholderText("Filter On Product");
  CustomerSpend = new QLineEdit(HistoryPage);
  CustomerSpend->setObjectName("CustomerSpend");
  CustomerSpend->setReadOnly(true);
  CustomerSpend->setAlignment(Qt::AlignRight);
  hh->addWidget(HistoryHeading, 1);
  hh->addWidget(new QLabel("Filter On Product", HistoryPage));
  hh->addWidget(FilterEdit);
  hh->addWidget(new QLabel("Customer spend", HistoryPage));
  hh->addWidget(CustomerSpend);
  hl->addLayout(hh);
  // The field names here must match those delivered by the history query. The renaming also reads
  // PRODUCTSSOLDID, which is in the data but has no column.
  HistoryGrid = NewGrid(HistoryPage, "HistoryGrid",
                        {{"CLIENT", "Client", 180},         {"OPENTABLEDATE", "Date", 80},
                         {"QUANTITY", "Qty", 50},           {"PRODUCTNAME", "Product", 200},
                         {"CATEGORIE", "Category", 110},    {"RETAILPRICE", "Retail Price", 80, TAlignment::taRightJustify, 2},
                         {"COSTPRICE", "Cost Price", 80, TAlignment::taRightJustify, 2},
                         {"DISC", "Disc %", 55},            {"OPENTABLEID", "Inv No", 70},
                         {"CELL", "Cell", 100},             {"TEL", "Tel", 100},
                         {"TYPEOFBUSINESS", "Type Of Business", 120}, {"SALESREP", "Sales Rep", 120}});
  HistoryGrid->SetDataSet(&History);
  hl->addWidget(HistoryGrid, 1);
  PageControl->addTab(HistoryPage, "Items Sold Per Client");

  // "Client Notes"
  NotesPage = new QWidget(PageControl);
  auto* nl = new QVBoxLayout(NotesPage);
  auto* nb = new QHBoxLayout;
  QPushButton* backToHistory = Button(NotesPage, "Back to history");
  QPushButton* allNotes = Button(NotesPage, "Combined notes for all clients");
  QPushButton* exportNotes = Button(NotesPage, "Export client notes");
  NotesHeading = new QLabel(NotesPage);
  NotesHeading->setObjectName("NotesHeading");
  for (QWidget* w : std::initializer_list<QWidget*>{backToHistory, allNotes, exportNotes}) nb->addWidget(w);
  nb->addWidget(NotesHeading, 1);
  nl->addLayout(nb);
  auto* split = new QSplitter(Qt::Horizontal, NotesPage);
  NotesGrid = NewGrid(split, "NotesGrid",
                      {{"CLIENT", "CLIENT", 180}, {"CN_DATECREATED", "CN_DATECREATED", 130}, {"ACCNUMBER", "ACCNUMBER", 90},
                       {"SYSTEMID", "SYSTEMID", 70}, {"CN_NOTE", "CN_NOTE", 250}});
  NotesGrid->SetDataSet(&Notes);
  NoteText = new QPlainTextEdit(split);
  NoteText->setObjectName("NoteText");
  NoteText->setReadOnly(true);
  split->addWidget(NotesGrid);
  split->addWidget(NoteText);
  nl->addWidget(split, 1);
  PageControl->addTab(NotesPage, "Client Notes");

  // These two grids get the Delete key filter and a context menu of their own; the notes grid has
  // neither.
  for (TDBGrid* g : {SummaryGrid, HistoryGrid}) {
    g->installEventFilter(this);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  auto* summaryMenu = new QMenu(this);
  connect(summaryMenu->addAction("Export to CSV"), &QAction::triggered, this, [this] { GridExport(0); });
  // The menu is the context object, so the connection ends with it. For a scroll area Qt reports
  // the point in viewport coordinates, which is why it is mapped through the viewport and not
  // through the grid.
  connect(SummaryGrid, &QWidget::customContextMenuRequested, summaryMenu,
          [this, summaryMenu](const QPoint& p) { summaryMenu->popup(SummaryGrid->viewport()->mapToGlobal(p)); });
  auto* historyMenu = new QMenu(this);
  connect(historyMenu->addAction("Rename Product"), &QAction::triggered, this, [this] { RenameProductClick(); });
  connect(historyMenu->addAction("Export to CSV"), &QAction::triggered, this, [this] { GridExport(1); });
  connect(HistoryGrid, &QWidget::customContextMenuRequested, historyMenu,
          [this, historyMenu](const QPoint& p) { historyMenu->popup(HistoryGrid->viewport()->mapToGlobal(p)); });

  // A database error is told; it never reaches the event loop.
  const auto safe = [this](std::function<void()> f) {
    // The returned slot owns f, so it stays valid after the constructor ends. It takes no
    // arguments; Qt drops the ones that signals such as clicked or textChanged carry.
    return [f = std::move(f)] {
      try {
        f();
      } catch (const std::exception& e) {
        platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
      }
    };
  };
  connect(selectDate, &QPushButton::clicked, this, safe([this] { SelectDateClick(); }));
  connect(viewItems, &QPushButton::clicked, this, safe([this] { ViewItemsClick(); }));
  connect(SummaryGrid, &QTableView::doubleClicked, this, safe([this] { ViewItemsClick(); }));
  connect(exportSummary, &QPushButton::clicked, this, safe([this] { ExportAndMail(0); }));
  connect(back, &QPushButton::clicked, this, [this] { PageControl->setCurrentWidget(SummaryPage); });
  // The page is switched before the load, so a failed read leaves the user on the notes page with
  // the error shown.
  connect(viewNotes, &QPushButton::clicked, this, safe([this] {
            PageControl->setCurrentWidget(NotesPage);
            Load_ClientNotes(CID, false);
          }));
  connect(allHistory, &QPushButton::clicked, this, safe([this] { Load_ProductHistory(true); }));
  connect(exportHistory, &QPushButton::clicked, this, safe([this] { ExportAndMail(1); }));
  connect(FilterEdit, &QLineEdit::textChanged, this, safe([this] { FilterChange(); }));
  connect(backToHistory, &QPushButton::clicked, this, [this] { PageControl->setCurrentWidget(HistoryPage); });
  // The heading is set after the load: if the read throws, this line is skipped and the old
  // heading stays.
  connect(allNotes, &QPushButton::clicked, this, safe([this] {
            Load_ClientNotes(CID, true);
            NotesHeading->setText("Notes for all clients");
          }));
  connect(exportNotes, &QPushButton::clicked, this, safe([this] { ExportAndMail(2); }));
  connect(NotesGrid, &QTableView::clicked, this, [this] {
    NoteText->setPlainText(Notes.IsEmpty() ? QString() : Notes.FieldText("CN_NOTE"));
  });
}

// Errors are caught here because this call does not come through the safe wrapper. Only the
// history is loaded; the summary stays empty until a period is picked.
void TClientProductsF::FormShow() {
  try {
    Load_ProductHistory(false);
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

// Returning true swallows the Delete key before the grid sees it. Other events go on to the base
// form, which may filter them itself.
bool TClientProductsF::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == SummaryGrid || watched == HistoryGrid) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

// Gives an empty name when there is no main form.
QString TClientProductsF::Company() { return MainForm ? MainForm->Get_CompInfo("Company") : QString(); }

// Loads the history of CID, or of all clients when pAll is set, then resets the product filter and
// works out the spend again. The client is looked up first, since both the heading and the choice
// to run the history query depend on whether it exists.
void TClientProductsF::Load_ProductHistory(bool pAll) {
  platform::WaitCursor wait;
  QString heading;
  bool exists = false;
  if (!pAll) {
    QSqlQuery q = ExecSql(Db(), "select COMPANY, TITLE, INITIALS, LASTNAME from CLIENTDETAILS where CLIENTID = ?", {CID});
    if (q.next()) {
      // Kept apart from the heading: a client whose name fields are all blank still exists, and
      // its history must still load.
      exists = true;
      const QString company = q.value(0).toString();
      QStringList parts;
      for (int i = 1; i <= 3; ++i)
        if (!q.value(i).toString().trimmed().isEmpty()) parts << q.value(i).toString().trimmed();
      // The company name wins when it is not blank. Otherwise the non-blank name parts are joined,
      // so a title Mr, no initials and the last name Smith give "Mr Smith" with a single space.
      heading = !company.trimmed().isEmpty() ? company : parts.join(' ');
    }
  }
  if (pAll) heading = "History for all clients";
  else if (!exists) {
    // Without a client there is no history to look at, so the user is taken to the summary, where
    // one can be chosen.
    PageControl->setCurrentWidget(SummaryPage);
    heading = "Select a client...";
  }
  HistoryHeading->setText(heading);
  NotesHeading->setText(heading);
  // Clearing the box would otherwise emit textChanged and run FilterChange on the old rows in the
  // middle of the reload.
  FilterEdit->blockSignals(true);
  FilterEdit->clear();
  FilterEdit->blockSignals(false);
  // Switched off before the new rows arrive; otherwise an earlier filter could hide some of them
  // while the filter box is already empty.
  History.SetFiltered(false);
  if (!pAll && !exists) {
    // Keeps the field names and drops the rows, so the previous client's history does not stay on
    // screen.
    History.SetData(History.FieldNames(), {});
  } else {
    QSqlQuery q = ProductHistoryQuery(Db(), CID, pAll);
    Fill(History, q);
  }
  HistoryGrid->RefreshGrid();
  Update_Spend();
}

// Adds up the line amounts of the loaded history and shows the total. The filter is lifted for the
// walk through the rows and restored afterwards.
void TClientProductsF::Update_Spend() {
  // Every row counts, whatever the product filter shows.
  const bool filtered = History.Filtered();
  const QString filter = History.Filter();
  if (filtered) History.SetFiltered(false);
  Currency spend;
  // Before a first successful load the data set may have no fields at all; the loop is then
  // skipped.
  if (History.FieldIndex("RETAILPRICE") >= 0) {
    for (History.First(); !History.Eof(); History.Next()) {
      const double retail = Currency::FromVariant(History.FieldValue("RETAILPRICE")).ToDouble();
      const double disc = History.FieldValue("DISC").toDouble();
      const double qty = History.FieldValue("QUANTITY").toDouble();
      // The main form works out the discounted line. Without it the fallback is price times the
      // absolute quantity, with no discount: 3 at 10.00 adds 30.00.
      const double line = MainForm ? MainForm->GetDiscountP(retail, disc, qty) : retail * std::abs(qty);
      // Each line becomes a Currency before it is added, so the running total is not summed in
      // doubles.
      spend += Currency::FromDouble(line);
    }
    // The loop ends past the last row, so the data set is put back on its first one.
    History.First();
  }
  if (filtered) {
    // The filter text goes back in before filtering is switched on, so the same rows show as
    // before.
    History.SetFilter(filter);
    History.SetFiltered(true);
  }
  CustomerSpend->setText(spend.FormatCurrency());
}

// Replaces the notes and shows the text of the current one beside the grid. With no notes the text
// is cleared, so the previous client's note does not remain.
void TClientProductsF::Load_ClientNotes(int pClientID, bool pAll) {
  platform::WaitCursor wait;
  QSqlQuery q = ClientNotesQuery(Db(), pClientID, pAll);
  Fill(Notes, q);
  NotesGrid->RefreshGrid();
  NoteText->setPlainText(Notes.IsEmpty() ? QString() : Notes.FieldText("CN_NOTE"));
}

// Cancelling returns before anything is loaded, so the summary on screen stays as it was.
void TClientProductsF::SelectDateClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  OpenSummary(picker.StartDate, picker.EndDate);
}

void TClientProductsF::OpenSummary(const QDateTime& pStart, const QDateTime& pEnd) {
  platform::WaitCursor wait;
  SDate = pStart;
  EDate = pEnd;
  const std::vector<RSalesSummaryRow> rows = LoadSalesSummary(Db(), pStart, pEnd, "Loyalty Voucher", platform::Clock::Date());
  const QLocale locale;
  // Amounts are stored as text with two decimals, so the grid and the export receive the same
  // rounded figures.
  const auto money = [](Currency c) { return QVariant(c.Rounded(2).Format(2)); };
  // The values must follow the order of SalesSummaryTitles, with the client id as a fourteenth
  // value at the end. Invalid dates become empty text.
  QList<QVariantList> data;
  for (const RSalesSummaryRow& r : rows)
    data << QVariantList{r.Client,
                         r.Cell,
                         r.RegisterDate.isValid() ? locale.toString(r.RegisterDate, QLocale::ShortFormat) : QString(),
                         r.Months,
                         money(r.TotalSpend),
                         r.TotalInvoices,
                         money(r.AvgMonthSpend),
                         money(r.AvgBasket),
                         r.LastInvoice.isValid() ? locale.toString(r.LastInvoice, QLocale::ShortFormat) : QString(),
                         money(r.SpendForDate),
                         r.NoOfInvoices,
                         money(r.TotalVouchers),
                         r.VoucherCount,
                         r.ClientID};
  QStringList fields = SalesSummaryTitles();
  // An extra field without a grid column: the user does not see it, but ViewItemsClick reads it to
  // know which client a row belongs to.
  fields << "CLIENTID";
  Summary.SetData(fields, data);
  SummaryGrid->RefreshGrid();
  SummaryHeading->setText("Client Sales Summary " + locale.toString(pStart.date(), QLocale::ShortFormat) + " to " +
                          locale.toString(pEnd.date(), QLocale::ShortFormat));
}

// Makes the selected summary row the current client and opens its history. It serves both the
// button and a double click.
void TClientProductsF::ViewItemsClick() {
  if (Summary.IsEmpty()) return;
  const QModelIndex i = SummaryGrid->currentIndex();
  // Grid rows count from 0 and records from 1, so row 0 is record 1. With no current cell the data
  // set stays on the record it is on.
  if (i.isValid()) Summary.SetRecNo(i.row() + 1);
  CID = Summary.FieldValue("CLIENTID").toInt();
  PageControl->setCurrentWidget(HistoryPage);
  Load_ProductHistory(false);
}

// Runs on each change of the filter box. The spend is not recalculated, because it covers all
// loaded rows whatever the filter shows.
void TClientProductsF::FilterChange() {
  if (MainForm) MainForm->Filter_Grid("PRODUCTNAME", "=", FilterEdit->text(), &History, false);
  HistoryGrid->RefreshGrid();
}

// Renames the product on one sold line, after a check of access right 76. Failures are caught here
// because the menu action is not connected through the safe wrapper.
void TClientProductsF::RenameProductClick() {
  if (History.IsEmpty()) return;
  if (MainForm && !MainForm->CheckAccess(76, MainForm->The_UserID, true)) return;
  const QModelIndex i = HistoryGrid->currentIndex();
  if (i.isValid()) History.SetRecNo(i.row() + 1);
  // Both keys and the old name are read before the dialog opens, so they belong to the row that
  // was chosen. The old name is offered as the starting text.
  const int soldId = History.FieldValue("PRODUCTSSOLDID").toInt();
  const int invoice = History.FieldValue("OPENTABLEID").toInt();
  QString name = History.FieldText("PRODUCTNAME");
  if (!platform::Dialogs::Instance().InputQuery("Product Name", "Enter new product name", name, false)) return;
  name = name.trimmed();
  // A name of spaces only is trimmed to nothing and ends the action without a change.
  if (name.isEmpty()) return;
  try {
    RenameSoldProduct(soldId, invoice, name, platform::Clock::Now());
    // Reads the rows again, which also clears the product filter and updates the spend.
    Load_ProductHistory(false);
  } catch (const std::exception&) {
    platform::MessageDlg("Unable to rename product", platform::MsgType::Error, platform::mbOK);
  }
}

// Exports one page's grid to a CSV file in the temp folder and offers to mail it. pPage is an
// index into the table below: 0 summary, 1 history, 2 notes. Cancelling or refusing at a later
// question leaves the file where it was written.
void TClientProductsF::ExportAndMail(int pPage) {
  struct RPage {
    TDBGrid* Grid;
    const char *File, *Title, *Question, *Kind, *Subject, *Body;
  };
  const RPage pages[] = {
      {SummaryGrid, "ClientSalesSummary.CSV", "Client Sales Summary ", "Would you like to email the client summary?",
       "clientsales", " Client Sales Summary", "See Client Sales Summary Attached : "},
      {HistoryGrid, "ClientProductHistory.CSV", "Client product history ",
       "Would you like to email the client product history?", "clientnotes", " Client product history",
       "See Client product history Attached : "},
      {NotesGrid, "ClientNotes.CSV", "Client Notes ", "Would you like to email the client notes?", "clientnotes",
       " Client notes", "See Client notes Attached : "}};
  const RPage& p = pages[pPage];
  if (!p.Grid->DataSet() || p.Grid->DataSet()->IsEmpty()) {
    platform::ShowMessage("There is no info to send");
    return;
  }
  const QString company = Company();
  // Semicolons separate the header's lines and commas its cells. The summary page adds two lines,
  // its period and the report date, to the site line.
  QString header = "Site:," + company;
  if (pPage == 0) header += ";Period," + SummaryHeading->text() + ";Report Date," + Today();
  // The order matters: select the rows, empty the CSV box, export, and only then write the box to
  // the file. Without the clearing step, lines of an earlier export could end up in this one.
  MainForm->SelectAllRows(p.Grid);
  MainForm->ClearCSVBOX();
  // The export says itself why it wrote nothing.
  if (!MainForm->ExportToCSV(p.Grid, QLatin1String(p.Title) + Today(), false, header)) return;
  const QString file = MainForm->TempFolder() + QLatin1String(p.File);
  platform::WriteCsvFile(file, MainForm->ListBox2);
  // Declining the mail still leaves the user with the export: its folder is opened and the full
  // path shown.
  if (platform::MessageDlg(p.Question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) {
    if (QFile::exists(file)) {
      MainForm->ShellOpen(QUrl::fromLocalFile(MainForm->TempFolder()).toString());
      platform::ShowMessage("Export file: " + QFileInfo(file).absoluteFilePath());
    }
    return;
  }
  QString email;
  // Answering No sends with an empty address. Answering Yes offers the current user's address for
  // editing; cancelling that dialog stops the mail.
  if (platform::MessageDlg("Would you like to set an email address before sending?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes) {
    email = MainForm->UserEmail(MainForm->The_UserID);
    if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", email, false)) return;
    // Only a non-blank address is checked. A blank one passes and is sent on as empty, just as if
    // the user had answered No.
    if (!email.trimmed().isEmpty() && IsInvalidEmail(email.trimmed())) {
      platform::ShowMessage("Email is not valid");
      return;
    }
  }
  if (QFile::exists(file))
    MainForm->SendServerNotifyMessage(p.Kind, company + QLatin1String(p.Subject), QLatin1String(p.Body) + Today(), file,
                                      QString(), QString(), QString(), email.trimmed(), false, false, true);
}

// The context menu's export: 0 takes the summary, any other value the history. It has no header
// lines and no mail step, and the file is saved only when the export reports success.
void TClientProductsF::GridExport(int pPage) {
  TDBGrid* grid = pPage == 0 ? SummaryGrid : HistoryGrid;
  MainForm->SelectAllRows(grid);
  MainForm->ClearCSVBOX();
  const QString title = (pPage == 0 ? "Client Sales Summary : " : "Client Product Detail : ") + Company();
  if (MainForm->ExportToCSV(grid, title, false, QString()))
    MainForm->SaveCSV_FILE(pPage == 0 ? "ClientSalesSummary.CSV" : "ClientProductDetail.CSV");
}

// Runs the report modally and destroys it on return. CID is set before ShowModal because FormShow
// reads it; an id that matches no client opens on the summary with "Select a client..." as the
// history heading.
void ShowClientReport(int pClientID, QWidget* owner) {
  TClientProductsF form(owner);
  form.CID = pClientID;
  form.setWindowState(Qt::WindowMaximized);
  form.ShowModal();
}

// Fills the hooks through which the client form and the till open this report, so it must run
// before either of them calls its hook. The till passes its own form as the owner.
void InstallClientReport() {
  TAddClientHooks::ClientProducts = [](int clientId, QWidget* owner) { ShowClientReport(clientId, owner); };
  TSaleCommandHooks::ShowClientReport = [](TCashForm& cash, int cid) { ShowClientReport(cid, &cash); };
}

}  // namespace clients
