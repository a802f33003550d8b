// The request thread's reports to the cloud: the terminal check-in with the company data, period totals
// added up from the store, totals the caller holds, and the client voucher check for the loyalty screen.
#include <QtCore/QJsonObject>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>

#include "platform/Exception.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

namespace {

const QString kSalesType = QStringLiteral("Sales");
const QString kTotalsVersion = QStringLiteral("1.0.0.1");

// Sale headers of one table in the period; the end day is included whole.
QString HeaderTotals(const char* pTable) {
  return QStringLiteral(
             "select sum(case when lower(trim(COMMENT)) = 'credit' then -abs(TOTAL) else TOTAL end), "
             "sum(case when lower(trim(COMMENT)) = 'credit' then -abs(TABLEVAT) else abs(TABLEVAT) end) from %1 "
             "where INVDATESTAMP >= cast(? as timestamp) and INVDATESTAMP < cast(? as timestamp) "
             "and lower(trim(COMMENT)) in ('credit', 'closed', 'open')")
      .arg(QLatin1String(pTable));
}

QString TenderTotals(const char* pHeaders, const char* pPayments) {
  return QStringLiteral(
             "select sum(case when lower(trim(h.COMMENT)) = 'credit' then -abs(p.TOTAL) else p.TOTAL end), 0 "
             "from %1 h join %2 p on p.OPENTABLEID = h.OPENTABLEID "
             "where h.INVDATESTAMP >= cast(? as timestamp) and h.INVDATESTAMP < cast(? as timestamp) "
             "and lower(trim(h.COMMENT)) in ('credit', 'closed')")
      .arg(QLatin1String(pHeaders), QLatin1String(pPayments));
}

struct RTotalsKind {
  const char* Name;
  const char* Type;
  QStringList Statements;  // each one row of amount and VAT; their sums are added
};

const RTotalsKind* TotalsKind(const QString& pKind) {
  static const QList<RTotalsKind> kinds = {
      {"tender types for period", "Tender",
       {TenderTotals("OPENTABEL", "PAYMENT"), TenderTotals("OPENTABLETEMP", "PAYMENTTEMP")}},
      {"cashup sales period", "Cashup", {HeaderTotals("OPENTABEL"), HeaderTotals("OPENTABLETEMP")}},
      {"sales total current", "Sales", {HeaderTotals("OPENTABEL"), HeaderTotals("OPENTABLETEMP")}},
      {"sales total period", "Sales", {HeaderTotals("OPENTABEL"), HeaderTotals("OPENTABLETEMP")}},
      {"invoice total period", "Supplier Invoice",
       {QStringLiteral("select sum(case when lower(trim(CREDITNOTE)) = 'yes' then -abs(TOTAL + VAT) else TOTAL + VAT "
                       "end), sum(case when lower(trim(CREDITNOTE)) = 'yes' then -abs(VAT) else VAT end) from "
                       "GOODSRECIEVED where DATERECEIVED >= cast(? as timestamp) and DATERECEIVED < cast(? as "
                       "timestamp)")}},
      {"payout total period", "Payouts",
       {QStringLiteral("select sum(case when lower(trim(PAYMENT)) = 'credit' then -abs(AMOUNT) else AMOUNT end), "
                       "sum(case when lower(trim(PAYMENT)) = 'credit' then -abs(VAT) else VAT end) from TRANSACT "
                       "where T_DATE_TS >= cast(? as timestamp) and T_DATE_TS < cast(? as timestamp) and "
                       "TENDERPAYMENT = true")}},
  };
  for (const RTotalsKind& k : kinds)
    if (pKind == QLatin1String(k.Name)) return &k;
  return nullptr;
}

}  // namespace

QDate TLoadThread::DayOf(double pDayCount) {
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(pDayCount)));
}

namespace {

QString DayText(const QDate& pDay) {
  return QStringLiteral("%1.%2.%3").arg(pDay.day()).arg(pDay.month()).arg(pDay.year());
}

QString Pairs(const QList<QPair<const char*, QString>>& pPairs) {
  QStringList out;
  for (const auto& [key, value] : pPairs)
    out << QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\": ") + TLoadThread::JsonText(value);
  return QStringLiteral("{ ") + out.join(QStringLiteral(", ")) + QStringLiteral(" } ");
}

}  // namespace

QString TLoadThread::TotalsJson(const RPeriodTotals& pTotals, const RSubmitRequest& pRequest) {
  // "." and two decimals on every machine: a regional comma would read as another number at the service.
  return Pairs({{"request", QStringLiteral("submittotals")},
                {"amount", pTotals.Amount.Format(2)},
                {"vat", pTotals.VAT.Format(2)},
                {"type", pTotals.Type},
                {"systemid", pTotals.SystemID},
                {"version", pTotals.Version},
                {"syncid", pRequest.pFrom_WH},
                {"providerid", QString::number(pRequest.pProvider_ID)},
                {"devicename", pRequest.pDisplay_Name},
                {"startdate", DayText(DayOf(pRequest.pStart_Date))},
                {"enddate", DayText(DayOf(pRequest.pEnnd_Date))}});
}

QString TLoadThread::VoucherJson(const RDataRequest& pRequest) {
  const RSubmitRequest& sr = pRequest.SubmitRequest;
  return Pairs({{"request", QStringLiteral("checkclientvoucher")},
                {"clientguid", sr.pClient_ID},
                {"clientname", QString()},
                {"clientcell", sr.pCell},
                {"clientemail", sr.pEmail},
                {"param1", sr.pTran_Number},
                {"param2", QString()},
                {"providerid", QString::number(pRequest.Provider.PVID)},
                {"whid", sr.pFrom_WH}});
}

TLoadThread::RPeriodTotals TLoadThread::PeriodTotals(const QSqlDatabase& pDb, const QString& pKind,
                                                     const QDate& pStart, const QDate& pEnd) {
  const RTotalsKind* kind = TotalsKind(pKind);
  if (!kind) throw platform::Exception(QStringLiteral("There are no totals of the kind \"%1\".").arg(pKind));
  const QString from = pStart.toString(Qt::ISODate);
  const QString until = pEnd.addDays(1).toString(Qt::ISODate);
  RPeriodTotals totals;
  bool any = false;
  for (const QString& statement : kind->Statements) {
    QSqlQuery q = ExecSql(pDb, statement, {from, until});
    if (q.next() && !q.value(0).isNull()) {
      any = true;
      totals.Amount += platform::Currency::FromVariant(q.value(0));
      totals.VAT += platform::Currency::FromVariant(q.value(1));
    }
  }
  if (any) {
    totals.Type = QString::fromLatin1(kind->Type);
    totals.SystemID = QStringLiteral("10004");
    totals.Version = kTotalsVersion;
  }
  return totals;
}

QString TLoadThread::Get_PeriodTotals() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  if (!fDataConnection) throw ServerMethodError::InternalError(QStringLiteral("The totals need the store database."));
  fTranCommit->StartTransaction();
  const RPeriodTotals totals =
      PeriodTotals(fDataConnection->Db(), sr.pTranType, DayOf(sr.pStart_Date), DayOf(sr.pEnnd_Date));
  // A read-only end of the totals' transaction.
  fTranCommit->Commit();
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.TerminalTotals_V2(TotalsJson(totals, sr));
}

QString TLoadThread::Submit_Totals() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  RPeriodTotals totals;
  totals.Amount = fThreadType.InvoiceSubmit.InvoiceAmount;
  totals.VAT = fThreadType.InvoiceSubmit.AmountDue;
  if (sr.pTranType == QLatin1String("sales total current") || sr.pTranType == QLatin1String("sales total period"))
    totals.Type = kSalesType;
  totals.SystemID = QStringLiteral("10006");
  totals.Version = kTotalsVersion;
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.TerminalTotals_V2(TotalsJson(totals, sr));
}

QString TLoadThread::Upload_TerminalInfo() {
  const RSubmitRequest& sr = fThreadType.SubmitRequest;
  if (!fDataConnection)
    throw ServerMethodError::InternalError(QStringLiteral("The terminal check-in needs the store database."));
  static const char* const kCompany[] = {"COMPANY", "CELL", "EMAIL", "WEBADDRESS"};
  static const char* const kCompany2[] = {"VERSION",       "DBVERSION", "PHYSICALADDRESS", "PHYSICALADDRESS2",
                                          "BUILDING",      "BUILDING2", "CITYPH",          "CITYPH2",
                                          "POSTALCODEPA",  "POSTALCODEPH", "POSTALCODEPH2"};
  static const char* const kTerminal[] = {"YT_DATECREATED", "YT_GUID",       "YT_VOSKSTATUS",
                                          "YT_IP",          "YT_KEY",        "YT_LASTCHECKIN",
                                          "YT_MACHINEID",   "YT_MACHINEID2", "YT_PCNAME"};
  QStringList columns;
  for (const char* c : kCompany) columns << QStringLiteral("y.") + QLatin1String(c);
  columns << QStringLiteral("cast(? as varchar(60)) as BP_SYSTEMID")
          << QStringLiteral("cast(? as varchar(60)) as TL_SIGNEDIN");
  for (const char* c : kCompany2) columns << QStringLiteral("y.") + QLatin1String(c);
  for (const char* c : kTerminal) columns << QStringLiteral("t.") + QLatin1String(c);
  QList<QJsonObject> rows;
  fTranCommit->StartTransaction();
  {
    QSqlQuery q = ExecSql(fDataConnection->Db(),
                          QStringLiteral("select %1 from YOURINFO y cross join YTERMINALS t order by t.YT_ID")
                              .arg(columns.join(QStringLiteral(", "))),
                          {sr.pTran_Number, sr.pTranType});
    while (q.next()) {
      QJsonObject row;
      const QSqlRecord rec = q.record();
      for (int i = 0; i < rec.count(); ++i) {
        const QVariant v = q.value(i);
        QString name = rec.fieldName(i).toUpper();
        if (name == QLatin1String("TL_SIGNEDIN")) name = QStringLiteral("TL_SignedIn");
        row.insert(name, v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v.typeId() == QMetaType::QDateTime
                                                                                 ? QVariant(v.toDateTime().toString(Qt::ISODate))
                                                                                 : v));
      }
      rows.append(row);
    }
  }
  // A read-only end of the check-in's transaction.
  fTranCommit->Commit();
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.TerminalCheckIn(ServerMethodWire::Table(ServerTable(rows)), sr.pProvider_ID, sr.pFrom_WH);
}

void TLoadThread::Do_TerminalCheckIn() {
  Upload_TerminalInfo();
  fServerResponse.clear();
}

QString TLoadThread::Check_ClientVoucher() {
  RLoyalty& l = fThreadType.Loyalty;
  l.Client_Found = false;
  QJsonObject reply;
  try {
    ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
    reply = proxy.CheckClientVoucher(VoucherJson(fThreadType));
  } catch (const ServerMethodError& e) {
    if (e.ErrorCode() == ServerMethodError::AuthenticationRefused) throw;
    return QStringLiteral("Unable to read result - Check Client Voucher");
  } catch (const std::exception&) {
    return QStringLiteral("Unable to read result - Check Client Voucher");
  }
  const auto text = [&](const char* key) {
    const auto it = reply.find(QLatin1String(key));
    if (it == reply.end())
      throw platform::Exception(QStringLiteral("The client voucher reply has no \"%1\".").arg(QLatin1String(key)));
    return it->isString() ? it->toString() : it->toVariant().toString();
  };
  if (text("response").compare(QLatin1String("success"), Qt::CaseInsensitive) != 0) return QString();
  if (text("client_found").compare(QLatin1String("true"), Qt::CaseInsensitive) != 0) return QString();
  const QPair<const char*, QString RLoyalty::*> fields[] = {
      {"client", &RLoyalty::client},
      {"email", &RLoyalty::email},
      {"cell", &RLoyalty::cell},
      {"idnumber", &RLoyalty::IDNumber},
      {"phaddress", &RLoyalty::PHAddress},
      {"building", &RLoyalty::Building},
      {"city", &RLoyalty::City},
      {"phcode", &RLoyalty::Code},
      {"client_guid", &RLoyalty::ClientGUID},
      {"info_client", &RLoyalty::infoclient},
      {"info_spent", &RLoyalty::info_spent},
      {"info_accbalance", &RLoyalty::info_accbalance},
      {"info_nextvoucher", &RLoyalty::info_nextvoucher},
      {"info_voucher", &RLoyalty::info_voucher},
      {"totalspend", &RLoyalty::totalspend},
      {"accountbalance", &RLoyalty::accountbalance},
      {"lastvoucher", &RLoyalty::lastvoucher},
      {"vouchercount", &RLoyalty::vouchercount},
      {"vouchertotal", &RLoyalty::vouchertotal},
      {"amounttonextvoucher", &RLoyalty::amounttonextvoucher},
      {"nextvouchervalue", &RLoyalty::nextvouchervalue},
      {"vouchercountavailble", &RLoyalty::voucher_countavailble},
      {"vouchervalue", &RLoyalty::voucher_value},
  };
  for (const auto& [key, field] : fields) l.*field = text(key);
  l.Client_Found = true;
  l.ClientType = text("clienttype");
  l.PointOfContact = text("pointofcontact");
  return QString();
}
