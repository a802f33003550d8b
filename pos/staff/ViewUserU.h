#pragma once
// "All staff": every staff member with occupation, contact numbers and whether active. Codes are never
// listed.

#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TViewUserForm : public platform::Form {
  Q_OBJECT
public:
  explicit TViewUserForm(QWidget* owner = nullptr);

  QTableWidget* UserGrid;  // id, name, occupation, cell, tel, e-mail, active
  TAdvGlowButton* CloseButton;

  // Reads the staff again; a read that fails is a message and an empty list.
  void Refresh();

protected:
  void FormShow() override { Refresh(); }
};
