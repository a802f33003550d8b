/*
 * Moves the integration settings between the INTEGRATION table, the till's file and the registry
 * on one side and the editor's rows on the other. AddIntegrationSteps hooks the work into the
 * editor: the load fills the rows, the ports are checked, and the save builds the column writes of
 * each service and hands them over together, after which the main form reads its flags again.
 * Stored secrets are not loaded into the editor: it gets a placeholder, and the save leaves a
 * secret's value out while that stands. For this the load records which table rows it found, so a
 * save needs a load before it.
 */
#include "pos/settings/IntegrationSettings.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <optional>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "pos/fiscal/PaymentDeviceSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace options {

namespace {

// Number of setting slots handled per row. It sizes both the array in RStored and the column list
// in ReadStored; the card terminal uses all twelve.
constexpr int kSettings = 12;
constexpr const char* kLocalServerPort = "210";
constexpr const char* kInnerPort = "4245";
constexpr const char* kInnerTimeOut = "65000";
constexpr const char* kCashGuardIP = "127.0.0.1";
constexpr const char* kCashGuardPort = "3101";
const char* const kZRAUrl = "http://localhost:8080/zrasandboxvsdc";

// The card terminal's flags.
QString Flag(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
// The load compares with a lower-case "yes", so these two words must stay as they are; the card
// terminal's flags go through Flag and ReadFlag instead.
QString YesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// A row without a Read or Write of its own: its value has to be set by LoadIntegrations and taken
// up by SaveIntegrations, so a new setting needs a line in both.
TOptionRow Held(const char* name) {
  TOptionRow r;
  r.Name = name;
  r.Page = pgIntegration;
  r.Store = TStore::Integration;
  return r;
}

TOptionRow TillFile(const char* name, std::function<QString(TMainForm&)> read,
                    std::function<void(TMainForm&, const TProgramOptions&)> write = nullptr) {
  TOptionRow r;
  r.Name = name;
  r.Page = pgIntegration;
  r.Store = TStore::TerminalFile;
  r.Read = std::move(read);
  r.Write = std::move(write);
  return r;
}

// One INTEGRATION row as read: the settings are S[1] .. S[12].
struct RStored {
  QString Ip;
  QVariant Port;
  bool Active = false;
  QString S[kSettings + 1];
};

// Names match in any case of letters, and of several rows with one name the lowest INT_ID wins. No
// such row gives nullopt, which the load treats differently from a row with empty columns: it
// decides between placeholder and blank for a secret, and between default and stored value
// elsewhere.
std::optional<RStored> ReadStored(const QSqlDatabase& db, const QString& name) {
  QString columns = QStringLiteral("INT_IP, INT_PORT, INT_ACTIVE");
  for (int i = 1; i <= kSettings; ++i) columns += QStringLiteral(", INT_SETTING%1_VALUE").arg(i);
  QSqlQuery q = ExecSql(db, "select first 1 " + columns + " from INTEGRATION where upper(INT_NAME) = ? order by INT_ID",
                        {name.toUpper()});
  if (!q.next()) return std::nullopt;
  RStored r;
  r.Ip = q.value(0).toString();
  r.Port = q.value(1);
  r.Active = !q.value(2).isNull() && q.value(2).toBool();
  // Columns 0 to 2 are IP, port and active flag, so setting 1 sits at column 3 and setting 12 at
  // column 14; S[0] stays empty to let the index be the slot number.
  for (int i = 1; i <= kSettings; ++i) r.S[i] = q.value(2 + i).toString();
  return r;
}

QString PortText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }

// A card-terminal flag as a box reads it; nothing for a text that is no Boolean.
std::optional<bool> ReadFlag(const QString& text) {
  // Flag's "-1" reads as a number other than zero, so true; "0" gives false, and "TRUE" works too.
  // The C locale keeps the result independent of the till's regional settings. An empty or other
  // text gives nullopt, and the load then leaves the box as it was.
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double n = QLocale::c().toDouble(t, &ok);
  if (!ok) return std::nullopt;
  return n != 0;
}

// The row's values as the save writes them, label and value per slot.
class TRowValues {
public:
  // fLoaded tells whether the last load saw a row of this name; the recorded list is lower-case,
  // hence the toLower. Asking the table again here would not do: Changed needs to know what the
  // field started with, not what is stored now.
  TRowValues(const char* name, const TProgramOptions& o)
      : fName(name),
        fLoaded(o.Value(row::IntegrationRowsLoaded).split(',').contains(fName.toLower())) {}
  TRowValues& Slot(int n, const QString& label, const QVariant& value) {
    Label(n, label);
    fValues.append({QStringLiteral("INT_SETTING%1_VALUE").arg(n), value});
    return *this;
  }
  // A secret: the label always, the value only when the field was changed from the placeholder.
  TRowValues& Secret(int n, const QString& label, const QString& field, const QVariant& stored,
                     const char* placeholder = kSecretPlaceholder) {
    // The field is what the editor holds and is compared with the placeholder; stored is what goes
    // to the column. Keeping them apart lets the FIRS password be compared as typed and written
    // scrambled.
    Label(n, label);
    if (Changed(field, placeholder)) fValues.append({QStringLiteral("INT_SETTING%1_VALUE").arg(n), stored});
    return *this;
  }
  // A secret's field differs from what the load put there: the placeholder, or nothing without a row.
  bool Changed(const QString& field, const char* placeholder = kSecretPlaceholder) const {
    // Without a loaded row the field started empty, so an empty field is unchanged and "abc" is a
    // change. With a loaded row an empty field differs from the placeholder and counts as a
    // change, which clears the stored secret.
    return field != QLatin1String(placeholder) && (fLoaded || !field.isEmpty());
  }
  TRowValues& Label(int n, const QString& label) {
    fValues.append({QStringLiteral("INT_SETTING%1_NAME").arg(n), label});
    return *this;
  }
  TRowValues& Column(const char* column, const QVariant& value) {
    fValues.append({QString::fromLatin1(column), value});
    return *this;
  }
  TRowValues& Active(bool on) { return Column("INT_ACTIVE", on); }
  integration::RRowWrite Row() const { return {fName, fValues}; }

private:
  QString fName;
  bool fLoaded;
  QList<QPair<QString, QVariant>> fValues;
};

// A port field as INT_PORT keeps it: null when blank. The check has passed, so the text is a number.
QVariant StoredPort(const QString& text) {
  // A blank becomes a null of type Int, not 0, which PortText turns back into an empty text at the
  // next load.
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant(QMetaType(QMetaType::Int));
  return QVariant(t.toInt());
}

QString CashBackLimitText(const QString& text) {
  // The text is kept as typed, apart from outer spaces, when it parses as an amount; any other is
  // stored as "0" instead of refusing the save.
  const QString t = text.trimmed();
  return platform::Currency::Parse(t) ? t : QStringLiteral("0");
}

QString Message(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

// SaveIntegrations builds its rows in this same order, block by block; the two have to be changed
// together.
QStringList IntegrationSaveOrder() {
  return {"localserver", "caselot",         "onlineorder", "queltoLoyalty", "onlinepayment",
          "electronicline", "vetroLoyalty", "fuel_ulvvar", "infinityLoyalty", "q2b",
          "firs_nigeria", "zar_zambia",     "cashguard",   "glocell",       "innervation"};
}

// The first entry is also the load's default when no type is stored, and "Interswitch" is compared
// by exact spelling in the load and before the stores, so neither order nor text can change
// freely.
QStringList InnerIntegrationTypes() { return {"Sureswipe", "Interswitch", "Transaction Junction"}; }

int EFTTimeOut(const QString& pText) {
  bool ok = false;
  // An empty text or one that is no whole number gives 65000. "4999" becomes 30000, not the lower
  // limit; 5000 and 12000000 pass unchanged; 12000001 falls back to 65000. The limits are checked
  // on 64 bits, so the cast to int cannot overflow.
  const qlonglong n = pText.trimmed().toLongLong(&ok);
  if (!ok) return 65000;
  if (n < 5000) return 30000;
  if (n > 12000000) return 65000;
  return int(n);
}

QList<TOptionRow> IntegrationPageRows() {
  QList<TOptionRow> rows;
  for (const char* name :
       {row::LocalStaticIP, row::LocalIP, row::LocalPort, row::CaselotActive, row::CaselotUser, row::CaselotKey,
        row::CaselotLastOrder, row::CaselotInventory, row::OnlineActive, row::OnlineUser, row::OnlineKey,
        row::OnlineLastOrder, row::OnlineInventory, row::LoyaltyActive, row::LoyaltyBranch, row::LoyaltyKey,
        row::OnlinePayActive, row::OnlinePayKey, row::OnlinePaySerial, row::ElectroActive, row::ElectroToken,
        row::VetroActive, row::VetroStore, row::VetroUser, row::VetroPassword, row::VetroToken, row::InfinityActive,
        row::InfinityMerchant, row::InfinityStore, row::InfinityUser, row::InfinityPassword, row::Q2BActive,
        row::Q2BUser, row::Q2BPassword, row::Q2BVenue, row::FIRSActive, row::FIRSUser, row::FIRSPassword,
        row::FIRSClientId, row::FIRSClientSecret, row::FIRSTin, row::FIRSPlace, row::FIRSLive, row::ZRAActive,
        row::ZRATpin, row::ZRABranch, row::ZRADevice, row::ZRAUrl, row::ZRASdcId, row::CashGuardActive,
        row::CashGuardIP, row::CashGuardPort, row::GloCellActive, row::GloCellUrl, row::GloCellKey, row::InnerActive,
        row::InnerType, row::InnerMerchant, row::InnerLog, row::InnerStaticIP, row::InnerTenderDefault,
        row::InnerOverride, row::InnerCashBack, row::InnerCashBackLimit, row::InnerTimeOut, row::InnerStore,
        row::InnerChain, row::InnerPort, row::FuelActive, row::FuelIP, row::FuelPort, row::IntegrationRowsLoaded})
    rows << Held(name);

  // These three live in the registry, not in the table. InnerHost's key holds the Interswitch
  // port, while for other services the load puts the table's IP into the same row.
  rows << RegistryRow(row::Q2BDescription, pgIntegration, "Integration", "Q2BDescription")
       << RegistryRow(row::FIRSDevice, pgIntegration, "FIRS", "Device")
       << RegistryRow(row::InnerHost, pgIntegration, "Integration", "Interswitch_PORT");

  // This till's keys: the five of the card terminal go out in one write.
  rows << TillFile(row::InnerTerminal, [](TMainForm&) { return paymentdevices::Get_InnerTerminal(); },
                   [](TMainForm&, const TProgramOptions& o) {
                     // All five keys are passed here, so the four rows that follow have no Write;
                     // giving one its own would store its key twice.
                     paymentdevices::Set_InnerTerminal(o.Value(row::InnerTerminal), o.Value(row::InnerPos),
                                                       o.Bool(row::InnerTerminalActive), o.Bool(row::InnerTestMode),
                                                       o.Bool(row::InnerCashBackDefault));
                   })
       << TillFile(row::InnerPos, [](TMainForm&) { return paymentdevices::Get_TJ_POS(); })
       << TillFile(row::InnerTerminalActive, [](TMainForm&) { return OptionBool(paymentdevices::Get_InnerTerminal_Active()); })
       << TillFile(row::InnerTestMode, [](TMainForm&) { return OptionBool(paymentdevices::Get_InnerTerminal_TestMode()); })
       << TillFile(row::InnerCashBackDefault, [](TMainForm&) { return OptionBool(paymentdevices::Get_InnerCashBackDefault()); })
       << TillFile(row::CashGuardDisable, [](TMainForm&) { return OptionBool(!paymentdevices::Is_CashGuard_Terminal_Active()); },
                   [](TMainForm&, const TProgramOptions& o) {
                     // The till's file keeps "active" while the row means "disable", so the value
                     // is turned round on reading and on writing.
                     paymentdevices::Set_CashGuard_Terminal_Active(!o.Bool(row::CashGuardDisable));
                   })
       << TillFile(row::CashGuardOverpay, [](TMainForm&) { return OptionBool(paymentdevices::Is_CashGuard_Overpay_Active()); },
                   [](TMainForm&, const TProgramOptions& o) {
                     paymentdevices::Set_CashGuard_Terminal_OverPay(o.Bool(row::CashGuardOverpay));
                   });
  return rows;
}

void LoadIntegrations(TMainForm& m, TProgramOptions& o) {
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  QStringList found;
  QSqlQuery names = ExecSql(db, "select INT_NAME from INTEGRATION");
  while (names.next()) found << names.value(0).toString().toLower();
  // Kept as a row of its own for TRowValues at the save: it tells a secret field that started as a
  // placeholder from one that started blank. With the rows "q2b" and "Glocell" present it holds
  // "q2b,glocell".
  o.SetValue(row::IntegrationRowsLoaded, found.join(','));
  const auto set = [&o](const char* name, const QString& value) { o.SetValue(name, value); };
  // Depends on the row alone: a row whose secret column is empty shows the placeholder too, since
  // the stored text is not looked at.
  const auto secret = [](bool found) { return found ? QString(kSecretPlaceholder) : QString(); };

  // Local server.
  if (const auto r = ReadStored(db, "localserver")) {
    // Without a fixed IP the field shows the machine's current address, not the stored one.
    const bool fixed = r->S[3] == QLatin1String("yes");
    o.SetBool(row::LocalStaticIP, fixed);
    set(row::LocalIP, fixed ? r->Ip : m.LocalIp());
    set(row::LocalPort, PortText(r->Port));
  } else {
    o.SetBool(row::LocalStaticIP, false);
    set(row::LocalPort, kLocalServerPort);
    set(row::LocalIP, m.LocalIp());
  }

  // The two marketplace rows; "Last Order No:" shows the row's own number, or the till's while there is none.
  const struct {
    const char *name, *active, *user, *key, *lastOrder, *inventory;
  } markets[] = {{"caselot", row::CaselotActive, row::CaselotUser, row::CaselotKey, row::CaselotLastOrder,
                  row::CaselotInventory},
                 {"onlineorder", row::OnlineActive, row::OnlineUser, row::OnlineKey, row::OnlineLastOrder,
                  row::OnlineInventory}};
  for (const auto& mk : markets) {
    const auto r = ReadStored(db, mk.name);
    set(mk.user, r ? r->S[1] : QString());
    set(mk.key, secret(r.has_value()));
    o.SetBool(mk.active, r && r->Active);
    o.SetBool(mk.inventory, r && r->S[4] == QLatin1String("yes"));
    set(mk.lastOrder, r ? r->S[3] : m.fCaseLastOrder);
  }

  {
    const auto r = ReadStored(db, "queltoLoyalty");
    set(row::LoyaltyBranch, r ? r->S[1] : QString());
    set(row::LoyaltyKey, secret(r.has_value()));
    o.SetBool(row::LoyaltyActive, r && r->Active);
  }
  {
    const auto r = ReadStored(db, "onlinepayment");
    set(row::OnlinePayKey, secret(r.has_value()));
    set(row::OnlinePaySerial, secret(r.has_value()));
    o.SetBool(row::OnlinePayActive, r && r->Active);
  }
  {
    const auto r = ReadStored(db, "electronicline");
    set(row::ElectroToken, secret(r.has_value()));
    o.SetBool(row::ElectroActive, r && r->Active);
  }
  {
    const auto r = ReadStored(db, "vetroLoyalty");
    set(row::VetroStore, r ? r->S[1] : QString());
    set(row::VetroUser, r ? r->S[2] : QString());
    set(row::VetroPassword, secret(r.has_value()));
    set(row::VetroToken, secret(r.has_value()));
    o.SetBool(row::VetroActive, r && r->Active);
  }
  {
    const auto r = ReadStored(db, "fuel_ulvvar");
    set(row::FuelIP, r ? r->S[1] : QString());
    set(row::FuelPort, r ? r->S[2] : QString());
    o.SetBool(row::FuelActive, r && r->Active);
  }
  {
    const auto r = ReadStored(db, "infinityLoyalty");
    set(row::InfinityMerchant, r ? r->S[1] : QString());
    set(row::InfinityStore, r ? r->S[2] : QString());
    set(row::InfinityUser, r ? r->S[3] : QString());
    set(row::InfinityPassword, secret(r.has_value()));
    o.SetBool(row::InfinityActive, r && r->Active);
  }
  if (const auto r = ReadStored(db, "q2b")) {
    set(row::Q2BUser, r->S[1]);
    set(row::Q2BPassword, kSecretPlaceholder);
    set(row::Q2BVenue, r->S[3]);
    o.SetBool(row::Q2BActive, r->Active);
  }
  {
    const auto r = ReadStored(db, "firs_nigeria");
    set(row::FIRSUser, r ? r->S[1] : QString());
    o.SetBool(row::FIRSActive, r && r->Active);
    if (r) {
      set(row::FIRSPassword, kSecretPlaceholder);
      set(row::FIRSClientId, kFIRSClientIdPlaceholder);
      set(row::FIRSClientSecret, kFIRSClientSecretPlaceholder);
      set(row::FIRSTin, r->S[5]);
      set(row::FIRSPlace, r->S[6]);
    }
    // Shown from the main form, not from the table, and turned round: live is the opposite of
    // DevMode. The save step sets it back the same way.
    o.SetBool(row::FIRSLive, !m.FIRS_Auth.DevMode);
  }
  {
    set(row::ZRAUrl, kZRAUrl);
    // The default URL is already in place, so a missing row leaves it; a row replaces it even with
    // an empty text.
    const auto r = ReadStored(db, "zar_zambia");
    o.SetBool(row::ZRAActive, r && r->Active);
    if (r) {
      set(row::ZRATpin, r->S[1]);
      set(row::ZRABranch, r->S[2]);
      set(row::ZRADevice, r->S[3]);
      set(row::ZRAUrl, r->S[4]);
      set(row::ZRASdcId, r->S[5]);
    }
  }
  {
    const auto r = ReadStored(db, "cashguard");
    if (r) {
      o.SetBool(row::CashGuardActive, r->Active);
      set(row::CashGuardIP, r->Ip);
      set(row::CashGuardPort, PortText(r->Port));
    } else {
      o.SetBool(row::CashGuardActive, m.fCashGuard);
    }
    if (o.Value(row::CashGuardIP).isEmpty()) set(row::CashGuardIP, kCashGuardIP);
    if (o.Value(row::CashGuardPort).isEmpty()) set(row::CashGuardPort, kCashGuardPort);
  }
  {
    const auto r = ReadStored(db, "glocell");
    o.SetBool(row::GloCellActive, r ? r->Active : m.fGloCell);
    set(row::GloCellUrl, r ? r->S[1] : QString());
    set(row::GloCellKey, secret(r.has_value()));
  }

  // The card terminal; without a row its tab keeps its design values.
  set(row::InnerType, InnerIntegrationTypes().first());
  set(row::InnerTimeOut, kInnerTimeOut);
  set(row::InnerPort, kInnerPort);
  if (const auto r = ReadStored(db, "innervation")) {
    const QString type = r->S[9].isEmpty() ? InnerIntegrationTypes().first() : r->S[9];
    set(row::InnerType, type);
    set(row::InnerMerchant, r->S[1]);
    o.SetBool(row::InnerActive, r->Active);
    const std::pair<const char*, int> flags[] = {{row::InnerLog, 2},
                                                 {row::InnerStaticIP, 3},
                                                 {row::InnerTenderDefault, 4},
                                                 {row::InnerOverride, 5},
                                                 {row::InnerCashBack, 6}};
    for (const auto& [name, slot] : flags)
      if (const auto on = ReadFlag(r->S[slot])) o.SetBool(name, *on);
    set(row::InnerCashBackLimit, r->S[7]);
    set(row::InnerStore, r->S[11]);
    set(row::InnerChain, r->S[12]);
    set(row::InnerTimeOut, r->S[8].isEmpty() ? QString(kInnerTimeOut) : r->S[8]);
    const QString port = PortText(r->Port);
    set(row::InnerPort, port.isEmpty() ? QString(kInnerPort) : port);
    // For Interswitch the row keeps the port read from the registry; the other services show the
    // stored IP. Either way a blank becomes "local", the same word the save stores when no static
    // IP is set.
    if (type != QLatin1String("Interswitch")) set(row::InnerHost, r->Ip);
    if (o.Value(row::InnerHost).isEmpty()) set(row::InnerHost, QStringLiteral("local"));
  } else {
    // Without a card terminal row the five till-file values are blanked and switched off, whatever
    // their Read gave.
    for (const char* name : {row::InnerTerminal, row::InnerPos})
      set(name, QString());
    for (const char* name : {row::InnerTerminalActive, row::InnerTestMode, row::InnerCashBackDefault})
      o.SetBool(name, false);
  }
}

std::optional<TRefusal> CheckIntegrationPorts(TProgramOptions& o) {
  // A blank local port is replaced by 210 in the model itself, so the test for blanks below never
  // meets it.
  if (o.Value(row::LocalPort).trimmed().isEmpty()) o.SetValue(row::LocalPort, kLocalServerPort);
  const struct {
    const char* name;
    const char* message;
  } ports[] = {{row::LocalPort, "The local server's \"PORT:\" must be a whole number"},
               {row::CashGuardPort, "The Cash Guard \"Port\" must be a whole number"},
               {row::InnerPort, "The integrated payment port beside \"Host IP\" must be a whole number"}};
  for (const auto& p : ports) {
    const QString text = o.Value(p.name).trimmed();
    // Blank cash guard and card terminal ports pass: StoredPort makes them null, and the next load
    // shows 3101 and 4245.
    if (p.name != row::LocalPort && text.isEmpty()) continue;
    if (!IsIntegerText(text)) return TRefusal{p.message, pgIntegration, p.name};
  }
  return std::nullopt;
}

// Collects what is to be written first and touches the table only in the last line, so an
// exception while the rows are built leaves the table as it was.
void SaveIntegrations(TMainForm&, const TProgramOptions& o) {
  const auto v = [&o](const char* name) { return o.Value(name); };
  QList<integration::RRowWrite> rows;

  {
    TRowValues r("localserver", o);
    const bool fixed = o.Bool(row::LocalStaticIP);
    r.Slot(3, "SavedIP", YesNo(fixed));
    // Only a fixed address is stored; otherwise the column is left out of the write, because the
    // field holds the machine's own address.
    if (fixed) r.Column("INT_IP", v(row::LocalIP));
    r.Column("INT_PORT", StoredPort(v(row::LocalPort)));
    rows << r.Row();
  }
  {
    TRowValues r("caselot", o);
    // For the last order number only the label is written: SetLastOrderNo keeps the value, and the
    // number shown at the load may be outdated by the time of the save.
    r.Slot(1, "Username", v(row::CaselotUser))
        .Secret(2, "AuthKey", v(row::CaselotKey), v(row::CaselotKey))
        .Label(3, "LastOrderNo")
        .Slot(4, "RealtimeInventory", YesNo(o.Bool(row::CaselotInventory)))
        .Active(o.Bool(row::CaselotActive));
    rows << r.Row();
  }
  {
    TRowValues r("onlineorder", o);
    r.Slot(1, "Username", v(row::OnlineUser))
        .Secret(2, "AuthKey", v(row::OnlineKey), v(row::OnlineKey))
        .Label(3, "LastOrderNo")
        .Slot(4, "RealtimeInventory", QStringLiteral("no"))
        .Active(o.Bool(row::OnlineActive));
    rows << r.Row();
  }
  {
    TRowValues r("queltoLoyalty", o);
    r.Slot(1, "Username", v(row::LoyaltyBranch))
        .Secret(2, "AuthKey", v(row::LoyaltyKey), v(row::LoyaltyKey))
        .Active(o.Bool(row::LoyaltyActive));
    rows << r.Row();
  }
  {
    TRowValues r("onlinepayment", o);
    r.Secret(1, "token", v(row::OnlinePayKey), v(row::OnlinePayKey));
    const QString serial = v(row::OnlinePaySerial);
    // The kind and the serial's slot follow the serial; an unchanged serial leaves all three as stored.
    if (r.Changed(serial)) {
      const bool has = !serial.trimmed().isEmpty();
      r.Slot(2, "onlinetype", has ? QStringLiteral("addpay") : QString())
          .Slot(3, has ? QStringLiteral("terminal") : QString(), has ? serial : QString());
    } else {
      r.Label(2, "onlinetype");
    }
    r.Active(o.Bool(row::OnlinePayActive));
    rows << r.Row();
  }
  {
    TRowValues r("electronicline", o);
    r.Secret(1, "token", v(row::ElectroToken), v(row::ElectroToken)).Active(o.Bool(row::ElectroActive));
    rows << r.Row();
  }
  {
    TRowValues r("vetroLoyalty", o);
    r.Slot(1, "Store", v(row::VetroStore))
        .Slot(2, "Username", v(row::VetroUser))
        .Secret(3, "Password", v(row::VetroPassword), v(row::VetroPassword))
        .Secret(4, "Token", v(row::VetroToken), v(row::VetroToken))
        .Active(o.Bool(row::VetroActive));
    rows << r.Row();
  }
  {
    TRowValues r("fuel_ulvvar", o);
    r.Slot(1, "ip", v(row::FuelIP)).Slot(2, "port", v(row::FuelPort)).Active(o.Bool(row::FuelActive));
    rows << r.Row();
  }
  {
    TRowValues r("infinityLoyalty", o);
    r.Slot(1, "Merchant", v(row::InfinityMerchant))
        .Slot(2, "Store", v(row::InfinityStore))
        .Slot(3, "Username", v(row::InfinityUser))
        .Secret(4, "Password", v(row::InfinityPassword), v(row::InfinityPassword))
        .Active(o.Bool(row::InfinityActive));
    rows << r.Row();
  }
  {
    TRowValues r("q2b", o);
    r.Slot(1, "Username", v(row::Q2BUser))
        .Secret(2, "Password", v(row::Q2BPassword), v(row::Q2BPassword))
        .Slot(3, "Venue", v(row::Q2BVenue))
        .Active(o.Bool(row::Q2BActive));
    rows << r.Row();
  }
  {
    TRowValues r("firs_nigeria", o);
    const QString password = v(row::FIRSPassword);
    // The password is scrambled only when it is new and not empty; an untouched placeholder is
    // left out by Secret. The client id and client secret have placeholders of their own, which
    // must be the ones the load puts in, or an untouched field would look changed and overwrite
    // the stored value.
    r.Slot(1, "UN", v(row::FIRSUser))
        .Secret(2, "PW", password, r.Changed(password) && !password.isEmpty() ? ScrambleAccessCode(password) : QString())
        .Secret(3, "CI", v(row::FIRSClientId), v(row::FIRSClientId), kFIRSClientIdPlaceholder)
        .Secret(4, "CIS", v(row::FIRSClientSecret), v(row::FIRSClientSecret), kFIRSClientSecretPlaceholder)
        .Slot(5, "TV", v(row::FIRSTin))
        .Slot(6, "BP", v(row::FIRSPlace))
        .Active(o.Bool(row::FIRSActive));
    rows << r.Row();
  }
  {
    TRowValues r("zar_zambia", o);
    r.Slot(1, "TPIN", v(row::ZRATpin))
        .Slot(2, "BRANCH", v(row::ZRABranch))
        .Slot(3, "DEVICE", v(row::ZRADevice))
        .Slot(4, "URL", v(row::ZRAUrl))
        .Slot(5, "SDCID", v(row::ZRASdcId))
        .Active(o.Bool(row::ZRAActive));
    rows << r.Row();
  }
  {
    TRowValues r("cashguard", o);
    r.Active(o.Bool(row::CashGuardActive))
        .Column("INT_IP", v(row::CashGuardIP).trimmed())
        .Column("INT_PORT", StoredPort(v(row::CashGuardPort)));
    rows << r.Row();
  }
  {
    TRowValues r("glocell", o);
    r.Slot(1, "url", v(row::GloCellUrl))
        .Secret(2, "key", v(row::GloCellKey), v(row::GloCellKey))
        .Active(o.Bool(row::GloCellActive));
    rows << r.Row();
  }
  {
    TRowValues r("innervation", o);
    const bool fixed = o.Bool(row::InnerStaticIP);
    // The limit and the timeout are adjusted on the way, so the stored text can differ from the
    // typed one: a timeout of "3000" is stored as "30000". The host is stored only with a static
    // IP, otherwise "local" takes its place.
    r.Slot(1, "Merchant", v(row::InnerMerchant))
        .Active(o.Bool(row::InnerActive))
        .Slot(2, "LogFile", Flag(o.Bool(row::InnerLog)))
        .Slot(3, "StaticIP", Flag(fixed))
        .Slot(4, "Tender default", Flag(o.Bool(row::InnerTenderDefault)))
        .Slot(5, "Override receipt prompt", Flag(o.Bool(row::InnerOverride)))
        .Slot(6, "Enable Cash Back", Flag(o.Bool(row::InnerCashBack)))
        .Slot(7, "Cash Back Limit", CashBackLimitText(v(row::InnerCashBackLimit)))
        .Slot(8, "Timeout", QString::number(EFTTimeOut(v(row::InnerTimeOut))))
        .Slot(9, "IntegrationName", v(row::InnerType))
        .Slot(10, "pos", v(row::InnerPos))
        .Slot(11, "store", v(row::InnerStore))
        .Slot(12, "chain", v(row::InnerChain))
        .Column("INT_PORT", StoredPort(v(row::InnerPort)))
        .Column("INT_IP", fixed ? v(row::InnerHost) : QStringLiteral("local"));
    rows << r.Row();
  }
  integration::WriteRows(rows);
}

void AddIntegrationSteps(TProgramOptions& options) {
  options.AfterLoad.append([](TMainForm& m, TProgramOptions& o) { LoadIntegrations(m, o); });
  options.PageChecks.append([](TMainForm&, TProgramOptions& o) { return CheckIntegrationPorts(o); });
  options.BeforeStores.append([](TMainForm&, TProgramOptions& o) {
    // "Host IP" holds the Interswitch terminal's port only while that service is chosen; another
    // service's address (or "local") is no port for it.
    if (o.Value(row::InnerType) != QLatin1String("Interswitch")) o.Unwritten.insert(row::InnerHost);
  });
  // Turns exceptions into a refusal the editor can show. Saving and reading back have separate
  // handlers because the outcome differs: after the first failure the user is told to save again,
  // after the second the settings are stored and only this till has not taken them up.
  options.PageStores.append([](TMainForm& m, TProgramOptions& o) -> std::optional<TRefusal> {
    try {
      SaveIntegrations(m, o);
    } catch (const std::exception& e) {
      return TRefusal{"The integration settings could not be saved: " + Message(e) +
                          "\nThe other settings were saved. Press \"&Save\" to try again.",
                      pgIntegration, QString()};
    }
    try {
      // The till takes what any till reads at its start: the flags, the records of the services that
      // are on, and the timers of the online orders and the loyalty postings.
      m.ReadIntegrationFlags();
    } catch (const std::exception& e) {
      return TRefusal{"The integration settings were saved, but this till could not read them back: " + Message(e) +
                          "\nRestart the program to use them.",
                      pgIntegration, QString()};
    }
    // Set after the read back, so the editor's values stand whatever the read put into FIRS_Auth.
    m.FIRS_Auth.BDevice = o.Value(row::FIRSDevice);
    m.FIRS_Auth.DevMode = !o.Bool(row::FIRSLive);
    m.ZAR_Auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
    return std::nullopt;
  });
}

// The till's number changes in any case, the table only when the row exists, so no row is created
// just for a number. Slot 3 is what the load shows as the last order number of the two
// marketplaces.
void SetLastOrderNo(TMainForm& m, const QString& pIntegration, const QString& pOrderNo) {
  m.fCaseLastOrder = pOrderNo;
  if (!ReadStored(dmDBConnection->QueltoDBConnection.Db(), pIntegration)) return;
  integration::WriteRow(pIntegration, {{QStringLiteral("INT_SETTING3_VALUE"), pOrderNo}});
}

}  // namespace options
