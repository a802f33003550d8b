// What the cash office's supplier payments, pay-outs, expense screens and sales graph ask of the main form:
// statement dates and supplier ageing, the till's clock check, the card terminal's cash-back settings and
// the screens themselves.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "pos/cashup/DebitU.h"
#include "pos/cashup/ExpenseLogU.h"
#include "pos/cashup/GraphU.h"
#include "pos/cashup/PayOutU.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/SelectU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// The queries in these methods get their connection here, so each runs after StartTransaction has
// been called on the main transaction.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

QDate TMainForm::get_stDate_supplier(int SID) { return cashup::NextStatementDate(Db(), platform::Clock::Date(), SID); }

void TMainForm::GetStatmentDates(const QDate& STDate, QDate& SDate, QDate& EDate) const {
  cashup::GetStatmentDates(STDate, SDate, EDate);
}

// Hands the ageing result out as separate amounts: band 0 is the current one, and bands 1 to 5 are
// those of 30 to 150 days. The total is the one SupplierAgeing worked out; it is not added up
// again here.
void TMainForm::Get_P_Totals(Currency& DTotal, Currency& CurTotal, Currency& Day30, Currency& Day60, Currency& Day90,
                             Currency& Day120, Currency& Day150, int SID, const QDate& StDate) {
  const cashup::RAgeing a = cashup::SupplierAgeing(Db(), SID, StDate, System_StartDate);
  CurTotal = a.Bands[0];
  Day30 = a.Bands[1];
  Day60 = a.Bands[2];
  Day90 = a.Bands[3];
  Day120 = a.Bands[4];
  Day150 = a.Bands[5];
  DTotal = a.Total;
}

// Name and type are compared without regard to case, and the lowest number wins when several
// categories match. The result is -1 when none does, so callers must test for it before storing
// the number.
int TMainForm::GetExpenseCat(const QString& pCatName, const QString& pCatType) {
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = upper(?) and "
                        "upper(EXPTYPE) = upper(?) order by EXPENSECATID",
                        {pCatName, pCatType});
  return q.next() ? q.value(0).toInt() : -1;
}

bool TMainForm::GetfloatDate() {
  QSqlQuery q = ExecSql(Db(), "select max(ENDSHIFT) from FLOATINTILL where CREGNAMEID = ?", {Read_CReg_ID()});
  // max() returns one row even for a till without any closed shift, but with a null in it; such a
  // till passes the check.
  if (!q.next() || q.value(0).isNull()) return true;
  // The last close must lie strictly before now; a close at this very moment also counts as a
  // wrong clock.
  if (q.value(0).toDateTime() < platform::Clock::Now()) return true;
  LogError("System date is less than the cashup. Current userID " + QString::number(The_UserID), -1, "GetfloatDate");
  platform::MessageDlg("Please correct the system date. It is less than the previous cashup",
                       platform::MsgType::Information, platform::mbOK);
  return false;
}

void TMainForm::Read_InnerAuth() {
  // The settings are reset first, so a missing row leaves the defaults and not the values of an
  // earlier read.
  fInnerAuth = RInnerAuth();
  QSqlQuery q = ExecSql(Db(), "select INT_SETTING6_VALUE, INT_SETTING7_VALUE from INTEGRATION where INT_NAME = ?",
                        {QStringLiteral("innervation")});
  if (!q.next()) return;
  const QString cashBack = q.value(0).toString().trimmed().toLower();
  // "true", "1" and "yes" switch cash back on in any case and with spaces around them; any other
  // text, or none, leaves it off.
  fInnerAuth.CashBack = cashBack == QLatin1String("true") || cashBack == QLatin1String("1") ||
                        cashBack == QLatin1String("yes");
  bool ok = false;
  const double limit = q.value(1).toString().trimmed().toDouble(&ok);
  // Text that is not a number gives a limit of 0. The conversion expects a decimal point: "250.00"
  // gives 250, while "250,00" gives 0.
  fInnerAuth.CashBackLimit = ok ? limit : 0;
}

bool TMainForm::Get_InnerCashBackDefault() const {
  return platform::IniFile(settings::TerminalSettingsFileName()).ReadBool("Innervation", "CashBackDefault", false);
}

bool TMainForm::DoEFTPayment(int, const QDateTime&, double, double, const QString&, const QString&, QString& pMessage,
                             double& pTenderAmount) {
  pTenderAmount = 0;
  pMessage = ScreenNotAvailableText("Card terminal");
  return false;
}

void TMainForm::ShowDebitForm(int pSupplierID) { TDebitForm::Execute(pSupplierID, this); }

// False means that the right was refused. True says only that the form was shown, not that
// anything was paid out.
bool TMainForm::ShowPayOutForm(int pCashDrawer) {
  if (!CheckAccess(44, The_UserID, true)) return false;
  OpenPayOutForm(pCashDrawer);
  return true;
}

// Checks no right itself, so the caller must have done so. A drawer number of zero or less leaves
// the form's own drawer in place.
void TMainForm::OpenPayOutForm(int pCashDrawer) {
  TPayOutForm form(this);
  if (pCashDrawer > 0) form.fCashDrawer = pCashDrawer;
  form.ShowModal();
}

void TMainForm::ShowGraphForm() {
  if (!CheckAccess(39, The_UserID, true)) return;
  OpenGraphForm();
}

// Opens the graph without checking a right; ShowGraphForm is the way in that checks it.
void TMainForm::OpenGraphForm() {
  TGraphForm form(this);
  form.ShowModal();
}

void TMainForm::ShowFixedExpenseForm() {
  if (!CheckAccess(18, The_UserID, true)) return;
  TFixedExpenseForm form(this);
  form.ShowModal();
}

// Connects the two pay-out buttons to the main form. The menu link opens the form directly, which
// avoids a second authorisation, while the scan form's button goes through the check. MainForm is
// tested at the click, so the links can be installed before it exists.
void InstallCashOffice() {
  // The till home menu checked the right already.
  SelectLinks.ShowPayOutForm = [](TSelectForm&) {
    if (MainForm) MainForm->OpenPayOutForm(0);
  };
  TScanHooks::BitBtnOld51Click = [](TCashForm&) {
    if (MainForm) MainForm->ShowPayOutForm(0);
  };
}
