/*
 * Shows, adds, replaces and removes the discount percentage of a product in a modal dialog. The
 * selection in ProductBox decides which product is meant; the grid, the stock code and the box
 * itself lead to it, and ShowDiscountDetails then fills the fields. Curr1 holds the discounted
 * price, whether it came from a typed percentage or from digits gathered in Num, and is what the
 * add checks compare, while the percentage is what gets stored. DiscountData is a loaded copy of
 * the discount list, so it is read again after each successful write and must be loaded before a
 * product is looked up in it.
 */
#include "pos/promotions/DiscProductU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/promotions/ProductDiscounts.h"
#include "pos/promotions/PromotionSetup.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "shared/DBConnectionModU.h"

using platform::Currency;
using namespace discounts;

// Optional hook for choosing among products that share a code. It returns the chosen product id,
// or nothing when no choice was made; FindProductByCode copes with it being unset.
std::function<std::optional<int>(TDiscPForm&, const QString&)> TDiscPForm::ShowItemCodes;

namespace {

// Throws when there is no connection, so the callers here keep the call inside a try block. The
// transaction is started before the handle is given out for reading.
QSqlDatabase MainDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The pointer is tested because a missing connection is one of the errors reported here. The link
// is dealt with before the message, which waits for the user.
void ReadFailed(const platform::Exception& e) {
  if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
  platform::ShowMessage("The discounts could not be read.\n" + e.Message());
}

// An empty result covers no product chosen, no prices found and a failed read. The failure has
// already been shown, so callers can just stop.
std::optional<RProductPrices> Prices(int productId) {
  if (productId <= 0) return std::nullopt;
  try {
    return ProductPrices(MainDb(), productId);
  } catch (const platform::Exception& e) {
    ReadFailed(e);
    return std::nullopt;
  }
}

// The most digits of a typed price: beyond them the amount would not fit.
constexpr int kMaxDigits = 12;

}  // namespace

TDiscPForm::TDiscPForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("DiscPForm");
  setWindowTitle("Discount Product");
  ProductBox = new QComboBox(this);
  ProductBox->setObjectName("ProductBox");
  ProductBox->setMaxVisibleItems(25);
  ProductBox->setMinimumWidth(320);
  // The activated signal comes from the user's choice and not from code, so whoever calls
  // SetProduct must also refresh the details.
  connect(ProductBox, qOverload<int>(&QComboBox::activated), this, &TDiscPForm::ProductBoxClick);
  auto edit = [&](const char* name, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->installEventFilter(this);
    return e;
  };
  BarcodeEdit = edit("BarcodeEdit", false);
  // Read-only because the price is not edited as text: eventFilter takes the keys and the code
  // writes the resulting amount.
  DiscEdit = edit("DiscEdit", true);
  RetailEdit = edit("RetailEdit", true);
  RetailEdit->setFocusPolicy(Qt::NoFocus);
  CostEdit = edit("CostEdit", true);
  CostEdit->setFocusPolicy(Qt::NoFocus);
  PerEdit = edit("PerEdit", false);
  DEdit = edit("DEdit", true);
  ProductBox->installEventFilter(this);
  // textEdited stays silent when code sets the text. With textChanged, the percentage written
  // after a typed price would run PerEditChange and replace that price with one worked back from
  // the percentage.
  connect(PerEdit, &QLineEdit::textEdited, this, &TDiscPForm::PerEditChange);
  connect(BarcodeEdit, &QLineEdit::returnPressed, this, &TDiscPForm::BarcodeEditEnter);

  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = {{"PRODUCTNAME", "ProductName", 260},
                      {"CAPTION", "Caption", 160},
                      {"DISC", "Disc", 80, TAlignment::taRightJustify},
                      {"MAXDISCOUNT", "MaxDiscount", 90, TAlignment::taRightJustify},
                      {"CATEGORIE", "Category", 130}};
  DBGrid1->SetDataSet(&DiscountData);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->installEventFilter(this);
  connect(DBGrid1, &QAbstractItemView::clicked, this, &TDiscPForm::DBGrid1CellClick);
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TDiscPForm::AddButtonClick);

  auto button = [&](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    return b;
  };
  AddButton = button("AddButton", "&Add/Edit");
  RemoveButton = button("RemoveButton", "&Remove");
  BitBtn1 = button("BitBtn1", "Close");
  connect(AddButton, &QPushButton::clicked, this, &TDiscPForm::AddButtonClick);
  connect(RemoveButton, &QPushButton::clicked, this, &TDiscPForm::RemoveButtonClick);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  SetCancelButton(BitBtn1);

  auto* fields = new QGridLayout;
  const QList<std::pair<QString, QWidget*>> rows{{"ProductName", ProductBox},
                                                 {"Stock Code", BarcodeEdit},
                                                 {"Discount Price (incl VAT)", DiscEdit},
                                                 {"Retail Price (incl VAT)", RetailEdit},
                                                 {"Cost Price (excl VAT)", CostEdit},
                                                 {"%", PerEdit},
                                                 {"Max Disc", DEdit}};
  for (int i = 0; i < rows.size(); ++i) {
    fields->addWidget(new QLabel(rows[i].first, this), i, 0);
    fields->addWidget(rows[i].second, i, 1);
  }
  fields->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton);
  buttons->addWidget(RemoveButton);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(new QLabel("Products with discount", this));
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(buttons);
  setFixedSize(780, 600);

  try {
    // A failed read is shown and the dialog still opens, with no products to choose from.
    FillLookup(ProductBox, promosetup::ProductList(MainDb()));
  } catch (const platform::Exception& e) {
    ReadFailed(e);
  }
  // A combo box selects its first item when filled, so the selection is cleared to keep that
  // product from being taken as chosen.
  ProductBox->setCurrentIndex(-1);
}

QString TDiscPForm::Money(Currency amount) const { return QLocale().currencySymbol() + amount.Format(2); }

// 0 stands for no product, whatever negative key the box reports.
int TDiscPForm::ProductID() const { return std::max(0, LookupKey(ProductBox)); }

void TDiscPForm::SetProduct(int productId) { SetLookupKey(ProductBox, productId > 0 ? productId : -1); }

// Reads a field of the grid's current row. Without a current row it falls back to the first, and
// an empty list gives an invalid QVariant, which toInt turns into 0.
QVariant TDiscPForm::Current(const QString& field) const {
  if (DiscountData.IsEmpty()) return {};
  const int row = std::max(0, DBGrid1->currentIndex().row());
  return DiscountData.Value(row, DiscountData.FieldIndex(field));
}

// A reload puts the grid on its first row, so callers that want a certain product shown must
// select it again afterwards.
void TDiscPForm::refreshGrid() {
  try {
    QSqlQuery q = ExecSql(MainDb(), kDiscountListSql);
    DiscountData.LoadFrom(q);
    if (!DiscountData.IsEmpty()) DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
  } catch (const platform::Exception& e) {
    ReadFailed(e);
  }
}

// Moves the grid to the product's row first, because ShowDiscountDetails reads the percentage from
// the current row. A product without a discount leaves the grid where it was.
void TDiscPForm::ProductBoxClick() {
  const int pid = ProductID();
  const int field = DiscountData.FieldIndex("PRODUCTID");
  for (int row = 0; row < DiscountData.RecordCount(); ++row)
    if (DiscountData.Value(row, field).toInt() == pid) {
      DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0));
      break;
    }
  ShowDiscountDetails();
}

void TDiscPForm::DBGrid1CellClick() {
  SetProduct(Current("PRODUCTID").toInt());
  ShowDiscountDetails();
}

void TDiscPForm::ShowDiscountDetails() {
  const std::optional<RProductPrices> p = Prices(ProductID());
  if (!p) return;
  RetailEdit->setText(Money(p->Retail));
  CostEdit->setText(Money(p->Cost));
  DEdit->setText(QString::number(p->MaxDiscount, 'f', 2));
  // The grid may stand on another product's row. Comparing the ids keeps that product's percentage
  // from being shown for this one.
  if (DiscountData.IsEmpty() || Current("PRODUCTID").toInt() != p->ProductID) {
    DiscEdit->setText("N/A");
    PerEdit->clear();
    return;
  }
  const double disc = Current("DISC").toDouble();
  PerEdit->setText(QString::number(disc));
  Curr1 = PriceAfterPercent(p->Retail, disc);
  DiscEdit->setText(Money(Curr1));
  // The percentage is worked out again from the price so that the two fields agree. When the price
  // comes to zero, the stored percentage written above stays.
  if (!Curr1.IsZero()) {
    if (const std::optional<QString> percent = PercentOfPrice(Curr1, p->Retail)) {
      PerEdit->setText(*percent);
    } else {
      PerEdit->clear();
      DiscEdit->setText("N/A");
    }
  }
}

// Runs at each edit of the percentage. Empty or unreadable text leaves Curr1 and the shown price
// as they were.
void TDiscPForm::PerEditChange() {
  const QString text = PerEdit->text().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  const double percent = text.toDouble(&ok);
  if (!ok) {
    platform::ShowMessage("Only enter real values!");
    return;
  }
  const std::optional<RProductPrices> p = Prices(ProductID());
  if (!p) return;
  const double price = MainForm ? MainForm->GetDiscountP(p->Retail.ToDouble(), percent, 1)
                                : PriceAfterPercent(p->Retail, percent).ToDouble();
  // Curr1 keeps four decimals while the field shows two: 6.69334 is held as 6.6933. The checks in
  // AddButtonClick use the held value.
  Curr1 = Currency::FromDouble(price).Rounded(4);
  DiscEdit->setText(Money(Curr1));
}

// Gathers the digits; the price is worked out in DiscEditKeyUp. Enter, Backspace and Delete empty
// Num, so releasing them does not set a price.
void TDiscPForm::DiscEditKeyDown(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    AddButton->setFocus();
    Num.clear();
  } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    Num.clear();
    DiscEdit->clear();
  } else if ((event->modifiers() & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Only the numeric key pad's digits count.
    if (Num.size() < kMaxDigits) Num += QChar('0' + (key - Qt::Key_0));
  }
}

// Rebuilds the price from all digits typed so far, not just the last one. If no percentage can be
// given, PerEdit is emptied, and AddButtonClick then refuses the entry.
void TDiscPForm::DiscEditKeyUp() {
  if (Num.isEmpty()) return;
  Curr1 = PriceFromDigits(Num);
  DiscEdit->setText(Money(Curr1));
  const std::optional<RProductPrices> p = Prices(ProductID());
  const std::optional<QString> percent = p ? PercentOfPrice(Curr1, p->Retail) : std::nullopt;
  PerEdit->setText(percent.value_or(QString()));
}

bool TDiscPForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Key presses on DiscEdit all end here, so digits reach the price through Num alone.
    if (watched == DiscEdit) {
      if (key->key() == Qt::Key_Delete) RemoveButtonClick();
      DiscEditKeyDown(key);
      return true;
    }
    // Delete in the other watched widgets also starts the removal and is swallowed, so it does not
    // erase text in the code or percentage field.
    if (key->key() == Qt::Key_Delete) {
      RemoveButtonClick();
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter leads from the product to the percentage and on to the add button. In BarcodeEdit it
    // is let through, since returnPressed depends on it.
    if (enter && watched == ProductBox) {
      PerEdit->setFocus();
      return true;
    }
    if (enter && watched == PerEdit) {
      AddButton->setFocus();
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease && watched == DiscEdit) {
    DiscEditKeyUp();
    return true;
  } else if (event->type() == QEvent::KeyRelease && watched == DBGrid1) {
    // Handled on release, when the arrow key has already moved the current row, and then passed
    // on.
    DBGrid1CellClick();
  } else if (event->type() == QEvent::FocusIn && watched == DiscEdit) {
    // Each visit to the field starts a new price, so digits from an earlier visit are not
    // continued.
    Num.clear();
  } else if (event->type() == QEvent::FocusIn && watched == BarcodeEdit) {
    BarcodeEdit->selectAll();
  }
  return Form::eventFilter(watched, event);
}

// The search only changes the selection, so the details are filled afterwards. If nothing is
// found, the former product stays selected. Selecting the text lets the next code overwrite this
// one.
void TDiscPForm::BarcodeEditEnter() {
  FindProductByCode(BarcodeEdit->text());
  ProductBoxClick();
  BarcodeEdit->setFocus();
  BarcodeEdit->selectAll();
}

void TDiscPForm::FindProductByCode(const QString& code) {
  const auto notFound = [] {
    platform::MessageDlg("Barcode was Not found", platform::MsgType::Information, platform::mbOK);
  };
  if (code.trimmed().isEmpty()) {
    notFound();
    return;
  }
  QList<int> products;
  try {
    products = ProductsWithCode(MainDb(), code);
  } catch (const platform::Exception& e) {
    ReadFailed(e);
    return;
  }
  if (products.isEmpty()) {
    notFound();
    return;
  }
  if (products.size() > 1 &&
      platform::MessageDlg("More than one product is linked to this barcode. View these products?",
                           platform::MsgType::Information, platform::mbYesNo) == platform::mrYes) {
    if (ShowItemCodes) {
      // Leaving the chooser without a choice keeps the current product.
      if (const std::optional<int> chosen = ShowItemCodes(*this, code)) SetProduct(*chosen);
      return;
    }
    TMainForm::ScreenNotAvailable("Add/Edit item codes");
  }
  // Reached with a single match, after a No to the question, or when the hook is unset: the first
  // product found is taken.
  SetProduct(products.first());
}

void TDiscPForm::AddButtonClick() {
  const int pid = ProductID();
  if (pid == 0) return;
  bool ok = false;
  // Only a decimal point is understood: "12.5" is read and "12,5" is refused.
  const double percent = PerEdit->text().trimmed().toDouble(&ok);
  if (!ok) {
    platform::ShowMessage("Percentage is not in the right format");
    return;
  }
  // Clearing the price field does not reset Curr1, so the text has to be tested before the held
  // amount is used.
  if (DiscEdit->text().isEmpty()) {
    platform::ShowMessage("Enter a Discount Price");
    return;
  }
  if (DiscEdit->text() == QLatin1String("N/A")) return;
  const std::optional<RProductPrices> p = Prices(pid);
  if (!p) return;
  if (Curr1 == p->Retail) return;  // no 0 % row
  if (Curr1 > p->Retail) {
    platform::MessageDlg("The Discount is more than the Retail price of the product!", platform::MsgType::Warning,
                         platform::mbOK);
    return;
  }
  if (Curr1 < p->Cost &&
      platform::MessageDlg("The Discount is less than the cost price of the product! Continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (platform::MessageDlg("Add " + PerEdit->text() + "% discount for \"" + p->Name + "\"?",
                           platform::MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes)
    return;
  std::optional<RDiscountRow> existing;
  try {
    // Asked of the database and not of the loaded list, which may be older than the stored
    // discounts.
    existing = FindProductDiscount(MainDb(), pid);
  } catch (const platform::Exception& e) {
    ReadFailed(e);
    return;
  }
  if (existing && platform::MessageDlg("There is already a " + QString::number(existing->Disc, 'f', 2) +
                                           "% discount setup for this product! Save new " + PerEdit->text() +
                                           "% discount",
                                       platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The percentage is stored, not Curr1. If the write does not succeed, the list and fields stay
  // as they are.
  if (!promosetup::RunWrite([&](const QSqlDatabase& db) { SetProductDiscount(db, pid, percent); })) return;
  refreshGrid();
  ProductBoxClick();
}

// Acts on the grid's current row, which can belong to another product than the one in ProductBox;
// the question therefore names the row's product.
void TDiscPForm::RemoveButtonClick() {
  if (DiscountData.IsEmpty()) return;
  if (platform::MessageDlg("Remove Discount for " + Current("PRODUCTNAME").toString() + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (MainForm && !MainForm->CheckAccess(26, MainForm->The_UserID, true)) return;
  // Taken before the write, because refreshGrid replaces the rows and moves to the first one.
  const int id = Current("DISCOUNTID").toInt();
  std::optional<QString> removed;
  if (!promosetup::RunWrite([&](const QSqlDatabase& db) { removed = DeleteDiscount(db, id); })) return;
  // The log entry is made after the write has succeeded, and only if DeleteDiscount returned a
  // text for it.
  if (removed && MainForm)
    MainForm->LogError("Product discount removed", MainForm->The_User_GrantAccess, "RemoveButtonClick", *removed);
  refreshGrid();
  // The box follows the row the reload selected. With an empty list the id is 0, and
  // ShowDiscountDetails would return early, so the fields are cleared here instead.
  SetProduct(Current("PRODUCTID").toInt());
  if (!DiscountData.IsEmpty()) {
    ShowDiscountDetails();
  } else {
    RetailEdit->clear();
    CostEdit->clear();
    DiscEdit->clear();
  }
}

// The list is loaded first because ProductBoxClick searches it, and that call is made by hand
// since SetProduct does not trigger it. A productId of 0 or less opens the dialog with no product;
// the call returns when the dialog closes.
void ShowDiscProductForm(QWidget* owner, int productId) {
  TDiscPForm form(owner);
  form.refreshGrid();
  form.SetProduct(productId);
  form.ProductBoxClick();
  form.ShowModal();
}
