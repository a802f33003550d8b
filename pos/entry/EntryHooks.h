#pragma once
// What product entry reaches of screens built elsewhere: the button pages and their editor, modifier
// questions, the kitchen order box, the weighing dialog and the removal of sale lines. Each is set by the
// unit that builds it; an empty hook does nothing (the weighing dialog and the removal say that they are
// not available).

#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"

class QObject;
class TCashForm;

// One row of the kitchen order box of the open sale.
struct ROrderBoxRow {
  int pMainProdID = 0;
  bool InsertFlag = false;
  QString Desc;
  QString DTime;
  QString PID;
  int pButtonID = -1;
  int pQty = 0;
  int pIns_PID = -1;  // -1: the product row; otherwise a modifier or note row of the group
  double pIns_QTY = 1.0;
  platform::Currency pIns_Adj_Cost;
  platform::Currency pIns_Adj_Retail;
  QString pParrent;
  QString pGUID_Group;
  QString pPrintLocation;
};

// What the modifier questions of a product chose: the sums of the chosen options (in the till's own
// currency) and whether any were chosen. The chosen modifiers are left in TCashForm::P_instruction.
struct RModifierSums {
  double Retail = 0;
  double Cost = 0;
};

struct TEntryHooks {
  // Builds product page `page` (the number may be raised); false when a navigation sender toggled the
  // category page instead.
  static std::function<bool(TCashForm&, int& page, QObject* sender)> StartPage;
  // The button editor's Home: the category page with the last category button selected again.
  static std::function<void(TCashForm&)> ButtonEditHome;
  // Shows a button's details (edit mode).
  static std::function<void(TCashForm&, QObject* sender)> Action4Execute;
  // Shows the product's picture.
  static std::function<void(TCashForm&, int productId)> ShowProductImage;
  // A modifier button: attaches product `productId` to the product added last.
  static std::function<void(TCashForm&, int qty, int productId)> Add_ModifierButton;
  // The modifier questions of a product; may change the cost and price passed in.
  static std::function<RModifierSums(TCashForm&, int qty, int productId, const QString& caption, double& cost,
                                     double& price, bool modifierCost, const QString& soldWithVat,
                                     const QString& group)>
      Get_Modifiers;
  // The print location of a button's product; it may replace the stock location.
  static std::function<QString(TCashForm&, int bid, const QString& productId, const QString& caption,
                               QString& locationQtyAdjust)>
      GetButtonKitchenLocation;
  static std::function<void(TCashForm&, const ROrderBoxRow&)> Add_To_Order_Box;
  // Refills the order grids from the sale.
  static std::function<void(TCashForm&)> Display_order;
  // The weighing dialog: from AmountPerKg, P_Name and P_Unit it leaves P_Weight, P_WTotal and the cost
  // multiplied by the weight, or both at 0 when cancelled.
  static std::function<void(TCashForm&)> ShowWeighingForm;
  // The removal of sale lines in waste mode.
  static std::function<void(TCashForm&)> RemoveWasteItem;
};
