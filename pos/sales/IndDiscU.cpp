/*
 * Converts between a percentage and an amount over a base price and leaves the result in Curr1 for
 * the caller. UpdateRetail names the leading box: PerEditChange works while it is false,
 * DiscEditChange while it is true, and each writes the other box with its signals blocked. The
 * mode flags and TheRetailPrice have to be set before the dialog is shown, because FormShow takes
 * its captions and first amount from them. InstallDiscountDialogs ties the dialog to the hooks of
 * the scan and non-stock code.
 */
#include "pos/sales/IndDiscU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/TouchKeyboard.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

// For 19.99 raised by 15 percent, one piece, 22.9885 becomes 22.99. At 0 percent a base with more
// than two decimals passes through unrounded.
double AddPerP(double Retail, double Per, int Qty) {
  const double raised = Qty * (Retail + Retail * Per / 100);
  return Per == 0 ? raised : RoundTo(raised, 2);
}

// The modes are tested in order, so ServiceCharge wins over CostFlag, and CostFlag over
// CustomDiscount. On a base of 200 at 10 percent the charge is 20 and the cost-plus price 220.
// Where the discounted price comes to 180, CustomDiscount gives the 20 taken off and the plain
// mode gives 180.
std::optional<double> TDiscountCalc::AmountOf(double percent) const {
  if (percent > 100 || percent < 0) return std::nullopt;
  const double b = TheRetailPrice;
  if (ServiceCharge) return AddPerP(b, percent, 1) - b;
  if (CostFlag) return AddPerP(b, percent, 1);
  const double discounted = money::DiscountedInclVat(b, percent, 1, TotalTaxRate);
  return CustomDiscount ? b - discounted : discounted;
}

// Goes back from amount to percentage. On a base of 200, 10 percent results from 220 in cost-plus
// mode, from 20 as a service charge or custom discount, and from 180 as a plain discounted price.
// Unlike AmountOf it does not limit the range: a plain price of 220 gives -10.
std::optional<double> TDiscountCalc::PercentOf(double amount) const {
  if (TheRetailPrice == 0) return std::nullopt;
  const double share = amount / TheRetailPrice * 100;
  if (CostFlag && !ServiceCharge && !CustomDiscount) return share - 100;
  if (CustomDiscount || ServiceCharge) return share;
  return 100 - share;
}

namespace {

// Numbers typed with either decimal mark.
std::optional<double> ReadNumber(const QString& text) {
  // "12,5" reads as 12.5. A thousands separator is not understood: "1,234.5" turns into "1.234.5"
  // and yields nothing.
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

TProductDiscount::TProductDiscount(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("ProductDiscount");
  setWindowTitle("Discount");
  // Without a main form the default rate of TDiscountCalc stays in force.
  if (MainForm) TotalTaxRate = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;

  LCaption = new QLabel("Enter % or Amount", this);
  LCaption->setObjectName("LCaption");
  QFont big = LCaption->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  LCaption->setFont(big);
  PerLabel = new QLabel("Disc%", this);
  PerEdit = new QLineEdit(this);
  PerEdit->setObjectName("PerEdit");
  DiscEdit = new QLineEdit(this);
  DiscEdit->setObjectName("DiscEdit");
  dbCustomDiscounts = new QComboBox(this);
  dbCustomDiscounts->setObjectName("dbCustomDiscounts");
  dbCustomDiscounts->setMinimumWidth(220);
  dbCustomDiscounts->hide();
  const auto quick = [this](const QString& caption, int percent) {
    auto* b = new QPushButton(caption, this);
    b->setMinimumHeight(44);
    connect(b, &QPushButton::clicked, this, [this, percent] { QuickClick(percent); });
    return b;
  };
  Btn5 = quick("5%", 5);
  Btn10 = quick("10%", 10);
  Btn15 = quick("15%", 15);
  Btn20 = quick("20%", 20);
  OkBtn = new QPushButton("&OK", this);
  OkBtn->setObjectName("OkBtn");
  OkBtn->setMinimumHeight(44);
  CancelBtn = new QPushButton("&Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setMinimumHeight(44);
  Keyboard = new TTouchKeyboard(this);
  Keyboard->SetKeyboardType("NumPad");

  auto* boxes = new QGridLayout;
  boxes->addWidget(PerLabel, 0, 0);
  boxes->addWidget(PerEdit, 0, 1);
  boxes->addWidget(new QLabel("Amount", this), 1, 0);
  boxes->addWidget(DiscEdit, 1, 1);
  auto* quickRow = new QHBoxLayout;
  for (QPushButton* b : {Btn5, Btn10, Btn15, Btn20}) quickRow->addWidget(b);
  auto* okRow = new QHBoxLayout;
  okRow->addWidget(OkBtn);
  okRow->addWidget(CancelBtn);
  auto* left = new QVBoxLayout;
  left->addWidget(LCaption);
  left->addWidget(dbCustomDiscounts);
  left->addLayout(boxes);
  left->addLayout(quickRow);
  left->addStretch(1);
  left->addLayout(okRow);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addWidget(Keyboard);

  // textChanged also fires on setText, which QuickClick relies on to get its amount computed. It
  // is also why the handlers block the other box's signals while filling it.
  connect(PerEdit, &QLineEdit::textChanged, this, [this] { PerEditChange(); });
  connect(DiscEdit, &QLineEdit::textChanged, this, [this] { DiscEditChange(); });
  connect(PerEdit, &QLineEdit::returnPressed, this, &TProductDiscount::OkBtnClick);
  connect(DiscEdit, &QLineEdit::returnPressed, this, &TProductDiscount::OkBtnClick);
  connect(OkBtn, &QPushButton::clicked, this, &TProductDiscount::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  // activated reports the user's choice only, so filling the list and resetting its index do not
  // run the handler.
  connect(dbCustomDiscounts, &QComboBox::activated, this, [this] { dbCustomDiscountsClick(); });
  // Which box drives the other follows the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Selecting the whole text lets the next typed digit replace the old value.
    if (now == PerEdit) {
      KeyPad_CompName = QStringLiteral("PerEdit");
      UpdateRetail = false;
      PerEdit->selectAll();
    } else if (now == DiscEdit) {
      KeyPad_CompName = QStringLiteral("DiscEdit");
      UpdateRetail = true;
      DiscEdit->selectAll();
    } else if (old == DiscEdit) {
      // Leaving the amount box for something other than the percentage box gives the lead back to
      // the percentage. Curr1 keeps the typed amount, as changing the flag recomputes nothing.
      UpdateRetail = false;
    }
  });
  SetCancelButton(CancelBtn);
}

// The focus follower is the application's: taking the boxes down moves the focus and would reach it.
TProductDiscount::~TProductDiscount() { platform::ReleaseHandlers(*this); }

// Empty until a type is picked, because LoadDiscountTypes ends with no entry selected.
QString TProductDiscount::DiscountTypeName() const { return dbCustomDiscounts->currentText(); }

// Each list entry needs its pair in fTypeValues at the same position, since dbCustomDiscountsClick
// looks the pair up by the list index. After a failed read, the entries loaded so far remain
// usable.
void TProductDiscount::LoadDiscountTypes() {
  dbCustomDiscounts->clear();
  fTypeValues.clear();
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select DT_NAME, DT_FIXEDDISC, DT_FIXEDAMOUNT from DISCOUNT_TYPES order by DT_NAME");
    while (q.next()) {
      dbCustomDiscounts->addItem(q.value(0).toString());
      const auto text = [](const QVariant& v) {
        const platform::Currency c = platform::Currency::FromVariant(v);
        // Zero must be written as exactly "0", not "0.00", because dbCustomDiscountsClick compares
        // the text to find out which value is set.
        return c.IsZero() ? QStringLiteral("0") : c.Format(2);
      };
      fTypeValues.append({text(q.value(1)), text(q.value(2))});
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The discount types could not be read: " + e.Message());
  }
  dbCustomDiscounts->setCurrentIndex(-1);
}

void TProductDiscount::FormShow() {
  if (CustomDiscount) {
    LoadDiscountTypes();
    dbCustomDiscounts->show();
    LCaption->setText("Select Discount Type");
  } else {
    dbCustomDiscounts->hide();
  }
  if (CostFlag) {
    LCaption->setText("Cost plus %");
    PerLabel->setText("% to add to cost");
  } else if (!CustomDiscount) {
    LCaption->setText("Discount product");
    PerLabel->setText("Disc%");
  }
  // Tested last so that the service-charge captions replace those set by the other modes.
  if (ServiceCharge) {
    LCaption->setText("Add Service Charge To Bill");
    PerLabel->setText("% Charged");
  }
  KeyPad_CompName = QStringLiteral("PerEdit");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("ProductDiscount");
  UpdateRetail = false;
  PerEdit->setFocus();
  // Computes Curr1 from a percentage the caller has already put in the box; an empty box changes
  // nothing.
  PerEditChange();
}

void TProductDiscount::PerEditChange() {
  if (UpdateRetail || PerEdit->text().trimmed().isEmpty()) return;
  const std::optional<double> p = ReadNumber(PerEdit->text());
  if (!p) {
    platform::ShowMessage("Only enter real values for discount!");
    return;
  }
  const std::optional<double> amount = AmountOf(*p);
  if (!amount) return;  // outside 0..100 the amount keeps its last value
  // Curr1 keeps the full value while the box shows two decimals.
  Curr1 = *amount;
  const QSignalBlocker block(DiscEdit);
  DiscEdit->setText(QString::number(Curr1, 'f', 2));
}

void TProductDiscount::DiscEditChange() {
  if (!UpdateRetail || DiscEdit->text().trimmed().isEmpty()) return;
  const std::optional<double> a = ReadNumber(DiscEdit->text());
  if (!a) {
    // Unreadable text becomes "0" without a message, and the blocker keeps that write from calling
    // this handler again.
    const QSignalBlocker block(DiscEdit);
    DiscEdit->setText("0");
    Curr1 = 0;
    return;
  }
  // The typed amount is taken as it is, so rounding the percentage to six decimals below cannot
  // alter it. With a base of 0 there is no percentage and the box shows "0".
  Curr1 = *a;
  const std::optional<double> p = PercentOf(*a);
  const QSignalBlocker block(PerEdit);
  PerEdit->setText(p ? QString::number(*p, 'f', 6) : QStringLiteral("0"));
}

// Fills both boxes silently, then runs one handler to work out the other value; a percentage other
// than zero wins over a fixed amount. A custom type of 0 and 25.00 on a base of 200 sets Curr1 to
// 25 and the percentage to 12.500000. UpdateRetail is switched for the call, as the handler would
// otherwise return at once, and is restored afterwards.
void TProductDiscount::dbCustomDiscountsClick() {
  const int i = dbCustomDiscounts->currentIndex();
  if (i < 0 || i >= fTypeValues.size()) return;
  const bool wasUpdating = UpdateRetail;
  {
    const QSignalBlocker a(PerEdit), b(DiscEdit);
    PerEdit->setText(fTypeValues[i].first);
    DiscEdit->setText(fTypeValues[i].second);
  }
  if (PerEdit->text() != QLatin1String("0")) {
    UpdateRetail = false;
    PerEditChange();
  } else if (DiscEdit->text() != QLatin1String("0")) {
    UpdateRetail = true;
    DiscEditChange();
  } else {
    Curr1 = 0;
  }
  UpdateRetail = wasUpdating;
}

void TProductDiscount::QuickClick(int percent) {
  // Must come before setText: with the flag still true PerEditChange would ignore the new
  // percentage, and OK would return the old amount.
  UpdateRetail = false;
  PerEdit->setText(QString::number(percent));
  OkBtnClick();
}

void TProductDiscount::OkBtnClick() {
  CloseKeyPad();
  SetModalResult(platform::mrOk);
}

void InstallDiscountDialogs() {
  // F10 and F11 in the code edit: the cost-based price or the discount of the selected line.
  TScanHooks::GiveDiscount = [](TCashForm& cash, bool costFlag) { cash.GiveDiscount(costFlag); };
  TNonStockHooks::AskServiceCharge = [](platform::Currency base) -> std::optional<platform::Currency> {
    TProductDiscount dlg(CashForm);
    // The mode and base are set before the text, because setText computes Curr1 at once. With a
    // base of 80.00, 12.5 percent returns 90 - 80 = 10.00. Cancelling returns no value, which the
    // caller can tell apart from a charge of zero.
    dlg.ServiceCharge = true;
    dlg.setWindowTitle("Service Charge");
    dlg.TheRetailPrice = base.ToDouble();
    dlg.PerEdit->setText("0");
    if (dlg.ShowModal() != platform::mrOk) return std::nullopt;
    return platform::Currency::FromDouble(dlg.Curr1);
  };
}
