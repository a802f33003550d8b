// The stock adjustments history's output: the printed audit trail, the stock and price variance e-mail
// (also the daily job, on a screen never shown), the CSV export of the list and the label list.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/STockTakeRep.h"
#include "pos/stockcounts/StockReportGrid.h"
#include "pos/stockcounts/StockReportParts.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockservices/StockReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

using namespace stockcounts;

namespace {

// The same right that PriceChangeAllowed asks for.
constexpr int kSendReportsRight = 70;

// Wraps the work of a button or menu entry, because an exception must not escape from a slot into
// Qt's event handling. PrintRoutine and EmailRoutine can throw, for instance when Store finds no
// connection. The file name they return is dropped.
template <typename F>
void Safely(const QString& pWhat, F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(pWhat + "\n" + Reason(e));
  }
}

// Used in a file name: the pattern has no colon, slash or space, and the C locale keeps the month
// names the same on every machine.
QString Stamp(const QDateTime& pWhen) { return QLocale::c().toString(pWhen, QStringLiteral("ddMMMyyyy_HHmmss")); }

// A date and time gets one fixed form whatever the machine's locale; other values use their own
// text, and an empty value gives an empty text.
QString Held(const QVariant& pValue) {
  if (pValue.typeId() == QMetaType::QDateTime)
    return QLocale::c().toString(pValue.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  return pValue.toString();
}

}  // namespace

// Adds the output commands to a screen that is already built: it reads the form's layout and the
// entries of MainMenu, so both must exist before it is called.
void TStockTakeViewF::BuildReportMenus() {
  PrintButton = new QPushButton("Print", this);
  PrintButton->setObjectName("PrintButton");
  EmailButton = new QPushButton("Email", this);
  EmailButton->setObjectName("EmailButton");
  EmailButton->setToolTip("Email report");
  // The buttons join the row that is the first item of the form's layout. If that item is not a
  // box layout, they remain children of the form but no layout places them.
  if (auto* root = qobject_cast<QBoxLayout*>(layout()))
    if (QLayoutItem* first = root->itemAt(0))
      if (auto* top = qobject_cast<QBoxLayout*>(first->layout())) {
        top->addWidget(PrintButton);
        top->addWidget(EmailButton);
      }
  connect(PrintButton, &QPushButton::clicked, this, [this] {
    Safely("The report could not be printed.", [this] { PrintRoutine(true, true, QString()); });
  });
  connect(EmailButton, &QPushButton::clicked, this, [this] {
    Safely("The report could not be sent.", [this] { EmailRoutine(true, true, "Stock Variance"); });
  });

  QMenu* file = nullptr;
  QMenu* reports = nullptr;
  // The menus are found by their exact text, so renaming "File" or "Reports" elsewhere would make
  // a second menu appear under the old name.
  for (QAction* a : MainMenu->actions()) {
    if (a->text() == QLatin1String("File")) file = a->menu();
    if (a->text() == QLatin1String("Reports")) reports = a->menu();
  }
  if (!file) file = MainMenu->addMenu("File");
  if (!reports) reports = MainMenu->addMenu("Reports");
  // The last entry of File is kept last by inserting Export in front of it. In an empty menu the
  // null pointer makes the insertion an append.
  QAction* before = file->actions().isEmpty() ? nullptr : file->actions().constLast();
  QMenu* exportMenu = new QMenu("Export", file);
  file->insertMenu(before, exportMenu);
  connect(exportMenu->addAction("Select all"), &QAction::triggered, this, [this] { SelectAll(); });
  connect(exportMenu->addAction("Export to CSV"), &QAction::triggered, this, [this] { ExportToCSVClick(); });
  connect(reports->addAction("Print"), &QAction::triggered, this, [this] {
    Safely("The report could not be printed.", [this] { PrintRoutine(true, true, QString()); });
  });

  QMenu* labels = MainMenu->addMenu("Labels");
  // The main form is looked up when the entry is clicked, not when the menu is built, so the entry
  // does nothing while there is none.
  connect(labels->addAction("View "), &QAction::triggered, this, [] {
    if (MainForm) MainForm->Viewlabellist1Click();
  });
  connect(labels->addAction("Clear"), &QAction::triggered, this, [this] { ClearLabelList(); });
  connect(labels->addAction("Add selected items to Label list"), &QAction::triggered, this,
          [this] { AddSelectedToLabelList(); });
  connect(labels->addAction("Select all"), &QAction::triggered, this, [this] { SelectAll(); });
  connect(labels->addAction("Make or Print Labels"), &QAction::triggered, this, [] {
    if (MainForm) MainForm->SundrelLabels1Click();
  });
}

// ---- printing ----

QString TStockTakeViewF::PrintRoutine(bool pPreview, bool pMessage, const QString& pTarget) {
  // These are row numbers of Rows, not of the filtered view, and they are handed on to Prepare
  // together with Rows.
  const QList<int> listed = ListedRows();
  if (listed.isEmpty()) {
    if (pMessage) platform::ShowMessage("No variance info to print - try to adjust your data filter");
    return {};
  }
  TStockTakeRepF report;
  report.FilterString = FilterString;
  report.SortedBy = gSortedBY;
  report.Printed = platform::Clock::Now();
  // The totals are copied as text from the boxes, so the paper shows the figures as the screen
  // does. They have to be up to date before this is called.
  report.Losses = LossEdit->text();
  report.Gains = GainEdit->text();
  report.Nett = NettEdit->text();
  report.CostInStock = CostEdit->text();
  // One row supplies both dates in the report: the current row, or the first listed one when there
  // is none, as on a screen never shown.
  const int current = CurrentRow() >= 0 ? CurrentRow() : listed.first();
  report.Created = Held(Rows->Value(current, "DATE_STOCKTAKE"));
  report.Processed = Held(Rows->Value(current, "PROCESS_TIMESTAMP"));
  report.ByCategory = gCombinedStoT == kHistoryByCategory;
  report.PriceMark = PriceMark();
  report.ShowInvDesc = RegReadBool(platform::Registry(), "General", "VarReportInvDesc");
  const QSqlDatabase db = Store();
  // Finds a product's description by name, ignoring case, and gives an empty text when there is
  // none. It holds a reference to the local connection, so it must not be called after
  // PrintRoutine has returned.
  report.InvDescription = [&db](const QString& pName) {
    QSqlQuery q = ExecSql(db, "select first 1 INVDESCRIPTION from PRODUCT where lower(PRODUCTNAME) = lower(?)", {pName});
    return q.next() ? q.value(0).toString() : QString();
  };
  report.PrinterName = RolePrinter("inv_p");
  const platform::PreparedReport prepared = report.Prepare(*Rows, listed);
  // A target wins over the preview: with both given, the PDF is written and no preview opens.
  if (!pTarget.isEmpty()) {
    prepared.SavePdf(pTarget);
    return pTarget;
  }
  if (pPreview) {
    prepared.ShowPreview();
    return {};
  }
  // Without a main form, or when no file name comes back, nothing is written and the empty result
  // says so.
  const QString file = MainForm ? MainForm->ExportAccountingFiles("InventorySnapshot.pdf", false) : QString();
  if (file.isEmpty()) return {};
  prepared.SavePdf(file);
  return file;
}

// ---- e-mail ----

QString TStockTakeViewF::EmailRoutine(bool pInteractive, bool pSend, const QString& pTitle) {
  // Builds the CSV first and the PDF second, then sends both. An early return, for want of rows, a
  // right or a valid address, gives an empty path. With pInteractive off, none of the questions
  // and messages in this method appear.
  if (!MainForm) return {};
  if (ListedRows().isEmpty()) {
    if (pInteractive) platform::ShowMessage("There is no info to send");
    return {};
  }
  if (pInteractive && !Yes("Would you like to email the report?")) return {};
  // The figures leave the store only for a user allowed to send them; the daily job asks nobody.
  if (pSend && !MainForm->CheckAccess(kSendReportsRight, MainForm->The_UserID, pInteractive)) return {};
  const QString company = MainForm->Get_CompInfo("Company");
  // Three pairs of label and value, a comma inside each pair and a semicolon between them. The C
  // locale keeps the dates independent of the machine's settings.
  const QString header = "Site:," + company + ";Start," + QLocale::c().toString(StartDate.date(), QLocale::ShortFormat) +
                         ";End," + QLocale::c().toString(Enddate.date(), QLocale::ShortFormat);
  // The copy is made from the filtered view, and selecting everything in it leaves the user's own
  // selection in the grid alone. The e-mail therefore covers all listed rows, unlike
  // ExportToCSVClick, which takes the selected ones.
  TGridCopy copy = TGridCopy::OfModel(*View);
  copy.SelectAll();
  // The export lines are collected in the main form and written to the file from ListBox2 below,
  // so what an earlier export left there has to go first.
  MainForm->ClearCSVBOX();
  const QString today = QLocale::c().toString(platform::Clock::Date(), QStringLiteral("dd MMM yyyy"));
  if (!MainForm->ExportToCSV(&copy.Grid, pTitle + " " + today, false, header)) {
    if (pInteractive) platform::ShowMessage("Data could not be exported");
    return {};
  }
  // The CSV has the same name each time, while the PDF carries the end of the period in its name.
  const QString csv = MainForm->TempFolder() + "StockVariance.CSV";
  platform::WriteCsvFile(csv, MainForm->ListBox2);

  // Stays empty for the daily job and when the user answers No. Cancelling the address box gives
  // up the whole e-mail, though the CSV has been written by then.
  QString email;
  if (pInteractive && Yes("Would you like to set an email address before sending?")) {
    email = MainForm->UserEmail(MainForm->The_UserID);
    if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", email)) return {};
    // A blank address is let through and handed on as empty; only a filled one is checked.
    if (!email.trimmed().isEmpty() && IsInvalidEmail(email)) {
      platform::ShowMessage("Email is not valid");
      return {};
    }
  }
  // With a target given, PrintRoutine writes the PDF there and returns its path, without a preview
  // or a message. The path is returned to the caller even when pSend is off, so the report can be
  // made without being sent.
  const QString pdf = PrintRoutine(false, false, MainForm->TempFolder() + "Variance_" + Stamp(Enddate) + ".pdf");
  if (pSend && !pdf.isEmpty())
    MainForm->SendServerNotifyMessage_3("pos_variance", company + " " + pTitle,
                                        "Please see attached stock variance report", csv, pdf, QString(), QString(),
                                        email.trimmed(), false);
  return pdf;
}

QString TStockTakeViewF::EmailStockMovement(bool pSendMail) {
  ShowVarianceDateRange = true;
  // The list must be built before EmailRoutine looks at it. On a day without adjustments nothing
  // is listed, and the result is empty.
  ShowStockVariance();
  return EmailRoutine(false, pSendMail, "Stock Variance");
}

QString TStockTakeViewF::EmailPriceMovement(bool pSendMail) {
  ShowPriceVarianceDateRange = true;
  // Without a price sheet for today this leaves the list empty and shows no box, so EmailRoutine
  // returns an empty path and sends nothing.
  ShowPriceVariance();
  return EmailRoutine(false, pSendMail, "Price Variance");
}

// ---- one sheet's report ----

namespace {

// The chooser on the sheet's own status, then the sheet chosen and its list built.
void OpenSheet(TStockTakeViewF& pForm, const QSqlDatabase& pDb, int pSheet) {
  // The chooser lists the sheets of one status at a time, so the sheet's own status is read first;
  // otherwise the sheet could not be chosen. A number that is not found falls back to "COMPLETE".
  QSqlQuery q = ExecSql(pDb, "select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {pSheet});
  pForm.SetStockTakeQuery(q.next() ? q.value(0).toString() : QStringLiteral("COMPLETE"));
  pForm.ChooseSheet(pSheet);
  pForm.LoadSheetList();
}

}  // namespace

void TStockTakeViewF::Show_STID_Report(int pSTID, bool pQTYVar) {
  // The list is loaded before the filter is set, because FilterClick narrows the rows that are
  // there.
  OpenSheet(*this, Store(), pSTID);
  if (pQTYVar) {
    FieldBox->setCurrentText("QTYVAR");
    OperatorBox->setCurrentText("<>");
    FilterClick();
  }
  // When no line has a variance, the user gets the message that there is nothing to print instead
  // of an empty preview.
  PrintRoutine(true, true, QString());
}

void TStockTakeViewF::SaveStockTake(int pStockTakeID) {
  if (pStockTakeID == -1) return;
  OpenSheet(*this, Store(), pStockTakeID);
  FieldBox->setCurrentText("QTY");
  FilterClick();
  // No target and no preview sends the PDF to the day's accounting folder.
  PrintRoutine(false, true, QString());
}

// ---- export ----

void TStockTakeViewF::ExportToCSVClick() {
  if (!MainForm) return;
  TGridCopy copy = TGridCopy::OfModel(*View);
  QList<int> shown;
  // The copy is made of the view, so the view's own row numbers are right here. SelectedListRows
  // has to map them to Rows instead: with the first two rows filtered out and no sorting, the top
  // line is 0 here and 2 there.
  for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows()) shown << index.row();
  copy.Select(shown);
  MainForm->ClearCSVBOX();
  // The file is saved only when the export succeeded, with the filter's description as its title.
  if (MainForm->ExportToCSV(&copy.Grid, FilterString, false, QString())) MainForm->SaveCSV_FILE("StockTake.CSV");
}

// ---- labels ----

QList<int> TStockTakeViewF::SelectedListRows() const {
  QList<int> rows;
  // Rows->Value and Rows->Text count unfiltered rows, so each selected row is mapped back from the
  // view.
  for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows()) rows << View->mapToSource(index).row();
  return rows;
}

void TStockTakeViewF::ClearLabelList() {
  if (!Yes("Empty label list?")) return;
  try {
    // Empties the whole table, not only labels added from this screen. RunWriteUnit is called
    // directly, without RunUnit, because a failure here has its own advice for the user.
    RunWriteUnit([](const QSqlDatabase& db) { ExecSql(db, "delete from PRODUCTLABELS"); });
  } catch (const std::exception&) {
    platform::ShowMessage("The table could not be cleared. Try to open the label list and then clear the list.");
  }
}

void TStockTakeViewF::AddSelectedToLabelList() {
  if (!MainForm) return;
  const QList<int> rows = SelectedListRows();
  if (rows.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    // The label list is opened even though nothing was added.
    MainForm->Viewlabellist1Click();
    return;
  }
  if (platform::MessageDlg("Add selected items to the label list?", platform::MsgType::Confirmation,
                           platform::mbOK | platform::mbNo) != platform::mrOk)
    return;
  // Each row stands alone: a failure is told and the loop goes on, so some products can be added
  // and others not.
  for (int row : rows) {
    QHash<QString, QString> codes;
    // These prices stand when the product is no longer in the store.
    QString wholesale = "0.00", other = "0.00";
    try {
      // Asked for again on each row and inside the try, so that a store lost halfway leads to the
      // message and not to an exception out of the menu entry.
      const QSqlDatabase db = Store();
      const int product = Rows->Value(row, "PRODUCTID").toInt();
      // The codes are keyed by type. With two codes of one type the one read last is kept, and a
      // type the product lacks gives an empty text on the label.
      QSqlQuery b = ExecSql(db, "select TYPE, BARCODE from BARCODE where PRODUCTID = ?", {product});
      while (b.next()) codes.insert(b.value(0).toString(), b.value(1).toString());
      QSqlQuery p = ExecSql(db, "select WHOLESALE, OTHER from PRODUCT where PRODUCTID = ?", {product});
      if (p.next()) {
        wholesale = platform::Currency::FromVariant(p.value(0)).Format(2);
        other = platform::Currency::FromVariant(p.value(1)).Format(2);
      }
    } catch (const std::exception&) {
      platform::ShowMessage("Label list could not be opend");
      continue;
    }
    // The retail price comes from the listed line, which may be older, while the wholesale and
    // other prices are the product's present ones.
    if (!MainForm->Add_to_LabelList(Rows->Text(row, "PRODUCTNAME"), Rows->Text(row, "CATEGORY"), codes.value("Part N"),
                                    codes.value("Stock C"), codes.value("Bar C"), codes.value("Cost C"),
                                    Rows->Money(row, "PRODRETAILNEW").Format(2), wholesale, other))
      platform::ShowMessage("The product was not added to the label list");
  }
  MainForm->Viewlabellist1Click();
}

// ---- the daily job and the other screens ----

namespace stockcounts {

namespace {

// The daily job has nobody to tell: a store that cannot be read leaves an error-log row and nothing sent.
QString Unattended(const char* pWhat, const std::function<QString(TStockTakeViewF&)>& pWork) {
  // Runs one report on a screen of its own that is never shown and is freed on return. The path is
  // worked out before the screen goes.
  try {
    // The screen says when it cannot read its lists; asked first, the store that is gone says nothing.
    if (!dmDBConnection) return {};
    dmDBConnection->MainTransaction.StartTransaction();
    // A small read to test the link: if the store is gone this throws here, before a screen exists
    // that could put up a box and wait for an answer.
    ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select 1 from RDB$DATABASE");
    TStockTakeViewF form;
    return pWork(form);
  } catch (const std::exception& e) {
    // The text is cut to 150 characters with its prefix, as in RunUnit, and the empty result tells
    // the caller that no report was made.
    if (MainForm) MainForm->LogError((QString(pWhat) + ": " + Reason(e)).left(150), -1, "EmailVariance");
    return {};
  }
}

}  // namespace

void InstallVarianceReports() {
  // Puts the two reports in place for callers that know only StockReportScreens. Each call creates
  // a fresh screen, so no filter or period is carried over from one run to the next.
  stock::StockReportScreens().StockVariance = [](bool pSendMail) {
    return Unattended("Stock variance", [pSendMail](TStockTakeViewF& f) { return f.EmailStockMovement(pSendMail); });
  };
  stock::StockReportScreens().PriceVariance = [](bool pSendMail) {
    return Unattended("Price variance", [pSendMail](TStockTakeViewF& f) { return f.EmailPriceMovement(pSendMail); });
  };
}

}  // namespace stockcounts
