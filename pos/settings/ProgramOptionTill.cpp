// Page "3.2 : Settings" of the settings editor: till mode, the price look-up columns, the button import,
// the payment-reference prompts, this till's cash drawer and stock location, and the upsell page.
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonProductU.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/TillSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace options;

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

QString ErrorText(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

void TProgramOptionForm::BuildSettings2Page() {
  QWidget* page = Pages[pgSettings2];
  const auto box = [this](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    // Till mode is written by its own box, not by the save.
    if (QLatin1String(name) != QLatin1String("TillBox")) Bind(b, name);
    return b;
  };

  auto* till = new QGroupBox("Till Mode", page);
  auto* tillLayout = new QVBoxLayout(till);
  TillBox = box("TillBox", "Enable \"Till mode\"", till);
  UserEdit = new QLineEdit(till);
  UserEdit->setObjectName("UserEdit");
  UserEdit->setReadOnly(true);
  ViewAllBox = box(row::ViewAll, "View all transactions", till);
  AskBox = box(row::AskNumber, "Ask for table number", till);
  cbTilUserPass = box(row::TillUserPass, "Require password", till);
  tillLayout->addWidget(TillBox);
  tillLayout->addWidget(new QLabel("Dedicated Till User", till));
  tillLayout->addWidget(UserEdit);
  for (QWidget* w : {ViewAllBox, AskBox, cbTilUserPass}) tillLayout->addWidget(w);
  tillLayout->addStretch();

  auto* prices = new QGroupBox("Price Look-up", page);
  auto* priceLayout = new QVBoxLayout(prices);
  PStockBox = box("PStockBox", "Show product Stock Code", prices);
  PDescBox = box("PDescBox", "Show product Description", prices);
  PLocBox = box("PLocBox", "Show product Location", prices);
  LinksBox = box("LinksBox", "Show product Links", prices);
  chkQTYBox = box("chkQTYBox", "Show In Stock", prices);
  chkRetailBox = box("chkRetailBox", "Show retail price", prices);
  CostBox->setParent(prices);
  cbStockTakeShowInStock = box("cbStockTakeShowInStock", "Stock Take Show In Stock", prices);
  cbPriceSearchClose = box("cbPriceSearchClose", "Close After Add", prices);
  for (QWidget* w : std::initializer_list<QWidget*>{PStockBox, PDescBox, PLocBox, LinksBox, chkQTYBox, chkRetailBox,
                                                    CostBox, cbStockTakeShowInStock, cbPriceSearchClose})
    priceLayout->addWidget(w);
  priceLayout->addStretch();

  auto* import = new QGroupBox("Button Import", page);
  auto* importLayout = new QVBoxLayout(import);
  cbBTAutoUpload = box("cbBTAutoUpload", "Auto upload button changes", import);
  cbBTUsersImport = box("cbBTUsersImport", "Import Users", import);
  cbBTYourInfo = box("cbBTYourInfo", "Import Company Info", import);
  for (QWidget* w : {cbBTAutoUpload, cbBTUsersImport, cbBTYourInfo}) importLayout->addWidget(w);
  importLayout->addStretch();

  auto* reference = new QGroupBox("Payment Reference", page);
  auto* referenceLayout = new QVBoxLayout(reference);
  cbPaymentReference = box("cbPaymentReference", "Force Payment Reference", reference);
  cbPRefVoucherOnly = box("cbPRefVoucherOnly", "On Voucher Only", reference);
  cbRef_TID = box("cbRef_TID", "Show TID", reference);
  cbRef_BankName = box("cbRef_BankName", "Show Bank Name", reference);
  cbRef_Section = box("cbRef_Section", "Section", reference);
  for (QWidget* w : {cbPaymentReference, cbPRefVoucherOnly, cbRef_TID, cbRef_BankName, cbRef_Section})
    referenceLayout->addWidget(w);
  referenceLayout->addStretch();

  auto* drawer = new QGroupBox("This Till", page);
  auto* drawerLayout = new QGridLayout(drawer);
  CRNameBox = new QComboBox(drawer);
  CRNameBox->setObjectName(row::CashRegister);
  Bind(CRNameBox, row::CashRegister);
  LocBox = new QComboBox(drawer);
  LocBox->setObjectName(row::Location);
  Bind(LocBox, row::Location);
  for (QComboBox* b : {CRNameBox, LocBox}) {
    b->setMinimumContentsLength(14);
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  Button15 = new QPushButton("Clear", drawer);
  Button15->setObjectName("Button15");
  cDeductQTYLocation = box("cDeductQTYLocation", "Deduct stock holding from this location", drawer);
  drawerLayout->addWidget(new QLabel("Cash drawer name", drawer), 0, 0);
  drawerLayout->addWidget(CRNameBox, 0, 1, 1, 2);
  drawerLayout->addWidget(new QLabel("Location", drawer), 1, 0);
  drawerLayout->addWidget(LocBox, 1, 1);
  drawerLayout->addWidget(Button15, 1, 2);
  drawerLayout->addWidget(cDeductQTYLocation, 2, 0, 1, 3);
  drawerLayout->setColumnStretch(1, 1);
  drawerLayout->setRowStretch(3, 1);

  auto* upsell = new QGroupBox("Top 40", page);
  auto* upsellLayout = new QVBoxLayout(upsell);
  edtButtonsRefresh = new QLineEdit(upsell);
  edtButtonsRefresh->setObjectName(row::UpsellCaption);
  Bind(edtButtonsRefresh, row::UpsellCaption);
  cbButtonsRefresh = box("cbButtonsRefresh", "Refresh Daily", upsell);
  cbButtonsHomeScreen = box("cbButtonsHomeScreen", "Use As Home Screen", upsell);
  upsellLayout->addWidget(new QLabel("Top 40 - Category Name", upsell));
  upsellLayout->addWidget(edtButtonsRefresh);
  upsellLayout->addWidget(cbButtonsRefresh);
  upsellLayout->addWidget(cbButtonsHomeScreen);
  upsellLayout->addStretch();

  auto* grid = new QGridLayout(page);
  grid->addWidget(till, 0, 0);
  grid->addWidget(prices, 0, 1);
  grid->addWidget(drawer, 0, 2);
  grid->addWidget(import, 1, 0);
  grid->addWidget(reference, 1, 1);
  grid->addWidget(upsell, 1, 2);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  grid->setRowStretch(2, 1);

  // Toggled, not clicked: unticking it from its own handler runs the handler again, as the till did.
  connect(TillBox, &QCheckBox::toggled, this, &TProgramOptionForm::TillBoxClick);
  connect(Button15, &QPushButton::clicked, this, &TProgramOptionForm::Button15Click);
}

void TProgramOptionForm::ShowSettings2Page() {
  // The lists first, so that the loaded drawer and location find their items.
  const QString drawer = Options.Value(row::CashRegister), location = Options.Value(row::Location);
  CRNameBox->clear();
  LocBox->clear();
  try {
    for (const auto& [name, key] : CashRegisterNames(StoreDb())) CRNameBox->addItem(name, QString::number(key));
    for (const QString& name : entry::LocationNames(StoreDb())) LocBox->addItem(name, name.toUpper());
  } catch (const std::exception& e) {
    platform::ShowMessage("The cash drawers and locations could not be read: " + ErrorText(e));
  }
  CRNameBox->setCurrentIndex(CRNameBox->findData(drawer));
  LocBox->setCurrentIndex(LocBox->findData(location.toUpper()));

  // The till-mode boxes show the till's own state; the show's tick asks nothing (FirstFlag is not set yet).
  {
    const QSignalBlocker quiet(TillBox);
    TillBox->setChecked(MainForm->FlagForTilMode);
  }
  TillBoxClick();
  QString name;
  if (MainForm->FlagForTilMode) {
    try {
      name = TillUserName(StoreDb(), MainForm->userIDForTillMode);
    } catch (const std::exception&) {
    }
  }
  UserEdit->setText(name.isEmpty() ? QString(kNoTillUser) : name);
}

void TProgramOptionForm::TillBoxClick() {
  const bool ticked = TillBox->isChecked();
  ViewAllBox->setEnabled(ticked);
  AskBox->setEnabled(ticked);
  if (!ticked) {
    ViewAllBox->setChecked(false);
    AskBox->setChecked(false);
  }
  if (!FirstFlag) return;

  if (ticked) {
    platform::MessageDlg("This will remove the Password and T-NUMBER prompt.", platform::MsgType::Information,
                         platform::mbOK);
    QString code;
    // The code is typed hidden: it is the user's own access code.
    if (!platform::Dialogs::Instance().InputQuery("Input Box", "Please enter the password!", code, true)) {
      TillBox->setChecked(false);
      return;
    }
    // A guessed code counts against the same limit as the code prompt, and locks out as that does.
    TMainForm::RCodeOwner user;
    try {
      user = MainForm->FindCodeOwner(code, "Till mode");
    } catch (const std::exception& e) {
      platform::ShowMessage("The users could not be read: " + ErrorText(e));
      TillBox->setChecked(false);
      return;
    }
    if (user.LockedOut) {
      TillBox->setChecked(false);
      return;
    }
    if (user.UserID == 0) {
      platform::ShowMessage("Password could not be found");
      TillBox->setChecked(false);
      return;
    }
    MainForm->UserCodePassed();
    UserEdit->setText(user.FirstName);
    MainForm->FlagForTilMode = true;
    MainForm->userIDForTillMode = user.UserID;
  } else {
    platform::ShowMessage(
        "Staff still need to enter there Password and T-NUMBERS to gain access to the cash register.");
    MainForm->FlagForTilMode = false;
    UserEdit->setText(kNoTillUser);
    AskBox->setChecked(false);
  }
  try {
    const QList<platform::IniValue> values{
        {QStringLiteral("TillMode"), QStringLiteral("UserInfo"), QString::number(MainForm->userIDForTillMode)},
        {QStringLiteral("TillMode"), QStringLiteral("IsTillMode"), QString(MainForm->FlagForTilMode ? "1" : "0")}};
    platform::Registry().WriteStrings(values);
  } catch (const std::exception& e) {
    platform::ShowMessage("Till mode could not be stored for the next start: " + ErrorText(e));
  }
}

void TProgramOptionForm::Button15Click() {
  LocBox->setCurrentIndex(-1);
  Options.SetValue(row::Location, QString());
}
