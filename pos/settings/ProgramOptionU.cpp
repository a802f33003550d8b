#include "pos/settings/ProgramOptionU.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/PriceResolution.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace options;

namespace {

// The cloud product the warehouse link is made for.
constexpr const char* kCloudProductID = "10004";
// A start date the company row does not hold shows as this, at the picker's lowest date.
constexpr const char* kNoDate = "Not set";
const QDate kNoDateValue(1900, 1, 1);

QString Message(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

QGroupBox* Group(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  return box;
}

}  // namespace

TProgramOptionForm::TProgramOptionForm(QWidget* owner)
    : Form(owner, Qt::Dialog), Options(*MainForm) {
  setObjectName("ProgramOptionForm");
  setWindowTitle("Program Options...");

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // Every page's caption in sight at 1024 pixels: ten tabs with a narrower margin.
  PageControl1->setUsesScrollButtons(false);
  PageControl1->setStyleSheet("QTabBar::tab { padding: 4px 7px; }");
  for (int p = 0; p < kPageCount; ++p) {
    Pages[p] = new QWidget(PageControl1);
    Pages[p]->setObjectName(QString("TabSheet%1").arg(p + 1));
    PageControl1->addTab(Pages[p], PageCaption(p));
  }
  BitBtn1 = new QPushButton("&Cancel", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setIcon(pictures::Icon("GLB_IMG_EXIT"));
  BitBtn2 = new QPushButton("&Save", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setIcon(pictures::Icon("GLB_IMG_OK"));
  BitBtn5 = new QPushButton("&Screen Resolution", this);
  BitBtn5->setObjectName("BitBtn5");

  BuildCompanyPage();
  BuildOtherPages();
  BuildSettings2Page();
  BuildCountersActions();
  BuildTenderTypesPage();
  BuildHardwarePage();
  BuildSetupPages();
  BuildIntegrationPage();
  BuildTerminalPages();
  BuildPrintingPage();
  // The test buttons go on the tabs the pages above made (the kitchen displays' among them).
  BuildIntegrationActions();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn5);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn2Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TProgramOptionForm::BitBtn5Click);
  connect(GRNButton, &QPushButton::clicked, this, &TProgramOptionForm::GRNButtonClick);
  connect(Button7, &QPushButton::clicked, this, &TProgramOptionForm::Button7Click);
  connect(Button2, &QPushButton::clicked, this, &TProgramOptionForm::Button2Click);
  connect(Button49, &QPushButton::clicked, this, &TProgramOptionForm::Button2Click);
  connect(Button11, &QPushButton::clicked, this, &TProgramOptionForm::Button11Click);
  connect(Button22, &QPushButton::clicked, this, &TProgramOptionForm::Button22Click);
  // The two dates change through their actions only.
  for (QWidget* w : {static_cast<QWidget*>(System_DateEdit), static_cast<QWidget*>(LockEdit)}) w->installEventFilter(this);
  System_DateEdit->findChild<QLineEdit*>()->installEventFilter(this);
}

QLineEdit* TProgramOptionForm::Edit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  Bind(e, name);
  return e;
}

void TProgramOptionForm::Bind(QWidget* control, const QString& row) {
  if (!Options.Row(row)) throw std::logic_error("no settings editor value for " + row.toStdString());
  fControls.insert(row, control);
}

void TProgramOptionForm::BuildCompanyPage() {
  QWidget* page = Pages[pgCompany];

  QGroupBox* details = Group("Company", page);
  auto* left = new QFormLayout(details);
  CompanyEdit = Edit(row::Company, details);
  VatNumberEdit = Edit("VatNumberEdit", details);
  CoRegEdit = Edit("CoRegEdit", details);
  License1Edit = Edit("License1Edit", details);
  License2Edit = Edit("License2Edit", details);
  License3Edit = Edit("License3Edit", details);
  WebEdit = Edit("WebEdit", details);
  EmailEdit = Edit("EmailEdit", details);
  CellEdit = Edit("CellEdit", details);
  VATRegBox = new QCheckBox("VAT Registered", details);
  VATRegBox->setObjectName(row::VATReg);
  Bind(VATRegBox, row::VATReg);
  left->addRow("Company Name:", CompanyEdit);
  left->addRow(VATRegBox);
  left->addRow("Number:", VatNumberEdit);
  left->addRow("Co Reg No:", CoRegEdit);
  left->addRow("License1:", License1Edit);
  left->addRow("License2:", License2Edit);
  left->addRow("License3:", License3Edit);
  left->addRow("Web Address:", WebEdit);
  left->addRow("Email Address:", EmailEdit);
  left->addRow("Cell Number:", CellEdit);

  QGroupBox* taxes = Group("Tax and financial year", page);
  auto* right = new QFormLayout(taxes);
  VATEdit = Edit(row::Vat, taxes);
  Tax1Edit = Edit(row::Tax1, taxes);
  ServiceChargeEdit = Edit(row::ServiceCharge, taxes);
  PriceCatBox = new QComboBox(taxes);
  PriceCatBox->setObjectName(row::PriceCategory);
  for (int category = entry::kPriceRetail; category <= entry::kPriceNoCharge; ++category)
    PriceCatBox->addItem(entry::PriceCatName(category));
  Bind(PriceCatBox, row::PriceCategory);
  FinMonthBox = new QComboBox(taxes);
  FinMonthBox->setObjectName(row::FinMonth);
  FinMonthBox->addItems(MonthNames());
  Bind(FinMonthBox, row::FinMonth);
  FinYearEdit = new QSpinBox(taxes);
  FinYearEdit->setObjectName(row::FinYear);
  FinYearEdit->setRange(2000, 3000);
  Bind(FinYearEdit, row::FinYear);
  auto* year = new QHBoxLayout;
  year->addWidget(FinMonthBox, 1);
  year->addWidget(FinYearEdit);
  StartDateLabel = new QLabel(taxes);
  StartDateLabel->setObjectName("StartDateLabel");
  System_DateEdit = new QDateEdit(taxes);
  System_DateEdit->setObjectName(row::StartDate);
  System_DateEdit->setDisplayFormat("dd MMM yyyy");
  System_DateEdit->setMinimumDate(kNoDateValue);
  System_DateEdit->setSpecialValueText(kNoDate);
  System_DateEdit->setReadOnly(true);
  System_DateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
  System_DateEdit->setToolTip("Click to change the install date");
  Bind(System_DateEdit, row::StartDate);
  LockEdit = new QLineEdit(taxes);
  LockEdit->setObjectName("LockEdit");
  LockEdit->setReadOnly(true);
  LockEdit->setToolTip("Click to set the lock date");
  NextInvEdit = new QLineEdit(taxes);
  NextInvEdit->setObjectName("NextInvEdit");
  NextInvEdit->setReadOnly(true);
  right->addRow("VAT\\TAX %", VATEdit);
  right->addRow("Consumption TAX %", Tax1Edit);
  right->addRow("Service Charge TAX %", ServiceChargeEdit);
  right->addRow("Client default price category", PriceCatBox);
  right->addRow("Financial period ends", year);
  right->addRow(StartDateLabel, System_DateEdit);
  right->addRow("Lock date", LockEdit);
  Button12 = new QPushButton("Set", taxes);
  Button12->setObjectName("Button12");
  auto* nextInvoice = new QHBoxLayout;
  nextInvoice->addWidget(NextInvEdit, 1);
  nextInvoice->addWidget(Button12);
  right->addRow("Next Invoice Number", nextInvoice);

  AddressPages = new QTabWidget(page);
  AddressPages->setObjectName("AddressPages");
  const auto addressPage = [this](const QString& caption, std::initializer_list<std::pair<QLineEdit**, const char*>> edits) {
    auto* p = new QWidget(AddressPages);
    auto* form = new QFormLayout(p);
    const char* const captions[] = {"Physical Location (street)", "Building", "City", "Postal Code", "TEL Number:",
                                    "FAX Number:"};
    int i = 0;
    for (const auto& [edit, name] : edits) form->addRow(captions[i++], *edit = Edit(name, p));
    AddressPages->addTab(p, caption);
  };
  addressPage("Address 1", {{&StreetEdit, "StreetEdit"}, {&BuildingEdit, "BuildingEdit"}, {&CityEdit, "CityEdit"},
                            {&PostalCodeEdit, "PostalCodeEdit"}, {&TelEdit, "TelEdit"}, {&FaxEdit, "FaxEdit"}});
  addressPage("Address 2", {{&Street2Edit, "Street2Edit"}, {&Building2Edit, "Building2Edit"}, {&City2Edit, "City2Edit"},
                            {&PostalCode2Edit, "PostalCode2Edit"}, {&Tel2Edit, "Tel2Edit"}, {&Fax2Edit, "Fax2Edit"}});
  {
    auto* p = new QWidget(AddressPages);
    auto* form = new QFormLayout(p);
    PostalAddressEdit = Edit("PostalAddressEdit", p);
    PostalCityEdit = Edit("PostalCityEdit", p);
    PostalCodePAEdit = Edit("PostalCodePAEdit", p);
    form->addRow("Postal Address", PostalAddressEdit);
    form->addRow("City", PostalCityEdit);
    form->addRow("Postal Code", PostalCodePAEdit);
    AddressPages->addTab(p, "Postal Address");
  }

  QGroupBox* cloud = Group("Cloud link", page);
  auto* link = new QGridLayout(cloud);
  SyncIdEdit = new QLineEdit(cloud);
  SyncIdEdit->setObjectName("SyncIdEdit");
  SyncIdEdit->setReadOnly(true);
  Button2 = new QPushButton("Get Sync ID...", cloud);
  Button2->setObjectName("Button2");
  Button49 = new QPushButton("Link Branch...", cloud);
  Button49->setObjectName("Button49");
  Button11 = new QPushButton("Un-Sync", cloud);
  Button11->setObjectName("Button11");
  Button22 = new QPushButton("Info", cloud);
  Button22->setObjectName("Button22");
  link->addWidget(new QLabel("Sync ID", cloud), 0, 0);
  link->addWidget(SyncIdEdit, 0, 1, 1, 3);
  link->addWidget(Button2, 1, 0);
  link->addWidget(Button49, 1, 1);
  link->addWidget(Button11, 1, 2);
  link->addWidget(Button22, 1, 3);

  // Kept hidden, as the till has always had them.
  BankBalanceEdit = Edit(row::BankBalance, page);
  PettyCashEdit = Edit(row::PettyCash, page);
  AccNameLabel = new QLabel(page);
  AccNameLabel->setObjectName("AccNameLabel");
  Button7 = new QPushButton("Bank Account Name", page);
  Button7->setObjectName("Button7");
  for (QWidget* w : std::initializer_list<QWidget*>{BankBalanceEdit, PettyCashEdit, AccNameLabel, Button7}) w->hide();

  auto* grid = new QGridLayout(page);
  grid->addWidget(details, 0, 0);
  grid->addWidget(taxes, 0, 1);
  grid->addWidget(AddressPages, 1, 0);
  grid->addWidget(cloud, 1, 1, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
}

void TProgramOptionForm::BuildOtherPages() {
  // The company row's values that sit on other pages; each page's own settings come with that page
  // (page "3.2 : Settings" places the cost price box among its price look-up columns).
  CostBox = new QCheckBox("Show cost price", Pages[pgSettings2]);
  CostBox->setObjectName(row::ShowCost);
  Bind(CostBox, row::ShowCost);

  QWidget* other = Pages[pgOther];
  AvgCostBox = new QCheckBox("Use Avg Cost", other);
  AvgCostBox->setObjectName(row::AvgCost);
  Bind(AvgCostBox, row::AvgCost);
  GRNLabel = new QLabel(other);
  GRNLabel->setObjectName(row::GRNPrefix);
  GRNButton = new QPushButton("GRN Prefix", other);
  GRNButton->setObjectName("GRNButton");
  auto* grn = new QHBoxLayout;
  grn->addWidget(GRNButton);
  grn->addWidget(GRNLabel, 1);
  auto* otherLayout = new QVBoxLayout(other);
  otherLayout->addWidget(AvgCostBox);
  otherLayout->addLayout(grn);
  otherLayout->addStretch();
}

// ---- values and controls ----

void TProgramOptionForm::ToControls() {
  for (auto it = fControls.cbegin(); it != fControls.cend(); ++it) {
    QWidget* w = it.value();
    if (!w) continue;
    const QString v = Options.Value(it.key());
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(v == QLatin1String("1"));
    else if (auto* d = qobject_cast<QDateEdit*>(w)) {
      const QDate date = QDate::fromString(v, Qt::ISODate);
      d->setDate(date.isValid() ? date : kNoDateValue);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(v.toInt());
    else if (auto* t = qobject_cast<QTimeEdit*>(w)) t->setTime(QTime::fromString(v, QStringLiteral("HH:mm:ss")));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      // A group of choices holds the position of the one chosen.
      const QList<QRadioButton*> choices = g->findChildren<QRadioButton*>();
      if (const int i = v.toInt(); i >= 0 && i < choices.size()) choices[i]->setChecked(true);
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
      if (Options.Row(it.key())->Column == options::TColumn::PriceCategory) b->setCurrentIndex(v.toInt());
      // A list whose items carry data (a key) holds that data; none chosen is empty.
      else if (b->itemData(0).isValid()) b->setCurrentIndex(b->findData(v));
      else b->setCurrentIndex(b->findText(v));
    }
  }
  const QString prefix = Options.Value(row::GRNPrefix);
  GRNLabel->setText(prefix.isEmpty() ? QStringLiteral("N/A") : prefix);
}

void TProgramOptionForm::FromControls() {
  for (auto it = fControls.cbegin(); it != fControls.cend(); ++it) {
    QWidget* w = it.value();
    if (!w) continue;
    QString v;
    if (auto* e = qobject_cast<QLineEdit*>(w)) v = e->text();
    else if (auto* c = qobject_cast<QCheckBox*>(w)) v = c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* d = qobject_cast<QDateEdit*>(w)) v = d->date() == kNoDateValue ? QString() : d->date().toString(Qt::ISODate);
    else if (auto* s = qobject_cast<QSpinBox*>(w)) v = QString::number(s->value());
    else if (auto* t = qobject_cast<QTimeEdit*>(w)) v = t->time().toString(QStringLiteral("HH:mm:ss"));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const QList<QRadioButton*> choices = g->findChildren<QRadioButton*>();
      for (int i = 0; i < choices.size(); ++i)
        if (choices[i]->isChecked()) v = QString::number(i);
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
      if (Options.Row(it.key())->Column == options::TColumn::PriceCategory) v = QString::number(std::max(0, b->currentIndex()));
      else if (b->itemData(0).isValid()) v = b->currentIndex() < 0 ? QString() : b->currentData().toString();
      else v = b->currentText();
    }
    Options.SetValue(it.key(), v);
  }
}

// ---- show ----

void TProgramOptionForm::FormShow() {
  if (fLoaded) return;
  fLoaded = true;
  StartDateLabel->setText((MainForm ? MainForm->TheProductName : QString()) + " start date");
  PageControl1->setCurrentIndex(pgCompany);
  try {
    const platform::WaitCursor busy;
    Options.Load();
    AccNameLabel->setText(MainForm->GetAccName());
    NextInvEdit->setText(GetNextInvoiceNumber());
  } catch (const std::exception& e) {
    // What cannot be read cannot be edited: saving it would overwrite the stores with blanks.
    platform::ShowMessage("The program options could not be read: " + Message(e));
    notSave = true;
    fLoadFailed = true;
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  ToControls();
  ShowSettings2Page();
  ShowCounters();
  ShowTenderTypesPage();
  ShowHardwarePage();
  ShowSetupPages();
  ShowTerminalPages();
  ShowIntegrationActions();
  ShowPrintingPage();
  FirstFlag = true;
  LoadCompanyInfo();
  ShowLockDate();
  ShowSyncId();
  AddressPages->setCurrentIndex(0);
  PageControl1->setCurrentIndex(pgCompany);
}

void TProgramOptionForm::LoadCompanyInfo() {
  // Without a company row there is nothing to go back to.
  BitBtn1->setVisible(Options.CompanyRowFound);
  if (!Options.CompanyRowFound) {
    // The picker proposes today; the till takes it as its start date until the details are saved.
    MainForm->System_StartDate = platform::Clock::Date();
    platform::ShowMessage("Please complete Step 1,2,3 and 4 in the \"Program options\" form!");
    return;
  }
  MainForm->System_StartDate = QDate::fromString(Options.Value(row::StartDate), Qt::ISODate);
}

void TProgramOptionForm::ShowLockDate() {
  try {
    const QDate lock = MainForm->Get_LockDate().date();
    LockEdit->setText(MonthNames().value(lock.month() - 1) + " " + QString::number(lock.year()));
  } catch (const std::exception&) {
    platform::ShowMessage("Lock date error");
  }
}

QString TProgramOptionForm::GetNextInvoiceNumber() {
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "SELECT GEN_ID( GEN_OPENTABLETEMP_OPENTABLEID, 0 ) FROM RDB$DATABASE");
    if (q.next()) return q.value(0).toString();
  } catch (const std::exception&) {
  }
  return QStringLiteral("N\\A");
}

void TProgramOptionForm::ShowSyncId() {
  try {
    const QString id = MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID");
    SyncIdEdit->setText(id == QLatin1String("N\\A") ? QString() : id);
  } catch (const std::exception&) {
    SyncIdEdit->clear();
  }
}

// ---- save, cancel, close ----

void TProgramOptionForm::BitBtn1Click() {
  notSave = true;
  close();
}

void TProgramOptionForm::BitBtn2Click() {
  // The close request takes effect once the save has returned.
  if (SaveCompanyInfo()) close();
}

bool TProgramOptionForm::SaveCompanyInfo() {
  FromControls();
  FromHardwarePage();
  std::optional<TRefusal> refusal;
  {
    const platform::WaitCursor busy;
    refusal = Options.Save();
  }
  // The checks put their defaults into blank fields, and a refused invoice check is unticked.
  ToControls();
  for (const QString& notice : Options.Notices) platform::ShowMessage(notice);
  if (refusal) {
    platform::ShowMessage(refusal->Message);
    PageControl1->setCurrentIndex(refusal->Page);
    // A field on a tab of the page: the tabs that hold it come to the front.
    for (QWidget* p = Control(refusal->Focus); p && p->parentWidget(); p = p->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()); tabs && tabs->indexOf(p) >= 0)
        tabs->setCurrentWidget(p);
    if (QWidget* w = Control(refusal->Focus); w && w->isVisibleTo(this)) w->setFocus();
    return false;
  }
  notSave = true;
  return true;
}

bool TProgramOptionForm::CompanyRowExists() {
  try {
    return ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select 1 from YOURINFO where YOURKEY = 1").next();
  } catch (const std::exception&) {
    // Unreadable is not missing: the question below still comes.
    return true;
  }
}

void TProgramOptionForm::FormCloseQuery(bool& CanClose) {
  if (!CompanyRowExists())
    platform::MessageDlg("Save your details first!", platform::MsgType::Information, platform::mbOK);
  if (!notSave &&
      platform::MessageDlg("Save changes?", platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    SaveCompanyInfo();
  CanClose = notSave;
  LogOutClick();
}

void TProgramOptionForm::FormClose() {
  if (!MainForm || fLoadFailed) return;
  {
    const platform::WaitCursor busy;
    // The device routines open a port again when they next need it.
    for (QSerialPort* port : {&MainForm->cp_Drawer_G, &MainForm->cp_PoleDisplay, &MainForm->cp_Scale})
      if (port->isOpen()) port->close();
  }
  // A read-only refresh: each option was saved in its own unit.
  MainForm->CommitWork();
  if (MainForm->CReg_Global("General", "VoskGlobalSettings", RegDefaultBool("General", "VoskGlobalSettings"))) {
    try {
      MainForm->Set_GlobalSetting(platform::ProgramFile("files/settings.config"));
    } catch (const std::exception& e) {
      platform::ShowMessage("The global settings could not be applied: " + Message(e));
    }
  }
}

void TProgramOptionForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  Form::keyPressEvent(event);
}

bool TProgramOptionForm::eventFilter(QObject* watched, QEvent* event) {
  const bool click = event->type() == QEvent::MouseButtonRelease;
  const bool key = event->type() == QEvent::KeyPress &&
                   (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
  if (click || key) {
    if (watched == LockEdit) {
      LockEditClick();
      return true;
    }
    if (watched == System_DateEdit || watched->parent() == System_DateEdit) {
      System_DateEditClick();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

// ---- the company page's actions ----

void TProgramOptionForm::System_DateEditClick() {
  if (platform::MessageDlg("Warning? This date should be the date you installed this program! Continue?",
                           platform::MsgType::Warning, platform::mbOK | platform::mbNo) == platform::mrNo)
    return;
  const QDate shown = System_DateEdit->date();
  platform::ShowMessage("Current install date : " + (shown == kNoDateValue ? QString(kNoDate) : shown.toString("dd MMM yyyy")));
  QDateTime chosen = QDateTime(shown == kNoDateValue ? platform::Clock::Date() : shown, QTime(0, 0));
  if (!MainForm->GetDate(chosen)) return;
  if (platform::MessageDlg("Would you like to change the install date?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  System_DateEdit->setDate(chosen.date());
  Options.SetValue(row::StartDate, chosen.date().toString(Qt::ISODate));
}

void TProgramOptionForm::LockEditClick() {
  MainForm->Set_Lock_Date();
  ShowLockDate();
}

void TProgramOptionForm::GRNButtonClick() {
  QString prefix;
  try {
    prefix = MainForm->Get_CompInfo("GRNPreFix");
  } catch (const std::exception&) {
  }
  if (!platform::Dialogs::Instance().InputQuery("Goods receive note prefix", "Enter new prefix", prefix)) return;
  if (prefix.trimmed().isEmpty()) return;
  Options.SetValue(row::GRNPrefix, prefix);
  GRNLabel->setText(prefix);
}

void TProgramOptionForm::Button7Click() {
  QString name = AccNameLabel->text();
  if (!platform::Dialogs::Instance().InputQuery("Change Acc Name", "Enter New Name", name) || name.isEmpty()) return;
  MainForm->SetAccName(name);
  AccNameLabel->setText(MainForm->GetAccName());
}

bool TProgramOptionForm::StoreSyncId(const QString& pSyncId) {
  try {
    bool stored = false;
    RunWriteUnit([&](const QSqlDatabase& db) {
      stored = ExecSql(db, "update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1",
                       {pSyncId.isEmpty() ? QVariant() : QVariant(pSyncId)})
                   .numRowsAffected() > 0;
    });
    if (!stored) {
      platform::ShowMessage("You need to save your info before you can continue");
      return false;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("The sync id could not be stored: " + Message(e));
    return false;
  }
  try {
    platform::Registry().WriteString("CReg", "terminal", pSyncId);
  } catch (const std::exception& e) {
    platform::ShowMessage("The sync id was stored, but not this till's copy of it: " + Message(e));
    return false;
  }
  return true;
}

void TProgramOptionForm::Button2Click() {
  TMainForm::RWarehouseChoice choice;
  if (!MainForm->ShowWarehousePicker(MainForm->LoadPath("ip"), MainForm->LoadPath("port"), choice)) return;
  if (choice.Name.isEmpty() || !choice.Listed) return;
  if (platform::MessageDlg("Would you like to create a Vosk Sync ID for " + choice.Name +
                               "?\nThis will allow you to sync with your online warehouse",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  QString current;
  try {
    current = MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID");
  } catch (const std::exception& e) {
    platform::ShowMessage("The sync id could not be read: " + Message(e));
    return;
  }
  if (current == QLatin1String("N\\A")) {
    platform::ShowMessage("You need to save your info before you can continue");
    return;
  }
  if (!current.trimmed().isEmpty() && current != choice.SyncID &&
      platform::MessageDlg("You are about to set a new Vosk Sync ID for " + MainForm->Get_CompInfo("COMPANY") +
                               " Please make sure it is the correct ID for this database. Would you like to continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (!StoreSyncId(choice.SyncID)) return;
  ShowSyncId();
  MainForm->SetCloudProviderID(kCloudProductID, choice.ProviderID);
}

void TProgramOptionForm::Button11Click() {
  if (platform::MessageDlg("Would you like to Un-Sync from the Vosk?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (StoreSyncId(QString())) ShowSyncId();
}

void TProgramOptionForm::Button22Click() {
  platform::ShowMessage(
      "Sync ID - allows Quelto to sync information with the Vosk \n- Real time product QTY update \n- Real time "
      "sales update \n- Get product updates from the Vosk \nReal time = every 5 minutes");
}
