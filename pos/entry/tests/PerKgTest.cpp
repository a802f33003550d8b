// The weighing dialog: quantities typed or read from a serial scale on a socat pty, tare (in kilograms or
// grams), the auto-close on a settled scale, the confirmation of large totals, and the sale line it
// leaves.
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/entry/PerKgU.h"
#include "pos/entry/tests/EntryFixture.h"
#include "testsupport/LayoutCheck.h"

using namespace entrytest;
using platform::Currency;

namespace {

class PerKgTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallWeighingForm();
    Product({.id = 600, .name = "Mince", .retail = "40.0000", .cost = "20.0000", .selPerKg = "yes", .unit = "kg"});
  }
  // The dialog as product entry opens it for the sales screen's current product.
  std::unique_ptr<TPerKForm> Open(const char* price, const QString& unit) {
    Cash->P_Real_Price = Currency::FromString(QString(price)).ToDouble();
    Cash->P_Cost = 20;
    auto form = std::make_unique<TPerKForm>(*Cash);
    form->AmountPerKg = Currency::FromString(QString(price));
    form->UNIT_St = DialogUnit(unit);
    form->show();
    return form;
  }
  // A frame of the serial scale with the weight in its field (characters 5-10).
  static QByteArray Frame(const char* weight) {
    return QByteArray("ST, ") + QByteArray(weight).rightJustified(6, ' ') + "kg 0.000kg 40.00/k  50.00R\r\n";
  }
};

TEST_F(PerKgTest, TypedQuantityLessTare) {
  Reg.WriteBool("Scale", "ShowTara", true);
  const struct {
    const char* name;
    bool grams;
    const char* tare;
    const char* qty;
    const char* net;
    const char* total;
    double weight, wtotal;
  } cases[] = {
      {"tare in kg", false, "0.05", "1.25", "1.20", "48.00", 1.2, 48},
      {"tare in grams", true, "50", "1.25", "1.20", "48.00", 1.2, 48},
      {"no tare", false, "", "0.5", "0.50", "20.00", 0.5, 20},
      // A tare above the quantity leaves what was shown and hands back nothing.
      {"tare above the quantity", false, "2", "1.25", "0", "0", 0, 0},
      {"no number", false, "0", "1,2x", "0", "0", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("Scale", "MeasureInGrams", c.grams);
    auto form = Open("40", "kg");
    EXPECT_TRUE(form->edtTara->isVisible());
    EXPECT_EQ(form->lbTara->text(), c.grams ? "Tare in g" : "Tare in kg");
    QTest::keyClicks(form->edtTara, c.tare);
    QTest::keyClicks(form->GramEdit, c.qty);
    EXPECT_EQ(form->edtNetWeight->text(), c.net);
    EXPECT_EQ(form->TotalEdit->text(), c.total);
    Cash->P_Weight = Cash->P_WTotal = -1;
    QTest::keyClick(form->GramEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Cash->P_Weight, c.weight);
    EXPECT_DOUBLE_EQ(Cash->P_WTotal, c.wtotal);
    if (c.weight > 0) {
      EXPECT_DOUBLE_EQ(Cash->P_Cost, 20 * c.weight);
    }
  }
}

TEST_F(PerKgTest, UnitTextsAndCancel) {
  const struct {
    const char* unit;
    const char* price, *qtyLabel, *unitLabel, *hint;
  } cases[] = {
      {"kg", "R40.00 per 1 kg", "Enter Kilograms", "kg", "Enter weight in kilograms! \"1.25\""},
      {"liter", "R40.00 per 1 liter", "Enter Liters", "liter", "Enter amount in liters! \"1.5\""},
      {"meter", "R40.00 per 1 meter", "Enter Meters", "meter", "Enter length in meters! \"1.25\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    auto form = Open("40", c.unit);
    EXPECT_EQ(form->NamePanel->text(), c.price);
    EXPECT_EQ(form->QtyLabel->text(), c.qtyLabel);
    EXPECT_EQ(form->UnitLabel->text(), c.unitLabel);
    EXPECT_FALSE(form->edtTara->isVisible());  // tare only for kilograms with the setting on
    QTest::keyClicks(form->GramEdit, "x");
    EXPECT_EQ(form->InfoLabel->text(), c.hint);
    QTest::keyClicks(form->GramEdit, "2");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(Cash->P_Weight, 0);
    EXPECT_EQ(Cash->P_WTotal, 0);
  }
}

TEST_F(PerKgTest, LargeTotalsAreConfirmed) {
  const struct {
    const char* price;
    bool asked;
    int answer;
    double wtotal;  // -1: the dialog stays open, nothing handed back
  } cases[] = {
      {"1000.00", false, 0, 1000.0},
      {"1000.01", true, platform::mrNo, -1},
      {"1000.01", true, platform::mrYes, 1000.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    auto form = Open(c.price, "kg");
    QTest::keyClicks(form->GramEdit, "1");
    if (c.asked) Dialogs->ExpectMessage("Continue?", c.answer);
    Cash->P_WTotal = -1;
    form->OkButton->click();
    EXPECT_DOUBLE_EQ(Cash->P_WTotal, c.wtotal);
    EXPECT_EQ(form->isVisible(), c.wtotal < 0);
  }
}

class ScaleSaleTest : public PerKgTest {
protected:
  void SetUp() override {
    PerKgTest::SetUp();
    ASSERT_TRUE(Pty.Ready()) << "socat pty pair did not start";
    Reg.WriteString("Scale", "Port3", Pty.DevicePath());
    Reg.WriteBool("Scale", "Open", true);
    Reg.WriteBool("Scale", "ShowTara", true);
    MainForm->Scale.ReadSettings();
  }
  // Sends a frame and takes the reading the timer would take.
  void Read(TPerKForm& form, const char* weight) {
    Pty.Write(Frame(weight));
    QThread::msleep(150);
    form.ScaleTimerTimer();
  }
  devicetests::PtyPair Pty;
};

TEST_F(ScaleSaleTest, WeighedSaleFromTheScale) {
  Dialogs->ExpectModal("TPerKForm", [this](platform::Form& f) {
    auto& form = static_cast<TPerKForm&>(f);
    form.show();
    EXPECT_TRUE(MainForm->cp_Scale.isOpen());
    EXPECT_TRUE(form.ScaleTimer->isActive());
    EXPECT_EQ(form.btnScale->text(), "Manual");
    QTest::keyClicks(form.edtTara, "0.05");
    Read(form, "1.250");
    EXPECT_EQ(form.InfoLabel->text(), "Scale ready");
    EXPECT_EQ(form.GramEdit->text(), "1.250");
    EXPECT_EQ(form.edtNetWeight->text(), "1.20");
    EXPECT_EQ(form.TotalEdit->text(), "48.00");
    form.OkButton->click();
    EXPECT_FALSE(MainForm->cp_Scale.isOpen());  // the port is closed with the dialog
    return int(platform::mrOk);
  });
  Scan(600);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WeightArray, 1.2);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WTotalArray, 48.0);
}

TEST_F(ScaleSaleTest, AutoCloseWaitsForASettledScale) {
  Reg.WriteBool("Scale", "AutoClose", true);
  auto form = Open("40", "kg");
  ASSERT_TRUE(form->ScaleTimer->isActive());
  Cash->P_Weight = Cash->P_WTotal = -1;
  // Still moving, then below zero (an empty scale): no close.
  for (const char* weight : {"0.800", "1.250", "-0.005", "-0.005"}) {
    SCOPED_TRACE(weight);
    Read(*form, weight);
    EXPECT_TRUE(form->isVisible());
  }
  EXPECT_EQ(form->TotalEdit->text(), "0.00");
  Read(*form, "1.300");
  EXPECT_TRUE(form->isVisible());
  // Within two grams of the last reading: settled, the item is added at this reading's weight.
  Read(*form, "1.301");
  EXPECT_FALSE(form->isVisible());
  EXPECT_DOUBLE_EQ(Cash->P_Weight, 1.301);
  EXPECT_DOUBLE_EQ(Cash->P_WTotal, 52.04);
}

TEST_F(ScaleSaleTest, ScaleTroubleAndManualEntry) {
  auto form = Open("40", "kg");
  form->ScaleTimerTimer();  // nothing sent
  EXPECT_EQ(form->InfoLabel->text(), "Scale values could not be read");
  Read(*form, "1.250");
  EXPECT_EQ(form->TotalEdit->text(), "50.00");
  // Manual: reading stops and typing takes over.
  form->btnScale->click();
  EXPECT_FALSE(form->ScaleTimer->isActive());
  EXPECT_EQ(form->btnScale->text(), "Read Scale");
  form->GramEdit->clear();
  QTest::keyClicks(form->GramEdit, "0.5");
  EXPECT_EQ(form->TotalEdit->text(), "20.00");
  form->btnScale->click();
  EXPECT_EQ(form->btnScale->text(), "Manual");
}

TEST_F(PerKgTest, PictureOfTheDialog) {
  Reg.WriteBool("Scale", "ShowTara", true);
  auto form = Open("40", "kg");
  form->setWindowTitle("Mince");
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form->hide();
    form->setScreen(screen);
    form->move(screen->availableGeometry().center() - QPoint(form->width() / 2, form->height() / 2));
    form->show();  // opens afresh: the entry is typed again
    QTest::keyClicks(form->edtTara, "0.05");
    QTest::keyClicks(form->GramEdit, "1.25");
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "perkform");
  }
}

}  // namespace
