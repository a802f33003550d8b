// The sales screen's modifiers: the questions asked when a product is added, the item cost built from
// the chosen options, and modifier buttons that attach an option to the product added last.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/AnswerU.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/ModifierTables.h"
#include "pos/entry/PriceResolution.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"

using platform::Currency;

// Attaches options to products in two ways: by questions asked while AddNew adds a product, and by
// a modifier button pressed afterwards. Get_Modifiers returns sums that AddNew puts into the price
// before it stores the line, whereas Add_ModifierButton changes a line already in ProductsSold.
// Both write option rows to the order box and leave the options in P_instruction. InstallModifiers
// connects them to the entry code and must run before the first press.
std::function<void(TCashForm&)> TModifierHooks::AdvGlowButton26Click;
std::function<void(TQuestionForm&)> TModifierHooks::ShowProductFinder;
std::function<void(TCashForm&, bool)> TModifierHooks::HideAllPanelButtons;
std::function<void(TCashForm&, const QString&, qint64, bool)> TModifierHooks::Set_Button_color;
std::function<bool(TCashForm&, const QString&, const QString&, bool, bool)> TModifierHooks::SetButtonName;

namespace {

// Prices kept in the till's own currency, in the sale's currency like every other price of the sale.
Currency InSaleCurrency(Currency amount, double rate) {
  // The rate divides: 3.00 at 1.5 becomes 2.00, and 1.00 at 3 becomes 0.3333 after rounding to
  // four places.
  return Currency::FromDouble(amount.ToDouble() / entry::SafeRate(rate)).Rounded(4);
}

void AddOrderRow(TCashForm& form, const ROrderBoxRow& row) {
  if (TEntryHooks::Add_To_Order_Box) TEntryHooks::Add_To_Order_Box(form, row);
}

QString TimeNow() { return platform::Clock::Time().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

// Without questions both sums are 0, P_instruction is emptied and pAnswered is left as the caller
// set it. pItemCost changes only through Get_ModifierCost.
void TCashForm::Get_Modifiers(int Qua, int PID, const QString& pDesc, bool& pAnswered, double& pRetail, double& pCost,
                              double& pItemCost, double pPrice, bool pModifierCost, const QString& pVAT,
                              const QString& pGroup) {
  pRetail = 0;
  pCost = 0;
  bool asks = false;
  try {
    asks = modifiers::HasQuestions(TSaleLifecycle::Db(), PID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The modifier questions could not be read: " + e.Message());
  }
  // A failed read also ends here, because asks is still false: the product is then added without
  // options.
  if (!asks) {
    P_instruction.clear();
    return;
  }

  // Cleared before the option rows are built, since each of them copies this flag. The hot keys
  // are released so that they do not fire while the question form is open.
  SaleState.OInsertFlag = false;
  UnregisterHotKeys();
  QList<RModifier> chosen;
  {
    // The inner block destroys the form before the sale goes on, so the chosen options are copied
    // out first.
    TAnswerForm answers(this, this);
    if (!pGroup.trimmed().isEmpty()) answers.gGUID_Group = pGroup;
    answers.PID = PID;
    answers.Qty_Sold = Qua;
    answers.SetProductName(pDesc);
    pAnswered = answers.ShowModal() == platform::mrOk;
    chosen = answers.f_Option;
  }

  // Cancelling does not stop the sale: the sums stay 0 and AddNew still stores the product,
  // without options.
  if (!pAnswered) {
    P_instruction.clear();
  } else {
    Get_ModifierCost(pModifierCost, chosen, pPrice, pItemCost, pVAT);
    P_instruction.clear();
    for (const RModifier& m : chosen) {
      RModifier line;
      line.Name = m.Name;
      // Only this stored copy and the order row are converted to the sale's currency. The option
      // in chosen keeps its original amounts for the sums below.
      line.Retail = InSaleCurrency(m.Retail, gCurrency.TheRate);
      line.Cost = InSaleCurrency(m.Cost, gCurrency.TheRate);
      line.INS_Qty = m.INS_Qty;
      line.Sold_QTY = m.Sold_QTY;
      line.PID = m.PID;
      line.PID_Owner = m.PID_Owner;
      line.QtyAdj = m.QtyAdj;
      line.Group = m.Group;
      line.OrderSent = m.OrderSent;
      P_instruction << line;

      ROrderBoxRow row;
      row.pMainProdID = m.PID_Owner;
      row.InsertFlag = SaleState.OInsertFlag;
      row.Desc = "  # " + m.Name;
      row.DTime = TimeNow();
      row.PID = QStringLiteral("0");
      row.pButtonID = -1;
      row.pQty = m.Qty_Sold;
      row.pIns_PID = m.PID;
      row.pIns_QTY = m.INS_Qty;
      row.pIns_Adj_Cost = line.Cost;
      row.pIns_Adj_Retail = line.Retail;
      row.pParrent = m.ProductName;
      row.pGUID_Group = m.Group;
      AddOrderRow(*this, row);

      // Sums the unconverted amounts because AddNew divides them by the rate. At a rate of 1.5 an
      // option of 3.00 shows 2.00 in its row, adds 3.00 here and raises the price by 2.00.
      // Converting here as well would divide twice.
      pRetail += m.Retail.ToDouble();
      pCost += m.Cost.ToDouble();
    }
  }

  // The hot keys come back only when TabSheet14, the tab with the code edit, is not showing.
  if (PageControl->currentWidget() != TabSheet14) {
    RegisterHotKeys();
    KeyPreview = true;
  }
  if (CodeEdit) CodeEdit->setFocus();
}

// Replaces the item's cost with the summed costs of the option products. Options with a PID of 0
// or less add nothing. pCost keeps its value when the flag is off, when a read fails or when
// Retail_biggerCost returns false.
void TCashForm::Get_ModifierCost(bool pModifierCost, const QList<RModifier>& pOptions, double pPrice, double& pCost,
                                 const QString& pVAT) {
  if (!pModifierCost) return;
  Currency sum;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    for (const RModifier& m : pOptions)
      if (m.PID > 0) sum += Currency::FromDouble(modifiers::ProductCostPrice(db, m.PID));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The cost of the modifiers could not be read: " + e.Message());
    return;
  }
  const double cost = InSaleCurrency(sum, gCurrency.TheRate).ToDouble();
  if (MainForm && !MainForm->Retail_biggerCost(pPrice, cost, pVAT, true)) return;
  pCost = cost;
}

void TCashForm::Add_ModifierButton(int Qua, int pProductID) {
  if (gModifierParent.GroupGUID.trimmed().isEmpty() && MainForm) gModifierParent.GroupGUID = MainForm->Create_New_GUID();
  const QString group = gModifierParent.GroupGUID;

  QList<modifiers::ROption> options;
  try {
    options = modifiers::ButtonOptions(TSaleLifecycle::Db(), pProductID, PageNum);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The modifier could not be read: " + e.Message());
    return;
  }
  if (options.isEmpty()) {
    platform::ShowMessage("Modifer not found");
    return;
  }
  // Only the first option found for the button is used.
  const modifiers::ROption& option = options.first();

  // Looks first for a line that already has an option of this group. A product without options has
  // no such entry, so the second search goes by product id, from the end, to find the line added
  // last. With neither found, nothing changes.
  int parent = -1;
  for (int i = 0; i < ProductsSold.size() && parent < 0; ++i)
    for (const RModifier& m : ProductsSold[i].P_InstructArray)
      if (m.Group == group) {
        parent = i;
        break;
      }
  if (parent < 0)
    for (int i = int(ProductsSold.size()) - 1; i >= 0; --i)
      if (ProductsSold[i].PID_Array == gModifierParent.ParentID) {
        parent = i;
        break;
      }
  if (parent < 0) return;
  // A reference into ProductsSold, so the additions below change the sale itself. The list must
  // not grow or shrink while it is in use.
  RProductDetails& line = ProductsSold[parent];
  // The option follows the line's quantity, and Qua serves only when that is 0. A line of 3 with
  // an option quantity of 2 records 6.
  const int qty = line.Q_Array != 0 ? line.Q_Array : Qua;
  if (qty == 0) return;

  // Option rows carry one price; only the product itself has prices for the wholesale levels.
  Currency price = option.Retail;
  switch (gClientDetails.Client_Price_Cat) {
    // A level price of 0 or less counts as not set and falls back to retail.
    case 2: price = option.Wholesale > Currency() ? option.Wholesale : option.Retail; break;
    case 3: price = option.Other > Currency() ? option.Other : option.Retail; break;
    case 4: price = option.Other2 > Currency() ? option.Other2 : option.Retail; break;
    default: break;
  }
  const double rate = gCurrency.TheRate;
  const Currency retail = InSaleCurrency(option.Retail, rate);
  const Currency cost = InSaleCurrency(option.Cost, rate);
  // The level price goes into P_RealRetail, but the plain retail price goes into P_WTotalArray.
  // With retail 3.00, wholesale 2.00 and a rate of 1, they grow by 2.00 and 3.00.
  line.P_RealRetail += InSaleCurrency(price, rate).ToDouble();
  line.P_CostArray += cost.ToDouble();
  line.P_WTotalArray += retail.ToDouble();

  RModifier m;
  m.Name = option.Options;
  m.Retail = retail;
  m.Cost = cost;
  m.INS_Qty = option.Qty * qty;
  m.Sold_QTY = qty;
  m.PID = option.PID;
  m.PID_Owner = gModifierParent.ParentID;
  m.QtyAdj = true;
  m.Group = group;
  m.OrderSent = false;

  ROrderBoxRow row;
  row.pMainProdID = gModifierParent.ParentID;
  row.InsertFlag = SaleState.OInsertFlag;
  row.Desc = "  # " + option.Options;
  row.DTime = TimeNow();
  row.PID = QStringLiteral("0");
  row.pButtonID = -1;
  row.pQty = qty;
  row.pIns_PID = option.PID;
  row.pIns_QTY = option.Qty * qty;
  row.pIns_Adj_Cost = cost;
  row.pIns_Adj_Retail = retail;
  row.pParrent = gModifierParent.ParentName;
  row.pGUID_Group = group;
  AddOrderRow(*this, row);

  // P_instruction holds just this option, while the line keeps its earlier ones and gains this
  // one.
  P_instruction = {m};
  line.P_InstructArray << m;
  ShowSale();
  UpdateTableFlag = true;
}

// Until this has run, AddNew asks no questions and a modifier button reports that its screen is
// not available.
void InstallModifiers() {
  TEntryHooks::Get_Modifiers = [](TCashForm& form, int qty, int pid, const QString& caption, double& cost,
                                  double& price, bool modifierCost, const QString& vat, const QString& group) {
    bool answered = false;
    RModifierSums sums;
    form.Get_Modifiers(qty, pid, caption, answered, sums.Retail, sums.Cost, cost, price, modifierCost, vat, group);
    return sums;
  };
  TEntryHooks::Add_ModifierButton = [](TCashForm& form, int qty, int pid) { form.Add_ModifierButton(qty, pid); };
}
