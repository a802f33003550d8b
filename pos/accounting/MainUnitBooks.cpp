// The main form's services of the books: ledger-account VAT and bank links, the financial year end, the
// month lock, the month-end stock totals, the period's invoice discounts and the grid column layouts.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Dereferences the connection module without a check, so the module has to exist before a service
// here asks for the database.
QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

platform::Currency TMainForm::CalculateExpenseCatVAT(int pCatID, platform::Currency pAmount) {
  return accounting::ExpenseCatVAT(StoreDb(), pCatID, pAmount);
}

int TMainForm::GetExpenseCatBank(int pCatID) { return accounting::ExpenseCatBank(StoreDb(), pCatID); }

void TMainForm::FinancialYearEnd(QString& pMonth, QString& pYear) {
  accounting::FinancialYearEnd(StoreDb(), platform::Clock::Date(), pMonth, pYear);
}

double TMainForm::GetDiscount(const QDateTime& pStart, const QDateTime& pEnd, int pUserID) {
  return accounting::GetDiscount(StoreDb(), pStart, pEnd, pUserID);
}

// Growing stops at Col + 1 columns: Col 3 on a grid of two appends two, and column 2 stays blank
// with width 0 until it is set itself. A null grid or a negative Col changes nothing.
void TMainForm::setGrid_Colums(TDBGrid* D_Grid, int Col, int W, const QString& Field_N, const QString& Cap) {
  if (!D_Grid || Col < 0) return;
  while (D_Grid->Columns.size() <= Col) D_Grid->Columns.append(TColumn{QString(), QString(), 0});
  // Taken after the loop, because appending can move the list's storage and leave an earlier
  // reference dangling.
  TColumn& c = D_Grid->Columns[Col];
  c.FieldName = Field_N;
  c.Caption = Cap;
  c.Width = W;
}

// Asks for a month, then compares it with the stored lock date to decide which right is needed and
// whether to warn. The date is written only after both are settled, and the log row and closing
// message follow only a successful store.
void TMainForm::Set_Lock_Date() {
  TSelectDateForm picker(this);
  // A month, nothing else.
  for (QWidget* w : std::initializer_list<QWidget*>{picker.DatePicker, picker.FromPicker, picker.ToPicker,
                                                    picker.BitBtn3, picker.BitBtn2})
    w->setEnabled(false);
  if (picker.ShowModal() != platform::mrOk) return;
  const QDateTime chosen = picker.EndDate;
  QDateTime seen;
  try {
    // Read after the picker closes, so the time the user spends choosing does not age the value
    // that the store is checked against.
    seen = Get_LockDate();
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The lock date could not be read.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Strictly earlier counts as opening months. With the lock at 31 March, choosing 28 February
  // needs kOpenLockedMonths and a confirmation, while 30 April, or 31 March again, needs
  // kEnterPettyCash and asks nothing.
  const bool back = chosen < seen;
  if (!CheckAccess(back ? accounting::kOpenLockedMonths : accounting::kEnterPettyCash, The_UserID, true)) return;
  if (back && platform::MessageDlg("WARNING! Open months that was previously locked for editing? This is not "
                                   "recommended! Continue?",
                                   platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  bool stored = false;
  // Two outcomes are kept apart: WriteBooks returning false is a failed write, while stored
  // staying false means the lock date no longer equals seen, so another till's change is not
  // overwritten.
  if (!accounting::WriteBooks("The lock date was not stored.", [&](const QSqlDatabase& db) {
        stored = accounting::StoreLockDate(db, seen, chosen);
      }))
    return;
  if (!stored) {
    platform::MessageDlg("The lock date was not stored: it was changed on another till meanwhile. Please look at it "
                         "again and try once more.",
                         platform::MsgType::Warning, platform::mbOK);
    return;
  }
  LogError("Lock date moved", The_UserID, "Set_Lock_Date", seen.toString(Qt::ISODate), chosen.toString(Qt::ISODate));
  platform::MessageDlg("All the prior months including the date selected will be locked for editing.",
                       platform::MsgType::Information, platform::mbOK);
}

bool TMainForm::DoMonthEND(const QDateTime& pDate) {
  // The form's settings are copied into locals here, on the screen's thread; the lambda captures
  // those copies by value and never touches the form.
  const bool vatRegistered = Get_CompInfo("VATReg").trimmed().toLower() == QLatin1String("yes");
  // The stock is valued at all three rates together, the month's totals at Per_Vat alone: with 15,
  // 1 and 0 that is 16 against 15.
  const double perVat = Per_Vat, taxRate = Per_Vat + Per_Tax + Per_Tax2;
  const QDate month = pDate.date();
  const QDateTime posted = platform::Clock::Now();
  // A month of sales and the whole stock are valued off the screen's thread, and written with them.
  const QString failed = RunWriteUnitOffThreadWaiting(
      [=](TOffThreadUnit& unit) {
        const QSqlDatabase db = unit.Db();
        // pDate plays no part in this valuation; it selects the month of the totals.
        const platform::Currency inStock = stock::CostSellingInStock(db, QStringLiteral("RETAILPRICE"), taxRate).Tot_Cost;
        accounting::SaveMonthEnd(db, accounting::MonthEndTotals(db, month, inStock, perVat, vatRegistered), posted);
      },
      {});
  // An empty text means success. Failure leaves by exception and never as false, so callers have
  // to catch it.
  if (!failed.isEmpty()) throw platform::Exception(failed);
  return true;
}
