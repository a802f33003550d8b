// The main form's money, VAT, rounding and date helpers; the arithmetic is in MoneyHelpers.cpp.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

// Throws a database error when there is no connection object, so the callers in this part need no
// null test of their own.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

// The three rates are added before they are applied, so no tax is charged on another: 15, 2 and 0
// reach the helper as a single 17. PExclVAT and GetDiscountP use the same sum.
double TMainForm::PInclVAT(double SomePrice, int qty) const {
  return money::InclVat(SomePrice, qty, Per_Vat + Per_Tax + Per_Tax2);
}

double TMainForm::PExclVAT(double SomePrice, int qty) const {
  return money::ExclVat(SomePrice, qty, Per_Vat + Per_Tax + Per_Tax2);
}

double TMainForm::PExcl_VAT_Tax(double SomePrice, int qty) const { return PExclVAT(SomePrice, qty); }

double TMainForm::GetDiscountP(double Retail, double Disc, double Qty) const {
  return money::DiscountedInclVat(Retail, Disc, Qty, Per_Vat + Per_Tax + Per_Tax2);
}

double TMainForm::CeilRound_Up(double num, int DesimalP) const { return RoundTo(num, DesimalP); }

double TMainForm::RoundTo2dpTruncate(double Value) const { return money::Truncate2dp(Value); }

// Takes the pack of the newest receipt, the one with the highest GOODSID. A product never received
// keeps the defaults, size 1 and price 0.
void TMainForm::GetPackSizePrice(int pProductID, double& pPackSize, double& pPackPrice) {
  pPackSize = 1;
  pPackPrice = 0;
  QSqlQuery q = ExecSql(StoreDb(),
                        "select first 1 PACKSIZE, PACKPRICE from GOODSRECIEVED where PRODUCTID = ? "
                        "order by GOODSID desc",
                        {pProductID});
  if (q.next()) {
    pPackSize = q.value(0).toDouble();
    pPackPrice = q.value(1).toDouble();
  }
  // A null or zero size becomes 1, so a caller can divide by it; the price stays as read.
  if (pPackSize == 0) pPackSize = 1;
}

void TMainForm::GetMonthDates(QDateTime& StartD, QDateTime& EndD, int YearInt, int MonthInt, bool pKeepTime) const {
  money::MonthDates(StartD, EndD, YearInt, MonthInt, pKeepTime);
}

QDateTime TMainForm::Get_LockDate() {
  QSqlQuery q = ExecSql(StoreDb(), "select LOCKDATE from YOURINFO where YOURKEY = 1");
  // Without a company row the lock date is derived from today's date.
  if (!q.next()) return money::DefaultLockDate(platform::Clock::Date());
  const QVariant v = q.value(0);
  // A company row without a lock date locks nothing: the zero date-time.
  if (v.isNull()) return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
  return v.toDateTime();
}

// Reads the lock date from the database at each call, so a newly closed month counts at once.
bool TMainForm::Is_Date_OK(const QDateTime& CH) { return money::IsAfterLockDate(CH, Get_LockDate()); }
