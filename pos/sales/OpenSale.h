#pragma once
// The open sale in memory: its lines, the staging area of the product being entered, the header state,
// and everything the cashier sees rebuilt from the lines (grid texts, customer-invoice list, item count,
// totals, VAT and the two further taxes). No widgets: the sales screen owns one and shows its texts; the
// tender, split, reopen, reprint and loyalty screens work on the same object.
//
// Line money stays double, as the line array always held it; totals are platform::Currency, each line
// amount rounded into it as it is added.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <functional>

#include "platform/Currency.h"
#include "pos/sales/SaleRecords.h"

// The main form's tax rates and display switches that the totals and the grid depend on. The sales screen
// fills it from the main form; tests set it directly.
struct RSaleSettings {
  double Per_Vat = 15;    // VAT percent
  double Per_Tax = 0;     // first further tax percent
  double Per_Tax2 = 0;    // second further tax (service charge) percent
  double Vat = 15.0 / 115.0;  // VAT fraction of an including amount, Per_Vat / (Per_Vat + 100)
  double Tax1_factor = 0;     // the same for the first further tax
  double Tax2_factor = 0;     // the same for the second
  bool gBatchTracking = false;  // batch columns in the grid
  bool gShowCase = false;       // cases column in the grid

  // Percentages and the fractions derived from them, as the program options store them.
  static RSaleSettings FromRates(double vat, double tax1, double tax2);
  double TotalRate() const { return Per_Vat + Per_Tax + Per_Tax2; }
};

// A string grid as data: row 0 is the header.
struct TGridText {
  QList<int> ColWidths;
  QList<QStringList> Cells;

  int RowCount() const { return int(Cells.size()); }
  int ColCount() const { return int(ColWidths.size()); }
};

// What the sales screen shows of the sale, by the names of its controls.
struct RSaleDisplay {
  TGridText BarcodeGrid;   // the sale grid
  QStringList ListBox1;    // the customer-invoice text, one item per line
  QString CountLabel;      // item count
  QString BDateLabel;      // date the sale was opened
  QString BTimeLabel;      // time the sale was opened
  QString ToTalEdit;       // amount to pay, no symbol
  QString DiscLabel;       // the sale discount
  bool DiscLabelVisible = false;
};

class TOpenSale {
public:
  TOpenSale();

  // --- Lines ---
  TProductsSold ProductsSold;

  // --- Header ---
  int opentable_ID_Var = 0;   // OPENTABLEID, also the invoice number; 0 before the first store
  int opentable_ID_User = 0;
  QString opentable_ID_GUID;
  QDateTime opentable_INVDate;
  QDate TableDate;            // when the sale was opened
  QTime TableTime;

  // Totals, valid after AddAllToList.
  platform::Currency TheTotalSales;      // all line amounts, VAT included, before the sale discount
  platform::Currency DiscountTotal;      // the sale discount, stored as Discounted
  platform::Currency TheTotalCost;
  platform::Currency Table_Cost_Amount;
  platform::Currency Table_Vat;
  platform::Currency Table_Vat_Amount;
  platform::Currency Table_Tax1;
  platform::Currency Table_Tax1_Amount;
  platform::Currency Table_Tax2;
  platform::Currency Table_Tax2_Amount;

  bool NewTableFlag = true;      // no header row yet
  bool UpdateTableFlag = false;  // lines changed since the last save point
  bool ShowTender = false;       // set by every rebuild
  bool Re_open = false;
  bool DoneFlag = false;
  bool SplitFlag = false;
  bool SplitCreditFlag = false;
  bool fAllowNegativeSale = false;  // "AllowNegativeSale" of "CReg"

  QString VATReg;   // "yes" when the company is VAT registered
  QString fVatTag;  // "#" when it is: marks lines sold without VAT

  RCurrency gCurrency;
  RSlipInfo gSlipInfo;
  RClientDetails gClientDetails;
  RCreditDetails gCreditDetails;
  RParentModifier gModifierParent;

  QString fLastLoyalty;
  QString gLoyatyInvRef;       // loyalty voucher redeemed by the sale
  double gLoyatyInvDisc = 0;
  int gLoyatyDaysValid = 0;

  QString ServerName;      // first name of the user who opened the sale
  QString TakeOut;
  QString ServerTableNum;

  // Company details read when the sales screen opens.
  QString PhysicalAddress, PostalAddress, Building, CityPH, Tel, Website, email, VATRegNo, Cost, CoRegNo,
      CityPA, PostalCodePA, PostalCodePH;

  // --- The current product: what product entry stages before SetPDetails ---
  QString P_Name;
  QString P_desc;
  QString P_Unit = QStringLiteral("unit");
  double P_Real_Price = 0;
  double P_Wholesale1 = 0;
  double P_Wholesale2 = 0;
  double P_Wholesale3 = 0;
  double P_Cost = 0;
  double P_P_Discount = 0;
  QString P_Disc = QStringLiteral("no");
  QString P_SWVAT = QStringLiteral("yes");
  QString P_VAT_Rate = QStringLiteral("standard");
  QString P_soldPKG;
  double P_Weight = 0;
  double P_WTotal = 0;
  QString P_Special = QStringLiteral("FALSE");
  QString P_Serial;
  QString P_Cat;
  QString P_Prod_GUID;
  QString P_Flavour;
  QString P_Size;
  int P_AirTime = 0;
  double P_Att_Volume = 0;
  double P_CaseSize = 0;
  bool P_ModifierCost = false;
  double P_VoucherWeight = 1.0;
  int Supp_ID = 0;
  bool Sold_Per_Barcode = false;
  QList<RModifier> P_instruction;
  RBatch P_BatchDetails{-1, {}, {}, 0};

  // --- Environment ---
  RSaleSettings Settings;
  // The promotion pass over the whole sale, run after every entry; none until promotions are set up.
  std::function<void(TProductsSold&)> ApplyPromotions;

  // --- What the screen shows, rebuilt by AddAllToList ---
  RSaleDisplay Display;

  // Adds the current product as a line, or merges it into the first equal line (same product, batch,
  // flags, weight and unit amount to two decimals, location, discount; a line without serial or
  // modifiers). Entries sold per barcode, with a serial or with modifiers always make a line of their own.
  // P_Price is not used: the price is P_Real_Price. P_Name and P_desc name and describe the line.
  void SetPDetails(int PID, int Qua, const QString& P_Name, const QString& P_desc, platform::Currency P_Price,
                   const QString& BCodes, const QString& pLocationQtyAdjust, const RBatch& P_BatchDetails,
                   bool pExchange, const QString& pExcReason);
  // -1 empties the sale (lines, sale discount, customer-invoice list) and gives 0; anything else appends
  // one empty line and gives the new number of lines.
  int setArrayLength(int lArrayIndex);
  // Records the removal of pQtyToRemove (signed opposite to the source line) from line pArrayIndex, joining
  // the last reversal line of the same item on the same side or appending a new one. pVoid false counts it
  // as waste too.
  void CreditProduct(int pArrayIndex, int pPID, int pBID, int pQtyToRemove, const QString& pSerial,
                     const QString& pLocationQtyAdjust, platform::Currency ItemSoldAmount, bool pVoid);
  // The quantity of matching lines on one side: reversals (q <= 0) when pRemoved is -1, sold lines
  // (q >= 0) otherwise.
  int Get_Prod_Qty(int pRemoved, int pPID, int pBID, const QString& pSerial, const QString& pLocationQtyAdjust,
                   platform::Currency pWTotal) const;
  // Rebuilds the grid, the customer-invoice list, the count, the totals, VAT and taxes from the lines.
  // A sale discount above the total is dropped, in memory and in the stored sale alike, so that what is
  // shown, charged and stored agree. pCalcServiceCharge has no effect. Returns true when it dropped one.
  bool AddAllToList(bool pCalcServiceCharge = false);
  // Empties the customer-invoice list and the amount to pay.
  void ClrCashDisplay();

  // The line amount: unit amount u less the discount percentage, for |quantity|; the sign is u's.
  double LineAmount(const RProductDetails& line, double qty) const;
  static double UnitAmount(const RProductDetails& line) {
    return line.IsWeighed() ? line.P_WTotalArray : line.P_RealRetail;
  }

  // Resets BarcodeGrid to its header and one empty row, with the batch and case columns the settings ask.
  void ClearBarcodeGrid();

private:
  QList<RModifier> CopyModifiers(const QList<RModifier>& from) const;
  // Fills BarcodeGrid and ListBox1 with one shown line and adds it to the running sums.
  void AddLineToDisplay(const RProductDetails& line, platform::Currency& vatable);
  QString Money(double amount) const;
  QString Money(platform::Currency amount) const;
};

// Texts of the change shown after a tender: the big caption and the info line. Narrow screens (below 850
// pixels) drop the "Ch: " prefix.
struct RChangeTexts {
  QString Menue_Panel;
  QString PInfoLabel;
};
RChangeTexts ChangeAmountTexts(const QString& Amount, const QString& Tender, const QString& Total, int formWidth);

// Drops the stored discount of sale openTableId: its header gets Discounted 0 with the undiscounted
// total and tableVat, a new LASTUPDATE and the next EditCounter; its GIVEDISCOUNT row goes. Runs in the
// main transaction of the store connection; a failed header update is ignored (the next save point
// writes the header again), a failed GIVEDISCOUNT delete shows "Discount error".
void DropStoredSaleDiscount(int openTableId, platform::Currency total, platform::Currency tableVat);

// Money as the sale shows it: fixed, two decimals, no thousands separator.
QString FormatFixed(double value, int decimals);
