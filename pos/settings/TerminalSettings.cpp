#include "pos/settings/TerminalSettings.h"

#include <QtCore/QTime>
#include <QtCore/QTimer>
#include <memory>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/DMServerConnection.h"
#include "shared/uEncrypt.h"

namespace options {

namespace {

constexpr const char* kTimeFormat = "HH:mm:ss";

// A value the page's own steps read and write.
TOptionRow Held(const char* name, int page) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = TStore::Integration;
  return r;
}

bool On(const QString& v) { return v == QLatin1String("1"); }

}  // namespace

QStringList PriceGroups() { return {"Retail", "PriceGroup1", "PriceGroup2", "PriceGroup3"}; }

QString PriceGroupShown(const QString& stored) {
  const QStringList groups = PriceGroups();
  return groups.indexOf(stored) > 0 ? stored : groups.first();
}

QString DayEndTimeShown(const QString& stored) {
  QTime t = QTime::fromString(stored.trimmed(), QString::fromLatin1(kTimeFormat));
  if (!t.isValid()) t = QTime::fromString(stored.trimmed(), QStringLiteral("H:mm:ss"));
  return (t.isValid() ? t : QTime(23, 0)).toString(QString::fromLatin1(kTimeFormat));
}

QList<TOptionRow> TerminalPageRows() {
  QList<TOptionRow> rows{
      // Page "5. Other...", "General Settings".
      RegistryRow(row::ShowLogIn, pgOther, "General", "LogIn"),
      RegistryRow(row::PriceGroup, pgOther, "CReg", "PriceGroup"),
      RegistryRow("cbFreePrintDLL", pgOther, "CReg", "freePrintDll"),
      RegistryRow("cbAutoLockPOS", pgOther, "CReg", "AutoLockPOS"),
      RegistryRow(row::Frames, pgOther, "TillMode", "frames"),
      RegistryRow("cbInstoreServer", pgOther, "General", "InStoreServer"),
      RegistryRow("cbAutoDetectServer", pgOther, "General", "AutoServerConnect"),
      RegistryRow(row::RoleServer, pgOther, "General", "ServerOrClient"),
      Held(row::RoleClient, pgOther),
      RegistryRow("edtDeviceName", pgOther, "General", "TerminalName"),
      RegistryRow("cbForceVoskSync", pgOther, "CReg", "ForceVoskSync"),
      RegistryRow("cbVoskGlobalSettings", pgOther, "General", "VoskGlobalSettings"),
      RegistryRow("cbManageUsersInVosk", pgOther, "General", "ManageUsersInVosk"),
      RegistryRow(row::AutoSync, pgOther, "General", "AutoSync"),
      RegistryRow(row::RemindSignIn, pgOther, "General", "RemindSignIn"),
      RegistryRow(row::SyncVersion, pgOther, "General", "Vosk_Sync_Version_2"),
      RegistryRow("cbVoskClientSearch", pgOther, "General", "VoskClientSearch"),
      RegistryRow("cbTriggerSyncOnSave", pgOther, "General", "SyncOnSave"),
      RegistryRow("cbPOSGovernPrice", pgOther, "General", "POSGovernPrice"),
      RegistryRow("cbAutoBackup", pgOther, "CReg", "AutoBackup"),
      // Page "1: Company": the bounds of a cell number's length.
      RegistryRow(row::CellLower, pgCompany, "General", "CellLower"),
      RegistryRow(row::CellUpper, pgCompany, "General", "CellUpper"),
      // Tab "Actions": the day-end run.
      RegistryRow("cbSendDaily", pgOther, "General", "SendDaily"),
      RegistryRow(row::SendDailyAt, pgOther, "General", "SendDailyAt"),
      RegistryRow("cbBackupAfterSum", pgOther, "General", "BackupAfterSum"),
      RegistryRow("cbProdSnapShot_Daily", pgOther, "CReg", "ProdSnapShot_Daily"),
      RegistryRow("cbAutoCashup", pgOther, "CReg", "AutoCloseShift"),
      // Tab "Other": the client-invoice exchange (the two folders are rows of the exchange).
      RegistryRow("chbEnableExport", pgOther, "General", "ExportFile"),
      RegistryRow("chbUserToSaveFile", pgOther, "General", "ExportFileUserSave"),
      RegistryRow("chbAutoImport", pgOther, "General", "ImportFileAuto"),
      // Page "6. Client Terminal" (the server path is the editor's own row).
      RegistryRow(row::ClientTerminal, pgClient, "CReg", "ClientTerminal"),
      // Page "7. Integration", tab "FTP Data Dump".
      RegistryRow("cbFTPActive", pgIntegration, "FTPDump", "FTPBrenmoor"),
      RegistryRow("edtFTPBranch", pgIntegration, "FTPDump", "FTPBranch"),
      RegistryRow("edtFTPBranch_Number", pgIntegration, "FTPDump", "FTPBranch_Number"),
      RegistryRow("edtFTPHost", pgIntegration, "FTPDump", "FTPHost"),
      RegistryRow("edtFTPPort", pgIntegration, "FTPDump", "FTPPort"),
      RegistryRow("edtFTPUserName", pgIntegration, "FTPDump", "FTPUserName"),
      RegistryRow(row::FTPPassword, pgIntegration, "FTPDump", "FTPPassword"),
  };
  for (TOptionRow& r : rows) {
    const QString n = r.Name;
    if (n == row::PriceGroup) {
      r.FromStore = PriceGroupShown;
      r.ToStore = PriceGroupShown;
    } else if (n == row::Frames) {
      r.FromStore = [](const QString& v) { return OptionBool(v == QLatin1String("yes")); };
      r.ToStore = [](const QString& v) { return On(v) ? QStringLiteral("yes") : QStringLiteral("no"); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.Frames = On(v) ? QStringLiteral("yes") : QStringLiteral("no"); };
    } else if (n == row::RoleServer) {
      r.FromStore = [](const QString& v) { return OptionBool(v == QLatin1String("server")); };
      r.ToStore = [](const QString& v) { return On(v) ? QStringLiteral("server") : QStringLiteral("client"); };
    } else if (n == row::RemindSignIn) {
      r.Refresh = [](TMainForm& m, const QString& v) { m.gAuto_Sign_In = On(v); };
    } else if (n == row::SyncVersion) {
      // The list holds its entry: "Vosk Sync V2" exactly for "V2".
      r.FromStore = [](const QString& v) { return v == QLatin1String("V2") ? QStringLiteral("Vosk Sync V2") : QStringLiteral("Vosk Sync V1"); };
      r.ToStore = [](const QString& v) { return v == QLatin1String("Vosk Sync V2") ? QStringLiteral("V2") : QStringLiteral("V1"); };
    } else if (n == row::SendDailyAt) {
      r.FromStore = DayEndTimeShown;
      r.ToStore = DayEndTimeShown;
    } else if (n == row::ClientTerminal) {
      r.Refresh = [](TMainForm&, const QString& v) {
        if (dmDBConnection) dmDBConnection->fClient_Terminal = On(v);
      };
    } else if (n == row::FTPPassword) {
      r.FromStore = [](const QString& v) { return v.isEmpty() ? QString() : QString(kFTPPasswordPlaceholder); };
      r.ToStore = [](const QString& v) {
        return v.isEmpty() ? QString() : ScrambleText(v, GeneralScrambleKey(), 0, 5);
      };
    }
  }
  return rows;
}

void AddTerminalSteps(TProgramOptions& options) {
  options.AfterLoad.append([](TMainForm&, TProgramOptions& o) {
    o.SetBool(row::RoleClient, RegReadText(platform::Registry(), "General", "ServerOrClient") == QLatin1String("client"));
  });
  options.BeforeStores.append([](TMainForm&, TProgramOptions& o) {
    // The role is stored only when one of its boxes is ticked.
    if (!o.Bool(row::RoleServer) && !o.Bool(row::RoleClient)) o.Unwritten.insert(row::RoleServer);
    // The stored password stays unless its field was changed.
    if (o.Value(row::FTPPassword) == QLatin1String(kFTPPasswordPlaceholder)) o.Unwritten.insert(row::FTPPassword);
  });
  options.AfterSave.append([](TMainForm& m, TProgramOptions& o) {
    m.fAutoSyncActive = o.Bool(row::AutoSync);
    if (m.fAutoSyncActive) m.Vosk_Sync_Timer->start();
    else m.Vosk_Sync_Timer->stop();
  });
}

QList<RProfileBox> ProfileBoxes(TSetupProfile profile) {
  const bool food = profile == spFoodAndBeverage;
  return {
      {"Show Cost and Profit", false},
      {"Stocktake show cost price", true},
      {"Cancel on Esc (the sale will not be saved)", false},
      {"Set transaction type = All cash sales", true},
      {"Show Product Description", true},
      {"Enable \"Till mode\"", false},
      {"Require password", true},
      {"Show cost price", false},
      {"Global Order Number", true},
      {"Display invoice prompt", true},
      {"Show Taxes on receipt", true},
      {"Print Client Payment Slip", true},
      {"New Sale After Send Order", true},
      {"Client Discount overrides max discount", false},
      {"Invoice for Restaurant", food},
      {"Only enter password once", !food},
      {"Show On Screen Credits", !food},
      {"Show clear items button", food},
      {"Force Waitron Clock Off Before Cashup Print", food},
      {"Allow Negative Sales", !food},
      {"Return to select menu after sale", false},
      {"Prompt Ord/T Number", food},
      {"Show Ord/T Number- On Slip", food},
      {"Enable key pad", food},
      {"Prevent Tip", !food},
      {"Show scan interface", !food},
      {"Show buttons interface", food},
      {"Auto hide button panel", true},
  };
}

int ProfileInterface(TSetupProfile profile) { return profile == spFoodAndBeverage ? 1 : 0; }

QString TestServerConnection(TMainForm& main, const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("server path not set");
  auto server = std::make_unique<TDMServer>();
  DMServer = server.get();
  struct Clear {
    ~Clear() { DMServer = nullptr; }
  } clear;
  main.SetServerPath(path);
  server->fServerPath = main.GetServerPath();
  QString message;
  if (!server->MakeTheConnection(message, true)) return "Error: " + message;
  server->CloseTheConnection();
  return "Connected to Server with DB Version: " + message;
}

}  // namespace options
