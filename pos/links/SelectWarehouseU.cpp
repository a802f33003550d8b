#include "pos/links/SelectWarehouseU.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/GlobalFunctionsU.h"

namespace {

// The reply's code: the text before its ";", or the whole reply when it is only a code.
QString ReplyCode(const QString& pReply) {
  const QString code = TManageConnection::getErrorCode(pReply);
  return code.isEmpty() && !pReply.contains(QLatin1Char(';')) ? pReply.trimmed() : code.trimmed();
}

}  // namespace

TfrmWarehouse::TfrmWarehouse(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("frmWarehouse"));
  setWindowTitle(QStringLiteral("Warehouse"));
  SetPosition(poScreenCenter);
  Label1 = new QLabel(QStringLiteral("Select a Data Warehouse"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  SetCancelButton(BitBtn2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(6);
  layout->addWidget(Label1);
  layout->addWidget(ComboBox1);
  layout->addStretch();
  layout->addLayout(buttons);
  setFixedSize(kClientWidth, kClientHeight);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

TfrmWarehouse::~TfrmWarehouse() {
  // A request still running ends without calling back: its session goes with the dialog.
  delete fManageCon1;
}

void TfrmWarehouse::FormShow() {
  ComboBox1->clear();
  if (Requesting()) return;
  fCursor.emplace();
  fManageCon1 = new TManageConnection(QStringLiteral("10004"),
                                      FileVersionText(QCoreApplication::applicationFilePath()), this);
  fManageCon1->setServerConnection_IP(fIP);
  fManageCon1->setServerConnection_Port(quint16(fPort.trimmed().toUShort()));
  fManageCon1->fThreadType.RQType = tcWarehouseList;
  fManageCon1->makeServerConnection(fWarehouseThread, this, &TfrmWarehouse::WarehouseListDone);
}

void TfrmWarehouse::FormCloseQuery(bool& CanClose) {
  CanClose = !Requesting();
  if (!CanClose) platform::ShowMessage(QStringLiteral("Please wait for the Vosk to respond"));
}

void TfrmWarehouse::EndRequest() {
  if (fManageCon1) fManageCon1->deleteLater();
  fManageCon1 = nullptr;
  fCursor.reset();
}

void TfrmWarehouse::WarehouseListDone(TLoadThread* pThread) {
  const QString reply = pThread->fServerResponse;
  bool signIn = false;
  try {
    if (!fManageCon1->ServerMessage(reply)) {
      signIn = true;
    } else {
      const QString code = ReplyCode(reply);
      if (code == QLatin1String("-301")) {
        platform::ShowMessage(QStringLiteral("Unable to reach the server"));
      } else {
        if (code != QLatin1String("-101") && !reply.isEmpty()) platform::ShowMessage(reply);
        if (!pThread->fDataSet1Open) {
          platform::ShowMessage(QStringLiteral("No warehouse info was found. (code 456)"));
        } else {
          ClientDataSet1 = pThread->fClientDataSet1;
          if (ClientDataSet1.RecordCount() == 0) {
            platform::ShowMessage(QStringLiteral("No warehouse info was found (code 654)"));
          } else {
            ComboBox1->clear();
            for (const QJsonObject& row : ClientDataSet1.Rows())
              ComboBox1->addItem(row.value(QStringLiteral("WH_NAME")).toVariant().toString());
            ComboBox1->showPopup();
          }
        }
      }
    }
  } catch (const std::exception&) {
    // The dialog still ends its request below, so that it can close.
  }
  EndRequest();
  if (!signIn) return;
  // The account was refused: the dialog gives way to the cloud sign-in.
  SetModalResult(platform::mrCancel);
  if (isVisible() && ModalResult() == platform::mrCancel) hide();
  try {
    TMainForm* owner = dynamic_cast<TMainForm*>(parentWidget());
    if (!owner) owner = MainForm;
    if (owner) owner->SignTheUserIn();
  } catch (const std::exception&) {
  }
}

std::optional<QJsonObject> TfrmWarehouse::ChosenWarehouse() const {
  const QString name = ComboBox1->currentText();
  for (const QJsonObject& row : ClientDataSet1.Rows())
    if (row.value(QStringLiteral("WH_NAME")).toVariant().toString() == name) return row;
  return std::nullopt;
}

// The main form's picker of the cloud warehouse: OK hands back the chosen name and, when the account's list
// has it, its sync id and provider id.
bool TMainForm::ShowWarehousePicker(const QString& pCloudIp, const QString& pCloudPort, RWarehouseChoice& pChoice) {
  TfrmWarehouse picker(this);
  picker.fIP = pCloudIp;
  picker.fPort = pCloudPort;
  if (picker.ShowModal() != platform::mrOk) return false;
  pChoice = {};
  pChoice.Name = picker.ComboBox1->currentText();
  if (const std::optional<QJsonObject> row = picker.ChosenWarehouse(); row && !pChoice.Name.isEmpty()) {
    pChoice.Listed = true;
    pChoice.SyncID = row->value(QStringLiteral("WH_SYNCID")).toVariant().toString();
    pChoice.ProviderID = row->value(QStringLiteral("WH_PVID")).toVariant().toString();
  }
  return true;
}

void links::InstallWarehousePicker() {
  clients::TClientEditorLinks::PickStore = [](QWidget* owner, const QString& host,
                                              const QString& port) -> std::optional<clients::RLinkedStore> {
    TfrmWarehouse picker(owner);
    picker.fIP = host;
    picker.fPort = port;
    if (picker.ShowModal() != platform::mrOk || picker.ComboBox1->currentText().isEmpty()) return std::nullopt;
    const std::optional<QJsonObject> row = picker.ChosenWarehouse();
    if (!row) return std::nullopt;
    return clients::RLinkedStore{row->value(QStringLiteral("WH_NAME")).toVariant().toString(),
                                 row->value(QStringLiteral("WH_SYNCID")).toVariant().toString()};
  };
}
