// The pop-up calculator: its key table, the error and overflow states, memory, the VAT keys, its options
// dialog and the transfer of the answer into a screen's entry line.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/AutoStart.h"
#include "platform/Registry.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/OptionU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

class CalculatorTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // The log-on entries go below this test's folder, not the user's own.
    fHadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    fOldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Home.Path("config").toUtf8());
    platform::Registry().WriteString("Calc\\Options", "VAT", "15");
    Calc = std::make_unique<TCalculator>();
  }
  // Sends each character of the keys; "b" stands for "&Back".
  QString Press(const QString& keys) {
    for (const QChar k : keys) Calc->KeyPress(k == 'b' ? QChar('\b') : k);
    return Calc->resultLabel->text();
  }
  void TearDown() override {
    if (fHadConfig) qputenv("XDG_CONFIG_HOME", fOldConfig);
    else qunsetenv("XDG_CONFIG_HOME");
  }
  std::unique_ptr<TCalculator> Calc;
  QByteArray fOldConfig;
  bool fHadConfig = false;
};

struct KeyCase {
  const char* keys;
  const char* display;
};

// Two decimals, VAT at 15 %.
const KeyCase kKeys[] = {
    {"12", "12"},
    {"12+3=", "15.00"},
    {"12+3+4=", "19.00"},
    {"9-12=", "-3.00"},
    {"6*7=", "42.00"},
    {"7/2=", "3.50"},
    {"1.5*2=", "3.00"},
    {"1..5", "1.5"},
    {"100+15P", "115.00"},
    {"100-15P", "85.00"},
    {"200*10P", "20.00"},
    {"50/25P", "200.00"},
    {"15P", "Error"},  // a percentage without a left operand
    {"115E", "100.00"},
    {"115V", "15.00"},
    {"100I", "115.00"},
    {"100G", "15.00"},
    {"16Q", "4.00"},
    {"4X", "0.25"},
    {"0X", "Error"},
    {"5/0=", "Error"},
    {"5/0=7+", "Error"},  // blocked until C
    {"5/0=C7", "7"},
    {"5M", "-5.00"},
    {"7b", "0"},
    {"123b", "12"},
    {"99999999999999999", "99999999999999999"},
    {"999999999999999999", "Overflow"},  // 18 characters
    {"99999999999999*99999=", "Overflow"},
    {"2+3=4", "4"},  // a new number after the result
    {"5S C R", "5.00"},
    {"7SC0SR", "7.00"},  // storing 0 leaves the memory alone
};

TEST_F(CalculatorTest, KeyTable) {
  for (const KeyCase& c : kKeys) {
    Calc->KeyPress('C');
    Calc->MemLabel->setText("0");
    QString keys = c.keys;
    keys.remove(' ');
    EXPECT_EQ(Press(keys), c.display) << c.keys;
  }
}

TEST_F(CalculatorTest, ExpressionStripAndMemory) {
  Press("12+3=");
  EXPECT_EQ(Calc->ExpressEdit->text(), "12+3=15");
  // The next key after "=" starts a new strip; memory keys keep it.
  Press("S");
  EXPECT_EQ(Calc->ExpressEdit->text(), "12+3=15");
  EXPECT_EQ(Calc->MemLabel->text(), "15");
  Press("115E");
  EXPECT_EQ(Calc->ExpressEdit->text(), "115 exc 15% VAT = 100");
  Press("*2=");
  EXPECT_EQ(Calc->ExpressEdit->text(), "100*2=200");
  Press("C100+15P");
  EXPECT_EQ(Calc->ExpressEdit->text(), "100+15%= 115");
  // M+ and M- work on the memory with the display; L clears it.
  Calc->MemLabel->setText("10");
  Press("C4");
  Calc->MPlusClick();
  EXPECT_EQ(Calc->MemLabel->text(), "14");
  Calc->MMinusClick();
  Calc->MMinusClick();
  EXPECT_EQ(Calc->MemLabel->text(), "6");
  Press("L");
  EXPECT_EQ(Calc->MemLabel->text(), "0");
  // Lower case counts as upper case.
  EXPECT_EQ(Press("c200i"), "230.00");
}

TEST_F(CalculatorTest, KeyboardAndButtonsReachTheSameKeys) {
  Calc->show();
  QTest::keyClicks(Calc.get(), "12+30");
  QTest::keyClick(Calc.get(), Qt::Key_Return);
  EXPECT_EQ(Calc->resultLabel->text(), "42.00");
  Calc->Keys.value('C')->click();
  Calc->Keys.value('7')->click();
  Calc->Keys.value('*')->click();
  Calc->Keys.value('6')->click();
  Calc->Keys.value('=')->click();
  EXPECT_EQ(Calc->resultLabel->text(), "42.00");
  QTest::keyClick(Calc.get(), Qt::Key_Escape);
  EXPECT_FALSE(Calc->isVisible());
  EXPECT_EQ(platform::Registry().ReadString("Calc\\Options", "Left", ""), QString::number(Calc->x()));
}

TEST_F(CalculatorTest, AStoredRateThatIsNoNumberFallsBackTo14) {
  platform::Registry().WriteString("Calc\\Options", "VAT", "fifteen");
  platform::Registry().WriteString("Calc\\Options", "VATName", "GST");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Your GST is set a 14 %");
  TCalculator calc;
  EXPECT_DOUBLE_EQ(calc.PerVat, 14);
  calc.KeyPress('1');
  calc.KeyPress('1');
  calc.KeyPress('4');
  calc.KeyPress('V');
  EXPECT_EQ(calc.resultLabel->text(), "14.00");
  EXPECT_EQ(calc.ExpressEdit->text(), "114 @ 14% GST = 14");
}

TEST_F(CalculatorTest, MissingRateIs14HereAnd15InTheOptions) {
  platform::Registry().DeleteValue("Calc\\Options", "VAT");
  TCalculator calc;
  EXPECT_DOUBLE_EQ(calc.PerVat, 14);
  TOptionForm options(&calc);
  options.show();
  EXPECT_EQ(options.VatEdit->text(), "15");
  EXPECT_EQ(options.NameEdit->text(), "VAT");
  EXPECT_EQ(options.DesEdit->text(), "2");
  EXPECT_FALSE(options.CheckBox1->isChecked());
}

TEST_F(CalculatorTest, OptionsDialog) {
  TOptionForm options(Calc.get());
  options.show();
  struct Case {
    const char* rate;
    const char* decimals;
    const char* message;
  };
  const Case refused[] = {
      {"", "2", "Please enter all fields"},
      {"abc", "2", "Use a real value for the VAT/TAX please!"},
      {"16", "x", "Use a real value for the VAT/TAX please!"},
      {"17", "8", "To many decimal positions"},
  };
  for (const Case& c : refused) {
    options.VatEdit->setText(c.rate);
    options.DesEdit->setText(c.decimals);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    options.OKButtonClick();
  }
  // A rate already taken stays even when the decimals were refused.
  EXPECT_DOUBLE_EQ(Calc->PerVat, 17);
  EXPECT_EQ(Calc->NumOfDes, 2);

  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Only 3 Characters are allowed");
    options.NameEdit->setText("gs");
    QTest::keyClicks(options.NameEdit, "tx");
  }
  EXPECT_EQ(options.NameEdit->text(), "gst");
  options.VatEdit->setText("10");
  options.DesEdit->setText("3");
  options.CheckBox1->setChecked(true);
  options.OKButtonClick();
  EXPECT_EQ(Calc->NumOfDes, 3);
  EXPECT_EQ(Calc->VatName, "GST");
  EXPECT_EQ(Calc->VVatButton->text(), "&V GST");
  EXPECT_EQ(Calc->EVatButton->toolTip(), "Exclude GST");
  EXPECT_EQ(Calc->GVatButton->text(), "&G VAT");
  EXPECT_EQ(Press("C110E"), "100.000");
  platform::Registry reg;
  EXPECT_EQ(reg.ReadString("Calc\\Options", "VAT", ""), "10");
  EXPECT_EQ(reg.ReadString("Calc\\Options", "VATName", ""), "GST");
  EXPECT_TRUE(reg.ReadBool("Calc\\Options", "IconTray", false));
  ASSERT_TRUE(platform::RunsAtLogOn(TOptionForm::kRunName));
  options.show();
  options.CheckBox1->setChecked(false);
  options.OKButtonClick();
  EXPECT_FALSE(platform::RunsAtLogOn(TOptionForm::kRunName));
}

TEST_F(CalculatorTest, TransferPutsTheAnswerIntoTheNamedScreenOnly) {
  TMainForm main;
  MainForm = &main;
  QWidget screen;
  QLineEdit cost(&screen);
  int recalculated = 0;
  TCalculator::RegisterTarget("PO_cost", &screen, [&](const QString& answer) {
    cost.setText(answer);
    ++recalculated;
  });
  // No target named: the key is hidden and "T" does nothing.
  Calc->show();
  EXPECT_FALSE(Calc->TransferButton->isVisible());
  Press("12.5");
  QTest::keyClick(Calc.get(), Qt::Key_T);
  EXPECT_EQ(recalculated, 0);
  Calc->hide();
  // Named, but its screen is not showing: nothing.
  main.Cal_Focus = "PO_cost";
  Calc->show();
  EXPECT_TRUE(Calc->TransferButton->isVisible());
  Calc->TransferClick();
  EXPECT_EQ(recalculated, 0);
  // Showing: the calculator closes, the line gets the answer with the chosen decimals.
  screen.show();
  QTest::keyClick(Calc.get(), Qt::Key_T);
  EXPECT_EQ(cost.text(), "12.50");
  EXPECT_EQ(recalculated, 1);
  EXPECT_FALSE(Calc->isVisible());
  TCalculator::UnregisterTarget("PO_cost");
  MainForm = nullptr;
}

}  // namespace
