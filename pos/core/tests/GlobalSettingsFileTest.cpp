// The global settings file: lines are cleaned, split at every comma and applied only for this branch;
// registry settings are written in their storage form; the main form reads its start-up settings again.
// The company-row tests are in SettingsStoreSchemaTest.cpp.
#include <gtest/gtest.h>

#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/GlobalSettingsFile.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/Mutator.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using GlobalSettingsParseTest = testsupport::ProgramFolderTest;

// Follows the settings file from raw lines to their effect. ParseGlobalSettings sorts the lines of
// one branch into settings, company values, refused names and skipped lines with a reason, and
// ApplyGlobalRegistrySettings writes the settings to the registry. The main form's
// Set_GlobalSetting does both for the branch in the company row, updates that row, logs what was
// left out and reads its own fields again. Many checks compare the whole registry file as text, so
// an extra key, another spelling or a changed order fails as well.
TEST_F(GlobalSettingsParseTest, OnlyThisBranchsCompleteLinesCount) {
  // A line has eight fields that count: branch first, kind third, section sixth, name seventh and
  // value eighth. The second, fourth and fifth have no effect here.
  const QStringList lines = {
      "\"WH-1\",\"x\",\"settingstring\",\"\",\"\",\"Invoice\",\"Header\",\"INVOICE\"",  // quoted fields
      "WH-2,x,settingstring,,,Invoice,Header,OTHER BRANCH",
      "wh-1,x,settingstring,,,Invoice,Header,CASE COUNTS",
      "  WH-1 , x , settingbool , , , CReg , RoundUp , yes  ",
      "WH-1,x,settingstring,,,Pole,Message,Welcome,extra field",
      "WH-1,x,settingstring,,,Statement,Clients,25, then 26",  // the comma splits the value
      "WH-1,x,SettingString,,,Slip,kitchen,kinds are lower case",
      "WH-1,x,settingstring,,,Slip,kitchen2",  // no value
      "WH-1,x,settingstring,,,,Header,no section",
      "",
      "WH-1",
      "WH-1,x,remark,,,Slip,kitchen3,unknown kind",
      "WH-1,x,company,,,,cemail,a@b.example",
      "WH-1,x,company,,,,cemail,shop@b.example",  // a later line replaces an earlier one
      "WH-1,x,company,,,,nickname,not a company key",
      "WH-1,x,company,,,,cname",  // no value: not kept, but the branch has company lines
  };
  // Four settings survive. The branch must match in case, so wh-1 is out; spaces around fields are
  // trimmed; a ninth field is ignored, which turns "25, then 26" into 25. A line without a section
  // or value is dropped, and so is one whose kind is unknown or not in lower case.
  const TGlobalSettings s = ParseGlobalSettings(lines, "WH-1");
  ASSERT_EQ(s.Settings.size(), 4);
  const QStringList expected[] = {{"settingstring", "Invoice", "Header", "INVOICE"},
                                  {"settingbool", "CReg", "RoundUp", "yes"},
                                  {"settingstring", "Pole", "Message", "Welcome"},
                                  {"settingstring", "Statement", "Clients", "25"}};
  for (int i = 0; i < 4; ++i) {
    const auto& got = s.Settings[i];
    EXPECT_EQ((QStringList{got.Kind, got.Section, got.Name, got.Value}), expected[i]) << i;
  }
  EXPECT_TRUE(s.HasCompany);
  // The cname line has no value and is not kept, yet like any company line of this branch it
  // counts for HasCompany.
  EXPECT_EQ(s.Company.keys(), QStringList{"cemail"});
  EXPECT_EQ(s.Company.value("cemail"), "shop@b.example");
  // Only a known kind with a name that may not be set is reported as refused; the unknown kind
  // "remark" is passed over without an entry.
  EXPECT_EQ(s.Refused, QStringList{"company nickname"});

  EXPECT_FALSE(ParseGlobalSettings({"WH-1,x,settingbool,,,CReg,RoundUp,yes"}, "WH-1").HasCompany);
  EXPECT_TRUE(ParseGlobalSettings(lines, "WH-9").Settings.isEmpty());
}

TEST_F(GlobalSettingsParseTest, RegistrySettingsAreWrittenInTheirStorageForm) {
  platform::Registry reg(Home.RegistryFile());
  // Gives the two faulty SlipNumber lines something to spoil: 40 must still stand after both are
  // skipped.
  reg.WriteInteger("Slip", "SlipNumber", 40);
  // For a bool, yes, true and 1 in any case are stored as 1 and the other words here, even "on",
  // as 0. Integers may be negative but must be whole.
  const TGlobalSettings s = ParseGlobalSettings(
      {
          "B,x,settingbool,,,CReg,Round,Yes",
          "B,x,settingbool,,,CReg,RoundUp,TRUE",
          "B,x,settingbool,,,CReg,Client,1",  // as the registry stores true
          "B,x,settingbool,,,CReg,UseOrders,no",
          "B,x,settingbool,,,CReg,InvCheck,0",
          "B,x,settingbool,,,CReg,MiscSales,on",
          "B,x,settingstring,,,Invoice,Header,TAX INVOICE 2",
          "B,x,settinginteger,,,Slip,SlipNoToPrint,-12",
          "B,x,settinginteger,,,Slip,SlipNumber,4.5",  // not a whole number: skipped
          "B,x,settinginteger,,,Slip,SlipNumber,many",
          "B,x,settingstring,,,creg,round,written twice",
      },
      "B");
  ApplyGlobalRegistrySettings(s, reg);
  // Slip comes first because the seeded value created it; later sections follow in the order of
  // their first write. The last line found CReg and Round despite its lower case and replaced the
  // value in place, so the first spelling stays.
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"),
            "[Slip]\nSlipNumber=40\nSlipNoToPrint=-12\n"
            "[CReg]\nRound=written twice\nRoundUp=1\nClient=1\nUseOrders=0\nInvCheck=0\nMiscSales=0\n"
            "[Invoice]\nHeader=TAX INVOICE 2\n");
}

// The parts that need only the company row's branch identifier (WAREHOUSE_SYNC_ID).
class GlobalSettingsApplyTest : public testsupport::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The branch is stored before any test can apply a file, since without one Set_GlobalSetting
    // does nothing.
    SetBranch("WH-1");
    fForm = std::make_unique<TMainForm>();
  }
  // The form is freed while the store database is still up.
  void TearDown() override {
    fForm.reset();
    StoreDbTest::TearDown();
  }
  // Takes a QVariant so that a test can store a true null as well as a text.
  void SetBranch(const QVariant& id) {
    ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1", {id});
  }
  TMainForm& Form() { return *fForm; }
  QString Config() const { return Home.Path("files/settings.config"); }

 private:
  std::unique_ptr<TMainForm> fForm;
};

TEST_F(GlobalSettingsApplyTest, NoFileOrNoBranchChangesNothing) {
  EXPECT_FALSE(Form().Set_GlobalSetting(Config()));
  // The line's branch field is empty, so it would match a till without a branch if empty were
  // taken for a valid branch.
  Home.WriteFile("files/settings.config", ",x,settingbool,,,CReg,RoundUp,yes\n");
  // Covers both ways a branch can be missing in the company row: an empty text and a null.
  for (const QVariant& none : {QVariant(QString("")), QVariant(QMetaType::fromType<QString>())}) {
    SetBranch(none);
    EXPECT_FALSE(Form().Set_GlobalSetting(Config()));
  }
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), "");
}

TEST_F(GlobalSettingsApplyTest, OtherBranchesLinesChangeNothingButTheFieldsAreReadAgain) {
  platform::Registry reg;
  // Written after SetUp has built the form, so the form can show these values below only by
  // reading the registry again.
  reg.WriteInteger("Slip", "SlipNumber", 7);
  reg.WriteBool("TillMode", "IsTillMode", false);
  reg.WriteString("TillMode", "frames", "yes");
  const QString before = Home.ReadFile("registry/CR.ini");
  Home.WriteFile("files/settings.config",
                 "WH-2,x,settingbool,,,CReg,ShowKeyPad,yes\r\nWH-2,x,company,,,,cname,Other\r\n");
  // True means the file was there and the branch known, not that a line applied.
  EXPECT_TRUE(Form().Set_GlobalSetting(Config()));
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), before);
  EXPECT_EQ(Form().SlipNumber, 7);
  EXPECT_FALSE(Form().FlagForTilMode);
  EXPECT_EQ(Form().Frames, "yes");
  EXPECT_FALSE(Form().ShowKeyPad);
  EXPECT_TRUE(Form().ShowScanBarcode) << "a value not stored reads as its default";
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select COMPANY from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(q.next());
  EXPECT_NE(q.value(0).toString(), "Other");
}

TEST_F(GlobalSettingsApplyTest, ThisBranchsSettingsReachTheRegistryAndTheMainForm) {
  // The file is written with a capital S and asked for in lower case, so on a case-sensitive file
  // system the name must be matched without regard to case.
  Home.WriteFile("files/Settings.config",
                 "\"WH-1\",\"1\",\"settingbool\",\"\",\"\",\"CReg\",\"ShowKeyPad\",\"Yes\"\n"
                 "WH-1,2,settingbool,,,CReg,BtnInterfaceImage,1\n"
                 "WH-1,3,settinginteger,,,Slip,SlipNumber,120\n"
                 "WH-1,4,settingstring,,,TillMode,frames,yes\n"
                 "WH-1,5,settingbool,,,Slip,ShowScanBarcode,false\n"
                 "WH-2,6,settingbool,,,Slip,AskNumber,yes\n");
  // Set to the opposite of what the file says, so a true below has to come from the file.
  Form().BtnInterfaceImage = false;
  EXPECT_TRUE(Form().Set_GlobalSetting(Home.Path("files/settings.config")));
  // Whatever the spelling in the file, the bools are stored as 1 or 0, and the line for WH-2
  // leaves no trace.
  EXPECT_EQ(
      Home.ReadFile("registry/CR.ini"),
      "[CReg]\nShowKeyPad=1\nBtnInterfaceImage=1\n[Slip]\nSlipNumber=120\nShowScanBarcode=0\n[TillMode]\nframes=yes\n");
  EXPECT_TRUE(Form().ShowKeyPad);
  EXPECT_TRUE(Form().BtnInterfaceImage);
  EXPECT_EQ(Form().SlipNumber, 120);
  EXPECT_EQ(Form().Frames, "yes");
  EXPECT_FALSE(Form().ShowScanBarcode);
  EXPECT_FALSE(Form().Ask_Flag);
}

// A file from outside may set only what a head office may set: the log-in, the single copy, the client
// terminal, password prompts and anything unlisted stay as the till has them. Each refused line is logged
// once, by name and never by value, and the other lines still apply.
TEST_F(GlobalSettingsApplyTest, LinesForTheTillsOwnSettingsAreRefusedAndLogged) {
  // Both values are the opposite of what the file asks for, so a line that slipped through would
  // show as a change.
  platform::Registry reg;
  reg.WriteBool("General", "LogIn", true);
  reg.WriteBool("CReg", "AskForPass", false);
  // One table serves twice: its lines make up the file, and its second column gives the log
  // expected from it, in the same order.
  const struct {
    const char* line;
    const char* refused;  // what the log names; nullptr when the line applies
  } lines[] = {
      {"WH-1,1,settingbool,,,General,LogIn,no", "General\\LogIn"},
      {"WH-1,2,settingbool,,,General,Multiple,yes", "General\\Multiple"},
      {"WH-1,3,settingbool,,,CReg,ClientTerminal,yes", "CReg\\ClientTerminal"},
      {"WH-1,4,settingbool,,,creg,askforpass,yes", "creg\\askforpass"},
      {"WH-1,5,settingbool,,,CDraw,TillUserCheckPass,no", "CDraw\\TillUserCheckPass"},
      {"WH-1,6,settingstring,,,CDraw,USBDriver,/tmp/evil.so", "CDraw\\USBDriver"},
      {"WH-1,7,settingstring,,,Secret,Token,s3cr3t-value", "Secret\\Token"},
      {"WH-1,8,company,,,,WAREHOUSE_SYNC_ID,WH-9", "company WAREHOUSE_SYNC_ID"},
      {"WH-1,9,settingstring,,,Invoice,Header,GROUP INVOICE", nullptr},
      {"WH-1,10,settingbool,,,TillMode,Startup,yes", nullptr},
      {"WH-1,11,company,,,,cemail,shop@b.example", nullptr},
  };
  QString text;
  for (const auto& l : lines) text += QString(l.line) + "\n";
  Home.WriteFile("files/settings.config", text);
  EXPECT_TRUE(Form().Set_GlobalSetting(Config()));

  // A second registry object reads the values back, so they do not come from the one used for
  // seeding.
  platform::Registry after;
  // The default is false, so true proves that the stored value is still there and was not removed.
  EXPECT_TRUE(after.ReadBool("General", "LogIn", false));
  EXPECT_FALSE(after.ReadBool("General", "Multiple", false));
  EXPECT_FALSE(after.ReadBool("CReg", "ClientTerminal", false));
  EXPECT_FALSE(after.ReadBool("CReg", "AskForPass", false));
  // Getting the default back shows that the key was never written, not just left empty.
  EXPECT_EQ(after.ReadString("CDraw", "USBDriver", "unset"), "unset");
  EXPECT_EQ(after.ReadString("Invoice", "Header", ""), "GROUP INVOICE");
  // The TillMode line is on the permitted list, and the form took it over when it read its
  // settings again.
  EXPECT_TRUE(Form().start_POS);
  QSqlQuery company =
      ExecSql(Db->QueltoDBConnection.Db(), "select EMAIL, WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(company.next());
  EXPECT_EQ(company.value(0).toString(), "shop@b.example");
  // Had the file been able to change this, the till would have taken the lines of another branch
  // from then on.
  EXPECT_EQ(company.value(1).toString(), "WH-1");

  // A separate connection sees only committed rows, so the log entries must have been committed by
  // the time Set_GlobalSetting returned.
  TFDConnection reader("reader");
  reader.Database = DbPath;
  reader.Open();
  QStringList logged;
  QSqlQuery log = ExecSql(reader.Db(),
                          "select ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE from E_REPORT "
                          "where ERRORLOG = 'Global Setting Refused' order by ERP_ID");
  while (log.next()) {
    EXPECT_EQ(log.value(0).toString(), "settings.config");
    EXPECT_TRUE(log.value(2).toString().isEmpty()) << "values are never logged";
    logged << log.value(1).toString();
  }
  QStringList expected;
  for (const auto& l : lines)
    if (l.refused) expected << l.refused;
  // Comparing the lists proves order and number too: one entry for each refused line and none for
  // the lines that applied. Names are logged as the file spells them, hence "creg\askforpass".
  EXPECT_EQ(logged, expected);
}

// A line the registry refuses or that holds a control character is skipped and logged; the lines after it
// and the company row still apply.
TEST_F(GlobalSettingsApplyTest, LinesThatCannotBeAppliedAreSkippedAndLogged) {
  // The zero character is joined in as a QChar because inside the literal it would end the C
  // string and cut off the later lines.
  Home.WriteFile("files/settings.config",
                 QString("WH-1,1,settingbool,,,CReg,ShowKeyPad,yes\n"
                         "WH-1,2,settingstring,,,Slip,a=b,1\n"
                         "WH-1,3,settingstring,,,Slip,;note,1\n"
                         "WH-1,4,settingstring,,,Slip,#hidden,1\n"
                         "WH-1,5,settingstring,,,Slip,[odd,1\n"
                         "WH-1,6,settingstring,,,Invoice,Header,one\rtwo\n"
                         "WH-1,7,settingstring,,,Invoice,Footer,nul") +
                     QChar(0) +
                     "inside\n"
                     "WH-1,8,settinginteger,,,Slip,SlipNumber,many\n"
                     "WH-1,9,settinginteger,,,Slip,SlipNumber,120\n"
                     "WH-2,10,settingstring,,,Slip,a=b,another branch's line is not ours to log\n"
                     "WH-1,11,company,,,,cname,Later Market\n");
  ASSERT_TRUE(Form().Set_GlobalSetting(Config()));
  // Neither Invoice line left even an empty section, and the good SlipNumber after the bad one was
  // still written.
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), "[CReg]\nShowKeyPad=1\n[Slip]\nSlipNumber=120\n");
  EXPECT_TRUE(Form().ShowKeyPad);
  EXPECT_EQ(Form().SlipNumber, 120);
  QSqlQuery company = ExecSql(Db->QueltoDBConnection.Db(), "select COMPANY from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(company.next());
  EXPECT_EQ(company.value(0).toString(), "Later Market");

  QStringList logged;
  QSqlQuery log = ExecSql(Db->QueltoDBConnection.Db(),
                          "select ERRORLOG from E_REPORT where ERP_METHOD = 'Set_GlobalSetting' order by ERP_ID");
  while (log.next()) logged << log.value(0).toString();
  const char* expected[] = {"line 6 skipped: field 8", "line 7 skipped: field 8", "line 8 skipped: the value \"many\""};
  // Must stop the test on a mismatch, as the loop below indexes both lists by the same number.
  ASSERT_EQ(logged.size(), qsizetype(std::size(expected))) << logged.join(" | ").toStdString();
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_TRUE(logged[i].contains(expected[i])) << logged[i].toStdString() << " / " << expected[i];
  // Names the registry file cannot hold are no head-office settings: refused before they reach it.
  QStringList refused;
  QSqlQuery refusals = ExecSql(Db->QueltoDBConnection.Db(),
                               "select ERP_OLDVALUE from E_REPORT where ERRORLOG = 'Global Setting Refused' "
                               "order by ERP_ID");
  while (refusals.next()) refused << refusals.value(0).toString();
  // One a=b entry, although two lines carry that name: the second belongs to WH-2 and is not
  // logged here.
  EXPECT_EQ(refused, (QStringList{"Slip\\a=b", "Slip\\;note", "Slip\\#hidden", "Slip\\[odd"}));
}

// Mutated lines of this branch: each is skipped with its reason or kept, and a kept setting is written to
// the registry or refused with the registry file as it was.
TEST_F(GlobalSettingsParseTest, MutatedLinesApplyOrAreSkippedWithoutAChange) {
  // Mixes quoted and plain fields, both line endings, the three setting kinds and a numeric
  // company value, so that mutations reach each of these paths.
  const QByteArray base =
      "WH-1,1,settingbool,,,CReg,ShowKeyPad,yes\n"
      "\"WH-1\",\"2\",\"settingstring\",\"\",\"\",\"Invoice\",\"Header\",\"TAX INVOICE\"\r\n"
      "WH-1,3,settinginteger,,,Slip,SlipNumber,120\n"
      "WH-1,4,company,,,,cvatper,15\n"
      "WH-1,5,company,,,,cname,Moon Market\n";
  platform::Registry reg(Home.RegistryFile());
  // The fixed seed gives the same 3000 inputs on each run, so an input number in a failure message
  // can be found again.
  testsupport::Mutator mutator(2102);
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = mutator.Mutate(base);
    // Runs only when an assertion fails, which saves encoding every input. Hex keeps control bytes
    // readable in the message.
    const auto where = [&] { return "input " + std::to_string(i) + ": " + input.toHex().toStdString(); };
    // Splitting at the line feed alone leaves the carriage return on the second line for the
    // parser to clean off.
    const TGlobalSettings parsed = ParseGlobalSettings(QString::fromUtf8(input).split('\n'), "WH-1");
    for (const QString& reason : parsed.Skipped) {
      ASSERT_TRUE(reason.startsWith("Global settings line")) << reason.toStdString();
    }
    // A rate that was kept must be readable as an amount, since it is meant for the company row;
    // an empty one is let through.
    if (parsed.Company.contains("cvatper") && !parsed.Company.value("cvatper").isEmpty()) {
      ASSERT_TRUE(platform::Currency::Parse(parsed.Company.value("cvatper")).has_value()) << where();
    }
    // The inputs 0, 20, 40 and so on up to 2980 are applied, 150 in all.
    if (i % 20 != 0) continue;  // each registry write goes to the disk: a twentieth of the inputs is applied
    for (const TGlobalSettings::Setting& setting : parsed.Settings) {
      // Applies one setting at a time, so a refusal can be tied to the setting that caused it.
      TGlobalSettings one;
      one.Settings = {setting};
      // Taken anew for each setting, because the ones before it may have changed the file.
      const QByteArray before = Home.ReadBytes("registry/CR.ini");
      try {
        ApplyGlobalRegistrySettings(one, reg);
        // If nothing was thrown, the value has to exist: a setting that passed the parser may not
        // be dropped in silence.
        ASSERT_TRUE(reg.ValueExists(setting.Section, setting.Name)) << where();
      } catch (const platform::IniError& e) {
        // A refused write must leave the file byte for byte as it was. An exception of another
        // type is not caught here and fails the test.
        ASSERT_EQ(Home.ReadBytes("registry/CR.ini"), before) << e.what() << "; " << where();
      }
    }
  }
}

}  // namespace
