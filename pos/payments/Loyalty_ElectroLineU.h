#pragma once
// The ElectroLine loyalty service: a REST API with JSON bodies over HTTPS, members known by their cell
// number. One request per worker thread: a member's balances, the report of a sale that earns points,
// and the redemption of a sale's reward lines.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "platform/Currency.h"

// Credentials; only Token travels (as the "privateKey" header).
struct R_Token_EL_Auth {
  QString UserName, Password, Token, Store;
};

// The member a request is about.
struct R_EL_Member {
  QString first_name, last_name;
  QString cell_number;  // the member key
  QString email;
  QString store_code, dob, gender, redeem, confirmToken, voucherCode;
  int ILO_ID_ECHO = 0;  // the INT_LOYALTY row a retry belongs to, handed back untouched
};

// One sale line as sent. The order_ fields describe the sale and are the same on every line.
struct R_POS_Item_EL {
  QString code;
  QString description;
  int quantity = 0;
  platform::Currency price;       // one unit
  platform::Currency price_Disc;  // the line's discount percentage
  int PID = 0;
  platform::Currency order_total;        // the sale's total, or the reward sum of a redemption
  platform::Currency gross_order_total;  // the same; the sale report sends this one
  int order_Inv = 0;
  QString order_GUID;
  QDateTime order_date;
  QString order_ValueCode;
};
using T_Loyalty_EL_POS_Items = QList<R_POS_Item_EL>;

struct R_balances {
  double amount = 0;
  double difference = 0;
  double exchangeRate = 0;
  QString valueCode;
};

struct R_EL_Response {
  QString token;
  R_EL_Member member;
  QList<R_balances> balances;
  QString repmessage, reptype, issuccess;
  double amount = 0, amountPaid = 0;
};

namespace electroline {

// Where the service lives: "URL" of section "ElectroLine" in files/settings.ini, without a trailing "/".
QString BaseUrl();
// The authorities an https address is checked against: "cafile" of that section (relative to the program
// folder); empty: the system's.
QString CaFile();

// The path of a kind below the base address, the member's cell one percent-encoded segment; false for a
// kind the service does not know.
bool PathOf(const QString& pKind, const QString& pCell, QString& pPath, bool& pPost);
// The POST bodies ("UpdateSale", "Redemption"); the sale fields come from the first line.
QByteArray SaleReportBody(const R_EL_Member& pMember, T_Loyalty_EL_POS_Items pItems);
QByteArray RedemptionBody(const R_EL_Member& pMember, const T_Loyalty_EL_POS_Items& pItems);

// "Electronicline Error: unable to " + kind + " response".
QString UnableText(const QString& pKind);
// "Electronicline Response Error: " + kind + " Possible time out or no internet".
QString NoReplyText(const QString& pKind);

}  // namespace electroline

// One request. Made on the UI thread, it runs the exchange in its own thread once started and frees
// itself after its termination handler has run on the UI thread. It touches neither the store nor a form.
class T_Loyalty_ElectroLine : public QThread {
  Q_OBJECT
public:
  T_Loyalty_ElectroLine(const R_Token_EL_Auth& pAuth, const R_EL_Member& pMember, const QString& pLogFilesPath,
                        const QString& pRequestType, const T_Loyalty_EL_POS_Items& p_Loyalty_POS_Items,
                        bool pDevMode);
  ~T_Loyalty_ElectroLine() override;

  // Makes the thread with its handler attached and starts it.
  static T_Loyalty_ElectroLine* Start(const R_Token_EL_Auth& pAuth, const R_EL_Member& pMember,
                                      const QString& pLogFilesPath, const QString& pRequestType,
                                      const T_Loyalty_EL_POS_Items& pItems,
                                      std::function<void(T_Loyalty_ElectroLine&)> pOnTerminate);

  // Reads a reply of the kind into the results (the exchange has set gResponse, gStatusCode, gSuccess).
  void ReadReply();

  std::function<void(T_Loyalty_ElectroLine&)> OnTerminate;

  QString fLogFilesPath;
  QString fURL;
  QString fCaFile;
  QString fRequestType;
  R_Token_EL_Auth fAuth;
  bool fDevMode = false;  // no request or reply files are written
  R_EL_Member fMember;

  QString gMessage;
  int gStatusCode = 0;
  bool gSuccess = false;
  QString gResponse;
  R_EL_Response gEL_Response;
  QString gRequestType;
  T_Loyalty_EL_POS_Items g_Loyalty_POS_Items;
  QString gConfirmCancel;  // "success" or "fail" as the reply said; empty when unreadable

protected:
  void run() override;  // Execute

private:
  void ClearResults();
};

// The ElectroLine text of a sale, as the slip prints it.
struct REL_Slip {
  QString comment, earned, redeem, balance;
};

// One line of a stored sale (current-period or permanent tables) for the retry of its report.
struct REL_RewardLine {
  int OPENTABLEID = 0;
  platform::Currency TOTAL;
  QDateTime INVDATESTAMP;
  QString GUID;
  QString INVDESCRIPTION, CATEGORIE;
  platform::Currency RETAILPRICE;
  double DISC = 0;
  int PRODUCTID = 0;
  double QUANTITY = 0;
  QString ItemCode;  // the product's first code: "Stock C", "Part N", "Bar C", "Cost C", then any other
};
