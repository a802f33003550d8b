// Page "2: Printing", the invoice header and statement date, the kitchen displays and the loyalty QR code on
// the demo store: a fresh registry's boxes and an unchanged save, the page's checks, the right-click
// printer assignment and the label files, each value read back by the till's own reader, and the pictures.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <algorithm>
#include <QtCore/QLocale>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>

#include "pos/clients/ClientTotals.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/SlipText.h"
#include "pos/settings/PrintingSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace options;

// Drives the printing page through the real editor and judges the result mainly with the functions
// the till itself reads with, so a value stored under the wrong name or in the wrong form shows
// up. The usual path is to set the printer list and the registry, show the form, edit controls
// looked up by name, save, and read back. The printer list and stored values have to be in place
// before the form is shown, because it loads its fields then.
class PrintingSettingsTest : public optionspage::OptionsPageTest {
protected:
  template <class T = QCheckBox>
  static T* Find(TProgramOptionForm& form, const QString& name) {
    // A missing control and one of another widget class both come back as null, and the failure
    // names the control.
    T* w = qobject_cast<T*>(form.Control(name));
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  static QLineEdit* Field(TProgramOptionForm& form, const QString& name) { return Find<QLineEdit>(form, name); }
  static void Choose(TProgramOptionForm& form, int document) {
    // The document is the position of the radio button among the group's children, so a reordered
    // group changes what the numbers mean; 2 is the dot-matrix invoice in the cases below.
    form.InvGroup->findChildren<QRadioButton*>()[document]->setChecked(true);
  }
  // The registry rows of this page and its values on pages 1 and 7.
  static QList<TOptionRow> PageRegistryRows(TProgramOptionForm& form) {
    QList<TOptionRow> rows;
    for (const TOptionRow& r : PrintingPageRows())
      if (r.Store == TStore::Registry) rows << r;
    // The second pass adds the form's own rows for this page. The name is looked up in the list as
    // it grows, so a row found in both sources, or twice in this one, is checked once.
    for (const TOptionRow& r : form.Options.Rows())
      if (r.Page == pgPrinting && r.Store == TStore::Registry &&
          std::none_of(rows.cbegin(), rows.cend(), [&](const TOptionRow& o) { return o.Name == r.Name; }))
        rows << r;
    return rows;
  }
  // What the till reads for a value: the stored text, or the table's default.
  static QString TillReads(const TOptionRow& r) {
    const platform::Registry reg;
    // The declared type of the setting picks the reader, and every result is turned into text, so
    // one string map can hold the values of all three types.
    switch (RegSetting(r.Section, r.Value).Type) {
      case TRegType::Boolean: return OptionBool(RegReadBool(reg, r.Section, r.Value));
      case TRegType::Integer: return QString::number(RegReadInteger(reg, r.Section, r.Value));
      case TRegType::Text: return RegReadText(reg, r.Section, r.Value);
    }
    return {};
  }
};

TEST_F(PrintingSettingsTest, AFreshRegistryShowsTheDefaultsAndAnUnchangedSaveChangesNothing) {
  // With printers installed, a save fills empty printer values with the first of them, as a later
  // test shows. An empty list keeps that from counting as a change here.
  MainForm->InstalledPrinters = [] { return QStringList{}; };
  auto form = Shown();
  const QList<TOptionRow> rows = PageRegistryRows(*form);
  QHash<QString, QString> before;
  for (const TOptionRow& r : rows) {
    // Read before the save and through the till's reader, so a value that is not stored is
    // remembered as its default. Storing that same default later is therefore no change.
    before.insert(r.Name, TillReads(r));
    QWidget* w = form->Control(r.Name);
    // Only check boxes are compared with the default here; the other controls are covered by the
    // comparison after the save.
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
      EXPECT_EQ(b->isChecked(), RegDefaultBool(r.Section, r.Value)) << r.Name.toStdString();
    }
  }
  // Boxes the Part lists for a fresh registry, and two the till reads on where the old editor showed off.
  for (const char* ticked : {"cbShowVAT", "cbTaxes", "DPromptBox", "cbNewSlip", "cbPrintClientSlip", "A4DiscBox",
                             "InvDiscBox", "StockBox", "InvoiceBox", "cbKDSOld"})
    EXPECT_TRUE(Find(*form, ticked)->isChecked()) << ticked;
  for (const char* unticked : {"VATBox", "DiscBox", "PrintSlipBox", "TPBox", "SlipShowBox", "PromptBox", "SlipUnitPBox",
                               "cbShowCost", "InvBox", "InvA4PriceIncl", "cbQRCode", "cbKDS_Active",
                               "cbDisableKitchPrinter", "cbCustDisplay", "CutBox1", "OpenBox"})
    EXPECT_FALSE(Find(*form, unticked)->isChecked()) << unticked;
  EXPECT_TRUE(form->InvGroup->findChildren<QRadioButton*>()[0]->isChecked());
  for (const auto& [copies, caption] : CopiesFields()) EXPECT_EQ(Field(*form, copies)->text(), "1") << copies.toStdString();
  // The display fields show a proposal that is not what the till reads; the addresses kept below
  // and the checks after the save hold the two apart.
  for (const RDisplayField& f : DisplayFields()) EXPECT_EQ(Field(*form, f.Row)->text(), f.Proposal) << f.Row;
  EXPECT_EQ(Field(*form, "KitchenEdit3_Name")->text(), "Kitchen 2");
  EXPECT_EQ(Field(*form, row::TaxHeader)->text(), "TAX INVOICE");
  EXPECT_EQ(form->STBox->currentText(), "25");
  const QString ips[] = {MainForm->KDS_IP(1), MainForm->KDS_IP(2), MainForm->KDS_IP(3)};

  Save(*form);
  for (const TOptionRow& r : rows) EXPECT_EQ(TillReads(r), before.value(r.Name)) << r.Name.toStdString();
  // The displays' proposals were not stored: the till still sends to this computer, on port 209.
  for (const RDisplayField& f : DisplayFields()) EXPECT_FALSE(platform::Registry().ValueExists("Slip", f.Value)) << f.Value;
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(MainForm->KDS_IP(d), ips[d - 1]);
    EXPECT_EQ(MainForm->KDS_Port(d), "209");
  }
}

TEST_F(PrintingSettingsTest, DisplayFieldsTypedOverTheProposalAreStoredAsTyped) {
  auto form = Shown();
  // Clearing the field counts as an edit, so an empty text is stored. The "<absent>" fallback
  // tells that from a value that was never written.
  Field(*form, "edtKDS_IP_2")->setText("");
  Field(*form, "edt_KDS_PORT_3")->setText("9209");
  Save(*form);
  EXPECT_EQ(platform::Registry().ReadString("Slip", "KDS_IP2", "<absent>"), "");
  EXPECT_EQ(MainForm->KDS_IP(2), "");
  EXPECT_EQ(MainForm->KDS_Port(3), "9209");
  // The port of display 2 was not touched, so its proposal stays out of the registry although its
  // neighbour was stored.
  EXPECT_FALSE(platform::Registry().ValueExists("Slip", "KDS_PORT2"));

  // Once stored, a value shows as stored, and the proposal typed back is stored too.
  form = Shown();
  // Whether the value exists decides, not whether it has text: a stored empty address must not
  // bring the proposal back.
  EXPECT_EQ(Field(*form, "edtKDS_IP_2")->text(), "");
  // Here a stored 9209 is replaced, so the save may not skip the field merely because its text
  // equals the proposal.
  Field(*form, "edt_KDS_PORT_3")->setText("207");
  Save(*form);
  EXPECT_EQ(MainForm->KDS_Port(3), "207");
}

TEST_F(PrintingSettingsTest, ThePagesChecks) {
  // Each case starts on an empty registry and runs before, edit, then a save or a refusal, then
  // after; a null function leaves its step out. The refusal text doubles as the switch between the
  // two outcomes.
  const struct {
    const char* name;
    std::function<void()> before;
    std::function<void(TProgramOptionForm&)> edit;
    const char* refusal;  // nullptr: saved
    std::function<void()> after;
  } cases[] = {
      {"a value of an older version under a capitalised name shows in its slot",
       [] { platform::Registry().WriteString("Slip", "Kitchen3", "Grill Epson"); },
       [](TProgramOptionForm& f) { EXPECT_EQ(Field(f, "KitchenEdit3")->text(), "Grill Epson"); }, nullptr,
       [] { EXPECT_EQ(RegReadText(platform::Registry(), "Slip", "kitchen3"), "Grill Epson"); }},
      {"lengths that are no number are stored as 200 without a message", nullptr,
       [](TProgramOptionForm& f) {
         // One field gets letters and the other nothing, as both kinds of non-number must end as
         // 200.
         Field(f, "PLengthEdit")->setText("abc");
         Field(f, "PWrapLengthEdit")->setText("");
       },
       nullptr,
       [] {
         EXPECT_EQ(RegReadInteger(platform::Registry(), "Slip", "CharCount"), 200);
         EXPECT_EQ(RegReadInteger(platform::Registry(), "Slip", "CharWrapCount"), 200);
       }},
      {"a page length with a comma is refused", nullptr,
       [](TProgramOptionForm& f) { Field(f, row::PageLength)->setText("140,5"); },
       "Enter a real or integere value for page length", nullptr},
      {"a page length with a point is stored as typed", nullptr,
       [](TProgramOptionForm& f) { Field(f, row::PageLength)->setText("140.5"); }, nullptr,
       [] { EXPECT_EQ(RegReadText(platform::Registry(), "Invoice", "PageLength"), "140.5"); }},
      {"\"two\" copies are refused before anything is stored", nullptr,
       [](TProgramOptionForm& f) {
         // The box is ticked along with the bad copies to prove the order: all checks come before
         // the first write, so SlipExclVAT must still be absent after the refusal.
         Find(f, "VATBox")->setChecked(true);
         Field(f, "KitchenEdit4_qty")->setText("two");
       },
       "Copies of \"Bar Printer 2\" must be a whole number",
       [] { EXPECT_FALSE(platform::Registry().ValueExists("Slip", "SlipExclVAT")); }},
      {"blank order-label copies are refused", nullptr,
       [](TProgramOptionForm& f) { Field(f, "Order_Label_2_Qty")->setText(" "); },
       "Copies of \"Order Label Printer 2\" must be a whole number", nullptr},
      {"the dot-matrix invoice stores only its switch on", nullptr,
       [](TProgramOptionForm& f) { Choose(f, 2); }, nullptr,
       [] {
         const platform::Registry reg;
         // The empty fallback differs from "0", so the two zeros below show that the unchosen
         // documents were written as off and not just left out.
         EXPECT_EQ(reg.ReadString("Slip", "Invdotmatrix", ""), "1");
         EXPECT_EQ(reg.ReadString("Slip", "A4Invoice", ""), "0");
         EXPECT_EQ(reg.ReadString("Slip", "Invoicecash", ""), "0");
       }},
      {"a blank header and statement date take their defaults", nullptr,
       [](TProgramOptionForm& f) {
         // A lone space counts as blank, so the header falls back to its default.
         Field(f, row::TaxHeader)->setText(" ");
         f.STBox->addItem("");
         // The empty entry was appended last, hence count() - 1.
         f.STBox->setCurrentIndex(f.STBox->count() - 1);
       },
       nullptr,
       [] {
         EXPECT_EQ(RegReadText(platform::Registry(), "Invoice", "Header"), "TAX INVOICE");
         EXPECT_EQ(RegReadText(platform::Registry(), "Statement", "Clients"), "25");
       }},
  };
  // The C locale has a decimal point, so the outcome for "140,5" and "140.5" does not hang on the
  // language of the machine.
  QLocale::setDefault(QLocale::c());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry file is removed before the case's own preparation, which may write to it.
    // Otherwise a value such as the first case's "Grill Epson" would carry over into the next
    // cases.
    QFile::remove(platform::Registry().FileName());
    if (c.before) c.before();
    // Declared ahead of the form, so it is destroyed after it and still covers the form's closing.
    testsupport::ScopedDialogs dialogs;
    auto form = Shown();
    c.edit(*form);
    if (c.refusal) {
      dialogs->ExpectMessage(c.refusal);
      form->BitBtn2->click();
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->PageControl1->currentIndex(), pgPrinting);
      // The refused field is in sight, on its tab.
      if (QString(c.refusal).startsWith("Copies")) {
        // Only the copies fields sit on the printer tabs; the page length does not, so it is
        // checked by page alone.
        QWidget* tab = form->pcPrinters->currentWidget();
        // The application has no focus widget while no window is active, as can happen on a test
        // machine. The form's own focus widget then still tells where the cursor would be.
        EXPECT_TRUE(tab->isAncestorOf(QApplication::focusWidget()) || tab->isAncestorOf(form->focusWidget()));
      }
      // A refused form is still open and is left by cancelling, so the checks in after see only
      // what the refused save itself stored.
      form->BitBtn1->click();
    } else {
      Save(*form);
    }
    if (c.after) c.after();
  }
}

TEST_F(PrintingSettingsTest, TwoPrintersAndEmptyFieldsStoreTheFirst) {
  MainForm->InstalledPrinters = [] { return QStringList{"Laser A", "Thermal B"}; };
  auto form = Shown();
  EXPECT_EQ(form->ListBox1->count(), 2);
  Save(*form);
  // Neither field was filled in by hand, so the save itself supplies the printer: the first of the
  // list for both the invoice and the receipt value.
  EXPECT_EQ(RegReadText(platform::Registry(), "Slip", "oki"), "Laser A");
  EXPECT_EQ(RegReadText(platform::Registry(), "Slip", "thermal"), "Laser A");
}

TEST_F(PrintingSettingsTest, TheMenuAssignsTheSelectedPrinterAndBringsItsTabForward) {
  MainForm->InstalledPrinters = [] { return QStringList{"Laser A", "Thermal B", "Kitchen C"}; };
  auto form = Shown();
  // The tab is the index in pcPrinters that the item must bring forward, and -1 marks a field that
  // is on none of these tabs. The kitchen slots alternate: KitchenEdit, 3 and 5 are kitchen
  // printers on tab 0, while 2, 4 and 6 are bar printers on tab 1. That is why KitchenPrinter22
  // fills KitchenEdit3.
  const struct {
    QAction* item;
    const char* field;
    int tab;  // -1: unchanged
  } items[] = {
      {form->ReceiptPrinter1, row::ReceiptPrinter, -1}, {form->InvoicePrinter1, row::InvoicePrinter, -1},
      {form->Kitchenprinter1, "KitchenEdit", 0},        {form->KitchenPrinter22, "KitchenEdit3", 0},
      {form->KitchenPrinter31, "KitchenEdit5", 0},      {form->Kitchenprinter21, "KitchenEdit2", 1},
      {form->BarPrinter21, "KitchenEdit4", 1},          {form->BarPrinter31, "KitchenEdit6", 1},
      {form->OrderPrinter11, "OrderLabelEdit_1", 2},    {form->OrderPrinter21, "OrderLabelEdit_2", 2},
      {form->OrderPrinter31, "OrderLabelEdit_3", 2},    {form->LabelPrinter1, row::LabelPrinter, 3},
  };
  // Nothing selected: nothing changes, not even the tab.
  form->ListBox1->setCurrentRow(-1);
  // Qt keeps the current row and the selection apart, so both are cleared to make sure no printer
  // counts as chosen.
  form->ListBox1->clearSelection();
  form->pcPrinters->setCurrentIndex(1);
  // All items are triggered before the first check, so a field filled by a different item is
  // caught too.
  for (const auto& i : items) i.item->trigger();
  for (const auto& i : items) EXPECT_EQ(Field(*form, i.field)->text(), "") << i.field;
  EXPECT_EQ(form->pcPrinters->currentIndex(), 1);

  // Rows count from 0, so this is "Kitchen C". It is not the first printer, which keeps it apart
  // from the default a save would put in.
  form->ListBox1->setCurrentRow(2);
  for (const auto& i : items) {
    SCOPED_TRACE(i.field);
    // Back to tab 1 before each item, so a tab brought forward by the previous one cannot pass for
    // the result of this one; an item marked -1 must leave it at 1.
    form->pcPrinters->setCurrentIndex(1);
    i.item->trigger();
    EXPECT_EQ(Field(*form, i.field)->text(), "Kitchen C");
    EXPECT_EQ(form->pcPrinters->currentIndex(), i.tab < 0 ? 1 : i.tab);
  }
  // The menu's groups as the user sees them.
  QStringList captions;
  // Only the top level is read, so the kitchen, bar and order printers show as one caption each
  // and not as their single items.
  for (QAction* a : form->PrinterMenu->actions()) captions << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(captions, (QStringList{"Receipt printer", "Invoice printer", "-", "Kitchen Printers", "Bar Printers",
                                   "Order Printer", "-", "Label Printer"}));

  testsupport::ScopedDialogs dialogs;
  // The message is scripted before the step that raises it, because it is answered while that step
  // is still running.
  dialogs->ExpectMessage("Use right click to allocate printer");
  // The signal is emitted directly, which runs the connected code without needing mouse positions.
  emit form->ListBox1->itemDoubleClicked(form->ListBox1->item(0));
  dialogs->ExpectMessage("Use your mouse to select a printer below. Use right click to assign printer");
  form->FindStockItem->click();
  form->BitBtn1->click();
}

TEST_F(PrintingSettingsTest, LabelFilesAreStoredWhenChosenEvenIfTheEditorIsCancelled) {
  // A known file is stored first, so the cancelled dialog below has something it could wrongly
  // overwrite.
  MainForm->Set_LabelFile(Home.Path("labels/old.lbl"));
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectOpenFile("");  // cancelled: nothing changes
  form->Button13->click();
  EXPECT_EQ(MainForm->GetLabelFile(), Home.Path("labels/old.lbl"));
  dialogs->ExpectOpenFile(Home.Path("labels/shelf.lbl"));
  form->Button13->click();
  dialogs->ExpectOpenFile(Home.Path("labels/list.lbl"));
  form->Button14->click();
  // The editor is cancelled, not saved, so the two files found below can only have been stored by
  // the button clicks.
  form->BitBtn1->click();
  EXPECT_FALSE(form->isVisible());
  // Label files are kept in the terminal's settings.ini and not in the registry; Button13 writes
  // Label and Button14 writes Label_List.
  EXPECT_EQ(TerminalFile("Warehouse", "Label"), Home.Path("labels/shelf.lbl"));
  EXPECT_EQ(TerminalFile("Warehouse", "Label_List"), Home.Path("labels/list.lbl"));
}

TEST_F(PrintingSettingsTest, EachValueReachesTheTillsReader) {
  // Ten different names in the order of the roles table below, so two roles that swap their values
  // cannot go unnoticed.
  const QStringList printers{"P-oki", "P-thermal", "P-k1", "P-b1", "P-k2", "P-b2", "P-k3", "P-b3", "P-o1", "P-label"};
  MainForm->InstalledPrinters = [printers] { return printers; };
  auto form = Shown();
  // Every box of the slip's reader flipped from what a fresh registry shows.
  const char* const slipBoxes[] = {"StockBox", "SlipUnitPBox", "VATBox", "DiscBox", "cbShowVAT"};
  // Flipping, rather than ticking, moves each box away from its default. A box whose value never
  // reached the registry would read as its default and fail below.
  for (const char* b : slipBoxes) Find(*form, b)->setChecked(!Find(*form, b)->isChecked());
  Field(*form, "PLengthEdit")->setText("32");
  Field(*form, "PWrapLengthEdit")->setText("40");
  Field(*form, "MargEdit")->setText("3");
  Field(*form, "edtSlipNo")->setText("2");
  Field(*form, row::TaxHeader)->setText("INVOICE");
  form->STBox->setCurrentText("last");
  Find(*form, "cbPrintClientSlip")->setChecked(false);
  Find(*form, "cbKDS_Active")->setChecked(true);
  Find(*form, "cbKDSOld")->setChecked(false);
  Find(*form, "cbDisableKitchPrinter")->setChecked(true);
  Find(*form, "cbCustDisplay")->setChecked(true);
  Field(*form, "edtKDS_IP_1")->setText("10.1.1.5");
  Field(*form, "edt_KDS_PORT_1")->setText("4209");
  // Each role its own printer, assigned through the menu.
  const std::pair<QAction*, const char*> roles[] = {
      {form->InvoicePrinter1, "inv_p"},     {form->ReceiptPrinter1, "slip_p"},  {form->Kitchenprinter1, "kitchen_p"},
      {form->Kitchenprinter21, "kitchen2_p"}, {form->KitchenPrinter22, "kitchen3_p"}, {form->BarPrinter21, "kitchen4_p"},
      {form->KitchenPrinter31, "kitchen5_p"}, {form->BarPrinter31, "kitchen6_p"}, {form->OrderPrinter11, nullptr},
      {form->LabelPrinter1, nullptr}};
  // Printer p goes to role p: with p = 5, "P-b2" is selected and BarPrinter21 stores it, to be
  // read back as "kitchen4_p". The rows of both lists must stay in step.
  for (int p = 0; p < printers.size(); ++p) {
    form->ListBox1->setCurrentRow(p);
    roles[p].first->trigger();
  }
  Field(*form, "KitchenEdit3_Name")->setText("Pizza oven");
  Field(*form, "KitchenEdit3_qty")->setText("3");
  Field(*form, "edtLocation_2")->setText("BACK STORE");
  Field(*form, "Order_Label_1_Qty")->setText("2");
  Field(*form, "edtCashupMargRight")->setText("180");
  Field(*form, "TotalSfitEdit")->setText("12");
  Field(*form, "TopMEdit")->setText("7");
  // The same flip for six boxes that are not part of RSlipSettings; they are read one by one at
  // the end of the test.
  for (const char* b : {"SlipShowBox", "cbShowCost", "cbTaxes", "cbNewSlip", "InvoiceBox", "cbQRCode"})
    Find(*form, b)->setChecked(!Find(*form, b)->isChecked());
  Save(*form);

  const platform::Registry reg;
  // One call reads all the slip's values, so the eight checks below cover the five flipped boxes
  // and the three numbers typed above.
  const RSlipSettings slip = RSlipSettings::Read(reg);
  EXPECT_FALSE(slip.ShowSCode);
  EXPECT_TRUE(slip.ShowUnitPrice);
  EXPECT_TRUE(slip.SlipExclVAT);
  EXPECT_TRUE(slip.ShowDisc);
  EXPECT_FALSE(slip.SlipShowVAT);
  EXPECT_EQ(slip.CharCount, 32);
  EXPECT_EQ(slip.CharWrapCount, 40);
  EXPECT_EQ(slip.LMargin, 3);
  EXPECT_EQ(MainForm->GetSlipNumber(), 2);
  EXPECT_EQ(MainForm->InvoiceHeader(), "INVOICE");
  // "last" means the last day of the month: from 10 February 2026 it gives 28 February, as 2026 is
  // no leap year.
  EXPECT_EQ(clients::GetStatementDate(QDate(2026, 2, 10), RegReadText(reg, "Statement", "Clients")), QDate(2026, 2, 28));
  EXPECT_FALSE(MainForm->Print_ClientPayout());
  EXPECT_TRUE(MainForm->KDS_Active());
  EXPECT_FALSE(MainForm->KDS_Old());
  EXPECT_TRUE(MainForm->DisableKitchenPrinter());
  EXPECT_TRUE(MainForm->KDS_CustDisplay("3"));
  EXPECT_EQ(MainForm->KDS_IP(1), "10.1.1.5");
  EXPECT_EQ(MainForm->KDS_Port(1), "4209");
  // Only the first eight roles have a key for this lookup. The order label and label printers have
  // a null key and are read by other means below.
  for (int p = 0; p < 8; ++p) {
    SCOPED_TRACE(roles[p].second);
    // The index starts at -1 and the name empty, so a lookup that fills in neither fails even for
    // role 0.
    int index = -1;
    QString system;
    EXPECT_TRUE(MainForm->getOverloadedPrinterIndex(index, roles[p].second, system));
    EXPECT_EQ(index, p);
    EXPECT_EQ(system, printers[p]);
  }
  // The button editor's print location "Order_Label_1" names the value that holds its printer.
  EXPECT_EQ(RegReadText(reg, "Slip", "Order_Label_1"), "P-o1");
  EXPECT_EQ(RegReadInteger(reg, "Slip", "Order_Label_1_Qty"), 2);
  EXPECT_EQ(MainForm->Get_LabelPrinter(), "P-label");
  EXPECT_EQ(RegReadText(reg, "Slip", "kitchen3_name"), "Pizza oven");
  EXPECT_EQ(RegReadInteger(reg, "Slip", "kitchen3_qty"), 3);
  EXPECT_EQ(RegReadText(reg, "Slip", "qty_loc_kitchen2"), "BACK STORE");
  // The values the cash-up slip, the slip reports and the sale's documents read as they print.
  EXPECT_EQ(RegReadInteger(reg, "Cashup", "RMargin"), 180);
  EXPECT_EQ(RegReadInteger(reg, "Slip", "TShift"), 12);
  EXPECT_EQ(RegReadInteger(reg, "Invoice", "TopMargin"), 7);
  // Of the six boxes flipped last, the three that start unticked (Image, ShowCost, ShowLoyaltyQR)
  // must now read true and the three that start ticked must read false.
  EXPECT_TRUE(RegReadBool(reg, "Slip", "Image"));
  EXPECT_TRUE(RegReadBool(reg, "Slip", "ShowCost"));
  EXPECT_FALSE(RegReadBool(reg, "Slip", "SlipShowTax"));
  EXPECT_FALSE(RegReadBool(reg, "CReg", "NewSlip"));
  EXPECT_FALSE(RegReadBool(reg, "Slip", "Invoice"));
  EXPECT_TRUE(RegReadBool(reg, "Slip", "ShowLoyaltyQR"));
}

TEST_F(PrintingSettingsTest, ThePagesFitAndLeaveTheirPictures) {
  MainForm->InstalledPrinters = [] { return QStringList{"Office Laser", "Epson TM-T20", "Kitchen Epson", "Zebra GK420"}; };
  // Stored before the form is shown, so the pictures have filled fields; printer names are taken
  // from the installed list above.
  platform::Registry reg;
  reg.WriteString("Slip", "thermal", "Epson TM-T20");
  reg.WriteString("Slip", "oki", "Office Laser");
  reg.WriteString("Slip", "kitchen", "Kitchen Epson");
  reg.WriteString("Slip", "kitchen_name", "Grill");
  reg.WriteString("Slip", "qty_loc_kitchen", "KITCHEN");
  reg.WriteString("Slip", "kitchen2", "Kitchen Epson");
  reg.WriteString("Slip", "Order_Label_1", "Zebra GK420");
  reg.WriteString("Slip", "KDS_IP", "192.168.1.40");
  MainForm->Set_LabelPrinter("Zebra GK420");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (9001, 1, 'Kitchen', 0)");
  // Inserted after Kitchen and in mixed case, yet expected first and in capitals, which shows that
  // the list is sorted and put in upper case.
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (9002, 1, 'Back Store', 0)");
  Commit();
  auto form = Shown();
  // An assertion and not a mere expectation, because item(0) is dereferenced right after it.
  ASSERT_GE(form->cbLocBar->count(), 2);
  EXPECT_EQ(form->cbLocBar->item(0)->text(), "BACK STORE");
  EXPECT_TRUE(!form->cbLocBar->findItems("KITCHEN", Qt::MatchExactly).isEmpty());
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // The form is hidden while it changes screens and shown again at the top left of the usable
  // area, so it is laid out for 1024 by 768 before it is measured.
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  form->PageControl1->setCurrentIndex(pgPrinting);
  const char* const pictures[] = {"ProgramOptions-2-1024x768", "ProgramOptions-2-Bar-1024x768",
                                  "ProgramOptions-2-OrderLabels-1024x768", "ProgramOptions-2-LabelPrinter-1024x768"};
  // The tab index also picks the picture name, so the names must keep the order of the tabs:
  // kitchen, bar, order labels, label printer.
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(pictures[t]);
    form->pcPrinters->setCurrentIndex(t);
    // Pending events are worked off first, so the new tab is laid out and painted before it is
    // measured and pictured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    testsupport::Screenshot(*form, pictures[t]);
  }
  form->PageControl1->setCurrentIndex(pgIntegration);
  // The kitchen display settings sit on a tab inside the integration page, so both levels have to
  // be switched.
  form->IntegrationPages->setCurrentWidget(form->KDSTab);
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*form));
  testsupport::Screenshot(*form, "ProgramOptions-7-KDS-1024x768");
  // The company page is only checked for fit and leaves no picture.
  form->PageControl1->setCurrentIndex(pgCompany);
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*form));
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

}  // namespace
