// The tender's booking on a client account through the client-payment screen.
#include "pos/clients/TenderAccountPayment.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtSql/QSqlQuery>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/core/DMod6U.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using tender::TTender;

namespace clients {

namespace {

// Ties a box of the tender screen to the name its pay method is looked up by.
struct RTenderType {
  TTender Field;
  const char* Method;  // the PAYMETHOD name searched; null: the user tender's box text
};

// The order in which the types are booked; cash comes last, on its own.
constexpr RTenderType kTypes[] = {
    {tender::tCard, "CREDIT CARD"},     {tender::tSnapScan, "SNAPSCAN"}, {tender::tZapper, "ZAPPER"},
    {tender::tRoomCharge, "ROOM CHARGE"}, {tender::tUser, nullptr},       {tender::tBank, "BANK TRANSFER"},
    {tender::tCheque, "CHEQUE"},         {tender::tVoucher, "VOUCHER"},
};

QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

// The amount in a tender box, with the till's decimal sign turned into a point before parsing:
// where that sign is a comma, "12,50" becomes 12.50. Text that does not parse counts as zero, not
// as an error.
Currency FieldCurrency(const tender::TTenderModel& m, const QString& text) {
  QString plain = text.trimmed();
  plain.replace(m.lDesimal, QLatin1Char('.'));
  return Currency::Parse(plain).value_or(Currency());
}

// The account's tables the screens may show, read again once the unit has committed (or rolled back).
void RefreshAccountTables() {
  if (!DMod6) return;
  for (TFDTable* t : {&DMod6->ClientAccounts, &DMod6->Client_PayMent, &DMod6->ClientDPayment, &DMod6->ClientTrans})
    try {
      if (t->Active()) t->Refresh();
    } catch (const platform::Exception&) {
      // A lost link: the next screen that needs the table reads it anew.
    }
}

}  // namespace

// A running client payment or gift card payment can be booked whatever the total. Otherwise a sale
// with a zero total counts only when the ClientZeroPay registry setting is on, and any other
// total, a negative one included, counts.
bool CanPayAccount(const tender::TTenderModel& m) {
  const auto& state = m.Cash.SaleState;
  if (state.Process_ClientPayment >= 1 || state.Process_GiftCard_Payment >= 1) return true;
  if (m.Cash.TheTotalSales.IsZero()) return RegReadBool(platform::Registry(), "CReg", "ClientZeroPay");
  return true;
}

// True means the booking may go on, so a tender without a client or a card amount, with
// fInnerTActie off or with the card already taken, passes at once. Only a terminal that gives no
// amount stops it.
bool AccountCardPayment(tender::TTenderModel& m) {
  if (m.Cash.gClientDetails.ClientID == 0) return true;
  const QString card = m.Fields[tender::tCard].Text.trimmed();
  if (card.isEmpty() || !MainForm || !MainForm->fInnerTActie || m.gCardPayment) return true;
  const std::optional<Currency> approved =
      tender::TTenderServices::CardTerminal->GetCardPayment(m, FieldCurrency(m, card));
  if (!approved) return false;
  // The approved amount replaces the typed one, written with the till's decimal sign, because the
  // booking reads the card box again and must post what the terminal took.
  QString text = approved->Format(2);
  text.replace(QLatin1Char('.'), m.lDesimal);
  m.Fields[tender::tCard].Text = text;
  return true;
}

// Fills an unseen client-payment screen once per tender type and presses its button, so each type
// is booked by the screen's own code. The summary is rebuilt from the client's name on each call,
// so a repeated run does not gather entries twice.
bool BookAccountPayment(tender::TTenderModel& m, const QString& reference, bool Credit_Debit, QString& summary,
                        bool fromDrawer, bool tenderPayment, QList<std::function<void()>>& afterCommit) {
  TCashForm& cash = m.Cash;
  summary = cash.gClientDetails.Client_Name + kSummarySeparator;
  if (cash.gClientDetails.ClientID == 0) return false;
  // A client without an account (one linked for loyalty only) has nothing to book on.
  if (!ExecSql(Db(), "select first 1 1 from CLIENTACCOUNTS where CLIENTID = ?", {cash.gClientDetails.ClientID}).next())
    return false;
  platform::WaitCursor wait;
  const int sale = cash.opentable_ID_Var;
  auto screen = std::make_unique<TClientPayment>();
  screen->fInCallerUnit = true;
  screen->SkipPrompts = false;
  screen->CID = cash.gClientDetails.ClientID;
  screen->MakePayMent = true;
  // A sale is booked under its number, so sale 1042 gives "Inv1042". Without one the caller's
  // reference is used, cut to 15 characters, and a blank reference falls back to a fixed text.
  if (sale != 0) screen->RefEdit->setText(QStringLiteral("Inv") + QString::number(sale));
  else if (!reference.trimmed().isEmpty()) screen->RefEdit->setText(reference.left(15).trimmed());
  else screen->RefEdit->setText(QStringLiteral("POS payment"));
  screen->gOTID = sale;
  screen->fUpdateBank = true;
  screen->cbFrom_Drawer->setChecked(fromDrawer);
  screen->fTenderPayment = tenderPayment;
  if (!CanPayAccount(m)) return false;

  screen->ClearTransGrid();
  screen->SkipPrompts = true;
  screen->AtStartUp(Credit_Debit);
  const QString ref = screen->RefEdit->text();
  const auto allocate = [&](const QString& amountText) {
    screen->AddToTransGrid(sale, 0, ref, QString(), Currency::FromString(m.FormatTenderAmount(amountText)),
                           platform::Clock::Now());
  };
  for (const RTenderType& t : kTypes) {
    const QString text = m.Fields[t.Field].Text;
    if (text.trimmed().isEmpty()) continue;
    const QString boxText = t.Method ? QString::fromLatin1(t.Method) : m.UserTenderName;
    if (!screen->SelectMethod(boxText.toUpper())) continue;  // a method the store does not have books nothing
    screen->DownEdit->setText(m.FormatTenderAmount(text));
    if (t.Field != tender::tCheque) allocate(text);
    screen->HalfButtonClick();
    summary += text + QStringLiteral("::") + boxText + kSummarySeparator;
  }
  const QString cashText = m.Fields[tender::tCash].Text;
  if (!cashText.trimmed().isEmpty() && screen->SelectMethod(QStringLiteral("CASH"))) {
    // Change handed back is not paid on the account: 100.00 in cash with 30.00 change puts 70.00
    // in the amount box.
    const Currency net = FieldCurrency(m, cashText) - m.TableChange;
    if (cash.SaleState.Process_ClientPayment < 1) {
      // The amount is entered without its sign. A net of -20.00 is typed as 20.00, and C_Box is
      // moved to its second entry.
      screen->DownEdit->setText((net < Currency() ? -net : net).ToString());
      if (net < Currency()) screen->C_Box->setCurrentIndex(1);
      allocate(cashText);
    } else {
      const Currency amount = FieldCurrency(m, cashText);
      screen->DownEdit->setText((amount < Currency() ? -amount : amount).ToString());
    }
    screen->HalfButtonClick();
    summary += cashText + QStringLiteral("::CASH") + kSummarySeparator;
  }
  // The screen is destroyed on return, so its pending steps are handed to the caller's list here.
  afterCommit << screen->AfterCommit;
  // Queued: by the time it runs, the caller's unit has committed or rolled back.
  afterCommit << [] { QTimer::singleShot(0, [] { RefreshAccountTables(); }); };
  return true;
}

bool DoAccountPayment(tender::TTenderModel& m, const QString& reference, bool Credit_Debit, QString& summary,
                      bool fromDrawer, bool tenderPayment) {
  summary = m.Cash.gClientDetails.Client_Name + kSummarySeparator;
  if (m.Cash.gClientDetails.ClientID == 0) return false;
  // Done before the write unit, so that no transaction stays open while the terminal waits and a
  // rerun of the unit does not charge the card again.
  if (!AccountCardPayment(m)) return false;
  bool booked = false;
  QList<std::function<void()>> afterCommit;
  try {
    // A run again after another till's conflict starts the booking from nothing.
    RunWriteUnit([&](const QSqlDatabase&) {
      afterCommit.clear();
      booked = BookAccountPayment(m, reference, Credit_Debit, summary, fromDrawer, tenderPayment, afterCommit);
    });
  } catch (const platform::Exception& e) {
    // The summary may already name types that were rolled back, so it goes back to the client's
    // name alone.
    summary = m.Cash.gClientDetails.Client_Name + kSummarySeparator;
    platform::ShowMessage(QStringLiteral("Error updating clients: ") + e.Message() +
                          QStringLiteral("\nNothing was booked on the account."));
    return false;
  }
  for (const auto& step : afterCommit) step();
  return booked;
}

}  // namespace clients
