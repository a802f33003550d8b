#pragma once
// Enrolling a person's fingers through the enrolment program Touchprint, and importing the finger
// templates it leaves.
//
// Each enrolment gets a private folder (owner only) and a random token. The program is started with the
// person's name as its one argument and learns three things from its environment: QUELTO_ENROL_FOLDER (where
// it writes the templates as "<N>_<f>.tmp"), QUELTO_RECEIVER (the local socket "Quelto Receiver" in that
// folder) and QUELTO_ENROL_TOKEN. When it has stored the templates it connects to the socket and sends one
// line of JSON: {"sender": its process id, "number": N, "token": the token}. Only a message from the process
// that was started, carrying its token, counts; anything else is dropped unread.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTemporaryDir;

namespace enrolment {

inline constexpr const char* kReceiverName = "Quelto Receiver";

class TFingerEnrolment : public QObject {
  Q_OBJECT
public:
  explicit TFingerEnrolment(QObject* parent = nullptr);
  ~TFingerEnrolment() override;

  // Starts `program` for `person` (a new enrolment replaces a waiting one). False, with the reason in
  // `error`, when the folder, the socket or the program could not be had.
  bool Start(const QString& program, const QString& person, QString& error);
  // Stops waiting; a later message is dropped.
  void Cancel();
  bool Waiting() const { return fPid > 0; }
  qint64 ProcessId() const { return fPid; }
  QString Folder() const;
  QString ServerName() const;

signals:
  // The started program reported that it stored the templates numbered `number`.
  void Enrolled(int number);

private:
  void NewConnection();
  void Read(QLocalSocket* socket, qint64 peerPid);

  std::unique_ptr<QTemporaryDir> fDir;
  QLocalServer* fServer = nullptr;
  QString fToken;
  qint64 fPid = 0;
};

// Imports the templates "<number>_<f>.tmp" (f = 1 to 10) of the private `folder` into USER_FINGER for the
// owner `uid` of kind `type` ("client" or "user"): an existing finger is replaced, a new one inserted active;
// all in one unit, after which the files are removed. Files that are missing, not plain files of this user or
// too large are skipped; a folder that others can read is refused (platform::Exception). Returns the number
// of fingers imported; reloads the main form's finger list when there were any. Database errors throw
// platform::Exception with nothing written.
int TouchprintFinger(const QString& folder, int number, int uid, const QString& type);

}  // namespace enrolment
