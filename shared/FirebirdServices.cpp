#include "shared/FirebirdServices.h"

#include <ibase.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include "shared/FDConnection.h"
#include "shared/SetupIni.h"

namespace {


bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// Service parameter buffers: one-byte lengths when attaching, two-byte (little-endian) in an action.
void AddShortString(QByteArray& spb, char tag, const QByteArray& value) {
  spb.append(tag);
  spb.append(char(std::min<qsizetype>(value.size(), 255)));
  spb.append(value.left(255));
}

void AddString(QByteArray& spb, char tag, const QByteArray& value) {
  if (value.size() > 0xFFFF) throw EDatabaseError("The path is too long for the Firebird service");
  spb.append(tag);
  spb.append(char(value.size() & 0xFF));
  spb.append(char((value.size() >> 8) & 0xFF));
  spb.append(value);
}

void AddInt(QByteArray& spb, char tag, quint32 value) {
  spb.append(tag);
  for (int i = 0; i < 4; ++i) spb.append(char((value >> (8 * i)) & 0xFF));
}

// One attachment to a service manager, detached on every path.
class ServiceManager {
public:
  ServiceManager(const QString& service, const DbCredentials& credentials) {
    UseSharedEmbeddedEngine();
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    AddShortString(spb, char(isc_spb_user_name), credentials.User.toUtf8());
    AddShortString(spb, char(isc_spb_password), credentials.Password.toUtf8());
    const QByteArray name = service.toUtf8();
    ISC_STATUS_ARRAY status{};
    if (isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &fHandle,
                           static_cast<unsigned short>(spb.size()), spb.constData())) {
      fHandle = 0;
      throw EDatabaseError(QString("Cannot reach the Firebird service %1: %2").arg(service, FbStatusText(status)));
    }
  }
  ~ServiceManager() {
    if (!fHandle) return;
    ISC_STATUS_ARRAY status{};
    isc_service_detach(status, &fHandle);
  }
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

  // Starts the action and waits until the service has finished; its failure throws with `what` in front.
  void Run(const QByteArray& action, const QString& what) {
    ISC_STATUS_ARRAY status{};
    if (isc_service_start(status, &fHandle, nullptr, static_cast<unsigned short>(action.size()), action.constData()))
      throw EDatabaseError(what + ": " + FbStatusText(status));
    // Read the service's output to its end; the end also carries the service's own failure.
    const char request[] = {char(isc_info_svc_line)};
    for (;;) {
      char buffer[4096];
      if (isc_service_query(status, &fHandle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer))
        throw EDatabaseError(what + ": " + FbStatusText(status));
      if (buffer[0] != char(isc_info_svc_line)) throw EDatabaseError(what + ": the service gave an answer not understood");
      const int length = isc_vax_integer(buffer + 1, 2);
      if (length == 0) break;  // no more lines: the service has ended
    }
    if (Failed(status)) throw EDatabaseError(what + ": " + FbStatusText(status));
  }

  // Starts the action, whose output is the backup itself ("stdout"), and hands it to `write` block by block.
  void Receive(const QByteArray& action, const QString& what, const std::function<void(const char*, int)>& write) {
    ISC_STATUS_ARRAY status{};
    if (isc_service_start(status, &fHandle, nullptr, static_cast<unsigned short>(action.size()), action.constData()))
      throw EDatabaseError(what + ": " + FbStatusText(status));
    const char request[] = {char(isc_info_svc_to_eof)};
    QByteArray buffer(32000, Qt::Uninitialized);
    for (;;) {
      if (isc_service_query(status, &fHandle, nullptr, 0, nullptr, sizeof request, request,
                            static_cast<unsigned short>(buffer.size()), buffer.data()))
        throw EDatabaseError(what + ": " + FbStatusText(status));
      const char* p = buffer.constData();
      if (p[0] != char(isc_info_svc_to_eof)) throw EDatabaseError(what + ": the service gave an answer not understood");
      const int length = isc_vax_integer(p + 1, 2);
      if (length < 0 || length > buffer.size() - 4) throw EDatabaseError(what + ": the service gave an answer not understood");
      if (length > 0) write(p + 3, length);
      if (length == 0 && p[3] != char(isc_info_truncated)) break;
    }
    if (Failed(status)) throw EDatabaseError(what + ": " + FbStatusText(status));
  }

private:
  isc_svc_handle fHandle = 0;
};

}  // namespace

QString FbStatusText(const ISC_STATUS* status) {
  QString text;
  char buffer[1024];
  const ISC_STATUS* vector = status;
  while (fb_interpret(buffer, sizeof buffer, &vector) > 0) {
    if (!text.isEmpty()) text += "; ";
    text += QString::fromLocal8Bit(buffer);
  }
  return text;
}

RFbServiceTarget FbServiceTarget(const QString& database) {
  const QString server = DatabaseServerPart(database);
  // A local file is worked on by the embedded engine, as the store connection opens it.
  return {server.isEmpty() ? QStringLiteral("service_mgr") : server + ":service_mgr", DatabaseLocalPart(database)};
}

void FbBackupDatabase(const QString& database, const QString& backupFile, const DbCredentials& credentials) {
  const RFbServiceTarget target = FbServiceTarget(database);
  if (target.Path.isEmpty() || backupFile.trimmed().isEmpty()) throw EDatabaseError("No database or backup file is given");
  QByteArray action;
  action.append(char(isc_action_svc_backup));
  AddString(action, char(isc_spb_dbname), target.Path.toUtf8());
  AddString(action, char(isc_spb_bkp_file), backupFile.toUtf8());
  ServiceManager manager(target.Service, credentials);
  manager.Run(action, QString("The backup of %1 failed").arg(database));
}

void FbBackupDatabaseToLocalFile(const QString& database, const QString& localFile, const DbCredentials& credentials,
                                 const std::function<void(qint64)>& received) {
  const RFbServiceTarget target = FbServiceTarget(database);
  if (target.Path.isEmpty() || localFile.trimmed().isEmpty()) throw EDatabaseError("No database or backup file is given");
  QFile file(localFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw EDatabaseError(QString("Cannot write the backup file %1: %2").arg(localFile, file.errorString()));
  QByteArray action;
  action.append(char(isc_action_svc_backup));
  AddString(action, char(isc_spb_dbname), target.Path.toUtf8());
  AddString(action, char(isc_spb_bkp_file), QByteArrayLiteral("stdout"));
  qint64 total = 0;
  try {
    ServiceManager manager(target.Service, credentials);
    manager.Receive(action, QString("The backup of %1 failed").arg(database), [&](const char* data, int length) {
      if (file.write(data, length) != length)
        throw EDatabaseError(QString("Cannot write the backup file %1: %2").arg(localFile, file.errorString()));
      total += length;
      if (received) received(total);
    });
    if (!file.flush()) throw EDatabaseError(QString("Cannot write the backup file %1: %2").arg(localFile, file.errorString()));
    file.close();
  } catch (...) {
    file.close();
    file.remove();
    throw;
  }
}

void FbSetForcedWrites(const QString& database, bool on, const DbCredentials& credentials) {
  const RFbServiceTarget target = FbServiceTarget(database);
  QByteArray action;
  action.append(char(isc_action_svc_properties));
  AddString(action, char(isc_spb_dbname), target.Path.toUtf8());
  action.append(char(isc_spb_prp_write_mode));
  action.append(char(on ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async));
  ServiceManager manager(target.Service, credentials);
  manager.Run(action, QString("The write mode of %1 could not be set").arg(database));
}

void FbRestoreDatabase(const QString& backupFile, const QString& database, const DbCredentials& credentials) {
  const RFbServiceTarget target = FbServiceTarget(database);
  if (target.Path.isEmpty() || backupFile.trimmed().isEmpty()) throw EDatabaseError("No database or backup file is given");
  QByteArray action;
  action.append(char(isc_action_svc_restore));
  AddString(action, char(isc_spb_bkp_file), backupFile.toUtf8());
  AddString(action, char(isc_spb_dbname), target.Path.toUtf8());
  // Create only: never overwrite a database that is already there.
  AddInt(action, char(isc_spb_options), isc_spb_res_create);
  ServiceManager manager(target.Service, credentials);
  manager.Run(action, QString("The restore of %1 into %2 failed").arg(backupFile, database));
}
