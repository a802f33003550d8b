#pragma once
// "Warehouse": asks the cloud service for the warehouses of the signed-in account and lets the user pick
// one. The caller sets fIP and fPort, shows it modally and, after OK, reads the name in ComboBox1 and that
// name's row (WH_NAME, WH_SYNCID, WH_PVID) in ClientDataSet1.

#include <QtCore/QJsonObject>
#include <QtCore/QPointer>

#include <optional>

#include "platform/Form.h"
#include "platform/WaitCursor.h"
#include "shared/ServerMethodChannel.h"

class QComboBox;
class QLabel;
class QPushButton;
class TLoadThread;
class TManageConnection;

class TfrmWarehouse : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmWarehouse(QWidget* owner = nullptr);
  ~TfrmWarehouse() override;

  QLabel* Label1;
  QComboBox* ComboBox1;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Cancel
  ServerTable ClientDataSet1;

  QString fPort, fIP;
  // The session of the running request; none while idle.
  TManageConnection* fManageCon1 = nullptr;
  QPointer<TLoadThread> fWarehouseThread;

  bool Requesting() const { return fManageCon1 != nullptr; }
  // The row of the name chosen in ComboBox1, when the account's list has it.
  std::optional<QJsonObject> ChosenWarehouse() const;

  static constexpr int kClientWidth = 336;
  static constexpr int kClientHeight = 100;

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;

private:
  void WarehouseListDone(TLoadThread* pThread);
  void EndRequest();
  std::optional<platform::WaitCursor> fCursor;
};

namespace links {
// The client editor's store picker: this dialog at the cloud address given; the chosen store when the
// dialog closed with OK on a name the account's list has.
void InstallWarehousePicker();
}  // namespace links
