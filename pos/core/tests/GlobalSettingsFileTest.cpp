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

TEST_F(GlobalSettingsParseTest, OnlyThisBranchsCompleteLinesCount) {
  const QStringList lines = {
      "\"WH-1\",\"x\",\"settingstring\",\"\",\"\",\"Invoice\",\"Header\",\"INVOICE\"",  // quoted fields
      "WH-2,x,settingstring,,,Invoice,Header,OTHER BRANCH",
      "wh-1,x,settingstring,,,Invoice,Header,CASE COUNTS",
      "  WH-1 , x , settingbool , , , CReg , RoundUp , yes  ",
      "WH-1,x,settingstring,,,Slip,oki,Laser,extra field",
      "WH-1,x,settingstring,,,Slip,thermal,EPSON, TM-T20",  // the comma splits the value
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
  const TGlobalSettings s = ParseGlobalSettings(lines, "WH-1");
  ASSERT_EQ(s.Settings.size(), 4);
  const QStringList expected[] = {{"settingstring", "Invoice", "Header", "INVOICE"},
                                  {"settingbool", "CReg", "RoundUp", "yes"},
                                  {"settingstring", "Slip", "oki", "Laser"},
                                  {"settingstring", "Slip", "thermal", "EPSON"}};
  for (int i = 0; i < 4; ++i) {
    const auto& got = s.Settings[i];
    EXPECT_EQ((QStringList{got.Kind, got.Section, got.Name, got.Value}), expected[i]) << i;
  }
  EXPECT_TRUE(s.HasCompany);
  EXPECT_EQ(s.Company.keys(), QStringList{"cemail"});
  EXPECT_EQ(s.Company.value("cemail"), "shop@b.example");

  EXPECT_FALSE(ParseGlobalSettings({"WH-1,x,settingbool,,,CReg,RoundUp,yes"}, "WH-1").HasCompany);
  EXPECT_TRUE(ParseGlobalSettings(lines, "WH-9").Settings.isEmpty());
}

TEST_F(GlobalSettingsParseTest, RegistrySettingsAreWrittenInTheirStorageForm) {
  platform::Registry reg(Home.RegistryFile());
  reg.WriteInteger("Slip", "SlipNumber", 40);
  const TGlobalSettings s = ParseGlobalSettings(
      {
          "B,x,settingbool,,,CReg,A,Yes",
          "B,x,settingbool,,,CReg,B,TRUE",
          "B,x,settingbool,,,CReg,C,1",  // as the registry stores true
          "B,x,settingbool,,,CReg,D,no",
          "B,x,settingbool,,,CReg,E,0",
          "B,x,settingbool,,,CReg,F,on",
          "B,x,settingstring,,,Invoice,Header,TAX INVOICE 2",
          "B,x,settinginteger,,,Slip,TableNumber,-12",
          "B,x,settinginteger,,,Slip,SlipNumber,4.5",  // not a whole number: skipped
          "B,x,settinginteger,,,Slip,SlipNumber,many",
          "B,x,settingstring,,,creg,a,written twice",
      },
      "B");
  ApplyGlobalRegistrySettings(s, reg);
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"),
            "[Slip]\nSlipNumber=40\nTableNumber=-12\n"
            "[CReg]\nA=written twice\nB=1\nC=1\nD=0\nE=0\nF=0\n"
            "[Invoice]\nHeader=TAX INVOICE 2\n");
}

// The parts that need only the company row's branch identifier (WAREHOUSE_SYNC_ID).
class GlobalSettingsApplyTest : public testsupport::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    SetBranch("WH-1");
    fForm = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    fForm.reset();
    StoreDbTest::TearDown();
  }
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
  Home.WriteFile("files/settings.config", ",x,settingbool,,,CReg,RoundUp,yes\n");
  for (const QVariant& none : {QVariant(QString("")), QVariant(QMetaType::fromType<QString>())}) {
    SetBranch(none);
    EXPECT_FALSE(Form().Set_GlobalSetting(Config()));
  }
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), "");
}

TEST_F(GlobalSettingsApplyTest, OtherBranchesLinesChangeNothingButTheFieldsAreReadAgain) {
  platform::Registry reg;
  reg.WriteInteger("Slip", "SlipNumber", 7);
  reg.WriteBool("TillMode", "IsTillMode", false);
  reg.WriteString("TillMode", "frames", "yes");
  const QString before = Home.ReadFile("registry/CR.ini");
  Home.WriteFile("files/settings.config",
                 "WH-2,x,settingbool,,,CReg,ShowKeyPad,yes\r\nWH-2,x,company,,,,cname,Other\r\n");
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
  Home.WriteFile("files/Settings.config",
                 "\"WH-1\",\"1\",\"settingbool\",\"\",\"\",\"CReg\",\"ShowKeyPad\",\"Yes\"\n"
                 "WH-1,2,settingbool,,,CReg,UseFingerPrint,1\n"
                 "WH-1,3,settinginteger,,,Slip,SlipNumber,120\n"
                 "WH-1,4,settingstring,,,TillMode,frames,yes\n"
                 "WH-1,5,settingbool,,,Slip,ShowScanBarcode,false\n"
                 "WH-2,6,settingbool,,,Slip,AskNumber,yes\n");
  Form().UseFingerPrint = false;
  EXPECT_TRUE(Form().Set_GlobalSetting(Home.Path("files/settings.config")));
  EXPECT_EQ(
      Home.ReadFile("registry/CR.ini"),
      "[CReg]\nShowKeyPad=1\nUseFingerPrint=1\n[Slip]\nSlipNumber=120\nShowScanBarcode=0\n[TillMode]\nframes=yes\n");
  EXPECT_TRUE(Form().ShowKeyPad);
  EXPECT_TRUE(Form().UseFingerPrint);
  EXPECT_EQ(Form().SlipNumber, 120);
  EXPECT_EQ(Form().Frames, "yes");
  EXPECT_FALSE(Form().ShowScanBarcode);
  EXPECT_FALSE(Form().Ask_Flag);
}

// A line the registry refuses or that holds a control character is skipped and logged; the lines after it
// and the company row still apply.
TEST_F(GlobalSettingsApplyTest, LinesThatCannotBeAppliedAreSkippedAndLogged) {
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
  const char* expected[] = {"line 6 skipped: field 8", "line 7 skipped: field 8", "line 8 skipped: the value \"many\"",
                            "[Slip] a=b", "[Slip] ;note", "[Slip] #hidden", "[Slip] [odd"};
  ASSERT_EQ(logged.size(), qsizetype(std::size(expected))) << logged.join(" | ").toStdString();
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_TRUE(logged[i].contains(expected[i])) << logged[i].toStdString() << " / " << expected[i];
}

// Mutated lines of this branch: each is skipped with its reason or kept, and a kept setting is written to
// the registry or refused with the registry file as it was.
TEST_F(GlobalSettingsParseTest, MutatedLinesApplyOrAreSkippedWithoutAChange) {
  const QByteArray base =
      "WH-1,1,settingbool,,,CReg,ShowKeyPad,yes\n"
      "\"WH-1\",\"2\",\"settingstring\",\"\",\"\",\"Invoice\",\"Header\",\"TAX INVOICE\"\r\n"
      "WH-1,3,settinginteger,,,Slip,SlipNumber,120\n"
      "WH-1,4,company,,,,cvatper,15\n"
      "WH-1,5,company,,,,cname,Moon Market\n";
  platform::Registry reg(Home.RegistryFile());
  testsupport::Mutator mutator(2102);
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = mutator.Mutate(base);
    const auto where = [&] { return "input " + std::to_string(i) + ": " + input.toHex().toStdString(); };
    const TGlobalSettings parsed = ParseGlobalSettings(QString::fromUtf8(input).split('\n'), "WH-1");
    for (const QString& reason : parsed.Skipped) {
      ASSERT_TRUE(reason.startsWith("Global settings line")) << reason.toStdString();
    }
    if (parsed.Company.contains("cvatper") && !parsed.Company.value("cvatper").isEmpty()) {
      ASSERT_TRUE(platform::Currency::Parse(parsed.Company.value("cvatper")).has_value()) << where();
    }
    if (i % 20 != 0) continue;  // each registry write goes to the disk: a twentieth of the inputs is applied
    for (const TGlobalSettings::Setting& setting : parsed.Settings) {
      TGlobalSettings one;
      one.Settings = {setting};
      const QByteArray before = Home.ReadBytes("registry/CR.ini");
      try {
        ApplyGlobalRegistrySettings(one, reg);
        ASSERT_TRUE(reg.ValueExists(setting.Section, setting.Name)) << where();
      } catch (const platform::IniError& e) {
        ASSERT_EQ(Home.ReadBytes("registry/CR.ini"), before) << e.what() << "; " << where();
      }
    }
  }
}

}  // namespace
