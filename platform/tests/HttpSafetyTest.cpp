// What the outside links rely on: which addresses may carry a secret, comparing secrets in constant time,
// and an answer larger than a call takes being broken off, whether its size is stated or not.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/Http.h"
#include "platform/SameSecret.h"
#include "testsupport/ChildRun.h"

namespace {

using platform::Http;

TEST(HttpSafetyTest, SecretsGoOnlyToHttpsOrToThisMachinesLoopback) {
  // Scheme and host are judged as a whole: capitals make no difference, all of 127.x.x.x counts as
  // loopback, and a name that merely begins with localhost does not. Without a scheme the answer
  // is no.
  const std::pair<const char*, bool> cases[] = {
      {"https://api.firs.example/bills", true},
      {"HTTPS://API.EXAMPLE", true},
      {"http://127.0.0.1:8080/vsdc", true},
      {"http://127.1.2.3/x", true},
      {"http://localhost:9000", true},
      {"http://[::1]:9000/", true},
      {"http://api.firs.example/bills", false},
      {"http://192.0.2.10/", false},
      {"http://localhost.example.com/", false},
      {"ftp://127.0.0.1/", false},
      {"api.firs.example", false},
      {"", false},
  };
  for (const auto& [url, safe] : cases) EXPECT_EQ(Http::SafeForSecrets(url), safe) << url;
}

TEST(HttpSafetyTest, SecretsCompareWholeWhateverTheirLengths) {
  // Besides a changed last letter, each text is tried as the beginning of the other, so a
  // comparison that stopped at the shorter length would fail.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"right key", "right key", true}, {"right kez", "right key", false}, {"right", "right key", false},
      {"right key and more", "right key", false}, {"", "", true}, {"", "x", false}, {"x", "", false},
  };
  for (const auto& [sent, kept, same] : cases)
    EXPECT_EQ(platform::SameSecret(QString::fromLatin1(sent), QString::fromLatin1(kept)), same) << sent << " / " << kept;
}

// A peer on loopback that answers every call with 100 MB, its length stated or not: written in pieces
// until the caller hangs up.
class HugeAnswer {
public:
  explicit HugeAnswer(bool stateLength) {
    fListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one; getsockname then reads it back
    // for Url.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fListener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fListener, 4);
    socklen_t len = sizeof a;
    ::getsockname(fListener, reinterpret_cast<sockaddr*>(&a), &len);
    fPort = ntohs(a.sin_port);
    // The socket already listens at this point, so a caller may connect before the thread reaches
    // accept.
    fThread = std::thread([this, stateLength] {
      const int c = ::accept(fListener, nullptr, nullptr);
      // Reached when the listener is shut down before anyone called.
      if (c < 0) return;
      char request[4096];
      (void)::recv(c, request, sizeof request, 0);
      // Without a stated length the body ends where the connection closes, so the caller cannot
      // know the size beforehand and has to count what arrives.
      const QByteArray head = stateLength ? "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n"
                                          : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
      ::send(c, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
      const QByteArray piece(64 * 1024, 'x');
      // 1600 pieces of 64 KB make 104857600 bytes, the length stated above. MSG_NOSIGNAL turns the
      // caller's hanging up into a failed send, which ends the loop, instead of a SIGPIPE that
      // would end the process.
      for (int sent = 0; sent < 1600 && !fStop; ++sent)
        if (::send(c, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL) < 0) break;
      ::close(c);
    });
  }
  // The order matters: the flag stops the sending, the shutdown wakes a thread still waiting in
  // accept, and the join comes last. Destroying a thread that was not joined would terminate the
  // program.
  ~HugeAnswer() {
    fStop = true;
    ::shutdown(fListener, SHUT_RDWR);
    ::close(fListener);
    fThread.join();
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/answer").arg(fPort); }

private:
  int fListener = -1;
  quint16 fPort = 0;
  std::atomic<bool> fStop = false;
  std::thread fThread;
};

TEST(HttpSafetyTest, AnAnswerLargerThanTheCallTakesIsBrokenOffWithinItsMemory) {
  for (const bool stateLength : {true, false}) {
    SCOPED_TRACE(stateLength ? "length stated" : "length not stated");
    HugeAnswer peer(stateLength);
    // The 100 MB body cannot fit under the 64 MB limit, so a call that gathered it all before
    // checking its size would fail here.
    const testsupport::RLimitedChildRun run =
        testsupport::RunInChildUnderMemoryLimit(64 * 1024 * 1024, [&](QByteArray& out) {
          Http::Request call;
          call.Url = peer.Url();
          call.MaxResponseBytes = 4 * 1024 * 1024;
          const Http::Response answer = Http::Send(call);
          out = answer.Error.toUtf8();
          // The part that did arrive must not be handed out: the body has to be empty as well as
          // the failure being the right one.
          return answer.Failed == Http::Failure::TooLarge && answer.Body.isEmpty() ? 0 : 1;
        });
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_EQ(run.Output, "The answer is larger than 4 MB");
    // Half the size of the answer, in KB.
    EXPECT_LT(run.GrowthKb, 50 * 1024);
  }
}

}  // namespace
