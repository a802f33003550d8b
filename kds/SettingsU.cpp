#include "kds/SettingsU.h"

#include <QtCore/QDir>
#include <QtNetwork/QNetworkInterface>
#include <QtWidgets/QGridLayout>

#include "kds/MainU.h"
#include "kds/OrderMessage.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/sales/KeyboardU.h"
#include "shared/KDS_Comms_U.h"

namespace kds {

namespace {

bool IsInteger(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

TfrmSettings::TfrmSettings(TfrmMain* main) : Form(main, Qt::Dialog), fMain(main) {
  setObjectName("frmSettings");
  setWindowTitle("Setttings");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignCenter);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(e, &QLineEdit::selectionChanged, this, [this, e] { fLastEdit = e; });
    connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { fLastEdit = e; });
    return e;
  };
  edtFont = edit("edtFont");
  edtOrderWidth = edit("edtOrderWidth");
  edt_IP = edit("edt_IP");
  edtPort = edit("edtPort");
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  Edit3 = edit("Edit3");
  Edit4 = edit("Edit4");
  edtThisPort = edit("edtThisPort");
  edtAcceptFrom = edit("edtAcceptFrom");
  edtAcceptFrom->setInputMethodHints(Qt::ImhPreferNumbers);
  edtAcceptFrom->setPlaceholderText("this PC only");
  lbIP = new QLabel("NA", this);
  lbIP->setObjectName("lbIP");
  OkButton = new QPushButton("Ok", this);
  CleanupButton = new QPushButton("File Cleanup", this);
  KeyboardButton = new QPushButton("Keyboard", this);

  auto* grid = new QGridLayout(this);
  auto* heading = new QLabel("SETTINGS", this);
  heading->setStyleSheet("font-size: 16pt; font-weight: bold;");
  grid->addWidget(heading, 0, 0, 1, 4);
  grid->addWidget(new QLabel("Font Of Order Block", this), 1, 0);
  grid->addWidget(edtFont, 1, 1);
  grid->addWidget(new QLabel("Order Block Width", this), 2, 0);
  grid->addWidget(edtOrderWidth, 2, 1);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel("Send Completed Order to this IP", this), 3 + row, 0);
    grid->addWidget(Address(row + 1), 3 + row, 1);
    grid->addWidget(new QLabel("Port", this), 3 + row, 2);
    grid->addWidget(PortEdit(row + 1), 3 + row, 3);
    TestButtons[row] = new QPushButton("Test", this);
    TestButtons[row]->setObjectName(QString("TestButton%1").arg(row + 1));
    grid->addWidget(TestButtons[row], 3 + row, 4);
    connect(TestButtons[row], &QPushButton::clicked, this, [this, row] { SendTestOrder(row + 1); });
  }
  grid->addWidget(new QLabel("This KDS Port", this), 6, 0);
  grid->addWidget(edtThisPort, 6, 1);
  grid->addWidget(new QLabel("IP:", this), 7, 0);
  grid->addWidget(lbIP, 7, 1);
  grid->addWidget(new QLabel("Accept Orders From", this), 8, 0);
  grid->addWidget(edtAcceptFrom, 8, 1, 1, 4);
  grid->addWidget(KeyboardButton, 9, 0);
  grid->addWidget(CleanupButton, 9, 3);
  grid->addWidget(OkButton, 9, 4);
  for (QPushButton* b : {OkButton, CleanupButton, KeyboardButton}) b->setMinimumHeight(40);
  connect(OkButton, &QPushButton::clicked, this, &TfrmSettings::OkClick);
  connect(CleanupButton, &QPushButton::clicked, this, &TfrmSettings::FileCleanupClick);
  connect(KeyboardButton, &QPushButton::clicked, this, [this] {
    QLineEdit* target = fLastEdit ? fLastEdit : edtFont;
    TfrmKeyboard keyboard(this);
    keyboard.gSetValue = target->text();
    if (keyboard.ShowModal() == platform::mrOk) target->setText(keyboard.Edit1->text());
  });
}

QLineEdit* TfrmSettings::Address(int row) const { return row == 1 ? edt_IP : row == 2 ? Edit1 : Edit3; }
QLineEdit* TfrmSettings::PortEdit(int row) const { return row == 1 ? edtPort : row == 2 ? Edit2 : Edit4; }

void TfrmSettings::FormShow() {
  KeyboardButton->show();
  edtFont->setText(fMain->ReadFont());
  edtOrderWidth->setText(fMain->ReadOrderWidth());
  edtThisPort->setText(fMain->Read_This_Port());
  edtAcceptFrom->setText(fMain->Read_Accept_From().join(", "));
  lbIP->setText("NA");
  lbIP->setText(GetLocalIPAddress());
  for (int row = 1; row <= 3; ++row) {
    Address(row)->setText(fMain->Read_IP(row));
    PortEdit(row)->setText(fMain->Read_Port(row));
  }
}

QString TfrmSettings::GetLocalIPAddress() {
  QString last;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) last = a.toString();
  return last;
}

void TfrmSettings::OkClick() {
  if (IsInteger(edtFont->text())) fMain->WriteFont(edtFont->text());
  else platform::ShowMessage("Only enter integer values");
  if (IsInteger(edtOrderWidth->text())) fMain->WriteOrderWidth(edtOrderWidth->text());
  else platform::ShowMessage("Only enter integer values");
  fMain->Write_This_Port(edtThisPort->text());
  fMain->Write_Accept_From(edtAcceptFrom->text());
  for (int row = 1; row <= 3; ++row) {
    fMain->Write_IP(row, Address(row)->text());
    fMain->Write_Port(row, PortEdit(row)->text());
  }
  SetModalResult(platform::mrOk);
  close();
}

void TfrmSettings::SendTestOrder(int pRow) {
  const QString address = Address(pRow)->text().trimmed(), port = PortEdit(pRow)->text();
  const QString sample = SampleOrder("false", "false");
  if (f_KDS_Orders_Thread_Running) return;
  f_KDS_Orders_Thread_Running = true;
  try {
    TSend_KDS_Orders_Thread::Create(port, address, sample, false, this, [this] { f_KDS_Orders_Thread_Running = false; },
                                    4000);
  } catch (const platform::Exception&) {
    f_KDS_Orders_Thread_Running = false;
    platform::ShowMessage("The port \"" + port + "\" is no number: nothing was sent.");
  }
}

void TfrmSettings::FileCleanupClick() {
  for (const QString& folder : {fMain->gActive, fMain->gCompleted}) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
  }
}

}  // namespace kds
