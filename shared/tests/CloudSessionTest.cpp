// The cloud session: its initial request record, the remembered account in "User.dat" (each test with its
// own profile folder), the reply functions and the clean-up of a request's files.
#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/InstallationSecrets.h"
#include "shared/TypesU.h"
#include "shared/uEncrypt.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

constexpr QFileDevice::Permissions kOwnerBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

class CloudSessionTest : public testsupport::ProgramFolderTest {
protected:
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  void SetUp() override { MakeInstallationSecrets(); }
  QString UserFile() const { return Home.Path("config/Quelto/User.dat"); }
  QString Read(const QString& section, const QString& key) const {
    return platform::IniFile(UserFile()).ReadString(section, key, "<missing>");
  }
  void Write(const QString& section, const QString& key, const QString& value) const {
    platform::IniFile(UserFile()).WriteString(section, key, value);
  }
  // The account key as a request thread hands it back after signing in.
  static QString FromThread(const QString& key) { return ScrambleText(key, GeneralScrambleKey(), 0, 5); }
};

TEST_F(CloudSessionTest, TheFirstSessionWritesTheDefaultsAndTheSecondTakesItsGuidAsTheKey) {
  TManageConnection first("10004", "3.4.84.0");
  EXPECT_EQ(TManageConnection::UserFileName(), UserFile());
  EXPECT_EQ(Read("provider", "providerID"), "-1");
  EXPECT_EQ(Read("user", "user1"), "-1");
  EXPECT_EQ(Read("user", "read1"), "1");
  const QString guid = UnscrambleText(Read("settings", "set1"), UserKeyScrambleKey());
  EXPECT_FALSE(QUuid::fromString(guid).isNull()) << "set1 holds a scrambled GUID";
  EXPECT_NE(Read("settings", "set1"), guid);
  EXPECT_EQ(first.getUser(), "-1");
  EXPECT_EQ(first.getPass(), "");
  EXPECT_EQ(first.get_ProviderID(), -1);
  EXPECT_EQ(QFile::permissions(UserFile()) & ~kOwnerBits, QFileDevice::Permissions()) << "owner only";

  TManageConnection second("10004", "3.4.84.0");
  EXPECT_EQ(second.getPass(), guid);
  EXPECT_EQ(second.getUser(), "-1");
  EXPECT_TRUE(second.positionMyProvider());
}

TEST_F(CloudSessionTest, AFileOthersCouldReadIsMadeOwnerOnlyWhenTheSessionOpensIt) {
  Write("settings", "set1", ScrambleText("the-key", UserKeyScrambleKey(), 0, 5));
  QFile::setPermissions(UserFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
  TManageConnection session("10004", "1.0.0.1");
  EXPECT_EQ(session.getPass(), "the-key");
  EXPECT_EQ(QFile::permissions(UserFile()) & ~kOwnerBits, QFileDevice::Permissions());
  session.set_UserKey(FromThread("new-key"));
  EXPECT_EQ(QFile::permissions(UserFile()) & ~kOwnerBits, QFileDevice::Permissions()) << "kept by every save";
}

TEST_F(CloudSessionTest, TheSystemThatKeepsNoAccountLeavesTheProfileAlone) {
  TManageConnection session("10005", "1.0.0.1");
  EXPECT_FALSE(QFile::exists(UserFile()));
  EXPECT_EQ(session.getUser(), "");
  session.sign_Out();
  EXPECT_FALSE(QFile::exists(UserFile()));
}

TEST_F(CloudSessionTest, AUserNameNotToBeRememberedIsClearedAtStart) {
  Write("user", "user1", "ann@example.com");
  Write("user", "read1", "0");
  TManageConnection session("10004", "3.4.84.0");
  EXPECT_FALSE(session.positionMyProvider());
  EXPECT_EQ(session.getUser(), "");
  EXPECT_EQ(Read("user", "user1"), "");
  session.setUserNameRead();
  EXPECT_EQ(Read("user", "read1"), "1");
}

TEST_F(CloudSessionTest, CreateSetsTheInitialValuesOfTheRequestRecord) {
  TManageConnection session("10004", "3.4.84.0");
  const RDataRequest& r = session.fThreadType;
  const RSubmitRequest& sr = r.SubmitRequest;
  const struct {
    const char* field;
    QVariant actual, expected;
  } cases[] = {
      {"pRequestID", sr.pRequestID, -1},          {"pStatusID", sr.pStatusID, -1},
      {"pProvider_ID", sr.pProvider_ID, -1},      {"pWH_ID", sr.pWH_ID, -1},
      {"pProviderTypeID", sr.pProviderTypeID, -1}, {"pDateTypeID", sr.pDateTypeID, -1},
      {"pBookingType", sr.pBookingType, -1},      {"pArea", sr.pArea, -1},
      {"Provider.PVID", r.Provider.PVID, -1},     {"Provider.ID_Out", r.Provider.ID_Out, -1},
      {"Provider.PVType", r.Provider.PVType, -1}, {"Provider.Area", r.Provider.Area, -1},
      {"Provider.UserID", r.Provider.UserID, -1}, {"SyncInfo.UserID", r.SyncInfo.UserID, -1},
      {"QueltoProviderID", r.InvoiceSubmit.QueltoProviderID, -1}, {"Database.AccountID", r.Database.AccountID, -1},
      {"pEditCounter", sr.pEditCounter, 0},       {"pRequestRef", sr.pRequestRef, "-1"},
      {"pTran_Number", sr.pTran_Number, "-1"},    {"pNotify", sr.pNotify, true},
      {"pDeleteFile", sr.pDeleteFile, true},      {"SendSMS", r.InvoiceSubmit.SendSMS, true},
      {"SendEmail", r.InvoiceSubmit.SendEmail, true}, {"CopyMeIn", r.InvoiceSubmit.CopyMeIn, true},
      {"ShowAccBal", r.Provider.ShowAccBal, true}, {"ChargeVAT", r.Provider.ChargeVAT, "yes"},
      {"VATPer", r.Provider.VATPer, "14"},        {"Currency", r.Provider.Currency, "ZAR"},
      {"QueltoProduct", r.Purchase.QueltoProduct, "10004"}, {"InvPay_Now", r.Provider.InvPay_Now, false},
      {"pSendInvoice", sr.pSendInvoice, false},   {"WH_ID", r.InvoiceSubmit.WH_ID, 0},
      {"RQType", int(r.RQType), 0},               {"Client_Found", r.Loyalty.Client_Found, false},
      {"fFileCleanup", session.fFileCleanup, true}, {"fShowUserMessage", session.fShowUserMessage, true},
      {"IsSignedIn", session.IsSignedIn(), false}, {"IP", session.getServerConnection_IP(), ""},
      {"Port", session.getServerConnection_Port(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual.toString(), c.expected.toString()) << c.field;
  // The numbers of the request types keep their places.
  EXPECT_EQ(int(tcFileUpload), 19);
  EXPECT_EQ(int(tcWarehouseList), 23);
  EXPECT_EQ(int(tc_Ofline), 40);
  EXPECT_EQ(int(tcTerminalTotals_App), 52);
  EXPECT_EQ(int(tmWelcomeMail), 9);
}

TEST_F(CloudSessionTest, ReplyFunctionsSplitTheCodeFromTheText) {
  const struct {
    QString reply;
    QString code;
    int codeInt;
    QString text;
    bool accepted;
  } cases[] = {
      {"-101;x", "-101", -101, "x", true},
      {"abc", "", 0, "abc", true},
      {"x;y;z", "x", 0, "y;z", true},
      {"", "", 0, "", true},
      {"-301;Please check your internet connection.", "-301", -301, "Please check your internet connection.", true},
      {"-201;Unable to authenticate User", "-201", -201, "Unable to authenticate User", false},
  };
  testsupport::ScopedDialogs dialogs;
  TManageConnection session("10004", "3.4.84.0");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    EXPECT_EQ(TManageConnection::getErrorCode(c.reply), c.code);
    EXPECT_EQ(TManageConnection::getErrorCode_Int(c.reply), c.codeInt);
    EXPECT_EQ(TManageConnection::MessageWithoutErrorCode(c.reply), c.text);
    if (!c.accepted) dialogs->ExpectMessage(c.text);
    EXPECT_EQ(session.ServerMessage(c.reply), c.accepted);
  }
  EXPECT_EQ(dialogs->Messages(), QStringList{"Unable to authenticate User"});
  // Without user messages the refusal is only reported.
  session.fShowUserMessage = false;
  EXPECT_FALSE(session.ServerMessage("-201;Unable to authenticate User"));
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

TEST_F(CloudSessionTest, SetUserKeyStoresTheSignedInKeyScrambledAndTheRememberedUser) {
  TManageConnection session("10004", "3.4.84.0");
  session.setUser("ann@example.com");
  const QString before = Read("settings", "set1");
  const struct {
    const char* why;
    QString given;
    QString key;  // fGuid afterwards
    bool stored;
  } cases[] = {
      {"blank", "  ", "", false},
      {"the account key", FromThread("k-1234"), "k-1234", true},
      {"the same text again", "k-1234", "k-1234", false},
      {"another key", FromThread("k-5678"), "k-5678", true},
  };
  QString stored = before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    session.set_UserKey(c.given);
    EXPECT_EQ(session.getPass(), c.key);
    if (c.stored) {
      EXPECT_NE(Read("settings", "set1"), stored);
      stored = Read("settings", "set1");
      EXPECT_EQ(UnscrambleText(stored, UserKeyScrambleKey()), c.key);
      EXPECT_FALSE(platform::IniFile(UserFile()).Text().contains(c.key)) << "never in the clear";
    } else {
      EXPECT_EQ(Read("settings", "set1"), stored);
    }
  }
  EXPECT_EQ(Read("user", "user1"), "ann@example.com") << "read1 is 1: the user is remembered";
  EXPECT_EQ(TManageConnection("10004", "3.4.84.0").getPass(), "k-5678");

  Write("user", "read1", "0");
  Write("user", "user1", "");
  session.setUser("bob@example.com");
  session.set_UserKey(FromThread("k-9"));
  EXPECT_EQ(Read("user", "user1"), "") << "not remembered";
}

TEST_F(CloudSessionTest, TheSignInCompletionStoresTheThreadsKeyExceptForANewRegistration) {
  TManageConnection session("10004", "3.4.84.0");
  const QString before = Read("settings", "set1");
  const auto finished = [&](const QString& user) {
    // A thread as it is after the opening step; it is never started here.
    auto thread = std::make_unique<TLoadThread>(RServerConnection{}, user, "k-1", session.fThreadType, "3.4.84.0", &session);
    thread->fUserKey = FromThread("k-1");
    return thread;
  };
  session.setUser("RegUser");
  session.UserSignedIn(finished("RegUser").get());
  EXPECT_EQ(Read("settings", "set1"), before);
  session.setUser("ann@example.com");
  session.UserSignedIn(finished("ann@example.com").get());
  EXPECT_EQ(UnscrambleText(Read("settings", "set1"), UserKeyScrambleKey()), "k-1");
  EXPECT_EQ(session.getPass(), "k-1");
}

TEST_F(CloudSessionTest, SignOutLeavesNoUsableKey) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
  {
    TManageConnection session("10004", "3.4.84.0");
    session.set_UserAndPass("ann@example.com", "");
    session.set_UserKey(FromThread("k-1234"));
    session.sign_Out();
    EXPECT_EQ(session.getUser(), "");
    EXPECT_NE(session.getPass(), "k-1234");
    EXPECT_EQ(session.getPass(),
              UnscrambleText("signedOut" + QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat), GeneralScrambleKey()));
  }
  const TManageConnection next("10004", "3.4.84.0");
  EXPECT_NE(next.getPass(), "k-1234");
  EXPECT_EQ(next.getPass(),
            UnscrambleText("signedOut" + QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat), GeneralScrambleKey()))
      << "what the sign-out stored, not a fresh GUID";
}

TEST_F(CloudSessionTest, ProviderIdZeroIsStoredAsNone) {
  TManageConnection session("10004", "3.4.84.0");
  const struct {
    int given, stored;
  } cases[] = {{42, 42}, {0, -1}, {-1, -1}, {7, 7}};
  for (const auto& c : cases) {
    session.setProviderID(c.given);
    EXPECT_EQ(Read("provider", "providerID"), QString::number(c.stored)) << c.given;
    EXPECT_EQ(session.get_ProviderID(), c.stored) << c.given;
  }
}

TEST_F(CloudSessionTest, FreeingTheSessionDeletesTheRequestFilesUnlessToldNotTo) {
  for (const bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "clean-up on" : "clean-up off");
    QStringList files;
    for (int i = 0; i < 10; ++i) {
      files << Home.Path(QStringLiteral("temp/file%1.csv").arg(i));
      Home.WriteFile(QStringLiteral("temp/file%1.csv").arg(i), "x");
    }
    Home.WriteFile("temp/ -kept.txt", "x");
    {
      TManageConnection session("10004", "3.4.84.0");
      session.fFileCleanup = cleanup;
      RDataRequest& r = session.fThreadType;
      r.SubmitRequest.pFile1 = files[0];
      r.SubmitRequest.pFile2 = files[1];
      r.SubmitRequest.pFile3 = files[2];
      r.SubmitRequest.pFile4 = files[3];
      r.SyncInfo.file_Name = files[4];
      r.InvoiceSubmit.fileToUpload1 = files[5];
      r.InvoiceSubmit.fileToUpload2 = files[6];
      r.InvoiceSubmit.fileToUpload3 = files[7];
      r.InvoiceSubmit.fileToUpload4 = files[8];
      r.InvoiceSubmit.fileName = files[9];
      r.SyncInfo.file_Name_CSV = Home.Path("temp/ -kept.txt");  // not a file of the request
    }
    for (const QString& f : files) EXPECT_EQ(QFile::exists(f), !cleanup) << f.toStdString();
    EXPECT_TRUE(QFile::exists(Home.Path("temp/ -kept.txt")));
  }
}

}  // namespace
