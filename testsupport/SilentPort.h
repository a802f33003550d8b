#pragma once
// Ports on loopback for peers that are not there: one where nothing listens (a connect is refused at
// once), and one that listens with its queue of connections full and never served, so that a connect
// there gets no answer until the caller's own time-out.

#include <QtCore/QtGlobal>
#include <vector>

namespace testsupport {

// A port on loopback where nothing listens.
quint16 ClosedPort();

class SilentPort {
public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  quint16 Port() const { return fPort; }
  // True while a connect there is still answered (the queue could not be filled).
  bool Answers() const;

private:
  int fListener = -1;
  quint16 fPort = 0;
  std::vector<int> fFillers;
};

}  // namespace testsupport
