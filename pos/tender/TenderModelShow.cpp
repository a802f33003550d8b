// Opening the tender for a sale: the offered tender types, the first field, and the payments a reopened
// sale already holds. Also the store look-ups the tender reads and writes.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace tender {

namespace {

bool RegBool(const char* section, const char* name) {
  return RegReadBool(platform::Registry(), QString::fromLatin1(section), QString::fromLatin1(name));
}

QSqlDatabase Store() {
  if (!dmDBConnection) throw platform::Exception(QStringLiteral("No store database"));
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

QStringList UserTenderTypes() {
  QStringList names;
  QSqlQuery q = ExecSql(Store(),
                        "select PAYMETHODID, METHOD, METHODTYPE From PAYMETHOD where METHODTYPE = 'user' "
                        "order by PAYMETHODID");
  while (q.next()) names << q.value(1).toString();
  return names;
}

QList<RStoredPayment> StoredPayments(int openTableId) {
  const char* columns = "WAYOFPAYMENT, TOTAL, TIP, REFERENCE, TID, BANK, SECTION";
  QSqlQuery q = ExecSql(Store(),
                        QStringLiteral("select %1 from PAYMENT where OPENTABLEID = ? union all "
                                       "select %1 from PAYMENTTEMP where OPENTABLEID = ?")
                            .arg(QLatin1String(columns)),
                        {openTableId, openTableId});
  QList<RStoredPayment> rows;
  while (q.next()) {
    RStoredPayment p;
    p.WayOfPayment = q.value(0).toString();
    p.Total = q.value(1).isNull() ? Currency() : Currency::FromVariant(q.value(1));
    p.Tip = q.value(2).isNull() ? Currency() : Currency::FromVariant(q.value(2));
    p.Reference = q.value(3).toString();
    p.TID = q.value(4).toString();
    p.Bank = q.value(5).toString();
    p.Section = q.value(6).toString();
    rows << p;
  }
  return rows;
}

QString Get_SlipDetail(int openTableId) {
  QSqlQuery q = ExecSql(Store(), "select CUSTOMERDETAILS from SLIPDETAILS where OPENTABLEID = ? order by SLIPID",
                        {openTableId});
  return q.next() ? q.value(0).toString() : QString();
}

void Save_SlipDetail(int openTableId, const QString& details) {
  const QSqlDatabase db = Store();
  // One row per sale, kept under its key: the first row found is changed or removed.
  QSqlQuery q = ExecSql(db, "select first 1 SLIPID from SLIPDETAILS where OPENTABLEID = ? order by SLIPID",
                        {openTableId});
  if (q.next()) {
    const QVariant key = q.value(0);
    if (details.isEmpty()) ExecSql(db, "delete from SLIPDETAILS where SLIPID = ?", {key});
    else ExecSql(db, "update SLIPDETAILS set CUSTOMERDETAILS = ? where SLIPID = ?", {details, key});
    return;
  }
  if (details.isEmpty()) return;
  ExecSql(db, "insert into SLIPDETAILS (SLIPID, OPENTABLEID, CUSTOMERDETAILS) values (-1, ?, ?)",
          {openTableId, details});
}

void TTenderModel::FormCreate() {
  gCHANGELabel = QStringLiteral("CHANGE");
  gMC_Round = Currency();
  gFIRS_PaymentType = QStringLiteral("C");
  gCardPayment = gMultiTender = gCloseFlag = C_Flag = false;
  lDesimal = QLatin1Char('.');
}

void TTenderModel::FormShow() {
  const bool cardDefault = MainForm && MainForm->fInnerTActie && TTenderServices::CardTerminal->TenderDefault();
  const bool defaultRoom = RegReadBool(platform::Registry(), "CReg", "DefaultRoomCharge");
  const bool cardMaxMatchInv = RegReadBool(platform::Registry(), "CReg", "CardMaxMatchInv");

  PriceLevelsVisible = RegReadBool(platform::Registry(), "CReg", "TenderPriceUpdate");
  gAddPayUID.clear();
  TenderList.clear();
  LoyaltyLoadSuccess = false;
  SimpleView = RegReadBool(platform::Registry(), "CReg", "SimpleView");
  VoucherRedeemVisible = !SimpleView || (MainForm && MainForm->fLoyaltyActive);
  gCHANGELabel = QStringLiteral("CHANGE");

  UserTenderTypes.clear();
  try {
    UserTenderTypes = tender::UserTenderTypes();
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QStringLiteral("User tender types: ") + e.what(), -1, "FormShow");
  }
  Fields[tUser].Visible = !UserTenderTypes.isEmpty();
  UserTenderName.clear();

  gMC_Round = Currency();
  CashGuardReturnEnabled = !RegReadBool(platform::Registry(), "CReg", "DisableCashGuard");
  RoomChargeButtonEnabled = !RegReadBool(platform::Registry(), "CReg", "DisableRoomCharge");

  const struct {
    TTender tender;
    const char* setting;
  } disables[] = {{tCheque, "DisableCheque"}, {tZapper, "DisableZapper"},     {tUser, "DisableUserTender"},
                  {tRoomCharge, "DisableRoomCharge"}, {tBank, "DisableEFT"}, {tSnapScan, "DisableSnapscan"},
                  {tVoucher, "DisableVoucher"}, {tCard, "DisableCard"},     {tCash, "DisableCash"},
                  {tAccount, "DisableAccount"}};
  for (const auto& d : disables) {
    Fields[d.tender].ReadOnly = RegReadBool(platform::Registry(), "CReg", d.setting);
    if (d.tender != tUser) WayOfPayBox[ListPosition(d.tender)] = Fields[d.tender].ReadOnly ? QString() : ListCaption(d.tender);
  }
  if (cardMaxMatchInv && cardDefault) Fields[tCard].ReadOnly = true;

  Cash.gSlipInfo = RSlipInfo{};
  gRoom.clear();
  gDoRoomCharge = false;
  fPaymentReference.clear();
  fRef_TID.clear();
  fRef_BankName.clear();
  fRef_Section.clear();
  lDesimal = Cash.DecimalSeparator.isNull() ? QLatin1Char('.') : Cash.DecimalSeparator;
  OK_Done = false;

  KeyPad_CompName = cardDefault ? QStringLiteral("CCEdit") : QStringLiteral("CashEdit");
  if (defaultRoom) KeyPad_CompName = QStringLiteral("edtRoomCharge");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("TenderForm");

  if (MainForm) InvoiceTitle = MainForm->InvoiceHeader();
  if (Cash.Menue_Panel) Cash.Menue_Panel->setText(QStringLiteral("PAY..."));

  AlwaysPrint = RegBool("CReg", "PrintSlip");
  DisplayPromt = RegBool("CReg", "PromptDisplay");
  Left = platform::Registry().ReadInteger(QStringLiteral("CReg"), QStringLiteral("TenderLeft"), 0);
  Top = platform::Registry().ReadInteger(QStringLiteral("CReg"), QStringLiteral("TenderTop"), 0);
  Prompt = RegBool("CReg", "Prompt");
  printFlag = false;

  Discount_Edit = Symbol() + Cash.DiscountTotal.Format(2);
  num.clear();
  Caption = Cash.GetTnumState() ? QStringLiteral("Tender - T-Number ") + Cash.ServerTableNum : QStringLiteral("Tender");
  TotalSale = TotalSale_NoCash = Currency();

  // The first field that takes an amount.
  Focus = kNoFocus;
  ItemIndex = -1;
  for (TTender t : {tCash, tCard, tCheque, tVoucher, tAccount, tBank, tSnapScan, tZapper, tRoomCharge, tUser}) {
    if (!Fields[t].ReadOnly && Fields[t].Visible) {
      FieldEntered(t);
      break;
    }
  }
  if (cardDefault || Cash.SaleState.Process_GiftCard_Payment != 0) FieldEntered(tCard);
  if (defaultRoom) FieldEntered(tRoomCharge);

  Amount_Edit.clear();
  ChangeEdit.clear();
  for (RTenderField& f : Fields) f.Text.clear();

  if (!Cash.NewTableFlag && Cash.opentable_ID_Var != 0) {
    try {
      ReloadStoredPayments(StoredPayments(Cash.opentable_ID_Var));
    } catch (const std::exception&) {
      // The reload is a convenience: what it filled so far stays.
    }
  }

  if (!Cash.gCreditDetails.CreditFlag && MainForm && MainForm->fCashGuard) TTenderServices::CashRecycler->AtShow(*this);

  if (cardMaxMatchInv || Cash.SaleState.Process_GiftCard_Payment != 0) {
    Fields[tCard].Text = Cash.ToTalEdit ? Cash.ToTalEdit->text() : QString();
    FieldEntered(tCard);
  }

  FormVisible = true;
  RecalcTenderTotals();
  Cash.DisplayPoleTotal();
  edt_Mail = Cash.gClientDetails.Client_Email.trimmed().toLower();

  if (Cash.opentable_ID_Var > 0) {
    try {
      QSqlQuery q = ExecSql(Store(),
                            "select count(*) as HasData from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_CURRENCY <> 'TENDER'",
                            {Cash.opentable_ID_Var});
      const bool foreign = q.next() && q.value(0).toInt() > 0;
      q.finish();
      if (foreign) MultiCurrencyClick(*this);
    } catch (const std::exception& e) {
      if (MainForm) MainForm->LogError(QStringLiteral("Foreign-currency tender check: ") + e.what(), -1, "FormShow");
    }
  }
  Notify();
}

bool TTenderModel::ReloadStoredPayments(const QList<RStoredPayment>& rows) {
  for (const RStoredPayment& p : rows) {
    TTender t = tUser;
    for (int i = 0; i < tUser; ++i)
      if (p.WayOfPayment == PaymentName(TTender(i))) t = TTender(i);
    Currency amount = p.Total;
    if (t == tUser) {
      UserTenderName = p.WayOfPayment;
      // The surcharge is stored as a tip.
      if (p.WayOfPayment == QLatin1String("Surcharge")) amount += p.Tip;
    }
    QString text = amount.Format(2);
    text.replace(QLatin1Char('.'), lDesimal);
    Fields[t].Text = text;
    FieldEntered(t);
    if (ItemIndex != ListPosition(tVoucher)) {
      fPaymentReference = p.Reference;
      fRef_TID = p.TID;
      fRef_BankName = p.Bank;
      fRef_Section = p.Section;
    }
  }
  const QString details = Get_SlipDetail(Cash.opentable_ID_Var);
  if (!details.trimmed().isEmpty()) DetailMemo = details;
  return true;
}

}  // namespace tender
