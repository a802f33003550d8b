#include "pos/core/GlobalSettingsFile.h"

#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "platform/TextFile.h"
#include "shared/DBConnectionModU.h"

namespace {

constexpr TCompanyKey kCompanyKeys[] = {
    {"cname", "COMPANY"},
    {"cvat", "VATREGNO"},
    {"creg", "COREGNO"},
    {"lic1", "LIQUORLICENSE"},
    {"lic2", "LIQUORLICENSE_2"},
    {"lic3", "LIQUORLICENSE_3"},
    {"cweb", "WEBADDRESS"},
    {"cemail", "EMAIL"},
    {"ccell", "CELL"},
    {"cvatreg", "VATREG"},
    {"cvatper", "VAT"},
    {"street", "PHYSICALADDRESS"},
    {"building", "BUILDING"},
    {"city", "CITYPH"},
    {"postalcode", "POSTALCODEPH"},
    {"tell", "TEL"},
    {"fax", "FAX"},
    {"ccost", "COST"},
};

// Field `n` (counted from 1), or nullptr when the line is shorter.
const QString* Field(const QStringList& fields, int n) { return n <= fields.size() ? &fields[n - 1] : nullptr; }

// The value bound for a company column.
QVariant CompanyValue(const QString& key, const QString& value) {
  if (key == "cvatreg")
    return value.compare("yes", Qt::CaseInsensitive) == 0 ? QStringLiteral("yes") : QStringLiteral("no");
  if (key == "cvatper") {
    if (value.isEmpty()) return platform::Currency().ToVariant();
    const auto rate = platform::Currency::Parse(value);
    if (!rate)
      throw platform::Exception("The global settings file gives a VAT percentage that is not a number: " + value);
    return rate->ToVariant();
  }
  return value;
}

}  // namespace

std::span<const TCompanyKey> GlobalCompanyKeys() { return kCompanyKeys; }

TGlobalSettings ParseGlobalSettings(const QStringList& lines, const QString& branchId) {
  TGlobalSettings out;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    line.remove('"');
    QStringList fields = line.trimmed().split(',');
    for (QString& f : fields) f = f.trimmed();
    const QString* branch = Field(fields, 1);
    const QString* kind = Field(fields, 3);
    if (!branch || !kind || *branch != branchId) continue;
    const auto skip = [&](const QString& reason) {
      out.Skipped << QStringLiteral("Global settings line %1 skipped: %2").arg(n + 1).arg(reason);
    };
    // A NUL or line break in a field would reach the registry file or the company row.
    const auto control = std::find_if(fields.cbegin(), fields.cend(), [](const QString& f) {
      return std::any_of(f.cbegin(), f.cend(), platform::IsControlChar);
    });
    if (control != fields.cend()) {
      skip(QStringLiteral("field %1 holds a control character").arg(control - fields.cbegin() + 1));
      continue;
    }
    const QString* section = Field(fields, 6);
    const QString* name = Field(fields, 7);
    const QString* value = Field(fields, 8);
    if (*kind == "company") {
      out.HasCompany = true;
      if (!name || !value) continue;
      const auto known = std::find_if(std::begin(kCompanyKeys), std::end(kCompanyKeys),
                                      [&](const TCompanyKey& k) { return *name == k.Key; });
      if (known == std::end(kCompanyKeys)) {
        out.Refused << "company " + *name;
        continue;
      }
      if (*name == "cvatper" && !value->isEmpty() && !platform::Currency::Parse(*value)) {
        skip("the VAT percentage \"" + *value + "\" is not a number");
        continue;
      }
      out.Company.insert(known->Key, *value);
    } else if (*kind == "settingbool" || *kind == "settingstring" || *kind == "settinginteger") {
      // A registry value needs a section and a name.
      if (!value || section->isEmpty() || name->isEmpty()) continue;
      // A file from outside must not switch off the log-in, a password prompt or anything else of the till's own.
      if (!HeadOfficeMaySet(*section, *name)) {
        out.Refused << *section + "\\" + *name;
        continue;
      }
      bool whole = true;
      if (*kind == "settinginteger") value->toInt(&whole, 10);
      if (!whole) {
        skip("the value \"" + *value + "\" of [" + *section + "] " + *name + " is not a whole number");
        continue;
      }
      out.Settings.push_back({*kind, *section, *name, *value});
    }
  }
  return out;
}

QStringList ReadGlobalSettingsLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw platform::Exception("Cannot read " + fileName + ": " + file.errorString());
  // A CR alone does not end a line: inside a value it makes the line one that is skipped.
  QStringList lines = platform::DecodeText(file.readAll()).Text.split('\n');
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

void ApplyGlobalRegistrySettings(const TGlobalSettings& settings, platform::Registry& registry) {
  for (const TGlobalSettings::Setting& s : settings.Settings) {
    if (s.Kind == "settingbool") {
      // "1" is true as the registry itself stores it, as are "true" and "yes".
      bool numeric = false;
      const int n = s.Value.toInt(&numeric, 10);
      const bool on = s.Value.compare("true", Qt::CaseInsensitive) == 0 ||
                      s.Value.compare("yes", Qt::CaseInsensitive) == 0 || (numeric && n != 0);
      registry.WriteBool(s.Section, s.Name, on);
    } else if (s.Kind == "settingstring") {
      registry.WriteString(s.Section, s.Name, s.Value);
    } else {
      bool ok = false;
      const int n = s.Value.toInt(&ok, 10);
      if (ok) registry.WriteInteger(s.Section, s.Name, n);
    }
  }
}

QString CompanyBranchId(TdmDBConnection& db) {
  QSqlQuery q = ExecSql(db.QueltoDBConnection.Db(), "select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
  if (!q.next()) return QStringLiteral("N\\A");
  return q.value(0).toString();
}

void WriteGlobalCompanyRow(TdmDBConnection& db, const TGlobalSettings& settings, const QString& programVersion) {
  if (!settings.HasCompany) return;
  // Only the keys the file carries are written: a file with some keys must not blank the others.
  QStringList columns;
  QVariantList values;
  for (const TCompanyKey& k : kCompanyKeys) {
    if (!settings.Company.contains(k.Key)) continue;
    columns << k.Column;
    values << CompanyValue(k.Key, settings.Company.value(k.Key));
  }

  const QSqlDatabase sql = db.QueltoDBConnection.Db();
  TFDTransaction& tx = db.MainTransaction;
  const bool mainWasActive = tx.Active();
  if (!mainWasActive) tx.StartTransaction();
  try {
    QSqlQuery found = ExecSql(sql, "select MYINFOID from YOURINFO where YOURKEY = 1");
    if (found.next()) {
      if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns) sets << c + " = ?";
        ExecSql(sql, "update YOURINFO set " + sets.join(", ") + " where YOURKEY = 1", values);
      }
    } else {
      TFDTable table("YOURINFO", &db.QueltoDBConnection);
      QStringList insertColumns{"MYINFOID", "YOURKEY", "DBVERSION", "VERSION"};
      QVariantList insertValues{db.GetNextGenValue(&table, false), 1, QStringLiteral("3.0.0.1"), programVersion};
      if (!settings.Company.contains("cname")) {
        insertColumns << "COMPANY";
        insertValues << QString(kPlaceholderCompanyName);
      }
      insertColumns << columns;
      insertValues << values;
      ExecSql(sql,
              "insert into YOURINFO (" + insertColumns.join(", ") + ") values (" +
                  QStringList(insertColumns.size(), "?").join(", ") + ")",
              insertValues);
    }
    // One row, the company's, commits alone.
    tx.Commit();
  } catch (...) {
    // Someone else's work in the main transaction stays pending; a transaction of our own ends here.
    if (!mainWasActive) {
      try {
        tx.Rollback();
      } catch (...) {
      }
    }
    throw;
  }
  // The program keeps its main transaction open.
  if (mainWasActive) tx.StartTransaction();
}
