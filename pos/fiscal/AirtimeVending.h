#pragma once
// Selling prepaid products at the till: after a paid sale each unit of every prepaid line is bought from
// the GloCell vending service through the link's thread, logged in AIRTIME, shown in the progress window
// (with its retry) and, once sold, printed on the voucher slip.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/orders/GloCellAPI.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QLabel;

namespace airtime {

// One sale line of a prepaid product, as the sale's tables hold it.
struct RAirtimeLine {
  QString ProductName;
  int ProductID = 0;
  QString SerialNumber;
  double Quantity = 0;
  platform::Currency Price;  // the unit price
  QString Category;
  QString Barcode;   // the vendor's product id
  QString Supplier;  // the supplier's company name
  QString VendorID;
  int SuppID = 0;
};

// The prepaid lines of the sale, in sale order.
QList<RAirtimeLine> AirtimeProductsSold(int pOpentableID);

// The request kind of a category ("aritimeBuy", "bundleBuy", "billPayments", "voucherBuy"), empty for any
// other category.
QString VendKind(const QString& pCategory);
// Whether the kind asks the cashier for the customer's number.
bool AsksNumber(const QString& pKind);
// The status query kind that tells whether the service knows a request of a buy kind (empty: none).
QString StatusKind(const QString& pKind);

// The request id of unit `pUnit` (1-based) of a line: the serial number, then "-2", "-3" ...
QString UnitRequestId(const QString& pSerial, int pUnit);

RSystemVars FillVendRequest(const RAirtimeLine& pLine, const QString& pRequestId, const QString& pNumber,
                            int pOpentableID, int pCreg);
QString BuildVendPayload(const QString& pKind, const RSystemVars& pVars);

// Inserts one AIRTIME row and commits; throws on a failure (the insert rolled back).
void Write_AirtimeRequest(const RAirtimeLine& pLine, const QString& pCardNumber, const QString& pSalesUser,
                          int pUserID, int pOpentableID, int pCreg, const QString& pSerialPos);
// Writes the outcome into the row of the sale, product and request id, and commits.
void Update_AirtimeRequest(int pTranRef, int pProductID, const QString& pCardNumber, const RRQ_Response& pReply,
                           const QString& pSerialPos);
// The status code recorded for the row, or nullopt-like -1 when there is no row.
int LoggedStatus(int pOpentableID, int pProductID, const QString& pSerialPos);

// The store block of the slip.
QString CompanyBlock(const std::function<QString(const QString&)>& pCompInfo);
// The slip of the rows of a sale whose request id is one of `pPosRefs`.
platform::PreparedReport AirtimeSlip(int pTranID, const QStringList& pPosRefs, const QString& pCompany, bool* pFound);
// Shows the slip of a line (all its units); false with "No airtime data to print" when there is none.
bool PrintAirtime(int pTranID, const QString& pPosRef);
// How a prepared slip is shown (the report preview unless a test replaces it).
extern std::function<void(const platform::PreparedReport&)> ShowSlip;

}  // namespace airtime

// The progress window of one vend, with its retry and reprint.
class TfrmAirtime_Info : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmAirtime_Info(QWidget* parent = nullptr);

  QString fRequestType;
  RSystemVars fsystemVars;
  TGloCellAPI_Thread* fGloCellInterface = nullptr;

  QLabel* Heading;
  QPlainTextEdit* Memo1;
  QProgressBar* ActivityIndicator1;
  QPushButton* AdvGlowButton1;  // "Exit"
  QPushButton* AdvGlowButton2;  // "Reprint...."
  QPushButton* btnRetry;

  void SetActivity(bool on);
  void SetLines(const QStringList& lines);

  void AdvGlowButton1Click();
  void AdvGlowButton2Click();
  void btnRetryClick();
};

extern TfrmAirtime_Info* frmAirtime_Info;

// The till's vending state and steps (what the main form does for prepaid lines).
class TAirtimeVending {
public:
  static TAirtimeVending& Instance();

  void Process_Airtime(const QString& pTranType, const QString& pMobileNumber, int pOpentableID, int pCreg);
  void GloCell_API_Done(TGloCellAPI_Thread& Sender);
  // Starts the vend of the dialog's request again (after a status query when the last answer was lost).
  void Retry(TfrmAirtime_Info& dialog);

  RRQ_Response fGloCellCache;
  TGloCellAPI_Thread* fGloCellInterface = nullptr;
  QString LogFolder;  // empty: the program folder's temp folder
  QSet<QString> fLost;  // request ids sent whose answer never came

private:
  void StartVend(TfrmAirtime_Info& dialog, const QString& kind, const RSystemVars& vars);
  void StatusDone(TGloCellAPI_Thread& Sender, TfrmAirtime_Info* dialog, QString buyKind);
};

// Fills the completion hook of the tender and the invoice browser's reprint.
void InstallAirtimeVending();
