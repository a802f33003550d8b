#include "kds/MainU.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "kds/SettingsU.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/KDS_Comms_U.h"

// Resources live in the kds library; a program or test linking it must register them once.
static void InitKdsResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(kds);
    return true;
  }();
  (void)done;
}

namespace kds {

namespace {

constexpr int kSendWaitMs = 4000;

bool IsInteger(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

QString StripLineEnd(QString text) {
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  return text;
}

}  // namespace

TfrmMain::TfrmMain(IOrderBoard* board, QWidget* owner) : Form(owner), Board(board) {
  InitKdsResources();
  if (!Board) Board = this;
  setObjectName("frmMain");
  setWindowTitle("Quelto Display");

  Logo = new QLabel(this);
  Logo->setObjectName("Logo");
  Logo->setPixmap(QPixmap(":/kds/kds-logo.png"));
  lbActiveOrderCaption = new QLabel("Active Order:", this);
  lbActiveOrder = new QLabel(this);
  lbActiveOrder->setObjectName("lbActiveOrder");
  lbActiveOrder->setMinimumWidth(240);
  lbNotice = new QLabel(this);
  lbNotice->setObjectName("lbNotice");
  lbNotice->setTextFormat(Qt::PlainText);
  lbNotice->setStyleSheet("color: #b00000;");
  lbTime = new QLabel(this);
  lbTime->setObjectName("lbTime");
  lbDate = new QLabel(this);
  lbDate->setObjectName("lbDate");
  btPlaceOrder = new QPushButton("Place Order", this);
  btPlaceOrder->hide();
  auto* header = new QHBoxLayout;
  header->addWidget(Logo);
  header->addWidget(lbActiveOrderCaption);
  header->addWidget(lbActiveOrder);
  header->addWidget(lbNotice, 1);
  header->addWidget(btPlaceOrder);
  auto* clock = new QVBoxLayout;
  clock->addWidget(lbTime, 0, Qt::AlignRight);
  clock->addWidget(lbDate, 0, Qt::AlignRight);
  header->addLayout(clock);

  Strip = new QWidget;
  Strip->setObjectName("Strip");
  StripLayout = new QHBoxLayout(Strip);
  StripLayout->setContentsMargins(2, 5, 2, 5);
  StripLayout->setSpacing(4);
  StripLayout->addStretch(1);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setWidgetResizable(true);
  ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox->setWidget(Strip);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(170);
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->installEventFilter(this);
  StartButton = new QPushButton("Start", Panel1);
  btMon2 = new QPushButton("Show Monitor 2", Panel1);
  TestButton = new QPushButton("Test", Panel1);
  SettingsButton = new QPushButton("Settings", Panel1);
  CloseButton = new QPushButton("Close", Panel1);
  auto* side = new QVBoxLayout(Panel1);
  for (QPushButton* b : {StartButton, btMon2, TestButton, SettingsButton, CloseButton}) {
    b->setMinimumHeight(48);
    side->addWidget(b);
  }
  side->addStretch(1);

  auto* main = new QVBoxLayout;
  main->addLayout(header);
  main->addWidget(ScrollBox, 1);
  auto* row = new QHBoxLayout(this);
  row->addLayout(main, 1);
  row->addWidget(Panel1);
  connect(StartButton, &QPushButton::clicked, this, &TfrmMain::StartServer);
  connect(btMon2, &QPushButton::clicked, this, &TfrmMain::btMon2Click);
  connect(TestButton, &QPushButton::clicked, this, &TfrmMain::TestClick);
  connect(SettingsButton, &QPushButton::clicked, this, &TfrmMain::SettingsClick);
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

  StartUp.setInterval(3000);
  StartUp.setSingleShot(true);
  tmStartServer.setInterval(1000);
  tmStartServer.setSingleShot(true);
  tmReadFiles.setInterval(2000);
  tmReadFiles.setSingleShot(true);
  tmDateAndTime.setInterval(1000);
  connect(&StartUp, &QTimer::timeout, this, [this] {
    tmDateAndTime.start();
    tmStartServer.start();
    tmReadFiles.start();
  });
  connect(&tmStartServer, &QTimer::timeout, this, &TfrmMain::StartServer);
  connect(&tmReadFiles, &QTimer::timeout, this, &TfrmMain::tmReadFilesTimer);
  connect(&tmDateAndTime, &QTimer::timeout, this, &TfrmMain::tmDateAndTimeTimer);
  FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
  gFile_Path = platform::ProgramFile("files") + "/";
  gIncomming = gFile_Path + "kds incoming/";
  gActive = gFile_Path + "kds active/";
  gCompleted = gFile_Path + "kds completed/";
  gSettings_File = gFile_Path + "kds.ini";
  for (const QString& folder : {gFile_Path, gIncomming, gCompleted, gActive}) QDir().mkpath(folder);
  RBoardLinks links;
  links.Read_IP = [this](int n) { return Read_IP(n); };
  links.Read_Port = [this](int n) { return Read_Port(n); };
  links.ReadFont = [this] { return ReadFont(); };
  links.ReadOrderWidth = [this] { return ReadOrderWidth(); };
  links.SendCompletedOrder = [this](int n, const QString& text) { SendCompletedOrder(n, text); };
  links.Notice = [this](const QString& text) { ShowNotice(text); };
  links.ActiveFolder = gActive;
  links.CompletedFolder = gCompleted;
  OrderBoard.SetLinks(std::move(links));
  tmDateAndTimeTimer();
  if (!QFile::exists(gSettings_File)) {
    Write_This_Port("209");
    WriteFont("20");
    WriteOrderWidth("270");
  }
  Receiver = new TOrderReceiver(gIncomming, gFile_Path, gActive, this);
  Receiver->SetAllowedSenders(Read_Accept_From());
  // Each refusal is said once on the board, however often it comes again.
  const auto noticeOnce = [this](const QString& text) {
    if (!lbNotice->text().contains(text)) ShowNotice(text);
  };
  connect(Receiver, &TOrderReceiver::SenderRefused, this, [noticeOnce](const QString& address) {
    noticeOnce("Orders from " + address + " refused: add the till under \"Accept Orders From\" in Settings");
  });
  connect(Receiver, &TOrderReceiver::OrderRefused, this, [noticeOnce](const QString& address) {
    noticeOnce(QString("Orders from %1 refused: %2 orders are waiting, complete some first")
                   .arg(address)
                   .arg(TOrderReceiver::kMaxWaitingOrders));
  });
  LoadOrderFolder(gFile_Path, "kds active");
  LoadOrderFolder(gFile_Path, "kds incoming");
  StartUp.start();
}

void TfrmMain::StartServer() {
  if (Receiver->IsListening()) return;
  bool ok = false;
  const QString text = Read_This_Port();
  const uint port = text.trimmed().toUInt(&ok);
  if (!ok || port > 65535) {
    platform::ShowMessage("The port \"" + text + "\" of files/kds.ini is no number: this display takes no orders "
                          "until Settings gives it one and it is started again.");
    return;
  }
  if (!Receiver->Listen(quint16(port)))
    platform::ShowMessage("Unable to start server: Please check your port : " + text);
}

bool TfrmMain::ReadJsonFile(const QString& pJson, const QString& pJsonFileName, QString& pType) {
  const RParsedOrder parsed = ParseOrderMessage(pJson);
  pType = parsed.Type;
  gOrderList = parsed.Lines;
  if (gOrderList.empty()) return false;
  try {
    if (Board) Board->AddOrderBlock(gOrderList, int(gOrderList.size()) - 1, pJson, pJsonFileName);
  } catch (const std::exception&) {
    // a block that cannot be built is left out, as an unreadable message is
  }
  return false;
}

void TfrmMain::LoadOrderFolder(const QString& pBase, const QString& pFolder) {
  const QDir dir(QDir(pBase).filePath(pFolder));
  const bool incoming = pFolder == QLatin1String("kds incoming");
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;  // taken up again by a later scan
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    QString type;
    ReadJsonFile(text, name, type);
    if (!incoming) continue;
    // No order and no bill: kept out of the active orders, where it would lie unseen for ever.
    if (type == QLatin1String("customerbill") || gOrderList.empty()) {
      QFile::remove(file.fileName());
      continue;
    }
    // A name an active order already holds gets a number of its own, or the file would be shown again at
    // every scan.
    const QString target = QFileInfo::exists(gActive + name)
                               ? TOrderReceiver::NewFileName(gActive, platform::Clock::Now())
                               : name;
    QFile::rename(file.fileName(), gActive + target);
  }
  if (tmDateAndTime.isActive()) tmReadFiles.start();
}

void TfrmMain::tmReadFilesTimer() {
  tmReadFiles.stop();
  LoadOrderFolder(gFile_Path, "kds incoming");
}

void TfrmMain::TestClick() {
  QString type;
  ReadJsonFile(SampleOrder(), QString(), type);
}

void TfrmMain::SettingsClick() {
  TfrmSettings settings(this);
  settings.ShowModal();
}

void TfrmMain::SendCompletedOrder(int n, const QString& pText) {
  if (n < 1 || n > 3) return;
  RTarget& t = fTargets[size_t(n - 1)];
  // The next display stores the notice as it gets it: without the order file's line end.
  t.queue << StripLineEnd(pText);
  if (!t.running) StartSend(n);
}

void TfrmMain::StartSend(int n) {
  RTarget& t = fTargets[size_t(n - 1)];
  if (t.queue.isEmpty()) return;
  const QString address = Read_IP(n).trimmed(), port = Read_Port(n);
  if (address.isEmpty()) {
    t.queue.clear();
    return;
  }
  const QString text = t.queue.takeFirst();
  t.running = true;
  try {
    TSend_KDS_Orders_Thread::Create(port, address, text, false, this, [this, n] {
      fTargets[size_t(n - 1)].running = false;
      StartSend(n);
    }, kSendWaitMs);
  } catch (const platform::Exception&) {
    t.running = false;
    t.queue.clear();
    platform::ShowMessage(QString("Completed orders are not sent to display %1: its port \"%2\" is no number.")
                              .arg(n)
                              .arg(port));
  }
}

void TfrmMain::FormClose() {
  OrderBoard.Clear();
  SyncBlocks();
  if (Receiver) Receiver->Close();
  for (QTimer* t : {&StartUp, &tmStartServer, &tmReadFiles, &tmDateAndTime}) t->stop();
}

QString TfrmMain::Read(const QString& key, const QString& def) const {
  return platform::IniFile(gSettings_File).ReadString("General", key, def);
}

void TfrmMain::Write(const QString& key, const QString& value) {
  platform::IniFile ini(gSettings_File);
  ini.WriteString("General", key, value);
}

QString TfrmMain::Read_This_Port() const { return Read("IP_This_Port", "209"); }
void TfrmMain::Write_This_Port(const QString& pPort) { Write("IP_This_Port", pPort); }

QString TfrmMain::ReadFont() const {
  const QString v = Read("Font", QString());
  if (v.isNull() || !platform::IniFile(gSettings_File).ValueExists("General", "Font")) return "22";
  return IsInteger(v) ? v.trimmed() : "20";
}
void TfrmMain::WriteFont(const QString& pFont) { Write("Font", pFont.trimmed()); }

QString TfrmMain::ReadOrderWidth() const {
  const QString v = Read("OrderWidth", "270");
  return IsInteger(v) ? v.trimmed() : "270";
}
void TfrmMain::WriteOrderWidth(const QString& pWidth) { Write("OrderWidth", pWidth.trimmed()); }

QString TfrmMain::Read_IP(int pNo) const { return Read(QString("IP_Send_%1").arg(pNo), QString()); }
void TfrmMain::Write_IP(int pNo, const QString& pID) { Write(QString("IP_Send_%1").arg(pNo), pID); }
QString TfrmMain::Read_Port(int pNo) const { return Read(QString("IP_Port_%1").arg(pNo), QString()); }
void TfrmMain::Write_Port(int pNo, const QString& pPort) { Write(QString("IP_Port_%1").arg(pNo), pPort); }

void TfrmMain::Write_Accept_From(const QString& pAddresses) {
  Write("Accept_From", pAddresses.trimmed());
  if (Receiver) Receiver->SetAllowedSenders(Read_Accept_From());
}

QStringList TfrmMain::Read_Accept_From() const {
  QStringList out;
  for (const QString& a : Read("Accept_From", QString()).split(',', Qt::SkipEmptyParts))
    if (!a.trimmed().isEmpty()) out << a.trimmed();
  return out;
}

bool TfrmMain::Read_FullScreen() const {
  const QString v = Read("FullScreen", "no").trimmed().toLower();
  return v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1");
}

void TfrmMain::ShowBoard() {
  if (Read_FullScreen()) showFullScreen();
  else showMaximized();
}

}  // namespace kds
