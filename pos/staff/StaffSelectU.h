#pragma once
// The staff picker: the active users in a drop-down, for a screen that hands something to another staff
// member. The caller sets the caption and the label, shows it modally and reads the chosen user.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TStaffSelectForm : public platform::Form {
  Q_OBJECT
public:
  explicit TStaffSelectForm(QWidget* owner = nullptr);

  QLabel* Label1;
  QComboBox* NameBox;  // the user's name; its item data is the user id
  TAdvGlowButton* OkButton;
  TAdvGlowButton* CancelButton;

  // The chosen user, 0 when none; and the name shown for it.
  int UserID() const;
  QString UserName() const;
  // Chooses the user with that id in the drop-down; false when it is not listed.
  bool SelectUser(int pUserID);

protected:
  void FormShow() override;

private:
  bool fLoaded = false;
  void Load();
};
