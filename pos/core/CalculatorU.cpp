/*
 * Runs a calculator whose state is a display text, a pending operator and its first operand.
 * Buttons and keyboard both end in KeyPress, which works strictly from left to right: an operator
 * key first carries out the pending operation, then becomes the pending one. Results go through
 * SetValue and SetDisplay, which turn values that are not finite or too long into an overflow;
 * after an error or overflow KeyPress accepts only C. TransferClick hands the answer to a callback
 * that a screen registered under its name.
 */
#include "pos/core/CalculatorU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/AboutU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/OptionU.h"

TCalculator* Calculator = nullptr;

namespace {

// The calculator's own registry key "CR\Calc", section "Options".
constexpr const char* kSection = "Calc\\Options";
// The sign and the decimal point count too. With two decimals 12345678901234.00 just fits at 17
// characters, and one more digit overflows.
constexpr int kMaxDisplay = 17;

// The table belongs to no calculator object, so screens can register before one exists. As a local
// static it is built on first use, whatever the order of start-up.
QHash<QString, TCalculator::TTarget>& Targets() {
  static QHash<QString, TCalculator::TTarget> targets;
  return targets;
}

// Keys pass through the form's key handling whichever button has the focus.
class TKeyForward : public QObject {
public:
  explicit TKeyForward(TCalculator* calc) : QObject(calc), fCalc(calc) {}
  // Returning true keeps the key from the focused button or the edit line. Otherwise Space would
  // click the button that has the focus instead of reaching the calculator.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      QApplication::sendEvent(fCalc, event);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TCalculator* fCalc;
};

}  // namespace

TCalculator& TheCalculator() {
  if (!Calculator) Calculator = new TCalculator(MainForm);
  return *Calculator;
}

TCalculator::TCalculator(QWidget* owner)
    : Form(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("Calculator");
  setWindowTitle("Calculator");
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 6);
  root->setSpacing(4);
  MainMenu1 = new QMenuBar(this);
  QMenu* view = MainMenu1->addMenu("View");
  view->addAction("Options", this, [this] { OptionsClick(); });
  QMenu* help = MainMenu1->addMenu("Help");
  help->addAction("About", this, [this] { AboutClick(); });
  root->setMenuBar(MainMenu1);

  ExpressEdit = new QLineEdit(this);
  ExpressEdit->setObjectName("ExpressEdit");
  ExpressEdit->setReadOnly(true);
  ExpressEdit->setToolTip("Your expression");
  root->addWidget(ExpressEdit);
  resultLabel = new QLabel("0", this);
  resultLabel->setObjectName("resultLabel");
  resultLabel->setToolTip("Answer");
  resultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  resultLabel->setFrameShape(QFrame::StyledPanel);
  QFont big = resultLabel->font();
  big.setPointSize(16);
  big.setBold(true);
  resultLabel->setFont(big);
  root->addWidget(resultLabel);
  auto* memRow = new QHBoxLayout;
  memRow->addWidget(new QLabel("In Memory:", this));
  MemLabel = new QLabel("0", this);
  MemLabel->setObjectName("MemLabel");
  MemLabel->setToolTip("In Memory");
  memRow->addWidget(MemLabel, 1);
  root->addLayout(memRow);

  auto* grid = new QGridLayout;
  grid->setSpacing(3);
  root->addLayout(grid);
  // Makes one button and places it in the grid. With a character it is also listed in Keys and
  // wired to ButtonClicked; with a null one the caller must connect it, as is done below for M+,
  // M-, Back and Transfer.
  const auto key = [&](const QString& caption, QChar tag, int row, int col, int span = 1) {
    auto* b = new QPushButton(caption, this);
    b->setMinimumHeight(28);
    b->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(b, row, col, 1, span);
    if (!tag.isNull()) {
      b->setProperty("tag", QString(tag));
      Keys.insert(tag, b);
      connect(b, &QPushButton::clicked, this, [this, tag] { ButtonClicked(tag); });
    }
    return b;
  };
  key("MC&L", 'L', 0, 0);
  key("M&R", 'R', 0, 1);
  key("M&S", 'S', 0, 2);
  MPlusButton = key("M+", {}, 0, 3);
  MMinusButton = key("M-", {}, 0, 4);
  key("&C", 'C', 1, 0);
  BackButton = key("&Back", {}, 1, 1);
  key(QString::fromUtf8("\u00B1"), 'M', 1, 2);
  key("s&qt", 'Q', 1, 3);
  key("1/&X", 'X', 1, 4);
  const char* digits = "789456123";
  // The digits fill rows 2 to 4 from the left: index 4 is "5", which lands in row 3, column 1.
  for (int i = 0; i < 9; ++i) key(QString(QChar(digits[i])), QChar(digits[i]), 2 + i / 3, i % 3);
  key("/", '/', 2, 3);
  key("%", 'P', 2, 4);
  key("*", '*', 3, 3);
  EVatButton = key("&E VAT", 'E', 3, 4);
  key("-", '-', 4, 3);
  IVatButton = key("&I VAT", 'I', 4, 4);
  key("0", '0', 5, 0);
  key(",", '.', 5, 1);
  EqualButton = key("=", '=', 5, 2);
  key("+", '+', 5, 3);
  VVatButton = key("&V VAT", 'V', 5, 4);
  GVatButton = key("&G VAT", 'G', 6, 0, 2);
  TransferButton = key("&Transfer", {}, 6, 2, 3);
  EVatButton->setToolTip("Exclude VAT");
  IVatButton->setToolTip("Include VAT");
  VVatButton->setToolTip("Calculate VAT");
  connect(MPlusButton, &QPushButton::clicked, this, [this] { MPlusClick(); });
  connect(MMinusButton, &QPushButton::clicked, this, [this] { MMinusClick(); });
  connect(BackButton, &QPushButton::clicked, this, [this] { ButtonClicked('\b'); });
  connect(TransferButton, &QPushButton::clicked, this, [this] { TransferClick(); });
  auto* forward = new TKeyForward(this);
  // This has to come after the last button is made, since findChildren sees only the buttons that
  // exist now.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(forward);
  ExpressEdit->installEventFilter(forward);

  setFixedSize(320, 352);
  platform::Registry reg;
  VatName = reg.ReadString(kSection, "VATName", "VAT");
  NumOfDes = reg.ReadInteger(kSection, "NumOfDes", 2);
  const QString rate = reg.ReadString(kSection, "VAT", "14");
  bool ok = false;
  // The rate is read in the user's number format first and with a decimal point second, so both
  // "14,5" and "14.5" work where the comma is the decimal sign. If neither reading succeeds, the
  // user is told and 14 is used.
  double value = QLocale().toDouble(rate.trimmed(), &ok);
  if (!ok) value = rate.trimmed().toDouble(&ok);
  if (!ok) {
    platform::ShowMessage("Your " + VatName + " is set a 14 %");
    value = 14;
  }
  SetVatRate(value);
  move(reg.ReadInteger(kSection, "Left", 135), reg.ReadInteger(kSection, "Top", 195));
  Clear();
}

// Clearing the global pointer lets TheCalculator make a new one later instead of returning a
// destroyed object. The comparison leaves the pointer alone when some other instance ends.
TCalculator::~TCalculator() {
  if (Calculator == this) Calculator = nullptr;
}

// Both figures must change together. At 14, Vat is 14/114, so a gross 114 holds 14 of tax, while
// PerVat serves the sums that start from a net amount.
void TCalculator::SetVatRate(double pRate) {
  PerVat = pRate;
  Vat = pRate / (pRate + 100);
}

const QStringList& TCalculator::TargetNames() {
  static const QStringList names = {"Goods_Cost", "Goods_Total", "Update_Cost", "Update_G_Unit_Cost", "GR_Cost",
                                    "Petty_Cost", "Petty_Retail", "frame_cost", "frame_retail", "PO_cost"};
  return names;
}

// A second registration under the same name replaces the first. A name that is not in TargetNames
// can be stored but is not reached by TransferClick.
void TCalculator::RegisterTarget(const QString& pCalFocus, QWidget* pScreen,
                                 std::function<void(const QString&)> pFill) {
  Targets().insert(pCalFocus, {pScreen, std::move(pFill)});
}

// The table holds a plain pointer to the screen, so a screen must unregister before it is
// destroyed; TransferClick would otherwise ask a dead widget whether it is visible.
void TCalculator::UnregisterTarget(const QString& pCalFocus) { Targets().remove(pCalFocus); }

// The Transfer button depends on Cal_Focus at the moment of showing, so the caller sets that name
// before it shows the calculator. The value and the pending operation are left as they were.
void TCalculator::FormShow() {
  TransferButton->setVisible(MainForm && !MainForm->Cal_Focus.isEmpty());
  EqualButton->setFocus();
}

void TCalculator::FormClose() {
  platform::Registry reg;
  reg.WriteInteger(kSection, "Top", y());
  reg.WriteInteger(kSection, "Left", x());
}

// Returns to the starting state but leaves the memory and the VAT rate alone.
void TCalculator::Clear() {
  fStatus = CS_FIRST;
  resultLabel->setText("0");
  operand = 0;
  Operator = QChar();
  ExpressEdit->clear();
  ClFlag = true;
  VatFlag = false;
  StrOp = 0;
}

// The texts "Error" and "Overflow" are not numbers, so they count as 0 here, also for M+ and M-.
double TCalculator::DisplayValue() const {
  bool ok = false;
  const double v = resultLabel->text().toDouble(&ok);
  return ok ? v : 0;
}

QString TCalculator::Fixed(double pValue) const {
  // Fifteen significant digits, shown with the chosen decimals.
  const double rounded = QString::number(pValue, 'g', 15).toDouble();
  QString text = QString::number(rounded, 'f', std::clamp(NumOfDes, 0, 18));
  // A small negative value can round to zero: -0.001 with two decimals gives "-0.00", which is
  // shown as "0.00".
  if (text.startsWith('-') && text.toDouble() == 0) text.remove(0, 1);
  return text;
}

// Used for the expression line and the memory, where the chosen decimals do not apply: 2.50 is
// written as 2.5, and 1e15 takes the exponent form.
QString TCalculator::General(double pValue) { return QString::number(pValue, 'g', 15); }

void TCalculator::SetStatus(TCalcStatus pStatus) {
  fStatus = pStatus;
  if (pStatus == CS_ERROR || pStatus == CS_OVERFLOW) QApplication::beep();
}

// On overflow the old text stays for the moment; the end of KeyPress replaces it with the word.
void TCalculator::SetDisplay(const QString& pText) {
  if (pText.size() > kMaxDisplay) {
    SetStatus(CS_OVERFLOW);
    return;
  }
  resultLabel->setText(pText);
}

// fResult keeps the full value while the display gets the rounded one, and the next operation
// starts from the display. With two decimals 10 / 3 * 3 therefore gives 9.99.
void TCalculator::SetValue(double pValue) {
  fResult = pValue;
  if (!std::isfinite(pValue)) {
    SetStatus(CS_OVERFLOW);
    return;
  }
  SetDisplay(Fixed(pValue));
}

void TCalculator::ButtonClicked(QChar pKey) {
  KeyPress(pKey);
  // So that Enter presses "=".
  EqualButton->setFocus();
}

void TCalculator::KeyPress(QChar Key) {
  Key = Key.toUpper();
  // ClFlag says that the expression line holds a finished calculation, so the next key starts a
  // fresh line. The memory keys L, R and S leave it standing.
  if (Key != 'L' && Key != 'R' && Key != 'S' && ClFlag) ExpressEdit->clear();
  const bool blocked = fStatus == CS_ERROR || fStatus == CS_OVERFLOW;
  StrOp = blocked ? 0 : DisplayValue();
  if (Key == QLocale().decimalPoint().front()) Key = '.';
  // A null key falls into the empty case, and the lines after the switch write the error word
  // again.
  if (blocked && Key != 'C') Key = QChar();
  const double d = StrOp;
  const auto vatKey = [&](double value, const QString& word) {
    SetValue(value);
    ExpressEdit->setText(General(d) + word + General(PerVat) + "% " + VatName + " = " + General(value));
  };
  switch (Key.unicode()) {
    case 0: break;
    // Deleting from a result makes it an entry that further digits extend. When nothing or only a
    // minus sign would remain, the display becomes 0.
    case '\b': {
      QString text = resultLabel->text();
      if (!text.isEmpty()) text.chop(1);
      if (text.isEmpty() || text == QLatin1String("-")) text = "0";
      SetDisplay(text);
      fStatus = CS_VALID;
      break;
    }
    // For 2 + 3 * 4 =, the "*" first makes 5 and the "=" then makes 20, with "2+3*4=20" in the
    // expression line. The display serves as the second operand even if no digit was typed since,
    // so 5 + = gives 10.
    case '+': case '-': case '*': case '/': case '=': {
      double value = DisplayValue();
      bool computed = true;
      switch (Operator.unicode()) {
        case '+': value = operand + value; break;
        case '-': value = operand - value; break;
        case '*': value = operand * value; break;
        case '/':
          if (value == 0) {
            SetStatus(CS_ERROR);
            break;
          }
          value = operand / value;
          break;
        default: computed = false;
      }
      // The break after a zero divisor leaves only the inner switch; this one keeps the operand
      // and the pending operator from being overwritten.
      if (fStatus == CS_ERROR) break;
      if (computed) SetValue(value);
      if (fStatus == CS_OVERFLOW) break;
      fStatus = CS_FIRST;
      operand = DisplayValue();
      Operator = Key;
      // After a VAT, root or reciprocal key the line was cleared on entry, so the running value
      // goes in rather than the last operand alone: 100 + 43.86 = then reads "143.86=143.86".
      QString strip = ExpressEdit->text() + General(VatFlag ? DisplayValue() : StrOp) + Key;
      if (Key == '=') {
        strip += General(DisplayValue());
        ClFlag = true;
      } else {
        ClFlag = false;
      }
      ExpressEdit->setText(strip);
      VatFlag = false;
      break;
    }
    case '.':
      if (!resultLabel->text().contains('.')) SetDisplay(resultLabel->text() + '.');
      if (fStatus != CS_OVERFLOW) fStatus = CS_VALID;
      break;
    case 'C': Clear(); break;
    case 'E': case 'G': case 'I': case 'V': case 'Q': case 'X': {
      if (Key == 'E') vatKey(d - d * Vat, " exc ");
      else if (Key == 'G') vatKey(d * PerVat / 100, " get ");
      else if (Key == 'I') vatKey(d * (PerVat + 100) / 100, " inc ");
      else if (Key == 'V') vatKey(d * Vat, " @ ");
      else if (Key == 'Q') {
        if (d < 0) {
          SetStatus(CS_ERROR);
          break;
        }
        SetValue(std::sqrt(d));
        ExpressEdit->setText(General(d) + " (sqr)  = " + General(fResult));
      } else {
        if (d == 0) {
          SetStatus(CS_ERROR);
          break;
        }
        SetValue(1 / d);
        ExpressEdit->setText(General(d) + " (1/X)  = " + General(fResult));
      }
      if (fStatus == CS_OVERFLOW) break;
      ClFlag = true;
      VatFlag = true;
      fStatus = CS_FIRST;
      break;
    }
    case 'M': SetValue(-d); break;
    // The percentage is taken of the first operand: with 200 and 10, "+" gives 220, "-" gives 180,
    // "*" gives 20 and "/" gives 2000. The operator is then dropped, so the result becomes the
    // first operand of whatever follows.
    case 'P': {
      if (operand == 0) {
        SetStatus(CS_ERROR);
        break;
      }
      double value = d;
      switch (Operator.unicode()) {
        case '-': value = operand - operand * d / 100; break;
        case '+': value = operand + operand * d / 100; break;
        case '*': value = operand * d / 100; break;
        case '/':
          if (d == 0) {
            SetStatus(CS_ERROR);
            break;
          }
          value = operand / (d / 100);
          break;
        default: break;
      }
      if (fStatus == CS_ERROR) break;
      SetValue(value);
      if (fStatus == CS_OVERFLOW) break;
      fStatus = CS_FIRST;
      Operator = QChar();
      ExpressEdit->setText(ExpressEdit->text() + General(StrOp) + "%= " + General(value));
      ClFlag = true;
      break;
    }
    case 'L': MemLabel->setText("0"); break;
    case 'R':
      if (!MemLabel->text().isEmpty()) {
        SetValue(MemLabel->text().toDouble());
        // CS_FIRST makes the next digit start a new number instead of extending the recalled one.
        if (fStatus != CS_OVERFLOW) fStatus = CS_FIRST;
      }
      break;
    case 'S':
      // A zero is not stored, so S on an empty display keeps the earlier memory; L is the key that
      // sets it to 0.
      if (d != 0) MemLabel->setText(General(d));
      return;
    default:
      if (Key.isDigit()) {
        // A digit starts a new number after a result or operator and also replaces a lone 0, so no
        // leading zeros build up.
        const QString text = fStatus == CS_FIRST || resultLabel->text() == QLatin1String("0") ? QString()
                                                                                               : resultLabel->text();
        SetDisplay(text + Key);
        if (fStatus != CS_OVERFLOW) fStatus = CS_VALID;
      }
      break;
  }
  if (fStatus == CS_ERROR) resultLabel->setText("Error");
  else if (fStatus == CS_OVERFLOW) resultLabel->setText("Overflow");
}

// The memory lives in the label's text and is parsed back from it. The display, the status and the
// pending operation are not touched.
void TCalculator::MPlusClick() {
  MemLabel->setText(General(MemLabel->text().toDouble() + DisplayValue()));
  EqualButton->setFocus();
}

void TCalculator::MMinusClick() {
  MemLabel->setText(General(MemLabel->text().toDouble() - DisplayValue()));
  EqualButton->setFocus();
}

void TCalculator::TransferClick() {
  if (!MainForm) return;
  const QString focus = MainForm->Cal_Focus;
  for (const QString& name : TargetNames()) {
    if (name != focus) continue;
    // The entry is copied, so the callback stays valid even if closing the calculator or filling
    // the line changes the table.
    const TTarget target = Targets().value(name);
    if (!target.Screen || !target.Screen->isVisible() || !target.Fill) continue;
    // The answer is taken before the window closes and carries the chosen decimals: 12.5 is
    // delivered as "12.50" with two. If no visible target matches, the calculator stays open.
    const QString answer = Fixed(DisplayValue());
    close();
    target.Fill(answer);
    return;
  }
}

void TCalculator::OptionsClick() {
  TOptionForm options(this);
  options.ShowModal();
}

void TCalculator::AboutClick() {
  TAboutForm about(this);
  about.ShowModal();
}

void TCalculator::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  // The memory shortcuts are tested before the plain characters, because the same keypad keys
  // without Ctrl are the operators "-" and "+".
  if ((event->modifiers() & Qt::ControlModifier) && keypad && key == Qt::Key_Minus) {
    MMinusClick();
    return;
  }
  if ((event->modifiers() & Qt::ControlModifier) && keypad && key == Qt::Key_Plus) {
    MPlusClick();
    return;
  }
  if (key == Qt::Key_T) {
    TransferClick();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    KeyPress('=');
    return;
  }
  if (key == Qt::Key_Backspace) {
    KeyPress('\b');
    return;
  }
  const QString text = event->text();
  // Arrow and modifier keys carry no text, and Ctrl with a letter gives a control character, so
  // these go on to the base form.
  if (text.size() == 1 && text[0].isPrint()) {
    KeyPress(text[0]);
    return;
  }
  Form::keyPressEvent(event);
}
