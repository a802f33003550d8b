#pragma once
// Uploads a list of local files to an SFTP server in the background (libssh): one thread, one connection,
// one list. Password sign-in (further prompts get an empty answer), each file into the account's start
// folder under its own name with its modification time, host keys trusted on first use and kept per host
// in a file only its owner may read.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <functional>

struct R_FTP_Auth {
  QString Host;
  int PORT = 8022;
  QString UserName;
  QString Password;  // in clear text here; the caller keeps it stored scrambled
};

// What one upload did; also what the thread leaves for its completion handler.
struct RSFTPUploadResult {
  bool gSuccess = false;     // set once any file went up
  QString gMessage;          // the last thing the connection said (never the password)
  QStringList gUploaded;     // the paths uploaded, in order
  bool HostKeyRefused = false;
};

// The upload itself, on the calling thread: connects, signs in, lists the start folder, and uploads each
// path of the list that exists as a file, in order. The first failure ends the run. pKnownHosts is the
// file of trusted host keys.
RSFTPUploadResult SFTPUploadFiles(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload,
                                  const QString& pKnownHosts);

class T_SFTPUpload : public QThread {
  Q_OBJECT
public:
  // Starts at once and frees itself once it ended; pOnTerminate runs on pReceiver's thread (the UI
  // thread) with the thread that ended, before it is freed.
  static T_SFTPUpload* Create(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload, const QString& pKnownHosts,
                              QObject* pReceiver, std::function<void(T_SFTPUpload*)> pOnTerminate);

  // Read in the completion handler.
  QStringList fFileToUpload;
  bool gSuccess = false;
  QString gMessage;
  QStringList gUploaded;
  bool HostKeyRefused = false;

protected:
  void run() override;

private:
  T_SFTPUpload(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload, const QString& pKnownHosts);
  R_FTP_Auth fAuth;
  QString fKnownHosts;
};

// The program folder's file of trusted SFTP host keys.
QString SFTPKnownHostsFile(const QString& pProgramFolder);
