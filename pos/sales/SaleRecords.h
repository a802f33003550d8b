#pragma once
// The records of the open sale on the sales screen (unit CashRegisterUnit, whose header includes this).
// Every screen that touches the sale (product entry, tender, split, reopen, reprint, loyalty) reads and
// rebuilds these directly, so their fields and meanings
// are a shared contract. They are plain records, copied by value; the sale itself is TOpenSale
// (pos/sales/OpenSale.h).
//
// Money in a line is a double in units of the till's local currency, as the line array always held it;
// it becomes platform::Currency when it is totalled, shown or stored. Quantities are 32-bit integers.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <cstdint>

#include "shared/UserTypes.h"

// Product ids of lines that are no catalogue product. Other negative ids are miscellaneous and
// loyalty-card lines numbered from a generator, or promotion lines.
inline constexpr int32_t kRoundingLinePID = -2;
inline constexpr int32_t kChargeLinePID = -15;          // service or fuel charge
inline constexpr int32_t kCustomDiscountLinePID = -30;
inline constexpr int32_t kFullyReversedLinePID = -777;  // a line whose quantity a reversal brought to 0

// Units of a line; any other unit text is a weight unit and marks a weighed line.
inline constexpr const char* kUnitCount = "unit";
inline constexpr const char* kUnitOther = "uos";

// Reserved categories of lines that are no stock items.
inline constexpr const char* kCatPromotion = "PROMOTION";
inline constexpr const char* kCatLoyaltyCard = "LOYALTY CARD";
inline constexpr const char* kCatServiceCharge = "SERVICE CHARGE";
inline constexpr const char* kCatFuelCharge = "FUEL CHARGE";
inline constexpr const char* kCatCustomDiscount = "CUSTOM DISCOUNT";
inline constexpr const char* kCatMiscellaneous = "MISCELLANEOUS";

// Reserved line names.
inline constexpr const char* kNameRounding = "rounding";
inline constexpr const char* kNameLoyaltyVoucher = "Loyalty Voucher";
inline constexpr const char* kNameLoyaltyPoints = "Loyalty Points";

// One line of the open sale. Flags held as text are "yes" / "no", as the store database keeps them.
struct RProductDetails {
  int32_t PID_Array = 0;             // product id; negative for the non-stock kinds above
  QString U_Array = QStringLiteral("unit");  // "unit", "uos", or the weight unit of a weighed line
  QString P_NameArray;               // product name
  int32_t P_AirTimeArray = 0;        // airtime value; -1 on miscellaneous lines
  QString P_DescArray;               // invoice description; "Disc..." marks a discount line
  QString P_Serial_Num = QStringLiteral("-1");  // serial sold, "-1" for none; the card number on a loyalty-card line
  int32_t P_SuppIDArray = 0;         // supplier; -1 on miscellaneous lines
  QList<RModifier> P_InstructArray;  // modifiers and instructions of the line
  int32_t Q_Array = 0;               // quantity; 0 keeps the line in place but hides it everywhere
  double P_CaseSize = 0;             // case size for the cases column, 0 when cases are not shown
  double P_Discount = 0;             // line discount in percent
  double P_RealRetail = 0;           // unit price as charged, VAT included for VAT items
  double P_Wholesale1 = 0;
  double P_Wholesale2 = 0;
  double P_Wholesale3 = 0;
  QString P_LocationQtyAdjust;       // stock location drawn on (case-insensitive); empty for main stock
  double P_CostArray = 0;            // unit cost, VAT excluded
  QString P_SCode;                   // the code the item was entered by
  QString P_CatArray;                // category name
  QString P_Special = QStringLiteral("FALSE");  // special-price marker, stored as SOLDONSPECIAL
  QString P_DiscArray = QStringLiteral("no");   // the line takes a discount percentage
  QString P_SoldWith_VAT_Array = QStringLiteral("yes");  // price includes VAT; empty counts as "yes"
  QString P_VAT_Rate = QStringLiteral("standard");       // VAT class
  QString P_SPKGArray = QStringLiteral("no");            // weighed line (sold per kilogram)
  QString P_Void_String;             // void, return or exchange reason
  bool P_VoidOrderSent = false;      // the void already went to the kitchen
  int32_t P_VoidQ_Array = 0;         // voided quantity, signed like the quantity removed
  int32_t P_WriteOff_Q_Array = 0;    // part of the void written off as waste, same sign
  double P_WeightArray = 0;          // weight of a weighed line
  double P_WTotalArray = 0;          // unit amount for totals: the pack price, else P_RealRetail
  double P_WTotalExclArray = 0;      // P_WTotalArray without VAT and taxes when it includes them
  QString P_CrVoidString;            // carried and copied onto reversal lines
  QString P_CFromDraw;               // carried and copied onto reversal lines
  RBatch P_Batch{-1, {}, {}, 0};     // BatchID -1 when none; the card kind on a loyalty-card line
  double P_AttVolumeArray = 0;       // volume constraint, stored as VOLUME_CONSTRAINT
  bool P_ModifierCost = false;       // the modifiers carry cost, stored as MODIFIERCOST
  double P_VoucherWeight = 1.0;      // share in voucher and loyalty splitting
  QString P_Prod_GUID;               // product GUID
  int32_t PSLinkID = -1;             // SOLDLINKSTEMP key; -1 until stored
  QString P_FLAVOUR;                 // kept in memory only
  QString P_SIZE;                    // kept in memory only

  bool IsWeighed() const { return P_SPKGArray == QLatin1String("yes"); }
  // Discount lines are left out of the item count.
  bool IsDiscountLine() const { return P_DescArray.startsWith(QLatin1String("Disc")); }
};

// The lines of the open sale, zero-based, in the order added. Removed lines are reversed or set to
// quantity 0; indices never shift.
using TProductsSold = QList<RProductDetails>;

// Text blocks and tax-device fields of the current sale's documents.
struct RSlipInfo {
  QString Customer_Memo;
  QString TotalsMemo;
  QString PriceTotals_Memo;
  QString Invoice_Type;
  QString OrderNumber;
  QString InfoMemo;
  QString Comment_Memo;
  QString FIRS_SID;
  QString FIRS_UID;
  QString FIRS_QRCODE;
  QString FIRS_InvNo;
  QString FIRS_InternalData;
  QString FIRS_VSDC_Date;
  QString FIRS_mrcNo;
};

// The client attached to the sale; ClientID 0 is the walk-in customer ("no client" when storing).
struct RClientDetails {
  int32_t ClientID = 0;
  double ClientDisc = 0;         // discount percentage
  int32_t Client_Price_Cat = 1;  // price category 1 to 4
  bool Client_ApplyVolume = true;
  bool Client_ApplyLoyalty = true;
  QString Oreder_Num;            // the client's order number
  QString Client_Name;
  QString Client_PayInfo;
  QString TempTitle;
  QString CR_Field;
  bool ClientVat = true;
  QString Client_Email;
  QString ClientCell;
  QString Client_Card;
  QString ClientAddress;
  QString Client_Status;
  QString ACCNUMBER;
};

// The credit-note link of the sale.
struct RCreditDetails {
  int32_t CreditLink_OTID = 0;  // the sale being credited
  QDateTime CreditDate;
  int32_t CreditClientID = 0;
  bool CreditFlag = false;      // the open sale is a credit note
  QString CreditReason;
};

// The currency of the sale.
struct RCurrency {
  QString TheSymbol;     // shown before every amount
  double TheRate = 1;    // exchange rate, never 0 or below
  QString TheCode;
  QString CountryCode;   // export country code
  QString Country;       // export destination, stored up to 50 characters

  // A stored rate of 0 or below would divide prices by nothing; it reads as 1.
  static double ReadRate(double storedRate) { return storedRate <= 0 ? 1 : storedRate; }
};

// A sale line matched by a promotion rule.
struct RItemFound {
  double lItemDiscPrice = 0;
  double lItemCost = 0;
  double Wholesale1 = 0;
  double Wholesale2 = 0;
  double Wholesale3 = 0;
  QString lItemName;
  int32_t lItemID = 0;
  double lItemCound = 0;  // matched quantity
  QString lGroupName;
};

// An item chosen for void or correction.
struct RCorrectItem {
  int32_t lPID = 0;
  double lQty = 0;
  QString lParrent;  // the owning line's name, for a modifier
  QString lGroup;    // the modifier group
};

// The parent of the modifier group being entered.
struct RParentModifier {
  QString ParentName;
  QString GroupGUID;
  int32_t ParentID = 0;
};
