// The tender's payment devices: the card amount through the card terminal, the cash due through the cash
// recycler, and the remote card device woken by "Send Payment...".
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/AddPayBroadcast.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace tender {

namespace {

// Both log-in and amount messages are shared by the recycler steps below, so the cashier reads the
// same words at the start of a press, at payment and at a cash return.
const QString kLogInFirst = QStringLiteral("Please log in to your cash card terminal before you coninue");
const QString kEnterCash = QStringLiteral("Cash Guard - Enter cash tender amount");

// AtShow, StartOfPress and Pay do nothing when this is false, so a till without an active recycler
// simply goes on with the sale. True also proves that MainForm is set, which is why those callers
// use it without a test of their own.
bool RecyclerActive() { return MainForm && MainForm->fCashGuard && MainForm->Is_CashGuard_Terminal_Active(); }

// Any log-in state other than 0 counts as logged in; a missing main form or terminal counts as
// logged out.
bool LoggedIn() {
  TCashGuard_Connection* cg = MainForm ? MainForm->CashGuard_Terminal() : nullptr;
  return cg && cg->fLogInState != 0;
}

// Two decimals with the model's decimal sign, as the amount fields show it: 12.5 becomes 12,50
// when lDesimal is a comma.
QString Fixed(const TTenderModel& m, Currency amount) {
  QString text = amount.Format(2);
  text.replace(QLatin1Char('.'), m.lDesimal);
  return text;
}

}  // namespace

// ---- card terminal ----

bool TTenderCardTerminal::CardTyped(TTenderModel& m) {
  // No card amount means nothing to charge, so the press may go on. A false result from this
  // method stops the press.
  const std::optional<Currency> card = m.FieldAmount(tCard);
  if (!card) return true;
  // Tested before the terminal is asked, so no card is charged while the tenders together fall
  // short: 60 tendered on a sale of 100 stops here.
  if (m.TotalSale < m.SaleTotal()) {
    platform::ShowMessage(QStringLiteral("The Tendered Amount Is Not Enough!"));
    m.Focus = kNoFocus;
    m.FocusField(tCard);
    if (m.Changed) m.Changed();
    return false;
  }
  // Approved already in this form (a press that stopped after the card): not charged again.
  if (m.gApprovedCard && *m.gApprovedCard == *card) return true;
  // Another amount would be a second charge on top of the approved one.
  if (m.gApprovedCard) {
    // With 50.00 approved and 80.00 now in the field, the message names 50.00 and the field goes
    // back to it. The next press then matches the approved amount and is not charged again.
    const QString approvedText = Fixed(m, *m.gApprovedCard);
    platform::ShowMessage(QStringLiteral("A card payment of %1 is already approved for this sale. "
                                         "Take the rest with another tender.")
                              .arg(approvedText));
    m.SetFieldText(tCard, approvedText);
    m.Focus = kNoFocus;
    m.FocusField(tCard);
    if (m.Changed) m.Changed();
    return false;
  }
  const std::optional<Currency> approved = GetCardPayment(m, *card);
  if (!approved) return false;
  // The field takes what the terminal approved, not what was typed, so the payment written later
  // agrees with the charge.
  m.SetFieldText(tCard, Fixed(m, *approved));
  return true;
}

// An empty result means that no charge was approved, and CardTyped then stops the press. The
// payment type is worked out only while fEftPaymentType is empty; both refusals clear it again so
// that the next press repeats the cash back checks.
std::optional<Currency> TTenderCardTerminal::GetCardPayment(TTenderModel& m, Currency amount) {
  const QString pInc;  // the invoice-number prefix: none at the tender
  if (m.fEftPaymentType.isEmpty()) {
    m.fEftPaymentType = QStringLiteral("Payment");
    if (m.TableChange > Currency()) {
      if (MainForm && RegReadBool(platform::Registry(), "CReg", "CardMaxMatchInv")) {
        platform::ShowMessage(QStringLiteral("You are not allowed to set tender more than invoice amount"));
        // Puts the sale total in the card field, so the cashier can press again without an amount
        // over the invoice.
        m.SetFieldText(tCard, m.Cash.ToTalEdit ? m.Cash.ToTalEdit->text().trimmed() : QString());
        m.fEftPaymentType.clear();
        return std::nullopt;
      }
      if (MainForm && MainForm->POSCashBack()) {
        m.fEftPaymentType = QStringLiteral("Pos Cash Back");
      } else {
        platform::ShowMessage(QStringLiteral("Pos cash back not allowed"));
        m.fEftPaymentType.clear();
        return std::nullopt;
      }
    }
  }
  // A credit overrides whatever type was chosen above, cash back included.
  if (m.Cash.gCreditDetails.CreditFlag) m.fEftPaymentType = QStringLiteral("Refund");
  std::optional<Currency> result;
  if (MainForm && MainForm->fInnerTActie) {
    // PAY is disabled, and the form told, before the terminal call, so a second press cannot start
    // another charge while the first is running. Approval and refusal both reach the lines that
    // enable it again.
    m.PayEnabled = false;
    if (m.Changed) m.Changed();
    QString message;
    Currency approved;
    // The terminal gets the size of the change without its sign: 20 and -20 both give 20.
    const Currency cashBack = m.TableChange < Currency() ? -m.TableChange : m.TableChange;
    const QString reference = pInc + QString::number(m.Cash.opentable_ID_Var);
    if (cashoffice::DoEFTPayment(m.Cash.opentable_ID_Var, m.Cash.opentable_INVDate, amount, cashBack, reference,
                                 m.fEftPaymentType, message, approved)) {
      result = approved;
      // Kept at two decimals because CardTyped compares it with the amount read back from the
      // field, which is written with two decimals.
      m.gApprovedCard = approved.Rounded(2);
      m.gApprovedCardRef = reference;
    } else {
      platform::ShowMessage(message);
    }
    m.PayEnabled = true;
    if (m.Changed) m.Changed();
  }
  m.gCardPayment = true;
  return result;
}

// ---- cash recycler ----

void TTenderCashRecycler::AtShow(TTenderModel& m) {
  if (!RecyclerActive()) return;
  const Currency presented = MainForm->CashGuard_Terminal()->GetPresentedAmount();
  // Only a positive presented amount replaces the cash field, so an amount the cashier typed
  // survives when the recycler reports nothing.
  if (presented > Currency()) m.SetFieldText(tCash, Fixed(m, presented));
}

bool TTenderCashRecycler::StartOfPress(TTenderModel& m) {
  if (!RecyclerActive()) return true;
  if (!LoggedIn()) {
    platform::ShowMessage(kLogInFirst);
    return false;
  }
  // A credit pays money out, so the press does not need an inserted or typed cash amount at this
  // point.
  if (m.Cash.gCreditDetails.CreditFlag) return true;
  // Reads the recycler again, since more cash may have gone in after the form was shown; the test
  // for an empty field must come after it.
  AtShow(m);
  if (m.Fields[tCash].Text.trimmed().isEmpty()) {
    platform::ShowMessage(kEnterCash);
    return false;
  }
  return true;
}

bool TTenderCashRecycler::Pay(TTenderModel& m) {
  if (!RecyclerActive()) return true;
  if (!LoggedIn()) {
    platform::ShowMessage(kLogInFirst);
    return false;
  }
  if (m.Fields[tCash].Text.trimmed().isEmpty()) {
    platform::ShowMessage(kEnterCash);
    return false;
  }
  // What the sale leaves for cash, whatever the cash field says.
  Currency due = m.Cash.TheTotalSales - m.Cash.DiscountTotal - m.TotalSale_NoCash;
  // A sale of 100 with 10 discount and 40 by other tenders leaves 50 for the recycler. On a credit
  // the amount is forced negative, so 50 becomes -50 and -50 stays. On a normal sale a negative
  // amount, such as -20 when other tenders overpay, is refused unless overpaying is switched on.
  if (m.Cash.gCreditDetails.CreditFlag) {
    due = due < Currency() ? due : -due;
  } else if (!MainForm->Is_CashGuard_Overpay_Active() && due < Currency()) {
    platform::ShowMessage(QStringLiteral("Please enter exact tender amount"));
    return false;
  }
  QString response;
  if (!MainForm->CashGuard_Terminal()->ProcessPayment(m.Cash.opentable_ID_Var, due, response)) {
    platform::ShowMessage(response);
    return false;
  }
  return true;
}

void TTenderCashRecycler::ReturnInsertedCash(TTenderModel&) {
  if (!RecyclerActive()) {
    platform::ShowMessage(QStringLiteral("Terminal is not active for Cash Guard"));
    return;
  }
  if (!LoggedIn()) {
    platform::ShowMessage(kLogInFirst);
    return;
  }
  QString response;
  if (!MainForm->CashGuard_Terminal()->ReturnInsertedCash(0, response)) platform::ShowMessage(response);
}

// ---- remote card payment ----

TAddPayBroadcast::TAddPayBroadcast(QHostAddress address, quint16 port, std::function<QByteArray()> message,
                                   std::function<void()> ended)
    : fAddress(std::move(address)), fPort(port), fMessage(std::move(message)), fEnded(std::move(ended)) {
  // Precise: a coarse timer may run a 25 ms tick early and the five seconds late.
  Timer1.setTimerType(Qt::PreciseTimer);
  Timer2.setTimerType(Qt::PreciseTimer);
  // Both timers start together, so a datagram goes out about every 25 ms for five seconds, roughly
  // 200 in all, the first after one tick.
  Timer1.setInterval(25);
  Timer2.setInterval(5000);
  Timer2.setSingleShot(true);
  QObject::connect(&Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
  QObject::connect(&Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
  Timer2.start();
  Timer1.start();
}

void TAddPayBroadcast::Timer1Timer() {
  const QByteArray datagram = fMessage();
  IdUDPServer_Pay.writeDatagram(datagram, fAddress, fPort);  // fire and forget
}

void TAddPayBroadcast::Timer2Timer() {
  // Sending stops before fEnded runs, so no datagram follows once the button is offered again.
  Timer2.stop();
  Timer1.stop();
  if (fEnded) fEnded();
}

void TTenderOnlinePayments::SendPayment(TTenderModel& m) {
  if (!MainForm || MainForm->fOnlinePayAuth.Terminal.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Addpay terminal not set"));
    return;
  }
  if (m.Cash.gCreditDetails.CreditFlag) {
    platform::ShowMessage(QStringLiteral("Can not be used with credits - please do manually"));
    return;
  }
  // A press during a running broadcast is ignored; replacing the broadcast would drop the request
  // still being sent.
  if (m.AddPayBroadcast && m.AddPayBroadcast->Running()) return;
  platform::Registry reg;
  const QString addressText = RegReadText(reg, "CReg", "AddPayAddress").trimmed();
  const int port = RegReadInteger(reg, "CReg", "AddPayPort");
  const QHostAddress address(addressText);
  // The port is tested as an int because the later cast to quint16 would silently wrap a value
  // above 65535.
  if (address.isNull() || port < 1 || port > 65535) {
    platform::ShowMessage(QStringLiteral("The remote card address %1 port %2 is not valid").arg(addressText).arg(port));
    return;
  }
  // One new id per request ties the stored sale to the datagrams: it is written to the sale's row
  // first and broadcast only after that succeeded.
  const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool stored = false;
  try {
    // The confirmation finds the payment through the stored sale: a sale not stored yet is stored first,
    // as the sales screen does for the integrations that read it.
    if (m.Cash.opentable_ID_Var == 0) {
      if (!m.Cash.addProduct(false, false)) return;
      m.Cash.UpdateTableFlag = false;
    }
    RunWriteUnit([&](const QSqlDatabase& db) {
      const int openTableId = m.Cash.opentable_ID_Var;
      QSqlQuery q = ExecSql(db,
                            "update OPENTABLETEMP set UID_1 = ?, LASTUPDATE = ?, EDITCOUNTER = coalesce(EDITCOUNTER, 0) "
                            "+ 1 where OPENTABLEID = ?",
                            {uid, platform::Clock::Now(), openTableId});
      // Exactly one row must change. An update that matches no sale raises no error, so this count
      // is what detects it.
      stored = q.numRowsAffected() == 1;
    });
  } catch (const std::exception& e) {
    // Without the stored request the payment could never be confirmed: nothing is sent.
    platform::ShowMessage(QStringLiteral("The remote card request could not be stored: ") + QString::fromUtf8(e.what()));
    return;
  }
  if (!stored) {
    platform::ShowMessage(QStringLiteral("The sale could not be found to send the payment"));
    return;
  }
  m.gAddPayUID = uid;
  // The sale, the amount due and its VAT as the request went out.
  const QString due = QString::number(
      MainForm->CeilRound_Up((m.Cash.TheTotalSales - m.Cash.DiscountTotal).ToDouble(), 2), 'f', 2);
  MainForm->LogError(QStringLiteral("Journey"), -1, QStringLiteral("Tender_AdvGlowButton19Click"), QString(),
                     QString::number(m.Cash.opentable_ID_Var));
  MainForm->LogError(QStringLiteral("Journey"), -1, QStringLiteral("Total"), QString(), due);
  MainForm->LogError(QStringLiteral("Journey"), -1, QStringLiteral("TABLEVAT"), QString(), m.Cash.Table_Vat.Format(2));
  m.SendPaymentEnabled = false;
  if (m.Changed) m.Changed();
  const QString terminal = MainForm->fOnlinePayAuth.Terminal;
  // The total is read again for each datagram, so a change to the sale during the five seconds is
  // sent too. The QPointer turns null if the sales form goes away, and the amount is then sent as
  // 0.
  QPointer<TCashForm> cash(&m.Cash);
  TTenderModel* model = &m;
  m.AddPayBroadcast = std::make_unique<TAddPayBroadcast>(
      address, quint16(port),
      [cash, terminal, uid] {
        const QString total = cash && cash->ToTalEdit ? cash->ToTalEdit->text().trimmed() : QString();
        const Currency amount = Currency::Parse(total).value_or(Currency()).Rounded(4);
        // Scale raw units make one whole, so dividing by a hundredth of Scale gives cents: 12.34
        // is sent as 1234.
        const QString cents = QString::number(amount.Raw() / (Currency::Scale / 100));
        return ("addpayPayment|" + terminal + "|" + uid + "|" + cents).toLatin1();
      },
      [model] {
        model->SendPaymentEnabled = true;
        if (model->Changed) model->Changed();
      });
}

}  // namespace tender
