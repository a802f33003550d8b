#include "pos/settings/PrintingSettings.h"

#include <QtCore/QSet>
#include <memory>

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

namespace options {

namespace {

// The three switches of the default-type group, in the group's order.
constexpr const char* kDocumentRows[] = {"InvGroupCash", "InvGroupA4", "InvGroupDotMatrix"};
constexpr const char* kDocumentValues[] = {"Invoicecash", "A4Invoice", "Invdotmatrix"};

TOptionRow Held(const char* name, int page) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = TStore::Integration;
  return r;
}

}  // namespace

const QList<RPrinterSlot>& PrinterSlots() {
  // Odd registry names are the kitchens, even ones the bars; the save writes them capitalised.
  static const QList<RPrinterSlot> list{
      {"Kitchen", "Kitchen Printer 1", "KitchenEdit", "KitchenEdit_Name", "KitchenEdit_qty", "edtLocation_1", "Kitchen",
       "qty_loc_kitchen", "kitchen_p"},
      {"Kitchen", "Kitchen Printer 2", "KitchenEdit3", "KitchenEdit3_Name", "KitchenEdit3_qty", "edtLocation_2",
       "Kitchen3", "qty_loc_kitchen2", "kitchen3_p"},
      {"Kitchen", "Kitchen Printer 3", "KitchenEdit5", "KitchenEdit5_Name", "KitchenEdit5_qty", "edtLocation_3",
       "Kitchen5", "qty_loc_kitchen3", "kitchen5_p"},
      {"Bar", "Bar Printer 1", "KitchenEdit2", "KitchenEdit2_Name", "KitchenEdit2_qty", "edtLocation_4", "Kitchen2",
       "qty_loc_bar", "kitchen2_p"},
      {"Bar", "Bar Printer 2", "KitchenEdit4", "KitchenEdit4_Name", "KitchenEdit4_qty", "edtLocation_5", "Kitchen4",
       "qty_loc_bar2", "kitchen4_p"},
      {"Bar", "Bar Printer 3", "KitchenEdit6", "KitchenEdit6_Name", "KitchenEdit6_qty", "edtLocation_6", "Kitchen6",
       "qty_loc_bar3", "kitchen6_p"},
  };
  return list;
}

const QList<ROrderLabelSlot>& OrderLabelSlots() {
  static const QList<ROrderLabelSlot> list{
      {"Order Label Printer 1", "Order_Label_1", "Order_Label_1_Qty", "OrderLabelEdit_1"},
      {"Order Label Printer 2", "Order_Label_2", "Order_Label_2_Qty", "OrderLabelEdit_2"},
      {"Order Label Printer 3", "Order_Label_3", "Order_Label_3_Qty", "OrderLabelEdit_3"},
  };
  return list;
}

const QList<RDisplayField>& DisplayFields() {
  static const QList<RDisplayField> fields{
      {"edtKDS_IP_1", "KDS_IP", "127.0.0.1"},  {"edt_KDS_PORT_1", "KDS_PORT", "209"},
      {"edtKDS_IP_2", "KDS_IP2", "127.0.0.1"}, {"edt_KDS_PORT_2", "KDS_PORT2", "208"},
      {"edtKDS_IP_3", "KDS_IP3", "127.0.0.1"}, {"edt_KDS_PORT_3", "KDS_PORT3", "207"},
  };
  return fields;
}

QList<std::pair<QString, QString>> CopiesFields() {
  QList<std::pair<QString, QString>> fields;
  for (const RPrinterSlot& s : PrinterSlots()) fields.append(std::make_pair(QString(s.Copies), QString(s.Caption)));
  for (const ROrderLabelSlot& s : OrderLabelSlots()) fields.append(std::make_pair(QString(s.Copies), QString(s.Caption)));
  return fields;
}

QList<TOptionRow> PrintingPageRows() {
  QList<TOptionRow> rows{
      // The receipt (slip).
      RegistryRow("VATBox", pgPrinting, "Slip", "SlipExclVAT"),
      RegistryRow("StockBox", pgPrinting, "Slip", "ShowSCode"),
      RegistryRow("InvoiceBox", pgPrinting, "Slip", "Invoice"),
      RegistryRow("DiscBox", pgPrinting, "Slip", "ShowDisc"),
      RegistryRow("PrintSlipBox", pgPrinting, "CReg", "PrintSlip"),
      RegistryRow("TPBox", pgPrinting, "Slip", "ShowTotal"),
      RegistryRow("DPromptBox", pgPrinting, "CReg", "PromptDisplay"),
      RegistryRow("SlipShowBox", pgPrinting, "Slip", "Image"),
      RegistryRow("PromptBox", pgPrinting, "CReg", "Prompt"),
      RegistryRow("cbShowVAT", pgPrinting, "Slip", "SlipShowVAT"),
      RegistryRow("cbTaxes", pgPrinting, "Slip", "SlipShowTax"),
      RegistryRow("SlipUnitPBox", pgPrinting, "Slip", "ShowUnitPrice"),
      RegistryRow("cbShowCost", pgPrinting, "Slip", "ShowCost"),
      RegistryRow("cbNewSlip", pgPrinting, "CReg", "NewSlip"),
      RegistryRow("cbPrintClientSlip", pgPrinting, "Slip", "PrintClientPayout"),
      // The invoices: the tender's default document, its question, and the two layouts.
      Held(row::InvGroup, pgPrinting),
      RegistryRow(kDocumentRows[0], pgPrinting, "Slip", kDocumentValues[0]),
      RegistryRow(kDocumentRows[1], pgPrinting, "Slip", kDocumentValues[1]),
      RegistryRow(kDocumentRows[2], pgPrinting, "Slip", kDocumentValues[2]),
      RegistryRow("InvBox", pgPrinting, "Slip", "Cash_Invoice"),
      RegistryRow("A4DiscBox", pgPrinting, "Statement", "A4Disc"),
      RegistryRow("InvA4PriceIncl", pgPrinting, "Statement", "InvA4PriceIncl"),
      RegistryRow("InvDiscBox", pgPrinting, "Statement", "InvDisc"),
      // Page "1: Company".
      RegistryRow(row::TaxHeader, pgCompany, "Invoice", "Header"),
      RegistryRow(row::StatementDate, pgCompany, "Statement", "Clients"),
      // Page "7. Integration": the loyalty QR code and the kitchen displays.
      RegistryRow("cbQRCode", pgIntegration, "Slip", "ShowLoyaltyQR"),
      RegistryRow("cbKDS_Active", pgIntegration, "Slip", "KDS_Active"),
      RegistryRow("cbKDSOld", pgIntegration, "Slip", "KDS_Old"),
      RegistryRow("cbDisableKitchPrinter", pgIntegration, "CReg", "DisableKitchPrinter"),
      RegistryRow("cbCustDisplay", pgIntegration, "CReg", "CustDisplay_3"),
  };
  for (const RDisplayField& f : DisplayFields()) rows.append(RegistryRow(f.Row, pgIntegration, "Slip", f.Value));
  for (const RPrinterSlot& s : PrinterSlots()) {
    const QString value = QString::fromLatin1(s.Value);
    rows.append(RegistryRow(s.Printer, pgPrinting, "Slip", s.Value));
    rows.append(RegistryRow(s.Name, pgPrinting, "Slip", (value + "_name").toLatin1().constData()));
    rows.append(RegistryRow(s.Copies, pgPrinting, "Slip", (value + "_qty").toLatin1().constData()));
    rows.append(RegistryRow(s.Location, pgPrinting, "Slip", s.Deduct));
  }
  for (const ROrderLabelSlot& s : OrderLabelSlots()) {
    rows.append(RegistryRow(s.Edit, pgPrinting, "Slip", s.Printer));
    rows.append(RegistryRow(s.Copies, pgPrinting, "Slip", s.Copies));
  }
  return rows;
}

void AddPrintingSteps(TProgramOptions& options) {
  // The kitchen-display values the page proposed, not found in the registry at the load.
  auto proposed = std::make_shared<QSet<QString>>();
  options.AfterLoad.append([proposed](TMainForm&, TProgramOptions& o) {
    // A later switch wins: the dot-matrix invoice over the A4 page over the cash slip.
    int document = 0;
    for (int i = 1; i < 3; ++i)
      if (o.Bool(kDocumentRows[i])) document = i;
    o.SetValue(row::InvGroup, QString::number(document));

    proposed->clear();
    const platform::Registry reg;
    for (const RDisplayField& f : DisplayFields()) {
      if (reg.ValueExists("Slip", f.Value)) continue;
      proposed->insert(f.Row);
      o.SetValue(f.Row, f.Proposal);
    }
  });
  options.PageChecks.append([](TMainForm&, TProgramOptions& o) -> std::optional<TRefusal> {
    // The till prints as many copies as the field says: a field that is no whole number is refused here
    // rather than stopping the save half-way.
    for (const auto& [name, caption] : CopiesFields())
      if (!IsIntegerText(o.Value(name).trimmed()))
        return TRefusal{"Copies of \"" + caption + "\" must be a whole number", pgPrinting, name};
    if (o.Value(row::StatementDate).trimmed().isEmpty()) o.SetValue(row::StatementDate, QStringLiteral("25"));
    if (o.Value(row::TaxHeader).trimmed().isEmpty()) o.SetValue(row::TaxHeader, QStringLiteral("TAX INVOICE"));
    return std::nullopt;
  });
  options.BeforeStores.append([proposed](TMainForm&, TProgramOptions& o) {
    const int document = o.Value(row::InvGroup).toInt();
    for (int i = 0; i < 3; ++i) o.SetBool(kDocumentRows[i], i == document);
    for (const auto& [name, caption] : CopiesFields()) o.SetValue(name, QString::number(o.Value(name).trimmed().toInt()));
    // A proposal left as it was is not stored: the till goes on reading its own default (this computer,
    // port 209) until the user sets the display.
    for (const RDisplayField& f : DisplayFields())
      if (proposed->contains(f.Row) && o.Value(f.Row) == QLatin1String(f.Proposal)) o.Unwritten.insert(f.Row);
  });
}

}  // namespace options
