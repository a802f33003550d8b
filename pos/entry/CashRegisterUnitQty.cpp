// The sales screen's services around product entry: the QTY buttons, the quantity-or-batch prompt,
// re-pricing the sale at a price level, wholesale and location prices, the stock location of a button,
// the miscellaneous item, a button's caption with its price and the unit of a line.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <cmath>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/MiscU.h"
#include "pos/stockservices/frmProductBatch.h"

namespace {

void SetFace(TAdvGlowButton* button, const QColor& colour) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
  button->SetColorMirror(colour);
}

// The quantity prompt of the finder; false when no quantity was given.
bool AskQuantity(QWidget* owner, int& pQTY) {
  // pQTY is written only on success, so the caller's value survives a cancelled, blank or
  // unreadable entry.
  QString text;
  if (!entry::AskKeyboard(owner, "Quantity?", "1", text) || text.trimmed().isEmpty()) return false;
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Quantity \"" + text + "\" not allowed!");
    return false;
  }
  // Counts beyond 50 either way need a confirmation, as a scanned code or a slipped key can end up
  // in the prompt: 50 passes silently, 51 asks.
  if ((n > 50 || n < -50) &&
      platform::MessageDlg("Item count " + text + " Continue?", platform::MsgType::Confirmation,
                           platform::mbNo | platform::mbOK) != platform::mrOk)
    return false;
  // The sign is dropped, so -3 gives 3; a return cannot be entered through this prompt.
  pQTY = std::abs(n);
  return true;
}

}  // namespace

// Does one of two things. On the scan tab with sticky quantities enabled it switches the sticky
// mode on or off; elsewhere it asks for a multiplier that the next scanned item uses up.
void TCashForm::AdvGlowButton27Click() {
  if (HideBPanel) ButtonPanel->setVisible(false);
  // Cleared before the prompt, so cancelling or typing something invalid also drops an earlier
  // multiplier and the next scan adds one item.
  SaleState.qtyMultiply = 0;
  if (PageControl->currentWidget() == TabSheet14 && MainForm && MainForm->ScanQtySticky()) {
    // While this is on, AddScannedProduct asks for a quantity at each scan, so no multiplier is
    // prompted for here.
    gScanQtySticky = !gScanQtySticky;
    const QColor colour = gScanQtySticky ? TColorToQColor(1551867) : QColor(Qt::white);
    for (TAdvGlowButton* b : {AdvGlowButton37, AdvGlowButton40}) SetFace(b, colour);
    Menue_Panel->setText(gScanQtySticky ? "Sticky QTY: Scan Item" : "Sticky QTY disabled");
    return;
  }
  QString text;
  if (!entry::AskKeyboard(this, "Quantity?", "1", text)) {
    Menue_Panel->setText("QTY Clear");
    return;
  }
  Menue_Panel->setText("QTY " + text);
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Value entred is not valid");
    Menue_Panel->setText("QTY Not Valid");
    return;
  }
  // Zero and negative numbers are stored too, but AddScannedProduct uses the multiplier only when
  // it is above 0 and otherwise adds one.
  SaleState.qtyMultiply = n;
}

// With batch tracking on and batches present, the quantity comes from the chosen batch; otherwise
// the cashier types it and BatchDetails keeps the blank values set here. On false pQTY is 0 and
// the item should not be added.
bool TCashForm::GetQTY_and_BatchDetails(const QString& pProductName, int ProductID, int& pQTY, RBatch& BatchDetails) {
  BatchDetails = RBatch{-1, {}, {}, 0};
  pQTY = 0;
  if (MainForm && MainForm->gBatchTracking) {
    TfProductBatch batches(this);
    batches.SetProductName(pProductName);
    batches.ProductID = ProductID;
    try {
      batches.RefreshQuery();
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The batches could not be read: " + e.Message());
      return false;
    }
    // A product without batches falls through to the plain quantity prompt instead of being
    // blocked.
    if (!batches.IsEmpty()) {
      batches.ShowModal();
      if (!batches.AllIsOk()) return false;
      BatchDetails.BatchNo = batches.BatchNo.trimmed();
      BatchDetails.BatchExDate = batches.BatchExDate;
      BatchDetails.BatchID = batches.BatchID;
      BatchDetails.BatchQTY = batches.BatchQTY;
      // Batch quantities may have decimals but a line counts whole items, so 7.9 becomes 7; the
      // full figure stays in BatchDetails.
      pQTY = int(std::trunc(batches.BatchQTY));
      return true;
    }
  }
  return AskQuantity(this, pQTY);
}

// Rewrites the sale's lines in place from freshly read price levels and redraws the sale. Lines
// that are skipped keep their old price, so a sale can hold a mix of levels afterwards.
void TCashForm::RecalcRetail(const QString& pResetPrice) {
  const double rate = entry::SafeRate(gCurrency.TheRate);
  for (RProductDetails& line : ProductsSold) {
    // Lines without a product ID above 0 have no price levels to read.
    if (line.PID_Array <= 0) continue;
    std::optional<entry::RPriceLevels> levels;
    try {
      levels = entry::ReadPriceLevels(TSaleLifecycle::Db(), line.PID_Array);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The prices could not be read: " + e.Message());
      // Stops at the first failed read. Lines already handled keep their new price, and the redraw
      // below still runs so that the screen shows them.
      break;
    }
    if (!levels) continue;
    // Lines sold by weight, or priced by their barcode, have an amount that does not come from a
    // price level alone, so they are left as they are.
    if (line.P_SPKGArray != QLatin1String("no") || !entry::IsNo(levels->SelPerKilogram) || levels->PerBarcode) continue;
    // Retail is the fallback for a name not matched below, which includes the "retailprice" sent
    // by cbPriceUpdateChange.
    double price = levels->RetailPrice;
    if (pResetPrice == QLatin1String("wholesale_1")) price = levels->Wholesale1;
    else if (pResetPrice == QLatin1String("wholesale_2")) price = levels->Wholesale2;
    else if (pResetPrice == QLatin1String("wholesale_3")) price = levels->Wholesale3;
    else if (pResetPrice == QLatin1String("rrp_1")) price = levels->Rrp1;
    else if (pResetPrice == QLatin1String("rrp_2")) price = levels->Rrp2;
    // Zero means the level is not filled in for this product; using it would give the item away.
    if (price == 0) continue;
    // The old discount and special belonged to the old price and must not carry over to the new
    // level.
    line.P_Discount = 0;
    line.P_Special = QStringLiteral("FALSE");
    // Levels are stored in the base currency and lines in the sale's: 30 at a rate of 2 becomes
    // 15.
    line.P_WTotalArray = price / rate;
    line.P_RealRetail = price / rate;
    // The amount without VAT follows the new price, as a new line's would.
    const bool inclVat = line.P_SoldWith_VAT_Array.isEmpty() || line.P_SoldWith_VAT_Array == QLatin1String("yes");
    line.P_WTotalExclArray =
        inclVat ? money::ExclVat(line.P_WTotalArray, 1, Settings.TotalRate()) : line.P_WTotalArray;
    line.P_Wholesale1 = levels->Wholesale1 / rate;
    line.P_Wholesale2 = levels->Wholesale2 / rate;
    line.P_Wholesale3 = levels->Wholesale3 / rate;
  }
  if (TEntryHooks::Display_order) TEntryHooks::Display_order(*this);
  ShowSale();
}

// The outputs are zero when the product is not found. A failed read is not caught here, unlike in
// RecalcRetail, so the caller has to handle it.
void TCashForm::GetWholesalePrice(int pPID, double& pWholesale1, double& pWholesale2, double& pWholesale3) {
  pWholesale1 = pWholesale2 = pWholesale3 = 0;
  const std::optional<entry::RPriceLevels> levels = entry::ReadPriceLevels(TSaleLifecycle::Db(), pPID);
  if (!levels) return;
  const double rate = entry::SafeRate(gCurrency.TheRate);
  pWholesale1 = levels->Wholesale1 / rate;
  pWholesale2 = levels->Wholesale2 / rate;
  pWholesale3 = levels->Wholesale3 / rate;
}

platform::Currency TCashForm::Get_LocationPrice(const QString& pLocation, int pPID) {
  return entry::ReadLocationPrice(TSaleLifecycle::Db(), pLocation, pPID);
}

// Falls back to the till's own location when the button is missing, names no location or names one
// that does not exist. A valid name comes back trimmed and in upper case.
QString TCashForm::Get_QtyLocation(int pBID) {
  const QString result = Get_POSLocation();
  const QSqlDatabase db = TSaleLifecycle::Db();
  const std::optional<entry::RButtonRow> row = entry::ReadButtonByBID(db, pBID);
  if (!row || row->QtyLocation.trimmed().isEmpty() || !entry::LocationExists(db, row->QtyLocation)) return result;
  return row->QtyLocation.trimmed().toUpper();
}

double TCashForm::Get_LocationQty(const QString& pLocation, int pPID) {
  return entry::ReadLocationQty(TSaleLifecycle::Db(), pLocation, pPID);
}

void TCashForm::MiscButtonClick() {
  if (MiscOnly) {
    // In this mode BarcodeEditReturn books the amount typed in the code edit, so the form is not
    // needed.
    platform::ShowMessage("Enter amount at scan point");
    return;
  }
  if (SaleState.ClickFlag && !(MainForm && MainForm->CheckAccess(30, MainForm->The_UserID, true))) {
    CodeEdit->setFocus();
    return;
  }
  // The form needs the keys for itself, so the screen's preview and hot keys are off while it is
  // open.
  KeyPreview = false;
  UnregisterHotKeys();
  {
    TMiscForm misc(this, this);
    misc.ShowModal();
  }
  // The scan tab works without hot keys, so they come back only on the other tabs.
  if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
  CodeEdit->setFocus();
}

// Builds the caption in stages, each replacing the one before: retail price, then page discount,
// then the client's price category. Only the retail stage shows the remaining count.
QString TCashForm::Get_ButtonPriceCaption(const QString& pCaption, int pPID, int pPage) {
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const std::optional<entry::RPriceLevels> p = entry::ReadPriceLevels(db, pPID);
    if (!p) return pCaption;
    // With 3 left at 25 and a "$" symbol, "Pie" becomes "Pie  (3 left @ $25.00)".
    const auto with = [&](const QString& remaining, double price) {
      return pCaption + "  (" + remaining + gCurrency.TheSymbol + FormatFixed(price, 2) + ")";
    };
    QString remaining;
    if (const std::optional<double> left = entry::ReadOrdersRemaining(db, pPID))
      remaining = QString::number(qint64(std::trunc(*left))) + " left @ ";
    QString result = with(remaining, p->RetailPrice);
    if (const std::optional<double> disc = entry::ReadCaptionDiscount(db, pCaption, pPage))
      result = with(QString(), MainForm ? MainForm->GetDiscountP(p->RetailPrice, *disc, 1) : p->RetailPrice);
    switch (gClientDetails.Client_Price_Cat) {
      case entry::kPriceWholesale:
        // A level of zero is taken as not filled in, so the caption keeps the retail or discounted
        // price. The cases below do the same, except for no charge, which shows 0.00.
        if (p->Wholesale1 > 0) result = with(QString(), p->Wholesale1);
        break;
      case entry::kPriceOther:
        if (p->Wholesale2 > 0) result = with(QString(), p->Wholesale2);
        break;
      case entry::kPriceOther2:
        if (p->Wholesale3 > 0) result = with(QString(), p->Wholesale3);
        break;
      case entry::kPriceCostPlus:
        // For this category the client's discount percentage is added to the cost as a mark-up
        // instead of being taken off.
        if (p->CostPrice > 0) result = with(QString(), p->CostPrice * (1 + gClientDetails.ClientDisc / 100));
        break;
      case entry::kPriceCost:
        if (p->CostPrice > 0) result = with(QString(), p->CostPrice);
        break;
      case entry::kPriceNoCharge: result = with(QString(), 0); break;
      default: break;
    }
    return result;
  } catch (const platform::Exception&) {
    return pCaption;  // the bare caption rather than no button
  }
}

// An index outside the sale gives an empty text, so callers need not check it first.
QString TCashForm::getUnit(int ans) const {
  return ans >= 0 && ans < ProductsSold.size() ? ProductsSold[ans].U_Array : QString();
}
