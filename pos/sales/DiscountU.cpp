/*
 * Edits the discount percentage stored for one touch button, keeping a percentage box and a price
 * box in step. Showing the form loads the stored percentage; after that either box may lead.
 * PercentChanged turns a typed percentage into Curr1, while PriceKey turns typed digits into Curr1
 * and then into a percentage. AddButtonClick judges Curr1 against the retail and cost prices but
 * stores the percentage, so the two must agree by the time it runs. A failed save or clear rolls
 * back the main transaction and leaves the form open.
 */
#include "pos/sales/DiscountU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using platform::Number;

}  // namespace

TDiscountForm::TDiscountForm(QWidget* owner, const RDiscountButton& button)
    : platform::Form(owner, Qt::Dialog), fButton(button) {
  setWindowTitle("Discount Button");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblCaption = new QLabel(button.Caption, this);
  lblProduct = new QLabel(button.ProductName, this);
  lblCost = new QLabel(button.Symbol + button.Cost.Format(2), this);
  lblRetail = new QLabel(button.Symbol + button.Retail.Format(2), this);
  edtPercent = new QLineEdit(this);
  edtPrice = new QLineEdit(this);
  edtPrice->setReadOnly(true);
  form->addRow("Button", lblCaption);
  form->addRow("Product", lblProduct);
  form->addRow("Cost price", lblCost);
  form->addRow("Retail price", lblRetail);
  form->addRow("Discount %", edtPercent);
  form->addRow("Discounted price", edtPrice);
  root->addLayout(form);
  auto* buttons = new QHBoxLayout;
  AddButton = new QPushButton("&Add", this);
  ClearButton = new QPushButton("&Clear", this);
  CloseButton = new QPushButton("Close", this);
  buttons->addWidget(AddButton);
  buttons->addWidget(ClearButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  root->addLayout(buttons);
  SetCancelButton(CloseButton);
  // The box is read-only, so the line edit would not accept digits by itself; the filter hands its
  // key presses to PriceKey.
  edtPrice->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText. PriceKey can therefore write the
  // percentage without PercentChanged recomputing the price that was just typed.
  connect(edtPercent, &QLineEdit::textEdited, this, [this] { PercentChanged(); });
  connect(edtPercent, &QLineEdit::returnPressed, this, [this] { AddButtonClick(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
}

// With several matching rows the lowest DISCOUNTID is taken. When there is no row, or the read
// fails, the form starts at 0 percent with Curr1 equal to the retail price, which AddButtonClick
// treats as nothing to add.
void TDiscountForm::FormShow() {
  Num.clear();
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select first 1 DISC from DISCOUNT where CAPTION = ? and PAGE = ? order by DISCOUNTID",
                          {fButton.Caption, fButton.Page});
    if (q.next()) {
      edtPercent->setText(QString::number(q.value(0).toDouble(), 'f', 4));
      // The setText above does not emit textEdited, so the price has to be computed by this direct
      // call.
      PercentChanged();
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button discount could not be read: " + e.Message());
  }
  edtPercent->setText("0");
  Curr1 = fButton.Retail;
  ShowPrice();
}

void TDiscountForm::ShowPrice() { edtPrice->setText(fButton.Symbol + Curr1.Format(2)); }

// Empty or unreadable text leaves Curr1 and the shown price at their last values. Without a main
// form the price is worked out here: 20.00 at 15 percent is 20 * 85 / 100 = 17.00.
void TDiscountForm::PercentChanged() {
  if (edtPercent->text().isEmpty()) return;
  const std::optional<double> percent = Number(edtPercent->text());
  if (!percent) {
    platform::ShowMessage("Only enter real values!");
    return;
  }
  const double retail = fButton.Retail.ToDouble();
  Curr1 = platform::Currency::FromDouble(MainForm ? MainForm->GetDiscountP(retail, *percent, 1)
                                                  : retail * (100 - *percent) / 100);
  ShowPrice();
}

// Num gathers the digits and the price is rebuilt from the whole string after each one: 1, 2, 3, 4
// shows 0.01, 0.12, 1.23 and 12.34. Backspace and Delete drop the whole number rather than its
// last digit.
void TDiscountForm::PriceKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    Num += QChar('0' + (key - Qt::Key_0));
  } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    Num.clear();
    edtPrice->clear();
    return;
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    AddButtonClick();
    return;
  }
  // Keys that are neither digits nor handled above also get here; before the first digit they must
  // not turn the price into zero.
  if (Num.isEmpty()) return;
  // The last two digits are cents: "1234" is 12.34.
  Curr1 = platform::Currency::FromRaw(Num.toLongLong() * (platform::Currency::Scale / 100));
  ShowPrice();
  // A zero retail price would be a division by zero, so the percentage then stays as it is.
  // Otherwise a price of 15.00 on a retail of 20.00 gives 100 - 75 = 25.0000.
  if (!fButton.Retail.IsZero()) {
    const double percent = 100 - Curr1.ToDouble() / fButton.Retail.ToDouble() * 100;
    edtPercent->setText(QString::number(percent, 'f', 4));
  }
}

bool TDiscountForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtPrice) {
    // Entering the box starts a new number, though the old price stays visible until the first
    // digit replaces it.
    if (event->type() == QEvent::FocusIn) Num.clear();
    if (event->type() == QEvent::KeyPress) {
      PriceKey(static_cast<QKeyEvent*>(event)->key());
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

// The price decides how far this goes. With a retail of 20.00 and a cost of 12.00, 20.00 ends
// silently, 22.00 is refused, 10.00 needs an extra yes, and 15.00 goes straight to the final
// confirmation.
void TDiscountForm::AddButtonClick() {
  if (edtPrice->text().isEmpty()) return;
  const QString percentText = edtPercent->text().trimmed();
  if (percentText.isEmpty()) {
    platform::ShowMessage("Please enter a discount in percent");
    return;
  }
  // Parsed again because PercentChanged leaves unreadable text in the box while Curr1 still holds
  // the earlier price.
  const std::optional<double> percent = Number(percentText);
  if (!percent) {
    platform::ShowMessage("Discount not in the right format!");
    return;
  }
  if (Curr1 == fButton.Retail) return;
  if (Curr1 > fButton.Retail) {
    platform::MessageDlg("The Discount is more than the Retail price of the product!", platform::MsgType::Warning,
                         platform::mbOK);
    return;
  }
  if (Curr1 < fButton.Cost &&
      platform::MessageDlg("The Discount is less than the cost price of the product! Continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (platform::MessageDlg("Add " + percentText + "% discount to \"" + fButton.Caption + "\" Button! Continue?",
                           platform::MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes)
    return;
  // Four decimals, as FormShow displays them: a price of 20.00 on a retail of 30.00 is stored as
  // 33.3333.
  const QString disc = QString::number(*percent, 'f', 4);
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    // The lookup chooses between update and insert, so adding again for the same caption, product
    // and page changes the existing row. Answering no leaves both the row and the form untouched.
    QSqlQuery q = ExecSql(db,
                          "select first 1 DISCOUNTID, DISC from DISCOUNT where CAPTION = ? and PRODUCTID = ? and PAGE = ? "
                          "order by DISCOUNTID",
                          {fButton.Caption, fButton.ProductID, fButton.Page});
    if (q.next()) {
      if (platform::MessageDlg("There is already a " + QString::number(q.value(1).toDouble(), 'f', 2) +
                                   "% discount setup for this button! Do you want to continue?",
                               platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
        return;
      ExecSql(db, "update DISCOUNT set DISC = ? where DISCOUNTID = ?", {disc, q.value(0)});
    } else {
      ExecSql(db, "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (?, ?, ?, ?, ?)",
              {NextGeneratorValue(QStringLiteral("DISCOUNT"), db), fButton.ProductID, disc, fButton.Caption,
               fButton.Page});
    }
  } catch (const platform::Exception& e) {
    if (dmDBConnection) dmDBConnection->MainTransaction.Rollback();
    platform::ShowMessage("The discount could not be saved: " + e.Message());
    // Returning before close() keeps the entered values on screen for another try.
    return;
  }
  close();
}

// Removes all rows of this caption and page, whatever their product. The form stays open with an
// empty price box, which makes AddButtonClick return at once until a new price or percentage is
// entered.
void TDiscountForm::ClearButtonClick() {
  if (platform::MessageDlg("Clear the discount for " + fButton.Caption + "?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    ExecSql(TSaleLifecycle::Db(), "delete from DISCOUNT where CAPTION = ? and PAGE = ?",
            {fButton.Caption, fButton.Page});
  } catch (const platform::Exception& e) {
    if (dmDBConnection) dmDBConnection->MainTransaction.Rollback();
    platform::ShowMessage("The discount could not be cleared: " + e.Message());
    return;
  }
  Curr1 = platform::Currency();
  edtPrice->clear();
}
