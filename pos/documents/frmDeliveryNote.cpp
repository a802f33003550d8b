/*
 * Prints a sale as a delivery note or picking slip, on A4 or on slip paper, after a dialog in
 * which address, notes, layout and copies are settled. LoadDocument turns the sale's rows into an
 * RDocument; Print_Document feeds its lines to the chosen layout as one data source and answers
 * the heading fields through a callback that reads the dialog's widgets. The layouts are built in
 * code and saved as template files, which take their place when present. A caller's fType and
 * fOpentableID must be set after construction, since FormCreate resets both, and before FormShow,
 * which reads them.
 */
#include "pos/documents/frmDeliveryNote.h"
#include "pos/documents/DocumentFooters.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReprintU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace delivery {

// A sale is looked up in OPENTABLETEMP first and in OPENTABEL only when it is not there. The flag
// current then keeps both line tables on the same side, so links of one are never joined with
// products of the other. With the id in neither table the result comes back with Found false and
// no lines.
RDocument LoadDocument(const QSqlDatabase& db, int openTableId) {
  RDocument d;
  d.OpenTableID = openTableId;
  bool current = true;
  QSqlQuery h = ExecSql(db, "select OPENTABLEID, INVDATESTAMP from OPENTABLETEMP where OPENTABLEID = ?", {openTableId});
  if (!h.next()) {
    current = false;
    h = ExecSql(db, "select OPENTABLEID, INVDATESTAMP from OPENTABEL where OPENTABLEID = ?", {openTableId});
    if (!h.next()) return d;
  }
  d.Found = true;
  d.InvoiceDate = h.value(1).toDateTime().toString("dd/MM/yyyy hh:mm:ss");
  const QString links = current ? "SOLDLINKSTEMP" : "SOLDLINKS";
  // Table names cannot be bound as parameters, so these fixed words are put into the statement as
  // text, while the id stays a parameter. Rows named "rounding", in whatever case, are left out.
  // coalesce keeps rows whose name is null: without it the comparison would be unknown and the row
  // would drop out.
  const QString sold = current ? "PRODUCTSSOLDTEMP" : "PRODUCTSSOLD";
  // The product's first item code: stock code, part number, bar code, cost code, then any other kind.
  QSqlQuery q = ExecSql(
      db,
      QString("select (select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = s.PRODUCTID order by case b.TYPE "
              "when 'Stock C' then 0 when 'Part N' then 1 when 'Bar C' then 2 when 'Cost C' then 3 else 4 end, "
              "b.BARCODEID), l.QUANTITY, s.PRODUCTNAME, l.TOTAL from %1 l join %2 s on s.PRODUCTSSOLDID = "
              "l.PRODUCTSSOLDID where l.OPENTABLEID = ? and lower(coalesce(s.PRODUCTNAME, '')) <> 'rounding' "
              "order by l.PSLINKID")
          .arg(links, sold),
      {openTableId});
  while (q.next()) {
    RItemLine l;
    l.ItemCode = q.value(0).toString();
    l.Quantity = q.value(1).toDouble();
    l.ProductName = q.value(2).toString();
    // TOTAL is the amount of the whole line, so the unit price is worked out from it: 30.00 for a
    // quantity of 4 gives 7.50.
    l.Amount = Currency::FromVariant(q.value(3));
    // A line of quantity 0 has no unit price to show.
    if (l.Quantity != 0) l.Unit = Currency::FromDouble(l.Amount.ToDouble() / l.Quantity);
    d.Lines.push_back(l);
  }
  return d;
}

// Builds the sender's block from company fields. Optional fields vanish together with their
// caption when blank or "N\A", while street, city and postal code take a line even when empty.
// With "12" as CoRegNo and "N\A" as VatRegNo the block starts "Company Reg No 12" and has no VAT
// line. The field reader is passed in, so the function needs no main form.
QString CompanyAddress(const std::function<QString(const QString&)>& field, bool zambia) {
  const QString crlf = QStringLiteral("\r\n");
  const auto set = [](const QString& v) { return !v.trimmed().isEmpty() && v != QLatin1String("N\\A"); };
  QString s;
  const QString coReg = field("CoRegNo");
  if (set(coReg)) s += "Company Reg No " + coReg + crlf;
  const QString vat = field("VatRegNo");
  if (set(vat)) s += (zambia ? "TPIN: " : "VAT Reg No ") + vat + crlf;
  for (const char* f : {"LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3"}) {
    const QString v = field(f);
    if (set(v)) s += v + crlf;
  }
  s += field("PhysicalAddress") + crlf;
  const QString building = field("Building");
  if (set(building)) s += building + crlf;
  s += field("CityPH") + crlf;
  s += field("PostalCodePH") + crlf;
  for (auto [caption, name] : {std::pair{"TEL ", "Tel"}, std::pair{"FAX ", "Fax"}, std::pair{"CELL ", "Cell"}}) {
    const QString v = field(name);
    if (set(v)) s += caption + v + crlf;
  }
  s += field("email");
  return s;
}

namespace {

platform::ReportObject& Memo(ReportBand& b, const QString& name, double left, double top, double width,
                             double height, const QString& text, bool bold = false,
                             ReportHAlign align = ReportHAlign::Left, double size = 9) {
  platform::ReportObject& o = b.AddMemo(name, left, top, width, height, text);
  o.font.pointSize = size;
  o.font.bold = bold;
  o.hAlign = align;
  return o;
}

}  // namespace

// The bracketed names form a contract: heading fields must be answered by
// DeliveryNoteUserDataasetGetValue, row fields must be columns of the rows made in Print_Document,
// and totalAmount is the variable set there. Renaming one side alone leaves the field without its
// value.
platform::Report A4Layout() {
  platform::Report r;
  r.name = "frxDeliveryNote";
  r.jobTitle = "DeliveryNote";
  r.page.width = 210;
  r.page.height = 297;
  ReportBand& t = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 78);
  Memo(t, "Title", 120, 0, 70, 9, "[Title]", true, ReportHAlign::Right, 16);
  Memo(t, "from", 0, 0, 110, 7, "[from]", true, ReportHAlign::Left, 12);
  Memo(t, "fromAddress", 0, 8, 95, 40, "[fromAddress]");
  Memo(t, "addressHeader", 100, 12, 90, 5, "[addressHeader]", true);
  Memo(t, "address", 100, 18, 90, 30, "[address]");
  Memo(t, "DocNoCaption", 0, 52, 45, 5, "Document Number", true);
  Memo(t, "OrderCaption", 50, 52, 45, 5, "Order Number", true);
  Memo(t, "DateCaption", 100, 52, 45, 5, "Document Date", true);
  Memo(t, "invoiceNumber", 0, 58, 45, 5, "[invoiceNumber]");
  Memo(t, "orderNumber", 50, 58, 45, 5, "[orderNumber]");
  Memo(t, "invoiceDate", 100, 58, 60, 5, "[invoiceDate]");
  Memo(t, "notes", 0, 65, 190, 10, "[notes]");
  ReportBand& h = r.AddBand("PageHeader1", ReportBandType::PageHeader, 7);
  Memo(h, "hCode", 0, 1, 35, 5, "Item Code", true);
  Memo(h, "hQty", 36, 1, 20, 5, "Quantity", true, ReportHAlign::Right);
  Memo(h, "hDesc", 60, 1, 95, 5, "Item Description", true);
  Memo(h, "hAmount", 156, 1, 34, 5, "Amount", true, ReportHAlign::Right);
  ReportBand& d = r.AddBand("MasterData1", ReportBandType::MasterData, 6);
  d.dataSource = "frxDBDataset1";
  Memo(d, "ItemCode", 0, 0, 35, 5, "[ItemCode]");
  Memo(d, "QUANTITY", 36, 0, 20, 5, "[QUANTITY]", false, ReportHAlign::Right);
  Memo(d, "PRODUCTNAME", 60, 0, 95, 5, "[PRODUCTNAME]");
  Memo(d, "AMOUNT", 156, 0, 34, 5, "[AMOUNT]", false, ReportHAlign::Right);
  ReportBand& s = r.AddBand("ReportSummary1", ReportBandType::Summary, 20);
  Memo(s, "termsAndConditions", 0, 2, 130, 15, "[termsAndConditions]", false, ReportHAlign::Left, 8);
  Memo(s, "TotalLine", 130, 2, 60, 6, "Total: [totalAmount]", true, ReportHAlign::Right);
  ReportBand& f = r.AddBand("PageFooter1", ReportBandType::PageFooter, 22);
  Memo(f, "DeliveredBy", 0, 2, 120, 5, "Delivered By _________________________");
  Memo(f, "ReceivedBy", 0, 9, 120, 5, "Received By _________________________");
  Memo(f, "DateLine", 0, 16, 120, 5, "Date _________________________");
  return r;
}

// Describes the same document for a paper roll, with the same field names as A4Layout, so both
// take the same data sources. The signature lines are in the summary here, since a continuous page
// has no fixed foot.
platform::Report SlipLayout() {
  platform::Report r;
  r.name = "frxSlipReport";
  r.jobTitle = "DeliverySlip";
  r.page.width = 74.1;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 3;
  r.page.topMargin = r.page.bottomMargin = 2;
  // Usable width: 74.1 less margins of 3 on both sides leaves 68.1, taken as 68. The amount column
  // ends there too, 53 + 15.
  const double w = 68;
  ReportBand& t = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 70);
  Memo(t, "Title", 0, 0, w, 7, "[Title]", true, ReportHAlign::Center, 12);
  Memo(t, "from", 0, 8, w, 5, "[from]", true, ReportHAlign::Center, 10);
  Memo(t, "fromAddress", 0, 14, w, 10, "[fromAddress]", false, ReportHAlign::Left, 7);
  Memo(t, "addressHeader", 0, 26, w, 4, "[addressHeader]", true, ReportHAlign::Left, 8);
  Memo(t, "address", 0, 31, w, 8, "[address]", false, ReportHAlign::Left, 8);
  Memo(t, "DocNo", 0, 41, w, 4, "Document Number [invoiceNumber]", false, ReportHAlign::Left, 8);
  Memo(t, "OrderNo", 0, 46, w, 4, "Order Number [orderNumber]", false, ReportHAlign::Left, 8);
  Memo(t, "DocDate", 0, 51, w, 4, "Document Date [invoiceDate]", false, ReportHAlign::Left, 8);
  Memo(t, "notes", 0, 57, w, 8, "[notes]", false, ReportHAlign::Left, 8);
  ReportBand& h = r.AddBand("Header1", ReportBandType::Header, 5);
  Memo(h, "hCount", 0, 0, 12, 4, "Count", true, ReportHAlign::Left, 8);
  Memo(h, "hQty", 13, 0, 10, 4, "Qty", true, ReportHAlign::Right, 8);
  Memo(h, "hDesc", 25, 0, 43, 4, "Item Description", true, ReportHAlign::Left, 8);
  ReportBand& d = r.AddBand("MasterData1", ReportBandType::MasterData, 9);
  d.dataSource = "frxDBDataset1";
  d.header = "Header1";
  Memo(d, "ItemCode", 0, 0, w, 4, "C: [ItemCode]", false, ReportHAlign::Left, 8);
  Memo(d, "QUANTITY", 13, 4, 10, 4, "[QUANTITY]", false, ReportHAlign::Right, 8);
  Memo(d, "PRODUCTNAME", 25, 4, 28, 4, "[PRODUCTNAME]", false, ReportHAlign::Left, 8);
  Memo(d, "AMOUNT", 53, 4, 15, 4, "[AMOUNT]", false, ReportHAlign::Right, 8);
  ReportBand& s = r.AddBand("ReportSummary1", ReportBandType::Summary, 36);
  Memo(s, "TotalLine", 0, 1, w, 5, "Total: [totalAmount]", true, ReportHAlign::Right, 9);
  Memo(s, "termsAndConditions", 0, 7, w, 6, "[termsAndConditions]", false, ReportHAlign::Left, 7);
  Memo(s, "CompletedBy", 0, 15, w, 4, "Completed By ______________________", false, ReportHAlign::Left, 8);
  Memo(s, "ReceivedBy", 0, 21, w, 4, "Received By ______________________", false, ReportHAlign::Left, 8);
  Memo(s, "DateLine", 0, 27, w, 4, "Date ______________________", false, ReportHAlign::Left, 8);
  return r;
}

}  // namespace delivery

// ---- the dialog ----

TfrmDelivery::TfrmDelivery(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmDelivery");
  setWindowTitle("Confirm");
  SetPosition(poOwnerFormCenter);
  resize(620, 560);
  auto* v = new QVBoxLayout(this);
  lbHeading = new QLabel(this);
  QFont big = lbHeading->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  lbHeading->setFont(big);
  v->addWidget(lbHeading);
  lbClientName = new QLabel("Delivery Address For:", this);
  memDeliveryAddress = new QPlainTextEdit(this);
  memDeliveryAddress->setObjectName("memDeliveryAddress");
  lbNotes = new QLabel("Notes:", this);
  memNotes = new QPlainTextEdit(this);
  memNotes->setObjectName("memNotes");
  v->addWidget(lbClientName);
  v->addWidget(memDeliveryAddress, 1);
  v->addWidget(lbNotes);
  v->addWidget(memNotes, 1);
  auto* options = new QHBoxLayout;
  cbSlipReport = new QCheckBox("Slip", this);
  cbA4 = new QCheckBox("A4", this);
  cbPreview = new QCheckBox("Preview", this);
  edtCopies = new QLineEdit("1", this);
  edtCopies->setObjectName("edtCopies");
  edtCopies->setMaximumWidth(60);
  options->addWidget(cbSlipReport);
  options->addWidget(cbA4);
  options->addWidget(cbPreview);
  options->addWidget(new QLabel("Copies", this));
  options->addWidget(edtCopies);
  options->addStretch(1);
  v->addLayout(options);
  auto* buttons = new QHBoxLayout;
  AdvGlowButton2 = new TAdvGlowButton("Print", this);
  Button1 = new TAdvGlowButton("Design", this);
  AdvGlowButton1 = new TAdvGlowButton("Exit", this);
  for (TAdvGlowButton* b : {AdvGlowButton2, Button1, AdvGlowButton1}) {
    b->setMinimumSize(110, 44);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  SetCancelButton(AdvGlowButton1);
  // The two layouts exclude each other.
  connect(cbSlipReport, &QCheckBox::toggled, this, [this](bool on) { cbA4->setChecked(!on); });
  // The pair cannot loop: ticking A4 clears the slip box, whose signal sets A4 to true again,
  // which is no change and emits nothing. It also means that clearing one box ticks the other.
  connect(cbA4, &QCheckBox::toggled, this, [this](bool on) { cbSlipReport->setChecked(!on); });
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(Button1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
  });
  FormCreate();
}

QString TfrmDelivery::TemplateFolder() const {
  return QDir(MainForm ? MainForm->theApplocation : QString()).filePath("reports/pickingDelivery");
}
QString TfrmDelivery::SlipTemplateFile() const { return TemplateFolder() + "/PickingDeliverySlip.fr3"; }
QString TfrmDelivery::A4TemplateFile() const { return TemplateFolder() + "/PickingDeliveryA4.fr3"; }

void TfrmDelivery::FormCreate() {
  fType = "delivery";
  fOpentableID = 0;
  fClientID = 0;
  cbSlipReport->setChecked(true);
  try {
    // The templates are written only when the folder is made here. An existing folder is left
    // alone, so changed templates survive and deleted ones are not put back; ChosenLayout then
    // prints the built-in layout.
    if (!QFileInfo(TemplateFolder()).isDir() && QDir().mkpath(TemplateFolder())) {
      delivery::SlipLayout().SaveLayout(SlipTemplateFile());
      delivery::A4Layout().SaveLayout(A4TemplateFile());
    }
  } catch (const std::exception&) {
    // The built-in layouts are used when their files cannot be written.
  }
}

void TfrmDelivery::FormShow() {
  platform::Registry reg;
  cbPreview->setChecked(reg.ReadBool("PickingSlip", "Preview", false));
  cbA4->setChecked(reg.ReadBool("PickingSlip", "PrintA4", false));
  // Read after PrintA4, so the slip setting has the last word, as each box turns the other over.
  // With nothing stored the slip is ticked; PrintA4 and PrintSlip both stored as true also end
  // with the slip.
  cbSlipReport->setChecked(reg.ReadBool("PickingSlip", "PrintSlip", true));
  edtCopies->setText(reg.ReadString("PickingSlip", "Copies", "1"));
  const bool picking = fType == QLatin1String("picking");
  lbClientName->setVisible(!picking);
  memDeliveryAddress->setVisible(!picking);
  if (picking) {
    lbClientName->setText("Notes");
    lbHeading->setText("Picking Slip, add notes below");
  } else {
    lbHeading->setText("Delivery Note, please confirm client details");
  }
  memDeliveryAddress->clear();
  memNotes->clear();
  fOrderNumber.clear();
  try {
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery t = ExecSql(db, "select first 1 ORDERNUMBER, CLIENTID from CLIENTTRANS where OPENTABLEID = ?", {fOpentableID});
    if (!t.next()) {
      fClientID = 0;
      return;
    }
    fOrderNumber = t.value(0).toString();
    fClientID = t.value(1).toInt();
    QSqlQuery c = ExecSql(db,
                          "select COMPANY, FIRSTNAME, LASTNAME, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, CELL, "
                          "TEL from CLIENTDETAILS where CLIENTID = ?",
                          {fClientID});
    if (!c.next()) return;
    const auto s = [&c](int i) { return c.value(i).toString(); };
    // This label is also the source of addressHeader, so its caption is printed. With company
    // "Shop" and no names, trimming gives "Delivery Address For: Shop".
    if (!picking)
      lbClientName->setText("Delivery Address For: " + (s(0) + " " + s(1) + " " + s(2)).trimmed());
    // Building takes a line only when filled in; the other fields keep theirs when empty, and the
    // Cell and Tel captions stand even without a number. The user can still change the text, and
    // the print takes what the memo then holds.
    QString address = s(3) + "\r\n";
    if (!s(4).trimmed().isEmpty()) address += s(4) + "\r\n";
    address += s(5) + "\r\n" + s(6) + "\r\n" + "Cell: " + s(7) + "\r\n" + "Tel: " + s(8);
    memDeliveryAddress->setPlainText(address);
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The client of this document could not be read.\n" + QString::fromUtf8(e.what()));
  }
}

void TfrmDelivery::FormClose() {
  platform::Registry reg;
  reg.WriteBool("PickingSlip", "Preview", cbPreview->isChecked());
  reg.WriteBool("PickingSlip", "PrintSlip", cbSlipReport->isChecked());
  reg.WriteBool("PickingSlip", "PrintA4", cbA4->isChecked());
  reg.WriteString("PickingSlip", "Copies", edtCopies->text());
}

// Answers the layouts' heading fields while the report is prepared. Names are compared without
// regard to case, and an unknown name gives an empty value. Address, notes and address header come
// live from the widgets, whereas fInvoiceNumber and fInvoiceDate must have been set by
// Print_Document before.
QVariant TfrmDelivery::DeliveryNoteUserDataasetGetValue(const QString& name) const {
  const auto is = [&name](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  if (is("Title")) return fType == QLatin1String("picking") ? "Picking Slip" : "Delivery Note";
  if (is("addressHeader")) return lbClientName->text();
  if (is("address")) return memDeliveryAddress->toPlainText();
  if (is("notes")) return memNotes->toPlainText();
  const auto company = [](const QString& f) {
    try {
      return MainForm ? MainForm->Get_CompInfo(f) : QString();
    } catch (const std::exception&) {
      return QString();
    }
  };
  if (is("from")) return company("Company");
  if (is("fromAddress")) return delivery::CompanyAddress(company, MainForm && MainForm->ZAR_Active);
  if (is("invoiceNumber")) return fInvoiceNumber;
  if (is("orderNumber")) return fOrderNumber;
  if (is("invoiceDate")) return fInvoiceDate;
  if (is("termsAndConditions")) {
    // The terms are the delivery note footer that the "Print options" dialog edits; picking slips
    // print the same text.
    return footers::FooterText(
        footers::FooterPath(MainForm ? MainForm->theApplocation : QString(), footers::fkDeliveryNote));
  }
  return {};
}

// "3" gives 3; empty text and text that is no whole number, such as "2x", give 1. Zero and
// negative numbers pass through, and Print_Document then sends nothing to the printer.
int TfrmDelivery::CopiesOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 1;
  bool ok = false;
  const int n = t.toInt(&ok);
  return ok ? n : 1;
}

// The template is read again for each print, so a changed file takes effect at the next one.
// Without a file the built-in layout is used.
platform::Report TfrmDelivery::ChosenLayout() const {
  const bool slip = cbSlipReport->isChecked();
  platform::Report r = slip ? delivery::SlipLayout() : delivery::A4Layout();
  const QString file = slip ? SlipTemplateFile() : A4TemplateFile();
  if (QFileInfo::exists(file)) {
    try {
      r.LoadLayout(file);
    } catch (const std::exception& e) {
      // A damaged template file: the built-in layout prints, and the log says which file was left alone.
      qWarning().noquote() << "The delivery note template" << file << "was not read, the built-in layout prints:"
                           << QString::fromStdString(e.what());
    }
  }
  return r;
}

// Reads the sale, fills the report and previews or prints it. When there is nothing to print or a
// step fails it tells the user why and returns false before SetModalResult, so the dialog stays
// open for another try.
bool TfrmDelivery::Print_Document(int pOpenTableID, bool pPreview, int pCopies) {
  delivery::RDocument doc;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    doc = delivery::LoadDocument(dmDBConnection->QueltoDBConnection.Db(), pOpenTableID);
  } catch (const std::exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The document could not be read. Please try again.\n" + QString::fromUtf8(e.what()));
    return false;
  }
  if (!doc.Found) {
    platform::ShowMessage("Document number was not found");
    return false;
  }
  fInvoiceNumber = QString::number(doc.OpenTableID);
  fInvoiceDate = doc.InvoiceDate;
  if (doc.Lines.empty()) {
    platform::ShowMessage("There is no info for this document");
    return false;
  }
  platform::ReportListDataSource items;
  Currency sum;
  for (const delivery::RItemLine& l : doc.Lines) {
    // The total is added up from the printed lines, so it leaves out the rounding rows that
    // LoadDocument skips.
    sum += l.Amount;
    // TOTAL carries the unit price and AMOUNT that of the whole line. The built-in layouts show no
    // TOTAL, but a template can. Quantity is written with up to ten significant digits and no
    // trailing zeros: 2 prints as "2", 1.25 as "1.25".
    items.AddRow({{"ItemCode", l.ItemCode},
                  {"QUANTITY", QString::number(l.Quantity, 'g', 10)},
                  {"PRODUCTNAME", l.ProductName},
                  {"TOTAL", l.Unit ? l.Unit->Format(2) : QString()},
                  {"AMOUNT", l.Amount.Format(2)}});
  }
  platform::ReportCallbackDataSource values;
  values.onValue = [this](const QString& name) { return DeliveryNoteUserDataasetGetValue(name); };
  platform::Report layout = ChosenLayout();
  // The layout gets pointers to these locals, so both must live until Prepare has run; they are
  // declared before it and therefore outlive it.
  layout.SetDataSource("frxDBDataset1", &items);
  layout.SetDataSource("DeliveryNoteUserDataaset", &values);
  layout.SetVariable("totalAmount", sum.Format(2));
  try {
    LastPages = layout.Prepare();
    if (pPreview) {
      reprint::PreviewPages(LastPages);
      // A preview sets no modal result, so the dialog stays open and the user can print
      // afterwards.
      return true;
    }
    if (pCopies > 0) {
      QString printer = layout.printerName;
      if (cbSlipReport->isChecked()) {
        int index = -1;
        QString system;
        // A slip goes to the printer set up under "slip_p" when that gives an index within
        // ListBox1; otherwise, and for A4, the layout's own printer is used.
        if (MainForm && MainForm->getOverloadedPrinterIndex(index, "slip_p", system) && index >= 0 &&
            index < MainForm->ListBox1.size())
          printer = MainForm->ListBox1[index];
      }
      reprint::PrintPages(LastPages, printer, pCopies, fType == QLatin1String("picking") ? "PickingSlip" : "DeliveryNote");
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("The document could not be printed.\n" + QString::fromUtf8(e.what()));
    return false;
  }
  SetModalResult(platform::mrOk);
  return true;
}

void TfrmDelivery::AdvGlowButton2Click() {
  // The result is not needed here, since Print_Document shows its own messages and sets the modal
  // result itself.
  Print_Document(fOpentableID, cbPreview->isChecked(), CopiesOf(edtCopies->text()));
}

void TfrmDelivery::Button1Click() { TMainForm::ScreenNotAvailable("Report designer"); }
