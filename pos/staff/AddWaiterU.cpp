/*
 * Edits the staff records: the form shows a member, collects the fields into a record for the
 * staff store, removes members and starts their finger enrolment. The combo box's current key is
 * the member being worked on, with 0 for a new one. ShowMember fills the fields from the store and
 * Shown gathers them again for SaveClick. After a save or removal the list is reloaded before the
 * member is shown, because ShowMember selects by looking the key up in it. Enrolment reports later
 * by a signal, so its member is remembered apart from the selection.
 */
#include "pos/staff/AddWaiterU.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/staff/FingerEnrolment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Amounts run from 0 up to the given maximum, so a negative wage, discount or number of hours
// cannot be entered.
QDoubleSpinBox* Amount(QWidget* parent, const char* name, double max) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setRange(0, max);
  box->setDecimals(2);
  return box;
}

// A fresh view of what other tills committed.
void FreshView() {
  // With a main form its own CommitWork does the job. Otherwise the main transaction is committed
  // if active and started again, as reading on inside the old one could keep showing the old data.
  if (MainForm) {
    MainForm->CommitWork();
    return;
  }
  TFDTransaction& t = dmDBConnection->MainTransaction;
  if (t.Active()) t.Commit();
  t.StartTransaction();
}

}  // namespace

TAddWaiterForm::TAddWaiterForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("AddWaiterForm");
  setWindowTitle("Sales representative");
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  // The maximum is a count of characters, and typing stops there. The object name lets the field
  // be found from outside by findChild.
  auto line = [this](const char* name, int max) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(max);
    return e;
  };
  FirstNameEdit = line("FirstNameEdit", 60);
  LastNameEdit = line("LastNameEdit", 60);
  OccupationEdit = line("OccupationEdit", 60);
  StaffRefEdit = line("StaffRefEdit", 15);
  BirthEdit = line("BirthEdit", 20);
  EmployedEdit = line("EmployedEdit", 20);
  TelHomeEdit = line("TelHomeEdit", 30);
  TelMobileEdit = line("TelMobileEdit", 30);
  EmailEdit = line("EmailEdit", 100);
  AddressEdit = line("AddressEdit", 100);
  BuildingEdit = line("BuildingEdit", 100);
  CityEdit = line("CityEdit", 60);
  PostalCodeEdit = line("PostalCodeEdit", 10);
  DiscEdit = Amount(this, "DiscEdit", 100);
  MonthlyWageEdit = Amount(this, "MonthlyWageEdit", 1e9);
  HourlyWageEdit = Amount(this, "HourlyWageEdit", 1e7);
  ClockOutHoursEdit = Amount(this, "ClockOutHoursEdit", 48);
  WagesLabel = new QLabel("Wages", this);
  CregEdit = new QSpinBox(this);
  CregEdit->setObjectName("CregEdit");
  CregEdit->setRange(0, 999);
  // A spin box shows its special text at its minimum, so 0 reads as "None" and real drawer numbers
  // start at 1.
  CregEdit->setSpecialValueText("None");
  CregPortEdit = line("CregPortEdit", 10);
  ActiveCheck = new QCheckBox("Active", this);
  ActiveCheck->setObjectName("ActiveCheck");
  AutoClockOutCheck = new QCheckBox("Clock out automatically after (hours)", this);
  AutoClockOutCheck->setObjectName("AutoClockOutCheck");
  CodeEdit = line("CodeEdit", 30);
  CodeAgainEdit = line("CodeAgainEdit", 30);
  // Both code fields hide what is typed, which is why the code is asked for twice and compared on
  // saving.
  for (QLineEdit* e : {CodeEdit, CodeAgainEdit}) e->setEchoMode(QLineEdit::Password);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  NewButton = new TAdvGlowButton("New", this);
  SaveButton = new TAdvGlowButton("Save", this);
  DeleteButton = new TAdvGlowButton("Delete", this);
  FingerButton = new TAdvGlowButton("Enrol fingers", this);
  CloseButton = new TAdvGlowButton("Close", this);

  auto* left = new QFormLayout;
  left->addRow("Staff member", DBLookupComboBox1);
  left->addRow("First name", FirstNameEdit);
  left->addRow("Last name", LastNameEdit);
  left->addRow("Occupation", OccupationEdit);
  left->addRow("Staff reference", StaffRefEdit);
  left->addRow("Date of birth", BirthEdit);
  left->addRow("Date employed", EmployedEdit);
  left->addRow("Tel (home)", TelHomeEdit);
  left->addRow("Cell", TelMobileEdit);
  left->addRow("E-mail", EmailEdit);
  auto* right = new QFormLayout;
  // The layout is kept because FormShow hides the wage rows through it, and hiding a row takes its
  // label along with the field.
  fWageRows = right;
  right->addRow("Address", AddressEdit);
  right->addRow("Building", BuildingEdit);
  right->addRow("City", CityEdit);
  right->addRow("Postal code", PostalCodeEdit);
  right->addRow("Discount %", DiscEdit);
  right->addRow(WagesLabel);
  right->addRow("Monthly wage", MonthlyWageEdit);
  right->addRow("Hourly wage", HourlyWageEdit);
  right->addRow("Till (drawer)", CregEdit);
  right->addRow("Drawer port", CregPortEdit);
  right->addRow(AutoClockOutCheck, ClockOutHoursEdit);
  right->addRow(ActiveCheck);
  right->addRow("New code", CodeEdit);
  right->addRow("Code again", CodeAgainEdit);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  for (TAdvGlowButton* b : {NewButton, SaveButton, DeleteButton, FingerButton}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(StatusLabel);
  layout->addLayout(buttons);

  // Only a choice by the user fires activated. LoadUsers can therefore rebuild the list without
  // filling the fields halfway through, and its callers call ShowMember afterwards.
  connect(DBLookupComboBox1, &QComboBox::activated, this,
          [this](int) { ShowMember(DBLookupComboBox1->currentData().toInt()); });
  // Key 0 empties the form for a new member; nothing is written until Save.
  connect(NewButton, &QPushButton::clicked, this, [this] { ShowMember(0); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(FingerButton, &QPushButton::clicked, this, [this] { FingerClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(CloseButton);
  resize(900, 560);
}

void TAddWaiterForm::FormShow() {
  // Whether this user may see wages is settled at each opening and used until the next. Without a
  // main form there is no user to check, so the wages stay hidden.
  fWages = MainForm && MainForm->CheckAccess(staff::kWagesRight, MainForm->The_UserID, false);
  // The list's type is spelled out because a label and spin boxes have no common type that could
  // be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{WagesLabel, MonthlyWageEdit, HourlyWageEdit})
    fWageRows->setRowVisible(w, fWages);
  // Read before LoadUsers clears the list. This is also how the member chosen by EditStaffMember
  // gets through the opening.
  const int keep = CurrentUserID();
  LoadUsers(keep);
  ShowMember(keep);
}

void TAddWaiterForm::LoadUsers(int pSelect) {
  DBLookupComboBox1->clear();
  // The blank entry with key 0 stands for a new member. Being first, it is also where the
  // selection lands when a key is not found.
  DBLookupComboBox1->addItem("", 0);
  try {
    FreshView();
    // Access Levels asks for these names with true to list its active users. Here it is false, so
    // a member made inactive can still be picked and edited.
    for (const auto& [id, name] : staff::StaffNames(MainDb(), false)) DBLookupComboBox1->addItem(name, id);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff could not be read.\n" + e.Message());
  }
  DBLookupComboBox1->setCurrentIndex(std::max(0, DBLookupComboBox1->findData(pSelect)));
}

int TAddWaiterForm::CurrentUserID() const { return DBLookupComboBox1->currentData().toInt(); }

void TAddWaiterForm::ShowMember(int pUserID) {
  staff::RStaffMember m;
  try {
    // For key 0 nothing is read, and the fields are filled from a default record.
    if (pUserID) m = staff::ReadStaffMember(MainDb(), pUserID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff member could not be read.\n" + e.Message());
  }
  // The selection follows the record actually read, not the key asked for, so the list and the
  // fields agree: if a read fails, the list does not go on naming that member above the default
  // values.
  DBLookupComboBox1->setCurrentIndex(std::max(0, DBLookupComboBox1->findData(m.UserID)));
  FirstNameEdit->setText(m.FirstName);
  LastNameEdit->setText(m.LastName);
  OccupationEdit->setText(m.Occupation);
  StaffRefEdit->setText(m.StaffRef);
  BirthEdit->setText(m.DateOfBirth);
  EmployedEdit->setText(m.DateEmployed);
  TelHomeEdit->setText(m.TelHome);
  TelMobileEdit->setText(m.TelMobile);
  EmailEdit->setText(m.Email);
  AddressEdit->setText(m.PhysicalAddress);
  BuildingEdit->setText(m.Building);
  CityEdit->setText(m.City);
  PostalCodeEdit->setText(m.PostalCode);
  DiscEdit->setValue(m.Disc);
  // Without the right to wages the fields hold 0 rather than the real amounts, so their values
  // mean something only while fWages is true.
  MonthlyWageEdit->setValue(fWages ? m.MonthlyWage : 0);
  HourlyWageEdit->setValue(fWages ? m.HourlyWage : 0);
  CregEdit->setValue(m.CregName);
  CregPortEdit->setText(m.CregPort);
  ActiveCheck->setChecked(m.Active);
  AutoClockOutCheck->setChecked(m.AutoClockOut);
  ClockOutHoursEdit->setValue(m.ClockOutHours);
  // A code typed for one member must not be left over and saved for the next. The stored code is
  // not shown either.
  CodeEdit->clear();
  CodeAgainEdit->clear();
  // Removing and enrolling need a stored member, so both are off for a new one.
  DeleteButton->setEnabled(m.UserID != 0);
  FingerButton->setEnabled(m.UserID != 0);
  StatusLabel->setText(m.UserID ? QString() : "New staff member");
}

// The key comes from the combo box and the rest from the fields. The two belong together only
// because ShowMember sets both, so code that moves the selection must call it too.
staff::RStaffMember TAddWaiterForm::Shown() const {
  staff::RStaffMember m;
  m.UserID = CurrentUserID();
  m.FirstName = FirstNameEdit->text();
  m.LastName = LastNameEdit->text();
  m.Occupation = OccupationEdit->text();
  m.StaffRef = StaffRefEdit->text();
  m.DateOfBirth = BirthEdit->text();
  m.DateEmployed = EmployedEdit->text();
  m.TelHome = TelHomeEdit->text();
  m.TelMobile = TelMobileEdit->text();
  m.Email = EmailEdit->text();
  m.PhysicalAddress = AddressEdit->text();
  m.Building = BuildingEdit->text();
  m.City = CityEdit->text();
  m.PostalCode = PostalCodeEdit->text();
  m.Disc = DiscEdit->value();
  m.MonthlyWage = MonthlyWageEdit->value();
  m.HourlyWage = HourlyWageEdit->value();
  m.CregName = CregEdit->value();
  m.CregPort = CregPortEdit->text();
  m.Active = ActiveCheck->isChecked();
  m.AutoClockOut = AutoClockOutCheck->isChecked();
  m.ClockOutHours = ClockOutHoursEdit->value();
  return m;
}

bool TAddWaiterForm::SaveClick() {
  // Two empty fields are equal, so a member can be saved without typing a code; only a real
  // difference stops the save.
  if (CodeEdit->text() != CodeAgainEdit->text()) {
    platform::ShowMessage("The two codes differ: type the new code twice");
    return false;
  }
  staff::RStaffMember m = Shown();
  try {
    // fWages goes along so the store is told whether the wages in the record were on view. With
    // false they are the zeros ShowMember put there.
    staff::SaveStaffMember(m, CodeEdit->text(), fWages, AfterUserRow);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff member was not saved.\n" + e.Message());
    // Returning before the reload leaves the typed fields as they are, so the entry can be
    // corrected and saved again.
    return false;
  }
  // The list is loaded again first, since a new member or a changed name is not in it yet and
  // ShowMember has to find the key there.
  LoadUsers(m.UserID);
  ShowMember(m.UserID);
  // Set last, because ShowMember overwrites the label.
  StatusLabel->setText("Saved");
  return true;
}

void TAddWaiterForm::DeleteClick() {
  const int id = CurrentUserID();
  if (id == 0) return;
  // Only an explicit yes goes on; closing the question in another way leaves the member alone.
  if (platform::MessageDlg("Remove " + DBLookupComboBox1->currentText() + "?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    const bool deleted = staff::RemoveStaffMember(id);
    if (!deleted)
      platform::ShowMessage("This staff member has sales, clock rows or payments and was made inactive instead");
    // After a real removal the form goes to the blank entry. A member who was only made inactive
    // stays selected, and the fields are read again to show the cleared Active box.
    LoadUsers(deleted ? 0 : id);
    ShowMember(deleted ? 0 : id);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff member was not removed.\n" + e.Message());
  }
}

// The name is joined straight on, so the main form's path must end with its separator. Without a
// main form this is a bare relative name.
QString TAddWaiterForm::TouchprintProgram() { return (MainForm ? MainForm->theApplocation : QString()) + "Touchprint"; }

void TAddWaiterForm::FingerClick() {
  // The checks run from the program to the setting to the member, and the first that fails gives
  // the only message.
  const QFileInfo program(TouchprintProgram());
  if (!program.isFile() || !program.isExecutable()) {
    platform::ShowMessage("Enrollment application was not found. Use patchrun to resolve this issue");
    return;
  }
  if (!MainForm || !MainForm->UseFingerPrint) {
    platform::ShowMessage("Use program options to activate Biometric Finger Enrollment");
    return;
  }
  // The fingers are stored under the member's key, which a new member does not have before the
  // first save.
  if (CurrentUserID() == 0) {
    platform::ShowMessage("Save the staff member first");
    return;
  }
  // The enrolment is made at the first use and kept for later ones. Connecting in the same branch
  // keeps a second click from connecting the signal twice, which would handle each report twice.
  if (!fEnrolment) {
    fEnrolment = new enrolment::TFingerEnrolment(this);
    connect(fEnrolment, &enrolment::TFingerEnrolment::Enrolled, this, &TAddWaiterForm::FingerEnrolled);
  }
  QString error;
  if (!fEnrolment->Start(program.absoluteFilePath(), DBLookupComboBox1->currentText(), error)) {
    platform::ShowMessage(error);
    return;
  }
  // The fingers belong to the member the enrolment was started for, whoever is shown when it reports.
  fEnrolUserID = CurrentUserID();
}

void TAddWaiterForm::FingerEnrolled(int pNumber) {
  // The key is taken and cleared at once, so a second report from the same enrolment finds 0 and
  // is dropped.
  const int uid = fEnrolUserID;
  fEnrolUserID = 0;
  if (uid <= 0 || !fEnrolment) return;
  try {
    const int n = enrolment::TouchprintFinger(fEnrolment->Folder(), pNumber, uid, "user");
    StatusLabel->setText(QString("%1 finger(s) enrolled").arg(n));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The fingerprints could not be stored: " + e.Message());
  }
  // Reached after a failure to store as well, so the enrolment is ended in both cases.
  fEnrolment->Cancel();
}

// Returns the member selected when the form closes, whether or not anything was saved. On the
// blank entry, as after a removal, there is no result.
std::optional<int> EditStaffMember(QWidget* pOwner, int pSelect) {
  TAddWaiterForm form(pOwner);
  if (pSelect) {
    // The list is not loaded yet, so a nameless entry carries the key into FormShow, which reads
    // it and then replaces the entry with the real list.
    form.DBLookupComboBox1->addItem(QString(), pSelect);
    form.DBLookupComboBox1->setCurrentIndex(form.DBLookupComboBox1->count() - 1);
  }
  form.ShowModal();
  const int id = form.CurrentUserID();
  if (id == 0) return std::nullopt;
  return id;
}

// Must run before the client form uses the hook. The editor then opens with no member chosen
// beforehand.
void InstallStaffEditor() {
  clients::TAddClientHooks::EditSalesRep = [](QWidget* owner) { return EditStaffMember(owner); };
}
