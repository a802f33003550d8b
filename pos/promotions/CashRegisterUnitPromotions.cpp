// The sales screen's promotions and discounts: loading the rules, the promotion pass after every change of
// lines, the line discount, the cost-plus price and the custom discount.
#include <QtGui/QAction>
#include <QtGui/QShortcut>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ProductRows.h"
#include "pos/promotions/PromotionPass.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/IndDiscU.h"
#include "pos/sales/MiscItem.h"
#include "shared/FDConnection.h"

// Success replaces both the caller's array and the shared gPromoSchedules that RunPromotionPass
// reads. On failure the array ends up empty, while the schedules keep their earlier content
// because their assignment is not reached.
void TCashForm::CatOrProdTrigger(promotions::TComboArray& pCombosArray, const QString& pComboType) {
  pCombosArray.clear();
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    pCombosArray = promotions::LoadRules(db, pComboType);
    gPromoSchedules = promotions::TSchedules::Load(db);
  } catch (const platform::Exception& e) {
    pCombosArray.clear();
    platform::ShowMessage("The promotion rules could not be read: " + e.Message());
  }
}

// False comes back for a lost link alone. Other read errors are shown, empty the rules and still
// return true, so a true result does not prove that rules are loaded.
bool TCashForm::LoadSalePromotions() {
  // Set before the reads, so the hook exists even when loading fails. Its argument is ignored
  // because the pass works on the whole form.
  ApplyPromotions = [this](TProductsSold&) { RunPromotionPass(); };
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    // Both reads go into locals and reach the shared objects after both have succeeded. A failed
    // schedule read therefore cannot leave new rules beside old schedules.
    promotions::TComboArray rules = promotions::LoadRules(db, promotions::kComboType);
    promotions::TSchedules schedules = promotions::TSchedules::Load(db);
    gCombosArray = std::move(rules);
    gPromoSchedules = std::move(schedules);
  } catch (const ELinkLost&) {
    // The rules and schedules in force stay as they were, and the caller learns of the loss from
    // the result, without a message here.
    return false;
  } catch (const platform::Exception& e) {
    gCombosArray.clear();
    platform::ShowMessage("The promotion rules could not be read: " + e.Message());
  }
  return true;
}

// The clock is read anew on each pass, so the time the schedules are tested against moves on while
// a sale is open.
void TCashForm::RunPromotionPass() {
  promotions::ApplyPromotions(*this, gCombosArray, gPromoSchedules, platform::Clock::Now(), Get_POSLocation());
}

// Unlike Add_Loyalty_Discount there is no handler here: an exception goes on to the caller and the
// display is not redrawn.
void TCashForm::AddPromoDiscount(double pRetail, double pCost, const QString& pProductName, int pPromoID,
                                 const QString& pPromoType, int pPromoWeight, bool pDoLoyaltyCard,
                                 const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code) {
  promotions::AddPromoDiscount(*this, Get_POSLocation(), pRetail, pCost, pProductName, pPromoID, pPromoType,
                               pPromoWeight, pDoLoyaltyCard, pQuelto_Voucher_Type, pQuelto_Voucher_Code);
  ShowDisplay();
}

void TCashForm::Add_Loyalty_Discount(double pRetail, double pCost, const QString& pProductName, int pPromoID,
                                     const QString& pPromoType, int pPromoWeight, bool pDoLoyaltyCard,
                                     const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code) {
  try {
    promotions::Add_Loyalty_Discount(*this, Get_POSLocation(), pRetail, pCost, pProductName, pPromoID, pPromoType,
                                     pPromoWeight, pDoLoyaltyCard, pQuelto_Voucher_Type, pQuelto_Voucher_Code);
  } catch (const platform::Exception& e) {
    // A loyalty-card line needs a key from the store; without one nothing is added.
    platform::ShowMessage("The loyalty line could not be added: " + e.Message());
  }
  ShowDisplay();
}

// Turns a grid row into an index of ProductsSold, or -1 when no line stands there. With quantities
// 2, 0, 1, row 2 gives index 2, because the line at index 1 is not counted, and row 3 gives -1.
int TCashForm::LineOfGridRow(int row) const {
  // The grid shows the lines with a quantity, in order, from row 1.
  if (row < 1) return -1;
  int shown = 0;
  for (int i = 0; i < ProductsSold.size(); ++i) {
    if (ProductsSold[i].Q_Array == 0) continue;
    if (++shown == row) return i;
  }
  return -1;
}

namespace {

void FocusCode(TCashForm& form) {
  if (form.CodeEdit) form.CodeEdit->setFocus();
}

}  // namespace

// Both modes end in a percentage on the chosen line. With Cost_flag the cashier works from the
// cost price and the resulting price is converted into a percentage off retail; without it the
// percentage is taken as typed. The line is not touched until all checks have passed, so each
// early return leaves the sale as it was.
void TCashForm::GiveDiscount(bool Cost_flag) {
  if (MainForm) MainForm->RefreshAllTables();
  if (!SaleState.ClickFlag || PageControl->currentWidget() != TabSheet14) return;

  // The line in the row the cashier chose: two lines can carry the same description.
  const int index = LineOfGridRow(BarcodeGrid->currentRow());
  if (index < 0) {
    platform::ShowMessage("Product Not Found");
    FocusCode(*this);
    return;
  }
  std::optional<entry::RProductRow> product;
  try {
    // The prices and the maximum discount come from the product's row in the database, found by
    // the line's product id, and not from what the line holds.
    product = entry::ReadProductRow(TSaleLifecycle::Db(), ProductsSold[index].PID_Array);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The product could not be read: " + e.Message());
    FocusCode(*this);
    return;
  }
  if (!product) {
    platform::ShowMessage("Product not found");
    FocusCode(*this);
    return;
  }
  const entry::RPriceProduct& p = product->Price;
  const double inclVat = MainForm ? MainForm->PInclVAT(p.CostPrice, 1) : p.CostPrice;

  TProductDiscount dlg(this);
  dlg.CostFlag = Cost_flag;
  dlg.TotalTaxRate = Settings.TotalRate();
  if (Cost_flag) {
    dlg.setWindowTitle(product->ProductName);
    dlg.TheRetailPrice = inclVat;
  } else {
    dlg.setWindowTitle(product->ProductName + " Max Disc " + QString::number(p.MaxDiscount) + "%");
    // A client's price category chooses the base price the dialog starts from, and a category
    // outside 1 to 6 gives a base of 0. Without a client the base is the line's own P_RealRetail.
    if (gClientDetails.ClientID != 0) {
      switch (gClientDetails.Client_Price_Cat) {
        case 1: dlg.TheRetailPrice = p.RetailPrice; break;
        case 2: dlg.TheRetailPrice = p.WholeSale; break;
        case 3: dlg.TheRetailPrice = p.Other; break;
        case 4: dlg.TheRetailPrice = p.Other2; break;
        case 5: dlg.TheRetailPrice = inclVat * (1 + gClientDetails.ClientDisc / 100); break;
        case 6: dlg.TheRetailPrice = inclVat; break;
        default: dlg.TheRetailPrice = 0; break;
      }
    } else {
      dlg.TheRetailPrice = ProductsSold[index].P_RealRetail;
    }
  }
  // The preset percentage gives the first amount on the base above.
  dlg.PerEdit->setText(Cost_flag ? QStringLiteral("0") : QString::number(p.MaxDiscount));
  if (dlg.ShowModal() != platform::mrOk) return;

  QString text = dlg.PerEdit->text();
  if (Cost_flag) {
    bool ok = false;
    // A decimal comma is accepted. With a retail price of 200, an amount of 150 becomes 100 - 100
    // * 150 / 200 = 25 percent. An amount above retail gives a negative percentage, which the
    // clamp below turns into 0.
    const double amount = dlg.DiscEdit->text().trimmed().replace(',', '.').toDouble(&ok);
    // A product without a retail price has no discount to express the price by.
    text = ok && p.RetailPrice != 0 ? QString::number(100 - 100 * amount / p.RetailPrice, 'f', 6) : QStringLiteral("0");
  }
  // A MinAmount of -1 exempts the product from the cost comparison. Otherwise a false result ends
  // the call with the line unchanged.
  if (product->MinAmount != -1 && MainForm &&
      !MainForm->Retail_biggerCost(dlg.Curr1, p.CostPrice, product->VATInc, true))
    return;
  if (text.trimmed().isEmpty()) return;
  bool ok = false;
  double percent = text.trimmed().replace(',', '.').toDouble(&ok);
  if (!ok) {
    platform::ShowMessage("Only enter real values please!");
    return;
  }
  // Out-of-range input is pulled to the nearest end and not refused: 130 becomes 100, and -5
  // becomes 0, which removes the line's discount.
  percent = std::clamp(percent, 0.0, 100.0);
  // Without a MainForm the discount is refused, which is also why the second access check below
  // can use the pointer without testing it.
  if (!(MainForm && MainForm->CheckAccess(26, MainForm->The_UserID, true))) {
    FocusCode(*this);
    return;
  }
  // Going over the maximum needs both a Yes to the warning and access 28. With a maximum of 10,
  // entering 10 passes straight through and 15 is questioned.
  if (percent > p.MaxDiscount) {
    if (platform::MessageDlg("Overriding MAX discount is not recommended! Continue", platform::MsgType::Warning,
                             platform::mbYesNo) != platform::mrYes)
      return;
    if (!MainForm->CheckAccess(28, MainForm->The_UserID, true)) return;
  }

  UpdateTableFlag = true;
  RProductDetails& line = ProductsSold[index];
  // The flag and the percentage are set together, so a line marked "no" carries 0.
  if (percent != 0) {
    line.P_DiscArray = QStringLiteral("yes");
    line.P_Discount = std::min(percent, 100.0);
  } else {
    line.P_DiscArray = QStringLiteral("no");
    line.P_Discount = 0;
  }
  AddAllToList();
  ShowDisplay();
  FocusCode(*this);
}

void TCashForm::DoCustomDiscount() {
  // Every custom discount is typed; without a type the dialog could give none, so say why up front.
  try {
    if (!ExecSql(TSaleLifecycle::Db(), "select first 1 1 from DISCOUNT_TYPES").next()) {
      platform::ShowMessage("There are no discount types to give a discount with. Add one under \"Program "
                            "Options...\", \"8 Tender Types\", \"Custom Discount Types\".");
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The discount types could not be read: " + e.Message());
    return;
  }
  TProductDiscount dlg(this);
  dlg.ServiceCharge = false;
  dlg.CostFlag = false;
  dlg.CustomDiscount = true;
  dlg.TotalTaxRate = Settings.TotalRate();
  dlg.setWindowTitle("Discount");
  dlg.PerEdit->setText("0");
  // The discount is measured against what is left after the discounts already given, so several in
  // a row cannot exceed the sale together.
  const platform::Currency net = TheTotalSales - DiscountTotal;
  dlg.TheRetailPrice = net.ToDouble();
  if (dlg.ShowModal() != platform::mrOk) return;
  const QString type = dlg.DiscountTypeName();
  if (type.isEmpty()) {
    platform::ShowMessage("No discount type was chosen. No discount was given.");
    return;
  }
  const platform::Currency amount = platform::Currency::FromDouble(dlg.Curr1);
  // A discount equal to the net total is allowed: on a net of 50.00, 50.00 goes through and 50.01
  // is refused.
  if (amount > net) {
    // Refused aloud: a cashier must know the discount did not go on.
    platform::ShowMessage("The discount of " + gCurrency.TheSymbol + amount.Format(2) +
                          " is more than the sale's total of " + gCurrency.TheSymbol + net.Format(2) +
                          ". No discount was given.");
    return;
  }
  Add_Custom_Discount(type, dlg.Curr1);
}

// Adds the discount to the sale as a miscellaneous item with a negative amount. The result is true
// when the item was really added; the display is redrawn after either outcome.
bool TCashForm::Add_Custom_Discount(const QString& pType, double pAmount) {
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!(pAmount > 0)) return false;
  TMiscItem misc;
  misc.DoOnShow(VATReg);
  // These fields are filled after DoOnShow, so the values given here stand whatever it has set.
  misc.doRounding = true;
  misc.doPromotion = misc.doLoyaltyCard = misc.doServiceCharge = false;
  misc.doCustDiscount = true;
  misc.AmountText = QString::number(pAmount, 'f', 2);
  // The sign is turned here, so callers pass a positive amount: 12.5 gives the text "12.50" and a
  // Curr1 of -12.5.
  misc.Curr1 = platform::Currency::FromDouble(-pAmount);
  misc.Description = pType;
  misc.Curr2 = platform::Currency();
  misc.VatChoice = VATReg == QLatin1String("yes") ? QStringLiteral("yes") : QStringLiteral("no");
  const bool added = misc.Add(*this, Get_POSLocation()) == TMiscAddResult::Added;
  ShowDisplay();
  return added;
}

void TCashForm::BuildPromotionControls() {
  // The cast is unchecked, so ButtonPanel must already have a FlowLayout when this runs.
  auto* panel = static_cast<platform::FlowLayout*>(ButtonPanel->layout());
  BitBtn66 = new TAdvGlowButton("Disc (F11)", ButtonPanel);
  BitBtn66->setObjectName("BitBtn66");
  CustomDiscountButton = new TAdvGlowButton("Custom Discount", ButtonPanel);
  CustomDiscountButton->setObjectName("CustomDiscountButton");
  for (TAdvGlowButton* b : {BitBtn66, CustomDiscountButton}) {
    b->setMinimumHeight(40);
    panel->addWidget(b);
  }
  connect(BitBtn66, &QPushButton::clicked, this, [this] { GiveDiscount(false); });
  connect(CustomDiscountButton, &QPushButton::clicked, this, [this] { DoCustomDiscount(); });

  // The sale grid's popup.
  BarcodeGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The key is named in the caption alone. Were F11 also set as this action's shortcut, Qt could
  // find two owners for the key and report it as ambiguous instead of activating either.
  auto* give = new QAction("Discount F11", BarcodeGrid);
  give->setObjectName("GiveDiscount1");
  auto* costPlus = new QAction("Cost price plus % F10", BarcodeGrid);
  costPlus->setObjectName("Costpriceplus1");
  BarcodeGrid->addAction(give);
  BarcodeGrid->addAction(costPlus);
  connect(give, &QAction::triggered, this, [this] { GiveDiscount(false); });
  connect(costPlus, &QAction::triggered, this, [this] { GiveDiscount(true); });

  // The keys, on the screen and in its code edit, unless the till has its shortcuts switched off.
  const auto key = [this](Qt::Key k, bool costFlag) {
    auto* s = new QShortcut(QKeySequence(k), this);
    connect(s, &QShortcut::activated, this, [this, costFlag] {
      // Tested at each key press, so switching the setting takes effect without rebuilding the
      // controls. The buttons and the popup work regardless.
      if (MainForm && MainForm->DisableShortcuts) return;
      GiveDiscount(costFlag);
    });
  };
  key(Qt::Key_F11, false);
  key(Qt::Key_F10, true);
}
