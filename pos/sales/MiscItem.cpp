#include "pos/sales/MiscItem.h"

#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

std::function<int64_t()> TMiscItem::NextMiscID = [] {
  TSaleLifecycle::Db();
  TFDTable table(QStringLiteral("MISALLANIOUS"), &dmDBConnection->QueltoDBConnection);
  // This terminal's own generator: the id only has to be unique within the sale.
  const qint64 key = dmDBConnection->GetNextGenValue(&table, false);
  if (key <= 0) throw EDatabaseError("No key from the generator of MISALLANIOUS");
  return int64_t(key);
};

void TMiscItem::DoOnShow(const QString& VATReg) {
  fCardType.clear();
  fSerialNumber.clear();
  fPromoName.clear();
  fPromoID = -4;
  fPromoWeight = 1;
  gRoundDown = true;
  doRounding = doPromotion = doLoyaltyCard = doServiceCharge = doFuelCharge = doCustDiscount = false;
  Curr1 = Curr2 = Currency();
  if (Description.isEmpty()) Description = QStringLiteral("Misc");
  VatChoice = VATReg == QLatin1String("yes") ? QStringLiteral("yes") : QStringLiteral("no");
}

void TMiscItem::SetAmount(Currency amount) {
  Curr1 = amount;
  AmountText = amount.Format(2);
}

Currency TMiscItem::ReadAmount(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return Currency::Parse(t).value_or(Currency());
}

bool TMiscItem::NeedsMiscId() const {
  if (IsRoundingLine() || doPromotion) return false;
  if (doLoyaltyCard) return true;
  return !(doServiceCharge || doFuelCharge || doCustDiscount);
}

RProductDetails TMiscItem::BuildLine(const TOpenSale& sale, const QString& posLocation, int64_t miscId) const {
  RProductDetails l;
  const double amount = Curr1.ToDouble();
  l.U_Array = QStringLiteral("unit");
  l.P_WeightArray = 0;
  l.P_WTotalArray = amount;
  l.P_RealRetail = amount;
  l.P_Discount = 0;
  l.P_VoucherWeight = doPromotion ? double(fPromoWeight) : 1.0;

  // Kind by the first flag in order; a rounding line keeps its own id, name and quantity and takes the
  // flag's category.
  int32_t id = -int32_t(miscId);
  QString name = Description;
  QString category = QString::fromLatin1(kCatMiscellaneous);
  if (doPromotion) {
    id = fPromoID;
    category = QString::fromLatin1(kCatPromotion);
  } else if (doLoyaltyCard) {
    category = QString::fromLatin1(kCatLoyaltyCard);
  } else if (doServiceCharge) {
    id = kChargeLinePID;
    category = QString::fromLatin1(kCatServiceCharge);
  } else if (doFuelCharge) {
    id = kChargeLinePID;
    category = QString::fromLatin1(kCatFuelCharge);
  } else if (doCustDiscount) {
    id = kCustomDiscountLinePID;
    category = QString::fromLatin1(kCatCustomDiscount);
  } else {
    name = QString::fromLatin1(kCatMiscellaneous);
  }
  int32_t qty = 1;
  if (IsRoundingLine()) {
    id = kRoundingLinePID;
    name = Description;
    qty = gRoundDown ? -1 : 1;
  }
  l.PID_Array = id;
  l.P_NameArray = name;
  l.Q_Array = qty;
  l.P_CatArray = category;

  l.P_LocationQtyAdjust = posLocation;
  l.P_SuppIDArray = -1;
  l.P_AirTimeArray = -1;
  l.P_DescArray = fPromoName.trimmed().isEmpty() ? Description : fPromoName;
  if (doLoyaltyCard && !doPromotion) {
    l.P_Serial_Num = fSerialNumber;
    l.P_Batch.BatchNo = fCardType;
  } else {
    l.P_Serial_Num.clear();
  }
  RModifier none;
  none.PID_Owner = -1;
  none.QtyAdj = true;
  l.P_InstructArray = {none};
  l.P_SPKGArray = QStringLiteral("no");
  l.P_DiscArray = QStringLiteral("no");
  l.P_Void_String.clear();
  l.P_CrVoidString.clear();
  l.P_CFromDraw.clear();
  l.P_SCode.clear();
  l.P_Prod_GUID.clear();
  l.P_VoidOrderSent = false;
  l.P_VoidQ_Array = 0;
  l.P_WriteOff_Q_Array = 0;
  l.P_AttVolumeArray = 0;
  l.P_ModifierCost = false;

  if (sale.VATReg != QLatin1String("yes")) {
    l.P_SoldWith_VAT_Array = QStringLiteral("no");
    l.P_VAT_Rate = QStringLiteral("zero-rated");
  } else {
    l.P_VAT_Rate = QStringLiteral("standard");
    l.P_SoldWith_VAT_Array = VatChoice;
  }
  l.P_WTotalExclArray = l.P_SoldWith_VAT_Array != QLatin1String("yes")
                            ? l.P_WTotalArray
                            : money::ExclVat(l.P_WTotalArray, 1, sale.Settings.TotalRate());

  // In rounding mode only a promotion brings its own cost; a cost of 0 outside promotions means the line
  // carries no margin.
  Currency cost = doRounding ? (doPromotion ? Curr2 : Currency()) : Curr2;
  l.P_CostArray = cost.ToDouble();
  if (!doPromotion && cost.IsZero()) l.P_CostArray = l.P_WTotalExclArray;
  return l;
}

TMiscAddResult TMiscItem::Add(TOpenSale& sale, const QString& posLocation) {
  const TMiscAddResult result = Append(sale, posLocation);
  if (result == TMiscAddResult::Added) RebuildSale(sale);
  return result;
}

void TMiscItem::RebuildSale(TOpenSale& sale) {
  sale.AddAllToList();
  TCashForm* screen = CashForm;
  if (screen && static_cast<TOpenSale*>(screen) == &sale) screen->ShowDisplay();
}

TMiscAddResult TMiscItem::Append(TOpenSale& sale, const QString& posLocation) {
  if (!doRounding && Curr1 < Currency()) return TMiscAddResult::Refused;
  if (AmountText.isEmpty()) return TMiscAddResult::EmptyAmount;
  if (Description.isEmpty()) return TMiscAddResult::Refused;
  if (!doRounding) {
    if (Curr1.Format(2).size() > 11) {
      platform::MessageDlg("Large amount", platform::MsgType::Information, platform::mbOK);
      return TMiscAddResult::Refused;
    }
    if (Curr1 > Currency(kMiscConfirmLimit) || Curr1 < Currency(-kMiscConfirmLimit)) {
      if (platform::MessageDlg("Continue?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
        return TMiscAddResult::Refused;
    }
  }
  if (doRounding && !doPromotion) Curr2 = Currency();

  // The generator is drawn before the line goes in, so that a failure leaves the sale as it was.
  const int64_t miscId = NeedsMiscId() ? NextMiscID() : 0;
  sale.setArrayLength(0);
  sale.ProductsSold.last() = BuildLine(sale, posLocation, miscId);

  const QString desc = sale.ProductsSold.last().P_DescArray;
  TCashForm* screen = CashForm;
  if (screen && static_cast<TOpenSale*>(screen) == &sale && screen->PInfoLabel) screen->PInfoLabel->setText(desc);
  if (MainForm && MainForm->ShowPole()) MainForm->setPoleInfo(desc, sale.gCurrency.TheSymbol + Curr1.Format(2));

  sale.UpdateTableFlag = true;
  return TMiscAddResult::Added;
}
