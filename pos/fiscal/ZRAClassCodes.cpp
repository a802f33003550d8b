#include "pos/fiscal/ZRAClassCodes.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace zra {

const char* const kClassFileHeader = "itemClsCd,itemClsNm,itemClsLvl,taxTyCd,mjrTgYn,mjrTgYn,useYn";
const char* const kClassLoadLogName = "ClassCodeResponse.csv";

namespace {

const char* const kInsertClass =
    "insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE) values (-1, ?, ?, ?)";

// Thrown inside the load's unit to undo it when no line could be stored.
class ENothingLoaded : public platform::Exception {
public:
  ENothingLoaded() : platform::Exception(QStringLiteral("No class code could be loaded")) {}
};

// One log line holds one message: database messages carry line breaks.
QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  return text.trimmed();
}

void WriteLog(const QString& pPath, const QStringList& pLines) { platform::WriteCsvFile(pPath, pLines); }

}  // namespace

QString ClassFileName(const QDateTime& pAt) {
  return QStringLiteral("ZRA_Classification_") + pAt.toString(QStringLiteral("ddMMyyyyhhmmss")) +
         QStringLiteral(".csv");
}

QString WriteClassFile(const TClassCodes& pCodes, const QString& pFolder, const QDateTime& pAt) {
  QStringList lines{QString::fromLatin1(kClassFileHeader)};
  for (const R_ZRA_ClassCodes& c : pCodes)
    lines << QStringList{c.itemClsCd, c.itemClsNm, c.itemClsLvl, c.taxTyCd, c.mjrTgYn, c.mjrTgYn, c.useYn}.join(u',');
  QDir().mkpath(pFolder);
  const QString path = QDir(pFolder).filePath(ClassFileName(pAt));
  platform::WriteCsvFile(path, lines);
  return path;
}

RClassLoadResult LoadClassCodes(const QString& pFileName, const analysis::TImportProgress& pProgress) {
  // Read first: a file that cannot be read changes nothing.
  const QList<platform::CsvRecord> lines = platform::ReadCsvFile(pFileName);
  const QFileInfo info(pFileName);
  RClassLoadResult result;
  result.RecordCount = std::max(0, int(lines.size()) - 1);
  result.LogFile = QDir(info.absolutePath()).filePath(QString::fromLatin1(kClassLoadLogName));
  const QStringList head{
      QStringLiteral("Import log file for fileName: ") + info.fileName(),
      QStringLiteral("Date: ") + QLocale::system().toString(platform::Clock::Now(), QLocale::ShortFormat),
      QStringLiteral("Record count: ") + QString::number(result.RecordCount)};
  QStringList errors;

  if (pProgress.Start) pProgress.Start(QStringLiteral("Import file: ") + info.fileName(), result.RecordCount);
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // A unit run again after a conflict starts its count and log afresh.
      errors.clear();
      result.Loaded = 0;
      result.Failed = 0;
      ExecSql(db, "delete from ZRACLSLIST");
      TPreparedStatements statements(db);
      for (int i = 1; i < lines.size(); ++i) {
        if (pProgress.Step) pProgress.Step(i);
        const QStringList& f = lines.at(i).Fields;
        QString error;
        if (f.size() < 3) {
          error = QStringLiteral("line %1 has fewer than three values: %2").arg(lines.at(i).Line).arg(lines.at(i).Raw);
        } else {
          try {
            statements.Exec(kInsertClass, {NotNullText(f.at(0).trimmed()), NotNullText(f.at(1).trimmed()),
                                           NotNullText(f.at(2).trimmed())});
            ++result.Loaded;
            continue;
          } catch (const ELinkLost&) {
            throw;
          } catch (const EDatabaseError& e) {
            error = e.Message();
          }
        }
        ++result.Failed;
        errors << QStringLiteral("Error classification code import: ,") + OneLine(error);
      }
      statements.Clear();
      if (result.RecordCount > 0 && result.Loaded == 0) throw ENothingLoaded();
    });
    result.Replaced = true;
  } catch (const ENothingLoaded&) {
    result.Replaced = false;
  } catch (const platform::Exception& e) {
    // The log tells what was reached before the unit was undone.
    errors << QStringLiteral("Error classification code import: ,") + OneLine(e.Message());
    if (pProgress.Finish) pProgress.Finish();
    try {
      WriteLog(result.LogFile, head + errors);
    } catch (const platform::Exception&) {
    }
    throw;
  }
  if (pProgress.Finish) pProgress.Finish();
  WriteLog(result.LogFile, head + errors);
  return result;
}

T_ZambiaZRA_Thread* ZambiaClassificationCodes1Click(std::function<void(const QString& pFile)> pShow) {
  if (!MainForm) return nullptr;
  const QString folder = MainForm->TempFolder();
  return T_ZambiaZRA_Thread::Start(
      QStringLiteral("Classification"), ReportSettings(MainForm->ZAR_Auth), {}, folder, QString(), QString(),
      [folder, pShow](T_ZambiaZRA_Thread& t) {
        if (!t.gSuccess) {
          platform::ShowMessage(QStringLiteral("Fail: ") + t.gMessage);
          return;
        }
        QString file;
        try {
          file = WriteClassFile(t.gClassCodes, folder, platform::Clock::Now());
        } catch (const platform::Exception& e) {
          platform::ShowMessage(QStringLiteral("Fail: ") + e.Message());
          return;
        }
        if (pShow) pShow(file);
        else if (MainForm) MainForm->ShellOpen(QUrl::fromLocalFile(file).toString());
      });
}

void ZambiaCodesviaCSV1Click(const analysis::TImportProgress& pProgress) {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "*.csv");
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  RClassLoadResult result;
  try {
    result = LoadClassCodes(file, pProgress);
  } catch (const ELinkLost&) {
    platform::ShowMessage(QString::fromLatin1(kLostLinkMessage) + QStringLiteral(" The class codes were not changed."));
    return;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The class codes were not changed: ") + e.Message());
    return;
  }
  if (result.Failed > 0) platform::ShowMessage(QStringLiteral("Errors found: ") + result.LogFile);
}

void ReadClassList(const QSqlDatabase& db, TClientDataSet& data) {
  QSqlQuery q = ExecSql(db, "select ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE from ZRACLSLIST order by ZRC_ID");
  data.LoadFrom(q);
}

bool ZambiaClasscodestoCSV1Click() {
  if (!MainForm || !dmDBConnection) return false;
  TClientDataSet data;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    ReadClassList(dmDBConnection->QueltoDBConnection.Db(), data);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const char* f : {"ZRC_CODE", "ZRC_DESCRIPTION", "ZRC_TYPE"})
    grid.Columns.append({QString::fromLatin1(f), QString::fromLatin1(f), 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  MainForm->ClearCSVBOX();
  MainForm->SelectAllRows(&grid);
  if (!MainForm->ExportToCSV(&grid, QStringLiteral("ZRA_CLASS_CODES"), false, QString())) return false;
  MainForm->SaveCSV_FILE(QStringLiteral("ZRA_CLASS_CODES.csv"));
  return true;
}

}  // namespace zra
