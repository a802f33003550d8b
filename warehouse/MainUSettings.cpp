// The settings page and the settings it keeps in settings.ini.
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

namespace {

// Builds the settings page in code and moves values between its widgets and the Settings object.
// BuildSettings creates the widgets and wires their signals; the Load methods fill them from
// Settings, and the Save methods write back what the widgets show. LoadAppSettings has to run
// before LoadServerSettings, which reads the swSaveIP box to choose the address to show. The
// handlers use signals that are not raised when code sets a value, so loading does not trigger a
// save. The staff list comes from the local server or the tablet database, and both routes end in
// ProcessThreadResponse, which fills ClientDataSet2 for the ComboBox2 handler.
QLabel* Heading(const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setStyleSheet("font-weight: bold; font-size: 18px;");
  return l;
}

// A port text as it is left: a text that is no number becomes the default; blank stays blank.
bool FixPort(QLineEdit* edit, const QString& def) {
  // False tells the caller that there is nothing to save; any other text, corrected or not,
  // returns true.
  if (edit->text().trimmed().isEmpty()) return false;
  bool ok = false;
  // Only ok matters here and the number itself is dropped. With a default of 210, "21x" becomes
  // "210", while " 80 " passes and keeps its spaces.
  edit->text().trimmed().toInt(&ok);
  if (!ok) edit->setText(def);
  return true;
}

}  // namespace

// Lays the page out as a grid of three columns inside a scroll area, then connects the widgets.
// The widgets must all exist before the connect calls, because those read the member pointers that
// the helpers below fill in.
void TTabbedwithNavigationForm::BuildSettings() {
  tbSettings = new QWidget;
  tbSettings->setObjectName("tbSettings");
  auto* outer = new QVBoxLayout(tbSettings);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(tbSettings);
  // Lets the inner widget follow the width of the scroll area; without it the page would keep its
  // own size.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* list = new QWidget;
  scroll->setWidget(list);
  auto* g = new QGridLayout(list);
  // The middle column takes the spare width, so labels and buttons at the sides stay narrow.
  g->setColumnStretch(1, 1);
  // The next free grid row. Widgets that share a row pass plain row, and the last one passes
  // row++, so a new widget has to keep that order or it lands on top of its neighbours.
  int row = 0;
  // This helper and the next three take the member pointer by reference: they set the member and
  // also return it, so one line can create a widget and place it. The object name repeats the
  // member name.
  auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
    b = new QPushButton(caption, list);
    b->setObjectName(name);
    b->setMinimumHeight(48);
    return b;
  };
  auto edit = [&](QLineEdit*& e, const char* name) {
    e = new QLineEdit(list);
    e->setObjectName(name);
    return e;
  };
  auto combo = [&](QComboBox*& c, const char* name) {
    c = new QComboBox(list);
    c->setObjectName(name);
    return c;
  };
  auto check = [&](QCheckBox*& c, const char* name, const QString& caption) {
    c = new QCheckBox(caption, list);
    c->setObjectName(name);
    c->setMinimumHeight(48);
    return c;
  };
  auto label = [&](const QString& caption) { return new QLabel(caption, list); };

  g->addWidget(button(Button9, "Button9", "Sign In"), row++, 0, 1, 3);
  g->addWidget(Heading("Vosk Data Warehouse", list), row++, 0, 1, 3);
  g->addWidget(combo(ComboBox1, "ComboBox1"), row, 0, 1, 2);
  g->addWidget(button(SpeedButton14, "SpeedButton14", "Load"), row++, 2);
  g->addWidget(check(cbVoskSync, "cbVoskSync", "Sync To Vosk"), row, 0);
  g->addWidget(check(cbPOSSync, "cbPOSSync", "Sync To Local POS"), row++, 1, 1, 2);

  g->addWidget(Heading("POS Server", list), row++, 0, 1, 3);
  g->addWidget(label("IP Address"), row, 0);
  g->addWidget(edit(edtIP, "edtIP"), row, 1);
  g->addWidget(button(Button1, "Button1", "Test"), row++, 2);
  g->addWidget(label("Port (210)"), row, 0);
  g->addWidget(edit(edtPORT, "edtPORT"), row, 1);
  g->addWidget(check(swSaveIP, "swSaveIP", "Save"), row++, 2);

  g->addWidget(Heading("POS Settings", list), row++, 0, 1, 3);
  g->addWidget(button(SpeedButton19, "SpeedButton19", "POS User"), row, 0);
  g->addWidget(combo(ComboBox2, "ComboBox2"), row++, 1, 1, 2);
  g->addWidget(button(SpeedButton20, "SpeedButton20", "Location"), row, 0);
  g->addWidget(combo(ComboBox3, "ComboBox3"), row, 1);
  g->addWidget(button(SpeedButton21, "SpeedButton21", "Clear"), row++, 2);
  g->addWidget(check(Switch5, "Switch5", "Printer"), row++, 0, 1, 3);
  g->addWidget(button(SpeedButton22, "SpeedButton22", "Printer setup"), row, 0);
  g->addWidget(combo(ComboBox4, "ComboBox4"), row, 1);
  g->addWidget(button(Button4, "Button4", "Test"), row++, 2);
  g->addWidget(label("Cash drawer"), row, 0);
  g->addWidget(button(Button5, "Button5", "Test"), row++, 2);
  g->addWidget(check(Switch6, "Switch6", "Enter reference on new sale"), row++, 0, 1, 3);
  g->addWidget(check(Switch7, "Switch7", "Restaurant real time sync"), row++, 0, 1, 3);

  g->addWidget(Heading("Vosk Connection:", list), row++, 0, 1, 3);
  g->addWidget(label("Address"), row, 0);
  g->addWidget(edit(edtIPVosk, "edtIPVosk"), row++, 1, 1, 2);
  g->addWidget(label("Port (211)"), row, 0);
  g->addWidget(edit(edtPORTVosk, "edtPORTVosk"), row, 1);
  g->addWidget(button(SpeedButton23, "SpeedButton23", "Save"), row++, 2);

  g->addWidget(Heading("Payment Terminal", list), row++, 0, 1, 3);
  g->addWidget(label("Key"), row, 0);
  g->addWidget(edit(edtMoveKey, "edtMoveKey"), row, 1);
  // Shows the key as masked characters; text() still returns the real key, so saving is not
  // affected.
  edtMoveKey->setEchoMode(QLineEdit::Password);
  g->addWidget(button(Button10, "Button10", "Save"), row++, 2);
  g->addWidget(label("Device"), row, 0);
  g->addWidget(edit(edtMoveDevice, "edtMoveDevice"), row++, 1, 1, 2);
  g->addWidget(label("Device Address"), row, 0);
  g->addWidget(edit(edtMoveAddress, "edtMoveAddress"), row++, 1, 1, 2);

  lbCameraResolution = label("Scanning resolution - Camera:");
  g->addWidget(lbCameraResolution, row, 0);
  g->addWidget(combo(PopupBoxSetting, "PopupBoxSetting"), row++, 1, 1, 2);
  g->addWidget(button(Button6, "Button6", "Update POS DB"), row++, 0, 1, 3);
  // After the last row++ this is an empty row below all widgets. It takes the spare height and
  // keeps the rows above together at the top.
  g->setRowStretch(row, 1);
  // The page was created without a parent; adding it here hands its ownership to the container.
  tbCHome->addWidget(tbSettings);

  connect(Button9, &QPushButton::clicked, this, &TTabbedwithNavigationForm::OpenSignInForm);
  connect(SpeedButton14, &QPushButton::clicked, this, &TTabbedwithNavigationForm::RequestWarehouseList);
  // textActivated comes only from a pick by the user, so the clear and addItem calls in
  // LoadServerSettings do not reach the handler.
  connect(ComboBox1, &QComboBox::textActivated, this, &TTabbedwithNavigationForm::ComboBox1Change);
  // clicked, unlike toggled, is not raised by setChecked. The two sync handlers set each other's
  // box, and with toggled they would call each other.
  connect(cbVoskSync, &QCheckBox::clicked, this, &TTabbedwithNavigationForm::cbVoskSyncClick);
  connect(cbPOSSync, &QCheckBox::clicked, this, &TTabbedwithNavigationForm::cbPOSSyncClick);
  for (QLineEdit* e : {edtIP, edtMoveKey, edtMoveDevice, edtMoveAddress})
    connect(e, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaveServerSettings(); }); });
  connect(swSaveIP, &QCheckBox::clicked, this, [this] { Guarded([this] { SaveServerSettings(); }); });
  connect(edtPORT, &QLineEdit::editingFinished, this, &TTabbedwithNavigationForm::edtPORTExit);
  for (QLineEdit* e : {edtPORTVosk, edtIPVosk})
    connect(e, &QLineEdit::editingFinished, this, &TTabbedwithNavigationForm::edtPORTVoskExit);
  // The button runs the same code as leaving a field, so both ways correct the port before saving.
  connect(SpeedButton23, &QPushButton::clicked, this, &TTabbedwithNavigationForm::edtPORTVoskExit);
  connect(Button1, &QPushButton::clicked, this, &TTabbedwithNavigationForm::TestConnectionClick);
  connect(SpeedButton19, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton19Click);
  connect(SpeedButton20, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton20Click);
  connect(SpeedButton21, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton21Click);
  connect(ComboBox3, &QComboBox::activated, this, [this] {
    Guarded([this] { Settings.SaveLocation(ComboBox3->currentText()); });
  });
  // The user list saves only a choice from a loaded list.
  connect(ComboBox2, &QComboBox::textActivated, this, [this](const QString& staff) {
    // The box holds only names, so the USERID is looked up here; the first row with the chosen
    // name supplies it. A name that is not in ClientDataSet2, such as the saved one shown before a
    // list was loaded, saves nothing.
    for (const RStaffRow& r : ClientDataSet2)
      if (r.Staff == staff) {
        Guarded([&] { Settings.SaveLocalUser(r.Staff, r.USERID); });
        return;
      }
  });
  connect(Switch5, &QCheckBox::clicked, this, [this](bool on) { Guarded([&] { Settings.SetPrinterActive(on); }); });
  connect(Switch6, &QCheckBox::clicked, this, [this](bool on) { Guarded([&] { Settings.SetAskReference(on); }); });
  connect(Switch7, &QCheckBox::clicked, this, [this](bool on) { Guarded([&] { Settings.SetRealTimeSync(on); }); });
  connect(SpeedButton22, &QPushButton::clicked, this,
          [] { platform::ShowMessage("Used to setup EPSON TM M30 printer on Android"); });
  connect(Button4, &QPushButton::clicked, this, [] { platform::ShowMessage("Used to select EPSON TM M30 on Android"); });
  connect(Button5, &QPushButton::clicked, this,
          [] { platform::ShowMessage("Used to test EPSON TM M30 slip kick on Android"); });
  connect(Button10, &QPushButton::clicked, this, [this] { Guarded([this] { SaveTerminalSettings(); }); });
  // The path and the file name are joined with no separator between them, so fDoc_FilePath has to
  // end with one.
  connect(Button6, &QPushButton::clicked, this,
          [this] { Services->UpdatePOSDB(fDoc_FilePath + QString::fromLatin1(kTabletDatabaseFile)); });
}

// Sets swSaveIP, which LoadServerSettings reads afterwards, and the switches and VAT text that the
// upload and label requests take from the widgets.
void TTabbedwithNavigationForm::LoadAppSettings() {
  const RAppSettings s = Settings.ReadAppSettings();
  Switch2->setChecked(s.PrintWhenAdd);
  Switch3->setChecked(s.GRV);
  Switch1->setChecked(s.QuantityAsk);
  swSaveIP->setChecked(s.SavedIP);
  edtVAT->setText(s.GRVVAT);
}

void TTabbedwithNavigationForm::SaveAppSettings() {
  // The values are matched by position to the fields of the settings record: print when add, GRV,
  // quantity ask, saved IP, VAT. Three are plain booleans, so a swapped pair would still compile.
  Settings.WriteAppSettings({Switch2->isChecked(), Switch3->isChecked(), Switch1->isChecked(), swSaveIP->isChecked(),
                             edtVAT->text()});
}

void TTabbedwithNavigationForm::LoadServerSettings() {
  const RServerSettings s = Settings.ReadServerSettings();
  // With swSaveIP off, the stored address is ignored and the result of GetLocalIP is shown
  // instead.
  edtIP->setText(swSaveIP->isChecked() ? s.IP : GetLocalIP());
  edtPORT->setText(s.PORT);
  edtIPVosk->setText(s.IP_Vosk);
  edtPORTVosk->setText(s.PORT_Vosk);
  // Shows a saved value as the only entry of a box. The full lists are not fetched here; the
  // buttons beside the boxes load them on demand.
  const auto one = [](QComboBox* c, const QString& text) {
    c->clear();
    c->addItem(text);
    c->setCurrentIndex(0);
  };
  one(ComboBox1, Settings.GetWarehouseName());
  one(ComboBox2, Settings.GetUserName());
  one(ComboBox3, Settings.GetLocationName());
  // A name "Till" with the target "Bar" is shown as "Till - Bar".
  one(ComboBox4, Settings.GetPrinterName() + " - " + Settings.GetPrinterTarget());
  Switch5->setChecked(Settings.GetPrinterActive());
  Switch6->setChecked(Settings.GetAskReference());
  Switch7->setChecked(Settings.GetRealTimeSync());
  cbVoskSync->setChecked(Settings.GetVoskSync());
  cbPOSSync->setChecked(Settings.GetPOSSync());
}

// Writes all four connection fields at once, so leaving one field also stores what the other three
// hold at that moment.
void TTabbedwithNavigationForm::SaveServerSettings() {
  Settings.WriteServerSettings({edtIP->text(), edtPORT->text(), edtIPVosk->text(), edtPORTVosk->text()},
                               swSaveIP->isChecked());
}

// Fills both the edit boxes and the fMove fields, which keep the stored values while the user
// types in the boxes.
void TTabbedwithNavigationForm::LoadTerminalSettings() {
  const RTerminalSettings s = Settings.ReadTerminalSettings();
  fMoveKey = s.MoveKey;
  fMoveDevice = s.MoveDevice;
  fMoveAddress = s.MoveAddress;
  edtMoveKey->setText(s.MoveKey);
  edtMoveDevice->setText(s.MoveDevice);
  edtMoveAddress->setText(s.MoveAddress);
}

void TTabbedwithNavigationForm::SaveTerminalSettings() {
  Settings.WriteTerminalSettings({edtMoveKey->text(), edtMoveDevice->text(), edtMoveAddress->text()});
  // Reads the values back so that the fMove fields match what was just stored.
  LoadTerminalSettings();
}

void TTabbedwithNavigationForm::edtPORTExit() {
  // FixPort runs first because SaveServerSettings reads the text from the box. A blank port leaves
  // the stored settings as they are.
  if (FixPort(edtPORT, "210")) Guarded([this] { SaveServerSettings(); });
}

void TTabbedwithNavigationForm::edtPORTVoskExit() {
  // Also serves the address field: a changed address is stored only when the port box is not
  // blank.
  if (FixPort(edtPORTVosk, "211")) Guarded([this] { SaveServerSettings(); });
}

void TTabbedwithNavigationForm::cbVoskSyncClick() {
  // Keeps the two boxes opposite after each click. Ticking Vosk clears POS, and clearing Vosk
  // ticks POS, so one of them is on whichever box was clicked.
  cbPOSSync->setChecked(!cbVoskSync->isChecked());
  Guarded([this] { Settings.SetSync(cbVoskSync->isChecked(), cbPOSSync->isChecked()); });
}

void TTabbedwithNavigationForm::cbPOSSyncClick() {
  cbVoskSync->setChecked(!cbPOSSync->isChecked());
  Guarded([this] { Settings.SetSync(cbVoskSync->isChecked(), cbPOSSync->isChecked()); });
}

// Yes starts a request to the local server and returns at once; No reads the tablet database
// within this call. Cancel changes nothing.
void TTabbedwithNavigationForm::SpeedButton19Click() {
  const int answer = platform::MessageDlg("\"Yes\" to check for Local user, \"No\" to check Vosk Import for user?",
                                          platform::MsgType::Confirmation, platform::mbYesNoCancel);
  if (answer == platform::mrYes) LocalUserClick();
  else if (answer == platform::mrNo) TabletUserClick();
}

void TTabbedwithNavigationForm::TabletUserClick() {
  ShowBusy(true);
  TWarehouseMemTable users;
  // Preset to an error, so a missing database is reported through the same path as a failed query.
  // An empty message means success.
  QString message = QStringLiteral("User info error The tablet database is not connected");
  if (TDM1* db = Services->TabletDatabase()) message = db->GetPOSUsers(users);
  QList<RStaffRow> rows;
  if (message.isEmpty()) {
    const int staff = users.FieldIndex("Staff"), id = users.FieldIndex("USERID");
    // The rows hold text; a USERID that is not a number becomes 0.
    for (const QStringList& r : users.AllRows()) rows.append({r.value(staff), r.value(id).toInt()});
  }
  // Uses the hand-back of the server request, which turns the busy indicator off and fills
  // ComboBox2.
  ProcessThreadResponse("user", message, {}, rows, {}, {}, true);
}

// Fetches the list before touching ComboBox3, so an error or an empty result leaves the shown
// location in place.
void TTabbedwithNavigationForm::SpeedButton20Click() {
  QStringList locations;
  try {
    locations = TabletLocations(Services->TabletDatabase());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
    return;
  }
  if (locations.isEmpty()) {
    platform::ShowMessage("No location info found.");
    return;
  }
  ComboBox3->clear();
  ComboBox3->addItems(locations);
  // Listed, not chosen: only a pick saves a location.
  ComboBox3->setCurrentIndex(-1);
  ComboBox3->showPopup();
}

void TTabbedwithNavigationForm::SpeedButton21Click() {
  ComboBox3->clear();
  // An empty text is stored as the location; clearing the box alone would not reach the activated
  // handler.
  Guarded([this] { Settings.SaveLocation(""); });
}

}  // namespace warehouse
