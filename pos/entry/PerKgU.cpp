/*
 * Runs the dialog in which a quantity is typed or read from a scale and turned into a line total
 * for the sales screen. FormShow resets the entry and starts the timer when a configured scale can
 * be used; from then on typing (GramEditChange) and timer ticks (ScaleTimerTimer) both fill Grams,
 * Tara and PriceTotal. OkButtonClick turns these into P_Weight, P_WTotal and P_Cost on the shared
 * TCashForm, while Cancel writes zeros for weight and total. Unit and price must be set before the
 * dialog is shown. FormClose stops the timer and releases the scale port.
 */
#include "pos/entry/PerKgU.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/sales/TouchKeyboard.h"

namespace {

using platform::Number;

// Typed and scale entry both price through here, so the same net quantity and unit price give the
// same total either way.
platform::Currency Times(platform::Currency price, double quantity) {
  return platform::Currency::FromDouble(money::MeasuredTotal(price.ToDouble(), quantity));
}

}  // namespace

// The widgets belong to this form through Qt's parent ownership, so the raw pointers last as long
// as it does. Texts that depend on UNIT_St are left to FormShow.
TPerKForm::TPerKForm(TCashForm& cash, QWidget* owner) : platform::Form(owner, Qt::Dialog), fCash(cash) {
  setObjectName("PerKForm");
  setWindowTitle("Items Per Kilogram");
  auto* root = new QVBoxLayout(this);
  NamePanel = new QLabel("Price Per Kilogram", this);
  QFont big = NamePanel->font();
  // Integer arithmetic: 9 points become 13, not 13.5.
  big.setPointSize(big.pointSize() * 3 / 2);
  big.setBold(true);
  NamePanel->setFont(big);
  NamePanel->setAlignment(Qt::AlignCenter);
  root->addWidget(NamePanel);

  auto* grid = new QGridLayout;
  QtyLabel = new QLabel("Enter Kilograms", this);
  GramEdit = new QLineEdit(this);
  GramEdit->setObjectName("GramEdit");
  UnitLabel = new QLabel("kg", this);
  lbTara = new QLabel("Tare in kg", this);
  edtTara = new QLineEdit("0", this);
  edtTara->setObjectName("edtTara");
  lbNetWeight = new QLabel("Nett Weight", this);
  edtNetWeight = new QLineEdit(this);
  edtNetWeight->setObjectName("edtNetWeight");
  TotalEdit = new QLineEdit(this);
  TotalEdit->setObjectName("TotalEdit");
  for (QLineEdit* e : {GramEdit, edtTara, edtNetWeight, TotalEdit}) {
    e->setFont(big);
    e->setMinimumHeight(40);
  }
  grid->addWidget(QtyLabel, 0, 0);
  grid->addWidget(GramEdit, 0, 1);
  grid->addWidget(UnitLabel, 0, 2);
  grid->addWidget(lbTara, 1, 0);
  grid->addWidget(edtTara, 1, 1);
  grid->addWidget(lbNetWeight, 2, 0);
  grid->addWidget(edtNetWeight, 2, 1);
  grid->addWidget(new QLabel("Total", this), 3, 0);
  grid->addWidget(TotalEdit, 3, 1);
  root->addLayout(grid);

  InfoLabel = new QLabel(this);
  InfoLabel->setObjectName("InfoLabel");
  root->addWidget(InfoLabel);
  auto* scaleRow = new QHBoxLayout;
  cbPriceFromScale = new QCheckBox("Price From Scale", this);
  btnScale = new QPushButton("Manual", this);
  btnScale->setMinimumHeight(40);
  btnScale->setVisible(false);
  scaleRow->addWidget(cbPriceFromScale);
  scaleRow->addStretch();
  scaleRow->addWidget(btnScale);
  root->addLayout(scaleRow);
  TouchKeyboard1 = new TTouchKeyboard(this);
  root->addWidget(TouchKeyboard1);
  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("&Add", this);
  BitBtn2 = new QPushButton("&Cancel", this);
  for (QPushButton* b : {OkButton, BitBtn2}) {
    b->setMinimumHeight(48);
    buttons->addWidget(b);
  }
  root->addLayout(buttons);
  SetCancelButton(BitBtn2);

  ScaleTimer = new QTimer(this);
  ScaleTimer->setInterval(1000);
  connect(ScaleTimer, &QTimer::timeout, this, [this] { ScaleTimerTimer(); });
  // Only what the cashier types recalculates; the scale's readings write the edits themselves.
  connect(GramEdit, &QLineEdit::textEdited, this, [this] { GramEditChange(); });
  // Neither setText nor clear sends textEdited, so ReadTara, ClearEntry and ScaleTimerTimer can
  // change these edits without setting off another calculation.
  connect(edtTara, &QLineEdit::textEdited, this, [this] { edtTaraChange(); });
  connect(edtNetWeight, &QLineEdit::textEdited, this, [this] { edtTaraChange(); });
  connect(btnScale, &QPushButton::clicked, this, [this] { btnScaleClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  for (QLineEdit* e : {GramEdit, TotalEdit, edtTara, edtNetWeight}) e->installEventFilter(this);
}

QString TPerKForm::PriceSuffix() const {
  if (UNIT_St == QLatin1String("kg")) return QStringLiteral(" per 1 kg");
  if (UNIT_St == QLatin1String("m")) return QStringLiteral(" per 1 meter");
  if (UNIT_St == QLatin1String("l")) return QStringLiteral(" per 1 liter");
  return QString();
}

QString TPerKForm::UnitHint() const {
  if (UNIT_St == QLatin1String("m")) return QStringLiteral("Enter length in meters! \"1.25\"");
  if (UNIT_St == QLatin1String("l")) return QStringLiteral("Enter amount in liters! \"1.5\"");
  return QStringLiteral("Enter weight in kilograms! \"1.25\"");
}

void TPerKForm::ShowUnitPrice() {
  // A unit without a suffix leaves the heading as it is.
  if (PriceSuffix().isEmpty()) return;
  NamePanel->setText(fCash.gCurrency.TheSymbol + platform::Currency::FromDouble(fCash.P_Real_Price).Format(2) +
                     PriceSuffix());
}

// Writes 0 into an empty edit so that leaving the tare out counts as a valid tare. With gram entry
// on, 250 typed for a "kg" product becomes 0.25, ready to be subtracted from Grams; other units
// are not divided.
std::optional<double> TPerKForm::ReadTara() {
  if (edtTara->text().isEmpty()) edtTara->setText("0");
  std::optional<double> tara = Number(edtTara->text());
  if (tara && gConvertToGrams && UNIT_St == QLatin1String("kg")) *tara /= 1000;
  return tara;
}

void TPerKForm::FormShow() {
  gConvertToGrams = MainForm && MainForm->PerKg_InGrams();
  lFirstRead = 0;
  lHaveFirstRead = false;
  // Kept because scale readings can overwrite P_Real_Price; btnScaleClick puts this value back.
  lTempValue = platform::Currency::FromDouble(fCash.P_Real_Price);
  edtTara->setText("0");
  Tara = 0;
  GramEdit->clear();
  GramEdit->setFocus();
  TotalEdit->setText("0");
  PriceTotal = platform::Currency();
  Grams = 0;
  edtNetWeight->setText("0");

  const struct {
    const char* unit;
    const char* qty;
    const char* unitLabel;
  } texts[] = {{"kg", "Enter Kilograms", "kg"}, {"m", "Enter Meters", "meter"}, {"l", "Enter Liters", "liter"}};
  for (const auto& t : texts)
    if (UNIT_St == QLatin1String(t.unit)) {
      QtyLabel->setText(t.qty);
      UnitLabel->setText(t.unitLabel);
      ShowUnitPrice();
    }
  GramEdit->selectAll();
  KeyPad_CompName = QStringLiteral("GramEdit");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("PerKForm");

  if (MainForm && MainForm->Scale_Teraoka) {
    btnScale->setVisible(true);
    if (!MainForm->cp_Scale.isOpen()) MainForm->cp_Scale.open(QIODevice::ReadWrite);  // errors: manual entry
    // The timer runs only with an open port; otherwise the button below offers "Read Scale" and
    // the quantity is typed.
    if (MainForm->cp_Scale.isOpen()) ScaleTimer->start();
  } else if (MainForm && MainForm->Scale_Hisense) {
    btnScale->setVisible(true);
    ScaleTimer->start();
  }
  btnScale->setText(ScaleTimer->isActive() ? "Manual" : "Read Scale");

  const bool tare = MainForm && MainForm->ShowTara_PerKg() && UNIT_St == QLatin1String("kg");
  for (QWidget* w : std::initializer_list<QWidget*>{lbTara, edtTara, lbNetWeight, edtNetWeight}) w->setVisible(tare);
  // Without tare entry the hidden edit keeps the 0 set above, so ReadTara still yields a tare of
  // 0.
  if (!tare) return;
  lbTara->setText(gConvertToGrams ? "Tare in g" : "Tare in kg");
  edtTara->clear();
  edtTara->setFocus();
  edtTara->selectAll();
}

// Also empties GramEdit, so text that is no number vanishes and the hint shows the expected form.
// With Grams and PriceTotal at zero, a following OK adds nothing.
void TPerKForm::ClearEntry() {
  InfoLabel->setText(UnitHint());
  GramEdit->clear();
  PriceTotal = platform::Currency();
  Grams = 0;
  Tara = 0;
  edtNetWeight->setText("0");
  TotalEdit->setText("0");
}

void TPerKForm::GramEditChange() {
  if (GramEdit->text().isEmpty()) {
    ClearEntry();
    return;
  }
  const std::optional<double> grams = Number(GramEdit->text());
  const std::optional<double> tara = ReadTara();
  if (!grams || !tara) {
    ClearEntry();
    return;
  }
  Grams = *grams;
  Tara = *tara;
  if (Grams - Tara > 0) {
    // With "Price From Scale" ticked, the price already in fCash.AmountPerKg, perhaps one the
    // scale sent, stays in use; unticked, the form's own unit price is put back first.
    if (!cbPriceFromScale->isChecked()) fCash.AmountPerKg = AmountPerKg.ToDouble();
    PriceTotal = Times(platform::Currency::FromDouble(fCash.AmountPerKg), Grams - Tara);
    TotalEdit->setText(PriceTotal.Format(2));
    edtNetWeight->setText(FormatFixed(Grams - Tara, 2));
  }
}

// Reruns the whole calculation from gross and tare, so a typed net weight is not itself an input.
void TPerKForm::edtTaraChange() { GramEditChange(); }

void TPerKForm::ScaleTimerTimer() {
  QString weight, tare, unitPrice, amount;
  if (!MainForm || !MainForm->ReadScaleValues(weight, tare, unitPrice, amount)) {
    InfoLabel->setText("Scale values could not be read");
    return;
  }
  const auto notReady = [this] { InfoLabel->setText("Scale not ready"); };
  GramEdit->setText(weight);
  const std::optional<double> grams = Number(weight);
  if (!grams) return notReady();
  Grams = *grams;
  const std::optional<double> tara = ReadTara();
  if (!tara) return notReady();
  Tara = *tara;
  const double net = Grams - Tara;
  edtNetWeight->setText(FormatFixed(net, 2));

  if (Grams < 0 || net < 0) {
    // Nothing on the scale, or less than the tare: no amount to sell.
    PriceTotal = platform::Currency();
    TotalEdit->setText("0.00");
  } else if (!(cbPriceFromScale->isChecked() && MainForm->Scale_Teraoka)) {
    // The scale's price counts only when the box is ticked and Scale_Teraoka is set. In the other
    // cases the product's own price is written back on each tick, which undoes a scale price taken
    // before the box was unticked.
    fCash.AmountPerKg = AmountPerKg.ToDouble();
    fCash.P_Real_Price = AmountPerKg.ToDouble();
    PriceTotal = Times(AmountPerKg, net);
    TotalEdit->setText(PriceTotal.Format(2));
    ShowUnitPrice();
  } else {
    const std::optional<platform::Currency> price = platform::Currency::Parse(unitPrice);
    if (!price) return notReady();
    fCash.AmountPerKg = price->ToDouble();
    fCash.P_Real_Price = price->ToDouble();
    const std::optional<platform::Currency> scaleAmount = platform::Currency::Parse(amount);
    if (!scaleAmount) return notReady();
    // The scale's own amount is taken as it stands instead of being worked out from price and net
    // weight.
    PriceTotal = *scaleAmount;
    TotalEdit->setText(PriceTotal.Format(2));
    ShowUnitPrice();
  }
  InfoLabel->setText("Scale ready");

  // Auto-close once the scale has settled: two readings in a row that agree.
  const bool steady = lHaveFirstRead && std::fabs(Grams - lFirstRead) <= kSteadyTolerance;
  // The reference moves on with each completed reading: 1.250 then 1.251 is steady, 1.250 then
  // 1.260 is not, and the next weight is compared with 1.260.
  lFirstRead = Grams;
  lHaveFirstRead = true;
  if (MainForm->AutoClose_PerKg() && steady && Grams > 0 && PriceTotal > platform::Currency()) {
    // Stopped first, because OkButtonClick can open a message box, and a tick while it waits for
    // an answer would come back in here.
    ScaleTimer->stop();
    OkButtonClick();
  }
}

void TPerKForm::btnScaleClick() {
  if (ScaleTimer->isActive()) ScaleTimer->stop();
  else ScaleTimer->start();
  lFirstRead = 0;
  lHaveFirstRead = false;
  // The order matters: AmountPerKg takes the price now in use before P_Real_Price returns to the
  // price at opening. GramEditChange goes on using it while "Price From Scale" is ticked.
  fCash.AmountPerKg = fCash.P_Real_Price;
  fCash.P_Real_Price = lTempValue.ToDouble();
  ShowUnitPrice();
  btnScale->setText(ScaleTimer->isActive() ? "Manual" : "Read Scale");
}

void TPerKForm::OkButtonClick() {
  if (PriceTotal.ToString().size() > 11)
    platform::MessageDlg("Large amount?", platform::MsgType::Information, platform::mbOK);
  // A total above 1000 must be confirmed, while exactly 1000 passes; any answer but Yes leaves the
  // dialog open with the entry intact.
  if (PriceTotal > platform::Currency(1000) &&
      platform::MessageDlg("Continue?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  const double net = Grams - Tara;
  edtNetWeight->setText(FormatFixed(net, 2));
  if (net > 0 && PriceTotal >= platform::Currency()) {
    fCash.P_Weight = net;
    fCash.P_WTotal = PriceTotal.ToDouble();
    // P_Cost arrives as the cost of one unit and leaves as the cost of the line: 4.00 at a net
    // 1.25 becomes 5.00. It may be multiplied only once, and the dialog closes right after.
    fCash.P_Cost = fCash.P_Cost * net;
  } else {
    // No quantity (or less than the tare) adds nothing, as Cancel does.
    fCash.P_Weight = 0;
    fCash.P_WTotal = 0;
  }
  SetModalResult(platform::mrOk);
  close();
}

void TPerKForm::BitBtn2Click() {
  edtNetWeight->setText("0");
  fCash.P_Weight = 0;
  fCash.P_WTotal = 0;
  SetModalResult(platform::mrCancel);
  close();
}

void TPerKForm::FormClose() {
  ScaleTimer->stop();
  CloseKeyPad();
  if (MainForm && MainForm->Scale_Teraoka && MainForm->cp_Scale.isOpen()) MainForm->cp_Scale.close();
}

void TPerKForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Goes through Cancel so that the zeros are written on this way out too.
    BitBtn2Click();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TPerKForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter finishes the dialog from the quantity or total edit; from tare or net weight it
      // moves on to the quantity. Returning true keeps the key from being handled a second time by
      // the edit or its parents.
      if (watched == GramEdit || watched == TotalEdit) OkButtonClick();
      else GramEdit->setFocus();
      return true;
    }
  } else if (event->type() == QEvent::FocusIn && watched == GramEdit) {
    KeyPad_CompName = QStringLiteral("GramEdit");
  }
  return platform::Form::eventFilter(watched, event);
}

// The product's unit as the dialog names it: the stock screens store "liter" and "meter".
QString DialogUnit(const QString& unit) {
  // " Litre " becomes "l" and "KG" becomes "kg". A unit such as "pcs" passes through and gets the
  // kilogram wording, since the labels and hint fall back to that.
  const QString u = unit.trimmed().toLower();
  if (u == QLatin1String("liter") || u == QLatin1String("litre")) return QStringLiteral("l");
  if (u == QLatin1String("meter") || u == QLatin1String("metre")) return QStringLiteral("m");
  return u;
}

void InstallWeighingForm() {
  TEntryHooks::ShowWeighingForm = [](TCashForm& cash) {
    // The form lives only for this call. Price and unit are set before ShowModal because FormShow
    // and the handlers read them.
    TPerKForm form(cash, &cash);
    form.AmountPerKg = platform::Currency::FromDouble(cash.AmountPerKg);
    form.setWindowTitle(cash.P_Name);
    form.UNIT_St = DialogUnit(cash.P_Unit);
    form.ShowModal();
  };
}
