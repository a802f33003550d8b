/*
 * Checks the settings store kept in one text file, with section and value names matched without
 * regard to case. Instances opened on the same file share nothing but that file, so a read has to
 * notice what another instance saved, and a write has to keep it. The last tests cover the choice
 * of the default file and writes from several threads through one instance.
 */
#include "platform/Registry.h"

#include <QtCore/QDir>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "testsupport/TestEnv.h"

using platform::Registry;

namespace {

using RegistryTest = testsupport::ProgramFolderTest;

TEST_F(RegistryTest, InstancesOnOneFileSeeEachOthersWrites) {
  Registry pos(Home.RegistryFile());
  Registry backOffice(Home.RegistryFile());
  EXPECT_EQ(pos.ReadString("CReg", "Till", "none"), "none");

  // The first write fixes the spelling: later writes to till change the value, yet the section
  // still lists TILL.
  backOffice.WriteString("Creg", "TILL", "1");
  EXPECT_EQ(pos.ReadString("CReg", "Till", "none"), "1");
  // Saves of the same size in quick succession (within one tick of the file clock) must each be seen.
  for (int i = 2; i < 40; ++i) {
    // The last digit alone keeps each save the same length while differing from the one before (9,
    // then 0 for i = 10), so file size cannot reveal the change.
    const QString value = QString::number(i % 10);
    backOffice.WriteString("CREG", "till", value);
    ASSERT_EQ(pos.ReadString("creg", "Till", "none"), value) << "save " << i;
  }

  // A write of one instance does not lose what the other wrote meanwhile.
  pos.WriteString("CReg", "Shop", "5");
  EXPECT_EQ(backOffice.ReadSection("creg"), QStringList({"TILL", "Shop"}));

  backOffice.DeleteValue("creg", "till");
  EXPECT_FALSE(pos.ValueExists("CReg", "Till"));
  QFile::remove(Home.RegistryFile());
  EXPECT_FALSE(pos.SectionExists("CReg")) << "a removed file reads as empty";
}

TEST_F(RegistryTest, BooleansAndNumbersAreStoredAsText) {
  Registry reg(Home.RegistryFile());
  reg.WriteBool("CReg", "Kiosk", true);
  reg.WriteBool("CReg", "Training", false);
  reg.WriteInteger("CReg", "Till", -3);
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), "[CReg]\nKiosk=1\nTraining=0\nTill=-3\n");
  EXPECT_TRUE(reg.ReadBool("creg", "kiosk", false));
  EXPECT_FALSE(reg.ReadBool("creg", "training", true));
  EXPECT_EQ(reg.ReadInteger("creg", "till", 0), -3);

  reg.EraseSection("creg");
  EXPECT_FALSE(reg.SectionExists("CReg"));
}

TEST_F(RegistryTest, DefaultFileNameFollowsTheEnvironment) {
  EXPECT_EQ(Registry::DefaultFileName(), Home.RegistryFile());
  EXPECT_EQ(Registry().FileName(), Home.RegistryFile());

  // A null result means the variable was not set, which differs from set but empty; at the end it
  // is put back only if it had been set.
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qunsetenv("QUELTO_REGISTRY");  // the fixture puts it back
  qputenv("XDG_CONFIG_HOME", Home.Path("config").toUtf8());
  // With its own variable gone, the name falls back to the configuration folder, and without that
  // to .config in the home folder.
  EXPECT_EQ(Registry::DefaultFileName(), Home.Path("config/Quelto/CR.ini"));
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Registry::DefaultFileName(), QDir::homePath() + "/.config/Quelto/CR.ini");
  if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(RegistryTest, WritesFromSeveralThreadsAreAllKept) {
  Registry reg(Home.RegistryFile());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&reg, t] {
      for (int i = 0; i < 20; ++i) {
        reg.WriteInteger("CReg", QString("T%1_%2").arg(t).arg(i), i);
        reg.ReadInteger("CReg", "T0_0", 0);
      }
    });
  for (auto& thread : threads) thread.join();
  // Four threads write 20 distinct names each, so a single lost update leaves fewer than 80. A new
  // instance counts them from the file, not from the memory of the one that wrote.
  EXPECT_EQ(Registry(Home.RegistryFile()).ReadSection("CReg").size(), 80);
}

}  // namespace
