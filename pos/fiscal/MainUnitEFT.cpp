// Card payment at the till: the transaction, its INT_RECEIPT row and the printed card receipt.
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Report.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/CardPayment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace fiscal {

// Replaceable ends of the card payment. While a hook is empty, DoEFTPayment talks to the store's
// terminal and PrintEFTReceipt uses the real printer or preview.
std::function<std::unique_ptr<TCardTransaction>(const RCardRequest&)> TCardPaymentHooks::MakeTransaction;
std::function<void(const platform::PreparedReport&, const QString&)> TCardPaymentHooks::Print;
std::function<void(const platform::PreparedReport&)> TCardPaymentHooks::Preview;

void TCardPaymentHooks::Reset() {
  MakeTransaction = nullptr;
  Print = nullptr;
  Preview = nullptr;
}

namespace {

// The store's terminal. CurrentInnervation names it while it lives, as the terminal's screens expect.
class TTerminalTransaction : public TCardTransaction {
public:
  // The request is unpacked by position, so the order here must follow TInnervation_Class's
  // constructor; several neighbours share a type and a swap could compile unnoticed.
  explicit TTerminalTransaction(const RCardRequest& r)
      : fT(r.IntType, r.PaymentOption, r.StaffKey, r.Amount, r.POSCashBack, r.InvoiceNumber, r.Merchant,
           r.Terminal, r.Type, r.Host, r.Port, r.TimeOut, r.POS, r.Store, r.Chain, r.Log) {
    CurrentInnervation = &fT;
  }
  // Clears the global pointer only if it still names this transaction, so one that took its place
  // is left alone. The body runs before fT is destroyed, so the pointer does not outlive its
  // target.
  ~TTerminalTransaction() override {
    if (CurrentInnervation == &fT) CurrentInnervation = nullptr;
  }
  void ProcessPayment() override { fT.ProcessPayment(); }
  bool IsSuccess() const override { return fT.IsSuccess(); }
  Currency Get_EFTAmount() const override { return fT.Get_EFTAmount(); }
  QString GetRequestType() const override { return fT.GetRequestType(); }
  QString GetMessage() const override { return fT.GetMessage(); }
  RInnerReceipt GetReceipt() const override { return fT.GetReceipt(); }
  void DoReversalCheck() override { fT.DoReversalCheck(); }

private:
  TInnervation_Class fT;
};

// The one card transaction of the program while DoEFTPayment runs.
TCardTransaction* gCardTransaction = nullptr;

// Frees the till for the next payment on every way out of DoEFTPayment, an exception from the
// terminal included; otherwise each later call would be answered as busy.
struct TClearTransaction {
  ~TClearTransaction() { gCardTransaction = nullptr; }
};

// The receipt's print width and line height in millimetres.
constexpr double W = 60, H = 5;

QString FixedTwo(Currency amount) { return amount.Format(2); }

// The terminal hands amounts over as text in the till's number format.
Currency AmountOf(QString text, Currency fallback) {
  text = text.trimmed();
  // Grouping marks go before the decimal comma is turned into a point. Where "." groups,
  // "1.234,50" becomes "1234,50" and then "1234.50"; in the other order the two marks could not be
  // told apart. Text that still does not parse yields the fallback.
  text.replace(QLocale().groupSeparator(), QString());
  text.replace(',', '.');
  return Currency::Parse(text).value_or(fallback);
}

QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

std::unique_ptr<TCardTransaction> MakeTerminalTransaction(const RCardRequest& pRequest) {
  return std::make_unique<TTerminalTransaction>(pRequest);
}

// Hides the middle of a card number and keeps its layout: "1234 5678 9012 3456" has 16 positions,
// shows the first 6 and last 4, and becomes "1234 56** **** 3456". It is used both before a number
// is stored and again when the receipt is laid out.
QString MaskCardNumber(const QString& pNumber) {
  const QString n = pNumber.trimmed();
  // Positions are the digits and the marks of a number the terminal masked already.
  auto isPosition = [](QChar c) { return c.isDigit() || c == '*' || c == 'X' || c == 'x'; };
  int count = 0;
  for (QChar c : n)
    if (isPosition(c)) ++count;
  // Six and four shown leave at least three hidden; shorter numbers show only their last four.
  const int head = count > 12 ? 6 : 0;
  // At least four positions are kept hidden in short numbers, so fewer than four may show: 12
  // positions show the last 4, 6 show the last 2, and 4 or fewer show none.
  const int tail = qMin(4, qMax(0, count - 4));
  QString out;
  int seen = 0;
  for (QChar c : n) {
    // Spaces and dashes are copied without being counted, so the grouping of a number does not
    // shift which digits are shown.
    if (!isPosition(c)) {
      out += c;
      continue;
    }
    // A mark inside the shown range comes out as "*", since only digits are shown. Masking a
    // masked number therefore changes nothing, which the receipt relies on when it masks the
    // stored value again.
    const bool shown = (seen < head || seen >= count - tail) && c.isDigit();
    out += shown ? c : QChar('*');
    ++seen;
  }
  return out;
}

// Lays the slip out as three chained bands, Heading, Body and Foot, and returns it prepared, ready
// for print or preview. It reads no database; everything comes from the arguments.
platform::PreparedReport CardReceiptReport(const QString& pCompanyBlock, const QString& pCopyTitle,
                                           const RCardReceiptRow& pRow) {
  using namespace platform;
  Report r;
  r.name = "EFT receipt";
  r.jobTitle = "EFT receipt";
  // 80 mm of paper less a 10 mm margin on each side leaves the 60 mm of W.
  r.page.width = 80;
  r.page.height = 250;
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 10;
  constexpr double kPoints = 13 * 72.0 / 96.0;  // Arial 13 pixels
  // Places one text across the full print width and returns the object, so that a caller can set
  // more on it.
  auto memo = [&](ReportBand& band, const QString& name, double top, const QString& text, bool bold = false,
                  ReportHAlign align = ReportHAlign::Left, double height = H) -> ReportObject& {
    ReportObject& m = band.AddMemo(name, 0, top, W, height, text);
    // The texts come from the terminal and the company record. With expressions off they print as
    // they stand, even when they contain expression marks.
    m.allowExpressions = false;
    m.font.family = "Arial";
    m.font.pointSize = kPoints;
    m.font.bold = bold;
    m.hAlign = align;
    return m;
  };

  ReportBand& head = r.AddBand("Heading", ReportBandType::ReportTitle, 4 * H + 2);
  memo(head, "Company", 0, pCompanyBlock, false, ReportHAlign::Center).stretch = ReportStretch::Actual;
  memo(head, "TranType", H, pRow.TranType, true, ReportHAlign::Center);
  memo(head, "Copy", 2 * H, pCopyTitle, true, ReportHAlign::Center);
  head.AddLine("HeadRule", 0, 3 * H + 1, W, 0);

  // 19 lines make 95 mm. The contents reach 87: twelve lines to 60, the UTI to 70, the rule's gap
  // to 72 and three closing lines. A line added below needs this height checked.
  ReportBand& body = r.AddBand("Body", ReportBandType::Child, 19 * H, "Heading");
  body.visible = pRow.Found;
  head.printChildIfInvisible = true;
  const QStringList lines = {
      "Terminal ID: " + pRow.TerminalID,
      "Date and Time: " + pRow.InvDate.toString("yyyyMMdd HHmmss"),
      "Merchant ID: " + pRow.MerchantID,
      "Merchant Ref " + pRow.MerchantRef,
      "Card Number " + MaskCardNumber(pRow.CardNumber),
      "Card Name " + pRow.CardName,
      "Auth Ref " + pRow.AuthRef,
      pRow.EMV_App,
      "AID: " + pRow.EMV_AID,
      "TVR: " + pRow.EMV_TVR,
      "TSI: " + pRow.EMV_TSI,
      pRow.EMV_TC,
  };
  double top = 0;
  // Each text takes one 5 mm line, so twelve of them leave top at 60, where the UTI follows. A
  // text added to the list moves everything after it down.
  for (int i = 0; i < lines.size(); ++i, top += H) memo(body, "Line" + QString::number(i + 1), top, lines[i]);
  memo(body, "UTI", top, "UTI: " + pRow.UUID, false, ReportHAlign::Left, 2 * H);
  top += 2 * H;
  body.AddLine("BodyRule", 0, top + 1, W, 0);
  top += 2;
  memo(body, "Total", top, "Total: " + pRow.Amount.Format(2), true, ReportHAlign::Right);
  memo(body, "ResponseDesc", top + H, pRow.ResponseDesc, true, ReportHAlign::Center);
  memo(body, "Status", top + 2 * H, "Status " + pRow.ResponseCode, false, ReportHAlign::Center);
  // Foot is a child of Body, and Body is hidden when no receipt row was found. This keeps the
  // signature and closing lines on the slip in that case.
  body.printChildIfInvisible = true;

  ReportBand& foot = r.AddBand("Foot", ReportBandType::Child, 4 * H, "Body");
  memo(foot, "SignLine", H, QString(25, '_'));
  memo(foot, "Signature", 2 * H, "Signature");
  memo(foot, "Keep", 3 * H, "Please keep this for your records", false, ReportHAlign::Center);
  return r.Prepare();
}

}  // namespace fiscal

using namespace fiscal;

// Runs in a fixed order: checks, the terminal, the INT_RECEIPT row, then the slips. The row must
// come before the slips because PrintEFTReceipt reads it back from the table instead of taking the
// terminal's answer.
bool TMainForm::DoEFTPayment(int pOpentableID, const QDateTime& pInvDate, Currency pAmount, Currency pPOSCashBack,
                             const QString& pInvoiceNumber, const QString& pType, QString& pMessage,
                             Currency& pTenderAmount, QWidget* pSender) {
  (void)pSender;
  pMessage.clear();
  // Holds the requested amount until the terminal approves another. It is also what a refused or
  // declined call leaves behind, so the caller must go by the return value and not by this amount.
  pTenderAmount = pAmount;
  // Either pointer blocks the call: the first marks a payment running in this method, the second a
  // terminal object that is alive however it was made.
  if (gCardTransaction || CurrentInnervation) {
    pMessage = "Payment system busy, please try again";
    return false;
  }
  if (pAmount.IsZero()) {
    pMessage = "Amount is Zero";
    return false;
  }
  // Whatever kind of transaction pType names, its amount is handed in as a positive number.
  if (pAmount < Currency()) {
    pMessage = "Amount is not valid";
    return false;
  }
  // Test mode approves the requested amount without contacting a terminal, and leaves no
  // INT_RECEIPT row and no slip.
  if (fInnerAuth.TestMode) {
    platform::ShowMessage(FixedTwo(pAmount) + " EFT Testing Mode - Tran Processed");
    return true;
  }

  // PaymentOption and StaffKey are not filled here and go to the terminal as RCardRequest
  // initialises them.
  RCardRequest request;
  request.IntType = fInnerAuth.IntType;
  request.Amount = pAmount;
  request.POSCashBack = pPOSCashBack;
  request.InvoiceNumber = pInvoiceNumber;
  request.Merchant = fInnerAuth.Merchant_No;
  request.Terminal = fInnerAuth.Terminal;
  request.Type = pType;
  request.Host = fInnerAuth.Host_IP;
  request.Port = fInnerAuth.Host_PORT;
  request.TimeOut = fInnerAuth.TimeOut;
  request.POS = fInnerAuth.pos;
  request.Store = fInnerAuth.store;
  request.Chain = fInnerAuth.chain;
  request.Log = fInnerAuth.Log;

  bool result = false;
  std::unique_ptr<TCardTransaction> t =
      TCardPaymentHooks::MakeTransaction ? TCardPaymentHooks::MakeTransaction(request) : MakeTerminalTransaction(request);
  gCardTransaction = t.get();
  // Declared after t and so destroyed before it: gCardTransaction is null again by the time the
  // transaction itself is destroyed.
  TClearTransaction clear;

  QElapsedTimer ticks;
  ticks.start();
  t->ProcessPayment();
  // Only the terminal's own run is timed. The row stores it in IRE_RESPONSE as seconds, so 2500
  // milliseconds become 2.5.
  const double seconds = double(ticks.elapsed()) / 1000.0;

  if (t->IsSuccess()) {
    result = true;
    // The approved amount replaces the requested one, as the two need not be equal.
    pTenderAmount = t->Get_EFTAmount();
    pMessage = "Success EFT - " + t->GetRequestType() + " For Amount: " + FixedTwo(pTenderAmount);
  } else {
    pMessage = "Transaction Was Not Processed: " + t->GetMessage();
  }

  // A card the terminal charged stays paid: a receipt row or print that fails is logged and said, and the
  // caller still gets the approval.
  const RInnerReceipt rc = t->GetReceipt();
  try {
    // Values are bound by position, so a new column needs its place in the column list, the marks
    // and the values alike. Both card number fields are masked before they reach the table, and
    // the response text is cut to 100 characters. An amount the terminal sent in unreadable form
    // is stored as the requested one.
    ExecSql(Store(),
            "insert into INT_RECEIPT (IRE_ID, IRE_TYPE, IRE_TRANTYPE, IRE_OPENTABLEID, IRE_INVDATE, IRE_DATECREATED, "
            "IRE_MERCHANTID, IRE_TERMINALID, IRE_MERCHANTREF, IRE_AMOUNT, IRE_CASH, IRE_AUTHREF, IRE_CARDNUMBER, "
            "IRE_CARDNAME, IRE_REF_GUID, IRE_STAN, IRE_PAN, IRE_PRN, IRE_SIGN, IRE_UUID, IRE_RESPONSECODE, "
            "IRE_RESPONSEDESC, IRE_EMV_APP, IRE_EMV_AID, IRE_EMV_TVR, IRE_EMV_TSI, IRE_EMV_TC, IRE_RESPONSE) "
            "values (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QStringLiteral("innervation"), rc.TranType, pOpentableID, pInvDate, platform::Clock::Now(),
             rc.MerchantID, rc.TerminalID, rc.MerchantRef, AmountOf(rc.EFTAmount, pAmount).ToVariant(),
             rc.CashBack.ToVariant(), rc.AuthRef, MaskCardNumber(rc.CardNumber), rc.CardName, rc.Ref_GUID, rc.STAN,
             MaskCardNumber(rc.PAN), rc.PRN, rc.SIGN, rc.UUID, rc.ResponseCode, rc.ResponseDesc.left(100).trimmed(),
             rc.EMV_App, rc.EMV_AID, rc.EMV_TVR, rc.EMV_TSI, rc.EMV_TC, seconds});
    // One row, the card receipt, commits alone.
    if (!CommitWork()) throw platform::Exception("The card receipt could not be committed");
  } catch (const std::exception& e) {
    const QString what = QString::fromUtf8(e.what());
    LogError(("Card receipt not stored: " + what).left(150), -1, "DoEFTPayment");
    platform::ShowMessage("The card receipt could not be stored: " + what);
  }

  try {
    // Approved payments print two copies of the same row, differing only in title. After a decline
    // the reversal check comes before the slip, so that a missing printer cannot keep it from
    // running.
    if (result) {
      PrintEFTReceipt("MERCHANT COPY", pOpentableID, rc.MerchantRef, true);
      PrintEFTReceipt("CUSTOMER COPY", pOpentableID, rc.MerchantRef, true);
    } else {
      t->DoReversalCheck();
      PrintEFTReceipt("CANCEL", pOpentableID, rc.MerchantRef, true);
    }
  } catch (const std::exception& e) {
    const QString what = QString::fromUtf8(e.what());
    LogError(("Card receipt not printed: " + what).left(150), -1, "DoEFTPayment");
    platform::ShowMessage("The card receipt could not be printed: " + what);
  }
  return result;
}

// Finds the row, builds the company block and hands both to CardReceiptReport. Without a matching
// row the slip still comes out, with its heading and signature part only.
void TMainForm::PrintEFTReceipt(const QString& pCopy, int pOpentableID, const QString& pMerchantRef, bool pPrint) {
  fEFTCopy_Title = pCopy;
  const QString ref = pMerchantRef.trimmed();
  QString sql =
      "select first 1 IRE_TRANTYPE, IRE_TERMINALID, IRE_INVDATE, IRE_MERCHANTID, IRE_MERCHANTREF, IRE_CARDNUMBER, "
      "IRE_CARDNAME, IRE_AUTHREF, IRE_EMV_APP, IRE_EMV_AID, IRE_EMV_TVR, IRE_EMV_TSI, IRE_EMV_TC, IRE_UUID, "
      "IRE_AMOUNT, IRE_RESPONSEDESC, IRE_RESPONSECODE from INT_RECEIPT where IRE_OPENTABLEID = ?";
  QVariantList params{pOpentableID};
  if (!ref.isEmpty()) {
    sql += " and IRE_MERCHANTREF = ?";
    params << pMerchantRef;
  }
  // Together with "first 1" this picks the row with the highest IRE_ID, so after several attempts
  // on one sale the latest is printed.
  sql += " order by IRE_ID desc";
  RCardReceiptRow row;
  QSqlQuery q = ExecSql(Store(), sql, params);
  if (q.next()) {
    auto s = [&](int i) { return q.value(i).toString(); };
    // The numbers below are positions in the select list above. A column inserted in its middle
    // shifts every later one, so new columns belong at the end.
    row.Found = true;
    row.TranType = s(0), row.TerminalID = s(1), row.InvDate = q.value(2).toDateTime(), row.MerchantID = s(3);
    row.MerchantRef = s(4), row.CardNumber = s(5), row.CardName = s(6), row.AuthRef = s(7), row.EMV_App = s(8);
    row.EMV_AID = s(9), row.EMV_TVR = s(10), row.EMV_TSI = s(11), row.EMV_TC = s(12), row.UUID = s(13);
    row.Amount = Currency::FromVariant(q.value(14));
    row.ResponseDesc = s(15), row.ResponseCode = s(16);
  }

  QString company;
  auto add = [&](const QString& field, bool lineBreak = true) {
    company += Get_CompInfo(field);
    if (lineBreak) company += "\n";
  };
  add("Company"), add("CoRegNo"), add("PhysicalAddress");
  if (!Get_CompInfo("Building").isEmpty()) add("Building"), add("CityPH"), add("PostalCodePH");
  // Blank contact entries are left out altogether, so they leave no empty lines in the heading.
  if (!Get_CompInfo("Tel").isEmpty()) add("Tel");
  if (!Get_CompInfo("Cell").isEmpty()) add("Cell");
  if (!Get_CompInfo("email").isEmpty()) add("email", false);

  const platform::PreparedReport report = CardReceiptReport(company.trimmed(), fEFTCopy_Title, row);
  // The preview returns before a printer is looked up and so works on a till that has none.
  if (!pPrint) {
    if (TCardPaymentHooks::Preview) TCardPaymentHooks::Preview(report);
    else report.ShowPreview();
    return;
  }
  int index = -1;
  QString printer;
  // The index must be a valid place in ListBox1, since the printer is taken from there.
  // DoEFTPayment catches the exception, logs it and shows it without withdrawing the approval.
  if (!getOverloadedPrinterIndex(index, "slip_p", printer) || index < 0 || index >= ListBox1.size())
    throw platform::Exception("No slip printer is set up for the card receipt");
  if (TCardPaymentHooks::Print) TCardPaymentHooks::Print(report, ListBox1[index]);
  else report.Print(ListBox1[index]);
}
