#pragma once
// Sets an environment variable for one scope and puts back what was there.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class ScopedEnv {
public:
  ScopedEnv(const char* name, const QByteArray& value)
      : fName(name), fOld(qgetenv(name)), fHad(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (fHad) qputenv(fName, fOld);
    else qunsetenv(fName);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* fName;
  QByteArray fOld;
  bool fHad;
};
