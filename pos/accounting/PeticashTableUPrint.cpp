// Printing the back office's book: the view on show goes to the expenses layout or, for the expense
// details, to the detail layout, its columns bound to the view's fields; printed on the invoice printer,
// previewed, or written as a PDF and a spreadsheet into the day's accounting export folder.
#include <memory>

#include "platform/Dialogs.h"
#include "platform/Spreadsheet.h"
#include "pos/accounting/MoneyReports.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/PettyReportDetails.h"
#include "pos/accounting/PettyReportU.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"

namespace {

// One column of a layout: the header label's caption (null keeps the layout's) over the item's field.
struct RBinding {
  const char* Label;
  const char* Caption;
  const char* Item;
  // A null here means the layout has no use for this column: Apply then switches off both the
  // label and the item.
  const char* Field;
};

// Carries out the bindings in order. Note that Bind takes the item and field first and the label
// after them, unlike the order in RBinding.
void Apply(TBookReport& pReport, std::initializer_list<RBinding> pBindings) {
  for (const RBinding& b : pBindings) {
    if (!b.Field) pReport.SetOff(b.Label, b.Item);
    else pReport.Bind(b.Item, b.Field, b.Label, b.Caption ? QString(b.Caption) : QString());
  }
}

// Chooses the columns by the name of the layout. The item names are only places on the page: in
// "all_cat" the item DateText prints ExpType under the heading "Type". A name that matches no
// branch changes nothing and leaves the layout as its class set it up. The field names must match
// those of the view.
void BindColumns(TBookReport& pReport, const QString& pLayout, bool pShowMethod) {
  if (pLayout == QLatin1String("all_cat")) {
    Apply(pReport, {{"DateLabel", "Type", "DateText", "ExpType"},
                    {"TypeLabel", nullptr, "TypeText", nullptr},
                    {"CatLabel", "Category", "CatText", "ExpenseCat"},
                    {"DescLabel", "Amount Excl", "DescText", "Total"},
                    {"MethodLabel", nullptr, "MethodText", nullptr},
                    {"AexclLabel", "VAT", "AExclText", "VAT"},
                    {"VatLabel", nullptr, "VATText", nullptr},
                    {"AinclLabel", nullptr, "AInclText", "TotInc"},
                    {"StatusLabel", "Status", "StatusText", "Payment"}});
  } else if (pLayout == QLatin1String("detail_cat")) {
    Apply(pReport, {{"DateLabel", "Date", "DateText", "T_Date"},
                    {"CatLabel", "Category", "CatText", "ExpenseCat"},
                    {"TypeLabel", nullptr, "TypeText", "ExpType"},
                    {"DescLabel", "Description", "DescText", "Description"},
                    {"StatusLabel", "Status", "StatusText", "Payment"}});
    // Without pShowMethod the column is neither bound nor switched off here, so it stays as the
    // report class made it.
    if (pShowMethod) Apply(pReport, {{"MethodLabel", "Method", "MethodText", "Method"}});
    Apply(pReport, {{"AexclLabel", nullptr, "AExclText", "Total"},
                    {"VatLabel", nullptr, "VATText", "VAT"},
                    {"AinclLabel", nullptr, "AInclText", "TotInc"}});
  } else if (pLayout == QLatin1String("all_goods")) {
    // Replaces the heading that MakeBookReport took from Info_label2. PrintReport also builds its
    // file names from RLabel, so this text names the saved files too.
    pReport.SetCaption("RLabel", "Creditors Expenses");
    Apply(pReport, {{"CatLabel", "Category", "CatText", "ExpenseCat"},
                    {"DescLabel", "Amount", "DescText", "TotInc"},
                    {"DateLabel", "Credit Note", "DateText", "CreditNote"},
                    {"AexclLabel", nullptr, "AExclText", nullptr},
                    {"VatLabel", nullptr, "VATText", nullptr},
                    {"AinclLabel", nullptr, "AInclText", nullptr}});
  } else if (pLayout == QLatin1String("detail_goods")) {
    pReport.SetCaption("RLabel", "Creditors Expenses");
    Apply(pReport, {{"CatLabel", "Category", "CatText", "ExpenseCat"},
                    {"DescLabel", "Supplier", "DescText", "CompanyName"},
                    {"DateLabel", "Date", "DateText", "DateReceived"},
                    {"AexclLabel", "Credit Note", "AExclText", "CreditNote"},
                    {"VatLabel", nullptr, "VATText", nullptr},
                    {"AinclLabel", nullptr, "AInclText", "TotInc"}});
  } else if (pLayout == QLatin1String("group_col")) {
    pReport.SetCaption("RLabel", "Expense details");
    Apply(pReport, {{"CatLabel", "Pay Method", "CatText", "Method"},
                    {"DescLabel", "Amount", "DescText", "Amount"},
                    {"DateLabel", "Status", "DateText", "Payment"},
                    {"AexclLabel", nullptr, "AExclText", nullptr},
                    {"VatLabel", nullptr, "VATText", nullptr},
                    {"AinclLabel", nullptr, "AInclText", nullptr}});
  } else if (pLayout == QLatin1String("all_col")) {
    pReport.SetCaption("RLabel", "Expense details");
    // The one layout printed on TPettyDetailReport; the label and item names must therefore exist
    // in that class as well as in TPettyReport.
    Apply(pReport, {{"DateLabel", "Date", "DateText", "T_Date"},
                    {"CatLabel", "Supplier", "CatText", "Supplier"},
                    {"DescLabel", "Description", "DescText", "Description"},
                    {"StatusLabel", "Method", "StatusText", "Method"},
                    {"MethodLabel", "Category", "MethodText", "ExpenseCat"},
                    {"AexclLabel", "VAT", "AExclText", "VAT"},
                    {"VatLabel", "Status", "VATText", "Payment"},
                    {"AinclLabel", "Amount", "AInclText", "Amount"}});
  }
}

}  // namespace

// Takes heading, period and totals from the screen as they stand, without calculating anything.
// The screen must therefore be up to date for the current view before this is called. The caller
// owns the report.
std::unique_ptr<TBookReport> TPeticashTableForm::MakeBookReport() {
  std::unique_ptr<TBookReport> report;
  if (print_Str == QLatin1String("all_col")) report = std::make_unique<TPettyDetailReport>();
  else report = std::make_unique<TPettyReport>();
  report->SetCaption("TitleLabel", MainForm ? MainForm->Get_CompInfo("Company") : QString());
  report->SetCaption("EDateLabel", DateLabel->text());
  // The amounts are copied as finished text, already rounded and formatted by SetTotal_Edits, so
  // the paper shows the same figures as the summary bar.
  report->SetCaption("PTotalLabel", C_Edit->text());
  report->SetCaption("VatTotalLabel", D_Edit->text());
  report->SetCaption("TotInclLabel", DifEdit->text());
  report->SetCaption("TexLabel", "CREDIT");
  report->SetCaption("VLabel", "DEBIT");
  report->SetCaption("IncLabel", "Total (Incl)");
  report->SetCaption("RLabel", Info_label2->text());
  // Must come after the captions above, because some layouts set their own RLabel and would
  // otherwise be overwritten.
  BindColumns(*report, print_Str, show_method);
  return report;
}

// PrintFlag chooses between printer and preview, but only while fSavePDF is off. With fSavePDF on,
// files are written and PrintFlag is not looked at.
void TPeticashTableForm::PrintReport(bool PrintFlag) {
  if (!Book.HasView()) {
    platform::ShowMessage("Nothing to print");
    return;
  }
  const TClientDataSet& rows = Book.CDataSet;
  // A view without rows ends silently; only the lack of any view is told to the user.
  if (rows.IsEmpty()) return;
  const std::unique_ptr<TBookReport> report = MakeBookReport();
  const platform::PreparedReport prepared = report->Prepare(rows);
  if (!fSavePDF) {
    // Only platform::Exception from printing or previewing is told here. Failures while preparing
    // the report or saving the files go on to the caller.
    try {
      if (PrintFlag) core::PrintOnInvoicePrinter(prepared);
      else prepared.ShowPreview();
    } catch (const platform::Exception& e) {
      platform::MessageDlg("The book could not be printed.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    }
    return;
  }
  // Afterwards the list holds just the files this run has written: nothing if no PDF path was
  // given, the PDF alone if no spreadsheet path was.
  SavedFiles.clear();
  // A colon is not allowed in a Windows file name, and the caption may hold one: after a click on
  // a column title, "Grid Sorted by: Date" becomes "Grid Sorted by Date".
  const QString name = report->Caption("RLabel").remove(':');
  const QString pdf = MainForm ? MainForm->ExportAccountingFiles(name + ".pdf", false) : QString();
  if (pdf.isEmpty()) return;
  prepared.SavePdf(pdf);
  SavedFiles << pdf;
  // MainForm is certain to exist here, since without it pdf would be empty and the method would
  // have returned.
  const QString xls = MainForm->ExportAccountingFiles(name + ".xls", false);
  if (xls.isEmpty()) return;
  // Excel takes sheet names of at most 31 characters, so a longer caption is cut for the sheet
  // while the file keeps the full name.
  platform::SaveSpreadsheet(xls, name.left(31), report->Sheet(rows));
  SavedFiles << xls;
}
