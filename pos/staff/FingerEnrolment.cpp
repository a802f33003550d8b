/*
 * Starts an external enrolment program, waits for its message on a local socket and imports the
 * finger templates it wrote. Start makes the folder, the socket and the token and passes them on
 * in the environment; NewConnection admits a connection by its process id, and Read checks the
 * line before it emits Enrolled. fPid carries the state: above 0 a message is awaited, at 0
 * whatever comes is dropped. The folder stays after the message, so that TouchprintFinger can
 * still read it, until Cancel, the next Start or the destructor removes it.
 */
#include "pos/staff/FingerEnrolment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtSql/QSqlQuery>
#include <limits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/SameSecret.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace enrolment {

namespace {

constexpr qint64 kMaxMessage = 1024;
constexpr qint64 kMaxTemplate = 256 * 1024;

// The process at the other end of a local socket, from the kernel; 0 when unknown.
qint64 PeerPid(QLocalSocket* socket) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel noted these credentials when the connection was made, so the id does not rest on
  // anything the peer sends.
  if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return 0;
  return cred.pid;
}

QString NewToken() {
  QString token;
  // Four 32-bit values, each padded to 8 hex digits, give 32 characters; 255 becomes "000000ff".
  for (int i = 0; i < 4; ++i) token += QString("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
  return token;
}

// A plain file (not a link) of this user.
bool OwnFile(const QString& path) {
  struct stat st {};
  // lstat describes a link itself instead of following it, so a link fails the type test even when
  // it points to a plain file.
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == getuid();
}

bool PrivateFolder(const QString& path) {
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  // Any permission for group or others counts as not private: mode 0700 passes, 0750 does not.
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

TFingerEnrolment::TFingerEnrolment(QObject* parent) : QObject(parent) {}

TFingerEnrolment::~TFingerEnrolment() { Cancel(); }

QString TFingerEnrolment::Folder() const { return fDir ? fDir->path() : QString(); }

QString TFingerEnrolment::ServerName() const { return fServer ? fServer->fullServerName() : QString(); }

void TFingerEnrolment::Cancel() {
  fPid = 0;
  if (fServer) {
    fServer->close();
    // Deletion is deferred because a slot of Enrolled may call Cancel while NewConnection is still
    // looping over this server; the null pointer then ends that loop.
    fServer->deleteLater();
    fServer = nullptr;
  }
  // Deletes the folder together with the templates still in it, so they have to be imported first.
  fDir.reset();
  fToken.clear();
}

bool TFingerEnrolment::Start(const QString& program, const QString& person, QString& error) {
  Cancel();
  fDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quelto-enrol-XXXXXX");
  if (!fDir->isValid() || !PrivateFolder(fDir->path())) {
    error = "No private folder for the fingerprint templates could be made.";
    Cancel();
    return false;
  }
  fServer = new QLocalServer(this);
  fServer->setSocketOptions(QLocalServer::UserAccessOption);
  // The full path puts the socket inside the private folder instead of the shared temporary
  // directory.
  if (!fServer->listen(fDir->filePath(kReceiverName))) {
    error = "The enrolment message could not be awaited: " + fServer->errorString();
    Cancel();
    return false;
  }
  connect(fServer, &QLocalServer::newConnection, this, &TFingerEnrolment::NewConnection);
  fToken = NewToken();
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_ENROL_FOLDER", fDir->path());
  env.insert("QUELTO_RECEIVER", fServer->fullServerName());
  env.insert("QUELTO_ENROL_TOKEN", fToken);
  process.setProcessEnvironment(env);
  process.setProgram(program);
  process.setArguments({person});
  process.setWorkingDirectory(QFileInfo(program).absolutePath());
  qint64 pid = 0;
  if (!process.startDetached(&pid) || pid <= 0) {
    error = "The enrolment program could not be started.";
    Cancel();
    return false;
  }
  // The program may connect before this line, but the connection is handled only once control is
  // back in the event loop, so NewConnection finds the id set.
  fPid = pid;
  return true;
}

void TFingerEnrolment::NewConnection() {
  while (fServer && fServer->hasPendingConnections()) {
    QLocalSocket* socket = fServer->nextPendingConnection();
    const qint64 peer = PeerPid(socket);
    if (fPid <= 0 || peer != fPid) {
      // Not the program this enrolment started: never read.
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, peer] { Read(socket, peer); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Data that arrived before the handler was connected may raise no further signal, so it is
    // read here.
    if (socket->bytesAvailable() > 0) Read(socket, peer);
  }
}

void TFingerEnrolment::Read(QLocalSocket* socket, qint64 peerPid) {
  // An unfinished line stays buffered until the next readyRead; above kMaxMessage bytes the
  // connection is aborted instead.
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > kMaxMessage) socket->abort();
    return;
  }
  const QByteArray line = socket->readLine(kMaxMessage).trimmed();
  socket->disconnectFromServer();
  const QJsonObject message = platform::ReadJson(line).object();
  const QJsonValue number = message.value("number");
  // A missing sender reads as -1 and cannot equal a positive fPid. A refused message leaves fPid
  // alone, so the enrolment goes on waiting.
  if (fPid <= 0 || peerPid != fPid || message.value("sender").toInteger(-1) != fPid ||
      !platform::SameSecret(message.value("token").toString().toUtf8(), fToken.toUtf8()) || !number.isDouble())
    return;
  const qint64 n = number.toInteger(-1);
  // A fraction such as 2.5 has already become -1, and 3000000000 would not fit the int that the
  // signal carries.
  if (n < 0 || n > std::numeric_limits<int>::max()) return;
  // One enrolment, one message.
  fPid = 0;
  // Emitted last, with the state already settled, so a slot can call Start or Cancel without this
  // method overwriting the result.
  emit Enrolled(int(n));
}

int TouchprintFinger(const QString& folder, int number, int uid, const QString& type) {
  if (!PrivateFolder(folder)) throw platform::Exception("The fingerprint templates are not in a private folder.");
  struct RFinger {
    int Finger;
    QString Path;
    QByteArray Template;
  };
  QList<RFinger> fingers;
  for (int f = 1; f <= 10; ++f) {
    const QString path = QDir(folder).filePath(QString("%1_%2.tmp").arg(number).arg(f));
    // The size is tested before the file is read, so an oversized one is never loaded; the other
    // fingers still count. Finger 3 of number 7 is "7_3.tmp".
    if (!OwnFile(path) || QFileInfo(path).size() > kMaxTemplate) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray data = file.readAll();
    if (!data.isEmpty()) fingers << RFinger{f, path, data};
  }
  if (fingers.isEmpty()) return 0;
  // Every finger of the user is stored, or none.
  RunWriteUnit([&](const QSqlDatabase& db) {
    const QDateTime now = platform::Clock::Now();
    for (const RFinger& f : fingers) {
      QSqlQuery u = ExecSql(db,
                            "update USER_FINGER set UF_TEMPLATE = ?, UF_LASTUPDATED = ? where UF_FINGER_ID = ? and "
                            "UF_USERID = ? and UF_TYPE = ?",
                            {f.Template, now, f.Finger, uid, type});
      // No row updated means that this finger is new for the user and type. An existing row keeps
      // its creation date and its active mark.
      if (u.numRowsAffected() == 0)
        ExecSql(db,
                "insert into USER_FINGER (UF_ID, UF_USERID, UF_FINGER_ID, UF_TEMPLATE, UF_DATECREATED, UF_LASTUPDATED, "
                "UF_ACTIVE, UF_TYPE) values (-1, ?, ?, ?, ?, ?, true, ?)",
                {uid, f.Finger, f.Template, now, now, type});
    }
  });
  // Removed only after the unit has succeeded: an exception leaves the files in place for another
  // try.
  for (const RFinger& f : fingers) QFile::remove(f.Path);
  // Matching uses the list in memory, so the new fingers are recognised only after this reload.
  if (MainForm) MainForm->PopulateFingerPrint();
  return int(fingers.size());
}

}  // namespace enrolment
