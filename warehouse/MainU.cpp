/*
 * Builds the warehouse window, moves between its pages and passes its settings on to the tablet
 * till. The constructor runs FormCreate, which lays out the tool bar, the side menu and the page
 * stack, then loads settings and restores the cached lists into their views. Menu entries and home
 * tiles both lead to the same navigation and action methods, which switch the shared page stack
 * and the Back button. Opening a till goes through HandOver, which gathers the current connection
 * details and settings. The destructor saves the settings and closes the lists.
 */
#include "warehouse/MainU.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/StartUpUnit.h"

namespace warehouse {

// Callers append names such as "settings.ini" directly, so they rely on the trailing slash. The
// folder may not exist yet; FormCreate makes it.
QString WarehouseDocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Quelto WH Docs/";
}

namespace {

// Finger-sized controls.
constexpr int kTouchHeight = 56;

QPushButton* TouchButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(kTouchHeight);
  return b;
}

}  // namespace

// Settings and Lists are built from fDoc_FilePath, which works because the class declares it
// before them: members are initialised in declaration order, whatever the order written here.
// Without services, the shared default ones are used.
TTabbedwithNavigationForm::TTabbedwithNavigationForm(IWarehouseServices* services, QWidget* parent)
    : platform::Form(parent),
      fDoc_FilePath(WarehouseDocumentsFolder()),
      Settings(fDoc_FilePath + "settings.ini"),
      Lists(fDoc_FilePath),
      Services(services ? services : &DefaultWarehouseServices()) {
  setObjectName("TabbedwithNavigationForm");
  setWindowTitle("Quelto Warehouse");
  setStyleSheet("QWidget { font-size: 16px; }"
                "QCheckBox::indicator { width: 32px; height: 32px; }"
                "QListWidget::item { min-height: 56px; }"
                "QListWidget::indicator { width: 28px; height: 28px; }"
                "QLineEdit, QComboBox { min-height: 44px; }");
  FormCreate();
}

// Child widgets are destroyed by the base class after this body, so the page's controls still
// exist while the settings are saved. An exception leaving a destructor would end the program,
// hence the catch. If the first save throws, the second is skipped, but the tables are still
// closed.
TTabbedwithNavigationForm::~TTabbedwithNavigationForm() {
  // Shutdown keeps the page's settings; a file that cannot be written loses nothing already saved.
  try {
    SaveServerSettings();
    SaveAppSettings();
  } catch (const std::exception& e) {
    qWarning("settings not saved at close: %s", e.what());
  }
  Lists.FDMemTable1.Close();
  Lists.mtStockTake.Close();
  Lists.mtProducts.Close();
}

// The order matters: the builders create the controls that the later steps select, fill or hide,
// and the settings and cached lists are loaded only when all pages stand.
void TTabbedwithNavigationForm::FormCreate() {
  // The camera stops when the app leaves the foreground; coming back leaves it off.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // Every state but active counts, so on a desktop merely switching to another window turns
    // scanning off too.
    if (state != Qt::ApplicationActive) SwitchScanning->setChecked(false);
  });
  Lists.fAutoSavecount = 0;
  // mkpath creates missing parent folders as well and also succeeds when the folder is already
  // there.
  QDir().mkpath(fDoc_FilePath);
  QDir().mkpath(fDoc_FilePath + "temp");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Sets ToolBar1, so it has to run before the bar is added to the layout; the same goes for
  // BuildMenu and MultiViewPanel.
  BuildToolBar();
  outer->addWidget(ToolBar1);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  BuildMenu();
  body->addWidget(MultiViewPanel);
  // The stack has to exist before the page builders run, as they add their pages to it.
  tbCHome = new QStackedWidget(this);
  body->addWidget(tbCHome, 1);
  outer->addLayout(body, 1);
  BuildHome();
  BuildScanPages();
  BuildSettings();
  BuildAbout();

  tbcCreate->setCurrentWidget(tbCreate_New);
  tbcScanning->setCurrentWidget(tbScan_Scan);
  tbcScanTabs->setCurrentWidget(tbScanTab_Scan);
  ShowHome();
  // Fills in 0 to 100, that is 101 entries, so an entry's index equals its quantity. This comes
  // before "1" is selected, so that there is an entry to match.
  for (int i = 0; i <= 100; ++i) {
    cbQTY->addItem(QString::number(i));
    cbInvQty->addItem(QString::number(i));
  }
  cbQTY->setCurrentText("1");
  cbInvQty->setCurrentText("1");
  lbCameraResolution->hide();
  PopupBoxSetting->hide();

  LoadAppSettings();
  LoadServerSettings();
  LoadTerminalSettings();

  // Only the lists that were really restored have their view refilled. The counters are set last,
  // from the lists as restored.
  const TWarehouseLists::RRestored restored = Lists.RestoreCaches();
  if (restored.Create) ShowCreateList();
  if (restored.Scan) ShowScanList();
  if (restored.Product) ShowProductList();
  Lists.SetCounters();
}

// The process check keeps a second local server from being started beside a running one. The
// server is started detached, so it goes on running when this window closes, and it gets the
// program folder as its working directory.
void TTabbedwithNavigationForm::FormShow() {
  Services->MakeTabletConnection(fDoc_FilePath + "QueltoPosData.sqlite");
  // One local server per machine; a failed start says nothing (its requests then report it unreachable).
  if (!::IsProcessRunning(LocalServerProgram))
    QProcess::startDetached(platform::ProgramFolder() + LocalServerProgram, {}, platform::ProgramFolder());
}

void TTabbedwithNavigationForm::BuildToolBar() {
  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setFrameShape(QFrame::StyledPanel);
  auto* l = new QHBoxLayout(ToolBar1);
  MasterButton = TouchButton("Menu", ToolBar1);
  MasterButton->setObjectName("MasterButton");
  btnEscape = TouchButton("Back", ToolBar1);
  btnEscape->setObjectName("btnEscape");
  lbTitle = new QLabel("Quelto Warehouse", ToolBar1);
  lbTitle->setStyleSheet("font-size: 20px; font-weight: bold;");
  AniIndicator1 = new QProgressBar(ToolBar1);
  AniIndicator1->setObjectName("AniIndicator1");
  // An empty range turns the bar into a busy indicator that moves without showing a percentage.
  AniIndicator1->setRange(0, 0);
  AniIndicator1->setMaximumWidth(120);
  AniIndicator1->setTextVisible(false);
  AniIndicator1->hide();
  l->addWidget(MasterButton);
  l->addWidget(btnEscape);
  l->addWidget(lbTitle, 1);
  l->addWidget(AniIndicator1);
  connect(MasterButton, &QPushButton::clicked, this, [this] { ShowMenu(!MultiViewPanel->isVisible()); });
  // Back leads to the home page from wherever it is pressed; no history of visited pages is kept.
  connect(btnEscape, &QPushButton::clicked, this, &TTabbedwithNavigationForm::ShowHome);
}

// Each item's action is stored in fMenuActions under the item's pointer, and one click handler
// serves the whole list. An item removed from the list would have to be removed from the map too,
// or its key would dangle.
void TTabbedwithNavigationForm::BuildMenu() {
  MultiViewPanel = new QFrame(this);
  MultiViewPanel->setObjectName("MultiViewPanel");
  MultiViewPanel->setFrameShape(QFrame::StyledPanel);
  MultiViewPanel->setFixedWidth(240);
  auto* l = new QVBoxLayout(MultiViewPanel);
  l->setContentsMargins(0, 0, 0, 0);
  MultiViewProvider = new QListWidget(MultiViewPanel);
  MultiViewProvider->setObjectName("MultiViewProvider");
  l->addWidget(MultiViewProvider);
  // A header without an action is enabled but cannot be selected, so it reads as a plain group
  // title. One with an action, such as "Quelto Vosk", keeps the normal flags and responds to a
  // tap.
  auto header = [this](const QString& caption, std::function<void()> action = {}) {
    auto* item = new QListWidgetItem(caption, MultiViewProvider);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    if (action) fMenuActions[item] = std::move(action);
    else item->setFlags(Qt::ItemIsEnabled);
  };
  // The indent is part of the item's text, so code that compares captions has to trim it; the bare
  // caption is kept under UserRole. An entry with an empty action, such as "POS Buttons", is shown
  // but does nothing when tapped.
  auto entry = [this](const QString& caption, std::function<void()> action) {
    auto* item = new QListWidgetItem("    " + caption, MultiViewProvider);
    item->setData(Qt::UserRole, caption);
    if (action) fMenuActions[item] = std::move(action);
  };
  header("Start Here");
  entry("Home", [this] { ShowHome(); });
  header("Point Of Sale");
  // Puts the home page in place before opening the till, whereas "POS Till" leaves the current
  // page as it is.
  entry("POS Touch", [this] {
    tbCHome->setCurrentWidget(tbHome);
    ShowMenu(false);
    OpenTouchPOS();
  });
  entry("POS Scan", [this] { ShowScanPage(tbScan_Scan, false); });
  entry("POS Till", [this] {
    ShowMenu(false);
    OpenTill();
  });
  header("Reports");
  entry("Reports", [this] { ShowReports(); });
  header("Sync");
  entry("Send items sold to Vosk", [this] { SendItemsSold(); });
  entry("POS Buttons", {});
  entry("Load From Local POS", [this] { LoadLocalButtons(); });
  entry("Load POS Via The Vosk", [this] { LoadVoskButtons(); });
  entry("Inventory", [this] { ShowScanPage(tbScan_Find, false); });
  entry("Load Local", [this] { LoadLocalStock(); });
  entry("Load Vosk", [this] { LoadVoskStock(); });
  entry("Create or Capture", [this] { ShowCreatePage(); });
  entry("Import Create Lookup", [this] { ImportCreateLookup(); });
  entry("Send Create List to POS", [this] { SendCreateListClick(); });
  entry("Save", [this] { SaveMenuClick(); });
  header("Quelto Vosk", [this] {
    Services->OpenURL(MakerHomePage() + "/Quelto-Vosk/");
    ShowMenu(false);
  });
  entry("Sign In", [this] { OpenSignInForm(); });
  entry("Sign Out", [this] { SignOut(); });
  entry("Open Vosk", [this] { Services->OpenURL(CloudPortalPage()); });
  entry("Backup POS database", [this] { BackupPOSDatabase(); });
  header("Delete");
  entry("Empty Create List", [this] { EmptyCreateList(); });
  entry("Empty Scan List", [this] { ClickEmptyScanList(); });
  header("Other");
  entry("Settings", [this] { ShowSettings(); });
  entry("About", [this] { ShowAbout(); });
  // Items without a stored action are simply ignored. ClickMenu raises this same signal, so a call
  // from code and a real tap take one path.
  connect(MultiViewProvider, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (const auto it = fMenuActions.find(item); it != fMenuActions.end()) it->second();
  });
  MultiViewPanel->hide();
}

// The tiles come from a table whose first field is the address of the member pointer to set, so a
// new tile needs one row here and one member in the class. Their order in the table is their order
// on the page.
void TTabbedwithNavigationForm::BuildHome() {
  tbHome = new QWidget;
  tbHome->setObjectName("tbHome");
  auto* grid = new QGridLayout(tbHome);
  grid->setSpacing(16);
  struct RTile {
    QPushButton** button;
    const char* name;
    const char* caption;
    std::function<void()> action;
  };
  const std::vector<RTile> tiles{
      {&Image4, "Image4", "POS Scan", [this] { ShowScanPage(tbScan_Scan, true); }},
      {&Image5, "Image5", "Inventory", [this] { ShowScanPage(tbScan_Find, true); }},
      {&Image6, "Image6", "Create Item", [this] { ShowCreatePage(); }},
      {&Image7, "Image7", "Upload POS items", [this] { UploadPOSItemsClick(); }},
      {&Image8, "Image8", "Sync POS", [this] { SyncPOSClick(); }},
      {&Image9, "Image9", "Upload stocktake", [this] { UploadStocktakeClick(); }},
      {&Image10, "Image10", "Settings", [this] { ShowSettings(); }},
      {&Image12, "Image12", "POS Touch", [this] { OpenTouchPOS(); }},
      {&Image13, "Image13", "POS Till", [this] { OpenTill(); }}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    auto* b = new QPushButton(tiles[i].caption, tbHome);
    b->setObjectName(tiles[i].name);
    b->setMinimumSize(160, 110);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setStyleSheet("font-size: 20px; font-weight: bold;");
    // The connection keeps its own copy of the action, so the local table may go when this method
    // returns.
    connect(b, &QPushButton::clicked, this, tiles[i].action);
    *tiles[i].button = b;
    fTiles.push_back(b);
  }
  // The buttons are not in the grid until this call. It is sure to place them, because
  // fTileColumns starts at 0 and so differs from both 2 and 3.
  LayTiles();
  tbHome->installEventFilter(this);
  tbCHome->addWidget(tbHome);
}

// A page 600 pixels wide gets three columns, one of 599 gets two. Tile index 7 then sits in row 2,
// column 1 with three columns, and in row 3, column 1 with two.
void TTabbedwithNavigationForm::LayTiles() {
  const int columns = tbHome->width() >= 600 ? 3 : 2;
  // Resize events come in great numbers while a window is dragged; the grid is rebuilt only when
  // the column count changes.
  if (columns == fTileColumns) return;
  fTileColumns = columns;
  auto* grid = static_cast<QGridLayout*>(tbHome->layout());
  for (QPushButton* b : fTiles) grid->removeWidget(b);
  // All three columns are set each time: after a change from three to two, the third would
  // otherwise keep its stretch and leave an empty strip.
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, c < columns ? 1 : 0);
  for (size_t i = 0; i < fTiles.size(); ++i) grid->addWidget(fTiles[i], int(i) / columns, int(i) % columns);
}

// The filter is already active on the home page before the scan pages are built. Edit1 is the one
// control pointer that starts as null, so testing it first keeps the uninitialised scan field
// pointer from being read. Selecting the code is put off to the next turn of the event loop,
// because the field handles the click or focus after this filter and could undo the selection.
bool TTabbedwithNavigationForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tbHome && event->type() == QEvent::Resize) LayTiles();
  // A tap or focus on the scan field selects its code, so that the next scan replaces it.
  if (Edit1 && watched == edtWinBarcodeScan &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
    QTimer::singleShot(0, edtWinBarcodeScan, &QLineEdit::selectAll);
  if (Edit1 && watched == Edit1->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      PrepareNextStockCode();
      // Swallows the key, so that the edit field and its combo box do not act on Enter as well.
      // Other keys go on to the base class.
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TTabbedwithNavigationForm::BuildAbout() {
  tbAbout = new QWidget;
  tbAbout->setObjectName("tbAbout");
  auto* l = new QVBoxLayout(tbAbout);
  // The click handler runs long after this method has returned, so it takes the address by value;
  // the outer captures by reference are used only while the page is built.
  auto link = [&](const QString& caption, const QString& url) {
    QPushButton* b = TouchButton(caption, tbAbout);
    connect(b, &QPushButton::clicked, this, [this, url] { Services->OpenURL(url); });
    l->addWidget(b);
    return b;
  };
  auto* title = new QLabel("Quelto Warehouse", tbAbout);
  title->setStyleSheet("font-size: 22px; font-weight: bold;");
  l->addWidget(title);
  btnHomePage = link(MakerHomePage(), MakerHomePage());
  btnPrivacy = link("Privacy", MakerHomePage() + "/Privacy/");
  btnTerms = link("Terms of use", MakerHomePage() + "/Terms-of-Use/");
  btnPortal = link(CloudPortalPage(), CloudPortalPage());
  l->addStretch(1);
  tbCHome->addWidget(tbAbout);
}

// The panel takes 240 pixels from the page beside it, so opening it can change the tile layout: at
// a window width of 800 the home page gets at most 560, which is below 600, and drops to two
// columns.
void TTabbedwithNavigationForm::ShowMenu(bool on) { MultiViewPanel->setVisible(on); }

void TTabbedwithNavigationForm::ShowHome() {
  tbCHome->setCurrentWidget(tbHome);
  ShowMenu(false);
  btnEscape->hide();
}

void TTabbedwithNavigationForm::ShowSettings() {
  tbCHome->setCurrentWidget(tbSettings);
  ShowMenu(false);
  btnEscape->show();
}

void TTabbedwithNavigationForm::ShowAbout() {
  tbCHome->setCurrentWidget(tbAbout);
  ShowMenu(false);
  btnEscape->show();
}

// Without withBack the Back button is left as it was, not hidden: it stays visible when the
// previous page had shown it.
void TTabbedwithNavigationForm::ShowScanPage(QWidget* page, bool withBack) {
  tbCHome->setCurrentWidget(tbScan);
  tbcScanning->setCurrentWidget(page);
  ShowMenu(false);
  if (withBack) btnEscape->show();
}

// The totals are refreshed on each visit, after the page has been brought to the front.
void TTabbedwithNavigationForm::ShowCreatePage() {
  ShowScanPage(tbScan_Create, true);
  ShowCreateTotals();
}

void TTabbedwithNavigationForm::SyncPOSClick() {
  if (Settings.GetVoskSync()) SendItemsSold();
  else LoadLocalButtons();
}

// An item with an action wins over one without. For "Reports" the group header comes first but has
// no action, so it is only remembered, and the entry below it is returned. "POS Buttons" has no
// action anywhere and comes back as the remembered item; an unknown caption gives null.
QListWidgetItem* TTabbedwithNavigationForm::MenuEntry(const QString& caption) const {
  // An entry before a group header of the same caption ("Reports").
  QListWidgetItem* header = nullptr;
  for (int i = 0; i < MultiViewProvider->count(); ++i) {
    QListWidgetItem* item = MultiViewProvider->item(i);
    if (item->text().trimmed() != caption) continue;
    if (fMenuActions.count(item)) return item;
    if (!header) header = item;
  }
  return header;
}

// A caption that is not in the menu does nothing.
void TTabbedwithNavigationForm::ClickMenu(const QString& caption) {
  if (QListWidgetItem* item = MenuEntry(caption)) emit MultiViewProvider->itemClicked(item);
}

// Takes a snapshot, so later changes in this window do not reach a copy already handed over.
// Addresses and ports are read from the edit boxes as they stand, including text not yet saved,
// and the ports are passed on unchecked; the user, sync and print values come from Settings.
RTabletHandOver TTabbedwithNavigationForm::HandOver() const {
  RTabletHandOver h;
  h.fQueltoSyncID = Settings.GetWarehouseSyncID();
  h.fWindowsConn = edtIP->text();
  h.f_VoskConn = edtIPVosk->text();
  h.fWindowsConn_Port = edtPORT->text();
  h.f_VoskConn_Port = edtPORTVosk->text();
  h.fUserID = Settings.GetUserID();
  h.fUserName = Settings.GetUserName();
  h.f_Applocation = fDoc_FilePath;
  h.AskUserRef = Settings.GetAskReference();
  h.RealTimeSync = Settings.GetRealTimeSync();
  h.fSyncVosk_or_POS = Settings.GetVoskSync();
  h.PrintTarget = Settings.GetPrinterTarget();
  h.Print_Active = Settings.GetPrinterActive();
  h.fMoveKey = fMoveKey;
  h.fMoveDevice = fMoveDevice;
  h.fMoveAddress = fMoveAddress;
  return h;
}

void TTabbedwithNavigationForm::OpenTouchPOS() { Services->OpenTouchPOS(HandOver()); }

// Differs from OpenTouchPOS in the till mode flag, which is set on this local copy only.
void TTabbedwithNavigationForm::OpenTill() {
  RTabletHandOver h = HandOver();
  h.gTillMode = true;
  Services->OpenTill(h);
}

// Runs the work at once. The exception stops here after its message is shown, so the caller
// carries on and is not told of the failure; steps that depend on success belong inside the work.
// Exceptions not derived from std::exception pass through.
void TTabbedwithNavigationForm::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

}  // namespace warehouse
