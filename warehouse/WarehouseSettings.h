#pragma once
// settings.ini of the warehouse app's documents folder: every accessor opens the file, reads or writes
// its keys and closes it again, with the defaults applied on reading.

#include <QtCore/QString>

namespace warehouse {

// The default hosts and pages; settings of the build, not of the user.
QString DefaultCloudHost();
QString MakerHomePage();    // the maker's site; "/Privacy/", "/Terms-of-Use/", "/Quelto-Vosk/" below it
QString CloudPortalPage();  // the cloud service's online portal

struct RAppSettings {
  bool PrintWhenAdd = false, GRV = false, QuantityAsk = false, SavedIP = false;
  QString GRVVAT;
};

struct RServerSettings {
  QString IP, PORT, IP_Vosk, PORT_Vosk;
};

struct RTerminalSettings {
  QString MoveKey, MoveDevice, MoveAddress;
};

class TWarehouseSettings {
public:
  explicit TWarehouseSettings(QString fileName) : fFileName(std::move(fileName)) {}
  const QString& FileName() const { return fFileName; }

  int GetUserID() const;
  QString GetUserName() const;
  // "Main Store" when the name is missing or blank.
  QString GetLocation() const;
  QString GetLocationName() const;  // as written, for the settings page
  void SaveLocation(const QString& pLocation);
  QString GetWarehouseSyncID() const;
  QString GetWarehouseName() const;
  bool GetVoskSync() const;
  bool GetPOSSync() const;
  bool GetRealTimeSync() const;
  bool GetAskReference() const;
  bool GetPrinterActive() const;
  // The client password the local server's client check takes; the shipped one unless the store set its
  // own. Never logged or shown.
  QString GetLocalServerPassword() const;
  QString GetPrinterTarget() const;
  QString GetPrinterName() const;
  void SetVoskSync(bool on);
  void SetPOSSync(bool on);
  // Both sync switches in one write.
  void SetSync(bool vosk, bool pos);
  void SetRealTimeSync(bool on);
  void SetAskReference(bool on);
  void SetPrinterActive(bool on);
  void SaveLocalUser(const QString& pName, int pUserID);
  void SaveWarehouse(const QString& pName, const QString& pSyncID);

  RAppSettings ReadAppSettings() const;
  void WriteAppSettings(const RAppSettings& s);
  RServerSettings ReadServerSettings() const;
  // IP only when `withIP`.
  void WriteServerSettings(const RServerSettings& s, bool withIP);
  // The payment-terminal key is kept scrambled; a plain value left by an older version is still read.
  RTerminalSettings ReadTerminalSettings() const;
  void WriteTerminalSettings(const RTerminalSettings& s);

private:
  QString fFileName;
};

// The device's own IPv4 address; "127.0.0.1" when it has none.
QString GetLocalIP();

}  // namespace warehouse
