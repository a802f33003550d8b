#pragma once
// The tablet's small product list and editor without widgets: the list with its one check mark, loading a
// product into the six boxes, saving through TDM1::AddEditItem, selling a product that has no button and
// linking a product to the selected item button.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "warehouse/tablet/TabletButtons.h"

namespace warehouse {

struct RProductListItem {
  int Tag = 0;  // ProductID
  QString Text, Detail;
};

// The two pages of the product details tab.
enum class TProductPage { New = 0, List = 1 };

class TTabletProducts {
public:
  TTabletProducts(TDM1& pDM, ITabletSale& pSale, TButtonPages& pButtons);

  // The boxes of the "New" page.
  QString edtProduct, edtItemCode, edtCost, edtWholesale, edtRetail, edtQty;
  QString cb_CategoryText = QStringLiteral("Category");
  QStringList cb_CategoryItems;
  QString fOldName, fUnit, fProd_GUID;

  QList<RProductListItem> Items;
  QList<int> FChecked_Inventory;
  TProductPage Page = TProductPage::List;

  // Called after every command so the screen can redraw the boxes and the list.
  std::function<void()> OnChanged;

  void Load_Product_List();
  void ListView3ItemClick(int pIndex);
  bool IsChecked(int pIndex) const { return FChecked_Inventory.contains(pIndex); }
  // The first checked item from the top, or -1.
  int CheckedIndex() const;
  void SpeedButton12Click();  // "Edit"
  void SpeedButton11Click();  // "New"
  void SpeedButton7Click();   // "Save"
  void SpeedButton14Click();  // link the edited product to the selected item button
  void Image18Click();        // sell the checked product, or link it while editing
  int Load_Product_Into_Editor(const QString& pName, bool pKeep);
  // The toolbar search: the list page of the product details tab.
  void Image4Click();

private:
  void ClearEditor();
  void Changed();
  TDM1& fDM;
  ITabletSale& fSale;
  TButtonPages& fButtons;
};

}  // namespace warehouse
