/*
 * Keeps the state of the sale on screen and writes it to the current-period tables. NewSaleState
 * or ReopenState prepares the fields; InsertHeader then draws the sale's number, product rows and
 * their links are stored under it, and payments and a change of the sale's word follow. Every
 * statement goes through Db(), which makes sure the main transaction is running, and new keys come
 * from NextKey. InsertHeader, InsertProductRow and WriteLink let exceptions through, while
 * Set_InvNo, Get_LAST_P_SoldID and Get_LAST_SoldID turn them into a log entry, a message and a
 * failure value.
 */
#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/SaleDefaults.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/SoldLineCall.h"

using platform::Clock;
using platform::Currency;

namespace {

// An invalid date becomes a null that still carries the date type, so the column is stored as
// NULL.
QVariant DateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

}  // namespace

// Only these two words count, in any case: "Yes" and "true" give true, while "1", an empty text or
// " TRUE" with a space gives false.
bool SpecialToBool(const QString& pSpecial) {
  return pSpecial.compare("TRUE", Qt::CaseInsensitive) == 0 || pSpecial.compare("yes", Qt::CaseInsensitive) == 0;
}

// Brings a stored value of either kind, boolean or text, to the two words "TRUE" and "FALSE"; null
// counts as "FALSE".
QString SpecialFromVariant(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("FALSE");
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return SpecialToBool(v.toString()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Call this for each piece of work instead of keeping the returned handle for long, since the call
// is also what starts the transaction and restores a lost link.
QSqlDatabase TSaleLifecycle::Db() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  // Also connects again when the link to the server was lost since the last piece of work.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

qint64 TSaleLifecycle::NextKey(const QString& table) {
  // Called for its effect, not its result: it throws when there is no connection object, before
  // the next lines dereference it.
  Db();
  TFDTable t(table, &dmDBConnection->QueltoDBConnection);
  const qint64 key = dmDBConnection->GetNextGenValue(&t, true);
  // Zero or a negative number is treated as a failed generator, so no row is ever written under
  // such a key.
  if (key <= 0) throw EDatabaseError("No key from the generator of " + table);
  return key;
}

void TSaleLifecycle::Journey(const QString& method, const QString& oldValue, const QString& newValue) const {
  if (MainForm) MainForm->LogError("Journey", Env.The_UserID, method, oldValue, newValue);
}

// The amount written to the header's TOTAL: the sales total less the discount, so 150.00 with
// 20.00 off is stored as 130.00. The discount itself goes into its own column.
Currency TSaleLifecycle::StoredTotal() const { return (Sale.TheTotalSales - Sale.DiscountTotal).Rounded(2); }

void TSaleLifecycle::TraceTotals() const {
  Journey("Total", StoredTotal().Format(2));
  Journey("TABLEVAT", Sale.Table_Vat.Format(2));
}

// ---- starting and resetting ----

void TSaleLifecycle::ResetCurrency() {
  Sale.gCurrency = RCurrency{};
  Sale.gCurrency.TheSymbol = QLocale().currencySymbol();
  Sale.gCurrency.TheRate = 1;
  State.gbExempted = State.gbTaxable = State.gbZeroRated = Currency();
  Sale.gModifierParent.ParentName.clear();
  Sale.gModifierParent.GroupGUID.clear();
  Sale.gModifierParent.ParentID = -1;
  Sale.gLoyatyInvDisc = 0;
  Sale.gLoyatyDaysValid = 0;
  Sale.gLoyatyInvRef.clear();
}

// The product finder resets them too, as it opens over a sale.
void SetSomeDefaultValues(TOpenSale& s) {
  // A freshly built sale supplies the defaults, so they are defined in one place, the type itself.
  // A product field added to TOpenSale carries over into the next entry unless it is also copied
  // here.
  const TOpenSale d;
  s.P_Name = d.P_Name;
  s.P_desc = d.P_desc;
  s.P_Unit = d.P_Unit;
  s.P_Real_Price = d.P_Real_Price;
  s.P_Wholesale1 = d.P_Wholesale1;
  s.P_Wholesale2 = d.P_Wholesale2;
  s.P_Wholesale3 = d.P_Wholesale3;
  s.P_Cost = d.P_Cost;
  s.P_P_Discount = d.P_P_Discount;
  s.P_Disc = d.P_Disc;
  s.P_SWVAT = d.P_SWVAT;
  s.P_VAT_Rate = d.P_VAT_Rate;
  s.P_soldPKG = d.P_soldPKG;
  s.P_Weight = d.P_Weight;
  s.P_WTotal = d.P_WTotal;
  s.P_Special = d.P_Special;
  s.P_Serial = d.P_Serial;
  s.P_Cat = d.P_Cat;
  s.P_Prod_GUID = d.P_Prod_GUID;
  s.P_Flavour = d.P_Flavour;
  s.P_Size = d.P_Size;
  s.P_AirTime = d.P_AirTime;
  s.P_Att_Volume = d.P_Att_Volume;
  s.P_CaseSize = d.P_CaseSize;
  s.P_ModifierCost = d.P_ModifierCost;
  s.P_VoucherWeight = d.P_VoucherWeight;
  s.Supp_ID = d.Supp_ID;
  s.Sold_Per_Barcode = d.Sold_Per_Barcode;
  s.P_BatchDetails = d.P_BatchDetails;
}

namespace {


void ClearSlipInfo(RSlipInfo& i) {
  i.Customer_Memo.clear();
  i.TotalsMemo.clear();
  i.PriceTotals_Memo.clear();
  i.Invoice_Type.clear();
  i.OrderNumber.clear();
  i.InfoMemo.clear();
  i.Comment_Memo.clear();
  i.FIRS_SID.clear();
  i.FIRS_UID.clear();
}

}  // namespace

// Prepares the fields for a sale that has no header yet; nothing is inserted here. The currency is
// left alone, unlike in ReopenState.
void TSaleLifecycle::NewSaleState(const QString& pTNumber) {
  State.gPatronNumber = 1;
  State.Process_GiftCard_Payment = 0;
  State.gItemNoCharge = false;
  ClearSlipInfo(Sale.gSlipInfo);
  State.fCanClose = false;
  Sale.P_instruction.clear();
  State.qtyMultiply = 0;
  State.SendOrder = false;

  // A T-number handed in is the sale's; the automatic one only fills in for none.
  Sale.ServerTableNum = pTNumber.trimmed().isEmpty() ? AutomaticTNumber() : pTNumber.trimmed();

  SetSomeDefaultValues(Sale);
  State.RentCID = 0;
  State.Rent_Date = Clock::Date();
  State.Rent_Time = Clock::Time();
  Sale.gCreditDetails.CreditFlag = false;
  State.CreditReason.clear();
  Sale.gCreditDetails.CreditReason.clear();

  Sale.setArrayLength(-1);
  Sale.ShowTender = false;
  Sale.NewTableFlag = true;
  Sale.UpdateTableFlag = false;
  Sale.TableTime = Clock::Time();
  Sale.TableDate = Clock::Date();

  // Logged before the number is cleared two lines below, since the entry records which sale was
  // left.
  Journey("New_T", QString::number(Sale.opentable_ID_Var), "0");
  Sale.opentable_ID_User = Env.The_UserID;
  // 0 means that the sale has no header row: UpateOpentableComment refuses to work on it, and
  // InsertHeader puts the real number in.
  Sale.opentable_ID_Var = 0;
  Sale.opentable_ID_GUID.clear();
  State.OInsertFlag = false;
  Sale.Re_open = false;
  State.tmLockEnabled = true;
}

// Clears what belongs to the entry in progress but keeps the sale's identity: its number, GUID and
// T-number are not touched. Both table flags end false, whereas NewSaleState sets NewTableFlag.
void TSaleLifecycle::ReopenState() {
  ResetCurrency();
  State.gItemNoCharge = false;
  SetSomeDefaultValues(Sale);
  ClearSlipInfo(Sale.gSlipInfo);
  State.fCanClose = false;
  Sale.P_instruction.clear();
  State.qtyMultiply = 0;
  State.SendOrder = false;
  State.Rent_Date = Clock::Date();
  State.Rent_Time = Clock::Time();
  Sale.gCreditDetails.CreditFlag = false;
  State.CreditReason.clear();
  Sale.gCreditDetails.CreditReason.clear();
  Sale.setArrayLength(-1);
  Sale.NewTableFlag = false;
  Sale.UpdateTableFlag = false;
  State.Process_ClientPayment = 0;
  State.Process_GiftCard_Payment = 0;
  Sale.TableTime = Clock::Time();
  Sale.TableDate = Clock::Date();
  State.OInsertFlag = false;
}

QString TSaleLifecycle::AutomaticTNumber() {
  QString prefix;
  // The second argument is 0 for the first proposal and 1 when another number is needed after a
  // clash. Without a main form the prefix stays empty and the result is "1".
  int number = MainForm ? MainForm->Table_Number(prefix, 0) : 1;
  QString tNumber = (prefix + QString::number(number)).trimmed();
  bool taken = false;
  try {
    // Any header with this T-number counts as taken, closed ones included; TNumberIsOpen is the
    // narrower test. Both sides are put in upper case, so "t5" clashes with "T5".
    taken = ExecSql(Db(), "select first 1 1 from OPENTABLETEMP where upper(TABLENUMBER) = ?", {tNumber.toUpper()}).next();
  } catch (const ELinkLost&) {
    // The store cannot be reached: the counter's number, unchecked, so that the new sale starts.
  }
  if (taken && MainForm) {
    // Taken: the next number is used as it comes, without a second look.
    number = MainForm->Table_Number(prefix, 1);
    tNumber = (prefix + QString::number(number)).trimmed();
  }
  return tNumber;
}

// The text is compared without trimming, so the caller must pass it as it was stored, apart from
// case.
bool TSaleLifecycle::TNumberIsOpen(const QString& tNumber) {
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 1 from OPENTABLETEMP where upper(COMMENT) = 'OPEN' and upper(TABLENUMBER) = ?",
                        {tNumber.toUpper()});
  return q.next();
}

// ---- numbering ----

bool TSaleLifecycle::Check_InvNumbers(bool invCheckOn) {
  // With the check switched off the database is not asked at all.
  if (!invCheckOn) return true;
  // Lowest keys of both tables, whatever order the rows happen to come in.
  QSqlQuery q = ExecSql(Db(), "select (select min(OPENTABLEID) from OPENTABLETEMP), (select min(OPENTABLEID) from OPENTABEL) "
                              "from RDB$DATABASE");
  // min() over an empty table gives null, and with either table empty there is nothing to compare,
  // so the check passes.
  if (!q.next() || q.value(0).isNull() || q.value(1).isNull()) return true;
  // Current sales are expected to be numbered from the lowest archived key upwards. With 500 as
  // the lowest current key and 800 as the lowest in OPENTABEL, the cashier gets the message and
  // the result is false; with equal keys the check passes.
  if (q.value(0).toLongLong() < q.value(1).toLongLong()) {
    platform::MessageDlg("Please cash-off and run maintenance before you continue", platform::MsgType::Confirmation,
                         platform::mbOK);
    return false;
  }
  return true;
}

// Stores the header of the sale as 'open' and makes its key the sale's number. False means only
// that the clock check refused; a database failure leaves as an exception, which Set_InvNo
// handles.
bool TSaleLifecycle::InsertHeader(int pInvRef, int pEditCounter) {
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  const int oldId = Sale.opentable_ID_Var;
  Sale.opentable_ID_User = Env.The_UserID;
  // Number and GUID are cleared before the clock check, so a refusal leaves a sale marked as
  // unsaved and no key has been drawn.
  Sale.opentable_ID_Var = 0;
  Sale.opentable_ID_GUID.clear();
  Sale.opentable_INVDate = Clock::Now();
  if (Env.GetfloatDate && !Env.GetfloatDate()) return false;

  const QSqlDatabase db = Db();
  const int newId = int(NextKey("OPENTABLETEMP"));
  Sale.opentable_ID_Var = newId;  // taken at once: a failed insert leaves a gap, never a reused number
  Journey("Set_InvNo", QString::number(oldId), QString::number(newId));
  TraceTotals();

  // INVREF points at the sale this one belongs to. A credit takes the credited sale's number,
  // whatever pInvRef says; otherwise 0 means the sale refers to itself. New sale 1042 with pInvRef
  // 0 gets 1042, and a credit for sale 900 gets 900.
  int invRef = Sale.gCreditDetails.CreditFlag ? Sale.gCreditDetails.CreditLink_OTID : pInvRef;
  if (!Sale.gCreditDetails.CreditFlag && invRef == 0) invRef = newId;
  Sale.opentable_ID_GUID = guid;
  // A take-out text on the sale takes the place of the till's own location in this column.
  const QString location = Sale.TakeOut.isEmpty() ? Get_POSLocation() : Sale.TakeOut;
  // Read once, so that the date, time and stamp columns, and the sale's own fields after the
  // insert, describe the same moment even around midnight.
  const QDateTime at = Sale.opentable_INVDate;
  ExecSql(db,
          "insert into OPENTABLETEMP (GUID, OPENTABLEID, INVREF, COMMENT, TOTAL, DISCOUNTED, TABLEVAT, CREGNAMEID, "
          "USERID, TABLENUMBER, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, SALEISACREDIT, TAX1, SERVICECHARGE, "
          "PATRON, EDITCOUNTER, EXR_SYMBOL, EXR_RATE, EXR_CODE, EP_COUNTRY_CODE, EP_DEST_COUNTRY, LOCATION, "
          "LASTUPDATE) values (?, ?, ?, 'open', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {guid, newId, invRef, StoredTotal().ToVariant(), Sale.DiscountTotal.ToVariant(),
           Sale.Table_Vat.ToVariant(), Env.CRegID, Env.The_UserID,
           Sale.ServerTableNum.left(20), at.date(), at.time(), at, Sale.gCreditDetails.CreditFlag, State.gPatronNumber,
           pEditCounter, Sale.gCurrency.TheSymbol.left(5), RCurrency::ReadRate(Sale.gCurrency.TheRate), Sale.gCurrency.TheCode.left(5),
           Sale.gCurrency.CountryCode.left(5), Sale.gCurrency.Country.left(50), location.left(20), Clock::Now()});
  Sale.TableDate = at.date();
  Sale.TableTime = at.time();
  return true;
}

// False has two causes: the clock check refused, where no message is shown from here, or storing
// failed, where the error is logged and shown. In the second case the sale may already hold the
// number that was drawn, and that number appears in the log entry.
bool TSaleLifecycle::Set_InvNo(int pInvRef) {
  try {
    return InsertHeader(pInvRef);
  } catch (const platform::Exception& e) {
    if (MainForm)
      MainForm->LogError("Opentable index error: " + QString::number(Sale.opentable_ID_Var) + " " + e.Message(), -1,
                         "Set_InvNo");
    platform::MessageDlg("Please restart and do maintenance on your data base\r\n" + e.Message(),
                         platform::MsgType::Confirmation, platform::mbOK);
    return false;
  }
}

// The column names are shared with the sold-line code. The value lists below are matched to them
// by position only, so a change of order or a new column must be made in both places, along with
// the question marks of each statement.
const char* const TSaleLifecycle::kProductRowColumns = soldline::kProductRowColumns;
const char* const TSaleLifecycle::kLinkRowColumns = soldline::kLinkRowColumns;

QVariantList TSaleLifecycle::ProductRowValues(int i2) const {
  const RProductDetails& l = Sale.ProductsSold.at(i2);
  // A line marked "no" is stored with discount 0 even if P_Discount still holds a figure. The
  // comparison is case-sensitive, unlike the one in SpecialToBool.
  const double disc = l.P_DiscArray == QLatin1String("no") ? 0 : l.P_Discount;
  return {l.U_Array, l.PID_Array, l.P_NameArray, l.P_DescArray, Currency::FromDouble(l.P_RealRetail).ToVariant(),
          Currency::FromDouble(l.P_CostArray).ToVariant(), l.P_DiscArray, disc, l.P_SoldWith_VAT_Array, l.P_VAT_Rate,
          l.P_CatArray, l.P_Serial_Num, l.P_LocationQtyAdjust.toUpper(), l.P_AirTimeArray, l.P_SuppIDArray,
          l.P_Prod_GUID, l.P_AttVolumeArray, l.P_ModifierCost, l.P_VoucherWeight, l.P_Batch.BatchNo.trimmed(),
          DateOrNull(l.P_Batch.BatchExDate), l.P_Batch.BatchID};
}

// Takes line i2 of ProductsSold, which must be a valid index. The key is put in front of the
// values because PRODUCTSSOLDID is the first column of the insert.
int TSaleLifecycle::InsertProductRow(int i2) {
  Journey("Get_LAST_P_SoldID", QString::number(Sale.opentable_ID_Var));
  TraceTotals();
  const QSqlDatabase db = Db();
  const int key = int(NextKey("PRODUCTSSOLDTEMP"));
  QVariantList p{key};
  p << ProductRowValues(i2);
  ExecSql(db,
          QString("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, %1) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
              .arg(kProductRowColumns),
          p);
  return key;
}

// On failure newId keeps the value it came with, so the caller must look at the result before
// using it.
bool TSaleLifecycle::Get_LAST_P_SoldID(int i2, int& newId) {
  try {
    newId = InsertProductRow(i2);
    return true;
  } catch (const platform::Exception&) {
    if (MainForm) MainForm->LogError("Products Sold index error", -1, "Get_LAST_P_SoldID");
    platform::MessageDlg("Please restart and do maintenance on your data base", platform::MsgType::Confirmation,
                         platform::mbOK);
    return false;
  }
}

// Turns per-unit amounts into the line's amounts. The same discount, quantity and rate are applied
// to the inclusive and the exclusive figure, so the two stay comparable.
QVariantList TSaleLifecycle::LinkRowValues(const QDateTime& pINVDate, int OTID, int QTY, double pWeight,
                                           double pTotal, double pTotalExcl, double pTotalCost, double pDisc,
                                           const QString& BatchNo, const QDate& BatchExDate, int BatchID,
                                           const QString& pSpecial) const {
  const double rate = Sale.Settings.TotalRate();
  const Currency total = Currency::FromDouble(money::DiscountedInclVat(pTotal, pDisc, QTY, rate));
  const Currency excl = Currency::FromDouble(money::DiscountedInclVat(pTotalExcl, pDisc, QTY, rate));
  // For a quantity below 1 the sign of the cost comes from the quantity alone: -2 at a cost of 5
  // or of -5 gives -10 both times. From 1 upwards the cost keeps its own sign, so 3 at 5 gives 15.
  const Currency cost = Currency::FromDouble(QTY < 1 ? std::fabs(pTotalCost) * QTY : pTotalCost * QTY);
  // OTID appears twice because it fills both INVREF and OPENTABLEID, in that order. The order also
  // has to fit the update in WriteLink, which names its columns itself.
  return {SpecialToBool(pSpecial), BatchNo.trimmed(), DateOrNull(BatchExDate), BatchID, OTID, OTID, Clock::Now(),
          double(QTY), pWeight, total.ToVariant(), excl.ToVariant(), cost.ToVariant(), DateOrNull(pINVDate.date())};
}

// Stores the link between a sale and a product row, and returns the link's key. A link that
// matches product row, key and sale is updated in place; otherwise a new one is inserted, after
// the old one is deleted unless pProHasCorrect is set.
int TSaleLifecycle::WriteLink(bool pProHasCorrect, const QDateTime& pINVDate, int PSID, int OTID, int QTY,
                              double pWeight, double pTotal, double pTotalExcl, double pTotalCost, double pDisc,
                              const QString& BatchNo, const QDate& BatchExDate, int BatchID, int PSLinkID,
                              const QString& pSpecial) {
  Journey("Get_LAST_SoldID", QString::number(OTID));
  TraceTotals();
  const QSqlDatabase db = Db();
  const QVariantList values = LinkRowValues(pINVDate, OTID, QTY, pWeight, pTotal, pTotalExcl, pTotalCost, pDisc,
                                            BatchNo, BatchExDate, BatchID, pSpecial);

  // A line never stored (key -1) has no link to find.
  if (PSLinkID > 0 && ExecSql(db, "select first 1 PSLINKID from SOLDLINKSTEMP where PRODUCTSSOLDID = ? and "
                                  "PSLINKID = ? and OPENTABLEID = ?", {PSID, PSLinkID, OTID}).next()) {
    // The product row and link key follow the shared values because the update's last two question
    // marks are PRODUCTSSOLDID and the key in the where clause.
    QVariantList p = values;
    p << PSID << PSLinkID;
    ExecSql(db,
            "update SOLDLINKSTEMP set SOLDONSPECIAL = ?, BATCHNO = ?, BATCHEXDATE = ?, BATCHID = ?, INVREF = ?, "
            "OPENTABLEID = ?, SELLTIME = ?, QUANTITY = ?, WEIGHT = ?, TOTAL = ?, EXCL = ?, "
            "COST = ?, INVDATE = ?, PRODUCTSSOLDID = ?, COMMENT = 'open' where PSLINKID = ?",
            p);
    return PSLinkID;
  }
  // The line moved to another product row: its old link goes.
  if (PSLinkID > 0 && !pProHasCorrect)
    ExecSql(db, "delete from SOLDLINKSTEMP where PSLINKID = ? and OPENTABLEID = ?", {PSLinkID, OTID});
  // Reached for a new line as well as for a moved one, so a moved line gets a new key and the
  // caller has to keep the returned one. With pProHasCorrect the old link remains beside it.
  const int key = int(NextKey("SOLDLINKSTEMP"));
  QVariantList p{key, PSID};
  p << values;
  ExecSql(db,
          QString("insert into SOLDLINKSTEMP (PSLINKID, PRODUCTSSOLDID, %1, COMMENT) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open')")
              .arg(kLinkRowColumns),
          p);
  return key;
}

// Returns -1 on failure, the same value that marks a line never stored, so passing it back later
// leads to an insert and not to a search.
int TSaleLifecycle::Get_LAST_SoldID(bool pProHasCorrect, const QDateTime& pINVDate, int PSID, int OTID, int QTY,
                                    double pWeight, double pTotal, double pTotalExcl, double pTotalCost, double pDisc,
                                    const QString& BatchNo, const QDate& BatchExDate, int BatchID, int PSLinkID,
                                    const QString& pSpecial) {
  try {
    return WriteLink(pProHasCorrect, pINVDate, PSID, OTID, QTY, pWeight, pTotal, pTotalExcl, pTotalCost, pDisc,
                     BatchNo, BatchExDate, BatchID, PSLinkID, pSpecial);
  } catch (const platform::Exception&) {
    if (MainForm) MainForm->LogError("Sold links index error", -1, "Get_LAST_SoldID");
    platform::MessageDlg("Please restart and do maintenance on your data base", platform::MsgType::Confirmation,
                         platform::mbOK);
    return -1;
  }
}

// Has no handler of its own: a failure to store the payment leaves as an exception, and the result
// is true whenever it returns.
bool TSaleLifecycle::Get_LAST_PayMentID(int OTID, Currency CurrAns, const QString& WOP, const QString& pReference,
                                        const QString& pRef_TID, const QString& pRef_BankName,
                                        const QString& pRef_Section, Currency pTip) {
  const QSqlDatabase db = Db();
  const int key = int(NextKey("PAYMENTTEMP"));
  Currency total = CurrAns;
  Currency tip = pTip;
  // A surcharge is a payment row whose amount lies in the tip column.
  if (WOP == QLatin1String("Surcharge")) {
    // A surcharge of 5.00 is stored with TOTAL 0 and TIP 5.00, and whatever came in as pTip is
    // dropped. Sums over TOTAL therefore leave surcharges out.
    total = Currency();
    tip = CurrAns;
  }
  ExecSql(db,
          "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE, TID, BANK, SECTION, TIP) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {key, OTID, total.ToVariant(), WOP, pReference.toUpper(), pRef_TID.trimmed(), pRef_BankName.trimmed(),
           pRef_Section.trimmed(), tip.ToVariant()});
  return true;
}

// Changes the word that tells what kind of sale this is, and refreshes the header's totals and
// currency with it. pInvRef is used as the OPENTABLEID of the header to change, while the sale's
// own number is only tested for being saved.
bool TSaleLifecycle::UpateOpentableComment(int pInvRef, const QString& pComment) {
  if (Sale.opentable_ID_Var == 0) return false;
  // Without an access callback nothing is refused. Only the exact words "quote" and "pfinv" ask
  // for a right; other words pass without one.
  const auto refused = [this](int right) { return Env.CheckAccess && !Env.CheckAccess(right); };
  if (pComment == QLatin1String("quote") && refused(56)) return false;
  if (pComment == QLatin1String("pfinv") && refused(57)) return false;

  const QSqlDatabase db = Db();
  QSqlQuery h = ExecSql(db, "select GUID from OPENTABLETEMP where OPENTABLEID = ?", {pInvRef});
  if (!h.next()) {
    platform::ShowMessage("Save the transaction before updating it");
    return false;
  }
  Sale.opentable_ID_GUID = h.value(0).toString();
  // The GUID has been copied out, so the query is ended before the write unit begins.
  h.finish();
  // The header and its links take the new word together.
  RunWriteUnit([&](const QSqlDatabase& unit) {
    // The edit counter is raised by the database itself, so a null becomes 1 and a 3 becomes 4
    // without reading it first.
    ExecSql(unit,
            "update OPENTABLETEMP set COMMENT = ?, TOTAL = ?, DISCOUNTED = ?, CREGNAMEID = ?, TABLEVAT = ?, TAX1 = ?, "
            "SERVICECHARGE = ?, EXR_SYMBOL = ?, EXR_RATE = ?, EXR_CODE = ?, EP_COUNTRY_CODE = ?, EP_DEST_COUNTRY = ?, "
            "LASTUPDATE = ?, EDITCOUNTER = coalesce(EDITCOUNTER, 0) + 1 where OPENTABLEID = ?",
            {pComment, StoredTotal().ToVariant(), Sale.DiscountTotal.ToVariant(), Env.CRegID, Sale.Table_Vat.ToVariant(),
             Sale.Table_Tax1.ToVariant(), Sale.Table_Tax2.ToVariant(), Sale.gCurrency.TheSymbol.left(5),
             RCurrency::ReadRate(Sale.gCurrency.TheRate), Sale.gCurrency.TheCode.left(5),
             Sale.gCurrency.CountryCode.left(5), Sale.gCurrency.Country.left(50), Clock::Now(), pInvRef});
    // Links carrying the first link's word take the new one; links with another word stay.
    QSqlQuery first =
        ExecSql(unit, "select first 1 COMMENT from SOLDLINKSTEMP where OPENTABLEID = ? order by PSLINKID", {pInvRef});
    if (first.next()) {
      // The word is copied before the query is finished, because the update below still needs it.
      // With links 'open', 'open' and 'closed', a change to 'quote' turns the first two and leaves
      // the third.
      const QString word = first.value(0).toString();
      first.finish();
      // When the links already carry the new word they are not written, so their USERID stays that
      // of the earlier user.
      if (word.compare(pComment, Qt::CaseInsensitive) != 0)
        ExecSql(unit, "update SOLDLINKSTEMP set USERID = ?, COMMENT = ? where OPENTABLEID = ? and upper(COMMENT) = ?",
                {Env.The_UserID, pComment, pInvRef, word.toUpper()});
    }
  });
  return true;
}

// ---- location, label, lock ----

void TSaleLifecycle::Set_POS_Location(const QString& configured) {
  const QString loc = configured.trimmed();
  // An empty setting and the main store need no lookup, so they work without the database.
  if (loc.isEmpty() || loc.compare("Main Store", Qt::CaseInsensitive) == 0) {
    State.fPOS_Location = QStringLiteral("MAIN STORE");
    return;
  }
  bool exists = false;
  try {
    exists = ExecSql(Db(), "select first 1 1 from LOCATION where upper(LOCATION) = ?", {loc.toUpper()}).next();
  } catch (const platform::Exception&) {
    // A failed lookup is treated like an unknown location: the till warns and goes on with the
    // main store.
    exists = false;
  }
  if (exists) {
    // Kept in upper case, like the fallback, so that later comparisons and stored headers see one
    // spelling.
    State.fPOS_Location = loc.toUpper();
    return;
  }
  platform::MessageDlg("Please notify your Supervisor!\r\nThis terminal location is set to: " + loc + "\r\n" +
                           "But the location does not exist. To correct this set it via the Program Options." +
                           "\r\n" + "The location will default to: " + "Main Store",
                       platform::MsgType::Warning, platform::mbOK);
  State.fPOS_Location = QStringLiteral("MAIN STORE");
}

// Label and number are chosen first, then a credit overrides them. An unsaved credit for sale 900
// shows "Credit For Inv:" and 900. A saved one changes only the label, so it shows "Tax Credit
// Note:" with its own number, or with the T-number in that mode.
RTnumLabel TSaleLifecycle::TnumLabel(bool NewFlag, bool tNumMode) const {
  RTnumLabel t;
  if (tNumMode) {
    t.Label_4 = "T-Number:";
    t.BTN_Label = Sale.ServerTableNum;
  } else {
    t.Label_4 = "Inv no:";
    t.BTN_Label = NewFlag ? QStringLiteral("NEW") : QString::number(Sale.opentable_ID_Var);
  }
  if (Sale.gCreditDetails.CreditFlag) {
    if (NewFlag) {
      t.Label_4 = "Credit For Inv:";
      t.BTN_Label = QString::number(Sale.gCreditDetails.CreditLink_OTID);
    } else {
      t.Label_4 = "Tax Credit Note:";
    }
  }
  return t;
}

bool TSaleLifecycle::LockTick(bool autoLockOn) {
  // A sale with lines on it is never locked away; the timer flag stays as it was and a later tick
  // can try again.
  if (!autoLockOn || !Sale.ProductsSold.isEmpty()) return false;
  // Switched off once the lock is due, so that ticks do not ask for it repeatedly; NewSaleState
  // switches it on again.
  State.tmLockEnabled = false;
  return true;
}
