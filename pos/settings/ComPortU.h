#pragma once
// "&Comport...": the serial port set-up of a device port: the device path and the line settings the
// settings editor keeps. "OK" puts them on the port; the port stays closed for its device to open.

#include <QtSerialPort/QSerialPort>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Form.h"

class TComPortForm : public platform::Form {
  Q_OBJECT
public:
  TComPortForm(QSerialPort& port, QWidget* owner = nullptr);

  QLineEdit* edtPort;       // the device path, such as /dev/ttyUSB0
  QComboBox* cbBaudRate;
  QComboBox* cbDataBits;
  QComboBox* cbStopBits;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void btnOKClick();

private:
  QSerialPort& fPort;
};
