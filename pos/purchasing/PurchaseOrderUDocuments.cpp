// The purchase order's documents: the request for quote or purchase order previewed and e-mailed as PDF,
// the processing lines exported as CSV, and labels printed for them.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/PurchasingWidgets.h"
#include "pos/stockservices/ProductLabels.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace purchasing {

namespace {

QString Trimmed(const QVariant& v) { return v.toString().trimmed(); }

void AppendLine(QString& block, const QString& line) {
  if (line.trimmed().isEmpty()) return;
  block += QStringLiteral("\r\n") + line;
}

platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text, double points = 9, bool bold = false) {
  platform::ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.font.pointSize = points;
  o.font.bold = bold;
  return o;
}

// A caption that is never read as a field.
platform::ReportObject& Caption(platform::ReportBand& band, const QString& name, double left, double top,
                                double width, const QString& text, bool bold = true) {
  platform::ReportObject& o = Text(band, name, left, top, width, 5, text, 9, bold);
  o.allowExpressions = false;
  return o;
}

struct RColumn {
  const char* Heading;
  const char* Field;
  double Width;
  bool Right;
};
const RColumn kColumns[] = {{"Description", "DESCRIPTION", 62, false}, {"Item Code", "ITEMCODE", 26, false},
                            {"QTY", "QTY", 14, true},                  {"Unit", "UNIT", 12, false},
                            {"Pack\nSize", "PACK", 14, true},          {"Unit Cost", "UNITCOST", 22, true},
                            {"VAT", "VAT", 20, true},                  {"Total", "TOTAL", 20, true}};

QString QuantityText(double v) { return QString::number(v, 'g', 12); }

}  // namespace

QString CompanyBlock(const std::function<QString(const QString&)>& pCompInfo) {
  QString block = pCompInfo(QStringLiteral("Company"));
  for (const char* field : {"CoRegNo", "VatRegNo", "LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3",
                            "PhysicalAddress", "Building", "CityPH", "PostalCodePH"})
    AppendLine(block, pCompInfo(QLatin1String(field)));
  const std::pair<const char*, const char*> labelled[] = {
      {"TEL: ", "Tel"}, {"FAX: ", "Fax"}, {"CELL: ", "cell"}, {"eMail: ", "email"}};
  for (const auto& [label, field] : labelled) {
    const QString value = pCompInfo(QLatin1String(field));
    if (!value.trimmed().isEmpty()) AppendLine(block, QLatin1String(label) + value);
  }
  return block;
}

RSupplierBlocks ReadSupplierBlocks(const QSqlDatabase& db, int pSupplierID, const QString& pListName) {
  QSqlQuery q = ExecSql(db,
                        "select COMPANYNAME, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, VATREGNO, WEBADD, EMAIL, "
                        "CONTACT from SUPPLIER where SUPPLIERID = ?",
                        {pSupplierID});
  if (!q.next() || Trimmed(q.value(0)).isEmpty()) return {pListName, pListName};
  RSupplierBlocks b;
  b.Supplier = q.value(0).toString();
  for (int i = 1; i <= 4; ++i) AppendLine(b.Supplier, q.value(i).toString());
  if (!Trimmed(q.value(5)).isEmpty()) AppendLine(b.Supplier2, QStringLiteral("VAT: ") + q.value(5).toString());
  for (int i = 6; i <= 8; ++i) AppendLine(b.Supplier2, q.value(i).toString());
  return b;
}

QString SupplierEmail(const QSqlDatabase& db, int pSupplierID) {
  QSqlQuery q = ExecSql(db, "select EMAIL from SUPPLIER where SUPPLIERID = ?", {pSupplierID});
  return q.next() ? Trimmed(q.value(0)) : QString();
}

RDocumentHeader ReadDocumentHeader(const QSqlDatabase& db, int pBookOutID) {
  QSqlQuery q = ExecSql(db,
                        "select REFERENCE, STATUS, CREDIT, REFERENCE_OTHER, DATECREATED, COST_TOTAL, VAT_TOTAL "
                        "from BOOKOUT where BOOKOUTID = ?",
                        {pBookOutID});
  RDocumentHeader h;
  if (!q.next()) return h;
  h.Found = true;
  h.Reference = q.value(0).toString();
  h.Status = q.value(1).toString();
  h.Credit = q.value(2).toString();
  h.ReferenceOther = q.value(3).toString();
  h.Created = q.value(4).toDateTime();
  h.CostTotal = Currency::FromVariant(q.value(5));
  h.VatTotal = Currency::FromVariant(q.value(6));
  return h;
}

QString GroupedMoney(const Currency& pValue) {
  QString text = pValue.Format(2);
  const bool negative = text.startsWith(u'-');
  if (negative) text.remove(0, 1);
  const qsizetype point = text.indexOf(u'.');
  for (qsizetype at = (point < 0 ? text.size() : point) - 3; at > 0; at -= 3) text.insert(at, u',');
  return negative ? u'-' + text : text;
}

platform::PreparedReport PreparePurchaseDocument(const RPurchaseDocument& pDocument, const TClientDataSet& pLines) {
  platform::Report report;
  report.name = QStringLiteral("PurchaseOrder");
  report.jobTitle = pDocument.Title;

  platform::ReportBand& title = report.AddBand("ReportTitle", ReportBandType::ReportTitle, 78);
  Text(title, "CompanyName", 100, 0, 90, 30, "[CompanyName]").hAlign = ReportHAlign::Right;
  Caption(title, "SupplierCaption", 0, 0, 90, "Supplier");
  Text(title, "SupplierMemo", 0, 6, 90, 24, "[Supplier]");
  Text(title, "Supplier2Memo", 100, 32, 90, 20, "[Supplier2]").hAlign = ReportHAlign::Right;
  const char* const pairs[][3] = {{"PO Number", "PONumber", "[REFERENCE]"},
                                  {"Date", "PODate", "[DATECREATED]"},
                                  {"Status", "POStatus", "[STATUS]"},
                                  {"Credit", "POCredit", "[CREDIT]"},
                                  {"Reference", "POReference", "[REFERENCE_OTHER]"}};
  double top = 36;
  for (const auto& [caption, name, field] : pairs) {
    Caption(title, QString(name) + "Caption", 0, top, 25, caption);
    Text(title, name, 26, top, 64, 5, field);
    top += 6;
  }
  Text(title, "ReportTitle", 0, 68, 190, 8, "[reporttitle]", 14, true).hAlign = ReportHAlign::Center;

  platform::ReportBand& header = report.AddBand("PageHeader", ReportBandType::PageHeader, 10);
  header.frame.sides = platform::FrameBottom;
  platform::ReportBand& rows = report.AddBand("frxPODBDataset", ReportBandType::MasterData, 5.5);
  rows.dataSource = QStringLiteral("frxPODBDataset");
  double left = 0;
  for (const RColumn& c : kColumns) {
    platform::ReportObject& h = Caption(header, QStringLiteral("Head") + c.Field, left, 0.5, c.Width - 1, c.Heading);
    h.height = 9;
    platform::ReportObject& d = Text(rows, QStringLiteral("Line") + c.Field, left, 0.5, c.Width - 1, 4.5,
                                     QStringLiteral("[%1]").arg(c.Field), 8);
    if (c.Right) h.hAlign = d.hAlign = ReportHAlign::Right;
    left += c.Width;
  }

  platform::ReportBand& summary = report.AddBand("Summary", ReportBandType::Summary, 22);
  summary.frame.sides = platform::FrameTop;
  const char* const totals[][3] = {{"Total Excl VAT", "TotalExcl", "[TOTALEXCL]"},
                                   {"VAT", "TotalVAT", "[TOTALVAT]"},
                                   {"Order Total Inc VAT", "TotalInc", "[TOTALINC]"}};
  top = 1;
  for (const auto& [caption, name, field] : totals) {
    Caption(summary, QString(name) + "Caption", 110, top, 50, caption).hAlign = ReportHAlign::Right;
    Text(summary, name, 160, top, 30, 5, field).hAlign = ReportHAlign::Right;
    top += 6;
  }

  const RDocumentHeader& h = pDocument.Header;
  const bool cost = pDocument.ShowCost;
  report.SetVariable("CompanyName", pDocument.CompanyName);
  report.SetVariable("Supplier", pDocument.Supplier);
  report.SetVariable("Supplier2", pDocument.Supplier2);
  report.SetVariable("reporttitle", pDocument.Title);
  report.SetVariable("showcost", cost ? QStringLiteral("yes") : QStringLiteral("no"));
  report.SetVariable("REFERENCE", h.Reference);
  report.SetVariable("DATECREATED", QLocale::c().toString(h.Created, QStringLiteral("dd/MM/yyyy hh:mm")));
  report.SetVariable("STATUS", h.Status);
  report.SetVariable("CREDIT", h.Credit);
  report.SetVariable("REFERENCE_OTHER", h.ReferenceOther);
  report.SetVariable("TOTALEXCL", GroupedMoney(cost ? h.CostTotal - h.VatTotal : Currency()));
  report.SetVariable("TOTALVAT", GroupedMoney(cost ? h.VatTotal : Currency()));
  report.SetVariable("TOTALINC", GroupedMoney(cost ? h.CostTotal : Currency()));

  const auto value = [&pLines](int row, const char* field) {
    const int i = pLines.FieldIndex(QLatin1String(field));
    return i < 0 ? QVariant() : pLines.Value(row, i);
  };
  platform::ReportListDataSource lines;
  for (int row = 0; row < pLines.RecordCount(); ++row) {
    const double cases = value(row, "CASESIZE").toDouble();
    const double qty = value(row, "QTY").toDouble();
    const Currency unitCost = Currency::FromVariant(value(row, "UNITCOST"));
    const Currency itemVat = Currency::FromVariant(value(row, "ITEMVAT"));
    // Without a pack size the line counts single units.
    const Currency units = Currency::FromDouble(cases > 0 ? cases * qty : qty);
    lines.AddRow({{"DESCRIPTION", value(row, "INVDESCRIPTION")},
                  {"ITEMCODE", value(row, "ITEMCODE")},
                  {"QTY", QuantityText(qty)},
                  {"UNIT", value(row, "UNIT")},
                  {"PACK", QuantityText(cases == 0 ? 1 : cases)},
                  {"UNITCOST", (cost ? unitCost : Currency()).Format(2)},
                  {"VAT", (units * itemVat).Format(3)},
                  {"TOTAL", GroupedMoney(units * unitCost)}});
  }
  report.SetDataSource("frxPODBDataset", &lines);
  return report.Prepare();
}

QString PurchaseOrderPdfName(const QString& pTempFolder, const QDateTime& pNow) {
  return pTempFolder + QStringLiteral("PurchaseOrder_") + QLocale::c().toString(pNow, QStringLiteral("ddMMyyyy_HHmmss")) +
         QStringLiteral(".pdf");
}

}  // namespace purchasing

// ---- the screen's commands ----

QMenu* TfrmPurchaseOrder::MenuNamed(QWidget* pParent, const QList<QAction*>& pActions, const QString& pCaption) {
  for (QAction* a : pActions)
    if (a->menu() && a->text() == pCaption) return a->menu();
  if (auto* bar = qobject_cast<QMenuBar*>(pParent)) return bar->addMenu(pCaption);
  if (auto* menu = qobject_cast<QMenu*>(pParent)) return menu->addMenu(pCaption);
  return nullptr;
}

void TfrmPurchaseOrder::BuildOrderButtons(QBoxLayout* pTop) {
  btnPrint = purchasing::Button("Print", tbOrders, "btnPrint");
  btnEmail = purchasing::Button("eMail", tbOrders, "btnEmail");
  pTop->addWidget(btnPrint);
  pTop->addWidget(btnEmail);
  connect(btnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(btnEmail, &QPushButton::clicked, this, [this] { EmailClick(); });
}

void TfrmPurchaseOrder::BuildProcessButtons(QBoxLayout* pButtons) {
  btnProcessPrint = purchasing::Button("Print", tbProcess, "btnProcessPrint");
  pButtons->addWidget(btnProcessPrint);
  connect(btnProcessPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
}

void TfrmPurchaseOrder::BuildDocumentMenus() {
  pmProcess->addSeparator();
  ExportCSV1 = pmProcess->addAction("Export CSV");
  QMenu* label = pmLines->addMenu("Label");
  LabelPrint1 = label->addAction("Print");
  LabelPrintSelected1 = label->addAction("Print selected items");
  connect(ExportCSV1, &QAction::triggered, this, [this] { ExportCSV1Click(); });
  connect(LabelPrint1, &QAction::triggered, this, [this] { LabelPrint1Click(false); });
  connect(LabelPrintSelected1, &QAction::triggered, this, [this] { LabelPrint1Click(true); });
}

purchasing::RSupplierBlocks TfrmPurchaseOrder::CurrentSupplierBlocks() {
  return purchasing::ReadSupplierBlocks(Db(), ListValue("SUPPLIERID").toInt(), ListValue("SUPPLIER").toString());
}

QVariant TfrmPurchaseOrder::frxPOUserDataSetGetValue(const QString& pName) {
  if (pName == QLatin1String("CompanyName"))
    return purchasing::CompanyBlock([](const QString& f) {
      // A field this store's company record lacks is left out.
      try {
        return MainForm ? MainForm->Get_CompInfo(f) : QString();
      } catch (const platform::Exception&) {
        return QString();
      }
    });
  if (pName == QLatin1String("Supplier")) return CurrentSupplierBlocks().Supplier;
  if (pName == QLatin1String("Supplier2")) return CurrentSupplierBlocks().Supplier2;
  if (pName == QLatin1String("reporttitle")) return cbReportType->currentText();
  if (pName == QLatin1String("showcost"))
    return cbReportType->currentText() == QLatin1String("Purchase Order") ? QStringLiteral("yes") : QStringLiteral("no");
  return {};
}

bool TfrmPurchaseOrder::PrepareCurrentDocument() {
  const int document = ListValue("BOOKOUTID").toInt();
  LoadProcessDetail(ListValue("REFERENCE").toString(), document);
  try {
    purchasing::RPurchaseDocument d;
    d.CompanyName = frxPOUserDataSetGetValue("CompanyName").toString();
    d.Supplier = frxPOUserDataSetGetValue("Supplier").toString();
    d.Supplier2 = frxPOUserDataSetGetValue("Supplier2").toString();
    d.Title = frxPOUserDataSetGetValue("reporttitle").toString();
    d.ShowCost = frxPOUserDataSetGetValue("showcost").toString() == QLatin1String("yes");
    d.Header = purchasing::ReadDocumentHeader(Db(), document);
    LastDocument = purchasing::PreparePurchaseDocument(d, qProcessDetail);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  return true;
}

void TfrmPurchaseOrder::PrintClick() {
  if (CurrentListRow() < 0) return;
  if (!PrepareCurrentDocument()) return;
  LastDocument.ShowPreview();
}

void TfrmPurchaseOrder::EmailClick() {
  if (CurrentListRow() < 0) {
    platform::ShowMessage("Please select Purchase Order to send");
    return;
  }
  // A document leaves the store only for those allowed to send it.
  if (!MainForm || !MainForm->CheckAccess(70, MainForm->The_UserID, true)) return;
  const QString reference = ListValue("REFERENCE").toString();
  const QString supplier = ListValue("SUPPLIER").toString();
  QString address;
  try {
    address = purchasing::SupplierEmail(Db(), ListValue("SUPPLIERID").toInt());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (!platform::Dialogs::Instance().InputQuery("Supplier", "Enter email address", address)) return;
  address = address.trimmed();
  if (address.isEmpty() &&
      platform::MessageDlg("No e mail address was entred. Would you like to send a copy of the Purchase Order to your "
                           "default provider email?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (!PrepareCurrentDocument()) return;
  const QString file = purchasing::PurchaseOrderPdfName(MainForm->TempFolder(), platform::Clock::Now());
  try {
    LastDocument.SavePdf(file);
  } catch (const std::exception&) {
    return;  // a failed export sends nothing
  }
  if (!QFile::exists(file)) return;
  if (platform::MessageDlg("Would you like to send the purchase order, REF: " + reference + " for Supplier: " + supplier +
                               " now?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->SendServerNotifyMessage(QStringLiteral("purchaseOrder"),
                                    "Purchase Order from " + MainForm->Get_CompInfo(QStringLiteral("Company")),
                                    "A purchase order was created for " + supplier + " REF: " + reference, file,
                                    QString(), QString(), QString(), address, false, false, true);
}

void TfrmPurchaseOrder::ExportCSV1Click() {
  if (!MainForm) return;
  MainForm->SelectAllRows(gridProcess);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(gridProcess, "PO Product List", false, QString()))
    MainForm->SaveCSV_FILE(QStringLiteral("PO_ProductList.csv"));
}

void TfrmPurchaseOrder::LabelPrint1Click(bool pSelectedOnly) {
  if (!MainForm) return;
  const int productField = qProcessDetail.FieldIndex("PRODUCTID");
  QList<int> selected;
  // The rows the buyer marked, in the order they were marked.
  for (int bookmark : gridProcess->SelectedRows) {
    const int row = int(qProcessDetail.VisibleBookmarks().indexOf(bookmark));
    if (row >= 0) selected << row;
  }
  if (pSelectedOnly) {
    if (selected.isEmpty()) {
      platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button \r\nand using the mouse.",
                           platform::MsgType::Information, platform::mbOK);
      return;
    }
    if (platform::MessageDlg("Print the selected labels?", platform::MsgType::Confirmation, platform::mbYesNo) !=
        platform::mrYes)
      return;
  }
  stock::RLabelGrid grid;
  try {
    const QSqlDatabase db = Db();
    const auto row = [&](int r) {
      std::optional<stock::RLabelRow> l = stock::ReadLabelRow(db, qProcessDetail.Value(r, productField).toInt());
      if (!l) {
        // A line without a product labels its own name.
        l = stock::RLabelRow{};
        l->ProductID = -1;
        l->ProductName = qProcessDetail.Value(r, qProcessDetail.FieldIndex("INVDESCRIPTION")).toString();
      }
      l->Quantity = stock::QuantityText(qProcessDetail.Value(r, qProcessDetail.FieldIndex("QTY")));
      return *l;
    };
    grid.RowCount = qProcessDetail.RecordCount();
    if (GridRow(gridProcess) >= 0) grid.Current = row(GridRow(gridProcess));
    for (int r : selected) grid.Selected << row(r);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  MainForm->PrintProductLabel(QString(), grid, !pSelectedOnly, false);
}
