/*
 * Opens the stock item editor for one of several callers. OpenStockItemEditor checks the caller's
 * right, then builds and prepares the form inside GuardedRead, and shows it only when that
 * succeeded. Preparation picks the tabs, sets the fields and runs the form's own click handlers. A
 * depth counter shared by all guarded steps decides which of them reports a failed read.
 */
#include "pos/stockservices/StockItemEditor.h"

#include <QtWidgets/QComboBox>
#include <algorithm>
#include <memory>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

// How many guarded steps are running now (screens run on the one UI thread).
int gGuardedDepth = 0;

// The right a use of the editor needs; 0 for none.
int RightFor(TEditorCaller caller) {
  switch (caller) {
    case TEditorCaller::InventoryProduct:
    case TEditorCaller::InventorySupplier:
    case TEditorCaller::CaptureInvoice: return 40;  // "Add/Edit product details"
    case TEditorCaller::FramePicture: return 20;    // "View stock data base"
    case TEditorCaller::AddSupplier: return 0;
  }
  return 0;
}

// All three tabs are set on every call, so a tab missing from the list is hidden even if it was
// showing before.
void ShowTabs(TUpProdDBForm& f, std::initializer_list<QWidget*> tabs, QWidget* current) {
  for (QWidget* t : {f.TabSheet1, f.TabSheet2, f.TabSheet3})
    f.PageControl1->setTabVisible(f.PageControl1->indexOf(t), std::find(tabs.begin(), tabs.end(), t) != tabs.end());
  f.PageControl1->setCurrentWidget(current);
}

void ShowFraming(TUpProdDBForm& f, bool show) {
  f.FrameUse = show;
  f.FrameB->setVisible(show);
  f.PMediumBox->setVisible(show);
  f.lbMedium->setVisible(show);
}

// What the product uses share: the tables read afresh, VAT class and unit on their first entries.
void ProductUse(TUpProdDBForm& f) {
  if (MainForm) MainForm->RefreshAllTables();
  ShowTabs(f, {f.TabSheet1, f.TabSheet3}, f.TabSheet1);
  f.SetVatRate(0);
  f.UnitBox->setCurrentIndex(0);
}

}  // namespace

bool GuardedRead(const std::function<void()>& step) {
  // The destructor lowers the count even when the step throws. Otherwise it would stay above 0,
  // and later outermost steps would run as inner ones with nobody catching their errors.
  struct Depth {
    Depth() { ++gGuardedDepth; }
    ~Depth() { --gGuardedDepth; }
  };
  // There is no catch here, so a failure in an inner step also abandons the rest of the steps
  // around it.
  if (gGuardedDepth > 0) {
    const Depth inner;
    step();
    return true;
  }
  try {
    const Depth outer;
    step();
    return true;
  } catch (const EDatabaseError& e) {
    // The outer Depth is already gone when this handler runs, so a guarded step started during the
    // message counts as outermost again.
    ShowStoreReadFailure(e);
    return false;
  }
}

void PrepareStockItemEditor(TUpProdDBForm& f, const REditorOpening& o) {
  switch (o.Caller) {
    case TEditorCaller::InventoryProduct:
    case TEditorCaller::CaptureInvoice: {
      ProductUse(f);
      ShowFraming(f, false);
      for (TDBLookupBox* box : {f.CompNameBox, f.ProductBox, f.SuppBox, f.GProdBox}) box->Clear();
      // Capturing an invoice starts on a new product even if the opening carries a ProductID.
      const int product = o.Caller == TEditorCaller::InventoryProduct ? o.ProductID : 0;
      if (product > 0) {
        int supplier = o.SupplierID;
        if (supplier <= 0 && dmDBConnection) {
          dmDBConnection->MainTransaction.StartTransaction();
          supplier = FirstSupplierOf(dmDBConnection->QueltoDBConnection.Db(), product).value_or(0);
        }
        f.CompNameBox->SetKeyValue(supplier);
        f.SuppBox->SetKeyValue(supplier);
        f.CompNameBoxClick();
        f.ProductBox->SetKeyValue(product);
        f.GProdBox->SetKeyValue(product);
        f.ProductBoxClick();
      } else {
        f.ToolButton8Click();
      }
      if (o.HideInvoicePanels) f.ToggleInvoicePanels();
      break;
    }
    case TEditorCaller::InventorySupplier:
      ShowTabs(f, {f.TabSheet2, f.TabSheet3}, f.TabSheet2);
      f.CompID = o.SupplierID > 0 ? o.SupplierID : 0;
      if (f.CompID == 0) f.Button4Click();
      break;
    case TEditorCaller::AddSupplier:
      f.setWindowTitle("Suppliers");
      ShowTabs(f, {f.TabSheet2}, f.TabSheet2);
      f.CompID = 0;
      f.Button4Click();
      break;
    case TEditorCaller::FramePicture:
      ProductUse(f);
      f.QLow_Edit->clear();
      f.GoodsScroll->hide();
      ShowFraming(f, true);
      f.ToolButton8Click();
      break;
  }
}

bool OpenStockItemEditor(const REditorOpening& o, const std::function<void(TUpProdDBForm&)>& after) {
  const int right = RightFor(o.Caller);
  if (right != 0 && MainForm && !MainForm->CheckAccess(right, MainForm->The_UserID, true)) return false;
  // Declared outside the guarded step so that the form outlives it; every return, including a
  // failed preparation, frees it.
  std::unique_ptr<TUpProdDBForm> form;
  if (!GuardedRead([&] {
        form = std::make_unique<TUpProdDBForm>(MainForm);
        PrepareStockItemEditor(*form, o);
      }))
    return false;
  form->setWindowState(form->windowState() | Qt::WindowMaximized);
  // Shown after the guarded step has ended, so this opening adds no depth while the user works and
  // the editor's own guarded steps can report their failures themselves.
  form->ShowModal();
  if (after) after(*form);
  return true;
}

}  // namespace stock
