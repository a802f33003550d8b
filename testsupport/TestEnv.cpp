/*
 * Points the process at a throwaway program folder for the length of one test, and finds the files
 * and tools of the build. The temporary folder works through environment variables: its
 * constructor saves five of them and sets its own values, and its destructor puts the old ones
 * back. The build's paths come from an environment variable when it has a value, otherwise from a
 * key file above the program's folder. The environment belongs to the whole process, so temporary
 * folders that overlap in time must be destroyed in reverse order.
 */
#include "testsupport/TestEnv.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>

#include "platform/Clock.h"

namespace testsupport {

TempProgramFolder::TempProgramFolder()
    : fOldHome(qgetenv("QUELTO_HOME")), fOldRegistry(qgetenv("QUELTO_REGISTRY")), fOldRuntime(qgetenv("XDG_RUNTIME_DIR")),
      fOldConfig(qgetenv("XDG_CONFIG_HOME")), fOldData(qgetenv("XDG_DATA_HOME")) {
  if (!fDir.isValid()) throw std::runtime_error("cannot create a temporary program folder");
  QDir(fDir.path()).mkpath("files");
  QDir(fDir.path()).mkpath("runtime");
  // The user's own settings folder ("User.dat", autostart entries) is the test's, never the account's.
  qputenv("XDG_CONFIG_HOME", (fDir.path() + "/config").toUtf8());
  // So is the user's data folder (the accounting exports).
  qputenv("XDG_DATA_HOME", (fDir.path() + "/data").toUtf8());
  // The runtime folder is for its owner alone, as the XDG rules for XDG_RUNTIME_DIR demand.
  QFile::setPermissions(fDir.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("QUELTO_HOME", fDir.path().toUtf8());
  qputenv("QUELTO_REGISTRY", RegistryFile().toUtf8());
  qputenv("XDG_RUNTIME_DIR", (fDir.path() + "/runtime").toUtf8());
  platform::Clock::Reset();
}

TempProgramFolder::~TempProgramFolder() {
  auto restore = [](const char* name, const QByteArray& old) {
    // A null array means the variable was not set, an empty one that it was set to nothing;
    // telling them apart leaves the environment exactly as it was found.
    if (old.isNull()) qunsetenv(name); else qputenv(name, old);
  };
  restore("QUELTO_HOME", fOldHome);
  restore("QUELTO_REGISTRY", fOldRegistry);
  restore("XDG_RUNTIME_DIR", fOldRuntime);
  restore("XDG_CONFIG_HOME", fOldConfig);
  restore("XDG_DATA_HOME", fOldData);
  platform::Clock::Reset();
}

QString TempProgramFolder::Folder() const { return fDir.path() + "/"; }
QString TempProgramFolder::Path(const QString& relative) const { return Folder() + relative; }
QString TempProgramFolder::RegistryFile() const { return Folder() + "registry/CR.ini"; }

void TempProgramFolder::WriteFile(const QString& relative, const QString& text) const {
  WriteBytes(relative, text.toUtf8());
}

QString TempProgramFolder::ReadFile(const QString& relative) const { return QString::fromUtf8(ReadBytes(relative)); }

void TempProgramFolder::WriteBytes(const QString& relative, const QByteArray& bytes) const {
  const QString path = Path(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

// A file that cannot be opened reads as empty, so a test that must tell it from an empty file has
// to check that it exists.
QByteArray TempProgramFolder::ReadBytes(const QString& relative) const {
  QFile f(Path(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  // A missing pdftotext and one still running after 20 seconds both end here with an empty text.
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString BuildSetting(const QString& key) {
  // Read once per process, at the first call. Without the file the table stays empty and each key
  // gives an empty string.
  static const QHash<QString, QString> settings = [] {
    QHash<QString, QString> read;
    // Taken from /proc because main() asks for settings before a QApplication exists. A program at
    // /b/tests/x reads /b/quelto-paths.txt.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    QFile file(program.absolutePath() + QStringLiteral("/../quelto-paths.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return read;
    for (const QByteArray& line : file.readAll().split('\n')) {
      // Only the first "=" splits the line, so a value may hold more of them; "BinDir=/b/bin"
      // splits at 6. Lines without one, or starting with it, are skipped.
      const qsizetype eq = line.indexOf('=');
      if (eq > 0) read.insert(QString::fromUtf8(line.left(eq)).trimmed(), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    return read;
  }();
  return settings.value(key);
}

namespace {

QString EnvOrBuild(const char* variable, const QString& key) {
  const QString env = qEnvironmentVariable(variable);
  return env.isEmpty() ? BuildSetting(key) : env;
}

}  // namespace

QString BinFolder() {
  const QString folder = EnvOrBuild("QUELTO_BIN_DIR", QStringLiteral("BinDir"));
  // This last resort needs a living application object, unlike the two lookups before it.
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString SourceFolder() { return EnvOrBuild("QUELTO_SOURCE_DIR", QStringLiteral("SourceDir")); }

QString TemplateStoreDatabase() { return EnvOrBuild("QUELTO_TEMPLATE_DB", QStringLiteral("TemplateDb")); }

QString FbServerScript() { return SourceFolder() + QStringLiteral("/testsupport/fbserver.sh"); }

QString ScreenshotFolder() {
  const QString folder = QDir(BinFolder()).absoluteFilePath("../screenshots");
  QDir().mkpath(folder);
  return folder;
}

QString SimLibrary(const QString& name) { return BinFolder() + "/lib" + name + ".so"; }

}  // namespace testsupport
