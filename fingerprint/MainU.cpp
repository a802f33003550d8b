/*
 * Enrolls a person's fingers with the reader's driver library and hands the templates to the till
 * that started the program. The till passes the folder, its socket and a token in the environment
 * and the person's name as arguments. StartClick runs the steps in a fixed order: CallEnrollFinger
 * fills gFingers, WriteTemplates saves one file per finger, and SendHandOff tells the till the
 * number in their names. Each step shows its own message when it fails and the later ones are then
 * skipped.
 */
#include "fingerprint/MainU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/ProgramPictures.h"
#include "pos/devices/Fingerprint.h"
#include "pos/devices/VendorDrivers.h"

namespace touchprint {

namespace {

const QStringList kHelp = {"Welcome to Quelto finger print ",
                           "enrollment.",
                           "",
                           "To start the process. Click the enroll ",
                           "button.",
                           "",
                           "Select a finger to enroll by clicking ",
                           "on the hand displayed.",
                           "",
                           "Ideally you must enroll all 10 fingers to ",
                           "ensure maximum security.",
                           "",
                           "To continue, click Start Enrollment"};

QString Env(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

TfrmMain::TfrmMain(const QStringList& arguments, QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmMain");
  setWindowTitle("Touchprint");
  // Runs of blanks in the name, however they were passed, shrink to one.
  gMessage = arguments.join(' ').simplified();

  Banner = new QLabel("Quelto fingerprint enrollment", this);
  Banner->setObjectName("Banner");
  Banner->setAlignment(Qt::AlignCenter);
  Banner->setMinimumHeight(48);
  Banner->setStyleSheet("background: #c0001a; color: white; font-size: 16pt; font-weight: bold;");
  HandPicture = new QLabel(this);
  HandPicture->setObjectName("HandPicture");
  HandPicture->setAlignment(Qt::AlignCenter);
  const QIcon hand = pictures::ThemeIcon("transform-browse");
  if (!hand.isNull()) HandPicture->setPixmap(hand.pixmap(128, 128));
  HelpText = new QPlainTextEdit(kHelp.join('\n'), this);
  HelpText->setObjectName("HelpText");
  HelpText->setReadOnly(true);
  HelpText->setMinimumWidth(360);
  StartButton = new QPushButton("Start Enrollment", this);
  StartButton->setObjectName("StartButton");
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  for (QPushButton* b : {StartButton, CloseButton}) b->setMinimumHeight(40);

  auto* middle = new QHBoxLayout;
  middle->addWidget(HandPicture);
  middle->addWidget(HelpText, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(StartButton);
  buttons->addWidget(CloseButton);
  auto* column = new QVBoxLayout(this);
  column->addWidget(Banner);
  column->addLayout(middle, 1);
  column->addLayout(buttons);
  // Fixed at the size the layout asks for, but at least 560 by 360.
  setFixedSize(sizeHint().expandedTo(QSize(560, 360)));

  connect(StartButton, &QPushButton::clicked, this, &TfrmMain::StartClick);
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(CloseButton);
}

// Packs day, hour, minute and second into one number: the 7th at 14:05:09 gives 7140509. The
// largest, 31235959, fits easily in an int. Month and year are left out, so numbers come round
// again.
int TfrmMain::HandOffNumber(const QDateTime& now) {
  return now.date().day() * 1000000 + now.time().hour() * 10000 + now.time().minute() * 100 + now.time().second();
}

void TfrmMain::FormShow() {
  // A window can be shown more than once. The number is taken at the first show only, so every
  // attempt in this window uses the same file names.
  if (fShown) return;
  fShown = true;
  gFileName = HandOffNumber(platform::Clock::Now());
  // A zero timer starts the enrollment from the event loop, once the show handling is over,
  // because StartClick may open message boxes or close the form.
  if (!Env("QUELTO_ENROL_AUTOSTART").isEmpty()) QTimer::singleShot(0, this, &TfrmMain::StartClick);
}

bool TfrmMain::CallEnrollFinger() {
  const QString setting = platform::Registry().ReadString(
      devices::kFingerprintDriverSection, devices::kFingerprintDriverValue, devices::kFingerprintDriverDefault);
  devices::DriverLibrary driver(setting);
  if (!driver.Loaded()) {
    platform::ShowMessage("fingerprint.dll not found / not loaded\n" + driver.LoadError());
    return false;
  }
  const auto enroll = driver.Resolve<Enroll_Finger_t>("Enroll_Finger");
  if (!enroll) {
    platform::ShowMessage("\"Enroll_Finger\" function not found");
    return false;
  }
  const auto release = driver.Resolve<Release_Template_t>("Release_Template");
  // Looked up before enrolling: without it the buffers the driver hands out could not be given
  // back.
  if (!release) {
    platform::ShowMessage("\"Release_Template\" function not found");
    return false;
  }
  const std::u16string kind = u"dp_finger";
  // Both strings are kept in variables so that the pointers passed to the driver stay valid during
  // the call.
  const std::u16string person = gMessage.toStdU16String();
  // Zeroed, so a slot the driver doesn't fill stays null and is skipped below. The index is the
  // finger number; only 1 to 10 are kept.
  std::array<char16_t*, 12> held{};
  std::array<int32_t, 12> lengths{};
  uint8_t success = 0;
  enroll(kind.c_str(), 10, &success, person.c_str(), held.data(), lengths.data(), 11);
  for (size_t f = 0; f < held.size(); ++f) {
    // Every buffer received goes back to the driver, even one outside 1 to 10 or with no length.
    // The text is copied into gFingers before the release, and the length is capped at 256 * 1024
    // characters whatever the driver reports.
    if (!held[f]) continue;
    if (f >= 1 && f <= 10 && lengths[f] > 0)
      gFingers[f] = QString::fromUtf16(held[f], std::min<qsizetype>(lengths[f], 256 * 1024));
    release(held[f]);
  }
  return success != 0;
}

bool TfrmMain::WriteTemplates(const QString& folder) {
  for (int f = 1; f <= 10; ++f) {
    // A finger that wasn't enrolled gets no file, so the numbers in the names may have gaps:
    // 7140509_2.tmp can exist without 7140509_1.tmp.
    if (gFingers[size_t(f)].isEmpty()) continue;
    const QString path = QDir(folder).filePath(QString("%1_%2.tmp").arg(gFileName).arg(f));
    // Owner only from the first byte, and never through a link someone left in the folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    QByteArray bytes;
    // Writes UTF-16 with the low byte first whatever the machine's byte order: "A" becomes 41 00
    // in hex. No byte order mark is put in front.
    for (const QChar c : gFingers[size_t(f)]) {
      bytes.append(char(c.unicode() & 0xFF));
      bytes.append(char(c.unicode() >> 8));
    }
    bool written = fd >= 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. If the
    // open failed, written is already false and the loop never runs.
    for (qsizetype at = 0; written && at < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
      if (n <= 0) written = false;
      else at += n;
    }
    // A write error may show up only at close, so its result counts too. A file that was opened is
    // closed even after a failed write.
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
      platform::ShowMessage("The fingerprint could not be saved in " + path);
      return false;
    }
  }
  return true;
}

bool TfrmMain::SendHandOff() {
  QLocalSocket socket;
  socket.connectToServer(Env("QUELTO_RECEIVER"));
  if (!socket.waitForConnected(5000)) {
    platform::ShowMessage("The till did not answer: " + socket.errorString());
    return false;
  }
  const QJsonObject message{{"sender", QCoreApplication::applicationPid()},
                            {"number", gFileName},
                            {"token", Env("QUELTO_ENROL_TOKEN")}};
  // Compact JSON contains no line breaks, so the newline marks the end of the message. It carries
  // the number and not the templates, which the till reads from the folder.
  socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n");
  // The outcome is settled before disconnecting, so a slow disconnect doesn't turn a delivered
  // message into a failure.
  const bool sent = socket.waitForBytesWritten(5000);
  socket.disconnectFromServer();
  // Qt warns when asked to wait on a socket that is already unconnected, hence the test.
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
  if (!sent) platform::ShowMessage("The till did not take the fingerprints: " + socket.errorString());
  return sent;
}

void TfrmMain::StartClick() {
  const QString folder = Env("QUELTO_ENROL_FOLDER");
  // Checked before the reader is used, so nobody gives ten fingers that could not be delivered.
  if (folder.isEmpty() || Env("QUELTO_RECEIVER").isEmpty() || Env("QUELTO_ENROL_TOKEN").isEmpty()) {
    platform::ShowMessage("Touchprint is started by the till, from the client or loyalty screen of the person "
                          "whose fingers are to be enrolled.");
    return;
  }
  // Clears what an earlier attempt left, so fingers from two attempts are never mixed.
  gFingers = {};
  if (!CallEnrollFinger()) return;
  // The files come first, since the till may look for them as soon as the message arrives. After a
  // failure the window stays open and Start can be clicked again.
  if (!WriteTemplates(folder) || !SendHandOff()) return;
  close();
}

}  // namespace touchprint
