#include "pos/fiscal/IntegrationRegistry.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <optional>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/PaymentDeviceSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace {

constexpr int kSettings = 12;
constexpr int kLocalServerPort = 210;
constexpr int kInnerTimeOut = 65000;

// One register row as read: the settings are S[1] .. S[12].
struct RRow {
  QString Ip;
  QVariant Port;
  bool Active = false;
  QString Token;
  QString S[kSettings + 1];
};

QString RowColumns() {
  QString columns = QStringLiteral("INT_IP, INT_PORT, INT_ACTIVE, INT_TOKEN");
  for (int i = 1; i <= kSettings; ++i) columns += QStringLiteral(", INT_SETTING%1_VALUE").arg(i);
  return columns;
}

std::optional<RRow> ReadRow(const QSqlDatabase& db, const QString& name) {
  QSqlQuery q = ExecSql(db, "select first 1 " + RowColumns() + " from INTEGRATION where upper(INT_NAME) = ? order by INT_ID",
                        {name.toUpper()});
  if (!q.next()) return std::nullopt;
  RRow row;
  row.Ip = q.value(0).toString();
  row.Port = q.value(1);
  row.Active = q.value(2).toBool();
  row.Token = q.value(3).toString();
  for (int i = 1; i <= kSettings; ++i) row.S[i] = q.value(3 + i).toString();
  return row;
}

QString RegistryText(const char* section, const char* value) {
  return RegReadText(platform::Registry(), section, value);
}

// A stored scrambled value that no longer decodes is treated as none: the service asks for a new one
// instead of the till failing to start.
QString Unscrambled(const QString& hex) {
  try {
    return UnscrambleAccessCode(hex);
  } catch (const platform::Exception&) {
    return QString();
  }
}

}  // namespace

bool IntegrationFlag(const QString& pText) {
  const QString text = pText.trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  const double number = QLocale::c().toDouble(text, &ok);
  return ok && number != 0;
}

bool TIntegrationRegistry::IsIntegrationActive(const QString& pIntegration) {
  RIntegrationState& s = fState;
  if (const auto local = ReadRow(fDb, QStringLiteral("localserver"))) {
    s.fIP = local->Ip;
    s.fPort = local->Port.toInt();
    if (local->S[3] != QLatin1String("yes")) s.fIP = LocalIp();
  } else {
    s.fPort = kLocalServerPort;
    s.fIP = LocalIp();
  }

  const auto found = ReadRow(fDb, pIntegration);
  if (!found) return false;
  const RRow& r = *found;
  const QString* S = r.S;
  const QString& n = pIntegration;
  if (n == QLatin1String("innervation")) {
    // The cash-back pair counts for the pay-out screen even while the terminal is off.
    s.fInnerAuth.CashBack = IntegrationFlag(S[6]);
    s.fInnerAuth.CashBackLimit = platform::Currency::Parse(S[7].trimmed()).value_or(platform::Currency());
  }
  if (!r.Active) return false;

  if (n == QLatin1String("q2b")) {
    s.fQ2BAuth.UserName = S[1];
    s.fQ2BAuth.Password = S[2];
    s.fQ2BAuth.Venue = S[3];
    s.fQ2BAuth.BaseUrl = S[4];
    s.fQ2BAuth.Token = r.Token;
    s.fQ2BAuth.GrantType = QStringLiteral("password");
  } else if (n == QLatin1String("firs_nigeria")) {
    s.FIRS_Token.UserName = S[1];
    s.FIRS_Token.Password = Unscrambled(S[2]);
    s.FIRS_Token.client_id = S[3];
    s.FIRS_Token.client_secret = S[4];
    s.FIRS_Auth.Secrete = S[4];
    s.FIRS_Auth.Token = Unscrambled(r.Token);
    s.FIRS_Auth.TIN = S[5];
    s.FIRS_Auth.B_Place = S[6];
    s.FIRS_Auth.BDevice = RegistryText("FIRS", "Device");
    s.FIRS_Auth.DevMode = false;
  } else if (n == QLatin1String("zar_zambia")) {
    s.ZAR_Auth.TPIN = S[1];
    s.ZAR_Auth.Branch = S[2];
    s.ZAR_Auth.Device = S[3];
    s.ZAR_Auth.HostAdd = S[4];
    s.ZAR_Auth.SDC_ID = S[5];
    s.ZAR_Auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  } else if (n == QLatin1String("caselot") || n == QLatin1String("onlineorder")) {
    s.fCaselotAuth.AuthUser = S[1];
    s.fCaselotAuth.AuthKey = S[2];
    s.fCaseLastOrder = S[3];
    // The online-order service never updates stock in real time.
    s.fCaseInventoryUpdate = n == QLatin1String("caselot") && S[4] == QLatin1String("yes");
  } else if (n == QLatin1String("onlinepayment")) {
    s.fOnlinePayAuth.AuthKey = S[1];
    s.fOnlinePayAuth.OnlineType = S[2];
    s.fOnlinePayAuth.Terminal = S[3];
    s.fOnlinePayAuth.LastGUID.clear();
  } else if (n == QLatin1String("electronicline")) {
    s.fElectroniclineAuth.AuthKey = S[1];
  } else if (n == QLatin1String("queltoLoyalty")) {
    s.fLoyaltyAuth.AuthUser = S[1];
    s.fLoyaltyAuth.AuthKey = S[2];
  } else if (n == QLatin1String("vetroLoyalty")) {
    s.fVetroLoyaltyAuth.Store = S[1];
    s.fVetroLoyaltyAuth.User = S[2];
    s.fVetroLoyaltyAuth.Password = S[3];
    s.fVetroLoyaltyAuth.Token = S[4];
  } else if (n == QLatin1String("fuel_ulvvar")) {
    // Blanks around the address or port would only make the controller unreachable.
    s.fFuel_Ulvvar.IP = S[1].trimmed();
    s.fFuel_Ulvvar.PORT = S[2].trimmed();
  } else if (n == QLatin1String("infinityLoyalty")) {
    s.fInfinityAuth.Merch = S[1];
    s.fInfinityAuth.Store = S[2];
    s.fInfinityAuth.User = S[3];
    s.fInfinityAuth.Password = S[4];
  } else if (n == QLatin1String("cashguard")) {
    s.fCashGuardAuth.Host_IP = r.Ip.isEmpty() ? QStringLiteral("127.0.0.1") : r.Ip;
    s.fCashGuardAuth.Host_PORT = r.Port.isNull() ? QStringLiteral("3101") : QString::number(r.Port.toInt());
  } else if (n == QLatin1String("glocell")) {
    s.fGloCellAuth.AccessURL = S[1];
    s.fGloCellAuth.AuthToken = S[2];
  } else if (n == QLatin1String("innervation")) {
    RInnerAuth& a = s.fInnerAuth;
    a.pos = paymentdevices::Get_TJ_POS();
    a.store = S[11];
    a.chain = S[12];
    a.IntType = S[9];
    a.Merchant_No = S[1];
    a.Terminal = paymentdevices::Get_InnerTerminal();
    a.Host_PORT = r.Port.isNull() ? QString() : QString::number(r.Port.toInt());
    if (a.IntType == QLatin1String("Interswitch")) a.Host_IP = RegistryText("Integration", "Interswitch_PORT");
    else if (r.Ip == QLatin1String("local")) a.Host_IP = LocalIp();
    else a.Host_IP = r.Ip;
    a.Log = IntegrationFlag(S[2]);
    a.TenderDefault = IntegrationFlag(S[4]);
    a.OverrideRPrompt = IntegrationFlag(S[5]);
    bool ok = false;
    const int timeOut = S[8].trimmed().toInt(&ok);
    a.TimeOut = ok ? timeOut : kInnerTimeOut;
    s.fInnerTActie = paymentdevices::Get_InnerTerminal_Active();
    a.TestMode = paymentdevices::Get_InnerTerminal_TestMode();
  }
  return true;
}

void TIntegrationRegistry::ReadAll() {
  RIntegrationState& s = fState;
  s.fCaseInventoryUpdate = false;
  const std::pair<const char*, bool*> flags[] = {
      {"caselot", &s.fCaseLotActive},
      {"q2b", &s.fQ2BActive},
      {"firs_nigeria", &s.FIRS_Active},
      {"zar_zambia", &s.ZAR_Active},
      {"innervation", &s.fInnerGActie},
      {"onlineorder", &s.fOnlineOrderActive},
      {"queltoLoyalty", &s.fLoyaltyActive},
      {"onlinepayment", &s.fOnlinePayActive},
      {"electronicline", &s.fElectroniclineActive},
      {"vetroLoyalty", &s.fVetroLoyaltyActive},
      {"infinityLoyalty", &s.fInfinityActive},
      {"cashguard", &s.fCashGuard},
      {"glocell", &s.fGloCell},
      {"fuel_ulvvar", &s.fFuel_Ulvvar_Active},
  };
  for (const auto& [name, flag] : flags) *flag = IsIntegrationActive(QString::fromLatin1(name));
  if (!s.fInnerGActie) s.fInnerTActie = false;
}

namespace integration {

namespace {

bool KnownColumn(const QString& column) {
  static const QStringList fixed = {"INT_IP", "INT_PORT", "INT_ACTIVE", "INT_TOKEN"};
  if (fixed.contains(column)) return true;
  for (int i = 1; i <= kSettings; ++i)
    if (column == QStringLiteral("INT_SETTING%1_NAME").arg(i) || column == QStringLiteral("INT_SETTING%1_VALUE").arg(i))
      return true;
  return false;
}

}  // namespace

namespace {

// The unique key on the upper-cased name (the schema updater's index step makes it).
constexpr const char* kNameKey = "U_INTEGRATION_NAME_UPPER";

// The statement of one row's values, checked before anything is written.
struct RPrepared {
  QString Name;
  QString Assignments;
  QVariantList Params;
};

RPrepared Prepare(const QString& pName, const QList<QPair<QString, QVariant>>& pValues) {
  if (pName.trimmed().isEmpty()) throw platform::Exception("An integration needs a name");
  RPrepared p{pName, QString(), {}};
  for (const auto& [column, value] : pValues) {
    // Only our own column names reach the statement's text.
    if (!KnownColumn(column)) throw platform::Exception("\"" + column + "\" is no column of the integration register");
    p.Assignments += (p.Assignments.isEmpty() ? "" : ", ") + column + " = ?";
    p.Params << value;
  }
  return p;
}

QVariant RowId(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db, "select first 1 INT_ID from INTEGRATION where upper(INT_NAME) = ? order by INT_ID",
                        {pName.toUpper()});
  return q.next() ? q.value(0) : QVariant();
}

void Write(const QSqlDatabase& db, const RPrepared& p) {
  QVariant id = RowId(db, p.Name);
  if (!id.isValid()) {
    id = NextGeneratorValue(QStringLiteral("INTEGRATION"), db);
    try {
      ExecSql(db, "insert into INTEGRATION (INT_ID, INT_NAME) values (?, ?)", {id, p.Name});
    } catch (const EDatabaseError& e) {
      // Another till made the row first: the unique key on the name refused a second one. Its row is the
      // one to write; a unit that cannot see it yet (its snapshot began earlier) has lost a race and runs
      // again whole.
      if (!e.Message().contains(QLatin1String(kNameKey), Qt::CaseInsensitive)) throw;
      id = RowId(db, p.Name);
      if (!id.isValid())
        throw EDatabaseError(QStringLiteral("update conflicts with concurrent update: another till made the "
                                            "integration row \"%1\" meanwhile")
                                 .arg(p.Name));
    }
  }
  if (p.Assignments.isEmpty()) return;
  ExecSql(db, "update INTEGRATION set " + p.Assignments + " where INT_ID = ?", QVariantList(p.Params) << id);
}

}  // namespace

void WriteRow(const QString& pName, const QList<QPair<QString, QVariant>>& pValues) {
  WriteRows({{pName, pValues}});
}

void WriteRows(const QList<RRowWrite>& pRows) {
  QList<RPrepared> prepared;
  for (const RRowWrite& r : pRows) prepared << Prepare(r.Name, r.Values);
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (const RPrepared& p : prepared) Write(db, p);
  });
}

void WriteRowIn(const QSqlDatabase& db, const QString& pName, const QList<QPair<QString, QVariant>>& pValues) {
  Write(db, Prepare(pName, pValues));
}

void StoreFIRSToken(const QString& pToken) {
  WriteRow(QStringLiteral("firs_nigeria"), {{QStringLiteral("INT_TOKEN"), ScrambleAccessCode(pToken)}});
}

void StoreRoomChargeToken(const QString& pToken) {
  WriteRow(QStringLiteral("q2b"), {{QStringLiteral("INT_TOKEN"), pToken}});
}

void StoreLastOrderNo(const QString& pOrderNo) {
  WriteRow(QStringLiteral("onlineorder"), {{QStringLiteral("INT_SETTING3_VALUE"), pOrderNo}});
}

}  // namespace integration
