// The product details tab's list and editor.
#include "warehouse/tablet/TabletProducts.h"

#include "platform/Dialogs.h"
#include "platform/Numbers.h"

namespace warehouse {

namespace {

// The item code: the first barcode by type, "Stock C" before "Part N", "Bar C", "Cost C" and the rest.
const char* const kItemCode =
    "(select b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID order by case upper(b.TYPE) "
    "when 'STOCK C' then 0 when 'PART N' then 1 when 'BAR C' then 2 when 'COST C' then 3 else 4 end, b.rowid limit 1)";

// A NULL price shows as an empty box, which keeps it distinct from a price of zero.
QString Money(const QVariant& v) { return v.isNull() ? QString() : platform::Currency::FromVariant(v).Format(2); }

// Up to 12 significant digits without trailing zeros: 3.0 shows as 3, and 0.1 + 0.2 as 0.3.
QString Quantity(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); }

// Shows the error's text and returns false instead of letting the exception reach the screen's
// event code.
template <typename F>
bool Guarded(F&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace

TTabletProducts::TTabletProducts(TDM1& pDM, ITabletSale& pSale, TButtonPages& pButtons)
    : fDM(pDM), fSale(pSale), fButtons(pButtons) {
  // The hook captures this object, so it must stay alive and in place for as long as the buttons
  // can call it.
  fButtons.OnShowProductList = [this] {
    Page = TProductPage::List;
    Load_Product_List();
  };
}

void TTabletProducts::Changed() {
  // The callback is optional; calling an empty std::function would throw.
  if (OnChanged) OnChanged();
}

void TTabletProducts::Load_Product_List() {
  Guarded([&] {
    // List and categories are gathered in locals and handed over together at the end, so an error
    // in either query leaves the former contents on the screen.
    QList<RProductListItem> items;
    QSqlQuery q = fDM.Exec(QStringLiteral("select p.PRODUCTID, p.PRODUCTNAME, p.RETAILPRICE, p.QUANTITY, %1 from PRODUCT p")
                               .arg(QLatin1String(kItemCode)));
    while (q.next()) {
      RProductListItem item;
      item.Tag = q.value(0).toInt();
      // The shown name differs from the stored one in case and outer blanks, which is why
      // Load_Product_Into_Editor compares without regard to both.
      item.Text = q.value(1).toString().toUpper().trimmed();
      item.Detail = QStringLiteral("Retail: ") + Money(q.value(2)) + QStringLiteral(" QTY: ") + Quantity(q.value(3)) +
                    QStringLiteral(" Code: ") + q.value(4).toString();
      items << item;
    }
    QStringList categories;
    QSqlQuery c = fDM.Exec(QStringLiteral("select distinct CATEGORIE from PRODUCT where CATEGORIE is not null "
                                          "order by CATEGORIE"));
    while (c.next()) categories << c.value(0).toString();
    Items = items;
    cb_CategoryItems = categories;
  });
  Changed();
}

void TTabletProducts::ListView3ItemClick(int pIndex) {
  if (pIndex < 0 || pIndex >= Items.size()) return;
  // At most one item is checked: clicking 2 and then 5 leaves just 5, and clicking 5 again leaves
  // none.
  if (FChecked_Inventory.contains(pIndex)) {
    FChecked_Inventory.removeAll(pIndex);
  } else {
    FChecked_Inventory.clear();
    FChecked_Inventory << pIndex;
  }
  Changed();
}

// Walks the items rather than the check marks, so a mark beyond the end of a shortened list counts
// as no selection and callers can index Items with the result.
int TTabletProducts::CheckedIndex() const {
  for (int i = 0; i < Items.size(); ++i)
    if (FChecked_Inventory.contains(i)) return i;
  return -1;
}

void TTabletProducts::SpeedButton12Click() {
  const int i = CheckedIndex();
  if (i < 0) return;
  // The boxes are emptied first, so nothing of a formerly edited product remains.
  Load_Product_Into_Editor(Items[i].Text, false);
  Page = TProductPage::New;
  Changed();
}

// Also forgets the former name, unit and GUID. The former name and unit are passed along on
// saving, so leftovers would tie a new product to the one edited before.
void TTabletProducts::ClearEditor() {
  edtProduct.clear();
  edtItemCode.clear();
  edtCost.clear();
  edtWholesale.clear();
  edtRetail.clear();
  edtQty.clear();
  cb_CategoryText.clear();
  fProd_GUID.clear();
  fUnit.clear();
  fOldName.clear();
}

void TTabletProducts::SpeedButton11Click() {
  ClearEditor();
  Changed();
}

// Returns the product's number, or -1 when no name matches. With pKeep the boxes are not emptied
// beforehand, so what the user typed survives a search that finds nothing.
int TTabletProducts::Load_Product_Into_Editor(const QString& pName, bool pKeep) {
  if (!pKeep) ClearEditor();
  int id = -1;
  // The list shows names trimmed as well as upper-cased, so both are undone here.
  Guarded([&] {
    QSqlQuery q = fDM.Exec(QStringLiteral("select PRODUCTID, UNIT, GUID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, "
                                          "WHOLESALE, RETAILPRICE from PRODUCT where trim(PRODUCTNAME) = trim(?) "
                                          "collate nocase order by rowid limit 1"),
                           {pName});
    if (q.next()) {
      id = q.value(0).toInt();
      fUnit = q.value(1).toString();
      fProd_GUID = q.value(2).toString();
      // Keeps the stored spelling rather than the upper-cased one of the list, because saving
      // passes this name as the former one.
      fOldName = q.value(3).toString();
      edtProduct = fOldName;
      cb_CategoryText = q.value(4).toString();
      edtQty = Quantity(q.value(5));
      edtCost = Money(q.value(6));
      edtWholesale = Money(q.value(7));
      edtRetail = Money(q.value(8));
    }
    // The editor shows the product's first code row, whatever its type.
    const QVariant code = fDM.Scalar(QStringLiteral("select BARCODE from BARCODE where PRODUCTID = ? order by rowid limit 1"), {id});
    // Without a code row the box is left alone: empty after a clearing load, or as typed when
    // pKeep is set.
    if (code.isValid()) edtItemCode = code.toString();
  });
  Changed();
  return id;
}

void TTabletProducts::SpeedButton7Click() {
  if (edtProduct.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Product name required"));
    return;
  }
  if (cb_CategoryText.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Product Group required"));
    return;
  }
  // Empty number boxes count as zero. The zero is written into the box itself, and the Changed
  // call below makes it visible before the save.
  for (QString* box : {&edtCost, &edtWholesale, &edtRetail, &edtQty})
    if (box->trimmed().isEmpty()) *box = QStringLiteral("0");
  Changed();
  const auto cost = platform::Number(edtCost.trimmed());
  const auto wholesale = platform::Number(edtWholesale.trimmed());
  const auto retail = platform::Number(edtRetail.trimmed());
  const auto quantity = platform::Number(edtQty.trimmed());
  bool saved = false;
  // One number that cannot be read stops the save before the database is touched.
  if (cost && wholesale && retail && quantity) {
    try {
      // The former name goes along with the one in the box, so the two differ when the user has
      // renamed the product.
      saved = fDM.AddEditItem(fOldName, edtProduct, fUnit, edtItemCode, QString(), QString(), QString(), cb_CategoryText,
                              *cost, *wholesale, *retail, *quantity, QString());
    } catch (const std::exception&) {
      platform::ShowMessage(QStringLiteral("Product was not save. Please check input fields"));
      return;
    }
  } else {
    platform::ShowMessage(QStringLiteral("Product was not save. Please check input fields"));
    return;
  }
  if (saved) Load_Product_List();
  fOldName = edtProduct;
  Changed();
  platform::ShowMessage(QStringLiteral("Item changes was saved"));
}

void TTabletProducts::SpeedButton14Click() {
  if (edtProduct.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Please enter a product name"));
    return;
  }
  // The button needs the number of a stored product, so the name is looked up again. A match
  // replaces the boxes with the stored values; otherwise they stay as typed and can still be
  // saved.
  const int id = Load_Product_Into_Editor(edtProduct, true);
  // Taken after the load, so the button gets the stored spelling and not the typed one.
  const QString name = edtProduct;
  if (id == -1) {
    platform::ShowMessage(QStringLiteral("You need to save the product before you can continue"));
    return;
  }
  fButtons.Command([&] {
    fButtons.Set_Item_Button_Name(name, QString::number(id), false);
    fButtons.btNameEdit = name;
    fButtons.EditButtonPanelVisible = true;
    // Goes back to the tab that Image4Click noted when the search was opened.
    fButtons.ActiveTab = fButtons.fReturnTab;
  });
}

void TTabletProducts::Image18Click() {
  const int i = CheckedIndex();
  // The buttons' ClickFlag decides between the two uses: when it is off the item is linked, when
  // it is on the item is sold. Linking is also called without a checked item, with false, an empty
  // text and 0.
  if (!fButtons.ClickFlag) {
    fButtons.LinkListProduct(i >= 0, i >= 0 ? Items[i].Text : QString(), i >= 0 ? Items[i].Tag : 0);
    return;
  }
  if (i < 0) {
    platform::ShowMessage(QStringLiteral("Please select an item"));
    return;
  }
  // A copy, so the item stays valid during the sale even if the list is loaded again meanwhile.
  const RProductListItem item = Items[i];
  try {
    // Without a table reference nothing is sold, and no message is shown from here.
    if (fButtons.Ensure_Table_Reference())
      fSale.Add_Product_To_Sale(item.Tag, 1, platform::Currency(), fSale.Get_Stock_Code(item.Tag), item.Text, -1);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Please select an item"));
  }
}

void TTabletProducts::Image4Click() {
  Page = TProductPage::List;
  // Must come before the next line, which overwrites the active tab; otherwise the way back would
  // lead to the product details themselves.
  fButtons.fReturnTab = fButtons.ActiveTab;
  fButtons.ActiveTab = TButtonTab::ProductDetails;
  Load_Product_List();
  // Load_Product_List has already notified this object's own listener; the changed tab belongs to
  // the buttons, which have a separate one.
  if (fButtons.OnChanged) fButtons.OnChanged();
}

}  // namespace warehouse
