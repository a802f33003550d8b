#pragma once
// "Access Levels - Users": the rights 1 to 80 with their names, ticked for the user picked in
// DBLookupComboBox1. Saving writes the changed rights in one unit, one log line per change.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TAccesForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAccesForm(QWidget* owner = nullptr);

  QComboBox* DBLookupComboBox1;  // the active users, key UserID
  QListWidget* RightsList;       // "<n> <name>", checkable, the right's number as its data
  TAdvGlowButton *SaveButton, *CloseButton;

  // Picks the user with this key and shows its rights.
  void SelectUser(int pUserID);
  int CurrentUserID() const { return DBLookupComboBox1->currentData().toInt(); }
  void ShowRights();
  // Writes the ticks shown; false, with the reason shown, when nothing was written.
  bool SaveClick();
  // Ticks or clears one right on the list.
  void SetRight(int pRight, bool pHeld);

protected:
  void FormShow() override;

private:
  void LoadUsers();
};
