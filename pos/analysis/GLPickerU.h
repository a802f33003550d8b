#pragma once
// "GL Accounts": the small dialog that picks the ledger account a category's stock is kept on. The caller
// shows it modally, then reads gState ("set" or "cancel") and the box's key (-1 after "Clear").

#include <QtCore/QString>

#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfrmGLPicker : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmGLPicker(QWidget* owner = nullptr);

  QString gState = "cancel";
  QLabel* Label1;
  QComboBox* CatBox;
  QPushButton *Button1, *Button2, *Button3;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  // The key of the account shown; -1 when the box shows none.
  int KeyValue() const;
  // Shows the account of that key (none when it is not listed).
  void SetKeyValue(int key);

protected:
  void FormShow() override;
};
