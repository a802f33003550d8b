#include "pos/core/SettingsFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtNetwork/QTcpSocket>
#include <QtSql/QSqlQuery>

#include "platform/Csv.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/FDConnection.h"
#include "shared/LocalServerEndpoint.h"

namespace settings {

QString TerminalSettingsFileName() { return platform::ProgramFile("files/settings.ini"); }

QString DefaultCloudHost(const QString& systemOwner, bool forceVoskSync) {
  return systemOwner != "norvique" || forceVoskSync ? kMakerCloudHost : kPartnerCloudHost;
}

void EnsureProgramFolders(const QString& programFolder) {
  for (const char* sub : {"temp", "files"}) {
    const QString folder = platform::ResolveNoCase(programFolder + sub);
    if (!QDir().mkpath(folder)) throw platform::Exception("Cannot create " + programFolder + sub + "/");
  }
}

bool EnsureTerminalSettingsFile(const QString& defaultHost) {
  const QString file = TerminalSettingsFileName();
  if (QFileInfo::exists(file)) return true;
  try {
    platform::IniFile ini(file);
    ini.WriteString("server", "ip", defaultHost);
    ini.WriteString("server", "port", kDefaultCloudPort);
    return true;
  } catch (const platform::IniError&) {
    return false;
  }
}

QString CloudServerValue(const QString& ans, const QString& defaultHost) {
  if (ans == "ip") return platform::IniFile(TerminalSettingsFileName()).ReadString("server", "ip", defaultHost);
  if (ans == "port")
    return platform::IniFile(TerminalSettingsFileName()).ReadString("server", "port", kDefaultCloudPort);
  return {};
}

QString AccountingExportFolder(const QString& dataFolder, const QDate& day) {
  return platform::ResolveNoCase(dataFolder + "temp/") + "AccountingExport_" + day.toString("ddMMyyyy");
}

QString PrepareAccountingExport(const QString& dataFolder, const QDate& day, const QString& fileName,
                                bool deleteFolder, QString& failedFolder) {
  failedFolder.clear();
  // A name from a caller may carry folders of its own ("..\x.csv"); the export stays in the day's folder.
  const QString name = QString(fileName).replace('\\', '/').section('/', -1).trimmed();
  const QString folder = AccountingExportFolder(dataFolder, day);
  const QFileInfo info(folder);
  // Emptying goes through no link: a link in the folder's place goes, not what it points to.
  if (deleteFolder && info.isSymLink()) QFile::remove(folder);
  else if (deleteFolder && info.isDir()) QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) {
    failedFolder = folder;
    return {};
  }
  if (name.isEmpty() || name == "." || name == "..") return {};
  return folder + "/" + name;
}

bool IsTcpServiceReachable(const QString& host, int port, int timeoutMs) {
  if (host.trimmed().isEmpty() || port <= 0 || port > 65535) return false;
  QTcpSocket socket;
  socket.connectToHost(host.trimmed(), static_cast<quint16>(port));
  const bool connected = socket.waitForConnected(timeoutMs);
  socket.abort();
  return connected;
}

int WriteCostAboveRetailFile(const QSqlDatabase& db, double perVat, const QString& fileName) {
  const platform::Currency vat = platform::Currency::FromDouble(perVat);
  QString text = "Cost is more than the retail for the following products\n\nCount,Product Name,Cost,Retail,sold per\n";
  int count = 0;
  // The server leaves out the products well inside their retail price (a hundredth is left to the exact test
  // below), so a large store sends only the few it lists. The few are sorted after one pass over the table
  // ("+ 0"): ordered along the key's index, every product would be read through the index as well.
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTNAME, COSTPRICE, RETAILPRICE, UNIT from PRODUCT where coalesce(COSTPRICE, 0) * "
                        "(100 + cast(? as double precision)) > coalesce(RETAILPRICE, 0) * 100 - 1 order by PRODUCTID + 0",
                        {perVat});
  while (q.next()) {
    const platform::Currency cost = platform::Currency::FromVariant(q.value(1));
    const platform::Currency retail = platform::Currency::FromVariant(q.value(2));
    if (cost + cost * vat / 100 <= retail) continue;
    ++count;
    text += QStringList{QString::number(count), platform::CsvField(q.value(0).toString()), cost.ToString(), retail.ToString(),
                        platform::CsvField(q.value(3).toString())}
                .join(',') +
            "\n";
  }
  text += "\ndone\n";
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QSaveFile file(fileName);
  const QByteArray bytes = text.toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw platform::Exception("Cannot write " + fileName + ": " + file.errorString());
  return count;
}

QString LocalServerPassword() { return LocalServerPasswordSetting(); }

}  // namespace settings
