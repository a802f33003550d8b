// The sales screen's resolution of one product into the current-product fields: the checks that may
// refuse it (hold, return, stock, serial number, special window, volume, margin, weighing) around the
// price of entry::ResolvePrice.
#include <QtWidgets/QLabel>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/PriceResolution.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/NotFoundU.h"

namespace {

// Only the first text is trimmed, so the fixed name belongs in b: " main store " matches "Main
// Store", but a padded b would not match.
bool SameText(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

QString WithoutBraces(QString guid) {
  guid.remove(QLatin1Char('{'));
  guid.remove(QLatin1Char('}'));
  return guid;
}

// The volume of the sale's lines and `pQty` of `pVolume` each against `limit` (none at 0 or below).
bool WithinVolume(const TProductsSold& lines, double limit, double pVolume, double pQty, QString& pLimit) {
  // The limit is formatted before the early return, so the caller has text for its message even
  // when no limit applies.
  pLimit = FormatFixed(limit, 2);
  if (limit <= 0) return true;
  // The new item is counted first and the sale's lines are added to it. With a limit of 10, lines
  // totalling 8.25 and 3 new items of 0.75 each, the sum is 10.5 and the sale is refused; exactly
  // 10 still passes.
  double volume = pVolume * pQty;
  for (const RProductDetails& l : lines) volume += l.P_AttVolumeArray * l.Q_Array;
  return volume <= limit;
}

}  // namespace

// Reads the limit from the database on each call, while GetButtonAmmount uses the one that came
// with its product rows. pLimit is given "0" first, so it holds a value even if that read throws.
bool TCashForm::Check_VolumeConstraint(double pVolume, double pQty, QString& pLimit) {
  pLimit = QStringLiteral("0");
  return WithinVolume(ProductsSold, entry::ReadVolumeLimit(TSaleLifecycle::Db()), pVolume, pQty, pLimit);
}

// Runs the checks in order and returns false at the first refusal, usually after telling the
// cashier why. The P_ fields are filled along the way, so after false they may hold part of the
// refused product and must not be used for a line.
bool TCashForm::GetButtonAmmount(int ButtonsID, int p_Qty, platform::Currency pButtonLocationPrice,
                                 const QString& pLocationQtyAdjust, bool& pExchange) {
  // Cleared before anything can return, so an early refusal does not leave the link flag of the
  // product resolved before.
  P_HasLinkFlag = false;
  // The volume limit counts the asked quantity; the stock test below adds the sale's own lines to p_Qty.
  const int askedQty = p_Qty;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const std::optional<entry::RProductEntryRows> rows = entry::ReadProductEntryRows(db, ButtonsID, ButtonCaption, PageNum);
    if (!rows) {
      platform::MessageDlg("Price not listed", platform::MsgType::Information, platform::mbOK);
      return false;
    }
    const entry::RProductRow& p = rows->Product;
    Supp_ID = 0;
    const std::optional<int> supplier = rows->Supplier;
    if (!supplier) {
      platform::MessageDlg("The button has not been linked", platform::MsgType::Information, platform::mbOK);
      return false;
    }
    Supp_ID = *supplier;
    if (TEntryHooks::ShowProductImage) TEntryHooks::ShowProductImage(*this, ButtonsID);

    P_Name = p.ProductName;
    P_desc = p.InvDescription;
    P_AirTime = p.AirTime;
    P_Att_Volume = p.VolumeConstraint;
    P_CaseSize = p.CaseSize;
    P_ModifierCost = p.ModifierCost;
    P_Prod_GUID = p.Guid;
    P_VoucherWeight = 1.0;
    // The product becomes the parent for modifiers under a new GUID on each call, so two entries
    // of the same product stay distinct.
    gModifierParent = {P_Name, MainForm ? MainForm->Create_New_GUID() : QString(), ButtonsID};
    P_instruction.clear();

    // Hold and sold out.
    const std::optional<double> remaining = rows->OrdersRemaining;
    // No value means the product has no count of remaining orders and cannot be sold out this way;
    // a count of 0 or below blocks it even when OnHold is not set.
    const bool soldOut = remaining && *remaining <= 0;
    if (entry::IsYes(p.OnHold) || soldOut) {
      ShowNotice(soldOut ? "On Hold - Out of stock" : "Item Is On Hold", this);
      return false;
    }

    // A product marked as an exchange item turns the entry into an exchange by itself. As
    // pExchange is a reference the caller sees the change, and the return check below then applies
    // to it as well.
    if (entry::IsYes(p.ExchangeItem)) pExchange = true;
    if (pExchange && entry::IsYes(p.DisallowReturn)) {
      ShowNotice("Not allowed to return item", this);
      return false;
    }

    // Stock, for products that may not go below nothing.
    if (entry::IsNo(p.SoldNegative)) {
      const double available =
          SameText(pLocationQtyAdjust, "Main Store") ? p.Quantity : Get_LocationQty(pLocationQtyAdjust, ButtonsID);
      // The sale's own lines of this product have not left the stock figure yet, so they count
      // against it. With 5 available, 4 already on the sale and 2 asked, 5 - 6 is below zero and
      // the item is out of stock.
      for (const RProductDetails& l : ProductsSold)
        if (l.PID_Array == ButtonsID) p_Qty += l.Q_Array;
      // The make type is read only for linked products. Those made of "units" skip the stock
      // refusal.
      const bool madeOfUnits = p.PLinkedFlag && SameText(entry::ReadFirstMakeType(db, ButtonsID), "units");
      if (!madeOfUnits && available - p_Qty < 0) {
        ShowNotice("Item is out of stock", this);
        // Selling past the stock needs both the access right and the cashier's confirmation;
        // without a main form there is nobody to grant the right, so the item is refused.
        if (!(MainForm && MainForm->CheckAccess(69, MainForm->The_UserID, true))) return false;
        if (platform::MessageDlg("Add item anyway?", platform::MsgType::Confirmation, platform::mbYesNo) !=
            platform::mrYes)
          return false;
      }
    }

    // Serial number.
    if (entry::IsYes(p.SerialNumber) && P_AirTime != 1) {
      QString serial;
      if (!platform::Dialogs::Instance().InputQuery(P_desc, "SERIAL NUMBER", serial) || serial.trimmed().isEmpty())
        return false;
      P_Serial = serial;
    } else if (P_AirTime == 1) {
      // A voucher of its own for every airtime item.
      P_Serial = WithoutBraces(MainForm ? MainForm->Create_New_GUID() : QString());
    } else {
      // Stands for "no serial number" and overwrites the one left by the product before.
      P_Serial = QStringLiteral("-1");
    }

    // Price, discount, special and embedded barcode value.
    entry::RPriceInputs in;
    in.Product = p.Price;
    in.PriceCat = gClientDetails.Client_Price_Cat;
    in.ClientDisc = gClientDetails.ClientDisc;
    in.LocationPrice = pButtonLocationPrice;
    in.Rate = gCurrency.TheRate;
    in.TotalTaxRate = MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : Settings.TotalRate();
    in.ClientOverrideMaxDisc = !MainForm || MainForm->ClientOverrideMaxDisc();
    in.Discounts = rows->Discounts;
    try {
      // This inner try keeps a failed read of the specials away from the outer catch, which would
      // refuse the whole product.
      if (rows->AnySpecialRows) in.Specials = entry::ReadSpecialRows(db, p.Price.Categorie, p.Price.SpecialID);
    } catch (const platform::Exception&) {
      // A special that cannot be read leaves the normal price.
    }
    if (MainForm) {
      // LocateBarcode leaves these two on the main form, reset to "price" and zero for each code
      // it looks up, so a plain code brings no embedded value here.
      in.Barcode.Value = MainForm->Barcode_Price;
      in.Barcode.IsWeight = MainForm->Barcode_Type == QLatin1String("weight");
    }
    in.Now = platform::Clock::Now();
    const entry::RPriceResult price = entry::ResolvePrice(in);

    P_Real_Price = price.Price;
    P_Wholesale1 = price.Wholesale1;
    P_Wholesale2 = price.Wholesale2;
    P_Wholesale3 = price.Wholesale3;
    P_Cost = price.Cost;
    P_Cat = p.Price.Categorie;
    P_HasLinkFlag = p.PLinkedFlag;

    P_soldPKG = p.Price.SelPerKilogram;
    P_Quantity = p.Quantity;
    P_VAT_Rate = p.VatRate;
    // A shop that is not VAT registered sells without VAT whatever the product says, and an empty
    // rate is stored as "zero-rated". A registered shop takes the product's own setting.
    if (VATReg != QLatin1String("yes")) {
      P_SWVAT = QStringLiteral("no");
      if (P_VAT_Rate.isEmpty()) P_VAT_Rate = QStringLiteral("zero-rated");
    } else {
      P_SWVAT = p.VATInc;
    }
    // Zeroed so that the test after the weighing step can tell whether a weight or an amount was
    // really given.
    P_Weight = 0;
    P_WTotal = 0;
    P_Unit = p.Unit;
    P_Flavour = p.Flavour;
    P_Size = p.Size;
    P_P_Discount = price.Discount;
    P_Disc = price.Discounted ? QStringLiteral("yes") : QStringLiteral("no");

    P_Special = QStringLiteral("FALSE");
    if (price.Special == entry::TSpecialOutcome::Refused) {
      platform::ShowMessage("Promo restriction - Sale not allowed");
      return false;
    }
    if (price.Special == entry::TSpecialOutcome::Applied) {
      // Cleared first, so that an applied special without a loyalty offer does not keep the
      // invoice discount of an earlier one.
      gLoyatyInvDisc = 0;
      if (price.LoyaltyOffer) {
        gLoyatyInvDisc = price.LoyaltyInvDisc;
        gLoyatyDaysValid = price.LoyaltyDaysValid;
      }
      P_Special = QStringLiteral("TRUE");
    }
    Sold_Per_Barcode = price.SoldPerBarcode;

    if (gClientDetails.Client_ApplyVolume) {
      QString limit;
      // WithinVolume adds the sale's lines itself. Passing p_Qty here would count them twice,
      // since the stock test may already have added them.
      if (!WithinVolume(ProductsSold, rows->VolumeLimit, P_Att_Volume, askedQty, limit)) {
        platform::ShowMessage("Constraint: \nThe sum of the combined items can not exceed " + limit + " Liters");
        return false;
      }
    }

    // A MinAmount of -1 switches the margin test off for the product.
    const bool marginTest = p.MinAmount != -1;
    // Tests the amount after discount against the cost. The fields are read when the lambda is
    // called, so the second call, made after weighing, sees the cost as it stands then.
    const auto marginOk = [&](double amount) {
      return !marginTest || !MainForm ||
             MainForm->Retail_biggerCost(MainForm->GetDiscountP(amount, P_P_Discount, 1), P_Cost, P_SWVAT, true);
    };
    if (!marginOk(P_Real_Price)) return false;

    const bool pole = MainForm && MainForm->ShowPole();
    const auto shown = [&](double amount) {
      return P_Disc == QLatin1String("yes") && MainForm ? MainForm->GetDiscountP(amount, P_P_Discount, 1) : amount;
    };
    if (!entry::IsYes(P_soldPKG)) {
      P_WTotal = P_Real_Price;
      if (pole) MainForm->setPoleInfo(P_desc, gCurrency.TheSymbol + FormatFixed(shown(P_Real_Price), 2));
    } else {
      if (!price.NeedsWeighing) {
        P_WTotal = price.WTotal;
        P_Weight = price.Weight;
        P_Cost = price.Cost;
      } else {
        AmountPerKg = P_Real_Price;
        if (TEntryHooks::ShowWeighingForm) TEntryHooks::ShowWeighingForm(*this);
        else TMainForm::ScreenNotAvailable("Items Per Kilogram");
      }
      // Both still zero means that neither the barcode nor the weighing form gave a result, so
      // there is nothing to sell.
      if (P_Weight == 0 && P_WTotal == 0) return false;
      if (!marginOk(P_WTotal)) return false;
      if (pole)
        MainForm->setPoleInfo(P_desc + " " + gCurrency.TheSymbol + FormatFixed(P_Weight, 2) + "kg",
                              gCurrency.TheSymbol + FormatFixed(shown(P_WTotal), 2));
    }

    // Reached only once the product is accepted, so a refused item leaves the previous sale's
    // total and lines on the screen.
    if (NewTableFlag) {
      ToTalEdit->clear();
      ClearBarcodeGrid();
    }
    if (pExchange) {
      // Negating the absolute value makes the sign certain: 12.50 and -12.50 both become -12.50,
      // where a plain minus would turn the second one positive.
      for (double* f : {&P_Real_Price, &P_Quantity, &P_Cost, &P_WTotal, &P_Weight}) *f = -std::fabs(*f);
    }
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The product could not be read: " + e.Message());
    return false;
  }
}
