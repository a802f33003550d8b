#pragma once
// The global settings file "files/settings.config" that the cloud service delivers to every terminal of a
// store group. Each line is meant for one branch (its first field, the branch's WAREHOUSE_SYNC_ID) and
// carries either a company detail or a registry setting:
//   branch, -, kind, -, -, section, name or company key, value
// Double quotes are dropped and every comma separates (a value cannot hold a comma). Kinds: "company",
// "settingbool", "settingstring", "settinginteger". Lines too short to hold what their kind needs are
// skipped. Only the company keys below and the registry values a head office may set
// (HeadOfficeMaySet) are taken; a line for anything else is refused. A line of the branch that cannot be
// applied (a control character in a field, a number that is none) is skipped with its reason in Skipped.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <span>

class TdmDBConnection;

namespace platform {
class Registry;
}

// What the file holds for one branch.
struct TGlobalSettings {
  struct Setting {
    QString Kind;  // "settingbool", "settingstring" or "settinginteger"
    QString Section;
    QString Name;
    QString Value;
  };
  QList<Setting> Settings;  // in file order
  bool HasCompany = false;  // the branch has company lines (known keys or not)
  // Company keys present in the file ("cname", ...), the last line of a key winning.
  QMap<QString, QString> Company;
  // What the refused lines name ("CReg\\AskForPass", "company key"), in file order; never their values.
  QStringList Refused;
  // Lines of the branch that were skipped, each with its number and reason, for the log.
  QStringList Skipped;
};

// A company key of the file and the YOURINFO column it sets.
struct TCompanyKey {
  const char* Key;
  const char* Column;
};
std::span<const TCompanyKey> GlobalCompanyKeys();

// The company name a new company row gets when the file names none.
inline constexpr const char* kPlaceholderCompanyName = "Market By the Moon";

// The lines of `lines` meant for `branchId` (compared exactly).
TGlobalSettings ParseGlobalSettings(const QStringList& lines, const QString& branchId);
// Reads the file's lines (UTF-8, or UTF-16 or ANSI as platform::DecodeText recognises them);
// platform::Exception when it exists but cannot be read.
QStringList ReadGlobalSettingsLines(const QString& fileName);

// Writes the registry settings in file order. A "settingbool" is true for "true" or "yes" (any case) and
// for a whole number other than 0, as the registry reads a Boolean; a "settinginteger" that is no whole
// number is skipped.
void ApplyGlobalRegistrySettings(const TGlobalSettings& settings, platform::Registry& registry);

// Writes the company keys present in the file to the company row (YourKey 1), leaving the other columns
// as they are; creates the row when it is missing. Commits. Database errors throw, with the row unchanged.
void WriteGlobalCompanyRow(TdmDBConnection& db, const TGlobalSettings& settings, const QString& programVersion);

// The branch identifier of this store: the company row's WAREHOUSE_SYNC_ID, or "N\A" when there is no
// company row (the not-found text of the main form's company look-ups).
QString CompanyBranchId(TdmDBConnection& db);
