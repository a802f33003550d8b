// The stock item editor's remembered options and invoice header: "files/ProductGR.ini".
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/FDConnection.h"

// Carries the editor's remembered settings between its widgets and an ini file. Saving gathers the
// widgets into one options record and writes it; loading reads such a record, sets the widgets,
// then runs the caption, hiding and supplier steps that depend on them. Each direction names its
// fields one by one, so a new option needs a line in both. A supplier key of -1 stands for no
// supplier.
stock::REditorOptions TUpProdDBForm::CurrentOptions() const {
  stock::REditorOptions o;
  o.Date = GoodsDate->date();
  o.SupplierID = SuppBox->KeyInt(-1);
  o.Invoice = GInvEdit->text();
  o.Linked = LinkEdit->text();
  o.BookIn = Bookinproducts1->isChecked();
  o.CreditBox = CreditBox->currentIndex();
  o.ViewSuppBox = ViewSuppBox->isChecked();
  o.Fixedmarkup = Fixedmarkup1->isChecked();
  o.Fixedcost = Fixedcost1->isChecked();
  o.InvForRetail = Retail1->isChecked();
  o.InvForRestaurant = Rest1->isChecked();
  o.HideCase = HideCaseQty1->isChecked();
  o.HideCost = Hide2->isChecked();
  o.Next_Bar = Barcode1->isChecked();
  o.Next_PartNo = PartNo1->isChecked();
  o.Next_ItemCode = ItemCode1->isChecked();
  o.Next_CostCode = CostCode1->isChecked();
  o.Itempriceupdate = Itempriceupdate1->isChecked();
  o.Enternewstock = Enternewstock->isChecked();
  o.StockandInv = StockandInv->isChecked();
  o.PrompBox = PrompBox->isChecked();
  o.UpdateBox = UpdateBox->isChecked();
  return o;
}

void TUpProdDBForm::LoadSaveOptions(bool pLoad) {
  const QString file = stock::EditorOptionsFile();
  if (!pLoad) {
    try {
      platform::IniFile ini(file);
      // The last argument goes by the supplier box's text, not by the key held in the record.
      stock::WriteEditorOptions(ini, CurrentOptions(), !SuppBox->Text().isEmpty());
    } catch (const std::exception&) {
      platform::ShowMessage(file);
    }
    return;
  }
  try {
    const platform::IniFile ini(file);
    // The whole record is read before a widget is touched, so a failure here changes nothing on
    // the form.
    const stock::REditorOptions o = stock::ReadEditorOptions(ini, platform::Clock::Date());
    GoodsDate->setDate(o.Date);
    Inv_for_Comp = o.SupplierID;
    if (o.SupplierID != -1) SuppBox->SetKeyValue(o.SupplierID);
    else SuppBox->Clear();
    GInvEdit->setText(o.Invoice);
    LinkEdit->setText(o.Linked);
    Bookinproducts1->setChecked(o.BookIn);
    // An index outside the list becomes 1, the "no" entry: of two entries 0 and 1 are kept, while
    // 2 or -1 gives 1.
    CreditBox->setCurrentIndex(o.CreditBox >= 0 && o.CreditBox < CreditBox->count() ? o.CreditBox : 1);
    ViewSuppBox->setChecked(o.ViewSuppBox);
    Fixedmarkup1->setChecked(o.Fixedmarkup);
    Fixedcost1->setChecked(o.Fixedcost);
    Retail1->setChecked(o.InvForRetail);
    Rest1->setChecked(o.InvForRestaurant);
    HideCaseQty1->setChecked(o.HideCase);
    Hide2->setChecked(o.HideCost);
    Barcode1->setChecked(o.Next_Bar);
    PartNo1->setChecked(o.Next_PartNo);
    ItemCode1->setChecked(o.Next_ItemCode);
    CostCode1->setChecked(o.Next_CostCode);
    Itempriceupdate1->setChecked(o.Itempriceupdate);
    Enternewstock->setChecked(o.Enternewstock);
    StockandInv->setChecked(o.StockandInv);
    PrompBox->setChecked(o.PrompBox);
    UpdateBox->setChecked(o.UpdateBox);
  } catch (const EDatabaseError&) {
    // The invoice supplier could not be looked up: the store is not there, which the caller tells.
    throw;
  } catch (const std::exception&) {
    // The options not read keep what the form starts with.
  }
  // A remembered invoice supplier is marked.
  if (Inv_for_Comp != -1) SuppBox->setStyleSheet("QComboBox { background-color: #FFFFE1; }");
  // Reached after a failed read too, so the captions match Rest1 whichever way it came to be set.
  if (Rest1->isChecked()) SetRestaurantCaptions();
  else SetRetailCaptions();
  ApplyHideCaseQty();
  ApplyHideOtherCostAndDisc();
  // The supplier and date handlers run last, when the date, supplier and check boxes already hold
  // their loaded values.
  if (!SuppBox->Text().isEmpty()) {
    SuppBoxClick();
    GoodsDateChange();
  }
}
