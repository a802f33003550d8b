#pragma once
// The one way into the stock item editor: each screen that opens it names itself, and the opener checks
// the right that screen's use needs, prepares the tabs and fields as that use wants them, shows the editor
// modally and frees it.

#include <functional>

class TUpProdDBForm;

namespace stock {

enum class TEditorCaller {
  // The inventory screen's product commands: the grid's current product (none: a new product).
  InventoryProduct,
  // The inventory screen's supplier commands: the inventory's chosen supplier (none: a new supplier).
  InventorySupplier,
  // The home screen's "Add Supplier", the purchase order's "Supplier..." and the category screen's
  // "Edit...": the supplier tab alone, on a new supplier.
  AddSupplier,
  // The frame construction's "Add Picture": a new product with the framing controls.
  FramePicture,
  // "Capture Invoice": the product tab on a new product, beside the invoice panels.
  CaptureInvoice,
};

struct REditorOpening {
  TEditorCaller Caller = TEditorCaller::CaptureInvoice;
  int ProductID = 0;   // InventoryProduct: the grid's current product; 0 when the grid is empty
  int SupplierID = 0;  // InventoryProduct: its supplier (0: its first one); InventorySupplier: the chosen one
  // InventoryProduct from a double click or "Edit or Add Item": the invoice panels start hidden.
  bool HideInvoicePanels = false;
};

// Runs a step of the stock item editor that reads the store. When the store cannot be read (above all when
// the server went away) the outermost such step says so once and stops there; false then. Steps inside it
// leave the failure to it, so one failed click gives one message.
bool GuardedRead(const std::function<void()>& step);

// Prepares `form` for the caller, as the caller does before showing it.
void PrepareStockItemEditor(TUpProdDBForm& form, const REditorOpening& opening);
// Checks the caller's right (another user may authorise), then creates, prepares and shows the editor
// modally; `after` sees it before it is freed. False when the right was refused or the store could not be
// read to prepare it (said then).
bool OpenStockItemEditor(const REditorOpening& opening, const std::function<void(TUpProdDBForm&)>& after = {});

}  // namespace stock
