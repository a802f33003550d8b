// The open order's state: user and rights, rates, a new or a loaded order, the edit guard.
#include "warehouse/tablet/TabletOrder.h"

#include <QtSql/QSqlQuery>

#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"

namespace warehouse {

// Scales, cuts off the fraction and adds one step when the doubled fraction reaches 1. To two
// places 2.344 is 234.4, 0.8 cuts to 0 and gives 2.34; 2.347 is 234.7, 1.4 cuts to 1 and gives
// 2.35. Cutting towards zero makes negative amounts mirror positive ones.
long double CeilRound_Up(long double num, int DesimalP) {
  const long double f = std::pow(10.0L, DesimalP);
  const long double x = num * f;
  const long double whole = std::trunc(x);
  return (whole + std::trunc((x - whole) * 2)) / f;
}

QString TabletStamp(const QDateTime& pWhen) { return pWhen.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The first format that fits the whole text wins, and a bare date gives midnight. Text that fits
// none gets a last try as ISO; if that fails too, the result is invalid and the caller has to test
// it.
QDateTime ReadTabletStamp(const QVariant& pValue) {
  if (pValue.isNull()) return {};
  if (pValue.metaType().id() == QMetaType::QDateTime) return pValue.toDateTime();
  const QString text = pValue.toString().trimmed();
  for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                             "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    const QDateTime d = QDateTime::fromString(text, QString::fromLatin1(format));
    if (d.isValid()) return d;
  }
  return QDateTime::fromString(text, Qt::ISODate);
}

QTime ReadTabletTime(const QVariant& pValue) {
  if (pValue.isNull()) return {};
  const QString text = pValue.toString().trimmed();
  for (const char* format : {"HH:mm:ss", "HH:mm", "HH:mm:ss.zzz", "h:mm:ss", "h:mm"}) {
    const QTime t = QTime::fromString(text, QString::fromLatin1(format));
    if (t.isValid()) return t;
  }
  // A time kept with a date in front of it.
  const QDateTime d = ReadTabletStamp(pValue);
  // A date alone also reads as a stamp, at midnight; the colon test keeps that from passing as a
  // real 00:00.
  return d.isValid() && text.contains(':') ? d.time() : QTime();
}

TTabletOrder::TTabletOrder(TDM1& pDM1) : DM1(pDM1) {}

void TTabletOrder::Add_To_Order_Box(bool, const QString&, const QString&, const QString&, int, int) {}
void TTabletOrder::Save_Order_Box(bool) {}

namespace {

// p / (100 + p) and p for a percentage text; nullopt when it does not read as a number.
std::optional<double> Percentage(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return platform::Number(text);
}

}  // namespace

// Vat, Tax1 and ServiceCharge hold the share contained in an inclusive price, the Per_ fields the
// percentage itself: 15 percent gives 15 / 115, about 0.1304. The price functions and AddAllToList
// need both, and they stay 0 until this has run.
void TTabletOrder::SetVatVars() {
  QString vat = QStringLiteral("15"), tax = QStringLiteral("0"), service = QStringLiteral("0");
  Per_Vat = 15;
  Per_Tax = 0;
  Per_ServiceCharge = 0;
  VATReg = QStringLiteral("yes");
  QSqlQuery q = DM1.Exec("select VAT, TAX1, SERVICECHARGE, VATREG from YOURINFO where YOURKEY = 1");
  if (q.next()) {
    vat = q.value(0).toString();
    tax = q.value(1).toString();
    service = q.value(2).toString();
    VATReg = q.value(3).toString();
  }
  // A blank or unreadable VAT text falls back to 15 percent; so does -100, which would divide by
  // zero. The other two rates fall back to 0.
  if (const auto v = Percentage(vat); v && *v + 100 != 0) {
    Vat = *v / (*v + 100);
    Per_Vat = *v;
  } else {
    Vat = 0.13043478260869565;
    Per_Vat = 15;
  }
  auto rate = [](const QString& text, double& share, double& per) {
    const auto p = Percentage(text);
    if (p && *p + 100 != 0) {
      share = *p / (*p + 100);
      per = *p;
    } else {
      share = 0;
      per = 0;
    }
  };
  rate(tax, Tax1, Per_Tax);
  rate(service, ServiceCharge, Per_ServiceCharge);
}

bool TTabletOrder::CheckAccess(int ANum, int User, bool PromptF) {
  // Cloud mode has no local user to check.
  if (CloudMode()) return true;
  const bool granted =
      DM1.Scalar("select count(*) from ACCESS where USERID = ? and ACCESSNUMBER = ?", {User, ANum}).toInt() > 0;
  if (granted) {
    The_UserVoidID = The_UserID;
    return true;
  }
  if (PromptF) platform::ShowMessage(QStringLiteral("User access is required"));
  return false;
}

void TTabletOrder::Show_Reference() {
  ReferenceLabel = ServerTableNum.trimmed().isEmpty() ? QStringLiteral("NEW") : "Ref: " + ServerTableNum;
  OrderChanged();
}

void TTabletOrder::TabelNumberCheck() {
  QString reference;
  // An empty text accepted here clears the reference, and Get_Product_Info then refuses products
  // until one is entered.
  if (!platform::Dialogs::Instance().InputQuery(QStringLiteral("Tabel Number"), QStringLiteral("Reference"), reference))
    return;
  ServerTableNum = reference;
  Show_Reference();
}

void TTabletOrder::setArrayLength(int& lArrayIndex) {
  // The argument is a reference, so callers pass a variable. It keeps its -1 here, while an append
  // overwrites it with the line count: 1 after the first line, not index 0.
  if (lArrayIndex == -1) {
    ProductsSold.clear();
    DiscountTotal = 0;
    InvoiceList.clear();
    return;
  }
  ProductsSold.append(RProductDetails());
  lArrayIndex = int(ProductsSold.size());
}

void TTabletOrder::NewT(bool) {
  // An open TTabletModifiers walk remembers the old number; its Finish drops the chosen options
  // when the two differ.
  ++OrderSerial;
  Change.clear();
  TenderAmount.clear();
  gSelectedOrderGrid = 1;
  TranClosedForEditing = false;
  TheTotalSales = 0;
  Table_Vat = TableTax = TableSeviceCharge = 0;
  TotalLabel = QStringLiteral("0");
  ServerTableNum.clear();
  InvoiceList.clear();
  SendOrder = false;
  Clear_Order_Grids();
  CreditFlag = false;
  int empty = -1;
  setArrayLength(empty);
  NewTableFlag = true;
  UpdateTableFlag = false;
  TableTime = platform::Clock::Time();
  TableDate = platform::Clock::Date();
  opentable_ID_Var = 0;
  OInsertFlag = false;
  The_UserID = DM1.GetUserID();
  ServerName = DM1.GetUserName();
  // Cloud mode needs no local user. Otherwise a user of -1 marks the order closed, so
  // Tran_Is_Closed refuses every product while the flag stands.
  if (CloudMode()) {
    The_UserID = -1;
    ServerName = QStringLiteral("Tablet User");
  } else if (The_UserID == -1) {
    platform::ShowMessage(QStringLiteral("Set the system user in settings before you continue"));
    TranClosedForEditing = true;
  }
  Show_Reference();
}

// Clears the way for a stored order. opentable_ID_Var stays, as addArrayItemsToList loads by it;
// the current date and time hold only until a readable one from the stored header replaces them.
void TTabletOrder::ReopenT(bool) {
  ++OrderSerial;
  ServerTableNum.clear();
  SendOrder = false;
  CreditFlag = false;
  int empty = -1;
  setArrayLength(empty);
  NewTableFlag = false;
  UpdateTableFlag = false;
  TableTime = platform::Clock::Time();
  TableDate = platform::Clock::Date();
  OInsertFlag = false;
}

QString TTabletOrder::Get_Stock_Code(int PID) {
  // The order is a ranking: the first type with a row wins, even if its code is empty. A product
  // with none of them costs four queries and gives an empty string.
  for (const char* type : {"stock c", "part n", "bar c", "cost c"}) {
    QSqlQuery q = DM1.Exec("select BARCODE from BARCODE where PRODUCTID = ? and lower(TYPE) = ? limit 1",
                           {PID, QString::fromLatin1(type)});
    if (q.next()) return q.value(0).toString();
  }
  return {};
}

QString TTabletOrder::Get_POS_Location() {
  fPOS_Location = DM1.GetLocation();
  return fPOS_Location;
}

namespace {

double Money(const QVariant& v) { return platform::Currency::FromVariant(v).ToDouble(); }

// Any unit but these two counts as weighed, whatever the case: kg gives true, UNIT gives false.
bool PerKilogramUnit(const QString& unit) {
  return unit.compare(QLatin1String("unit"), Qt::CaseInsensitive) != 0 &&
         unit.compare(QLatin1String("uos"), Qt::CaseInsensitive) != 0;
}

}  // namespace

void TTabletOrder::addArrayItemsToList(bool) {
  // Appends to ProductsSold without emptying it, so ReopenT or setArrayLength with -1 must come
  // first or the lines would double. A missing header leaves the order in memory as it was. Totals
  // and invoice list are not rebuilt here; AddAllToList does that.
  QSqlQuery h = DM1.Exec(
      "select DISCOUNTED, OPENTABLEDATE, OPENTABLETIME, TABLENUMBER, SALEISACREDIT, INVDATESTAMP "
      "from OPENTABLETEMP where OPENTABLEID = ?",
      {opentable_ID_Var});
  if (!h.next()) {
    platform::ShowMessage(QStringLiteral("Transaction not found"));
    return;
  }
  DiscountTotal = platform::Currency::FromVariant(h.value(0));
  const QDateTime date = ReadTabletStamp(h.value(1));
  if (date.isValid()) TableDate = date.date();
  const QTime time = ReadTabletTime(h.value(2));
  if (time.isValid()) TableTime = time;
  ServerTableNum = h.value(3).toString();
  const QString credit = h.value(4).toString().trimmed().toLower();
  // New links of a loaded order are dated like the order itself.
  opentable_INVDate = ReadTabletStamp(h.value(5));
  if (!opentable_INVDate.isValid()) opentable_INVDate = QDateTime(TableDate, TableTime);
  Show_Reference();

  QSqlQuery q = DM1.ExecNamed(tabletsql::SLinkOTIDTempQ, {{"OTID", opentable_ID_Var}});
  while (q.next()) {
    RProductDetails l;
    // Held as zero or below whatever sign the table has: 2 and -2 both give -2.
    l.P_VoidQ_Array = -std::abs(int(std::lround(q.value("removeQty").toDouble())));
    l.P_WriteOff_Q_Array = -std::abs(int(std::lround(q.value("WriteOffQty").toDouble())));
    l.PSLinkID = q.value("PSLINKID").toInt();
    l.U_Array = q.value("UNIT").toString();
    l.PID_Array = q.value("PRODUCTID").toInt();
    l.P_NameArray = q.value("PRODUCTNAME").toString();
    l.P_Att_VolumeArray = q.value("VOLUME_CONSTRAINT").toDouble();
    l.P_Prod_GUID = q.value("PROD_GUID").toString();
    l.P_AirTimeArray = q.value("AIRTIME").toInt();
    l.P_SuppIDArray = q.value("SUPPID").toInt();
    l.P_DescArray = q.value("INVDESCRIPTION").toString();
    l.Q_Array = int(std::lround(q.value("QUANTITY").toDouble()));
    l.P_CaseSize = 0;
    l.P_RealRetail = Money(q.value("RETAILPRICE"));
    l.P_CostArray = Money(q.value("COSTPRICE"));
    l.P_WeightArray = q.value("WEIGHT").toDouble();
    l.P_DiscArray = q.value("DISCOUNT").toString();
    l.P_Discount = q.value("DISC").isNull() ? 0 : q.value("DISC").toDouble();
    l.P_CatArray = q.value("CATEGORIE").toString();
    l.P_Special = q.value("SOLDONSPECIAL").toString();
    l.P_SWVArray = q.value("VATINC").toString();
    l.P_SPKGArray = PerKilogramUnit(l.U_Array) ? QStringLiteral("yes") : QStringLiteral("no");
    // The price of one pack: 0.5 kg at 80.00 gives 40.00. The weight's sign is dropped so that it
    // cannot turn the price round.
    l.P_WTotalArray = l.P_SPKGArray == QLatin1String("yes") ? l.P_RealRetail * std::abs(l.P_WeightArray)
                                                            : l.P_RealRetail;
    l.P_WTotalExclArray = l.P_WTotalArray;
    l.P_VoucherWeight = 1;
    l.P_SCode = Get_Stock_Code(l.PID_Array);
    ProductsSold.append(l);
  }
  CreditFlag = credit == QLatin1String("true") || credit == QLatin1String("yes") || credit == QLatin1String("1") ||
               credit == QLatin1String("t");
}

bool TTabletOrder::Tran_Is_Closed(int pOTID, bool pPrompt) {
  auto closed = [&] {
    if (pPrompt) platform::ShowMessage(QStringLiteral("Transaction is closed and can not be edited"));
    return true;
  };
  // The flag sticks: once set, it answers without a query. Id 0 has no stored header to ask for
  // and counts as open.
  if (TranClosedForEditing) return closed();
  if (pOTID == 0) return false;
  QSqlQuery q = DM1.Exec("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {pOTID});
  // A header that is gone counts as closed.
  TranClosedForEditing = !q.next() || q.value(0).toString() == QLatin1String("closed");
  return TranClosedForEditing ? closed() : false;
}

}  // namespace warehouse
