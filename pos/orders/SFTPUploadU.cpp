/*
 * Uploads local files over SFTP into the folder the server opens at sign-in, using libssh.
 * SFTPUploadFiles does the whole run in the calling thread: connect, check the host key, sign in,
 * open the channel, then send file after file. The helpers report trouble by throwing EUploadStop,
 * which ends the run and becomes the result's message. T_SFTPUpload does the same run on its own
 * thread and copies the result into its fields for the handler. The key check has to stay ahead of
 * the sign-in, because the sign-in sends the password.
 */
#include "pos/orders/SFTPUploadU.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>

namespace {

// The connection and its SFTP channel; closing errors are of no interest once the run is over.
class TSession {
public:
  // ssh_new can return null; SFTPUploadFiles tests for it before any other use.
  TSession() : fSession(ssh_new()) {}
  ~TSession() {
    // The channel runs over the session, so it has to be freed first.
    if (fSftp) sftp_free(fSftp);
    if (fSession) {
      if (ssh_is_connected(fSession)) ssh_disconnect(fSession);
      ssh_free(fSession);
    }
  }
  // A copy would free the same two handles a second time.
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;
  ssh_session Ssh() const { return fSession; }
  // Returned by reference so that the result of sftp_new is stored here at once and the destructor
  // frees it even when sftp_init fails.
  sftp_session& Sftp() { return fSftp; }

private:
  ssh_session fSession;
  sftp_session fSftp = nullptr;
};

// Carries the text for the user from a helper to the one catch in SFTPUploadFiles.
struct EUploadStop {
  QString Message;
};

// Copies the text, which belongs to the session and would be gone once that is freed.
QString SshError(ssh_session s) { return QString::fromUtf8(ssh_get_error(s)); }

// Makes the file of host keys when missing, readable and writable by its owner alone.
void PrepareKnownHosts(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QByteArray native = QFile::encodeName(path);
  // Opened without truncation, so keys already stored survive. The mode counts only for a newly
  // made file; the chmod below also narrows one that exists.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) ::close(fd);
  ::chmod(native.constData(), 0600);
}

void CheckHostKey(TSession& session, const QString& knownHosts, RSFTPUploadResult& result) {
  switch (ssh_session_is_known_server(session.Ssh())) {
    case SSH_KNOWN_HOSTS_OK:
      return;
    // Not found means there is no key file, unknown means the file has no entry for this host;
    // both are handled as a first contact.
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
      // First contact with this host: its key is trusted from now on.
      if (ssh_session_update_known_hosts(session.Ssh()) != SSH_OK)
        throw EUploadStop{"The host key could not be stored: " + SshError(session.Ssh())};
      ::chmod(QFile::encodeName(knownHosts).constData(), 0600);
      return;
    // Either the stored key differs or the host is known by another type of key. The flag lets the
    // caller tell this from an ordinary connection failure.
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      result.HostKeyRefused = true;
      throw EUploadStop{"The server's host key has changed since the last upload; the connection was refused"};
    case SSH_KNOWN_HOSTS_ERROR:
    default:
      throw EUploadStop{"The host key could not be checked: " + SshError(session.Ssh())};
  }
}

void SignIn(TSession& session, const R_FTP_Auth& auth) {
  const QByteArray password = auth.Password.toUtf8();
  // The null user name makes libssh use the one set in the session options.
  int rc = ssh_userauth_password(session.Ssh(), nullptr, password.constData());
  if (rc == SSH_AUTH_SUCCESS) return;
  // Keyboard-interactive: the password to a hidden password prompt, an empty line to anything else.
  rc = ssh_userauth_kbdint(session.Ssh(), nullptr, nullptr);
  // At most ten rounds, so a server that keeps asking cannot hold the thread here; if it still
  // asks after the tenth, the sign-in counts as refused. A round without prompts is simply
  // answered and passed.
  for (int round = 0; rc == SSH_AUTH_INFO && round < 10; ++round) {
    const int prompts = ssh_userauth_kbdint_getnprompts(session.Ssh());
    for (int i = 0; i < prompts; ++i) {
      char echo = 0;
      const QString prompt = QString::fromUtf8(ssh_userauth_kbdint_getprompt(session.Ssh(), i, &echo));
      // echo is filled by the call above, so the prompt has to be fetched first. Later rounds get
      // empty answers, so a rejected password is not repeated.
      const bool isPassword = !echo && round == 0 && prompt.contains("password", Qt::CaseInsensitive);
      ssh_userauth_kbdint_setanswer(session.Ssh(), i, isPassword ? password.constData() : "");
    }
    rc = ssh_userauth_kbdint(session.Ssh(), nullptr, nullptr);
  }
  if (rc != SSH_AUTH_SUCCESS) throw EUploadStop{"Sign-in refused for " + auth.UserName + ": " + SshError(session.Ssh())};
}

// Reads the folder to its end and uses none of the names; only a failure to open it matters, and
// that stops the run. Each entry has to be freed by the reader.
void ListFolder(TSession& session) {
  sftp_dir dir = sftp_opendir(session.Sftp(), ".");
  if (!dir) throw EUploadStop{"The start folder could not be listed: " + SshError(session.Ssh())};
  while (sftp_attributes a = sftp_readdir(session.Sftp(), dir)) sftp_attributes_free(a);
  sftp_closedir(dir);
}

void UploadOne(TSession& session, const QFileInfo& local) {
  // Only the file name is used, so two local files of the same name from different folders end up
  // as one remote file, the later replacing the earlier.
  const QByteArray remote = local.fileName().toUtf8();
  QFile in(local.absoluteFilePath());
  if (!in.open(QIODevice::ReadOnly)) throw EUploadStop{"The file " + local.fileName() + " could not be read"};
  sftp_file out = sftp_open(session.Sftp(), remote.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!out) throw EUploadStop{"The file " + local.fileName() + " could not be created: " + SshError(session.Ssh())};
  char buffer[32768];
  bool ok = true;
  // Sends blocks of at most 32768 bytes: a file of 70000 goes as 32768, 32768 and 4464. A write
  // that takes fewer bytes than given counts as failed.
  for (qint64 n; ok && (n = in.read(buffer, sizeof buffer)) > 0;) {
    ok = sftp_write(out, buffer, size_t(n)) == ssize_t(n);
  }
  // The close stands first in the expression so that it runs, and frees the handle, even after a
  // failed write.
  ok = sftp_close(out) == SSH_OK && ok;
  if (!ok) throw EUploadStop{"The file " + local.fileName() + " could not be uploaded: " + SshError(session.Ssh())};
  // Gives the remote file the local modification time in whole seconds, as access time too. It
  // comes after the close, since a later write would move the time again.
  const qint64 mtime = local.lastModified().toSecsSinceEpoch();
  timeval times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  if (sftp_utimes(session.Sftp(), remote.constData(), times) != SSH_OK)
    throw EUploadStop{"The time of " + local.fileName() + " could not be set: " + SshError(session.Ssh())};
}

}  // namespace

// The folder is joined as it is, so it has to end in a separator.
QString SFTPKnownHostsFile(const QString& pProgramFolder) { return pProgramFolder + "files/sftp_known_hosts"; }

RSFTPUploadResult SFTPUploadFiles(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload,
                                  const QString& pKnownHosts) {
  RSFTPUploadResult result;
  TSession session;
  try {
    if (!session.Ssh()) throw EUploadStop{"No SSH session could be made"};
    const QByteArray host = pAuth.Host.toUtf8(), user = pAuth.UserName.toUtf8(), known = QFile::encodeName(pKnownHosts);
    const int port = pAuth.PORT;
    // libssh reads these options through pointers, so the variable types matter: the timeout is a
    // long, in seconds.
    const long timeout = 30;
    const bool noConfig = false;
    PrepareKnownHosts(pKnownHosts);
    ssh_options_set(session.Ssh(), SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(session.Ssh(), SSH_OPTIONS_PORT, &port);
    ssh_options_set(session.Ssh(), SSH_OPTIONS_USER, user.constData());
    ssh_options_set(session.Ssh(), SSH_OPTIONS_TIMEOUT, &timeout);
    // Keeps the SSH configuration files of the machine from changing the host, port or other
    // options set here.
    ssh_options_set(session.Ssh(), SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    // Only our own file says which keys are trusted.
    ssh_options_set(session.Ssh(), SSH_OPTIONS_KNOWNHOSTS, known.constData());
    // Points the system-wide list at the same file, so keys accepted elsewhere on the machine do
    // not count.
    ssh_options_set(session.Ssh(), SSH_OPTIONS_GLOBAL_KNOWNHOSTS, known.constData());
    if (ssh_connect(session.Ssh()) != SSH_OK)
      throw EUploadStop{"No connection to " + pAuth.Host + ":" + QString::number(port) + ": " + SshError(session.Ssh())};
    CheckHostKey(session, pKnownHosts, result);
    SignIn(session, pAuth);
    session.Sftp() = sftp_new(session.Ssh());
    if (!session.Sftp() || sftp_init(session.Sftp()) != SSH_OK)
      throw EUploadStop{"The SFTP channel could not be opened: " + SshError(session.Ssh())};
    // The resolved path is freed unused, and a null answer does not stop the run.
    if (char* here = sftp_canonicalize_path(session.Sftp(), ".")) ssh_string_free_char(here);
    ListFolder(session);
    for (const QString& path : pFileToUpload) {
      // Empty paths and paths that are no file are passed over without a message.
      if (path.isEmpty()) continue;
      const QFileInfo local(path);
      if (!local.isFile()) continue;
      UploadOne(session, local);
      // Comes before the file is recorded, so a folder that can no longer be opened keeps this
      // file out of gUploaded.
      ListFolder(session);
      // Recorded file by file: when the third of three fails, gUploaded lists the first two,
      // gSuccess is already true and gMessage holds the error.
      result.gUploaded << path;
      result.gSuccess = true;
      result.gMessage = "Uploaded " + local.fileName();
    }
  } catch (const EUploadStop& e) {
    result.gMessage = e.Message;
  }
  return result;
}

T_SFTPUpload::T_SFTPUpload(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload, const QString& pKnownHosts)
    : fFileToUpload(pFileToUpload), fAuth(pAuth), fKnownHosts(pKnownHosts) {}

T_SFTPUpload* T_SFTPUpload::Create(const R_FTP_Auth& pAuth, const QStringList& pFileToUpload,
                                   const QString& pKnownHosts, QObject* pReceiver,
                                   std::function<void(T_SFTPUpload*)> pOnTerminate) {
  auto* thread = new T_SFTPUpload(pAuth, pFileToUpload, pKnownHosts);
  // The handler runs in pReceiver's thread, and Qt drops the call if the receiver is destroyed
  // first. Without a receiver it runs in the thread that owns the worker object.
  if (pOnTerminate)
    connect(thread, &QThread::finished, pReceiver ? pReceiver : thread,
            [thread, done = std::move(pOnTerminate)] { done(thread); });
  // Connected after the handler, so on a shared thread the handler is done with the pointer before
  // the worker is deleted.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
  return thread;
}

void T_SFTPUpload::run() {
  // The fields are written without a lock; they are complete before finished is emitted, so they
  // are meant to be read from the handler on.
  const RSFTPUploadResult result = SFTPUploadFiles(fAuth, fFileToUpload, fKnownHosts);
  gSuccess = result.gSuccess;
  gMessage = result.gMessage;
  gUploaded = result.gUploaded;
  HostKeyRefused = result.HostKeyRefused;
}
