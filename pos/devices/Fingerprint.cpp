#include "pos/devices/Fingerprint.h"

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

bool VerifyUserFinger(int& pUserID, QString& pUserType, const QString& filter) {
  pUserID = 0;
  pUserType.clear();
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  // Only fingers of active owners take part; clients have no active flag of their own here.
  const bool users = filter.compare("user", Qt::CaseInsensitive) == 0;
  QSqlQuery q = ExecSql(db,
                        users ? "select F.UF_USERID, F.UF_TYPE, F.UF_TEMPLATE from USER_FINGER F join USERS U on "
                                "U.USERID = F.UF_USERID where F.UF_ACTIVE = true and U.UACTIVE = true and "
                                "lower(F.UF_TYPE) = 'user' order by F.UF_ID"
                              : "select UF_USERID, UF_TYPE, UF_TEMPLATE from USER_FINGER where UF_ACTIVE = true "
                                "and lower(UF_TYPE) = lower(?) order by UF_ID",
                        users ? QVariantList{} : QVariantList{filter});
  QList<int> owners;
  QStringList kinds;
  QList<QByteArray> templates;
  while (q.next()) {
    if (q.value(2).toByteArray().isEmpty()) continue;
    owners.append(q.value(0).toInt());
    kinds.append(q.value(1).toString());
    templates.append(q.value(2).toByteArray());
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
