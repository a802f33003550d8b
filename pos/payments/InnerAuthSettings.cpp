/*
 * Gathers the card-terminal settings from two places: the store-wide integration row in the
 * database and the Innervation section of this till's own settings file. ReadInnerAuth reads the
 * row first, lays the till's terminal, TJ_POS and test mode over it, and hands the record out only
 * when it is complete.
 */
#include "pos/payments/InnerAuthSettings.h"

#include <QtSql/QSqlQuery>

#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace {

platform::IniFile TillSettings() { return platform::IniFile(settings::TerminalSettingsFileName()); }

}  // namespace

QString Get_InnerTerminal() { return TillSettings().ReadString("Innervation", "Terminal", ""); }
QString Get_TJ_POS() { return TillSettings().ReadString("Innervation", "TJ_POS", ""); }
bool Get_InnerTerminal_Active() { return TillSettings().ReadBool("Innervation", "Terminal_Active", false); }
bool Get_InnerTerminal_TestMode() { return TillSettings().ReadBool("Innervation", "Terminal_TestMode", false); }

bool InnerSettingBool(const QString& pText) {
  const QString text = pText.trimmed();
  if (text.compare("true", Qt::CaseInsensitive) == 0) return true;
  bool number = false;
  const qlonglong value = text.toLongLong(&number);
  // Any whole number but 0 is true, so "1" and "-1" both are; "yes" and "1.5" do not parse and
  // give false.
  return number && value != 0;
}

bool ReadInnerAuth(const QSqlDatabase& pDb, const QString& pInterswitchPort, RInnerAuth& pAuth,
                   bool& pTerminalActive) {
  QSqlQuery q = ExecSql(pDb,
      "select INT_ACTIVE, INT_IP, INT_PORT, INT_SETTING1_VALUE, INT_SETTING2_VALUE, INT_SETTING4_VALUE, "
      "INT_SETTING5_VALUE, INT_SETTING6_VALUE, INT_SETTING7_VALUE, INT_SETTING8_VALUE, INT_SETTING9_VALUE, "
      "INT_SETTING11_VALUE, INT_SETTING12_VALUE from INTEGRATION where INT_NAME = ?",
      {QStringLiteral("innervation")});
  if (!q.next() || !q.value(0).toBool()) return false;
  // The index is the position in the select list, not the setting's number: column 10 is
  // INT_SETTING9_VALUE. Adding a field in the middle would shift all later ones.
  const auto text = [&](int column) { return q.value(column).toString(); };
  // Working on a copy keeps values of pAuth that are not set here.
  RInnerAuth a = pAuth;
  a.IntType = text(10);
  a.Merchant_No = text(3);
  a.Terminal = Get_InnerTerminal();
  a.Host_PORT = q.value(2).isNull() ? QString() : text(2);
  a.Host_IP = text(1);
  // For Interswitch the serial port takes the address's place, even if the row says "local".
  if (a.IntType == "Interswitch") a.Host_IP = pInterswitchPort;
  else if (a.Host_IP.trimmed().compare("local", Qt::CaseInsensitive) == 0) a.Host_IP = LocalIp();
  a.Log = InnerSettingBool(text(4));
  a.TenderDefault = InnerSettingBool(text(5));
  a.OverrideRPrompt = InnerSettingBool(text(6));
  bool ok = false;
  const int timeOut = text(9).trimmed().toInt(&ok);
  // Only text that is no whole number falls back to 65000; a stored 0 stays 0.
  a.TimeOut = ok ? timeOut : 65000;
  a.pos = Get_TJ_POS();
  a.store = text(11);
  a.chain = text(12);
  a.CashBack = InnerSettingBool(text(7));
  a.CashBackLimit = platform::Currency::Parse(text(8).trimmed()).value_or(platform::Currency());
  a.TestMode = Get_InnerTerminal_TestMode();
  pAuth = a;
  pTerminalActive = Get_InnerTerminal_Active();
  return true;
}
