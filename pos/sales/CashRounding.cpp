#include "pos/sales/CashRounding.h"

#include <QtSql/QSqlQuery>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/MiscItem.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

using platform::Currency;

std::function<std::optional<Currency>(Currency)> TNonStockHooks::AskServiceCharge;
std::function<void(const QString&)> TNonStockHooks::check_Client_toremovePayment;

// ---- cash rounding ----

RCashRoundingSettings RCashRoundingSettings::Read() {
  const platform::Registry r;
  RCashRoundingSettings s;
  s.Round = RegReadBool(r, "CReg", "Round");
  s.CentsToRound = RegReadInteger(r, "CReg", "CentsToRound");
  s.RoundUp = RegReadBool(r, "CReg", "RoundUp");
  s.RoundUpCreditOnly = RegReadBool(r, "CReg", "RoundUpCreditOnly");
  return s;
}

bool CashRoundingDown(const RCashRoundingSettings& s, bool creditNote) {
  return !(s.RoundUp && (!s.RoundUpCreditOnly || creditNote));
}

std::optional<Currency> CashRoundingAmount(Currency amountToPay, int stepCents, bool roundDown) {
  if (stepCents != 5 && stepCents != 10 && stepCents != 50 && stepCents != 100) return std::nullopt;
  // Whole cents of the amount as shown; Raw() counts ten-thousandths.
  const int64_t cents = amountToPay.Rounded(2).Raw() / 100;
  const int64_t rest = std::llabs(cents) % stepCents;
  if (rest == 0) return Currency();
  const int64_t sign = cents < 0 ? -1 : 1;
  const int64_t lineCents = roundDown ? -sign * rest : sign * (stepCents - rest);
  return Currency::FromRaw(lineCents * 100);
}

Currency Round_theSale(TOpenSale& sale, const QString& posLocation, const RCashRoundingSettings& settings) {
  const bool down = CashRoundingDown(settings, sale.gCreditDetails.CreditFlag);
  if (!settings.Round) return Currency();
  const std::optional<Currency> line =
      CashRoundingAmount(sale.TheTotalSales - sale.DiscountTotal, settings.CentsToRound, down);
  if (!line || line->IsZero()) return Currency();

  TMiscItem misc;
  misc.DoOnShow(sale.VATReg);
  misc.doRounding = true;
  misc.gRoundDown = down;
  misc.SetAmount(*line);
  misc.Curr2 = Currency();
  misc.Description = QString::fromLatin1(kNameRounding);
  if (misc.Add(sale, posLocation) != TMiscAddResult::Added) return Currency();
  // What the amount to pay went down by, in cents.
  return Currency(-(line->Raw() / 100));
}

Currency Round_theSale(TOpenSale& sale, const QString& posLocation) {
  return Round_theSale(sale, posLocation, RCashRoundingSettings::Read());
}

Currency Round_theSale(TCashForm& form) { return Round_theSale(form, form.Get_POSLocation()); }

// ---- service and fuel charges ----

namespace {

bool AddCharge(TOpenSale& sale, const QString& posLocation, bool fuel, const QString& description, Currency amount) {
  if (amount <= Currency()) return false;
  TMiscItem misc;
  misc.DoOnShow(sale.VATReg);
  misc.doRounding = misc.doPromotion = misc.doLoyaltyCard = false;
  misc.doServiceCharge = !fuel;
  misc.doFuelCharge = fuel;
  misc.SetAmount(amount.Rounded(2));
  misc.Description = description;
  misc.Curr2 = Currency();
  misc.VatChoice = fuel ? QStringLiteral("no") : QStringLiteral("yes");
  return misc.Add(sale, posLocation) == TMiscAddResult::Added;
}

}  // namespace

bool Add_Service_Charge(TOpenSale& sale, const QString& posLocation, Currency pAmount) {
  return AddCharge(sale, posLocation, false, QStringLiteral("service charge"), pAmount);
}

bool Add_Fuel_Charge(TOpenSale& sale, const QString& posLocation, const QString& pDescription, Currency pAmount) {
  return AddCharge(sale, posLocation, true, pDescription, pAmount);
}

bool Add_Service_Charge(TCashForm& form, Currency pAmount) {
  return Add_Service_Charge(form, form.Get_POSLocation(), pAmount);
}

bool Add_Fuel_Charge(TCashForm& form, const QString& pDescription, Currency pAmount) {
  return Add_Fuel_Charge(form, form.Get_POSLocation(), pDescription, pAmount);
}

bool CashFormDoServiceCharge(TOpenSale& sale, const QString& posLocation, const RServiceChargeSteps& steps) {
  if (!steps.CheckAccess || !steps.CheckAccess(87)) return false;
  if (sale.UpdateTableFlag) {
    try {
      if (steps.StoreSale) steps.StoreSale();
    } catch (const std::exception&) {
      // The sale is stored again at the next save point.
    }
    sale.UpdateTableFlag = false;
    if (steps.OrdersSendAndUpdate) {
      try {
        steps.OrdersSendAndUpdate();
      } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        platform::MessageDlg("You have a printer error " + text, platform::MsgType::Error, platform::mbOK);
        if (MainForm) MainForm->LogError(text + " printer error", -1, "CashFormDoServiceCharge");
      }
    }
  }
  if (!steps.AskCharge) return false;
  const std::optional<Currency> amount = steps.AskCharge(sale.TheTotalSales - sale.DiscountTotal);
  if (!amount) return false;
  return Add_Service_Charge(sale, posLocation, *amount);
}

bool CashFormDoServiceCharge(TCashForm& form) {
  RServiceChargeSteps steps;
  steps.CheckAccess = form.Env.CheckAccess;
  if (!steps.CheckAccess && MainForm)
    steps.CheckAccess = [](int right) { return MainForm->CheckAccess(right, MainForm->The_UserID, true); };
  steps.StoreSale = [&form] { return form.addProduct(false, false); };
  if (TCashFormHooks::OrdersSendAndUpdate) steps.OrdersSendAndUpdate = [&form] { TCashFormHooks::OrdersSendAndUpdate(form); };
  steps.AskCharge = TNonStockHooks::AskServiceCharge;
  return CashFormDoServiceCharge(form, form.Get_POSLocation(), steps);
}

// ---- zero sales ----

namespace {

bool HasRow(const QSqlDatabase& db, const char* table, int id) {
  return ExecSql(db, QStringLiteral("select 1 from %1 where OPENTABLEID = ? rows 1").arg(QLatin1String(table)), {id})
      .next();
}

void Trace(const QString& text) {
  if (MainForm) MainForm->LogError(text, -1, "RemoveZeroInvoice");
}

void DeleteHeader(const QSqlDatabase& db, int id) {
  ExecSql(db, "delete from OPENTABLETEMP where OPENTABLEID = ?", {id});
  if (TNonStockHooks::check_Client_toremovePayment) TNonStockHooks::check_Client_toremovePayment(QString::number(id));
}

}  // namespace

void RemoveZeroInvoice(int opentableId, bool forceZeroRemove) {
  const QString traceText = "Auto Remove zero invoice " + QString::number(opentableId);
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    {
      QSqlQuery q = ExecSql(db, "select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {opentableId});
      if (!q.next() || !Currency::FromVariant(q.value(0)).IsZero()) return;
    }
    for (const char* table : {"PAYMENTTEMP", "SOLDLINKSTEMP", "MISALLANIOUS", "BEANSSOLD"})
      if (HasRow(db, table, opentableId)) return;

    const char* voidTables[] = {"VOIDBEANS", "VOIDTABLE", "VOIDMISC"};
    if (forceZeroRemove) {
      Trace(traceText);
      DeleteHeader(db, opentableId);
      const char* notes[] = {" Beans void", " products voided", " void misc"};
      for (int i = 0; i < 3; ++i) {
        QSqlQuery q = ExecSql(db, QStringLiteral("delete from %1 where OPENTABLEID = ?").arg(QLatin1String(voidTables[i])),
                              {opentableId});
        if (q.numRowsAffected() > 0) Trace(traceText + notes[i]);
      }
      return;
    }

    bool hasVoids = false;
    for (const char* table : voidTables) hasVoids = hasVoids || HasRow(db, table, opentableId);
    if (hasVoids) {
      // The voids must stay traceable, so the sale stays as a cancelled one.
      ExecSql(db,
              "update OPENTABLETEMP set COMMENT = 'cancel', LASTUPDATE = ?, "
              "EDITCOUNTER = coalesce(EDITCOUNTER, 0) + 1 where OPENTABLEID = ?",
              {platform::Clock::Now(), opentableId});
    } else {
      DeleteHeader(db, opentableId);
      Trace(traceText);
    }
  } catch (const std::exception&) {
    // A failed clean-up leaves a zero sale behind, which harms nothing.
  }
}

void RemoveZeroInvoice(TCashForm& form) {
  RemoveZeroInvoice(form.opentable_ID_Var, RegReadBool(platform::Registry(), "CReg", "Zero"));
}
