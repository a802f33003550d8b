// The finder's confirmation: the chosen products go to the screen that opened it, by its mode flag.
#include <QtCore/QItemSelectionModel>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/QuestionU.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Both hooks start empty, and calling an empty std::function throws std::bad_function_call, so the
// sale branch tests each one before it calls it.
std::function<void(TCashForm&, int)> TCashFormFinderHooks::ShowPDesc;
std::function<void(TCashForm&, int)> TCashFormFinderHooks::SHLocation;

namespace {

using platform::Currency;

// The screen that opened the finder: the nearest of its owners that is one.
template <class T>
T* Opener(const QObject* finder) {
  // The walk starts at the finder's parent, so the finder itself is never a match and the closest
  // matching owner wins. The result is null when no owner has the type, and each caller decides
  // what that means.
  for (QObject* o = finder->parent(); o; o = o->parent())
    if (auto* t = dynamic_cast<T*>(o)) return t;
  return nullptr;
}

// The product's stored row, as the data modules' product table holds it.
struct RStoredProduct {
  Currency Cost, Retail;
  QString SellPerKg, Unit, VatInc;
  int CaseSize = 0;
};

// Reads the product afresh from the PRODUCT table instead of from the finder's grid. An empty
// result means that there is no such product, which callers must test before they use the prices;
// a NULL case size arrives as 0.
std::optional<RStoredProduct> StoredProduct(int productId) {
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select COSTPRICE, RETAILPRICE, SELPERKILOGRAM, UNIT, CASESIZE, VATINC from PRODUCT "
                        "where PRODUCTID = ?",
                        {productId});
  if (!q.next()) return std::nullopt;
  // The values follow the order of the struct's members, not that of the select: VATINC, column 5,
  // comes before CASESIZE, column 4. A change to either order has to be matched here.
  return RStoredProduct{Currency::FromVariant(q.value(0)), Currency::FromVariant(q.value(1)), q.value(2).toString(),
                        q.value(3).toString(),              q.value(5).toString(),              q.value(4).toInt()};
}

// The unit captions of the recipe and formula editors.
void UnitLabels(const RStoredProduct& p, QString& label2, QString& label6, bool& perKg) {
  // Only the exact text "yes" counts as sold by weight or measure; an empty or differently written
  // value gives the captions for single units.
  perKg = p.SellPerKg == QLatin1String("yes");
  if (!perKg) {
    label2 = QStringLiteral("QTY");
    label6 = QStringLiteral("per unit");
    return;
  }
  label2 = "QTY in " + p.Unit;
  if (p.Unit == QLatin1String("kg")) label6 = QStringLiteral("per kg");
  else if (p.Unit == QLatin1String("m")) label6 = QStringLiteral("per 10 meter");
  else if (p.Unit == QLatin1String("l")) label6 = QStringLiteral("per liter");
}

// Always writes a decimal point, whatever the locale, and pads to the given number of decimals:
// Fixed(2, 3) gives "2.000".
QString Fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

using platform::Number;

// A false result means that there is no answer to use. Callers then leave the hand-off or carry on
// with what they had.
bool Ask(QWidget* owner, const QString& caption, const QString& preset, QString& answer) {
  return entry::AskKeyboard(owner, caption, preset, answer);
}

}  // namespace

// The mode flags are tested one after another and do not exclude each other, so with two of them
// set both branches run. close() does not end the method, but a return skips the modes that
// follow. Modes for one product use the current row, while toppings, purchase order, stock sheet
// and button page work through the selected rows.
void TPriceListForm::Add_The_Product() {
  if (fVoskProducts) {
    platform::ShowMessage("Vosk products can not be added at this stage");
    return;
  }
  platform::WaitCursor wait;
  finder::TFinderRows& rows = *fRows;
  const int current = CurrentRow();
  // Name and id are taken once, before a branch can close the finder or read the list again, so
  // all modes work with the same product.
  const QString name = rows.Value(current, "PRODUCTNAME").toString();
  const int pid = CurrentProductID();
  // The selected rows in the order they were selected (a range in grid order).
  QList<int> selected;
  for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) selected << i.row();
  // Wrong statements (a lost server) end the hand-off with their message, never past the finder.
  try {
    // A link lost before connects again here, as the searches do.
    dmDBConnection->MainTransaction.StartTransaction();
    // 1. Group item.
    if (SpecialSearch_2) {
      // The two specials modes hand over only the product id and differ in the method of the
      // specials form that takes it. The finder closes whether or not such a form is among its
      // owners.
      if (auto* specials = Opener<TSpecialSettingsForm>(this)) specials->FinderPickGroup(pid);
      close();
    }
    // 2. Single-item special.
    if (SpecialSearch) {
      if (auto* specials = Opener<TSpecialSettingsForm>(this)) specials->FinderPickSingle(pid);
      close();
    }
    // 3. Sale.
    if (AddProductFlag) {
      if (name.trimmed().isEmpty()) return;
      // The right is checked before anything is asked or sent. A missing main form is refused in
      // the same way as a user without the right.
      if (!MainForm || !MainForm->CheckAccess(73, MainForm->The_UserID, true)) {
        platform::ShowMessage("You are not allowed to sell via lookup");
        return;
      }
      QString reason;
      // Only an exchange asks for a reason, and cancelling leaves before the sale is touched. For
      // an ordinary sale the reason stays empty and is passed on like that.
      if (gExchangeProduct && !Ask(this, "Item Exchange", "Item Exchange", reason)) return;
      if (rows.Count() > 0) {
        TCashForm* cash = Opener<TCashForm>(this);
        // A finder that was not opened from a cash form falls back on the global one; the
        // hand-over still depends on CashFormVis.
        if (!cash) cash = CashForm;
        if (MainForm->CashFormVis && cash) {
          try {
            const Currency retail = Currency::FromVariant(rows.Value(current, "RETAILPRICE"));
            std::optional<double> disc;
            QSqlQuery d = ExecSql(dmDBConnection->QueltoDBConnection.Db(), finder::DiscountOf(pid).Sql,
                                  finder::DiscountOf(pid).Params);
            // An unset value means that no discount row was found, which is not the same as a
            // discount of 0: a row holding 0 still takes the discounted path and marks the name
            // "(Disc)".
            if (d.next()) disc = d.value(0).toDouble();
            // Price, description and location are shown only while this tab is in front. On other
            // tabs just the name label is set, because the quantity prompt and the new line read
            // the name from it.
            if (cash->PageControl && cash->PageControl->currentWidget() == cash->TabSheet14) {
              if (disc) {
                cash->ButtonNameLabel->setText(name + " (Disc)");
                cash->ButtonPriceLabel->setText(
                    cash->gCurrency.TheSymbol +
                    Currency::FromDouble(MainForm->GetDiscountP(retail.ToDouble(), *disc, 1)).Format(2));
              } else {
                cash->ButtonNameLabel->setText(name);
                cash->ButtonPriceLabel->setText(cash->gCurrency.TheSymbol + retail.Format(2));
              }
              if (TCashFormFinderHooks::ShowPDesc) TCashFormFinderHooks::ShowPDesc(*cash, pid);
              if (TCashFormFinderHooks::SHLocation) TCashFormFinderHooks::SHLocation(*cash, pid);
            } else {
              cash->ButtonNameLabel->setText(name);
            }
            int qty = 0;
            if (cash->GetQTY_and_BatchDetails(cash->ButtonNameLabel->text(), pid, qty, cash->P_BatchDetails)) {
              // The line takes its name from the label, so a discounted "Cola" goes in as "Cola
              // (Disc)" when the tab above is showing. The prices worked out here are for display
              // only: AddNew gets a default Currency and the product id.
              cash->AddNew(pid, qty, Currency(), MainForm->getStockCode(pid), cash->ButtonNameLabel->text(),
                           cash->Get_POSLocation(), QString(), -1, gExchangeProduct, reason);
              cash->PInfoLabel->setText(name + "  " + cash->gCurrency.TheSymbol + retail.Format(2));
              // Whole quantities lose their decimals: 3 is written "3.00" and shown as "3", while
              // 2.5 stays "2.50".
              cash->QTYLabel->setText(
                  Fixed(rows.Value(current, "QUANTITY").toDouble(), 2).remove(QStringLiteral(".00")));
            }
          } catch (const platform::Exception& e) {
            // Not a word would leave the cashier thinking the product went in: it is said, and the
            // finder stays for another try.
            ShowStoreReadFailure(e);
            return;
          }
        }
        // The main form decides whether the finder closes after a sale. It is asked after a
        // cancelled quantity too, since only a failed read leaves earlier.
        if (MainForm->CloseAddProduct()) close();
      }
    }
    // 4. Book-out: the quantity asked is not handed over; the list is read again where it was.
    if (Book_Out_Flag && !name.trimmed().isEmpty() && rows.Count() > 0) {
      QString answer;
      // A cancelled or blank answer skips the refresh and goes on to the next mode, while text
      // that is not a number is reported and ends the hand-off.
      if (Ask(this, "Enter stock move qty?", "1", answer) && !answer.trimmed().isEmpty()) {
        const std::optional<double> qty = Number(answer);
        if (!qty) {
          platform::ShowMessage("Quantity \"" + answer + "\" not allowed!");
          return;
        }
        try {
          rows.Open(rows.Statement());
          // The list may have become shorter: with row 12 current and 8 rows left, the clamp gives
          // row 7. The count is tested first because std::clamp is undefined when its upper bound,
          // here -1, lies below the lower one.
          if (rows.Count() > 0)
            DBGrid1->setCurrentIndex(rows.index(std::clamp(current, 0, rows.Count() - 1), 0));
        } catch (const platform::Exception&) {
          platform::ShowMessage("Screen was not refreshed");
        }
        // Ends here because the row numbers held in current and selected belong to the list as it
        // was before the reread.
        return;
      }
    }
    // 5. Toppings: each selected product becomes a topping of the recipe, rewritten when it is one.
    if (TopingsFlag) {
      TMakeFormReceiver* make = Opener<TMakeFormReceiver>(this);
      if (!make) {
        TMainForm::ScreenNotAvailable("Recipe editor");
        return;
      }
      // Each product has its own write unit and its own catch, so one that fails is reported and
      // the loop goes on with the next.
      for (int row : selected) {
        const int link = rows.Value(row, "PRODUCTID").toInt();
        try {
          RunWriteUnit([&](const QSqlDatabase& db) {
            // The key is drawn before the lookup because both paths use it: a topping that already
            // exists is moved to the new LINKID as well.
            const qint64 linkId = TSaleLifecycle::NextKey("MAKE");
            // Should the recipe hold the product more than once, only the row with the lowest
            // LINKID is rewritten.
            QSqlQuery found = ExecSql(db, "select first 1 LINKID from MAKE where PRODUCTID = ? and PRODUCTLINK = ? "
                                          "order by LINKID",
                                      {make->PID, link});
            const QVariantList values{linkId, link, make->PID};
            // These constants are repeated in the insert's column list and values below. Both must
            // be changed together, or a rewritten topping would differ from a new one.
            const QString set = "QUANTITY = 1, UCOSTQTY = false, PERKG = 'no', COSTPRICE = 0, USEPRODUCTOTD = 'no', "
                                "ZEROPRICE = true, TOPINGSFLAG = true, MAKETYPE = 'consists', DISPLAYFLAG = true";
            if (found.next())
              ExecSql(db, "update MAKE set LINKID = ?, PRODUCTLINK = ?, PRODUCTID = ?, " + set + " where LINKID = ?",
                      {linkId, link, make->PID, found.value(0)});
            else
              ExecSql(db, "insert into MAKE (LINKID, PRODUCTLINK, PRODUCTID, QUANTITY, UCOSTQTY, PERKG, COSTPRICE, "
                          "USEPRODUCTOTD, ZEROPRICE, TOPINGSFLAG, MAKETYPE, DISPLAYFLAG) values (?, ?, ?, 1, false, "
                          "'no', 0, 'no', true, true, 'consists', true)",
                      values);
          });
        } catch (const platform::Exception&) {
          platform::MessageDlg("An error prevented the adding of the products", platform::MsgType::Warning,
                               platform::mbOK);
        }
      }
      platform::MessageDlg("Done", platform::MsgType::Information, platform::mbOK);
    }
    // 6. Item to link.
    if (LinkFlag) {
      TMakeFormReceiver* make = Opener<TMakeFormReceiver>(this);
      if (!make) {
        TMainForm::ScreenNotAvailable("Recipe editor");
        return;
      }
      // Several selected rows are refused and the finder stays open. With none selected the
      // current row's product is taken, since name and id come from there.
      if (selected.size() > 1) {
        platform::MessageDlg("Select only one product", platform::MsgType::Information, platform::mbOK);
      } else {
        make->NameLabel = name;
        make->CheckBox1 = false;
        make->AddButtonEnabled = true;
        make->COTDButtonEnabled = false;
        make->PLINKID = pid;
        const std::optional<RStoredProduct> p = StoredProduct(pid);
        if (!p) {
          platform::ShowMessage("Product not found");
          return;
        }
        make->lb_Cost = "Cost Price " + p->Cost.Format(2);
        // The recipe editor keeps the sold-by-measure result in QFlag; the formula branch below
        // needs only the captions and drops it.
        UnitLabels(*p, make->Label_2, make->Label6, make->QFlag);
        make->CaseSize = p->CaseSize;
        make->CANS = p->Cost;
        make->QuantityEdit.clear();
        make->CostEdit.clear();
        make->QuantityEditReadOnly = false;
        close();
      }
    }
    // 7. Formula item.
    if (ManufactureFlag) {
      TfrmManufactureReceiver* manufacture = Opener<TfrmManufactureReceiver>(this);
      if (!manufacture) {
        TMainForm::ScreenNotAvailable("Manufacture");
        return;
      }
      if (selected.size() > 1) {
        platform::MessageDlg("Select only one product", platform::MsgType::Information, platform::mbOK);
      } else {
        manufacture->fBOM_ID = pid;
        const std::optional<RStoredProduct> p = StoredProduct(pid);
        if (!p) {
          platform::ShowMessage("Product not found");
          return;
        }
        manufacture->NameLabel = name;
        manufacture->edtDescription = name;
        manufacture->AddButtonEnabled = true;
        Currency cost = p->Cost;
        // A case size of zero or less counts as 1 here, so the case cost is then simply the stored
        // cost.
        const int caseSize = p->CaseSize <= 0 ? 1 : p->CaseSize;
        const Currency caseCost = cost * Currency::FromDouble(caseSize);
        manufacture->lb_Cost = "Cost Price " + caseCost.Format(2);
        manufacture->edtCostCase = caseCost.Format(2);
        // Divides by the stored case size, not the adjusted one, hence the test for zero. With a
        // stored cost of 24.00 and a case size of 12, the case cost reads 288.00 and edtCost
        // becomes 2.00 if cbDivCost is set, otherwise 24.00.
        if (manufacture->cbDivCost && p->CaseSize != 0) cost = cost / Currency::FromDouble(p->CaseSize);
        manufacture->edtCost = cost.Format(2);
        manufacture->edtCostReadOnly = true;
        bool perKg = false;
        UnitLabels(*p, manufacture->Label_2, manufacture->Label6, perKg);
        manufacture->QuantityEdit.clear();
        close();
      }
    }
    // 8. Supplier product.
    if (GRVAdd) {
      TUpProdDBFormReceiver* editor = Opener<TUpProdDBFormReceiver>(this);
      if (!editor) {
        TMainForm::ScreenNotAvailable("Supplier invoice items");
        return;
      }
      editor->TakeSupplierProduct(pid);
      close();
    }
    // 9. Purchase-order lines.
    if (PurchaseOrder) {
      TfrmPurchaseOrderReceiver* po = Opener<TfrmPurchaseOrderReceiver>(this);
      if (!po) {
        TMainForm::ScreenNotAvailable("Purchase Order");
        return;
      }
      QList<int> lines = selected;
      // Without a selection the current row is ordered, provided there is one; a current row of -1
      // leaves the list empty and nothing is added.
      if (lines.isEmpty() && current >= 0) lines << current;
      // One line is filled in with prompts. Several lines are added without questions, using the
      // suggested quantities and stored costs.
      const bool single = lines.size() == 1;
      for (int row : lines) {
        auto field = [&](const char* f) { return rows.Value(row, f).toString(); };
        // A product with this maketype is never ordered. It is explained only when it is the sole
        // line; among several it is passed over silently.
        if (field("maketype") == QLatin1String("units")) {
          if (lines.size() <= 1) platform::ShowMessage("Recipe item can not be added to PO");
          continue;
        }
        const QString unit = field("UNIT");
        po->lbUnitOfMeasure = "Unit of measure: " + unit.toUpper();
        po->Label8 = "price per " + unit;
        po->edtItemCodes.clear();
        po->edtItemCodesIndex = -1;
        po->edtPosFix.clear();
        po->edtName = field("PRODUCTNAME");
        // Products not sold by "unit" take their case from ATT_4, falling back on CASESIZE when
        // that is empty, and a "0" becomes "1". For a "kg" product with an empty ATT_4 and a
        // CASESIZE of "0" the result is "1".
        po->edtCase = unit != QLatin1String("unit") ? field("ATT_4") : field("CASESIZE");
        if (po->edtCase.isEmpty()) po->edtCase = field("CASESIZE");
        if (po->edtCase == QLatin1String("0")) po->edtCase = QStringLiteral("1");
        po->AddButtonEnabled = true;
        po->fPO_ID = rows.Value(row, "PRODUCTID").toInt();
        po->fUnit = unit;
        po->edtCategory = field("CATEGORIE").toUpper();
        const std::optional<RStoredProduct> p = StoredProduct(po->fPO_ID);
        if (!p) {
          platform::ShowMessage("Product not found");
          // Leaves the whole hand-off, not just this line; lines already passed to AddItemToPO are
          // not taken back here.
          return;
        }
        po->edtUnitCost = p->Cost.Format(2);
        po->edtUnitRetail = p->Retail.Format(2);
        po->fVATInc = po->SupplierVATReg;
        const double suggested = rows.Value(row, "SuggestedOrder").toDouble();
        // No suggested order means a quantity of 1, shown as "1.000".
        const double preset = suggested == 0 ? 1 : suggested;
        // The supplier comes first: if its flag is "no", fVATInc stays "no" and nothing is
        // calculated. Otherwise the product's own flag replaces it, so a "yes" supplier with a
        // "no" product also skips the calculation.
        const auto vatStep = [&] {
          if (po->SupplierVATReg != QLatin1String("no")) po->fVATInc = p->VatInc;
          if (po->fVATInc != QLatin1String("no")) po->CalcCostAndVAT(po->fVATInc);
        };
        if (single) {
          QString answer;
          if (Ask(this, "Enter qty?", Fixed(preset, 3), answer)) {
            if (const std::optional<double> qty = Number(answer)) {
              po->edtQTY = Fixed(*qty, 3);
              vatStep();
            }
          }
          QString newCost;
          // Read from the form after vatStep, not from the stored row, so the prompt offers the
          // cost the form holds by then. A blank or cancelled answer keeps that cost.
          const std::optional<double> shownCost = Number(po->edtUnitCost);
          if (Ask(this, "Update Cost?", Fixed(shownCost.value_or(0), 3), newCost) && !newCost.trimmed().isEmpty())
            po->edtUnitCost = newCost;
        } else {
          po->edtQTY = Fixed(preset, 3);
          vatStep();
        }
        po->edtPosFix.clear();
        // Comes after the cost prompt because the prompt may have replaced edtUnitCost. VAT is
        // calculated only if neither supplier nor product says "no"; otherwise the unit VAT is set
        // to "0".
        if (po->SupplierVATReg != QLatin1String("no") && p->VatInc != QLatin1String("no"))
          po->CalcCostAndVAT(p->VatInc);
        else
          po->edtUnitVAT = QStringLiteral("0");
        // Takes at most one code of each type, the one with the lowest BARCODEID. The index moves
        // to each code as it is added, so the last type found is the chosen one: with "Cost C" and
        // "Stock C" present, the list has two codes and the index is 1.
        for (const QString type : {"Cost C", "Bar C", "Stock C", "Part N"}) {
          QSqlQuery c = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                                "select first 1 BARCODE from BARCODE where PRODUCTID = ? and \"TYPE\" = ? "
                                "order by BARCODEID",
                                {po->fPO_ID, type});
          if (c.next()) {
            po->edtItemCodes << c.value(0).toString();
            po->edtItemCodesIndex = int(po->edtItemCodes.size()) - 1;
          }
        }
        po->RestGLAcc();
        // Comes last because the call is given no product: everything about the line has to be in
        // the form's fields by now.
        po->AddItemToPO(false);
      }
    }
    // 10. Locate in the inventory.
    if (ViewProduct) {
      TViewPFormReceiver* inventory = Opener<TViewPFormReceiver>(this);
      if (!inventory) {
        TMainForm::ScreenNotAvailable("Inventory");
        return;
      }
      // The finder is not closed by this mode, whether or not the product is found.
      if (!inventory->LocateProduct(pid))
        platform::ShowMessage("Item was not found in the current view. Try selecting View All");
    }
    // 11. Stock sheet.
    if (StockTakeFlag) {
      TfrmStockTakeReceiver* sheet = Opener<TfrmStockTakeReceiver>(this);
      if (!sheet) {
        TMainForm::ScreenNotAvailable("Stock take");
        return;
      }
      // -1 stands for no stock sheet chosen; the hand-off then ends without a message and before
      // fSaveFlag is set.
      if (sheet->dblkcbbStockNameBox == -1) return;
      sheet->fSaveFlag = true;
      QList<int> products;
      for (int row : selected) products << rows.Value(row, "PRODUCTID").toInt();
      // The sheet, date and type come from the stock-take screen, while the location and
      // StockTakeNoQty are the finder's own settings.
      sheet->Add_DbGridToStockTake(true, products, sheet->dblkcbbStockNameBox, sheet->DATE_STOCKTAKE, fLocation, true,
                                   sheet->STOCKTAKE_TYPE, StockTakeNoQty);
    }
    // 12. Button page.
    if (AddCregButtons) {
      if (selected.isEmpty()) {
        platform::MessageDlg("Select one or more products by holding the \"Ctrl\" or \"Shift\" button \r\n and the mouse.",
                             platform::MsgType::Information, platform::mbOK);
        return;
      }
      if (rows.Count() == 0)
        platform::MessageDlg("There is no products to add!", platform::MsgType::Information, platform::mbOK);
      // The limit is tested before the confirmation, so an oversized selection never gets as far
      // as replacing the page.
      if (selected.size() > 64) {
        platform::ShowMessage("A maximum of 64 products is allowed. You have selected " +
                              QString::number(selected.size()));
        return;
      }
      if (platform::MessageDlg("All the displayed buttons will be replaced with your selected list. Would you like to "
                               "continue?",
                               platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
        return;
      TCashForm* cash = Opener<TCashForm>(this);
      if (!cash) cash = CashForm;
      if (MainForm && MainForm->CashFormVis && cash) {
        try {
          // Has to come before the loop, as it acts on the whole panel and the loop then sets the
          // chosen buttons one by one.
          cash->HideAllPanelButtons(false);
          for (int i = 1; i <= selected.size(); ++i) {
            const int row = selected[i - 1];
            // SetButtonName is not told which button to change, so the name is stored first.
            // Buttons count from 1 and the selection from 0: the first product selected goes to
            // BitBtn1.
            cash->ButtonName = "BitBtn" + QString::number(i);
            cash->SetButtonName(rows.Value(row, "PRODUCTNAME").toString(), rows.Value(row, "PRODUCTID").toString(),
                                true, false);
          }
        } catch (const platform::Exception&) {
          // The page's own steps have said what went wrong.
        }
      }
      platform::ShowMessage("Button(s) added");
    }
    // 13. Modifier option.
    if (AddModifier) {
      TQuestionForm* questions = Opener<TQuestionForm>(this);
      if (!questions) return;
      // The value is taken as a copy, which the dialog edits and which is returned on
      // confirmation. An empty optional means cancelled, so a confirmed blank text can be told
      // apart from it.
      auto input = [](const QString& title, const QString& prompt, QString value) -> std::optional<QString> {
        if (!platform::Dialogs::Instance().InputQuery(title, prompt, value)) return std::nullopt;
        return value;
      };
      const std::optional<QString> qtyText = input("Adjust quantiy", "Enter item quantity?", "1");
      // All four answers are gathered before the question form is touched, so cancelling any
      // prompt, or a number that cannot be read, leaves it unchanged.
      if (!qtyText) return;
      const std::optional<double> qty = Number(*qtyText);
      if (!qty) return;
      const Currency unitCost = Currency::FromVariant(rows.Value(current, "COSTPRICE"));
      // Offers the cost of the whole quantity: at 4.50 a piece and a quantity of 2 the prompt
      // starts at 9.00. The amount typed is passed on as it is, not multiplied again.
      const std::optional<QString> costText = input("Cost in relation to QTY", "Enter excl cost adjustment?",
                                                    (unitCost * Currency::FromDouble(*qty)).Format(2));
      if (!costText) return;
      const std::optional<Currency> cost = Currency::Parse(costText->trimmed());
      if (!cost) return;
      const std::optional<QString> retailText = input("Adjust retail price", "Enter retail price adjustment?", "0");
      if (!retailText) return;
      const std::optional<Currency> retail = Currency::Parse(retailText->trimmed());
      if (!retail) return;
      const std::optional<QString> modifierName = input("Modifier Name", "Enter Description", name);
      if (!modifierName) return;
      questions->AddModifier(*cost, *retail, *qty, *modifierName, pid);
    }
  } catch (const platform::Exception& e) {
    // Receives the platform exceptions that the branches have not handled themselves; the sale,
    // book-out refresh, topping and button steps catch their own. The finder is not closed here.
    ShowStoreReadFailure(e);
  }
}
