/*
 * Turns a closed sale into a credit note and keeps the total returned within what was sold.
 * CreditNote drives the screen: it asks for the invoice, settles the client, loads and trims the
 * lines, signs the cashier in and stores the result. The creditnote functions do the arithmetic on
 * one common measure per product, units or units times weight, taken from database rows by
 * AddLines and from open lines by LineMeasure. CapToLeft trims once when the invoice is loaded,
 * and CheckNotOverCredited tests again at a save point, since lines and other tills' credits can
 * change in between.
 */
#include "pos/sales/CreditNote.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/DMUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/SelectCommands.h"
#include "pos/sales/SelectU.h"
#include "shared/FDConnection.h"

using platform::Clock;

// Both start empty. The loyalty look-up runs only when ShowClientLink is set as well and returned
// OK.
std::function<int(TCashForm&, int, int)> TCreditNoteHooks::ShowClientLink;
std::function<void(const QString&)> TCreditNoteHooks::VetroLoyalty_GetMember;

namespace creditnote {

namespace {

// Slack for comparing sums of weights held as doubles: 0.1 + 0.2 comes out slightly above 0.3 and
// must still count as equal.
constexpr double kEpsilon = 1e-6;

// Decides which lines count towards the credit limit. The rounding line is told by its name, the
// other extras by their category, and a product id of 0 or less is out in any case.
bool IsStockLine(int pid, const QString& category, const QString& name) {
  if (pid <= 0) return false;
  for (const char* c : {kCatPromotion, kCatLoyaltyCard, kCatServiceCharge, kCatFuelCharge, kCatCustomDiscount,
                        kCatMiscellaneous})
    if (category == QLatin1String(c)) return false;
  return name != QLatin1String(kNameRounding);
}

// Any unit other than these two is treated as weighed.
bool WeighedUnit(const QString& unit) { return unit != QLatin1String(kUnitCount) && unit != QLatin1String(kUnitOther); }

// Adds what the links of sale `otid` hold, per product, to `into` times `sign`.
void AddLines(const QSqlDatabase& db, bool permanent, int otid, double sign, QMap<int, double>& into) {
  // Both statements return the same columns in the same order, because the loop below reads them
  // by position.
  const QString sql = permanent ? QStringLiteral("select p.PRODUCTID, p.UNIT, p.CATEGORIE, p.PRODUCTNAME, l.QUANTITY, "
                                                 "l.WEIGHT from SOLDLINKS l join PRODUCTSSOLD p on "
                                                 "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ?")
                                : QStringLiteral("select p.PRODUCTID, p.UNIT, p.CATEGORIE, p.PRODUCTNAME, l.QUANTITY, "
                                                 "l.WEIGHT from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on "
                                                 "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ?");
  QSqlQuery q = ExecSql(db, sql, {otid});
  while (q.next()) {
    const int pid = q.value(0).toInt();
    if (!IsStockLine(pid, q.value(2).toString(), q.value(3).toString())) continue;
    double measure = q.value(4).toDouble();
    // Two units of 0.75 count as 1.5. The weight enters without its sign, so only the quantity
    // decides the direction.
    if (WeighedUnit(q.value(1).toString())) measure *= std::fabs(q.value(5).toDouble());
    into[pid] += sign * measure;
  }
}

// Where sale `otid` is kept and in what state: 0 not found, 1 current period, 2 permanent.
int FindSale(const QSqlDatabase& db, int otid, QString& comment) {
  // The current period is searched first, so a sale found there is never looked up in the
  // permanent table. `comment` receives the sale's state and stays untouched when the result is 0.
  QSqlQuery t = ExecSql(db, "select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {otid});
  if (t.next()) {
    comment = t.value(0).toString();
    return 1;
  }
  QSqlQuery p = ExecSql(db, "select COMMENT from OPENTABEL where OPENTABLEID = ?", {otid});
  if (p.next()) {
    comment = p.value(0).toString();
    return 2;
  }
  return 0;
}

}  // namespace

// An invoice that sold 5 of a product, with one completed credit note for 2, leaves 3. The result
// is not held at 0: a product credited beyond what was sold comes out negative, and the callers
// deal with that.
std::optional<QMap<int, double>> LeftToCredit(const QSqlDatabase& db, int invoice, int exceptSale) {
  QString comment;
  const int where = FindSale(db, invoice, comment);
  if (where == 0) return std::nullopt;
  QMap<int, double> left;
  AddLines(db, where == 2, invoice, 1, left);
  // Only credit notes that were completed have returned anything.
  QSqlQuery c = ExecSql(db, "select distinct OPENTABLEID from PRODUCTCREDIT where LINKTOOTID = ? and OPENTABLEID <> ?",
                        {invoice, exceptSale});
  while (c.next()) {
    // A note is looked up by itself, since it may be kept in a different period from the invoice
    // it credits.
    const int note = c.value(0).toInt();
    QString state;
    const int at = FindSale(db, note, state);
    if (at != 0 && (state == QLatin1String("credit") || state == QLatin1String("closed")))
      AddLines(db, at == 2, note, -1, left);
  }
  return left;
}

// Must measure a line the way AddLines measures a stored row, or the limits would compare unlike
// amounts. A negative quantity gives a negative measure.
double LineMeasure(const RProductDetails& line) {
  if (!IsStockLine(line.PID_Array, line.P_CatArray, line.P_NameArray)) return 0;
  return line.IsWeighed() ? line.Q_Array * std::fabs(line.P_WeightArray) : double(line.Q_Array);
}

// Adds the lines up per product before comparing: with 3 left, two lines of 2 are refused although
// each alone would fit. Only the first product over its limit is reported, in order of product id.
QString OverCredit(const TOpenSale& sale, const QMap<int, double>& left) {
  QMap<int, double> wanted;
  QMap<int, QString> names;
  for (const RProductDetails& l : sale.ProductsSold) {
    const double m = LineMeasure(l);
    if (m == 0) continue;
    wanted[l.PID_Array] += m;
    names.insert(l.PID_Array, l.P_NameArray);
  }
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    // A product that is not on the invoice, or is already over-credited, has 0 left, so any
    // positive amount of it is refused.
    const double have = std::max(0.0, left.value(it.key(), 0));
    if (it.value() > have + kEpsilon)
      return "Only " + QString::number(have, 'g', 10) + " of " + names.value(it.key()) + " is left to credit on Inv No " +
             QString::number(sale.gCreditDetails.CreditLink_OTID);
  }
  return QString();
}

// `left` is a private copy used up line by line, so earlier lines are served first: with 3 left,
// two unweighed lines of 2 become 2 and 1.
void CapToLeft(TOpenSale& sale, QMap<int, double> left) {
  TProductsSold kept;
  for (RProductDetails l : sale.ProductsSold) {
    const double m = LineMeasure(l);
    // Lines that measure 0 or less, such as charges, discounts and rounding, are kept unchanged
    // and use up nothing.
    if (m > 0) {
      double& have = left[l.PID_Array];
      if (have <= kEpsilon) continue;
      if (m > have + kEpsilon) {
        // Units of a weighed line carry its weight; only whole units come off.
        const double perUnit = m / l.Q_Array;
        // Three units of 0.5 measure 1.5; with 1.2 left, 1.2 / 0.5 = 2.4 is cut to 2 units. The
        // slack keeps a quotient such as 2.9999999999 from losing a whole unit.
        l.Q_Array = int(std::floor(have / perUnit + kEpsilon));
        if (l.Q_Array <= 0) continue;
      }
      // Measured afresh, because the quantity may just have been cut; the value in `m` would take
      // off too much.
      have -= LineMeasure(l);
    }
    kept << l;
  }
  sale.ProductsSold = kept;
}

void CheckNotOverCredited(const TOpenSale& sale) {
  const RCreditDetails& c = sale.gCreditDetails;
  // A credit note without an invoice number has nothing to be compared with, so it passes.
  if (!c.CreditFlag || c.CreditLink_OTID == 0) return;
  std::optional<QMap<int, double>> left;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    // Two tills crediting one invoice at once: the second to touch its header loses the race and saves
    // again once the first credit note is in.
    for (const char* table : {"OPENTABLETEMP", "OPENTABEL"})
      ExecSql(db, QString("update %1 set COMMENT = COMMENT where OPENTABLEID = ?").arg(table), {c.CreditLink_OTID});
    // Read after the header update above, and with the note's own id left out.
    left = LeftToCredit(db, c.CreditLink_OTID, sale.opentable_ID_Var);
  } catch (const platform::Exception& e) {
    // A database error also stops the save, with a text the cashier can read and the details in
    // the second argument. The refusal further down is thrown outside this try, so it keeps its
    // own wording.
    throw ESaleStep("The credited invoice could not be read", "Credit check: " + e.Message());
  }
  // An invoice that is no longer kept cannot be checked.
  if (!left) return;
  const QString why = OverCredit(sale, *left);
  if (!why.isEmpty()) throw ESaleStep(why, "Credit check: " + why);
}

bool DropUnpaid(int creditNote) {
  if (creditNote <= 0) return false;
  bool dropped = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Set inside the unit, so that running the body again cannot keep a result from an earlier
    // run.
    dropped = false;
    QSqlQuery head = ExecSql(db,
                             "select 1 from OPENTABLETEMP where OPENTABLEID = ? and SALEISACREDIT and COMMENT = 'open' "
                             "and not exists (select 1 from PAYMENTTEMP p where p.OPENTABLEID = OPENTABLETEMP.OPENTABLEID)",
                             {creditNote});
    // No row means the sale is not a credit, is no longer open or has a payment; it is then left
    // alone and the result is false.
    if (!head.next()) return;
    head.finish();
    // The product rows may be shared with other sales; the links and the header are the credit note's own.
    ExecSql(db, "delete from SOLDLINKSTEMP where OPENTABLEID = ?", {creditNote});
    // The header goes after its links, in the same write unit, so that neither is left without the
    // other.
    ExecSql(db, "delete from OPENTABLETEMP where OPENTABLEID = ?", {creditNote});
    dropped = true;
  });
  return dropped;
}

}  // namespace creditnote

namespace {

// The touch keyboard with a caption; false unless confirmed.
bool AskKeyboard(QWidget* owner, const QString& caption, QString& text) {
  TfrmKeyboard keyboard(owner);
  keyboard.setWindowTitle(caption);
  keyboard.lbInfo->setText(caption);
  // `text` changes only on OK; after a cancel it still holds what the caller put in.
  if (keyboard.ShowModal() != platform::mrOk) return false;
  text = keyboard.Edit1->text();
  return true;
}

void CloseAllTables() { MainForm->Close_All_Tables(); }

void DisableSplit(TCashForm& cash) {
  cash.SplitButton->setEnabled(false);
  cash.TransferButton->setEnabled(false);
}

// The company name wins; without one the first and last name are joined. An unknown client gives
// an empty name and leaves `cell` as it was.
QString ClientName(int clientId, QString& cell) {
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(), "select COMPANY, FIRSTNAME, LASTNAME, CELL from CLIENTDETAILS where CLIENTID = ?",
                        {clientId});
  if (!q.next()) return QString();
  cell = q.value(3).toString();
  const QString company = q.value(0).toString().trimmed();
  return company.isEmpty() ? (q.value(1).toString() + " " + q.value(2).toString()).trimmed() : company;
}

// The account-sale step; false when the client form was not confirmed.
bool TakeAccountClient(TCashForm& cash, int number) {
  QSqlQuery t = ExecSql(TSaleLifecycle::Db(),
                        "select first 1 CLIENTID, BRANCHID, REPID from CLIENTTRANS where OPENTABLEID = ? and STATUS = 'debit' "
                        "order by TRANSACTIONID",
                        {number});
  // No debit row means the invoice was not sold on account. The client id stays at the 0 that
  // CreditNote set, and the credit goes on as a cash sale.
  if (!t.next()) return true;
  RClientDetails& client = cash.gClientDetails;
  client.ClientID = t.value(0).toInt();
  try {
    client.Client_Name = ClientName(client.ClientID, client.ClientCell);
    const int branch = t.value(1).isNull() ? -1 : t.value(1).toInt();
    const int rep = t.value(2).isNull() ? -1 : t.value(2).toInt();
    cash.Env.ClientBranchID = branch;
    cash.Env.ClientRepID = rep;
    if (TCreditNoteHooks::ShowClientLink) {
      // Backing out of the client form clears the lines and ends the credit note before it is
      // stored.
      if (TCreditNoteHooks::ShowClientLink(cash, branch, rep) != platform::mrOk) {
        cash.ClearBarcodeGrid();
        cash.ShowDisplay();
        return false;
      }
      if (TCreditNoteHooks::VetroLoyalty_GetMember) TCreditNoteHooks::VetroLoyalty_GetMember(client.ClientCell);
    }
  } catch (const std::exception&) {
    // The error is only reported. The step still returns true, and the caption below is built from
    // whatever client data was set by then.
    platform::ShowMessage("Please restart program");
  }
  // `client` refers to the sale's own details, so a client changed in the form above is the one
  // named here and checked next by CreditNote.
  const QString caption = client.ClientID != 0 ? "Credit for " + client.Client_Name : QStringLiteral("CASH SALE");
  cash.Tipe_Label->setText(caption);
  client.TempTitle = caption;
  return true;
}

}  // namespace

// Every check that fails returns early, before addProduct stores anything. The sales screen is
// already prepared as a new sale by then, so the order of the steps matters.
void CreditNote(TSelectForm& select) {
  TCashForm* cash = CashForm;
  if (!cash || !MainForm) return;
  cash->Open_Tables();
  if (!MainForm->Is_Date_OK(Clock::Now())) {
    CloseAllTables();
    platform::MessageDlg(selectmenu::kMonthClosed, platform::MsgType::Information, platform::mbOK);
    return;
  }
  DisableSplit(*cash);
  // The new sale is set up before the invoice is asked for, which lets the entered number be
  // compared below with the one held for this credit note.
  cash->New_T(true, QString());

  QString reason;
  if (MainForm->ZAR_Active) {
    if (!AskKeyboard(&select, "Refund Reason", reason)) reason.clear();
    // Cancelling the keyboard and entering only blanks are treated alike: with ZAR_Active there is
    // no credit note without a reason.
    if (reason.trimmed().isEmpty()) {
      platform::ShowMessage("Please enter reason");
      return;
    }
  }
  QString text;
  if (!AskKeyboard(&select, "Credit Invoice number (can be blank)", text)) {
    CloseAllTables();
    return;
  }
  text = text.trimmed();
  // A blank number becomes 0, a credit note with no invoice. No lines are loaded for it, and
  // CheckNotOverCredited does not limit it.
  if (text.isEmpty()) {
    if (MainForm->ZAR_Active) {
      platform::ShowMessage("Invoice number must be provided");
      return;
    }
    MainForm->SetCreditDate(0);
    text = QStringLiteral("0");
  }
  bool isNumber = false;
  // The conversion also fails for numbers beyond the int range, so 3000000000 is turned away with
  // the same message as letters.
  const int number = text.toInt(&isNumber);
  if (!isNumber) {
    platform::ShowMessage("Only enter integer values for the invoice no");
    CloseAllTables();
    return;
  }
  if (number != 0 && number == cash->opentable_ID_Var) {
    platform::ShowMessage("Inv No reserved for this credit note");
    CloseAllTables();
    return;
  }

  RCreditDetails& credit = cash->gCreditDetails;
  credit.CreditReason = reason;
  cash->SaleState.CreditReason = reason;
  credit.CreditFlag = true;
  credit.CreditDate = Clock::Now();
  credit.CreditLink_OTID = number;
  MainForm->SetCreditDate(number);
  cash->SetTnumLabel(true);
  // Cleared before the client step, so that a client from an earlier sale cannot carry over to
  // this credit.
  cash->gClientDetails.ClientID = 0;

  const QSqlDatabase db = TSaleLifecycle::Db();
  if (!TakeAccountClient(*cash, number)) return;

  const int client = cash->gClientDetails.ClientID;
  // Client and invoice must match both ways. A client credit needs a debit of that client for the
  // invoice; a credit without a client is refused if the invoice has any client transaction at
  // all.
  if (client != 0) {
    if (number == 0) {
      platform::ShowMessage("Invoice number is required for client credit note");
      CloseAllTables();
      return;
    }
    if (!ExecSql(db, "select first 1 1 from CLIENTTRANS where OPENTABLEID = ? and CLIENTID = ? and STATUS = 'debit'",
                 {number, client})
             .next()) {
      platform::ShowMessage("There is no such invoice for this client");
      CloseAllTables();
      return;
    }
  } else if (number != 0 && ExecSql(db, "select first 1 1 from CLIENTTRANS where OPENTABLEID = ?", {number}).next()) {
    platform::ShowMessage("Invoice can not be credited");
    CloseAllTables();
    return;
  }
  credit.CreditFlag = true;

  if (number != 0) {
    QString tableNumber;
    // Only a closed sale can be credited. The current period is tried first, then the permanent
    // sales.
    QSqlQuery found = ExecSql(db, "select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ? and COMMENT = 'closed'", {number});
    if (found.next()) {
      tableNumber = found.value(0).toString();
    } else {
      QSqlQuery kept = ExecSql(db, "select TABLENUMBER from OPENTABEL where OPENTABLEID = ? and COMMENT = 'closed'", {number});
      if (!kept.next()) {
        platform::ShowMessage("Inv No " + QString::number(number) + " was not found!");
        CloseAllTables();
        return;
      }
      tableNumber = kept.value(0).toString();
    }
    cash->ServerTableNum = MainForm->GetCreditDetailStr();
    cash->TnumPanel->setText(client != 0 ? cash->gClientDetails.Client_Name + " " + cash->ServerTableNum
                                         : cash->ServerTableNum);
    // The sales screen stands on the invoice itself while its lines are loaded. The id goes back
    // to 0 before anything is stored.
    cash->opentable_ID_Var = number;
    if (platform::MessageDlg("List the entire invoice?", platform::MsgType::Confirmation, platform::mbYesNo) ==
        platform::mrYes) {
      // The invoice's own table number is needed only while its lines are fetched; the credit text
      // is put back right after.
      cash->ServerTableNum = tableNumber;
      if (TEntryHooks::Display_order) TEntryHooks::Display_order(*cash);
      cash->ServerTableNum = MainForm->GetCreditDetailStr();
      cash->addArrayItemsToList(false);
      // The copies become lines of the credit note: new rows, no voids of the invoice, and only what
      // earlier credit notes left of it.
      for (RProductDetails& l : cash->ProductsSold) {
        l.PSLinkID = -1;
        l.P_Void_String.clear();
        l.P_VoidQ_Array = 0;
        l.P_WriteOff_Q_Array = 0;
      }
      const int before = int(cash->ProductsSold.size());
      // No sale is left out here, as this note is not stored yet. If the invoice cannot be found
      // the lines stay uncut. The trim follows the reset above, so it works on the final copies.
      if (const auto left = creditnote::LeftToCredit(db, number, 0)) creditnote::CapToLeft(*cash, *left);
      // `before` tells an invoice that is fully credited from one that had no lines to begin with.
      if (before > 0 && cash->ProductsSold.isEmpty())
        platform::ShowMessage("Everything on Inv No " + QString::number(number) + " has been credited already");
    }
    cash->TableDate = Clock::Date();
    cash->TableTime = Clock::Time();
    credit.CreditFlag = true;
    cash->ShowSale();
    cash->NewTableFlag = true;
    // From here on the lines belong to a new sale, so the id must no longer name the invoice when
    // addProduct runs.
    cash->opentable_ID_Var = 0;
    DisableSplit(*cash);
  }
  // Only the two sale tables: PAY needs the users table (and the others the sale opened) still open.
  if (DataModule1) {
    DataModule1->Open_Table.Close();
    DataModule1->OpenTableTemp.Close();
  }
  // Set once more after the calls above, so that the sale is stored as a credit whatever they did
  // with the flag.
  credit.CreditFlag = true;

  // The credit note is stored only for a cashier who signed in (with right 31 outside till mode).
  select.closeFlag = false;
  // closeFlag was cleared just before, so it is true afterwards only if this sign-in set it.
  // Otherwise the function returns with nothing stored.
  if (MainForm->FlagForTilMode) {
    select.VeryTillUser();
  } else {
    TInputKeyForm prompt(&select);
    prompt.Access = 31;
    prompt.ShowModal();
  }
  if (!select.closeFlag) return;

  cash->SetTnumLabel(true);
  DisableSplit(*cash);
  // The flag is raised only around this addProduct call, so later saves do not run under it.
  cash->UpdateTableFlag = true;
  cash->addProduct(true, false);
  cash->UpdateTableFlag = false;
  if (TCashFormHooks::SaveOrsendorder) TCashFormHooks::SaveOrsendorder(*cash, false);
}

// The menu reaches the refund only through this link, so this has to run before the command is
// used.
void InstallCreditNote() {
  SelectLinks.ShowCreditNote = [](TSelectForm& select) { CreditNote(select); };
}
