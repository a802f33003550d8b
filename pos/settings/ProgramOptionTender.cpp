// Page "8 Tender Types" of the settings editor: the store's own tender types and discount types, each
// action written at once, and the exchange rates of the multi-currency tender.
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/TenderTypes.h"
#include "pos/tender/MultiCurrencyU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace options;
using platform::Currency;

namespace {

// Lays out the tender page and runs its list actions. Both lists carry the store key as item data,
// and that key, not the visible name, selects the record to read, change or remove. A save checks
// the name, runs the write through Stored, and only on success clears input, reloads the list and
// reports. The refresh handlers double as the loaders when the page is shown. Reads use the
// connection returned here, while the write functions are called without one.
QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

QString ErrorText(const std::exception& e) {
  // The pointer form of dynamic_cast yields null for other exception types instead of throwing, so
  // those fall through to what(), which is decoded in the local 8-bit encoding.
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

// Runs one action; a store that could not be written says so and the page stays as it was.
bool Stored(const QString& what, const std::function<void()>& action) {
  // Only exceptions derived from std::exception are caught. The message promises that nothing was
  // changed, so an action passed in has to be all or nothing. Results come back through variables
  // the lambda captures by reference, and callers may use them only after a true return.
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    platform::ShowMessage(what + " could not be stored: " + ErrorText(e) + "\nNothing was changed.");
    return false;
  }
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Refills a list keyed by item data, keeping the chosen key where it is still listed.
template <typename Items>
void Refill(QComboBox* box, const Items& items) {
  // Has to be read before clear, which drops the items and their keys. No selection is remembered
  // as an invalid QVariant.
  const QVariant chosen = box->currentIndex() >= 0 ? box->currentData() : QVariant();
  box->clear();
  for (const auto& item : items) box->addItem(item.Name, item.Key);
  // Qt selects the first item added to an empty combo box by itself, so the index is always set
  // explicitly. findData gives -1 for a key that has gone, which leaves no selection, and the
  // handlers test for that.
  box->setCurrentIndex(chosen.isValid() ? box->findData(chosen) : -1);
}

// An amount field as the save takes it: an empty one is set to "0".
Currency AmountField(QLineEdit* edit) {
  // The "0" is written into the visible field too, so the user sees the amount that is being
  // saved.
  if (edit->text().trimmed().isEmpty()) edit->setText("0");
  return DiscountAmount(edit->text());
}

}  // namespace

// Installs the page's grid, which BuildSetupPages later extends, so it has to run before that one.
void TProgramOptionForm::BuildTenderTypesPage() {
  QWidget* page = Pages[pgTenderTypes];

  auto* tenders = new QGroupBox("User Tender Types", page);
  auto* tenderForm = new QFormLayout(tenders);
  dbUserTenderTypes = new QComboBox(tenders);
  dbUserTenderTypes->setObjectName("dbUserTenderTypes");
  edtUserTenderType = new QLineEdit(tenders);
  edtUserTenderType->setObjectName("edtUserTenderType");
  cbPaymentGroup = new QComboBox(tenders);
  cbPaymentGroup->setObjectName("cbPaymentGroup");
  // These captions are also data: the chosen text is what the save and update pass on as the
  // group, and a group read from the store is matched against them. Rewording one affects more
  // than the display.
  cbPaymentGroup->addItems({"Banking", "Non Banking"});
  Button56 = Button("Button56", "Save New", tenders);
  Button58 = Button("Button58", "Update", tenders);
  Button59 = Button("Button59", "Delete", tenders);
  Button60 = Button("Button60", "Refresh", tenders);
  auto* tenderButtons = new QHBoxLayout;
  for (QPushButton* b : {Button56, Button58, Button59, Button60}) tenderButtons->addWidget(b);
  tenderForm->addRow("Tender types", dbUserTenderTypes);
  tenderForm->addRow("Name", edtUserTenderType);
  tenderForm->addRow("Group", cbPaymentGroup);
  // A row made of a layout alone spans both columns of the form, so the buttons use the full
  // width.
  tenderForm->addRow(tenderButtons);

  auto* discounts = new QGroupBox("Custom Discount Types", page);
  auto* discountForm = new QFormLayout(discounts);
  dbCustomDiscounts = new QComboBox(discounts);
  dbCustomDiscounts->setObjectName("dbCustomDiscounts");
  edtCustomDiscName = new QLineEdit(discounts);
  edtCustomDiscName->setObjectName("edtCustomDiscName");
  edtDiscFixedAmount = new QLineEdit(discounts);
  edtDiscFixedAmount->setObjectName("edtDiscFixedAmount");
  edtDiscFixedPer = new QLineEdit(discounts);
  edtDiscFixedPer->setObjectName("edtDiscFixedPer");
  Button64 = Button("Button64", "Save New", discounts);
  Button66 = Button("Button66", "Update", discounts);
  Button65 = Button("Button65", "Delete", discounts);
  Button63 = Button("Button63", "Refresh", discounts);
  auto* discountButtons = new QHBoxLayout;
  for (QPushButton* b : {Button64, Button66, Button65, Button63}) discountButtons->addWidget(b);
  discountForm->addRow("Discount types", dbCustomDiscounts);
  discountForm->addRow("Name", edtCustomDiscName);
  discountForm->addRow("Fixed Amount", edtDiscFixedAmount);
  discountForm->addRow("Fixed %", edtDiscFixedPer);
  discountForm->addRow(discountButtons);

  auto* currency = new QGroupBox("Multi Currency", page);
  auto* currencyLayout = new QHBoxLayout(currency);
  Button54 = Button("Button54", "Edit", currency);
  currencyLayout->addWidget(new QLabel("Exchange rates", currency));
  currencyLayout->addStretch();
  currencyLayout->addWidget(Button54);

  auto* grid = new QGridLayout(page);
  grid->addWidget(tenders, 0, 0, Qt::AlignTop);
  grid->addWidget(discounts, 0, 1, Qt::AlignTop);
  grid->addWidget(currency, 1, 0, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // Rows 0 and 1 hold the groups; the empty row 2 takes the spare height until BuildSetupPages
  // fills it.
  grid->setRowStretch(2, 1);

  // The activated signal comes only from a choice by the user. Refilling the list or restoring its
  // selection therefore does not overwrite what is typed in the name field.
  connect(dbUserTenderTypes, &QComboBox::activated, this, &TProgramOptionForm::dbUserTenderTypesClick);
  connect(Button56, &QPushButton::clicked, this, &TProgramOptionForm::Button56Click);
  connect(Button58, &QPushButton::clicked, this, &TProgramOptionForm::Button58Click);
  connect(Button59, &QPushButton::clicked, this, &TProgramOptionForm::Button59Click);
  connect(Button60, &QPushButton::clicked, this, &TProgramOptionForm::Button60Click);
  connect(dbCustomDiscounts, &QComboBox::activated, this, &TProgramOptionForm::dbCustomDiscountsClick);
  connect(Button64, &QPushButton::clicked, this, &TProgramOptionForm::Button64Click);
  connect(Button66, &QPushButton::clicked, this, &TProgramOptionForm::Button66Click);
  connect(Button65, &QPushButton::clicked, this, &TProgramOptionForm::Button65Click);
  connect(Button63, &QPushButton::clicked, this, &TProgramOptionForm::Button63Click);
  connect(Button54, &QPushButton::clicked, this, &TProgramOptionForm::Button54Click);
}

// Starts with "Banking" and loads both lists through the refresh handlers. Each of them catches
// its own read error, so a failure in the first list does not keep the second from loading.
void TProgramOptionForm::ShowTenderTypesPage() {
  cbPaymentGroup->setCurrentIndex(0);
  Button60Click();
  Button63Click();
}

// ---- tender types ----

bool TProgramOptionForm::ValidateUserTenderName(bool pForUpdate) {
  const QString name = edtUserTenderType->text().trimmed();
  // A value means the name is refused. An empty text inside it refuses silently, while any other
  // text is shown to the user.
  if (const std::optional<QString> refusal = TypeNameRefusal(name)) {
    if (!refusal->isEmpty()) platform::ShowMessage(*refusal);
    return false;
  }
  // An update needs only the form of the name checked here; Button58Click gets any further refusal
  // from UpdateUserTender.
  if (pForUpdate) return true;
  TNewTenderName check = TNewTenderName::Free;
  // The check runs inside Stored because it can do more than look: it may bring an existing type
  // back. A failure counts as a refusal, so nothing is inserted on an unknown result.
  if (!Stored("The tender type", [&] { check = CheckNewTenderName(name); })) return false;
  switch (check) {
    case TNewTenderName::Free: return true;
    case TNewTenderName::NotAllowed: platform::ShowMessage("Name Not Allowed"); return false;
    case TNewTenderName::BroughtBack:
      // Nothing is inserted: the type of that name is listed again.
      Button60Click();
      platform::ShowMessage("Tender was added");
      // False although the user is told of a success: it stops Button56Click from inserting a
      // second type with that name.
      return false;
  }
  return false;
}

void TProgramOptionForm::dbUserTenderTypesClick() {
  if (dbUserTenderTypes->currentIndex() < 0) return;
  edtUserTenderType->setText(dbUserTenderTypes->currentText());
  // Stays empty when the read fails, so the group box ends up without a selection instead of
  // showing the previous type's group.
  QString group;
  try {
    group = TenderPaymentGroup(StoreDb(), dbUserTenderTypes->currentData().toInt());
  } catch (const std::exception& e) {
    platform::ShowMessage("The tender type could not be read: " + ErrorText(e));
  }
  cbPaymentGroup->setCurrentIndex(-1);
  // findText gives -1 for a group that is not among the captions, which leaves the box blank.
  cbPaymentGroup->setCurrentIndex(cbPaymentGroup->findText(group));
}

// The typed name is cleared only after the write succeeded, so after a refusal or a failure it is
// still there to correct or retry.
void TProgramOptionForm::Button56Click() {
  if (!ValidateUserTenderName(false)) return;
  const QString name = edtUserTenderType->text().trimmed();
  if (!Stored("The tender type", [&] { AddUserTender(name, cbPaymentGroup->currentText()); })) return;
  edtUserTenderType->clear();
  Button60Click();
  platform::ShowMessage("Tender type added");
}

void TProgramOptionForm::Button58Click() {
  if (!ValidateUserTenderName(true)) return;
  // The old name comes from the list and the new one from the edit field. Without a selection
  // there is nothing to update and the click ends silently.
  const QString oldName = dbUserTenderTypes->currentIndex() < 0 ? QString() : dbUserTenderTypes->currentText();
  if (oldName.isEmpty()) return;
  const int key = dbUserTenderTypes->currentData().toInt();
  const QString newName = edtUserTenderType->text();
  std::optional<QString> refusal;
  // There are two ways to fail: an exception, which Stored reports, and a refusal handed back as
  // text, which is shown below. Either one leaves the field and the list as they were.
  if (!Stored("The tender type",
              [&] { refusal = UpdateUserTender(key, oldName, newName, cbPaymentGroup->currentText()); }))
    return;
  if (refusal) {
    platform::ShowMessage(*refusal);
    return;
  }
  // The same name changes only the group, quietly.
  if (newName == oldName) return;
  edtUserTenderType->clear();
  Button60Click();
  platform::ShowMessage("Tender type updated");
}

void TProgramOptionForm::Button59Click() {
  // Without this test currentData would be invalid and toInt would turn it into key 0, so the
  // action would run with a key nobody chose.
  if (dbUserTenderTypes->currentIndex() < 0) return;
  const int key = dbUserTenderTypes->currentData().toInt();
  if (!Stored("The tender type", [&] { RemoveUserTender(key); })) return;
  edtUserTenderType->clear();
  Button60Click();
  platform::ShowMessage("Tender type removed");
}

void TProgramOptionForm::Button60Click() {
  try {
    // The store is read before Refill starts, since its argument is evaluated first. If the read
    // throws, the box has not been cleared and keeps its old entries.
    Refill(dbUserTenderTypes, UserTenderTypes(StoreDb()));
  } catch (const std::exception& e) {
    platform::ShowMessage("The tender types could not be read: " + ErrorText(e));
  }
}

// ---- discount types ----

bool TProgramOptionForm::ValidateDiscountTypeName(bool pForUpdate) {
  const QString name = edtCustomDiscName->text().trimmed();
  if (const std::optional<QString> refusal = TypeNameRefusal(name)) {
    if (!refusal->isEmpty()) platform::ShowMessage(*refusal);
    return false;
  }
  if (pForUpdate) return true;
  bool exists = false;
  // This only reads, so it has its own catch with a message about reading instead of going through
  // Stored. If the store cannot be read, the name counts as refused.
  try {
    exists = DiscountTypeExists(StoreDb(), name);
  } catch (const std::exception& e) {
    platform::ShowMessage("The discount types could not be read: " + ErrorText(e));
    return false;
  }
  if (exists) platform::ShowMessage("Name not allowed");
  return !exists;
}

void TProgramOptionForm::dbCustomDiscountsClick() {
  if (dbCustomDiscounts->currentIndex() < 0) return;
  edtCustomDiscName->setText(dbCustomDiscounts->currentText());
  try {
    const int key = dbCustomDiscounts->currentData().toInt();
    // The list holds only name and key, so the amounts are read from the store again on each
    // choice and the entry is matched by key.
    for (const RDiscountType& t : DiscountTypes(StoreDb()))
      if (t.Key == key) {
        edtDiscFixedAmount->setText(t.Amount.ToString());
        edtDiscFixedPer->setText(t.Percent.ToString());
      }
  } catch (const std::exception& e) {
    platform::ShowMessage("The discount type could not be read: " + ErrorText(e));
  }
}

void TProgramOptionForm::Button64Click() {
  if (!ValidateDiscountTypeName(false)) return;
  const QString name = edtCustomDiscName->text().trimmed();
  // Converted only after the name has passed, so a refused name leaves empty fields empty. With a
  // blank amount and "10" as percent, the amount field turns to "0" and the type is saved with 0
  // and 10.
  const Currency amount = AmountField(edtDiscFixedAmount), percent = AmountField(edtDiscFixedPer);
  if (!Stored("The discount type", [&] { AddDiscountType(name, amount, percent); })) return;
  for (QLineEdit* e : {edtCustomDiscName, edtDiscFixedAmount, edtDiscFixedPer}) e->clear();
  Button63Click();
  platform::ShowMessage("Discount type added");
}

void TProgramOptionForm::Button66Click() {
  if (!ValidateDiscountTypeName(true)) return;
  const QString name = edtCustomDiscName->text().trimmed();
  if (name.isEmpty() || dbCustomDiscounts->currentIndex() < 0) return;
  const int key = dbCustomDiscounts->currentData().toInt();
  const Currency amount = AmountField(edtDiscFixedAmount), percent = AmountField(edtDiscFixedPer);
  if (!Stored("The discount type", [&] { UpdateDiscountType(key, name, amount, percent); })) return;
  // Only the name is cleared; amount and percent stay. The refill finds the same key again, so the
  // updated type remains selected under its new name.
  edtCustomDiscName->clear();
  Button63Click();
  platform::ShowMessage("Discount type updated");
}

// After the delete the refill no longer finds the key and leaves the list without a selection,
// which matches the three emptied fields.
void TProgramOptionForm::Button65Click() {
  if (dbCustomDiscounts->currentIndex() < 0) return;
  const int key = dbCustomDiscounts->currentData().toInt();
  if (!Stored("The discount type", [&] { DeleteDiscountType(key); })) return;
  for (QLineEdit* e : {edtCustomDiscName, edtDiscFixedAmount, edtDiscFixedPer}) e->clear();
  Button63Click();
  platform::ShowMessage("Discount type removed");
}

void TProgramOptionForm::Button63Click() {
  try {
    // As with the tender types, the read finishes before the box is cleared, so a failure keeps
    // the old entries.
    Refill(dbCustomDiscounts, DiscountTypes(StoreDb()));
  } catch (const std::exception& e) {
    platform::ShowMessage("The discount types could not be read: " + ErrorText(e));
  }
}

// ---- exchange rates ----

void TProgramOptionForm::Button54Click() {
  // A local object with this form as parent: the dialog is destroyed when the handler ends, and Qt
  // then removes it from the parent's children, so it is not deleted twice.
  TfrmMultiCurrency form(this);
  // The fields are set before ShowModal, which blocks until the dialog closes. No sale is involved
  // here, so the total is a fixed 1.0, with editing on and change off.
  form.gTotal = 1.0;
  form.gEdit = true;
  form.gGiveChange = false;
  form.ShowModal();
}
