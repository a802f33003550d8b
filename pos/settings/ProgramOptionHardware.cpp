// Page "4: Hardware" of the settings editor: how the cash drawer opens, the pole display and the counter
// scale, each tried from its tab before saving; the slip printer's cut and open commands of page
// "2: Printing"; the scale file of page "7. Integration".
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/devices/VendorDrivers.h"
#include "pos/settings/ComPortU.h"
#include "pos/settings/HardwareSettings.h"
#include "pos/settings/ProgramOptionU.h"
#include "shared/GlobalFunctionsU.h"

using namespace options;

namespace {

QString ErrorText(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

// The port's name and whether it is open, in green or red.
void ShowPortState(QLabel* label, const QSerialPort& port) {
  const bool open = port.isOpen();
  label->setText(PortNameText(port) + (open ? " Connected!" : " Not Connected!"));
  label->setStyleSheet(open ? "color: green;" : "color: red;");
}

// Opens a closed port and closes an open one; what the port refuses is left for the state to show.
void TogglePort(QSerialPort& port) {
  if (port.isOpen()) port.close();
  else devices::EnsureOpen(port);
}

const char* const kScaleLabels[] = {"Weight: ", "Tare: ", "Unit Price: ", "Amount: "};
const char* const kScaleFieldNames[] = {"Weight", "Tare", "Unit Price", "Amount"};

}  // namespace

void TProgramOptionForm::BuildHardwarePage() {
  const auto box = [this](const char* name, const QString& caption, QWidget* parent, bool bind = true) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    if (bind) Bind(b, name);
    return b;
  };
  const auto button = [](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
  };
  const auto readOnly = [](const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
  };

  QWidget* page = Pages[pgHardware];
  HardwarePages = new QTabWidget(page);
  HardwarePages->setObjectName("HardwarePages");
  auto* drawerTab = new QWidget(HardwarePages);
  auto* poleTab = new QWidget(HardwarePages);
  auto* scaleTab = new QWidget(HardwarePages);
  HardwarePages->addTab(drawerTab, "Cash Drawer");
  HardwarePages->addTab(poleTab, "Pole Display");
  HardwarePages->addTab(scaleTab, "Counter Scales");
  (new QVBoxLayout(page))->addWidget(HardwarePages);

  // ---- Cash Drawer ----
  auto* method = new QGroupBox("Cash drawer open method", drawerTab);
  auto* methodLayout = new QVBoxLayout(method);
  chbViaSerial = box("chbViaSerial", "Via serial port", method, false);
  chbViaSlipKick = box("chbViaSlipKick", "Via printer slip-kick device", method, false);
  chbUSBDrawer = box("chbUSBDrawer", "Via USB", method, false);
  cbUserSerialOnly = box("cbUserSerialOnly", "Only Via User Serial", method, false);
  for (QCheckBox* b : {chbViaSerial, chbViaSlipKick, chbUSBDrawer, cbUserSerialOnly}) {
    methodLayout->addWidget(b);
    // A click, not a change the show makes.
    connect(b, &QCheckBox::clicked, this, [this, b] { OpenMethodClick(b); });
  }
  DrawBox = box("DrawBox", "Enable cash drawer", method);
  DrawFlagCashOnly = box("DrawFlagCashOnly", "Open Only On Cash Tender", method);
  chSetDefault = box("chSetDefault", "Set default printer", method);
  for (QWidget* w : {DrawBox, DrawFlagCashOnly, chSetDefault}) methodLayout->addWidget(w);
  methodLayout->addStretch();

  auto* serial = new QGroupBox("Open Via Serial Global", drawerTab);
  auto* serialLayout = new QFormLayout(serial);
  DataEdit = Edit("DataEdit", serial);
  RTSBox = box("RTSBox", "Toggle RTS", serial);
  RTSBox->hide();
  edtDrawerAddress = readOnly("edtDrawerAddress", serial);
  lblDrawer_Label = new QLabel("Draw Info", serial);
  lblDrawer_Label->setObjectName("lblDrawer_Label");
  BitBtn4 = button("BitBtn4", "&Open drawer", serial);
  btn3 = button("btn3", "&Comport...", serial);
  btnCloseB = button("btnCloseB", "C&lose", serial);
  auto* serialButtons = new QHBoxLayout;
  for (QWidget* w : {BitBtn4, btn3, btnCloseB}) serialButtons->addWidget(w);
  serialLayout->addRow("Data to write", DataEdit);
  serialLayout->addRow("Address", edtDrawerAddress);
  serialLayout->addRow(lblDrawer_Label);
  serialLayout->addRow(serialButtons);

  auto* usb = new QGroupBox("USB", drawerTab);
  auto* usbLayout = new QFormLayout(usb);
  edUSBData = Edit("edUSBData", usb);
  edtUSBDriver = Edit("edtUSBDriver", usb);
  BitBtn6 = button("BitBtn6", "&Open drawer", usb);
  usbLayout->addRow("Example... default 7 ", edUSBData);
  usbLayout->addRow("Driver library", edtUSBDriver);
  usbLayout->addRow(BitBtn6);

  auto* kick = new QGroupBox("Slip kick code... (example 27 112 48 121)", drawerTab);
  auto* kickLayout = new QHBoxLayout(kick);
  QLineEdit** kicks[] = {&edsk1, &edsk2, &edsk3, &edsk4, &edsk5};
  const char* const kickNames[] = {"edsk1", "edsk2", "edsk3", "edsk4", "edsk5"};
  for (int i = 0; i < 5; ++i) {
    *kicks[i] = Edit(kickNames[i], kick);
    (*kicks[i])->setMaximumWidth(48);
    kickLayout->addWidget(*kicks[i]);
  }
  BitBtn3 = button("BitBtn3", "&Open drawer", kick);
  kickLayout->addWidget(BitBtn3);
  kickLayout->addStretch();

  auto* user = new QGroupBox("Open Via Serial User Only", drawerTab);
  auto* userLayout = new QHBoxLayout(user);
  cbUserCashDrawer = box("cbUserCashDrawer", "Enable User Cash Drawer", user);
  BitBtn7 = button("BitBtn7", "&Open drawer", user);
  userLayout->addWidget(cbUserCashDrawer);
  userLayout->addWidget(BitBtn7);
  userLayout->addStretch();

  auto* drivers = new QGroupBox("Driver libraries", drawerTab);
  auto* driversLayout = new QFormLayout(drivers);
  edtCashGuardDriver = Edit("edtCashGuardDriver", drivers);
  edtFingerprintDriver = Edit("edtFingerprintDriver", drivers);
  driversLayout->addRow("Cash recycler", edtCashGuardDriver);
  driversLayout->addRow("Fingerprint reader", edtFingerprintDriver);

  auto* drawerLayout = new QGridLayout(drawerTab);
  drawerLayout->addWidget(method, 0, 0, 2, 1);
  drawerLayout->addWidget(serial, 0, 1);
  drawerLayout->addWidget(usb, 1, 1);
  drawerLayout->addWidget(kick, 2, 0, 1, 2);
  drawerLayout->addWidget(user, 3, 0);
  drawerLayout->addWidget(drivers, 3, 1);
  drawerLayout->setRowStretch(4, 1);

  // ---- Pole Display ----
  EpoleBox = box("EpoleBox", "Enable pole display", poleTab);
  cbPoleNewLine = box("cbPoleNewLine", "Toggle New Line", poleTab);
  auto* models = new QGroupBox("Select pole display", poleTab);
  models->setObjectName("PoleGroup");
  auto* modelsLayout = new QVBoxLayout(models);
  PoleGroup = new QButtonGroup(models);
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(kPoleModels[i], models);
    r->setObjectName(QString("PoleModel%1").arg(i));
    PoleGroup->addButton(r, i);
    modelsLayout->addWidget(r);
  }
  WPoleBox = box("WPoleBox", "Show welcome message", poleTab);
  ScrollBox = box("ScrollBox", "Scroll message", poleTab);
  ScrollEdit = Edit("ScrollEdit", poleTab);
  edtLine1 = new QLineEdit("Total", poleTab);
  edtLine1->setObjectName("edtLine1");
  edtLine2 = new QLineEdit("R11.95", poleTab);
  edtLine2->setObjectName("edtLine2");
  edtPoleAddressEdit = readOnly("edtPoleAddressEdit", poleTab);
  lblPoleLabel = new QLabel("Draw Info", poleTab);
  lblPoleLabel->setObjectName("lblPoleLabel");
  btn1 = button("btn1", "Comport", poleTab);
  btn2 = button("btn2", "Close", poleTab);
  Button3 = button("Button3", "&Version Test", poleTab);
  Button4 = button("Button4", "&Welcome message", poleTab);
  Button6 = button("Button6", "Clear", poleTab);
  Button10 = button("Button10", "&Write", poleTab);
  auto* poleLayout = new QGridLayout(poleTab);
  poleLayout->addWidget(EpoleBox, 0, 0);
  poleLayout->addWidget(cbPoleNewLine, 1, 0);
  poleLayout->addWidget(models, 2, 0, 3, 1);
  poleLayout->addWidget(WPoleBox, 5, 0);
  poleLayout->addWidget(ScrollBox, 6, 0);
  poleLayout->addWidget(new QLabel("Welcome message (only 39 characters)", poleTab), 7, 0);
  poleLayout->addWidget(ScrollEdit, 8, 0, 1, 3);
  auto* port = new QFormLayout;
  port->addRow("Address", edtPoleAddressEdit);
  port->addRow(lblPoleLabel);
  auto* portButtons = new QHBoxLayout;
  portButtons->addWidget(btn1);
  portButtons->addWidget(btn2);
  port->addRow(portButtons);
  port->addRow("Line 1", edtLine1);
  port->addRow("Line 2", edtLine2);
  poleLayout->addLayout(port, 0, 1, 5, 1);
  auto* tests = new QVBoxLayout;
  for (QWidget* w : {Button3, Button4, Button6, Button10}) tests->addWidget(w);
  tests->addStretch();
  poleLayout->addLayout(tests, 0, 2, 5, 1);
  poleLayout->setRowStretch(9, 1);

  // ---- Counter Scales ----
  auto* teraoka = new QGroupBox("Teraoka", scaleTab);
  auto* teraokaLayout = new QGridLayout(teraoka);
  cbEnableScale = box("cbEnableScale", "Enable scale", teraoka);
  teraokaLayout->addWidget(cbEnableScale, 0, 0, 1, 3);
  for (int i = 0; i < 4; ++i) {
    teraokaLayout->addWidget(new QLabel(kScaleFieldNames[i], teraoka), i + 1, 0);
    for (int j = 0; j < 2; ++j) {
      QLineEdit* e = Edit(kScaleDataPoints[i * 2 + j], teraoka);
      e->setMaximumWidth(56);
      ScaleEdits[i * 2 + j] = e;
      teraokaLayout->addWidget(e, i + 1, j + 1);
    }
    ScaleValues[i] = new QLabel(kScaleLabels[i], teraoka);
    ScaleValues[i]->setObjectName(QString("lbScaleValue%1").arg(i + 1));
    teraokaLayout->addWidget(ScaleValues[i], i + 1, 3);
  }
  lbScale = new QLabel("Data Fields", teraoka);
  lbScale->setObjectName("lbScale");
  Button30 = button("Button30", "Comport", teraoka);
  Button35 = button("Button35", "Open", teraoka);
  Button36 = button("Button36", "Read Scale", teraoka);
  Button37 = button("Button37", "Continuous Read", teraoka);
  teraokaLayout->addWidget(lbScale, 5, 0, 1, 4);
  auto* scaleButtons = new QHBoxLayout;
  for (QWidget* w : {Button30, Button35, Button36, Button37}) scaleButtons->addWidget(w);
  teraokaLayout->addLayout(scaleButtons, 6, 0, 1, 4);

  auto* hisense = new QGroupBox("Hisennse", scaleTab);
  auto* hisenseLayout = new QVBoxLayout(hisense);
  cbScaleHisense = box("cbScaleHisense", "Enable scale", hisense);
  edtHisenseDriver = Edit("edtHisenseDriver", hisense);
  Button44 = button("Button44", "Read Base Info", hisense);
  Button45 = button("Button45", "Zero Scale", hisense);
  Button46 = button("Button46", "Read Scale", hisense);
  Button47 = button("Button47", "Zero Tara", hisense);
  Button48 = button("Button48", "Set Tara", hisense);
  hisenseLayout->addWidget(cbScaleHisense);
  hisenseLayout->addWidget(new QLabel("Driver library", hisense));
  hisenseLayout->addWidget(edtHisenseDriver);
  for (QWidget* w : {Button44, Button45, Button46, Button47, Button48}) hisenseLayout->addWidget(w);
  hisenseLayout->addStretch();

  cbScaleAutoClose = box("cbScaleAutoClose", "Auto Close Weigth Box", scaleTab);
  cbShowOnScreenTara = box("cbShowOnScreenTara", "Show On Screen Tare", scaleTab);
  cbPerKGGrams = box("cbPerKGGrams", "Enter Tare In Grams", scaleTab);
  memScale = new QPlainTextEdit(scaleTab);
  memScale->setObjectName("memScale");
  memScale->setReadOnly(true);
  ScaleTimer = new QTimer(this);
  ScaleTimer->setObjectName("ScaleTimer");
  ScaleTimer->setInterval(1000);
  auto* scaleLayout = new QGridLayout(scaleTab);
  scaleLayout->addWidget(teraoka, 0, 0);
  scaleLayout->addWidget(hisense, 0, 1, 2, 1);
  auto* weighing = new QVBoxLayout;
  for (QWidget* w : {cbScaleAutoClose, cbShowOnScreenTara, cbPerKGGrams}) weighing->addWidget(w);
  scaleLayout->addLayout(weighing, 1, 0);
  scaleLayout->addWidget(memScale, 2, 0, 1, 2);
  scaleLayout->setRowStretch(2, 1);

  // ---- page "7. Integration": the scale file ----
  IntegrationPages = new QTabWidget(Pages[pgIntegration]);
  IntegrationPages->setObjectName("IntegrationPages");
  auto* custa = new QWidget(IntegrationPages);
  IntegrationPages->addTab(custa, "4 Custa Scale File");
  auto* custaLayout = new QFormLayout(custa);
  edtScaleOutput = Edit("edtScaleOutput", custa);
  edt4CustProdName = Edit("edt4CustProdName", custa);
  Button41 = button("Button41", "Open Counter Scales Settings", custa);
  custaLayout->addRow("Scale File Output (4custa)", edtScaleOutput);
  custaLayout->addRow("Product Name Length", edt4CustProdName);
  custaLayout->addRow(Button41);
  if (!Pages[pgIntegration]->layout()) new QVBoxLayout(Pages[pgIntegration]);
  Pages[pgIntegration]->layout()->addWidget(IntegrationPages);

  // ---- page "2: Printing": the slip printer's cut and open commands ----
  QWidget* printing = Pages[pgPrinting];
  auto* slip = new QGroupBox("Slip printer commands", printing);
  auto* slipLayout = new QGridLayout(slip);
  CutBox1 = box("CutBox1", "Cut receipt (m)", slip);
  CutEdit = Edit("CutEdit", slip);
  OpenBox = box("OpenBox", "Open cash drawer (a)", slip);
  OpenEdit = Edit("OpenEdit", slip);
  PortEdit = Edit("PortEdit", slip);
  for (QLineEdit* e : {CutEdit, OpenEdit}) {
    e->setMaximumWidth(48);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  slipLayout->addWidget(CutBox1, 0, 0);
  slipLayout->addWidget(CutEdit, 0, 1);
  slipLayout->addWidget(OpenBox, 1, 0);
  slipLayout->addWidget(OpenEdit, 1, 1);
  slipLayout->addWidget(new QLabel("Printer port, LPT1, Com1...", slip), 2, 0);
  slipLayout->addWidget(PortEdit, 2, 1);
  if (auto* grid = qobject_cast<QGridLayout*>(printing->layout())) grid->addWidget(slip, 1, 0, Qt::AlignTop);
  const auto menuOn = [this](QLineEdit* edit, const QString& caption, void (TProgramOptionForm::*action)()) {
    connect(edit, &QLineEdit::customContextMenuRequested, this, [this, edit, caption, action](const QPoint& at) {
      QMenu menu(edit);
      menu.addAction(caption, this, action);
      menu.exec(edit->mapToGlobal(at));
    });
  };
  menuOn(CutEdit, "Send cut command", &TProgramOptionForm::SendCutCommandClick);
  menuOn(OpenEdit, "Send open command", &TProgramOptionForm::SendOpenCommandClick);

  connect(BitBtn4, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn4Click);
  connect(btn3, &QPushButton::clicked, this, &TProgramOptionForm::btn3Click);
  connect(btnCloseB, &QPushButton::clicked, this, &TProgramOptionForm::btnCloseBClick);
  connect(BitBtn6, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn6Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn3Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn7Click);
  connect(btn1, &QPushButton::clicked, this, &TProgramOptionForm::btn1Click);
  connect(btn2, &QPushButton::clicked, this, &TProgramOptionForm::btn2Click);
  connect(Button3, &QPushButton::clicked, this, &TProgramOptionForm::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TProgramOptionForm::Button4Click);
  connect(Button6, &QPushButton::clicked, this, &TProgramOptionForm::Button6Click);
  connect(Button10, &QPushButton::clicked, this, &TProgramOptionForm::Button10Click);
  connect(ScrollEdit, &QLineEdit::textEdited, this, &TProgramOptionForm::ScrollEditChange);
  connect(EpoleBox, &QCheckBox::clicked, this, &TProgramOptionForm::EpoleBoxClick);
  connect(cbPoleNewLine, &QCheckBox::clicked, this, &TProgramOptionForm::EpoleBoxClick);
  connect(Button30, &QPushButton::clicked, this, &TProgramOptionForm::Button30Click);
  connect(Button35, &QPushButton::clicked, this, &TProgramOptionForm::Button35Click);
  connect(Button36, &QPushButton::clicked, this, &TProgramOptionForm::Button36Click);
  connect(Button37, &QPushButton::clicked, this, &TProgramOptionForm::Button37Click);
  connect(ScaleTimer, &QTimer::timeout, this, &TProgramOptionForm::ScaleTimerTimer);
  connect(Button44, &QPushButton::clicked, this, &TProgramOptionForm::Button44Click);
  connect(Button45, &QPushButton::clicked, this, &TProgramOptionForm::Button45Click);
  connect(Button46, &QPushButton::clicked, this, &TProgramOptionForm::Button46Click);
  connect(Button47, &QPushButton::clicked, this, &TProgramOptionForm::Button47Click);
  connect(Button48, &QPushButton::clicked, this, &TProgramOptionForm::Button48Click);
  connect(Button41, &QPushButton::clicked, this, &TProgramOptionForm::Button41Click);
}

void TProgramOptionForm::ShowHardwarePage() {
  const QString via = Options.Value(row::OpenVia);
  QCheckBox* methods[] = {chbViaSerial, chbViaSlipKick, chbUSBDrawer, cbUserSerialOnly};
  for (int i = 0; i < 4; ++i) methods[i]->setChecked(via == QLatin1String(kOpenMethods[i]));
  if (QAbstractButton* model = PoleGroup->button(PoleModel(Options))) model->setChecked(true);

  edtDrawerAddress->setText(PortNameText(MainForm->cp_Drawer_G));
  edtPoleAddressEdit->setText(PortNameText(MainForm->cp_PoleDisplay));
  if (MainForm->DrawFlag && MainForm->gDrawer_Type == QLatin1String("serial") &&
      !MainForm->cp_Drawer_G.portName().isEmpty() && !devices::EnsureOpen(MainForm->cp_Drawer_G))
    platform::ShowMessage("Two or more devices may be using the same com port");
  try {
    btnCloseB->setText(MainForm->cp_Drawer_G.isOpen() ? "C&lose" : "&Open");
    btn2->setText(MainForm->cp_PoleDisplay.isOpen() ? "Close" : "Open");
    ShowDrawerPortState();
    ShowPolePortState();
    ShowScalePortState();
  } catch (const std::exception&) {
    platform::ShowMessage("There was a error with the comport");
  }
}

void TProgramOptionForm::FromHardwarePage() {
  QCheckBox* methods[] = {chbViaSerial, chbViaSlipKick, chbUSBDrawer, cbUserSerialOnly};
  for (int i = 0; i < 4; ++i)
    if (methods[i]->isChecked()) Options.SetValue(row::OpenVia, kOpenMethods[i]);
  if (PoleGroup->checkedId() >= 0) SetPoleModel(Options, PoleGroup->checkedId());
}

void TProgramOptionForm::ShowDrawerPortState() { ShowPortState(lblDrawer_Label, MainForm->cp_Drawer_G); }
void TProgramOptionForm::ShowPolePortState() { ShowPortState(lblPoleLabel, MainForm->cp_PoleDisplay); }

void TProgramOptionForm::ShowScalePortState() {
  ShowPortState(lbScale, MainForm->cp_Scale);
  Button35->setText(MainForm->cp_Scale.isOpen() ? "Close" : "Open");
}

// ---- cash drawer ----

void TProgramOptionForm::OpenMethodClick(QCheckBox* clicked) {
  for (QCheckBox* b : {chbViaSerial, chbViaSlipKick, chbUSBDrawer, cbUserSerialOnly})
    if (b != clicked) b->setChecked(!clicked->isChecked());
}

void TProgramOptionForm::BitBtn4Click() {
  // The typed kick data is tried, and the till's own is kept.
  const QString kept = MainForm->PData;
  MainForm->PData = DataEdit->text();
  MainForm->OpenDrawer();
  MainForm->PData = kept;
  if (platform::MessageDlg("Did the cash drawer open?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    platform::ShowMessage(
        "Ensure the power is on, the RS232 (serial cable) is connected to the computer and the drawer. Try "
        "changing the comms Port!");
}

void TProgramOptionForm::btn3Click() {
  QSerialPort& port = MainForm->cp_Drawer_G;
  if (port.isOpen()) port.close();
  TComPortForm dialog(port, this);
  dialog.ShowModal();
  edtDrawerAddress->setText(PortNameText(port));
  btnCloseB->setText(port.isOpen() ? "C&lose" : "&Open");
  ShowDrawerPortState();
}

void TProgramOptionForm::btnCloseBClick() {
  QSerialPort& port = MainForm->cp_Drawer_G;
  btnCloseB->setText(port.isOpen() ? "&Open" : "C&lose");
  TogglePort(port);
  ShowDrawerPortState();
}

void TProgramOptionForm::BitBtn6Click() {
  bool ok = false;
  const int address = edUSBData->text().trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only integer values for USB drawer");
    return;
  }
  // The library named in the field is tried, saved or not; it is unloaded when the test ends.
  devices::DriverLibrary driver(edtUSBDriver->text());
  if (!driver.Loaded()) {
    platform::ShowMessage(driver.LoadError());
    platform::ShowMessage("Cash drawer DLL not found: " + devices::DriverFile(edtUSBDriver->text()));
    return;
  }
  const auto open = driver.Resolve<OpenUSBcr_t>("OpenUSBcr");
  const auto drawer = driver.Resolve<DrawerOpen_t>("DrawerOpen");
  const auto close = driver.Resolve<CloseUSBcr_t>("CloseUSBcr");
  if (!open) platform::ShowMessage("Function OpenUSBcr does not exists...");
  else if (open() != 0)
    platform::MessageDlg("USB port could not be opened", platform::MsgType::Error, platform::mbOK);
  if (drawer) {
    if (drawer(address) != 0)
      platform::MessageDlg("The drawer did not open, please check drawer address (0 to 7)", platform::MsgType::Error,
                           platform::mbOK);
    else platform::ShowMessage("Open");
  } else {
    platform::ShowMessage("Function DrawerOpen does not exists...");
  }
  if (close) close();
  else platform::ShowMessage("Function CloseUSBcr does not exists...");
}

void TProgramOptionForm::BitBtn3Click() {
  try {
    MainForm->PrintOUT(edsk1->text(), edsk2->text(), edsk3->text(), edsk4->text(), edsk5->text());
  } catch (const std::exception& e) {
    platform::ShowMessage(ErrorText(e));
  }
}

void TProgramOptionForm::BitBtn7Click() { MainForm->Open_User_Drawer(); }

void TProgramOptionForm::SendCutCommandClick() {
  platform::Registry reg;
  reg.WriteBool("Slip", "CutInvoice", CutBox1->isChecked());
  reg.WriteString("Slip", "CutInvoice_C", CutEdit->text());
  reg.WriteString("Slip", "ProtName", PortEdit->text());
  MainForm->CutReceipt1();
}

void TProgramOptionForm::SendOpenCommandClick() {
  platform::Registry reg;
  reg.WriteBool("Slip", "Open_C", OpenBox->isChecked());
  reg.WriteString("Slip", "Open_PC", OpenEdit->text());
  reg.WriteString("Slip", "ProtName", PortEdit->text());
  MainForm->Open_ViaPrinter();
}

// ---- pole display ----

void TProgramOptionForm::OpenPolePort() {
  QSerialPort& port = MainForm->cp_PoleDisplay;
  devices::EnsureOpen(port);
  btn2->setText(port.isOpen() ? "Close" : "Open");
  ShowPolePortState();
}

void TProgramOptionForm::btn1Click() {
  QSerialPort& port = MainForm->cp_PoleDisplay;
  if (port.isOpen()) port.close();
  ShowPolePortState();
  TComPortForm dialog(port, this);
  dialog.ShowModal();
  edtPoleAddressEdit->setText(PortNameText(port));
  ShowPolePortState();
}

void TProgramOptionForm::btn2Click() {
  QSerialPort& port = MainForm->cp_PoleDisplay;
  btn2->setText(port.isOpen() ? "Open" : "Close");
  TogglePort(port);
  ShowPolePortState();
}

void TProgramOptionForm::Button6Click() {
  OpenPolePort();
  // The model chosen on the tab, saved or not.
  MainForm->SetPoleCommand(PoleGroup->checkedId() <= 0 ? "0e" : "0c");
}

void TProgramOptionForm::Button3Click() {
  OpenPolePort();
  Button6Click();
  const QString version = MainForm->TheVersion.isEmpty() ? QString(kProgramVersion) : MainForm->TheVersion;
  MainForm->setPoleInfo(MainForm->TheProductName, "Version " + version);
  if (platform::MessageDlg("Do you see the following info on your pole display: " + MainForm->TheProductName +
                               " Version " + version + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    platform::ShowMessage(
        "Please check that the RS232 (serial cable) is connected to the cash drawer or computer, and that the "
        "power is on! Try changing the the Comms Port!");
}

void TProgramOptionForm::Button4Click() {
  OpenPolePort();
  if (ScrollEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a welcome message");
    return;
  }
  Button6Click();
  MainForm->ScrolleMessage(ScrollEdit->text());
}

void TProgramOptionForm::Button10Click() { MainForm->setPoleInfo(edtLine1->text(), edtLine2->text()); }

void TProgramOptionForm::ScrollEditChange() {
  if (ScrollEdit->text().size() >= 40) platform::ShowMessage("Only 39 Characters are allowed");
}

void TProgramOptionForm::EpoleBoxClick() {
  OpenPolePort();
  Button6Click();
}

// ---- counter scales ----

void TProgramOptionForm::Button30Click() {
  QSerialPort& port = MainForm->cp_Scale;
  if (port.isOpen()) port.close();
  TComPortForm dialog(port, this);
  dialog.ShowModal();
  ShowScalePortState();
}

void TProgramOptionForm::Button35Click() {
  TogglePort(MainForm->cp_Scale);
  ShowScalePortState();
}

void TProgramOptionForm::Button36Click() {
  QSerialPort& port = MainForm->cp_Scale;
  if (!port.isOpen()) {
    memScale->appendPlainText("COM port is not open for scale reading");
    return;
  }
  // The positions as typed: one that is no whole number stops the reading, continuous reading too.
  int points[8];
  for (int i = 0; i < 8; ++i) {
    bool ok = false;
    points[i] = ScaleEdits[i]->text().trimmed().toInt(&ok);
    if (!ok) {
      ScaleTimer->stop();
      platform::ShowMessage(QString("The %1 %2 must be a whole number")
                                .arg(kScaleFieldNames[i / 2], i % 2 == 0 ? "position" : "length"));
      return;
    }
  }
  port.waitForReadyRead(100);
  const QString read = devices::FromDeviceBytes(port.readAll());
  if (read.isEmpty()) {
    memScale->appendPlainText("No data");
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const int from = points[i * 2], length = points[i * 2 + 1];
    const QString value = from >= 1 && length > 0 ? read.mid(from - 1, length).trimmed() : QString();
    ScaleValues[i]->setText(kScaleLabels[i] + value);
  }
  memScale->appendPlainText("Read: " + read);
}

void TProgramOptionForm::Button37Click() {
  if (ScaleTimer->isActive()) ScaleTimer->stop();
  else ScaleTimer->start();
}

void TProgramOptionForm::ScaleTimerTimer() { Button36Click(); }

namespace {
// One memo line per Hisense operation; a driver that cannot be loaded says so there too.
void HisenseLine(QPlainTextEdit* memo, const QString& name, const std::function<QString()>& call) {
  try {
    memo->appendPlainText(name + call());
  } catch (const std::exception& e) {
    memo->appendPlainText(name + ErrorText(e));
  }
}
}  // namespace

void TProgramOptionForm::Button44Click() {
  HisenseLine(memScale, "Scale_Hisense_Default: ", [] { return MainForm->Scale_Hisense_Default(); });
}
void TProgramOptionForm::Button45Click() {
  HisenseLine(memScale, "Scale_Hisense_Zero: ", [] { return MainForm->Scale_Hisense_Zero(); });
}
void TProgramOptionForm::Button46Click() {
  QString weight;
  bool read = false;
  HisenseLine(memScale, "Scale_Hisense_ReadScale Response: ", [&] {
    const QString r = MainForm->Scale_Hisense_ReadScale(weight);
    read = true;
    return r;
  });
  if (read) memScale->appendPlainText("Scale_Hisense_ReadScale Value: " + weight);
}
void TProgramOptionForm::Button47Click() {
  HisenseLine(memScale, "Scale_Hisense_ZeroTara: ", [] { return MainForm->Scale_Hisense_ZeroTara(); });
}
void TProgramOptionForm::Button48Click() {
  QString value;
  HisenseLine(memScale, "Scale_Hisense_SetTara Response: ",
              [&] { return MainForm->Scale_Hisense_SetTara(value, "0.020"); });
}

void TProgramOptionForm::Button41Click() {
  PageControl1->setCurrentIndex(pgHardware);
  HardwarePages->setCurrentIndex(2);
}
