#pragma once
// The cash-up slip: a narrow two-column record of one cash-up. It is built from the texts the cash-up
// screen shows (never from totals of its own), so the slip always matches the screen. Building is a plain
// function, so the slip's lines can be checked without a window; the layout is drawn by the report engine
// and saved as PDF and as a spreadsheet with the same lines in the same order.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <utility>
#include <vector>

#include "platform/Currency.h"
#include "platform/Report.h"

namespace cashup {

using platform::Currency;

// A receipt, pay-out or bank payment of the drawer, as its list shows it.
struct RSlipTransaction {
  QString Description;
  QString Payment;  // "debit" adds to the drawer
  Currency Amount;
};

struct RSlipReturnRow {
  QString ProductName;
  Currency SelPrice;
  double QuantitySold = 0;
};

struct RSlipCurrencyRow {
  QString CurrType;
  QString WayOfPayment;
  Currency CurrTotal;
};

// Every figure the slip prints, as the screen displays it.
struct RSlipFigures {
  QString CashSales, CashRefunds, CardSales, CardRefunds, ChequeSales, ChequeRefunds, VoucherSales, VoucherRefunds,
      AccountSales, AccountRefunds, BankTransferSales, BankTransferRefunds, SnapScanSales, SnapScanRefunds,
      ZapperSales, ZapperRefunds, RoomChargeSales, RoomChargeRefunds, UserTenderSales, UserTenderRefunds;
  QString CardTips, CashTips, TipsTotal;
  QString NetSalesExVat, NetVat, Payouts, ExpectedCash, CountedCash, OverShort, CashHeld;
  QString UnitsPerSale, Float, CorrectionTotal, VoidTotal, WastageTotal, Discounts, CategorySales, RefundsFromDrawer;
  QString SalesExVat, SalesVat, CreditExVat, CreditVat, ServiceCharge, VatableSales, ZeroRatedSales;
  QString CategoryQuantity;
};

struct RCashupSlipData {
  QString Company, Address, DoneBy, Location;
  QDateTime StartDate, EndDate;
  QDate PickedDate;
  bool Time_Flag = false;  // one drawer
  QString DrawerName;
  QString CoffFilter = QStringLiteral("NA");
  int Num_Off_Trans = 0, Num_Off_Credit_Trans = 0;
  bool OverShortShown = true;
  bool EnableMoneyDrop = false;
  RSlipFigures F;
  std::vector<RSlipTransaction> Receipts, BankPayments;
  std::vector<RSlipReturnRow> Returns;  // products of the categories marked for the cash-up
  std::vector<RSlipCurrencyRow> Currencies;
  QDateTime PrintDate;
};

struct RCashupSlip {
  QString Logo_Label, CoffLabel, DrawerLabel = QStringLiteral("Cash drawer"), qrCashupLocation, qrDoneBy, qrLocation,
                                 DateLabel, DateLabel2, QRSysData1;
  bool DateLabel2Visible = true;
  // Line n of the left column beside line n of the right column.
  std::vector<std::pair<QString, QString>> Lines;
  // The header lines as printed, top to bottom.
  QStringList HeaderLines() const;
  // Page length: 5 mm a line of the left column.
  double PageLengthMm() const { return 5.0 * double(Lines.size()); }
};

// Builds the slip's lines. A re-formatted figure that is not a number throws platform::Exception.
RCashupSlip BuildCashupSlip(const RCashupSlipData& d);

// The layout: 80 mm paper (302 units wide), the value column starting at `rMargin` units; `narrow` units
// off the width, the value column and the wide header lines (0: as designed).
platform::Report CashupSlipReport(const RCashupSlip& slip, int rMargin = 211, int narrow = 0);

// The slip as a worksheet: the header lines, then one row per line pair.
void SaveCashupSlipSheet(const RCashupSlip& slip, const QString& fileName);

}  // namespace cashup
