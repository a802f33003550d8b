// The register's printouts: what the grid shows on the goods-received report (previewed, printed or
// saved as a PDF file), product labels of invoice lines and the supplier list.
#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/GoodsReportU.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/PurchaseProcessing.h"
#include "pos/purchasing/SupplierRep.h"
#include "pos/stockservices/ProductLabels.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using purchasing::TRegisterLayout;

namespace {
// Both a null database value and the invalid QVariant that MakeReport's field lookup returns for
// an unknown column count as null, so either comes out as the default Currency instead of going
// through the conversion.
Currency Money(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }
}  // namespace

// Builds the report from what is already on the screen, without a query: the layout from St, the
// period and the three totals as formatted text from the labels and edits, and the lines from
// GoodsData. A view must therefore have gone through ApplyLayout first, because that fills the
// period and totals through update_Totals.
TGoodsReport TGoodsRecievedForm::MakeReport() const {
  TGoodsReport report;
  const bool credit = St.CNoteS == QLatin1String("yes");
  const QString period = PeriodLabel->text();
  switch (purchasing::RegisterViews::Layout(St)) {
    case TRegisterLayout::Totals:
      report.Layout = TGoodsReport::TLayout::Totals;
      report.TitleLabel = (credit ? "Goods Received Credit Note Totals: " : "Goods Received Totals: ") + period;
      break;
    case TRegisterLayout::Headers:
      report.Layout = TGoodsReport::TLayout::Headers;
      report.TitleLabel = (credit ? "Goods Received Credit Notes : " : "Goods Received : ") + period;
      break;
    case TRegisterLayout::Lines:
      // Lines of one invoice and lines of several share the same grid layout, so Inv_DetailFlag
      // decides between them. It matters further down: OneInvoice is the only layout that gets a
      // supplier and an invoice number in its heading.
      report.Layout = St.Inv_DetailFlag ? TGoodsReport::TLayout::OneInvoice : TGoodsReport::TLayout::Lines;
      report.TitleLabel = (credit ? "Goods Received Credit Notes : " : "Goods Received : ") + period;
      break;
  }
  report.TotalLabel = TotalEdit->text();
  report.VatLabel = VatEdit->text();
  report.TotLabel = TotIncEdit->text();
  if (MainForm) report.CompLabel = MainForm->Get_CompInfo(QStringLiteral("Company"));
  // The heading comes from the current row, which stands for the whole report because all its
  // lines belong to one invoice. In the other layouts the rows can differ, so the two labels stay
  // unset.
  if (report.Layout == TGoodsReport::TLayout::OneInvoice) {
    report.SupLabel = CurrentValue("CompanyName").toString();
    report.InvLabel = CurrentValue("InvoiceNo").toString();
  }
  // The views do not all deliver the same columns. A name that GoodsData lacks gives an invalid
  // QVariant, which the conversions below turn into empty text, 0 or an empty date, so one loop
  // serves every layout.
  const auto field = [this](int row, const char* name) {
    const int f = GoodsData.FieldIndex(QString::fromLatin1(name));
    return f < 0 ? QVariant() : GoodsData.Value(row, f);
  };
  // The visible bookmarks double as row indexes for GoodsData.Value, so the report takes the rows
  // the grid shows, in that order, and leaves GoodsData's current record where it is.
  for (int row : GoodsData.VisibleBookmarks()) {
    RGoodsReportLine l;
    l.CompanyName = field(row, "CompanyName").toString();
    l.ProductName = field(row, "ProductName").toString();
    l.ProductID = field(row, "ProductID").toInt();
    l.InvoiceNo = field(row, "InvoiceNo").toString();
    l.DateReceived = field(row, "DateReceived").toDateTime();
    l.Quantity = field(row, "Quantity").toDouble();
    l.CostPrice = Money(field(row, "CostPrice"));
    l.Total = Money(field(row, "Total"));
    l.Vat = Money(field(row, "VAT"));
    l.TranType = field(row, "TranType").toString();
    l.TotInc = Money(field(row, "TotInc"));
    l.Balance = Money(field(row, "Balance"));
    report.Lines << l;
  }
  return report;
}

// One routine for three outputs: a file name saves a PDF, otherwise PrintF prints, otherwise a
// preview opens. Failures inside the try end in a message and are not passed on, and there is no
// return value, so a caller who needs the PDF has to check that the file exists, as
// SendToVosk1Click and SaveInvoicePdf do.
void TGoodsRecievedForm::PrintGoodsReceived(bool PrintF, const QString& pSaveToFile) {
  if (!dmDBConnection) return;
  if (MainForm) MainForm->RefreshAllTables();
  TGoodsReport report = MakeReport();
  // The invoice printer when one is set for the role, else the default printer; a PDF file needs none.
  if (MainForm && pSaveToFile.isEmpty()) {
    int index = -1;
    QString printer;
    if (MainForm->GetPrinterIndex(index, QStringLiteral("inv_p"), printer)) report.PrinterName = printer;
  }
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    platform::PreparedReport prepared = report.Prepare(dmDBConnection->QueltoDBConnection.Db());
    prepared.jobTitle = QStringLiteral("QueltoGoodsReceived");
    // The file name is tested first and wins over PrintF: SaveInvFile passes false and a path and
    // gets neither a preview nor paper.
    if (!pSaveToFile.isEmpty()) prepared.SavePdf(pSaveToFile);
    else if (PrintF) prepared.Print(report.PrinterName);
    else prepared.ShowPreview();
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The report could not be made."), e);
  }
}

void TGoodsRecievedForm::SaveInvFile(const QString& pFile) { PrintGoodsReceived(false, pFile); }

namespace {
// Turns grid rows into the label printer's input. Each row is looked up by its ProductID, and rows
// for which ReadLabelRow finds nothing are dropped without a message. A data set with no ProductID
// column gives an empty grid before the database is touched.
stock::RLabelGrid LabelGrid(const TClientDataSet& data, const QList<int>& rows) {
  stock::RLabelGrid grid;
  const int f = data.FieldIndex("ProductID");
  if (f < 0 || !dmDBConnection) return grid;
  dmDBConnection->MainTransaction.StartTransaction();
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  for (int row : rows)
    if (auto label = stock::ReadLabelRow(db, data.Value(row, f).toInt())) grid.Selected << *label;
  // Counts the labels found, not the rows asked for: five rows of which one has no label row give
  // 4. Current is set only when there is a first label to point to.
  grid.RowCount = int(grid.Selected.size());
  if (!grid.Selected.isEmpty()) grid.Current = grid.Selected.first();
  return grid;
}
}  // namespace

// Labels for all rows the grid shows. Any St.place other than 13 is turned away with a message,
// since labels need rows that name a product.
void TGoodsRecievedForm::Print2Click() {
  if (St.place != 13) {
    platform::ShowMessage("Only details can be printed");
    return;
  }
  if (MainForm) MainForm->PrintProductLabel(QString(), LabelGrid(GoodsData, GoodsData.VisibleBookmarks()), false, false);
}

// Same condition on St.place as Print2Click, but for the rows picked in the grid. An empty
// selection gets a hint on how to select, and a confirmation comes before anything is printed.
void TGoodsRecievedForm::PrintSelected1Click() {
  if (St.place != 13) {
    platform::ShowMessage("Only details can be printed");
    return;
  }
  if (GoodsGrid->SelectedRows.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button \r\nand using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Print the selected labels?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  if (MainForm) MainForm->PrintProductLabel(QString(), LabelGrid(GoodsData, GoodsGrid->SelectedRows), false, true);
}

// Reads the suppliers and lays them out in one go inside the try, so a failed read and a failed
// layout end in the same message.
void TGoodsRecievedForm::PrintSuppliersClick() {
  if (!dmDBConnection) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    platform::PreparedReport prepared = TSupplierRep::Prepare(TSupplierRep::Suppliers(dmDBConnection->QueltoDBConnection.Db()));
    prepared.jobTitle = QStringLiteral("QueltoSupplier");
    prepared.ShowPreview();
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The report could not be made."), e);
  }
}

// --- The supplier list ---

QList<QVariantMap> TSupplierRep::Suppliers(const QSqlDatabase& db) {
  QList<QVariantMap> list;
  QSqlQuery q = ExecSql(db, "select COMPANYNAME, VATREGNO, CONTACT, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, "
                            "PHONE, FAX, MOBILE from SUPPLIER order by COMPANYNAME");
  // The values are fetched by position, so this list must keep the order of the select's columns;
  // adding a column means changing both. Block looks the values up under exactly these spellings.
  const QStringList names = {"CompanyName", "VATRegNo", "Contact", "PhysicalAddress", "Building",
                             "CityPH",      "PostalcodePH", "Phone", "FAX",          "Mobile"};
  while (q.next()) {
    QVariantMap m;
    for (int i = 0; i < names.size(); ++i) m.insert(names[i], q.value(i).toString());
    list << m;
  }
  return list;
}

// Gives 13 lines for any supplier. An empty value still takes its line and the blank ones at the
// end are padding, so neighbouring blocks line up row by row whatever is filled in.
QStringList TSupplierRep::Block(const QVariantMap& s) {
  const auto v = [&s](const char* f) { return s.value(QString::fromLatin1(f)).toString(); };
  return {v("CompanyName"),
          "VAT: " + v("VATRegNo"),
          "Contact: " + v("Contact"),
          v("PhysicalAddress"),
          v("Building"),
          v("CityPH"),
          v("PostalcodePH"),
          QString(),
          "Tel: " + v("Phone") + "  Fax: " + v("FAX"),
          "Cel: " + v("Mobile"),
          QString(),
          QString(),
          QString()};
}

// Sets the suppliers three abreast: each data row carries up to three finished blocks as B0, B1
// and B2. Seven suppliers make three rows, the last holding only B0. An empty list gives no rows,
// and the page header is still defined.
platform::PreparedReport TSupplierRep::Prepare(const QList<QVariantMap>& pSuppliers) {
  platform::ReportListDataSource rows;
  for (qsizetype i = 0; i < pSuppliers.size(); i += 3) {
    QVariantMap row;
    for (int c = 0; c < 3 && i + c < pSuppliers.size(); ++c)
      row.insert(QString("B%1").arg(c), Block(pSuppliers[i + c]).join(QLatin1Char('\n')));
    rows.AddRow(row);
  }
  platform::Report r;
  r.name = QStringLiteral("TSupplierRep");
  r.jobTitle = QStringLiteral("QueltoSupplier");
  auto& title = r.AddBand("Title", platform::ReportBandType::PageHeader, 12);
  auto& t = title.AddMemo("TitleLabel", 0, 0, 120, 8, "Supplier list");
  // The title and the date are literal text, so expressions are switched off for them. The block
  // memos below leave the setting alone, because they depend on [B0] to [B2] being replaced.
  t.allowExpressions = false;
  t.font.pointSize = 14;
  t.font.bold = true;
  auto& d = title.AddMemo("DateLabel", 130, 0, 60, 8, platform::Clock::Now().toString("dd/MM/yyyy"));
  d.allowExpressions = false;
  d.hAlign = platform::ReportHAlign::Right;
  auto& band = r.AddBand("Detail", platform::ReportBandType::MasterData, 60);
  band.dataSource = "Suppliers";
  // The column number ties the memo to its data key: Block1 shows [B1]. Blocks are 62 wide at a
  // step of 63, so they start at 0, 63 and 126 with a gap of 1. Another column count means
  // changing this loop and the one that fills the rows together.
  for (int c = 0; c < 3; ++c) {
    auto& m = band.AddMemo(QString("Block%1").arg(c), c * 63.0, 0, 62, 60, QString("[B%1]").arg(c));
    m.font.pointSize = 8;
  }
  // The report gets only the address of the local rows, so Prepare has to run before this function
  // returns, as it does on the next line.
  r.SetDataSource("Suppliers", &rows);
  return r.Prepare();
}

// --- Openers ---

namespace purchasing {

// Opens the register as a dialog, either on its default view or, with a product name, on that
// product's lines. The name is put into ProductBox before DoFormShow, since FillLookUps keeps the
// text it finds there and selects it again in the refilled list.
void ShowGoodsRecievedModal(QWidget* pOwner, const QString& pProductName) {
  TGoodsRecievedForm form(pOwner);
  if (!pProductName.isEmpty()) {
    form.ProductBox->addItem(pProductName);
    form.ProductBox->setCurrentText(pProductName);
  }
  // DoFormShow tests COFlag before anything else and would open the cash drawer view if it were
  // set.
  form.St.COFlag = false;
  if (!pProductName.isEmpty()) {
    // The product view first, over the whole history of that product.
    form.DoFormShow();
    // Has to come after DoFormShow, which sets both dates to today. The end date stays today;
    // without a MainForm the start falls back to 1 January 2000.
    form.St.StartDate = QDateTime(MainForm ? MainForm->System_StartDate : QDate(2000, 1, 1), QTime(0, 0));
    form.Product_BoxClick();
  }
  form.ShowModal();
}

// Presets the invoice number, credit box and supplier that the form reads when it looks up an
// invoice. The modal form lives on the stack and is gone on return; the other two ways use a
// window that outlives this call.
void ShowGoodsRecievedInvoice(QWidget* pOwner, const QString& pInvoiceNo, bool pCreditNote, int pSupplierID,
                              TInvoiceOpen pHow) {
  if (pHow == TInvoiceOpen::Modal) {
    TGoodsRecievedForm form(pOwner);
    form.St.COFlag = false;
    form.InvEdit->setText(pInvoiceNo);
    // Makes InvEditGo go straight to the supplier's invoice instead of asking which search is
    // meant.
    form.St.For_suppFlag = true;
    form.CreditBox->setChecked(pCreditNote);
    // DoFormShow takes a GSID of 0 as no preset supplier, so ids of 0 or less are not passed on.
    if (pSupplierID > 0) form.St.GSID = pSupplierID;
    form.ShowModal();
    return;
  }
  if (MainForm && MainForm->Goods_Vis && GoodsRecievedForm) {
    GoodsRecievedForm->RefreshView();
    return;
  }
  const bool pPettyCash = pHow == TInvoiceOpen::PettyCash;
  auto* form = new TGoodsRecievedForm(pOwner ? pOwner->window() : nullptr);
  // Nobody keeps this pointer, so the window deletes itself when closed. The Qt::Window flag on
  // the next line makes it a window of its own even though it has a parent.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setWindowFlag(Qt::Window);
  form->St.COFlag = false;
  form->InvEdit->setText(pInvoiceNo);
  form->St.For_suppFlag = true;
  form->CreditBox->setChecked(pCreditNote);
  if (pSupplierID > 0) form->St.GSID = pSupplierID;
  if (pPettyCash) {
    form->SearchPanel->setVisible(false);
    form->AgePanel->setVisible(false);
    form->BottomPanel->setVisible(false);
    form->move(0, 0);
  }
  form->show();
  form->RefreshView();
}

// Uses a form that is never shown as the report's engine: DoFormShow fills the grid from the
// presets, then SaveInvFile prints that grid to the file. The order is fixed, because the report
// holds only what the grid holds at that moment.
bool SaveInvoicePdf(const RGoodsReceivedPdf& pPdf) {
  TGoodsRecievedForm form;
  form.St.COFlag = false;
  form.InvEdit->setText(pPdf.InvoiceNo);
  form.St.For_suppFlag = true;
  form.CreditBox->setChecked(pPdf.Credit);
  form.St.GSID = pPdf.SupplierID;
  form.DoFormShow();
  form.SaveInvFile(pPdf.File);
  // SaveInvFile returns nothing and shows its errors itself, so the result is judged by the file
  // on disk.
  return QFileInfo::exists(pPdf.File);
}

// Until this has run, calls through SaveGoodsReceivedPdf do not reach SaveInvoicePdf.
void InstallGoodsRecieved() { SaveGoodsReceivedPdf = SaveInvoicePdf; }

}  // namespace purchasing
