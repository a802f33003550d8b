// Page "4: Hardware" on the demo store: its values through the till's own readers, the device tests of
// its tabs on socat pty pairs, the USB drawer and the Hisense scale through their simulators, the slip
// printer's cut and open commands at a raw-port listener, and its picture.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "pos/core/RegistrySettings.h"
#include "pos/devices/PoleDisplay.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/settings/ComPortU.h"
#include "pos/settings/HardwareSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using optionspage::OptionsPageTest;

class HardwareSettingsTest : public OptionsPageTest {
protected:
  void TearDown() override {
    for (const char* v : {"QUELTO_USBCR_SIM_LOG", "QUELTO_USBCR_SIM_OPEN", "QUELTO_USBCR_SIM_DRAWER",
                          "QUELTO_HISENSE_SIM_LOG", "QUELTO_HISENSE_SIM_CODE"})
      qunsetenv(v);
    OptionsPageTest::TearDown();
  }
  QString Stored(const char* section, const char* value) { return platform::Registry().ReadString(section, value, "<absent>"); }
  template <typename T>
  T* Find(TProgramOptionForm& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Shows the editor with the drawer's serial port and the pole's on the test's pty pairs.
  std::unique_ptr<TProgramOptionForm> ShownOnPtys() {
    platform::Registry r;
    r.WriteString("CDraw", "Port", Drawer.DevicePath());
    r.WriteString("CDraw", "Port2", Pole.DevicePath());
    r.WriteString("Scale", "Port3", Scale.DevicePath());
    return Shown();
  }
  QStringList MemoLines(TProgramOptionForm& form) {
    return form.memScale->toPlainText().split('\n', Qt::SkipEmptyParts);
  }

  devicetests::PtyPair Drawer, Pole, Scale;
};

// The page's values stored and read back the way the till reads them.
TEST_F(HardwareSettingsTest, ValuesRoundTripThroughTheTillsReaders) {
  platform::Registry().WriteString("CDraw", "BaudRate", "19200");
  platform::Registry().WriteString("CDraw", "BaudRate2", "br19200");
  platform::Registry().WriteString("CDraw", "DataBits2", "7");
  platform::Registry().WriteString("Scale", "StopBits3", "2");
  {
    auto form = Shown();
    // Opening the editor puts the stored settings on the live ports.
    EXPECT_EQ(MainForm->cp_Drawer_G.baudRate(), 19200);
    EXPECT_EQ(MainForm->cp_PoleDisplay.baudRate(), 9600) << "a component name is not one of the editor's texts";
    EXPECT_EQ(MainForm->cp_PoleDisplay.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(MainForm->cp_Scale.stopBits(), QSerialPort::TwoStop);

    // Only the clicked method stays ticked.
    form->chbUSBDrawer->click();
    EXPECT_TRUE(form->chbUSBDrawer->isChecked());
    for (QCheckBox* b : {form->chbViaSerial, form->chbViaSlipKick, form->cbUserSerialOnly}) EXPECT_FALSE(b->isChecked());
    form->DrawBox->setChecked(true);
    form->DrawFlagCashOnly->setChecked(true);
    form->DataEdit->setText("1b");
    for (QLineEdit* e : {form->edsk1, form->edsk2, form->edsk3, form->edsk4, form->edsk5}) e->clear();
    form->PoleGroup->button(1)->setChecked(true);  // "Posi Flex PD2100"
    form->cbUserCashDrawer->setChecked(true);
    const QString points[] = {"3", "7", "11", "5", "17", "4", "22", "6"};
    for (int i = 0; i < 8; ++i) form->ScaleEdits[i]->setText(points[i]);
    form->edt4CustProdName->setText("3x");
    Save(*form);
  }
  EXPECT_EQ(Stored("CDraw", "OpenVia"), "usb");
  EXPECT_EQ(MainForm->gDrawer_Type, "usb");
  EXPECT_TRUE(MainForm->DrawFlag);
  EXPECT_TRUE(MainForm->DrawFlagCashOnly);
  EXPECT_EQ(Stored("CDraw", "Open"), "1");
  EXPECT_EQ(Stored("CDraw", "Data"), "1b");
  EXPECT_EQ(MainForm->PData, "1b");
  EXPECT_EQ(QStringList({Stored("CDraw", "Esc1"), Stored("CDraw", "Esc2"), Stored("CDraw", "Esc3"),
                         Stored("CDraw", "Esc4"), Stored("CDraw", "Esc5")}),
            QStringList({"27", "112", "48", "121", ""}));
  EXPECT_EQ(Stored("Pole", "DigiPos"), "1");
  EXPECT_EQ(Stored("Pole", "PosiFlex"), "0");
  EXPECT_EQ(Stored("Pole", "ProLineVFD335"), "0");
  EXPECT_EQ(Stored("CDraw", "UserDrawer"), "user");
  EXPECT_EQ(Stored("Scale", "4CustProdName"), "21");
  // The save writes the ports' texts; the start-up reads them back to the same settings.
  EXPECT_EQ(Stored("CDraw", "BaudRate"), "19200");
  EXPECT_EQ(Stored("CDraw", "DataBits2"), "7");
  MainForm->cp_Drawer_G.setBaudRate(9600);
  MainForm->Drawer.ReadSettings();
  EXPECT_EQ(MainForm->cp_Drawer_G.baudRate(), 19200);

  // The saved data points cut what the scale sends.
  EXPECT_EQ(MainForm->Scale.DP_Weight_1, 3);
  EXPECT_EQ(MainForm->Scale.DP_Amount_2, 6);
  ASSERT_TRUE(Scale.Ready());
  MainForm->cp_Scale.setPortName(Scale.DevicePath());
  ASSERT_TRUE(MainForm->cp_Scale.open(QIODevice::ReadWrite));
  MainForm->Scale_Teraoka = true;
  //           1 3      10   15  19 21
  Scale.Write("ST  1.235X0.020X9.99X12.345\r\n");
  QThread::msleep(150);
  QString weight, tare, unitPrice, amount;
  EXPECT_TRUE(MainForm->ReadScaleValues(weight, tare, unitPrice, amount));
  EXPECT_EQ(weight, "1.235");
  EXPECT_EQ(tare, "0.020");
  EXPECT_EQ(unitPrice, "9.99");
  EXPECT_EQ(amount, "12.345");
  MainForm->cp_Scale.close();

  // Shown again as stored; unticking the user's drawer stores it empty.
  {
    auto form = Shown();
    EXPECT_TRUE(form->chbUSBDrawer->isChecked());
    EXPECT_FALSE(form->chbViaSerial->isChecked());
    EXPECT_EQ(form->edsk4->text(), "121");
    EXPECT_EQ(form->PoleGroup->checkedId(), 1);
    EXPECT_TRUE(form->cbUserCashDrawer->isChecked());
    EXPECT_EQ(form->ScaleEdits[4]->text(), "17");
    form->cbUserCashDrawer->setChecked(false);
    Save(*form);
  }
  EXPECT_EQ(Stored("CDraw", "UserDrawer"), "");
  EXPECT_FALSE(Shown()->cbUserCashDrawer->isChecked());
}

// A data point that is no number keeps all eight as stored and switches the serial scale off, while the
// rest of the page is saved.
TEST_F(HardwareSettingsTest, ABadScaleDataPointKeepsAllEightAndSwitchesTheScaleOff) {
  auto form = Shown();
  form->cbEnableScale->setChecked(true);
  form->ScaleEdits[0]->setText("9");
  form->ScaleEdits[3]->clear();  // the tare's length
  form->DataEdit->setText("0b");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(options::kScaleDataPointsError);
  Save(*form);
  EXPECT_EQ(Stored("Scale", "DP_Weight_1"), "<absent>");
  EXPECT_EQ(Stored("Scale", "DP_Tara_2"), "<absent>");
  EXPECT_EQ(MainForm->Scale.DP_Weight_1, 5);
  EXPECT_EQ(Stored("Scale", "Open"), "1") << "the box is stored as ticked";
  EXPECT_FALSE(MainForm->Scale_Teraoka) << "the scale is not read until the points are right";
  EXPECT_EQ(Stored("CDraw", "Data"), "0b");
}

// The serial test kicks with the typed data and leaves the till's own; the port state follows the port.
TEST_F(HardwareSettingsTest, TheSerialTestKicksWithTheTypedDataOnly) {
  ASSERT_TRUE(Drawer.Ready());
  platform::Registry().WriteString("CDraw", "OpenVia", "serial");
  MainForm->PData = "1b";
  auto form = ShownOnPtys();
  EXPECT_TRUE(form->lblDrawer_Label->text().endsWith(" Not Connected!"));
  form->DataEdit->setText("07");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Did the cash drawer open?", platform::mrNo).ExpectMessage("Ensure the power is on");
    form->BitBtn4->click();
  }
  EXPECT_EQ(Drawer.Read(1), QByteArray("\x07"));
  EXPECT_EQ(MainForm->PData, "1b");
  form->btnCloseB->click();
  EXPECT_TRUE(MainForm->cp_Drawer_G.isOpen());
  EXPECT_EQ(form->lblDrawer_Label->text(), Drawer.DevicePath() + " Connected!");
  form->btnCloseB->click();
  EXPECT_FALSE(MainForm->cp_Drawer_G.isOpen());

  // "&Comport..." sets the port and its line; the save stores them.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TComPortForm", [&](platform::Form& f) {
      auto& d = static_cast<TComPortForm&>(f);
      d.edtPort->setText(Pole.DevicePath());
      d.cbBaudRate->setCurrentText("4800");
      d.btnOK->click();
      return d.ModalResult();
    });
    form->btn3->click();
  }
  EXPECT_EQ(form->edtDrawerAddress->text(), Pole.DevicePath());
  EXPECT_EQ(MainForm->cp_Drawer_G.baudRate(), 4800);
  Save(*form);
  EXPECT_EQ(Stored("CDraw", "Port"), Pole.DevicePath());
  EXPECT_EQ(Stored("CDraw", "BaudRate"), "4800");
  EXPECT_EQ(MainForm->PortA, Pole.DevicePath());
}

// The pole's tests: the clear byte of each model, the version test's bytes, and the long message warning.
TEST_F(HardwareSettingsTest, PoleTestsSendTheModelsBytes) {
  ASSERT_TRUE(Pole.Ready());
  auto form = ShownOnPtys();
  const struct {
    int model;
    char clear;
  } models[] = {{0, 0x0E}, {1, 0x0C}, {2, 0x0C}};
  for (const auto& m : models) {
    SCOPED_TRACE(options::kPoleModels[m.model]);
    form->PoleGroup->button(m.model)->setChecked(true);
    form->Button6->click();
    EXPECT_EQ(Pole.Read(1), QByteArray(1, m.clear));
    EXPECT_EQ(form->btn2->text(), "Close");
  }
  form->PoleGroup->button(0)->setChecked(true);
  const QString version = MainForm->TheVersion.isEmpty() ? QString(kProgramVersion) : MainForm->TheVersion;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Do you see the following info on your pole display: " + MainForm->TheProductName,
                           platform::mrYes);
    form->Button3->click();
  }
  const QByteArray expected = QByteArray(1, 0x0E) + devices::TPoleDisplay::PoleInfoBytes(
                                                        MainForm->TheProductName, "Version " + version, false, 0x0E);
  EXPECT_EQ(Pole.Read(expected.size()), expected);
  EXPECT_EQ(form->lblPoleLabel->text(), Pole.DevicePath() + " Connected!");

  form->ScrollEdit->setText(QString(38, 'x'));
  QTest::keyClick(form->ScrollEdit, Qt::Key_Y);  // 39: no warning
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Only 39 Characters are allowed");
  QTest::keyClick(form->ScrollEdit, Qt::Key_Z);
}

// "Read Scale" cuts the reply at the typed positions, says when the port is closed, and stops on a
// position that is no whole number.
TEST_F(HardwareSettingsTest, ReadScaleCutsTheReplyAtThePositions) {
  ASSERT_TRUE(Scale.Ready());
  auto form = ShownOnPtys();
  form->Button36->click();
  EXPECT_EQ(MemoLines(*form), QStringList{"COM port is not open for scale reading"});
  EXPECT_EQ(form->ScaleValues[0]->text(), "Weight: ");

  form->Button35->click();
  ASSERT_TRUE(MainForm->cp_Scale.isOpen());
  EXPECT_EQ(form->Button35->text(), "Close");
  //                  1   5     11  13    19  21    27  29     36
  const QByteArray reply = "ST,  1.235kg 0.020kg 45.99/k  56.80R";
  Scale.Write(reply);
  QThread::msleep(150);
  form->Button36->click();
  EXPECT_EQ(form->ScaleValues[0]->text(), "Weight: 1.235");
  EXPECT_EQ(form->ScaleValues[1]->text(), "Tare: 0.020");
  EXPECT_EQ(form->ScaleValues[2]->text(), "Unit Price: 45.99");
  EXPECT_EQ(form->ScaleValues[3]->text(), "Amount: 56.80");
  EXPECT_EQ(MemoLines(*form).last(), "Read: " + QString(reply));

  // Shorter than the unit price's start: nothing for it and the amount.
  Scale.Write("ST,  0.500kg 0.0");
  QThread::msleep(150);
  form->Button36->click();
  EXPECT_EQ(form->ScaleValues[1]->text(), "Tare: 0.0");
  EXPECT_EQ(form->ScaleValues[2]->text(), "Unit Price: ");
  EXPECT_EQ(form->ScaleValues[3]->text(), "Amount: ");

  // Continuous reading adds a line each second until a bad position stops it.
  form->Button37->click();
  ASSERT_TRUE(form->ScaleTimer->isActive());
  EXPECT_EQ(form->ScaleTimer->interval(), 1000);
  const int lines = int(MemoLines(*form).size());
  QSignalSpy ticks(form->ScaleTimer, &QTimer::timeout);
  ASSERT_TRUE(ticks.wait(3000));
  EXPECT_EQ(MemoLines(*form).size(), lines + 1);
  EXPECT_EQ(MemoLines(*form).last(), "No data");
  form->ScaleEdits[2]->setText("1x");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Tare position must be a whole number");
    form->Button36->click();
  }
  EXPECT_FALSE(form->ScaleTimer->isActive());
  form->Button35->click();
  EXPECT_FALSE(MainForm->cp_Scale.isOpen());
}

// The USB test through the simulator of the drawer driver: each of its outcomes.
TEST_F(HardwareSettingsTest, TheUsbTestReportsTheDriversOutcomes) {
  qputenv("QUELTO_USBCR_SIM_LOG", QFile::encodeName(Home.Path("usbcr.log")));
  auto form = Shown();
  const auto calls = [this] {
    const QStringList c = devicetests::SimLog(Home.Path("usbcr.log"));
    QFile::remove(Home.Path("usbcr.log"));
    return c;
  };

  form->edtUSBDriver->setText(testsupport::SimLibrary("quelto_usbcr_sim"));
  form->edUSBData->setText("3");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Open");
    form->BitBtn6->click();
  }
  EXPECT_EQ(calls(), QStringList({"OpenUSBcr", "DrawerOpen 3", "CloseUSBcr"}));

  // A port that does not open still gets the drawer's and the close's calls.
  qputenv("QUELTO_USBCR_SIM_OPEN", "5");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("USB port could not be opened").ExpectMessage("Open");
    form->BitBtn6->click();
  }
  EXPECT_EQ(calls(), QStringList({"OpenUSBcr", "DrawerOpen 3", "CloseUSBcr"}));
  qunsetenv("QUELTO_USBCR_SIM_OPEN");

  form->edtUSBDriver->setText(testsupport::SimLibrary("quelto_usbcr_sim_partial"));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Function DrawerOpen does not exists...");
    form->BitBtn6->click();
  }
  EXPECT_EQ(calls(), QStringList({"OpenUSBcr", "CloseUSBcr"}));

  form->edtUSBDriver->setText(Home.Path("no-such-driver.so"));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("no-such-driver.so").ExpectMessage("Cash drawer DLL not found: ");
    form->BitBtn6->click();
  }
  form->edUSBData->setText("seven");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Only integer values for USB drawer");
    form->BitBtn6->click();
  }
  EXPECT_TRUE(calls().isEmpty());
}

// The Hisense buttons write one memo line each with the driver's result.
TEST_F(HardwareSettingsTest, HisenseButtonsWriteTheirResults) {
  qputenv("QUELTO_HISENSE_SIM_LOG", QFile::encodeName(Home.Path("hisense.log")));
  platform::Registry().WriteString("Scale", "HisenseDriver", testsupport::SimLibrary("quelto_hisense_sim"));
  auto form = Shown();
  for (QPushButton* b : {form->Button44, form->Button45, form->Button46, form->Button47, form->Button48}) b->click();
  const QStringList lines = MemoLines(*form);
  ASSERT_EQ(lines.size(), 6) << lines.join(" | ").toStdString();
  EXPECT_EQ(lines[0], "Scale_Hisense_Default: 1");
  EXPECT_EQ(lines[1], "Scale_Hisense_Zero: 1");
  EXPECT_EQ(lines[2], "Scale_Hisense_ReadScale Response: 1");
  EXPECT_TRUE(lines[3].startsWith("Scale_Hisense_ReadScale Value: "));
  EXPECT_EQ(lines[4], "Scale_Hisense_ZeroTara: 1");
  EXPECT_EQ(lines[5], "Scale_Hisense_SetTara Response: 1");
  EXPECT_TRUE(devicetests::SimLog(Home.Path("hisense.log")).join(' ').contains("0.020"));
}

// The slip printer's cut and open commands store their values and go out only when switched on.
TEST_F(HardwareSettingsTest, CutAndOpenCommandsReachThePrintersPort) {
  devicetests::RawPortListener printer;
  auto form = Shown();
  form->PortEdit->setText(printer.Target());
  form->CutEdit->setText("m");
  form->CutBox1->setChecked(false);
  form->SendCutCommandClick();
  EXPECT_EQ(Stored("Slip", "CutInvoice"), "0");
  EXPECT_EQ(Stored("Slip", "ProtName"), printer.Target());
  EXPECT_EQ(printer.NextJob(500), "<no job>") << "nothing is cut while the cut is off";
  form->CutBox1->setChecked(true);
  form->SendCutCommandClick();
  EXPECT_EQ(printer.NextJob(), devices::TCashDrawer::CutBytes("m"));

  // The open command goes to the slip printer.
  devicetests::RawPortListener slip;
  platform::Registry().WriteString("Slip", "thermal", slip.Target());
  form->OpenEdit->setText("p");
  form->OpenBox->setChecked(true);
  form->SendOpenCommandClick();
  EXPECT_EQ(Stored("Slip", "Open_C"), "1");
  EXPECT_EQ(Stored("Slip", "Open_PC"), "p");
  EXPECT_EQ(slip.NextJob(), QByteArray("\x1Bp\r\n"));
}

TEST_F(HardwareSettingsTest, ThePageFitsAndLeavesItsPictures) {
  auto form = Shown();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  form->PageControl1->setCurrentIndex(options::pgHardware);
  const char* const tabs[] = {"CashDrawer", "PoleDisplay", "CounterScales"};
  for (int i = 0; i < 3; ++i) {
    form->HardwarePages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form)) << tabs[i];
    // The first tab is the page's own picture.
    testsupport::Screenshot(*form, i == 0 ? QString("ProgramOptions-4-1024x768")
                                          : QString("ProgramOptions-4-%1-1024x768").arg(tabs[i]));
  }
  // "Open Counter Scales Settings" on page 7 comes back here.
  form->PageControl1->setCurrentIndex(options::pgIntegration);
  form->HardwarePages->setCurrentIndex(0);
  form->Button41->click();
  EXPECT_EQ(form->PageControl1->currentIndex(), options::pgHardware);
  EXPECT_EQ(form->HardwarePages->currentIndex(), 2);
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

}  // namespace
