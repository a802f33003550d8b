#include "pos/devices/Fingerprint.h"

#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/VendorDrivers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace devices {

int VerifyFinger(const QString& driverSetting, const QList<QByteArray>& templates) {
  DriverLibrary driver(driverSetting);
  if (!driver.Loaded()) throw platform::Exception("fingerprint library not loaded: " + driver.LoadError());
  const auto verify = driver.Resolve<Verify_Finger_t>("Verify_Finger");
  if (!verify) throw platform::Exception("\"Verify_Finger\" function not found");
  std::vector<const uint8_t*> data;
  std::vector<int32_t> sizes;
  for (const QByteArray& t : templates) {
    data.push_back(reinterpret_cast<const uint8_t*>(t.constData()));
    sizes.push_back(int32_t(t.size()));
  }
  int32_t match = -1;
  char message[512] = {};
  const int32_t code = verify(data.data(), sizes.data(), int32_t(templates.size()), &match, message, sizeof message);
  if (code != 0) {
    message[sizeof message - 1] = 0;
    throw platform::Exception(QString("fingerprint reader fault %1: %2").arg(code).arg(QString::fromUtf8(message)));
  }
  // An index the library made up is no match.
  return match >= 0 && match < templates.size() ? match : -1;
}

}  // namespace devices

namespace {

// The enrolled fingers to match: the main form's list, read once; a fresh read without a main form. A
// list that could not be read is read here, and its failure reaches the caller.
QList<TMainForm::RFinger> EnrolledFingers() {
  if (!MainForm) return TMainForm::ReadActiveFingers();
  if (!MainForm->fFingersLoaded) {
    MainForm->fingerDataset = TMainForm::ReadActiveFingers();
    MainForm->fFingersLoaded = true;
  }
  return MainForm->fingerDataset;
}

}  // namespace

bool VerifyUserFinger(int& pUserID, QString& pUserType, const QString& filter) {
  pUserID = 0;
  pUserType.clear();
  const QList<TMainForm::RFinger> enrolled = EnrolledFingers();
  // Only fingers of active owners take part: a user switched off since the list was read no longer
  // matches. Clients have no active flag of their own here.
  const bool users = filter.compare("user", Qt::CaseInsensitive) == 0;
  QSet<int> activeUsers;
  if (users) {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select USERID from USERS where UACTIVE = true");
    while (q.next()) activeUsers.insert(q.value(0).toInt());
  }
  QList<int> owners;
  QStringList kinds;
  QList<QByteArray> templates;
  for (const TMainForm::RFinger& f : enrolled) {
    if (f.UserType.compare(filter, Qt::CaseInsensitive) != 0) continue;
    if (users && !activeUsers.contains(f.UserID)) continue;
    owners.append(f.UserID);
    kinds.append(f.UserType);
    templates.append(f.Finger);
  }
  int match = -1;
  try {
    platform::Registry reg;
    match = devices::VerifyFinger(reg.ReadString(devices::kFingerprintDriverSection, devices::kFingerprintDriverValue,
                                                 devices::kFingerprintDriverDefault),
                                  templates);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Biometrics issue - Use fingerprint will be disabled " + e.Message());
    platform::Registry reg;
    reg.WriteBool("CReg", "UseFingerPrint", false);
    reg.WriteBool("CReg", "Use_Client_FingerPrint", false);
    if (MainForm) {
      MainForm->UseFingerPrint = false;
      MainForm->Use_Client_FingerPrint = false;
    }
    return false;
  }
  if (match < 0) return false;
  pUserID = owners.at(match);
  pUserType = kinds.at(match);
  return true;
}

std::optional<int> VerifyClientFinger() {
  int id = 0;
  QString kind;
  if (!VerifyUserFinger(id, kind, "client") || kind.compare("client", Qt::CaseInsensitive) != 0) return std::nullopt;
  // A finger left behind by a deleted client identifies nobody.
  if (!ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select first 1 1 from CLIENTDETAILS where CLIENTID = ?", {id})
           .next())
    return std::nullopt;
  return id;
}
