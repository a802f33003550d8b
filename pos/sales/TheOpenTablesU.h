#pragma once
// "Open transactions": a read-only list of the open sales, quotes and pro-forma invoices of every till.

#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QPushButton;

class TTheOpenTableForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTheOpenTableForm(QWidget* owner = nullptr);

  TDBGrid* DBGrid1;
  QPushButton* CloseButton;
  TClientDataSet OpenTables;
  bool KeyPreview = false;

  void ShowOpenTables();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
