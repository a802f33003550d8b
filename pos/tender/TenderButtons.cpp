/*
 * Carries out the tender screen's button actions on a shared TTenderModel and the cash form inside
 * it. Actions that store payments first save the open sale, because payment rows are tied to the
 * sale's id. A split tender then runs in its own form, and its stored sums are read back into the
 * model's fields. Those fields hold text with the model's own decimal mark, which is swapped for a
 * point before parsing and put back after formatting. Changes to the model are announced through
 * its Changed callback, if one is set.
 */
#include "pos/tender/TenderButtons.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/SaleCommands.h"
#include "pos/tender/GiveDiscountU.h"
#include "pos/tender/MultiCurrencyU.h"
#include "pos/tender/MultiTenderU.h"
#include "pos/tender/PaymentRows.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "pos/tender/TenderWrites.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace tender {

// Empty until another unit sets it; PresentBillClick then reports that invoice printing is not
// available.
std::function<void(TCashForm&, const QString&, const QString&, bool)> TTenderButtonHooks::Print_Invoice;

namespace {

void Changed(TTenderModel& m) {
  if (m.Changed) m.Changed();
}

// The types whose own field takes a split sum; every other name goes to the user tender.
std::optional<TTender> SplitField(const QString& name) {
  // The stored name must equal PaymentName exactly. Room charge isn't in the list, so its sum is
  // shown under the user tender.
  for (TTender t : {tCash, tCard, tSnapScan, tZapper, tBank, tCheque, tVoucher, tAccount})
    if (name == PaymentName(t)) return t;
  return std::nullopt;
}

}  // namespace

// Returns true when the sale is stored or when there was nothing to store. An empty new sale is
// such a case and still has id 0, so a caller that needs an id must test for it, as
// PresentBillClick does.
bool SaveOpenSale(TTenderModel& m) {
  TCashForm& cash = m.Cash;
  const bool unsaved = cash.UpdateTableFlag || (cash.opentable_ID_Var == 0 && !cash.ProductsSold.isEmpty());
  if (!unsaved) return true;
  try {
    if (!cash.addProduct(false, false)) return false;
  } catch (const std::exception& e) {
    platform::ShowMessage(QStringLiteral("The sale could not be saved: ") + QString::fromUtf8(e.what()));
    return false;
  }
  // Cleared only after addProduct succeeded, so a failed save is tried again at the next call.
  cash.UpdateTableFlag = false;
  try {
    cash.OrdersSendAndUpdate();
  } catch (const std::exception& e) {
    // The sale is already stored at this point, so a failure in sending the orders is logged and
    // the result stays true.
    if (MainForm) MainForm->LogError(QString::fromUtf8(e.what()) + QStringLiteral(" printer error"), -1, "SaveOpenSale");
  }
  return true;
}

// Replaces the tender fields with the sums stored by the split tender form. The sums are read
// before anything is deleted, so a failed read leaves both the payments and the fields as they
// were.
void LoadSplitTender(TTenderModel& m) {
  const int sale = m.Cash.opentable_ID_Var;
  if (sale == 0) return;
  QList<RTenderSum> sums;
  try {
    sums = TenderSummary(sale);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The split tender could not be read: ") + e.Message());
    return;
  }
  // The amounts of the split replace what was staged as payments before.
  if (!RunTenderUnit(QStringLiteral("The payments of the sale could not be cleared."),
                     [sale](const QSqlDatabase&) { DeletePayments(sale); }))
    return;
  // Done only once the stored payments are gone; had the deletion failed, the fields would still
  // show what is stored.
  m.Amount_Edit.clear();
  m.ChangeEdit.clear();
  for (RTenderField& f : m.Fields) f.Text.clear();
  m.UserTenderName.clear();
  if (sums.isEmpty()) {
    Changed(m);
    return;
  }
  Currency others;
  QString otherName;
  for (const RTenderSum& s : sums) {
    if (const std::optional<TTender> t = SplitField(s.WayOfPay)) {
      QString text = s.Tender.ToString();
      text.replace(QLatin1Char('.'), m.lDesimal);
      m.Fields[*t].Text = text;
    } else {
      // There is one user field for all remaining types, so their sums are added up and the last
      // name is kept. For example, 50.00 and then 20.00 under two other names give 70.00 under the
      // second name.
      others += s.Tender;
      otherName = s.WayOfPay;
    }
  }
  if (others > Currency()) {
    QString text = others.Format(2);
    text.replace(QLatin1Char('.'), m.lDesimal);
    m.Fields[tUser].Text = text;
    try {
      m.UserTenderTypes = UserTenderTypes();
    } catch (const platform::Exception&) {
    }
    // The name is taken only if it is a known user type. If the list couldn't be read just now,
    // the one already in the model decides.
    m.UserTenderName = m.UserTenderTypes.contains(otherName) ? otherName : QString();
  }
  m.gMultiTender = true;
  m.RecalcTenderTotals();
  Changed(m);
}

void RunSplitTender(TTenderModel& m, const QString& preset) {
  // Rows stored before the sale has its id would belong to no sale.
  SaveOpenSale(m);
  {
    // The inner block destroys the form before LoadSplitTender reads the sums.
    TMultiTender form(m.Cash);
    form.SetTender(preset);
    form.ShowModal();
  }
  LoadSplitTender(m);
}

void SurchargeClick(TTenderModel& m) {
  // The access check comes first, so a user without the right never reaches EnsureSurchargeType.
  if (!MainForm || !MainForm->CheckAccess(87, MainForm->The_UserID, true)) return;
  if (!EnsureSurchargeType()) return;
  RunSplitTender(m, QStringLiteral("Surcharge"));
}

void MultiCurrencyClick(TTenderModel& m) {
  // A failed save still shows the form.
  SaveOpenSale(m);
  TfrmMultiCurrency form(&m.Cash);
  form.DecimalSeparator = m.lDesimal;
  form.gOpentableID = m.Cash.opentable_ID_Var;
  form.gTotal = (m.Cash.TheTotalSales - m.Cash.DiscountTotal).ToDouble();
  form.gEdit = false;
  form.gGiveChange = false;
  form.ShowModal();
  m.AddQuickAmount(0);
  // Writes a form amount into a tender field with two decimals and the model's decimal mark: 12.5
  // becomes "12,50" where the mark is a comma. A zero amount never gets here, so it leaves its
  // field alone. When both amounts are given, card comes last and takes the focus.
  const auto put = [&m](TTender t, double value) {
    QString text = Currency::FromDouble(value).Format(2);
    text.replace(QLatin1Char('.'), m.lDesimal);
    m.SetFieldText(t, text);
    m.FocusField(t);
  };
  if (form.gCashTender != 0) put(tCash, form.gCashTender);
  if (form.gCardTender != 0) put(tCard, form.gCardTender);
  Changed(m);
}

// Only shows the change in other currencies; nothing from the form is copied back to the model.
void ShowChangeCurrencies(TTenderModel& m, Currency change) {
  TfrmMultiCurrency form(&m.Cash);
  form.DecimalSeparator = m.lDesimal;
  form.gOpentableID = m.Cash.opentable_ID_Var;
  form.gTotal = change.ToDouble();
  form.gEdit = false;
  form.gGiveChange = true;
  form.ShowModal();
}

void InvoiceDiscountClick(TTenderModel& m) {
  TCashForm& cash = m.Cash;
  // Discounts are refused without a message while PAY is disabled or a client or gift card payment
  // is in progress.
  if (!m.PayEnabled || cash.SaleState.Process_ClientPayment > 0 || cash.SaleState.Process_GiftCard_Payment > 0) return;
  if (m.SaleTotalBlank()) {
    platform::ShowMessage(QStringLiteral("There is no total available for this transaction!"));
    m.Focus = kNoFocus;
    Changed(m);
    return;
  }
  if (cash.UpdateTableFlag && !SaveOpenSale(m)) return;
  QString notes;
  {
    TGiveDiscountForm form(cash);
    // The keypad's target is a global that closing the keypad or using the form may change. It is
    // remembered before CloseKeyPad and restored afterwards, so that keys go to the same field as
    // before.
    const QString keyPadTarget = KeyPad_CompName;
    CloseKeyPad();
    form.ShowModal();
    notes = form.Edit1->text().trimmed();
    KeyPad_CompName = keyPadTarget;
    if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("TenderForm");
  }
  m.Discount_Edit = m.Symbol() + cash.DiscountTotal.Format(2);
  m.RecalcTenderTotals();
  m.Focus = kNoFocus;
  cash.DisplayPoleTotal();
  // Notes are added below the existing memo text and don't replace it.
  if (!notes.isEmpty()) m.DetailMemo = m.DetailMemo.isEmpty() ? notes : m.DetailMemo + QLatin1Char('\n') + notes;
  Changed(m);
}

void LineDiscountClick(TTenderModel& m) {
  if (!MainForm || !MainForm->CheckAccess(85, MainForm->The_UserID, true)) return;
  m.Cash.DoCustomDiscount();
  m.RecalcTenderTotals();
  m.Focus = kNoFocus;
  Changed(m);
}

// Returns the first of CELL, ATT_1 and EMAIL that isn't blank, so a mobile number wins over an
// e-mail address. The result is empty for client 0, an unknown client, or one with all three
// blank.
QString LoyaltySearchText(int clientId) {
  if (clientId == 0) return QString();
  QSqlQuery q = ExecSql(TenderDb(), "select CELL, ATT_1, EMAIL from CLIENTDETAILS where CLIENTID = ?", {clientId});
  if (!q.next()) return QString();
  for (int i = 0; i < 3; ++i)
    if (!q.value(i).toString().trimmed().isEmpty()) return q.value(i).toString();
  return QString();
}

void LoyaltyClick(TTenderModel& m) {
  if (!m.PayEnabled || !MainForm) return;
  if (!MainForm->CheckAccess(77, MainForm->The_UserID, true)) return;
  TTenderServices::Loyalty->CustomerLoyalty(m);
  RClientDetails& client = m.Cash.gClientDetails;
  // Taken over even when the client has no address, so an address typed for someone else doesn't
  // stay in place for the invoice e-mail.
  m.edt_Mail = client.Client_Email.trimmed().toLower();
  if (client.ClientID != 0 && m.Cash.Tipe_Label) {
    m.Cash.Tipe_Label->setText(QStringLiteral("CLIENT: ") + client.Client_Name);
    client.TempTitle = m.Cash.Tipe_Label->text();
  }
  Changed(m);
}

void VoucherRedeemClick(TTenderModel& m) {
  if (!MainForm || !MainForm->fLoyaltyActive) {
    platform::ShowMessage(QStringLiteral("Your loyalty settings is not active in your program options"));
    return;
  }
  // The totals must be current before the comparison below. If 110.00 is tendered on a sale of
  // 100.00, the extra counts as a tip and the voucher is refused.
  m.RecalcTenderTotals();
  if (m.TotalSale > m.SaleTotal()) {
    platform::ShowMessage(QStringLiteral("Tender amount reached. TIPs can not be done on loyalty cards"));
    return;
  }
  TTenderServices::Loyalty->VoucherRedeem(m);
  Changed(m);
}

void CashGuardReturnClick(TTenderModel& m) {
  if (!MainForm || !MainForm->fCashGuard || MainForm->DisableCashGuard()) {
    platform::ShowMessage(QStringLiteral("Terminal is not active for Cash Guard"));
    return;
  }
  TCashGuard_Connection* terminal = MainForm->CashGuard_Terminal();
  if (!terminal || terminal->fLogInState == 0) {
    platform::ShowMessage(QStringLiteral("Please log in to your cash card terminal before you coninue"));
    return;
  }
  TTenderServices::CashRecycler->ReturnInsertedCash(m);
}

// Stores the typed amounts as the sale's payments, prints the open bill and closes the form. It
// returns false, with the form left open, if the sale can't be saved, has no id, or its payments
// can't be stored.
bool PresentBillClick(TTenderModel& m) {
  if (m.UserTenderName.isEmpty()) m.Fields[tUser].Text.clear();
  // The payments must carry the sale's id.
  if (!SaveOpenSale(m)) return false;
  const int sale = m.Cash.opentable_ID_Var;
  if (sale == 0) {
    platform::ShowMessage(QStringLiteral("There is no total available for this transaction!"));
    return false;
  }
  struct RSource {
    TTender t;
    QString name;
  };
  // Pairs each field with the name its payment is stored under. The rows are written in this
  // order, with cash last.
  const RSource sources[] = {{tCard, QStringLiteral("Credit Card")},   {tSnapScan, QStringLiteral("SnapScan")},
                             {tZapper, QStringLiteral("Zapper")},      {tRoomCharge, QStringLiteral("Room Charge")},
                             {tUser, m.UserTenderName},                {tBank, QStringLiteral("Bank Transfer")},
                             {tCheque, QStringLiteral("Cheque")},      {tVoucher, QStringLiteral("Voucher")},
                             {tAccount, QStringLiteral("Account")},    {tCash, QStringLiteral("Cash")}};
  // Old payments are deleted and the new ones written in a single unit, so pressing the button
  // twice doesn't store them twice. Blank fields are skipped; an amount that can't be parsed
  // throws out of the unit, so no further rows are written.
  const bool stored = RunTenderUnit(QStringLiteral("error updating payment"), [&](const QSqlDatabase&) {
    DeletePayments(sale);
    for (const RSource& s : sources) {
      QString text = m.Fields[s.t].Text.trimmed();
      if (text.isEmpty()) continue;
      text.replace(m.lDesimal, QLatin1Char('.'));
      const std::optional<Currency> amount = Currency::Parse(text);
      if (!amount) throw platform::Exception(QStringLiteral("error updating payment"));
      SavePayment(m, *amount, s.name, Currency());
    }
  });
  if (!stored) return false;
  const QString heading = MainForm ? MainForm->InvoiceHeader() : QStringLiteral("TAX INVOICE");
  if (TTenderButtonHooks::Print_Invoice) TTenderButtonHooks::Print_Invoice(m.Cash, QStringLiteral("open"), heading, true);
  else ServiceNotAvailable(QStringLiteral("Invoice printing"));
  // Without a close callback the request is only recorded in the model, for the form's owner to
  // act on.
  if (m.CloseForm) m.CloseForm();
  else m.CloseRequested = true;
  return true;
}

// Installs the hook through which sale commands open the currency form without a sale or total.
// The choice comes back through the reference arguments, and a rate of zero or less becomes 1, so
// amounts converted with it stay unchanged.
void InstallCurrencyForm() {
  TSaleCommandHooks::ShowCurrencyForm = [](TCashForm& cash, QString& code, QString& symbol, double& rate) {
    TfrmMultiCurrency form(&cash);
    form.gOpentableID = 0;
    form.gTotal = 0;
    form.gEdit = false;
    form.gGiveChange = false;
    form.ShowModal();
    code = form.gUserCode;
    symbol = form.gUserSymbol;
    rate = form.gUserRate > 0 ? form.gUserRate : 1;
    return true;
  };
}

}  // namespace tender
