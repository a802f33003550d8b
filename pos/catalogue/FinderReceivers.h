#pragma once
// What the product finder hands its chosen products to, for the screens that are not part of this version:
// the recipe editor, manufacturing, the stock item editor's supplier tab, the purchase order, the stock take
// and the inventory screen. Each screen, once its issue builds it, derives from its receiver and opens the
// finder as its child; until then a finder opened in that mode says that the screen is not available in
// this version. A receiver holds the fields and controls the hand-off fills (as plain values) and the
// operations it calls.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "platform/Currency.h"

class TCashForm;

// The recipe editor `TMakeForm`: toppings and the item to link.
class TMakeFormReceiver {
public:
  virtual ~TMakeFormReceiver() = default;
  int PID = 0;      // the product whose recipe is edited
  int PLINKID = 0;  // the item to link
  QString NameLabel;
  bool CheckBox1 = false;
  bool AddButtonEnabled = false;
  bool COTDButtonEnabled = true;
  QString lb_Cost;
  QString Label_2;
  QString Label6;
  bool QFlag = false;
  int CaseSize = 0;
  platform::Currency CANS;
  QString QuantityEdit;
  QString CostEdit;
  bool QuantityEditReadOnly = true;
};

// The manufacturing form `TfrmManufacture`: the formula item.
class TfrmManufactureReceiver {
public:
  virtual ~TfrmManufactureReceiver() = default;
  int fBOM_ID = 0;
  QString NameLabel;
  QString edtDescription;
  bool AddButtonEnabled = false;
  QString lb_Cost;
  QString edtCostCase;
  bool cbDivCost = false;  // read: the cost is per unit of the case
  QString edtCost;
  bool edtCostReadOnly = false;
  QString Label_2;
  QString Label6;
  QString QuantityEdit;
};

// The stock item editor's supplier-invoice tab `TUpProdDBForm`: the supplier product.
class TUpProdDBFormReceiver {
public:
  virtual ~TUpProdDBFormReceiver() = default;
  // Unticks "view per supplier", lists every product in the supplier-product box with this one chosen and
  // takes it onto the invoice line (SupProdBoxClick).
  virtual void TakeSupplierProduct(int pProductID) = 0;
};

// The purchase order `TfrmPurchaseOrder`: its line editor and the line it adds.
class TfrmPurchaseOrderReceiver {
public:
  virtual ~TfrmPurchaseOrderReceiver() = default;
  QString SupplierVATReg;  // read: VATReg of the supplier chosen (dbComboSupplier's current row)
  QString lbUnitOfMeasure;
  QString Label8;
  QStringList edtItemCodes;
  int edtItemCodesIndex = -1;
  QString edtPosFix;
  QString edtName;
  QString edtCase;
  bool AddButtonEnabled = false;
  int fPO_ID = 0;
  QString fUnit;
  QString edtCategory;
  QString edtUnitCost;
  QString edtUnitRetail;
  QString fVATInc;
  QString edtQTY;
  QString edtUnitVAT;
  virtual void CalcCostAndVAT(const QString& pVATInc) = 0;
  // Puts the stock account into the entry's account box.
  virtual void RestGLAcc() = 0;
  virtual void AddItemToPO(bool pAsk) = 0;
};

// The stock take `TfrmStockTake`: the sheet the finder's selection goes on.
class TfrmStockTakeReceiver {
public:
  virtual ~TfrmStockTakeReceiver() = default;
  int dblkcbbStockNameBox = -1;  // read: the sheet chosen, -1 none
  QDateTime DATE_STOCKTAKE;      // read: of the current sheet row
  QString STOCKTAKE_TYPE;        // read: of the current sheet row
  bool fSaveFlag = false;
  // The main form's call that puts the selected products on the sheet.
  virtual bool Add_DbGridToStockTake(bool pPrompt, const QList<int>& pProductIDs, int pSTID,
                                     const QDateTime& pStockTakeDate, const QString& pLocation, bool pGetQty,
                                     const QString& pNotes, bool pStockTakeNoQty) = 0;
};

// The inventory screen `TViewPForm`: the product located in its grid.
class TViewPFormReceiver {
public:
  virtual ~TViewPFormReceiver() = default;
  // Makes the product the current row of DBGrid1's list; false when the list lacks it.
  virtual bool LocateProduct(int pProductID) = 0;
};

// The sales screen's product panel: its description note and stock location. Each left empty shows
// nothing: that part of the sales screen is not in this version.
struct TCashFormFinderHooks {
  static std::function<void(TCashForm&, int ansPID)> ShowPDesc;
  static std::function<void(TCashForm&, int PID)> SHLocation;
};
