#pragma once
// The till slip's content: the open sale turned into the texts of the slip layout (header labels, the
// three line columns, the totals columns and, for a presented bill, the payments), the sale's sums per
// VAT class for the tax summary, and the payments block appended to the stored slip texts. Nothing is
// printed here; the callers add their blocks and print the layout or the report-template slip.
//
// The number texts follow the program's locale: line amounts with thousands separators, totals as the
// currency symbol and a plain amount, both with two decimals.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <functional>

#include "platform/Currency.h"

class QSqlDatabase;
class TOpenSale;
struct RProductDetails;

namespace platform {
class Registry;
}

// The slip settings of the registry key "CR", section "Slip".
struct RSlipSettings {
  bool ShowSCode = true;        // a stock-code row under each line that has one
  bool ShowUnitPrice = false;   // lines of more than one item start with "@" and the unit price
  bool SlipExclVAT = false;     // VAT lines without VAT; a sub-total before the taxes
  bool ShowDisc = false;        // discount percentages; descriptions 8 characters narrower
  int CharCount = 20;           // description width
  int CharWrapCount = 200;      // characters on one line of the description column
  bool SlipShowVAT = true;      // tax lines in the totals
  int LMargin = 0;              // left page margin in millimetres

  static RSlipSettings Read(const platform::Registry& registry);
  // The description width: CharCount, 8 less with ShowDisc; a result of 0 means the default width.
  int Width() const { return SlipTextWidth(ShowDisc, CharCount); }
  static int SlipTextWidth(bool showDisc, int charCount);
};

// The slip layout's controls, by their names, as MakeSlip leaves them. The memos are lists of rows;
// ProductMemo, qrQty and PriceT_M stand side by side, as do TotalsMemo and PriceTotals_Memo.
struct TSlipContent {
  QString LogoLabel;
  QString LocationLabel;
  QString LoCation2Label;
  bool LoCation2Enabled = false;
  QString Tel_Label;
  bool Tel_Enabled = false;
  QString WebLabel;
  bool WebEnabled = false;
  QString DateLabel;
  QStringList ProductMemo;
  QStringList qrQty;
  QStringList PriceT_M;
  QStringList TotalsMemo;
  QStringList PriceTotals_Memo;
  QStringList InfoMemo;
  QStringList Comment_Memo;
  QStringList CustomerMemo;
  int LeftMarginMm = 0;
};

// The sale's printed amounts per VAT class (`gbExempted`, `gbTaxable`, `gbZeroRated` of the sales screen).
struct RSlipVatClasses {
  platform::Currency gbExempted;
  platform::Currency gbTaxable;
  platform::Currency gbZeroRated;
};

// One row of the sale's payments, taken or staged (`qPaymentsDue`).
struct RPaymentDue {
  QString WayOfPayment;
  platform::Currency Tip;
  platform::Currency Total;
};

// The rows of PAYMENT and PAYMENTTEMP of the sale, in the order the store returns them; a row that stands
// in both tables alike (a staged payment already taken) is listed once.
QList<RPaymentDue> LoadPaymentsDue(const QSqlDatabase& db, int openTableId);

// The unit price after "@" and the amount of a sale line, as the slip prints them. A VAT line is one
// sold with VAT by a VAT-registered company; with `slipExclVAT` its prices lose VAT and both taxes.
struct RSlipLineAmounts {
  double Unit = 0;
  double Amount = 0;
};
RSlipLineAmounts SlipLineAmounts(const RProductDetails& line, bool vatLine, bool slipExclVAT, double totalRate);

// The totals block of a slip: captions and amounts (currency symbol and plain amount), in print order.
struct RSlipTotal {
  QString Caption;
  QString Amount;
};
QList<RSlipTotal> SlipTotalsBlock(const TOpenSale& sale, bool slipExclVAT, bool slipShowVAT);

// Builds the till slip of one open sale.
class TSlipText {
public:
  explicit TSlipText(TOpenSale& sale) : fSale(sale) {}

  // Company-information field "Company", printed as the slip's title.
  QString CompanyName;
  // The sale's payments for the payments block; by default read from the store connection.
  std::function<QList<RPaymentDue>(int openTableId)> PaymentsDue;

  // The layout's texts; kept until the next MakeSlip.
  TSlipContent Slip;
  RSlipVatClasses VatClasses;

  // Fills Slip and VatClasses from the sale; with pPresentPayment also the payments block, which is
  // appended to the sale's gSlipInfo.TotalsMemo and PriceTotals_Memo as well.
  void MakeSlip(bool pPresentPayment, const RSlipSettings& settings);
  // The same with the settings read from the registry.
  void MakeSlip(bool pPresentPayment);

  // " Cases " and quantity / case size ("0.00") when cases are shown and the line has a case size.
  QString GetCaseText(int index) const;

private:
  void MakeHeader();
  void AddLine(int index, const RSlipSettings& s, int width);
  void AddPayments();
  void AddTotal(const QString& caption, const QString& amount);
  void AddSlipInfo(const QString& caption, const QString& amount);

  TOpenSale& fSale;
};

// Number texts of the slip, with the locale's separators.
namespace slipformat {
// Rounded to four decimals, then two decimals with thousands separators: "1,234.50".
QString Number(platform::Currency value);
QString Number(double value);
// Two decimals without thousands separators: "1234.50".
QString Fixed(platform::Currency value);
// A plain number with `decimals` decimals ("0.00", "0.0").
QString Plain(double value, int decimals);
// The first `width` characters; empty for a width of 0 or less.
QString Cut(const QString& text, int width);
// The locale's short date and its time format without a time zone.
QString ShortDate(const QDate& date);
QString LongTime(const QTime& time);
}  // namespace slipformat
