// The tender's amount fields, the tender list and the running totals.
#include "pos/tender/TenderModel.h"

#include "pos/tender/AddPayBroadcast.h"

#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/KeyPadU.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace tender {

namespace {

// One row per tender type, read by the accessors below with the TTender value as the index and no
// range check, so rows must stay in enum order. The user tender's row has no caption or payment
// name because its name is chosen at run time and kept in UserTenderName.
struct RTenderInfo {
  const char* caption;
  const char* payment;
  const char* keyPad;
  const char* field;
  const char* letter;
};

// In the order of TTender.
constexpr RTenderInfo kInfo[kTenders] = {
    {"      Cash", "Cash", "CashEdit", "CashEdit", "C"},
    {"      Card", "Credit Card", "CcEdit", "CCEdit", "D"},
    {"      Cheque", "Cheque", "ChEdit", "ChEdit", "O"},
    {"      Voucher", "Voucher", "VhEdit", "VhEdit", "O"},
    {"      Account", "Account", "ACcEdit", "AccEdit", "O"},
    {"      EFT Trf", "Bank Transfer", "BankEdit", "BankEdit", "T"},
    {"      SnapScan", "SnapScan", "edtSnapScan", "edtSnapScan", "O"},
    {"      Zapper", "Zapper", "edtZapper", "edtZapper", "O"},
    {"      Room Charge", "Room Charge", "edtRoomCharge", "edtRoomCharge", "O"},
    {"", "", "", "edtUserTender", "O"},
};

// The order in which the totals are summed.
constexpr TTender kSumOrder[] = {tCash, tCard, tSnapScan, tZapper, tRoomCharge, tBank, tCheque, tUser, tVoucher, tAccount};

}  // namespace

int ListPosition(TTender t) { return t == tUser ? 17 : int(t) * 2; }

std::optional<TTender> TenderAt(int position) {
  if (position == 17) return tUser;
  if (position < 0 || position > 16) return std::nullopt;
  return TTender(position / 2);
}

QString ListCaption(TTender t) { return QString::fromLatin1(kInfo[t].caption); }
QString PaymentName(TTender t) { return QString::fromLatin1(kInfo[t].payment); }
QString KeyPadName(TTender t) { return QString::fromLatin1(kInfo[t].keyPad); }
QString FieldName(TTender t) { return QString::fromLatin1(kInfo[t].field); }
QString FiscalLetter(TTender t) { return QString::fromLatin1(kInfo[t].letter); }

TTenderModel::TTenderModel(TCashForm& cash) : Cash(cash) {
  for (int i = 0; i < kListRows; ++i) WayOfPayBox << QString();
  for (int t = 0; t < tUser; ++t) WayOfPayBox[ListPosition(TTender(t))] = ListCaption(TTender(t));
}

TTenderModel::~TTenderModel() = default;

void TTenderModel::Notify() {
  if (Changed) Changed();
}

QString TTenderModel::Symbol() const { return Cash.gCurrency.TheSymbol; }

// Tells a missing or unreadable total from a real zero, which SaleTotal cannot do since it returns
// 0 for both. A shown "0.00" is therefore not blank.
bool TTenderModel::SaleTotalBlank() const {
  const QString text = Cash.ToTalEdit ? Cash.ToTalEdit->text().trimmed() : QString();
  if (text.isEmpty()) return true;
  QString plain = text;
  plain.replace(lDesimal, QLatin1Char('.'));
  return !Currency::Parse(plain).has_value();
}

Currency TTenderModel::SaleTotal() const {
  QString text = Cash.ToTalEdit ? Cash.ToTalEdit->text().trimmed() : QString();
  text.replace(lDesimal, QLatin1Char('.'));
  return Currency::Parse(text).value_or(Currency());
}

// A read-only or hidden field gives nullopt even when it holds text, so its amount does not count
// as tendered.
std::optional<Currency> TTenderModel::FieldAmount(TTender t) const {
  const RTenderField& f = Fields[t];
  if (f.ReadOnly || !f.Visible) return std::nullopt;
  QString text = f.Text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  text.replace(lDesimal, QLatin1Char('.'));
  return Currency::Parse(text);
}

// Rebuilds every total from the field texts, so it can run at any time and as often as needed.
// With a sale of 150.00, cash 100.00 and card 80.00 it gives TotalSale 180.00, TotalSale_NoCash
// 80.00, a change of 30.00 and the payment letter "O".
void TTenderModel::RecalcTenderTotals() {
  gFIRS_PaymentType = QStringLiteral("C");
  TCash = TCC = TRCS = TCH = TUT = TVH = TAcc = TBank = TZapper = TRoomCharge = TSnapScan = Currency();
  TotalSale = TotalSale_NoCash = TableChange = Currency();
  int used = 0;
  // Indexed by TTender, so this array follows the enum and not kSumOrder; a new type needs its
  // place in both.
  Currency* totals[kTenders] = {&TCash, &TCC, &TCH, &TVH, &TAcc, &TBank, &TSnapScan, &TZapper, &TRoomCharge, &TUT};
  for (TTender t : kSumOrder) {
    RTenderField& f = Fields[t];
    if (f.ReadOnly || !f.Visible || f.Text.trimmed().isEmpty()) continue;
    // A surcharge is taken through the split tender, never as tendered money.
    if (t == tUser && UserTenderName.compare(QLatin1String("Surcharge"), Qt::CaseInsensitive) == 0) continue;
    // Read-only, hidden and empty fields were skipped above, so no amount here means text that
    // cannot be read, and that text is removed.
    const std::optional<Currency> amount = FieldAmount(t);
    if (!amount) {
      f.Text.clear();
      continue;
    }
    *totals[t] = *amount;
    // Holds the letter of the last type counted, which is right for a single tender; a mix of
    // types is overwritten with "O" below.
    gFIRS_PaymentType = FiscalLetter(t);
    ++used;
    TotalSale += *amount;
    if (t != tCash) TotalSale_NoCash += *amount;
  }
  Amount_Edit = Symbol() + TotalSale.Format(2);
  // Without a readable sale total TableChange stays at the zero set above, so later checks for
  // change or a tip see none.
  if (SaleTotalBlank()) {
    ChangeEdit = QStringLiteral("N/A");
    ChangeRed = true;
  } else {
    TableChange = TotalSale - SaleTotal();
    ChangeEdit = Symbol() + TableChange.Format(2);
    // Red marks a shortfall: 80.00 tendered on 100.00 gives -20.00.
    ChangeRed = TableChange < Currency();
  }
  if (used > 1) gFIRS_PaymentType = QStringLiteral("O");
  if (MainForm && MainForm->ShowPole()) MainForm->setPoleInfo(QStringLiteral("TENDER"), Amount_Edit);
  Notify();
}

void TTenderModel::AmountChanged(TTender t) {
  // Cash rounding follows the amount typed into the focused field: always for cash, for the other types
  // only when rounding is not kept to cash.
  const bool roundCashOnly = RegReadBool(platform::Registry(), "CReg", "RoundCashOnly");
  // Rounding comes before the recalculation, so the change is worked out from the sales screen's
  // total as it stands after the display was refreshed. An amount set in a field without the focus
  // leaves gMC_Round as it was.
  if (Focus == t && !Fields[t].Text.trimmed().isEmpty() && (t == tCash || !roundCashOnly)) {
    gMC_Round = Round_theSale(Cash);
    if (!gMC_Round.IsZero()) Cash.ShowDisplay();
  }
  RecalcTenderTotals();
}

void TTenderModel::SetFieldText(TTender t, const QString& text) {
  Fields[t].Text = text;
  AmountChanged(t);
}

void TTenderModel::ShowDetailFields(bool visible) {
  DetailFieldsVisible = visible;
}

void TTenderModel::FieldEntered(TTender t) {
  Focus = t;
  ItemIndex = ListPosition(t);
  num.clear();
  ShowDetailFields(t != tAccount);
  // The user tender has no key pad name, so the key pad keeps the target of the field entered
  // before it.
  if (t != tUser) {
    KeyPad_CompName = KeyPadName(t);
    if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("TenderForm");
  }
  Notify();
}

void TTenderModel::FocusField(TTender t) {
  if (Fields[t].Visible) FieldEntered(t);
}

void TTenderModel::WayOfPayBoxClick(int position) {
  if (position < 0 || position > 16) return;
  const TTender t = *TenderAt(position);
  if (!Fields[t].Visible) return;
  FieldEntered(t);
}

void TTenderModel::WayOfPayBoxKeyUp(int position) {
  if (position < 0 || position > 16 || position % 2 != 0) return;
  FocusField(*TenderAt(position));
}

// The focus moves before PAY is pressed, so the press sees the field of the selected line as the
// one in use.
void TTenderModel::WayOfPayBoxKeyDown(int key) {
  WayOfPayBoxKeyUp(ItemIndex);
  if (key == kKeyEnter) Pay_ButtonClick();
}

void TTenderModel::FieldKeyDown(TTender t, int key) {
  if (key == kKeyEnter) {
    if (t == tAccount) AccountEnter();
    else CompleteFromEdit(t);
    return;
  }
  if (t == tUser || (key != kKeyUp && key != kKeyDown)) return;
  const bool up = key == kKeyUp;
  TTender to = t;
  switch (t) {
    case tCash: to = up ? tRoomCharge : tCard; break;
    // The cheque field may be hidden, so both of its neighbours, card and voucher, step over it;
    // otherwise the arrows walk a ring in which room charge and cash meet.
    case tCard: to = up ? tCash : (Fields[tCheque].Visible ? tCheque : tVoucher); break;
    case tCheque: to = up ? tCard : tVoucher; break;
    case tVoucher: to = up ? (Fields[tCheque].Visible ? tCheque : tCard) : tAccount; break;
    case tAccount: to = up ? tVoucher : tBank; break;
    case tBank: to = up ? tAccount : tSnapScan; break;
    case tSnapScan: to = up ? tBank : tZapper; break;
    case tZapper: to = up ? tSnapScan : tRoomCharge; break;
    case tRoomCharge: to = up ? tZapper : tCash; break;
    case tUser: break;
  }
  ItemIndex = ListPosition(to);
  FocusField(to);
  Notify();
}

void TTenderModel::cbUserTenderChange(const QString& name) {
  FieldEntered(tUser);
  // A surcharge is entered through the Surcharge button only.
  UserTenderName = name.compare(QLatin1String("Surcharge"), Qt::CaseInsensitive) == 0 ? QString() : name;
  RecalcTenderTotals();
}

// Adds to what the field holds, and 0 empties it. With a comma as the decimal sign, "12,50" plus
// 20 is read as 12.50, summed to 32.50 and shown as "32,50"; unreadable text counts as zero.
void TTenderModel::AddQuickAmount(int amount) {
  if (Focus == kNoFocus) return;
  const TTender t = TTender(Focus);
  if (t == tCard && Fields[tCard].ReadOnly) return;
  if (amount == 0) {
    SetFieldText(t, QString());
    return;
  }
  QString text = Fields[t].Text.trimmed();
  text.replace(lDesimal, QLatin1Char('.'));
  const Currency sum = (text.isEmpty() ? Currency() : Currency::Parse(text).value_or(Currency())) + Currency(amount);
  QString shown = sum.Format(2);
  shown.replace(QLatin1Char('.'), lDesimal);
  SetFieldText(t, shown);
}

void TTenderModel::ClearAmounts() {
  for (TTender t : {tCash, tCard, tCheque, tVoucher, tAccount, tBank, tSnapScan, tZapper}) Fields[t].Text.clear();
  RecalcTenderTotals();
}

void TTenderModel::RouteArrowKey(int key) {
  // kNoFocus is -1 and would index outside Fields further on, so it must stop here.
  if (Focus == kNoFocus || Focus == tUser) return;
  FieldKeyDown(TTender(Focus), key);
}

QString TTenderModel::BuildTenderList() const {
  QString list;
  const auto used = [this](TTender t) { return !Fields[t].Text.trimmed().isEmpty(); };
  // Fixes the word order on the documents, with cash last: card and cash give "Credit Card Cash".
  const TTender order[] = {tCard, tSnapScan, tZapper, tRoomCharge, tUser, tBank, tCheque, tVoucher, tAccount, tCash};
  for (TTender t : order) {
    if (!used(t)) continue;
    list += QLatin1Char(' ') + (t == tUser ? UserTenderName : PaymentName(t));
  }
  return list.trimmed();
}

QString TTenderModel::FormatTenderAmount(const QString& text) const {
  QString plain = text.trimmed();
  plain.replace(lDesimal, QLatin1Char('.'));
  const std::optional<Currency> amount = Currency::Parse(plain);
  if (!amount) {
    platform::ShowMessage(QStringLiteral("Get currency error"));
    return QStringLiteral("0");
  }
  return amount->Format(2);
}

// Sums what the summary lists, not the tender fields, so the receipt shows what was booked. A part
// that does not fit ends the reading, and the lines and total gathered before it are kept.
RClientPaymentReceipt ClientPaymentReceipt(const QString& summary) {
  RClientPaymentReceipt r;
  const QString separator = QStringLiteral("\\\\n");
  QStringList parts = summary.split(separator);
  if (parts.isEmpty()) return r;
  r.Description = parts.takeFirst() + QStringLiteral("\r\n");
  for (const QString& part : parts) {
    // amount "::" tender name, ended by a backslash or by the separator itself (as the account booking
    // writes it)
    const int at = part.indexOf(QLatin1String("::"));
    if (at < 0) break;
    const int end = part.endsWith(QLatin1Char('\\')) ? part.size() - 1 : part.size();
    const QString amountText = part.left(at).trimmed();
    const QString tender = part.mid(at + 2, end - at - 2);
    const std::optional<Currency> amount = Currency::Parse(amountText);
    if (!amount) break;
    r.Description += tender + QStringLiteral(" : ") + amountText + QStringLiteral("\r\n");
    r.Total += *amount;
  }
  return r;
}

}  // namespace tender
