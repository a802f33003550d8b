/*
 * Lets a user edit one serial port object through a modal dialog. The constructor fills the boxes
 * from the port's present settings using the text helpers of HardwareSettings, and btnOKClick
 * passes the chosen texts back through ApplyPortTexts. The port is not changed until OK has passed
 * its check, so Cancel leaves it as it was. The form keeps only a reference, so the port must
 * outlive it.
 */
#include "pos/settings/ComPortU.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/settings/HardwareSettings.h"

TComPortForm::TComPortForm(QSerialPort& port, QWidget* owner) : Form(owner, Qt::Dialog), fPort(port) {
  setObjectName("ComPortForm");
  setWindowTitle("Comport");
  SetPosition(poOwnerFormCenter);
  edtPort = new QLineEdit(options::PortNameText(port), this);
  edtPort->setObjectName("edtPort");
  edtPort->setPlaceholderText("/dev/ttyS0");
  const auto list = [this](const char* name, const QStringList& items, const QString& current) {
    auto* b = new QComboBox(this);
    b->setObjectName(name);
    b->addItems(items);
    // A text that is not in the list gives index -1, which becomes 0 here, so the box starts on
    // its first entry instead of with no selection.
    b->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    return b;
  };
  // "Custom" is no rate the port can be given here.
  cbBaudRate = list("cbBaudRate", options::BaudRateTexts().mid(1), options::BaudRateText(port.baudRate()));
  cbDataBits = list("cbDataBits", options::DataBitsTexts(), options::DataBitsText(port.dataBits()));
  cbStopBits = list("cbStopBits", options::StopBitsTexts(), options::StopBitsText(port.stopBits()));
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  SetCancelButton(btnCancel);

  auto* fields = new QFormLayout;
  fields->addRow("Port", edtPort);
  fields->addRow("Baud rate", cbBaudRate);
  fields->addRow("Data bits", cbDataBits);
  fields->addRow("Stop bits", cbStopBits);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &TComPortForm::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

void TComPortForm::btnOKClick() {
  // A blank path sets no modal result, so the dialog stays open and the port is untouched.
  if (edtPort->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter the serial device, such as /dev/ttyS0");
    edtPort->setFocus();
    return;
  }
  // An open QSerialPort stays on the device it was opened with; a new name counts only at the next
  // open.
  if (fPort.isOpen()) fPort.close();
  options::ApplyPortTexts(fPort, edtPort->text(), cbBaudRate->currentText(), cbDataBits->currentText(),
                          cbStopBits->currentText());
  SetModalResult(platform::mrOk);
}
