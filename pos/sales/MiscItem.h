#pragma once
// The builder of every sale line that is no stock product: a miscellaneous amount, the cash-rounding
// line, service and fuel charges, promotion, loyalty-card and custom-discount lines. The "Miscellaneous"
// form (MiscU.h) is a thin window over it; the sales screen and its neighbours drive it without a window.
//
// Callers prepare it (DoOnShow), set a mode, the amount and the description, and run Add.

#include <QtCore/QString>
#include <cstdint>
#include <functional>

#include "platform/Currency.h"
#include "pos/sales/OpenSale.h"

// What Add did.
enum class TMiscAddResult {
  Added,        // one line appended and the sale rebuilt
  EmptyAmount,  // the amount box was empty: the form closes without a line
  Refused,      // refused (negative amount, no description, "Large amount", "Continue?" answered No)
};

class TMiscItem {
public:
  // Inputs. Curr1 is the line amount (retail, VAT included when the line carries VAT); Curr2 the cost,
  // 0 meaning "derive it from the amount".
  platform::Currency Curr1;
  platform::Currency Curr2;
  QString AmountText;                          // the amount box
  QString Description = QStringLiteral("Misc");  // the description box
  QString VatChoice = QStringLiteral("yes");     // "yes" / "no"

  // Modes. doRounding also admits negative amounts and skips the amount checks, so the discount callers
  // set it together with their own flag.
  bool doRounding = false;
  bool doPromotion = false;
  bool doLoyaltyCard = false;
  bool doServiceCharge = false;
  bool doFuelCharge = false;
  bool doCustDiscount = false;
  bool gRoundDown = true;  // a rounding line's quantity: -1 when rounding down, else 1

  int32_t fPromoID = -4;
  int32_t fPromoWeight = 1;
  QString fPromoName;
  QString fSerialNumber;
  QString fCardType;

  // Resets the modes and amounts; the VAT choice follows the company's registration ("yes" when VATReg
  // is "yes"); an empty description becomes "Misc".
  void DoOnShow(const QString& VATReg);
  // The amount as a driving caller sets it: the box (two decimals) and Curr1 alike.
  void SetAmount(platform::Currency amount);
  // The box text read as a currency amount; 0 when it is not one.
  static platform::Currency ReadAmount(const QString& text);

  // Checks the inputs and appends the line to the sale, rebuilds the sale (AddAllToList) and shows it.
  // Asks "Continue?" and shows "Large amount" through the dialog seam. The id of a miscellaneous or
  // loyalty-card line comes from the MISALLANIOUS generator; a generator failure throws and adds nothing.
  TMiscAddResult Add(TOpenSale& sale, const QString& posLocation);
  // Add without the rebuild, for a caller adding several lines: it calls RebuildSale once after the last,
  // since a rebuild per line made adding n lines cost n rebuilds of a growing sale.
  TMiscAddResult Append(TOpenSale& sale, const QString& posLocation);
  // Rebuilds the sale's grid and totals, and shows them when it is the sales screen's sale.
  static void RebuildSale(TOpenSale& sale);

  // The line these inputs make, without checks; miscId is used for the kinds numbered by the generator.
  RProductDetails BuildLine(const TOpenSale& sale, const QString& posLocation, int64_t miscId) const;
  bool IsRoundingLine() const { return Description.compare(QLatin1String(kNameRounding), Qt::CaseInsensitive) == 0; }
  // True for the kinds numbered from the generator (miscellaneous and loyalty card).
  bool NeedsMiscId() const;

  // The next value of the miscellaneous-item generator of this terminal (tests may replace it).
  static std::function<int64_t()> NextMiscID;
};

// Amounts beyond this (either sign) need a "Continue?" unless the line is added in rounding mode.
inline constexpr int kMiscConfirmLimit = 1000;
