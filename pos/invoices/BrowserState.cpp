/*
 * Keeps the invoice browser's period, state choice and search mode, and runs the searches that
 * fill its list. The searches read through Fill, which shows a database error as a message, and
 * then renew the totals and, on most paths, the details of the current row. The mode in sort_int
 * remembers which kind of search ran last, so that CheckComment can repeat it when the day or
 * period changes. The period, RadioString and Inputs must therefore be set before a search is
 * started.
 */
#include "pos/invoices/BrowserState.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace invoices {

namespace {

QString ShortDate(const QDateTime& d) { return d.date().toString("dd/MM/yyyy"); }

// With preset the form opens on the given period, otherwise on its own dates. The caller's start
// and end change only when the form is confirmed.
bool PickWithDateForm(QWidget* owner, QDateTime& start, QDateTime& end, bool preset) {
  TSelectDateForm picker(owner);
  if (preset) {
    picker.CurrentDate = false;
    picker.StartDate = start;
    picker.EndDate = end;
  }
  if (picker.ShowModal() != platform::mrOk) return false;
  start = picker.StartDate;
  end = picker.EndDate;
  return true;
}

}  // namespace

// All has no text of its own. DoSortQuery reads the empty string as "closed" and "credit", while
// AllRadioClick outside period mode uses a separate query.
QString RadioStateText(TStateRadio radio) {
  switch (radio) {
    case TStateRadio::Open:
      return QStringLiteral("open");
    case TStateRadio::Closed:
      return QStringLiteral("closed");
    case TStateRadio::SalesOrd:
      return QStringLiteral("pfinv");
    case TStateRadio::Credit:
      return QStringLiteral("credit");
    case TStateRadio::Quote:
      return QStringLiteral("quote");
    case TStateRadio::Laybuy:
      return QStringLiteral("laybuy");
    case TStateRadio::All:
      break;
  }
  return QString();
}

QDateTime DayStart(const QDate& day) { return QDateTime(day, QTime(0, 0)); }
// The last millisecond of the day, because the browser query includes its end: a sale stamped
// 23:59:30 still belongs to the day.
QDateTime DayEnd(const QDate& day) { return QDateTime(day, QTime(23, 59, 59, 999)); }

// The default picker reads DialogOwner when it is called, so the owner may be set after
// construction. PickPeriod can be replaced by another function, and the callers cope with an empty
// one.
TBrowserState::TBrowserState()
    : PickPeriod([this](QDateTime& start, QDateTime& end, bool preset) {
        return PickWithDateForm(DialogOwner, start, end, preset);
      }) {
  const QDate today = platform::Clock::Date();
  TheDate = platform::Clock::Now();
  StartDate = DayStart(today);
  EndDate = DayEnd(today);
}

QSqlDatabase TBrowserState::Db() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  // Also connects again when the link to the server was lost since the last piece of work.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

void TBrowserState::RefreshAllTables() {
  if (!MainForm) return;
  try {
    MainForm->RefreshAllTables();
  } catch (const std::exception&) {
    // The list that follows reads the store itself and says what went wrong.
  }
}

void TBrowserState::Step(int position, int maximum) {
  if (Progress) Progress(position, maximum);
}

void TBrowserState::setDateLabel() { DateLabel = ShortDate(StartDate) + " to " + ShortDate(EndDate); }

// The connection is fetched inside the try, so a failure to connect is handled like a failed read.
// When the read throws, List has not been touched and keeps its earlier rows.
bool TBrowserState::Fill(const std::function<QSqlQuery(const QSqlDatabase&)>& read) {
  platform::WaitCursor hourglass;
  try {
    QSqlQuery q = read(Db());
    List.LoadFrom(q);
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
}

// The amounts are cleared first, so an empty list or a missing main form leaves zeros and not the
// totals of the previous list.
void TBrowserState::setTotLabel() {
  // The group total counts a credit note as minus its amount.
  GroupTotal = Discounts = platform::Currency();
  if (!MainForm || List.IsEmpty()) return;
  GroupTotal = platform::Currency::FromDouble(MainForm->GetGridTotal(&List, "TOTAL", "COMMENT"));
  Discounts = platform::Currency::FromDouble(MainForm->GetGridTotal(&List, "DISCOUNTED", "COMMENT"));
}

// The inputs are checked before the list or panes change, so a refusal leaves the earlier result
// in view. True means that the inputs were accepted; a failed read is reported by Fill and does
// not alter the return value.
bool TBrowserState::DoSortQuery(const RBrowserInputs& in) {
  RefreshAllTables();
  const auto refuse = [](const char* message) {
    platform::ShowMessage(message);
    return false;
  };
  if (in.IncludeNumber && in.TNumberText.trimmed().isEmpty()) return refuse("Enter table number to search for!");
  if (in.IncludeName && !in.StaffUserID) return refuse("Select a user name to search for!");
  if (in.IncludePayment && in.Payment.isEmpty()) return refuse("Select way of payment!");
  RBrowserFilter filter;
  if (in.IncludeTotal) {
    if (in.FromText.trimmed().isEmpty() || in.ToText.trimmed().isEmpty()) return refuse("Enter total to search for!");
    const std::optional<platform::Currency> from = platform::Currency::Parse(in.FromText);
    const std::optional<platform::Currency> to = platform::Currency::Parse(in.ToText);
    if (!from || !to) return refuse("Only Enter real values for discount!");
    filter.Total = RTotalRange{*from, *to};
  }
  filter.StartDate = StartDate;
  filter.EndDate = EndDate;
  filter.RadioString = RadioString;
  filter.CheckList = CheckList;
  if (in.IncludeName) filter.UserID = *in.StaffUserID;
  // The text goes in untrimmed: "12, 34" searches for "12" and for " 34" with its blank.
  if (in.IncludeNumber) filter.TNumbers = TNumberPieces(in.TNumberText);
  // "All" sets no condition, which also avoids the payment join and its repeated rows. In the same
  // way a drawer of 0 means no drawer condition.
  if (in.IncludePayment && in.Payment != QLatin1String("All")) filter.WayOfPayment = in.Payment;
  if (in.IncludeDrawer && in.Drawer > 0) filter.Drawer = in.Drawer;

  // Emptied before the new list arrives, so that lines and payments of the earlier sale do not
  // stand beside it.
  Detail.ClearPanes();
  const BrowserQuery query(filter);
  // Capturing the query by reference is sound because Fill runs the function before it returns.
  Fill([&](const QSqlDatabase& db) { return ExecSql(db, query.Sql(), query.Params()); });
  setTotLabel();
  return true;
}

// Passes the period as plain dates without times, unlike DoSortQuery, and renews the totals only
// after a successful read.
void TBrowserState::updateOpenTable() {
  sort_int = lmState;
  // An empty state text lists the headers whose state is empty, not every header.
  if (Fill([this](const QSqlDatabase& db) {
        return ExecNamedQuery(db, "TDataModule1", "OpenTableQuery",
                              {{"StDate", StartDate.date()}, {"EDate", EndDate.date()}, {"Comment", NotNullText(RadioString)}});
      }))
    setTotLabel();
}

// In period mode the choice goes through DateSortClick, which asks for the period again and lists
// "closed" and "credit" because RadioString is now empty.
void TBrowserState::AllRadioClick() {
  RadioString.clear();
  Radio = TStateRadio::All;
  ClearSoldLinksFilters();
  if (sort_int == lmPeriod) {
    DateSortClick();
    return;
  }
  sort_int = lmState;
  Fill([this](const QSqlDatabase& db) {
    return ExecNamedQuery(db, "TDataModule1", "AllTablesQuery", {{"StDate", StartDate.date()}, {"EDate", EndDate.date()}});
  });
  setTotLabel();
}

void TBrowserState::RadioClick(TStateRadio radio) {
  if (radio == TStateRadio::All) {
    AllRadioClick();
    return;
  }
  // The choice is stored before the search starts, since DateSortClick and DoSortQuery read
  // RadioString.
  Radio = radio;
  RadioString = RadioStateText(radio);
  ClearSoldLinksFilters();
  if (sort_int == lmPeriod) {
    DateSortClick();
    return;
  }
  DoSortQuery();
  TableSelect();
}

// Works on copies, so cancelling the picker leaves the period, the mode and the list as they were
// and returns false.
bool TBrowserState::DateSortClick() {
  QDateTime start = StartDate, end = EndDate;
  if (!PickPeriod || !PickPeriod(start, end, true)) return false;
  StartDate = start;
  EndDate = end;
  sort_int = lmPeriod;
  DoSortQuery();
  TableSelect();
  return true;
}

void TBrowserState::DayChanged(const QDate& day) {
  TheDate = DayStart(day);
  StartDate = DayStart(day);
  EndDate = DayEnd(day);
  setDateLabel();
  // A search by invoice number takes no dates, so repeating it would ignore the new day; the state
  // list takes its place. Item code and product searches keep their mode and run again for the new
  // day.
  if (sort_int == lmInvoice) sort_int = lmState;
  CheckComment();
}

// The picker opens without the present period, and the label is written again even after a cancel.
void TBrowserState::PeriodButtonClick() {
  QDateTime start = StartDate, end = EndDate;
  if (PickPeriod && PickPeriod(start, end, false)) {
    StartDate = start;
    EndDate = end;
    // Period mode is left as well, because CheckComment would otherwise call DateSortClick and ask
    // for a period a second time.
    if (sort_int == lmInvoice || sort_int == lmPeriod) sort_int = lmState;
    CheckComment();
  }
  setDateLabel();
}

// Repeats the last kind of search with the present period and inputs. In period mode this opens
// the picker again.
void TBrowserState::CheckComment() {
  RefreshAllTables();
  switch (sort_int) {
    case lmState:
      // The Quote view is left as it is.
      if (Radio != TStateRadio::Quote) RadioClick(Radio);
      break;
    case lmInvoice:
      LocateInv();
      break;
    case lmItemCode:
      Stock_enter();
      break;
    case lmProduct:
      On_Name_Enter();
      break;
    case lmPeriod:
      DateSortClick();
      break;
    default:
      break;
  }
}

void TBrowserState::RefreshClick() {
  sort_int = lmState;
  CheckComment();
}

// The common ending of the searches by number, item code and product. The totals come first so
// that an empty result shows zeros behind the message. Number searches pass showDay, since the
// sale they find may lie outside the chosen period.
bool TBrowserState::Listed(const QString& notFound, bool showDay) {
  setTotLabel();
  if (List.IsEmpty()) {
    platform::ShowMessage(notFound);
    return false;
  }
  // The picker shows the sale's day; the period stays.
  if (showDay) TheDate = DayStart(List.FieldValue("OPENTABLEDATE").toDate());
  TableSelect();
  return true;
}

// A blank box returns false without a message. Text that does not fit an int, such as "12a" or
// "3000000000", shows notNumber. The mode changes before the number is checked, so a mistyped
// invoice number still leaves the browser in invoice mode.
bool TBrowserState::FindByNumber(const QString& box, bool invoiceMode, const QString& notNumber, const char* query,
                                 const QString& notFound) {
  const QString text = box.trimmed();
  if (text.isEmpty()) return false;
  if (invoiceMode) sort_int = lmInvoice;
  bool ok = false;
  const int number = text.toInt(&ok);
  if (!ok) {
    platform::ShowMessage(notNumber);
    return false;
  }
  if (!Fill([&](const QSqlDatabase& db) { return ExecNamedQuery(db, "TDMod5", query, {{"OTID", number}}); }))
    return false;
  return Listed(notFound, true);
}

bool TBrowserState::LocateInv() {
  return FindByNumber(Inputs.InvText, true, "Invoice not found", "OTRefQuery", "The invoice was not found");
}

// Leaves sort_int alone, so a later refresh repeats the search that ran before this one.
bool TBrowserState::LocateRef() {
  return FindByNumber(Inputs.RefText, false, "Invoice ref not found", "InvRefQ", "The ref no was not found");
}

// Trimming only tests for a blank box; the code is searched with its blanks and in capitals.
bool TBrowserState::Stock_enter() {
  const QString code = Inputs.ItemCodeText;
  if (code.trimmed().isEmpty()) return false;
  sort_int = lmItemCode;
  if (!Fill([&](const QSqlDatabase& db) {
        return ExecNamedQuery(db, "TDMod6", "OTStockQ",
                              {{"SCode", code.toUpper()}, {"SDate", StartDate.date()}, {"EDate", EndDate.date()}});
      }))
    return false;
  return Listed("Item code was not found!", false);
}

bool TBrowserState::On_Name_Enter() {
  const QString name = Inputs.ProductText;
  if (name.trimmed().isEmpty()) return false;
  sort_int = lmProduct;
  // The typed text is a bound pattern: "%" and "_" stay wildcards, a quote is only a letter.
  if (!Fill([&](const QSqlDatabase& db) {
        // "cola" becomes "%cola%" and matches inside a name. Its case is kept, unlike that of an
        // item code.
        return ExecNamedQuery(db, "TDMod6", "OTProd_NQ",
                              {{"PName", "%" + name + "%"}, {"SDate", StartDate.date()}, {"EDate", EndDate.date()}});
      }))
    return false;
  return Listed("Product not found. Search is case sensitive!", false);
}

// Gives 0 for an empty list or one without the column, and TableSelect takes 0 as no sale.
int TBrowserState::CurrentOpenTableID() const {
  return List.IsEmpty() || List.FieldIndex("OPENTABLEID") < 0 ? 0 : List.FieldValue("OPENTABLEID").toInt();
}

void TBrowserState::TableSelect() {
  const int id = CurrentOpenTableID();
  const platform::Currency total =
      id == 0 ? platform::Currency() : platform::Currency::FromVariant(List.FieldValue("TOTAL"));
  int position = 0;
  if (id != 0) Step(position, 4);
  try {
    // The qualified name is needed: inside this method a plain TableSelect would mean the method
    // itself and not the class. The callback moves the progress from 0 towards 4, and the Step(0,
    // 0) below resets it after a caught error too.
    invoices::TableSelect(Detail).Run(Db(), id, total, [&] { Step(++position, 4); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  Step(0, 0);
}

// The cash-up path keeps the StartDate and EndDate already set, while the normal path takes the
// whole day of TheDate.
void TBrowserState::ShowList() {
  ClearSoldLinksFilters();
  RadioString.clear();
  Inputs.Payment = QStringLiteral("All");
  sort_int = lmState;
  if (Cashoff_Flag) {
    // The shift the cash-up shows: its "closed" and "credit" sales, of its drawer when it asked for one.
    setDateLabel();
    if (!InvFlag) sort_int = lmPeriod;
    DoSortQuery();
    TableSelect();
    // Back to the state mode, so that a later refresh lists by state and does not open the period
    // picker.
    sort_int = lmState;
  } else {
    StartDate = DayStart(TheDate.date());
    EndDate = DayEnd(TheDate.date());
    setDateLabel();
    if (!InvFlag) updateOpenTable();
  }
  // Comes last, because the invoice it finds must replace a list loaded above and set the invoice
  // mode over lmState.
  if (InvFlag) LocateInv();
  FirstTime = false;
}

// The number is copied into the inputs because LocateInv reads it there, as does a later repeat
// through CheckComment.
void TBrowserState::FindSearchInv() {
  if (SearchInv.isEmpty()) return;
  Inputs.InvText = SearchInv;
  LocateInv();
}

}  // namespace invoices
