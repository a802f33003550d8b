#pragma once
// "Sales representative": the staff member editor. Name and contact details, occupation, wages (right
// "View/Edit wages" only), the till whose drawer the member uses, the automatic clock-out rule, active or
// not, a new access code typed twice, and the fingers enrolled through Touchprint. After it closes,
// DBLookupComboBox1 shows the member last worked on.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <optional>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/staff/StaffStore.h"

class QFormLayout;
namespace enrolment {
class TFingerEnrolment;
}

class TAddWaiterForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAddWaiterForm(QWidget* owner = nullptr);

  QComboBox* DBLookupComboBox1;  // every user, key UserID; "" is a new member
  QLineEdit *FirstNameEdit, *LastNameEdit, *OccupationEdit, *StaffRefEdit;
  QLineEdit *BirthEdit, *EmployedEdit, *TelHomeEdit, *TelMobileEdit, *EmailEdit;
  QLineEdit *AddressEdit, *BuildingEdit, *CityEdit, *PostalCodeEdit;
  QDoubleSpinBox *DiscEdit, *MonthlyWageEdit, *HourlyWageEdit, *ClockOutHoursEdit;
  QLabel* WagesLabel;
  QSpinBox* CregEdit;  // the till whose drawer the member uses (its number; 0 none)
  QLineEdit* CregPortEdit;
  QCheckBox *ActiveCheck, *AutoClockOutCheck;
  QLineEdit *CodeEdit, *CodeAgainEdit;  // a new code, typed twice; empty keeps the stored one
  QLabel* StatusLabel;
  TAdvGlowButton *NewButton, *SaveButton, *DeleteButton, *FingerButton, *CloseButton;

  // Shows the member with this id (0: a blank new member).
  void ShowMember(int pUserID);
  int CurrentUserID() const;
  // Saves what is shown; false, with the reason shown, when nothing was written.
  bool SaveClick();
  void DeleteClick();
  // Starts Touchprint for the member shown; its templates are stored when it reports.
  void FingerClick();
  void FingerEnrolled(int pNumber);
  enrolment::TFingerEnrolment* Enrolment() const { return fEnrolment; }
  static QString TouchprintProgram();
  // Runs inside the save's unit after the USERS row (tests fail there).
  std::function<void(const QSqlDatabase&)> AfterUserRow;

protected:
  void FormShow() override;

private:
  void LoadUsers(int pSelect);
  staff::RStaffMember Shown() const;
  bool fWages = false;
  QFormLayout* fWageRows = nullptr;
  enrolment::TFingerEnrolment* fEnrolment = nullptr;
  int fEnrolUserID = 0;
};

// Shows the editor modally, owned by pOwner; the member last shown when it closed (nothing when none).
std::optional<int> EditStaffMember(QWidget* pOwner, int pSelect = 0);

// Lets the client editor's "Add/Edit" sales representative open the staff member editor.
void InstallStaffEditor();
