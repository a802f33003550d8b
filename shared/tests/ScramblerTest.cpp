// The keyed scrambler, the access-code scramble and the stored form of access codes, with the
// installation's secrets made in each test's own program folder as a new store makes them.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "shared/TypesU.h"
#include "shared/uEncrypt.h"
#include "testsupport/TestEnv.h"

namespace {

class ScramblerTest : public testsupport::ProgramFolderTest {
protected:
  // The secrets a store's creation makes.
  void SetUp() override { MakeInstallationSecrets(); }
  QString Key() { return GeneralScrambleKey(); }
  QString Symbols() { return InstallationSecrets().Symbols; }
  QString Filler() {
    QString f;
    for (QChar c : Symbols())
      if (!Key().contains(c)) f += c;
    return f;
  }
};

TEST_F(ScramblerTest, SecretsAreMadeOnceIntoAnOwnerOnlyFile) {
  const RInstallationSecrets s = InstallationSecrets();
  const QString file = InstallationSecretsFile();
  EXPECT_EQ(MakeInstallationSecrets().AccessCodeSecret, s.AccessCodeSecret) << "made once, never again";
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser),
            QFileDevice::Permissions());
  EXPECT_EQ(s.Symbols.size(), 64);
  EXPECT_EQ(QSet<QChar>(s.Symbols.begin(), s.Symbols.end()).size(), 64);
  for (const QString& key : {s.GeneralKey, s.UserKeyKey}) {
    EXPECT_EQ(key.size(), 16);
    EXPECT_EQ(QSet<QChar>(key.begin(), key.end()).size(), 16);
    for (QChar c : key) EXPECT_TRUE(s.Symbols.contains(c));
  }
  EXPECT_NE(s.AccessMask, 0);
  EXPECT_EQ(s.AccessCodeSecret.size(), 32);
  // Nothing of them is in the program: the next read gives the same values from the file.
  const RInstallationSecrets again = InstallationSecrets();
  EXPECT_EQ(again.GeneralKey, s.GeneralKey);
  EXPECT_EQ(again.AccessCodeSecret, s.AccessCodeSecret);
}

TEST_F(ScramblerTest, RoundTripsAtTheEdges) {
  QString every;
  for (int c = 1; c < 256; ++c) every += QChar(c);
  const struct {
    QString text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"a", "one character"},
      {"P@ssw0rd!", "a password"},
      {every, "every character code 1-255"},
      {QString("x").repeated(5000), "a long text"},
      {QString::fromUtf8("Zoë ₦ 日本"), "characters above 255"},
  };
  for (const auto& c : cases) {
    const QString a = ScrambleText(c.text, Key(), 0, 5);
    const QString b = ScrambleText(c.text, Key(), 0, 5);
    EXPECT_EQ(UnscrambleText(a, Key()), c.text) << c.why;
    EXPECT_EQ(UnscrambleText(b, Key()), c.text) << c.why;
    if (!c.text.isEmpty()) {
      EXPECT_NE(a, b) << c.why;
    }
    for (QChar ch : a) EXPECT_TRUE(Symbols().contains(ch)) << c.why;
  }
}

TEST_F(ScramblerTest, FillerBounds) {
  // Empty text: 1 to 5 filler characters and nothing else.
  for (int i = 0; i < 50; ++i) {
    const QString s = ScrambleText("", Key(), 0, 5);
    EXPECT_GE(s.size(), 1);
    EXPECT_LE(s.size(), 5);
    for (QChar c : s) EXPECT_TRUE(Filler().contains(c));
  }
  // 0/0 and 0/1 (random(1) is 0): one filler, then only key characters; upper below lower is swapped.
  for (auto [lower, upper] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
    const QString s = ScrambleText("abc", Key(), lower, upper);
    ASSERT_EQ(s.size(), 7) << lower << upper;
    EXPECT_TRUE(Filler().contains(s[0]));
    for (QChar c : s.mid(1)) EXPECT_TRUE(Key().contains(c));
    EXPECT_EQ(UnscrambleText(s, Key()), "abc");
  }
}

TEST_F(ScramblerTest, UnusableKeysAndDamagedCodes) {
  const QString key = Key();
  QString outside = key;
  outside[3] = QChar('~');  // no symbol
  QString repeated = key;
  repeated[5] = repeated[4];
  for (const QString& bad : {key.left(15), repeated, outside, QString()}) {
    EXPECT_EQ(ScrambleText("secret", bad, 0, 5), QString()) << bad.toStdString();
    EXPECT_EQ(UnscrambleText(ScrambleText("secret", key, 0, 5), bad), UnscrambleFailure());
  }
  // One key character removed leaves an odd count.
  QString code = ScrambleText("secret", key, 0, 0);
  code.remove(1, 1);
  EXPECT_EQ(UnscrambleText(code, key), UnscrambleFailure());
  // Another key reads nothing sensible back.
  EXPECT_NE(UnscrambleText(ScrambleText("secret", key, 0, 5), UserKeyScrambleKey()), "secret");
}

TEST_F(ScramblerTest, ScrambledGuidReadsBackWithTheUserKeyKey) {
  const QString a = UnscrambleText(NewScrambledGuid(), UserKeyScrambleKey());
  const QString b = UnscrambleText(NewScrambledGuid(), UserKeyScrambleKey());
  EXPECT_EQ(a.size(), 38);
  EXPECT_TRUE(a.startsWith('{') && a.endsWith('}'));
  EXPECT_EQ(a, a.toUpper());
  EXPECT_NE(a, b);
}

TEST_F(ScramblerTest, AccessCodeScramble) {
  QString every;
  for (int c = 1; c < 256; ++c) every += QChar(c);
  const QString longText = QString("0123456789").repeated(30);
  const struct {
    QString text, back;
    int hexLength;
  } cases[] = {
      {"", "", 0},
      {"1234", "1234", 8},
      {every, every, 510},
      {longText, longText.left(255), 510},
  };
  for (const auto& c : cases) {
    const QString hex = ScrambleAccessCode(c.text);
    EXPECT_EQ(hex.size(), c.hexLength);
    EXPECT_EQ(hex, hex.toUpper());
    EXPECT_EQ(UnscrambleAccessCode(hex), c.back);
  }
  EXPECT_NE(ScrambleAccessCode("1234"), QString("31323334"));  // the mask is applied
  // A final single digit is ignored; a pair that is not hex is an error.
  EXPECT_EQ(UnscrambleAccessCode(ScrambleAccessCode("7") + "A"), "7");
  EXPECT_THROW(UnscrambleAccessCode("ZZ"), platform::Exception);
  EXPECT_THROW(UnscrambleAccessCode("+1"), platform::Exception);
}

TEST_F(ScramblerTest, StoredAccessCodeIsAKeyedOneWayHash) {
  const QString stored = StoredAccessCode("1234");
  EXPECT_EQ(StoredAccessCode("1234"), stored);
  EXPECT_NE(StoredAccessCode("1235"), stored);
  EXPECT_EQ(stored.size(), 44);  // fits USERS.UserKey
  EXPECT_FALSE(stored.contains("1234"));
  EXPECT_EQ(StoredAccessCodeFromScrambled(ScrambleAccessCode("1234")), stored);
  // Another installation's secret gives another hash.
  QByteArray other = InstallationSecrets().AccessCodeSecret;
  other[0] = char(other[0] ^ 1);
  EXPECT_NE(AccessCodeHash("1234", other), stored);
  EXPECT_EQ(AccessCodeHash("1234", InstallationSecrets().AccessCodeSecret), stored);
}

TEST(ScramblerFolders, EachInstallationMakesItsOwnSecrets) {
  QString first, second;
  {
    testsupport::TempProgramFolder home;
    MakeInstallationSecrets();
    first = StoredAccessCode("1234");
  }
  {
    testsupport::TempProgramFolder home;
    MakeInstallationSecrets();
    second = StoredAccessCode("1234");
  }
  EXPECT_NE(first, second);
}

// One program of several making the secrets: run by the test below as a process of its own.
TEST(ScramblerFolders, MakeTheSecretsAsOneOfSeveralPrograms) {
  if (qEnvironmentVariableIsEmpty("QUELTO_SECRETS_CHILD")) GTEST_SKIP() << "run by the test below";
  std::printf("key=%s\n", qPrintable(MakeInstallationSecrets().GeneralKey));
}

// Programs of one installation making its secrets at once (stores made side by side) all keep the first
// one's: none fails, and none leaves keys that the file does not hold.
TEST(ScramblerFolders, ProgramsMakingTheSecretsAtOnceAllKeepTheSameOnes) {
  testsupport::TempProgramFolder home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_SECRETS_CHILD", "1");
  QList<QProcess*> programs;
  for (int i = 0; i < 8; ++i) {
    auto* p = new QProcess;
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=ScramblerFolders.MakeTheSecretsAsOneOfSeveralPrograms"});
    programs << p;
  }
  QSet<QString> keys;
  for (QProcess* p : programs) {
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    const qsizetype at = out.indexOf("key=");
    ASSERT_GE(at, 0) << out.toStdString();
    keys << out.mid(at + 4, 16);
    delete p;
  }
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(*keys.begin(), InstallationSecrets().GeneralKey);
  EXPECT_EQ(QDir(home.Path("files")).entryList(QDir::Files), QStringList{"secrets.ini"}) << "no file left beside it";
}

// A program folder without the secrets makes none of its own: the codes of a store in use were set
// under the secrets of the PC that made it.
TEST(ScramblerFolders, WithoutTheSecretsFileNothingIsMade) {
  testsupport::TempProgramFolder home;
  try {
    StoredAccessCode("1234");
    ADD_FAILURE() << "a code was hashed under a key made on the spot";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().contains("copy files/secrets.ini from the server PC or its backup")) << e.Message().toStdString();
  }
  EXPECT_THROW(GeneralScrambleKey(), platform::Exception);
  EXPECT_FALSE(QFile::exists(InstallationSecretsFile()));
}

}  // namespace
