#pragma once
// The Vetro loyalty service: a REST API with JSON bodies over HTTPS. Members are known by their cell
// number; they earn crowns on sales and redeem crowns or vouchers, and every earn or redemption is a
// transaction the till confirms afterwards. One request per worker thread.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

// Credentials of the store at the service; Token goes into every address but the log-in's.
struct R_Token_Auth {
  QString UserName, Password, Token, Store;
};

// What a request is about.
struct R_Member {
  QString first_name, last_name;
  QString cell_number;  // the member key
  QString store_code;
  QString dob, gender;  // registration; may be empty
  QString redeem;       // crowns to redeem, two decimals
  QString confirmToken;  // the earn or redemption to confirm
  QString voucherCode;
  int ILO_ID_ECHO = 0;
};

// One sale line as sent; the four order fields are the same on every line of a list.
struct R_POS_Item {
  QString code, description;
  QString quantity;  // whole quantity
  QString price;     // one unit after the line discount, two decimals
  QString order_total, gross_order_total, order_reference;
  QDate order_date;
};
using T_Loyalty_POS_Items = QList<R_POS_Item>;

// The transaction part of a reply; every field is the reply value's text.
struct R_Redeem {
  QString amount, currency_amount, redeem_amount, redeemType, status, comments, order_total, gross_order_total,
      order_reference, order_date, created_at, store_code, store_name;
};

struct R_Balance {
  QString balance;  // crowns
  QString notes;    // "message" of the reply's "data"
};

struct R_Response {
  QString token;  // id of the transaction or member the reply returned
  R_Member member;
  R_Redeem redeem;
  R_Balance balance;
};

namespace vetro {

// The API's base address: "URL" of section "Vetro" in files/settings.ini (https, its path ending in
// "/api"), without a trailing "/".
QString BaseUrl();
// The authorities the service's certificate is checked against: "cafile" of that section (relative to the
// program folder); empty: the system's.
QString CaFile();

// Method and address of a kind below the base address: path segments percent-encoded as one segment each,
// the token as a query value. False for a kind the service does not know.
bool AddressOf(const QString& pKind, const R_Member& pMember, const QString& pToken, QByteArray& pMethod,
               QString& pPath);
// The JSON body of a kind (without the closing CR LF); empty for a kind without one, and for a kind that
// carries sale lines when the list is empty.
QByteArray BodyOf(const QString& pKind, const R_Token_Auth& pAuth, const R_Member& pMember,
                  T_Loyalty_POS_Items pItems);

// "Vetro Error: unable to " + kind + " response".
QString UnableText(const QString& pKind);
// The same followed by ". Possible time out or no internet".
QString NoReplyText(const QString& pKind);

}  // namespace vetro

// One request. Made on the UI thread, it runs the exchange in its own thread once started and frees itself
// after its termination handler has run on the UI thread. It touches neither the store nor a form.
class T_Loyalty_Vetro : public QThread {
  Q_OBJECT
public:
  T_Loyalty_Vetro(const R_Token_Auth& pAuth, const R_Member& pMember, const QString& pLogFilesPath,
                  const QString& pRequestType, const T_Loyalty_POS_Items& p_Loyalty_POS_Items, bool pDevMode);
  ~T_Loyalty_Vetro() override;

  // Makes the thread with its handler attached (none: the reply is not used) and starts it.
  static T_Loyalty_Vetro* Start(const R_Token_Auth& pAuth, const R_Member& pMember, const QString& pRequestType,
                                const T_Loyalty_POS_Items& pItems, std::function<void(T_Loyalty_Vetro&)> pOnTerminate);

  // Reads the reply of the kind into the results (the exchange has set gResponse, gStatusCode, gSuccess).
  void ReadResponse(const QString& pKind);

  std::function<void(T_Loyalty_Vetro&)> OnTerminate;

  QString fLogFilesPath;  // nothing is logged to files
  QString fURL;
  QString fCaFile;
  QString fRequestType;
  R_Token_Auth fAuth;
  R_Member fMember;

  QString gMessage;
  int gStatusCode = 0;
  bool gSuccess = false;
  QString gResponse;
  R_Response gLoyalty_Response;
  QString gRequestType;
  T_Loyalty_POS_Items g_Loyalty_POS_Items;
  QString gConfirmCancel;  // "success", "fail", or empty when the reply could not be read

protected:
  void run() override;  // Execute

private:
  void ClearResults();
};
