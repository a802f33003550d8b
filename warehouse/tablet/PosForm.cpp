// The tablet sale screen: its controls, start-up and the menu commands Save and New.
#include "warehouse/tablet/PosForm.h"

#include <QtCore/QFileInfo>
#include <QtGui/QResizeEvent>

#include "platform/Dialogs.h"

namespace warehouse {

// The form is both the window and the order it shows, so the labels read the order's fields
// directly. The order's state is set first, then the controls are built; OrderChanged uses the
// list and the labels and must not run before lbInfo, the last of them, exists.
TPosForm::TPosForm(TDM1& pDM1, QWidget* parent) : platform::Form(parent), TTabletOrder(pDM1) {
  setObjectName("PosForm");
  setWindowTitle("POS");
  // Child widgets take this sheet over, so a button that needs another height has to say so in its
  // own style sheet.
  setStyleSheet("QWidget { font-size: 16px; } QPushButton { min-height: 44px; }");
  // The warehouse app sets the mode fields before each show.
  PrintTarget.clear();
  RealTimeSync = true;
  AskUserRef = true;
  SendOrder = false;
  CreditFlag = false;
  Read_CReg_ID = 1;
  // The start state has to agree with itself: no table id, no previous id, and NewTableFlag true.
  opentable_ID_Var = 0;
  previous_opentable_ID = 0;
  UpdateTableFlag = false;
  NewTableFlag = true;
  ClickFlag = true;
  g_ButtonEdit = false;
  SelectPage = 1;
  PageNum = 1;

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  BuildToolBar();
  root->addWidget(ToolBar);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  BuildMenuPanel();
  middle->addWidget(mvMenu);
  BuildBody();
  middle->addLayout(BodyLayout, 1);
  root->addLayout(middle, 1);
  lbInfo = new QLabel(this);
  lbInfo->setObjectName("lbInfo");
  lbInfo->setContentsMargins(8, 4, 8, 4);
  root->addWidget(lbInfo);
  // Stays after BuildBody, because resizeEvent uses BodyLayout without a null check.
  resize(1024, 768);
}

TPosForm::~TPosForm() = default;

void TPosForm::BuildToolBar() {
  ToolBar = new QFrame(this);
  ToolBar->setObjectName("ToolBar");
  auto* l = new QHBoxLayout(ToolBar);
  MenuImage = new QPushButton("Menu", ToolBar);
  MenuImage->setObjectName("MenuImage");
  // The menu panel is built after the tool bar. The lambda reads mvMenu only when clicked, by
  // which time it is set.
  connect(MenuImage, &QPushButton::clicked, this, [this] { ShowMenu(!mvMenu->isVisible()); });
  lbReference = new QLabel(ReferenceLabel, ToolBar);
  lbReference->setObjectName("lbReference");
  lbReference->setStyleSheet("font-size: 20px; font-weight: bold;");
  TotalEdit = new QLabel(TotalLabel, ToolBar);
  TotalEdit->setObjectName("TotalEdit");
  TotalEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TotalEdit->setStyleSheet("font-size: 28px; font-weight: bold;");
  Image5 = new QPushButton("Send Order", ToolBar);
  Image5->setObjectName("Image5");
  connect(Image5, &QPushButton::clicked, this, [this] { Image5Click(); });
  Image4 = new QPushButton("Search", ToolBar);
  Image4->setObjectName("Image4");
  connect(Image4, &QPushButton::clicked, this, [this] { Image4Click(); });
  PayImage = new QPushButton("Pay", ToolBar);
  PayImage->setObjectName("PayImage");
  PayImage->setMinimumWidth(100);
  connect(PayImage, &QPushButton::clicked, this, [this] { Image3Click(); });
  l->addWidget(MenuImage);
  l->addWidget(lbReference);
  l->addStretch(1);
  l->addWidget(TotalEdit);
  l->addWidget(Image5);
  l->addWidget(Image4);
  l->addWidget(PayImage);
}

void TPosForm::BuildMenuPanel() {
  mvMenu = new QFrame(this);
  mvMenu->setObjectName("mvMenu");
  mvMenu->setFrameShape(QFrame::StyledPanel);
  mvMenu->setFixedWidth(210);
  auto* l = new QVBoxLayout(mvMenu);
  // Takes the member pointer by reference and fills it, so one call creates, names, connects and
  // places a button. The click handler is captured by value because this function's parameters are
  // gone when the button is tapped.
  auto add = [&](QPushButton*& button, const char* name, const char* caption, void (TPosForm::*click)()) {
    button = new QPushButton(caption, mvMenu);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    l->addWidget(button);
  };
  add(Image10, "Image10", "Save", &TPosForm::Image10Click);
  add(Image11, "Image11", "New", &TPosForm::Image11Click);
  add(Image2, "Image2", "Print", &TPosForm::Image2Click);
  add(Image3, "Image3", "Pay", &TPosForm::Image3Click);
  add(Image7, "Image7", "Sync", &TPosForm::Image7Click);
  l->addStretch(1);
  mvMenu->hide();
}

void TPosForm::BuildBody() {
  BodyLayout = new QBoxLayout(QBoxLayout::LeftToRight);
  BodyLayout->setContentsMargins(4, 4, 4, 4);
  tcInvoice = new QTabWidget(this);
  tcInvoice->setObjectName("tcInvoice");
  // The tab pages have no parent here; addTab gives them to the tab widget, which then owns them.
  tbInvoice = new QWidget;
  tbInvoice->setObjectName("tbInvoice");
  auto* il = new QVBoxLayout(tbInvoice);
  il->setContentsMargins(0, 0, 0, 0);
  InvoiceBox = new QListWidget(tbInvoice);
  InvoiceBox->setObjectName("InvoiceBox");
  // A fixed-width font keeps characters at the same position in successive lines under each other.
  InvoiceBox->setStyleSheet("font-family: monospace;");
  il->addWidget(InvoiceBox);
  tcInvoice->addTab(tbInvoice, "Invoice");
  BuildKitchenPanel();
  tcButtons = new QTabWidget(this);
  tcButtons->setObjectName("tcButtons");
  tbMainMenu = new QWidget;
  tbMainMenu->setObjectName("tbMainMenu");
  tbItems = new QWidget;
  tbItems->setObjectName("tbItems");
  tbProductDetails = new QWidget;
  tbProductDetails->setObjectName("tbProductDetails");
  tcButtons->addTab(tbMainMenu, "Menu");
  tcButtons->addTab(tbItems, "Items");
  tcButtons->addTab(tbProductDetails, "Product");
  // The stretches share the space 2 to 3, so of 1000 free pixels the invoice gets about 400 and
  // the buttons 600. The same shares apply to the height when the layout is stacked.
  BodyLayout->addWidget(tcInvoice, 2);
  BodyLayout->addWidget(tcButtons, 3);
}

void TPosForm::resizeEvent(QResizeEvent* event) {
  // A window of 768 by 1024 is stacked; a square one stays side by side, since only a width below
  // the height counts as upright.
  platform::Form::resizeEvent(event);
  // A tablet held upright shows the invoice above the buttons.
  BodyLayout->setDirection(event->size().width() < event->size().height() ? QBoxLayout::TopToBottom
                                                                          : QBoxLayout::LeftToRight);
}

// When the work throws, the rest of it is skipped and the caller carries on after the message.
// Steps that must not run after a failure therefore belong inside the same call.
void TPosForm::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

void TPosForm::OrderChanged() {
  // The list is refilled only when the number of lines or a text differs, so an unchanged order
  // keeps its selection and scroll position. The counts are compared first, which keeps item(i)
  // within the list in the loop.
  if (InvoiceBox->count() != InvoiceList.size() || [&] {
        for (int i = 0; i < InvoiceList.size(); ++i)
          if (InvoiceBox->item(i)->text() != InvoiceList[i]) return true;
        return false;
      }()) {
    InvoiceBox->clear();
    InvoiceBox->addItems(InvoiceList);
  }
  TotalEdit->setText(TotalLabel);
  lbReference->setText(ReferenceLabel);
  lbInfo->setText(InfoLabel);
}

// Does nothing when a connection is already there or the folder is unknown. Folder and file name
// are joined as they are, with no separator put between them.
void TPosForm::OpenDbConnection() {
  if (!DM1.Connected() && !DM1.f_Applocation.isEmpty())
    DM1.Make_Connection(DM1.f_Applocation + QString::fromLatin1(kTabletDatabaseFile));
}

// Commits the open work and calls no disconnect, so the next FormShow may find the connection
// still there and use it.
void TPosForm::CloseDbConnection() {
  if (DM1.Connected()) DM1.CommitWork();
}

void TPosForm::FormShow() {
  // Names the file in use when connected, otherwise the one OpenDbConnection would try. A missing
  // file only brings a message; the steps below still run.
  const QString file =
      DM1.Connected() ? DM1.DatabaseFile() : DM1.f_Applocation + QString::fromLatin1(kTabletDatabaseFile);
  if (!QFileInfo::exists(file)) platform::ShowMessage("Database file was not found: " + file);
  Guarded([&] {
    OpenDbConnection();
    if (!DM1.Connected()) return;
    // The VAT values are set before the order is started, and both need the connection, hence the
    // return above. That return leaves only the guarded block.
    SetVatVars();
    NewT(false);
  });
  // Runs with or without a database, so the screen comes up with its menu page even after a failed
  // connection.
  ShowMainMenuTab();
  Build_Menu_Page();
  OrderChanged();
}

void TPosForm::FormClose() { Guarded([&] { CloseDbConnection(); }); }

void TPosForm::ShowMenu(bool pOn) { mvMenu->setVisible(pOn); }

void TPosForm::ShowMainMenuTab() { tcButtons->setCurrentWidget(tbMainMenu); }

void TPosForm::ShowItemsTab() { tcButtons->setCurrentWidget(tbItems); }

void TPosForm::Toggle_Page_Set() {
  // Page 1 goes to 2, and any other value goes back to 1.
  SelectPage = SelectPage == 1 ? 2 : 1;
  Build_Menu_Page();
}

void TPosForm::Image10Click() {
  ShowMainMenuTab();
  ShowMenu(false);
  Guarded([&] {
    // A save that did not store the order keeps it on the screen to be saved again.
    if (!SaveButton(true) && !TranClosedForEditing) return;
    // Reached after a successful save, and also after a refused one when TranClosedForEditing is
    // set, since an order closed for editing would otherwise hold the screen. An exception in the
    // save skips this line, so the order stays.
    NewT(false);
  });
}

void TPosForm::Image11Click() {
  ShowMainMenuTab();
  ShowMenu(false);
  // Goes straight to NewT, without the SaveButton call that Image10Click makes first.
  Guarded([&] { NewT(false); });
}

}  // namespace warehouse
