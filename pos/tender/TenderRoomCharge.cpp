// "Room Charge" at the tender.
#include "pos/tender/TenderRoomCharge.h"

#include <QtCore/QHash>
#include <cmath>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/RoomBookingU.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"

using platform::Currency;

namespace tender {

namespace {

// Rounds to cents before the zero test: -0.004 rounds to -0, which compares equal to 0 and prints
// as "0.00".
QString Two(double v) {
  // No "-0.00" on the wire.
  const double r = std::round(v * 100) / 100;
  return QString::number(r == 0 ? 0.0 : r, 'f', 2);
}

// Writes up to 15 significant digits without trailing zeros: 2 gives "2", 1.5 gives "1.5".
QString Amount(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 15); }

struct RProductSum {
  int Pid = 0;
  double Qty = 0;
  QString Desc, Cat, VatFlag;
  double Unit = 0, Total = 0;
};

}  // namespace

TQ2B_POS RoomChargeLines(const TCashForm& cash, double tip, const QDateTime& now) {
  // One entry per product, in the order the products first appear.
  std::vector<RProductSum> sums;
  for (const RProductDetails& l : cash.ProductsSold) {
    auto it = std::find_if(sums.begin(), sums.end(), [&](const RProductSum& s) { return s.Pid == l.PID_Array; });
    if (it == sums.end()) {
      sums.push_back({l.PID_Array});
      // push_back may move the vector's storage, so the iterator is taken again.
      it = sums.end() - 1;
    }
    it->Desc = l.P_DescArray;
    it->Cat = l.P_CatArray;
    it->VatFlag = l.P_SoldWith_VAT_Array;
    it->Qty += l.Q_Array;
    it->Unit = MainForm->GetDiscountP(l.P_RealRetail, l.P_Discount, 1);
    // Worked out afresh from the quantity summed so far, hence assigned and not added.
    it->Total = MainForm->GetDiscountP(l.P_RealRetail, l.P_Discount, it->Qty);
    // A negative total on a positive quantity is turned positive here; the credit branch below
    // puts the minus sign on by itself.
    if (it->Qty > 0 && it->Total < 0) {
      it->Unit = std::fabs(it->Unit);
      it->Total = std::fabs(it->Total);
    }
  }
  // An invalid invoice date, or one at exactly the epoch, counts as no date.
  const QDateTime at = cash.opentable_INVDate.isValid() && cash.opentable_INVDate.toMSecsSinceEpoch() != 0
                           ? cash.opentable_INVDate
                           : now;
  RQ2B_POS base;
  base.POS_Description = MainForm->Read_Q2B_Description();
  base.TransactionID = QString::number(cash.opentable_ID_Var);
  base.TranDate = at.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz"));
  base.Location = cash.Get_POSLocation();
  const bool vatReg = cash.VATReg == QLatin1String("yes");
  const bool credit = cash.gCreditDetails.CreditFlag;

  TQ2B_POS lines;
  for (const RProductSum& s : sums) {
    // Products that cancel out are left out: 2 and -2 of one product sum to 0.
    if (s.Qty <= 0) continue;
    RQ2B_POS l = base;
    l.ItemDescription = s.Desc;
    l.Category = s.Cat;
    l.Quantity = Amount(s.Qty);
    const double unit = credit ? s.Unit * -1 : s.Unit;
    l.UnitPrice = Two(unit);
    // The total comes from the unrounded unit price, so it can differ from the printed price times
    // the quantity: 3 at 0.333 give a unit of 0.33 and a total of 1.00, or -1.00 on a credit.
    l.LineTotal = Two(credit ? s.Unit * s.Qty * -1 : s.Unit * s.Qty);
    // An empty VAT flag counts as carrying VAT.
    const bool carriesVat = s.VatFlag.isEmpty() || s.VatFlag == QLatin1String("yes");
    if (carriesVat && vatReg) {
      // VAT is worked out from the rounded text, so it matches the total being sent.
      const double total = l.LineTotal.toDouble();
      l.VAT = Two(total - MainForm->PExclVAT(total, 1));
    } else {
      l.VAT = QStringLiteral("0");
    }
    lines << l;
  }
  const double discount = cash.DiscountTotal.ToDouble();
  if (discount > 0) {
    RQ2B_POS l = base;
    l.ItemDescription = l.Category = QStringLiteral("Discount");
    l.Quantity = QStringLiteral("1");
    l.UnitPrice = l.LineTotal = Two(-std::fabs(discount));
    l.VAT = vatReg ? Two(-std::fabs(discount - MainForm->PExclVAT(discount, 1))) : QStringLiteral("0");
    lines << l;
  }
  if (tip > 0) {
    RQ2B_POS l = base;
    l.ItemDescription = l.Category = QStringLiteral("TIP");
    l.Quantity = QStringLiteral("1");
    l.UnitPrice = l.LineTotal = Two(tip);
    l.VAT = QStringLiteral("0");
    lines << l;
  }
  return lines;
}

// The tender fields stay untouched until the dialog has returned with a folio, so each earlier
// return leaves the cashier's entries as they were.
void TTenderRoomCharge::ChargeToRoom(TTenderModel& m) {
  if (!m.PayEnabled || !MainForm) return;
  if (!MainForm->fQ2BActive) {
    platform::ShowMessage(QStringLiteral("Q2B room charge is not activated"));
    return;
  }
  if (!MainForm->CheckAccess(65, MainForm->The_UserID, true)) {
    platform::ShowMessage(QStringLiteral("You are not allowed to apply room charge"));
    return;
  }
  TCashForm& cash = m.Cash;
  QString remembered = m.Fields[tRoomCharge].Text;
  double tip = 0;
  if (!remembered.trimmed().isEmpty()) {
    QString plain = remembered.trimmed();
    plain.replace(m.lDesimal, QLatin1Char('.'));
    // Text that does not parse counts as 0.
    const Currency typed = Currency::Parse(plain).value_or(Currency());
    if (typed > cash.TheTotalSales) {
      // With no discount, 120 typed on a total of 100 makes a tip of 20.
      tip = (typed - (cash.TheTotalSales - cash.DiscountTotal)).ToDouble();
      if (tip > 0) {
        const int answer = platform::MessageDlg(QStringLiteral("Add your TIP: ") + Two(tip) +
                                                    QStringLiteral(" to the Room charge?"),
                                                platform::MsgType::Confirmation, platform::mbYesNoCancel);
        if (answer == platform::mrCancel) return;
        // No drops the tip and the typed amount but still goes on to the room dialog; Cancel gives
        // up the whole charge.
        if (answer == platform::mrNo) {
          tip = 0;
          remembered.clear();
        }
      } else {
        tip = 0;
      }
    }
  }
  auto booking = std::make_unique<TfrmRoomBooking>();
  booking->gPos_RoomCharge.clear();
  booking->gPos_RoomCharge = RoomChargeLines(cash, tip, platform::Clock::Now());
  booking->ShowModal();
  m.gDoRoomCharge = booking->gRoomCharge;
  if (!m.gDoRoomCharge) return;
  const QString folio =
      booking->gPos_RoomCharge.isEmpty() ? QString() : booking->gPos_RoomCharge.first().FolioNo.trimmed();
  if (folio.isEmpty() || folio == QLatin1String("0")) {
    // Without the folio it was posted to, the charge cannot be told from one that never happened.
    m.gDoRoomCharge = false;
    platform::ShowMessage(QStringLiteral("The room-charge service gave no folio for the charge; the sale is not paid"));
    return;
  }
  // Empties each listed tender, the room charge included, so its text is put back from the copy
  // taken at the start.
  for (TTender t : {tCash, tAccount, tCard, tSnapScan, tZapper, tRoomCharge, tCheque, tBank, tVoucher})
    m.SetFieldText(t, QString());
  m.ItemIndex = 16;
  m.SetFieldText(tRoomCharge, remembered);
  m.FieldEntered(tRoomCharge);
  m.FocusField(tRoomCharge);
  m.gRoom = booking->fRoom;
  m.fPaymentReference = folio;
  // The room and folio are copied out first, because this destroys the dialog before PAY runs.
  booking.reset();
  m.Pay_ButtonClick();
}

}  // namespace tender
