#pragma once
// Correcting one stored supplier-invoice line (a GOODSRECIEVED row): the line as it was opened, the check
// and arithmetic of its quantity, bonus, cost, net and VAT, and its save with the audit copies and the
// change it makes to its product's stock, cost, modifier costs and the products made from it. Free of
// widgets; the "Edit invoice..." dialog (GoodsAddU.h) copies its texts in and shows what comes back.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/stockservices/PriceArithmetic.h"

namespace stock {
class TStockServices;
}

namespace analysis {

// A stored line as the editor opens it.
struct RStoredGoodsLine {
  int GoodsID = 0;
  int ProductID = 0;  // 0: a free-text line
  int SupplierID = -1;
  QString ProductName;
  QString CreditNote = QStringLiteral("no");  // "yes" or "no"
  QString InvoiceNo, LinkToInvNo;
  QString SelPerKilogram = QStringLiteral("no");
  QDateTime DateReceived;
  platform::Currency CostPrice, Total, Vat;
  int ExpenseCatID = -1;
  double Quantity = 0, Bonus = 0;  // QUANTITY holds the bonus too
  QString Guid;
  bool IsCredit() const { return CreditNote != QLatin1String("no"); }
  friend bool operator==(const RStoredGoodsLine&, const RStoredGoodsLine&) = default;
};

// The row of that GOODSID, if it is there.
std::optional<RStoredGoodsLine> LoadGoodsLine(const QSqlDatabase& db, int pGoodsID);

// The four typed amounts of the line.
struct RLineEntries {
  QString Qty, Bonus, Cost, Vat;
};

enum class TLineField { None, Qty, Bonus, Cost, Net, Vat };

// What one check and recalculation found.
struct RLineCheck {
  bool Ok = false;
  QString Message;  // empty: nothing to say
  platform::MsgType Kind = platform::MsgType::Information;
  TLineField Focus = TLineField::None;
  double Q_ans = 0, B_ans = 0;
  platform::Currency C_ans, Net_ans, V_ans, Gross;
  // The texts the read-only and VAT fields show afterwards (2 decimals); empty when the check stopped first.
  QString NetText, GrossText, VatText;
};

// Checks the amounts in order and works out net (cost x quantity, the bonus is free), VAT and gross.
// `UpDate_vat`: the VAT follows the store's rates (or 0 for a supplier without VAT); else the typed VAT
// stands. A cost that is not a number is said, not passed over.
RLineCheck Get_qty_cost(const RLineEntries& pEntries, bool UpDate_vat, bool SupVat, const stock::RTaxRates& pRates);

// The net with VAT added at the store's rates, and the VAT that makes, both to 2 decimals.
struct RVatOnNet {
  platform::Currency Gross, Vat;
};
RVatOnNet AddVat(platform::Currency pNet, const stock::RTaxRates& pRates);

// The corrected line to store.
struct RLineCorrection {
  RStoredGoodsLine Opened;  // the row when the dialog opened it
  int PID_Edit = 0;
  double OPENQTY = 0;    // the stored quantity when the dialog opened
  double Qty_Total = 0;  // quantity plus bonus as the edits read when the dialog was shown
  QString Description, InvoiceNo, LinkToInvNo, CreditNote, SelPerKilogram;
  int SupplierID = -1;
  QDateTime InvDate;
  int ExpenseCatID = -1;
  int UserID = 0;
  double Q_ans = 0, B_ans = 0;
  platform::Currency C_ans, Net_ans, V_ans;
};

// Another till changed or removed the line after it was opened here.
class ELineChangedElsewhere : public platform::Exception {
public:
  ELineChangedElsewhere()
      : platform::Exception(
            "This invoice line was changed on another till after you opened it. Close it and open it again to "
            "edit it.") {}
};

struct RCorrectionResult {
  bool Saved = false;  // false: the line is gone
  double StockChange = 0;                // what the product's stock moved by
  std::optional<platform::Currency> Cost;  // the product's cost afterwards, when the line has a product
  QStringList Warnings;                  // products whose rolled cost came above their retail price
};

// Stores the correction inside the caller's write unit: the audit copy before, the row, the audit copy
// after, the re-stamp of the invoice's rows, and the product's stock change (one statement, so another
// till's sale in between is kept), its cost or average cost, modifier costs, linked stock and the cost
// rolled through its recipes. A line that is gone saves nothing (Saved false); a line another till
// changed since it was opened throws ELineChangedElsewhere before anything is written.
RCorrectionResult SaveLineCorrection(stock::TStockServices& pServices, const QSqlDatabase& db,
                                     const RLineCorrection& pLine);

}  // namespace analysis
