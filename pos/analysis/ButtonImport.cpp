#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <climits>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/analysis/LineImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

int ProductKey(const QString& pField) {
  const QString text = CleanNumberField(pField);
  static const QRegularExpression kInteger(R"(^[+-]?\d+$)");
  bool ok = false;
  const qlonglong value = kInteger.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
  if (!ok || value < INT_MIN || value > INT_MAX)
    throw platform::Exception(QString("'%1' is not a valid number for PRODUCTID").arg(text));
  return int(value);
}

}  // namespace

TImportProgress RepaintingScreenProgress(QProgressBar* pBar, QLabel* pCaption) {
  TImportProgress progress = ScreenProgress(pBar, pCaption, false);
  progress.Step = [step = progress.Step](int line) {
    step(line);
    QCoreApplication::processEvents();
  };
  return progress;
}

TImportProgress ScreenProgress(QProgressBar* pBar, QLabel* pCaption, bool pHideAtEnd) {
  // The screen may close while an import runs its lines.
  const QPointer<QProgressBar> bar = pBar;
  const QPointer<QLabel> caption = pCaption;
  TImportProgress progress;
  progress.Start = [bar, caption](const QString& text, int maximum) {
    if (caption) caption->setText(text);
    if (!bar) return;
    bar->setRange(0, std::max(0, maximum));
    bar->setValue(0);
    bar->show();
  };
  progress.Step = [bar](int position) {
    if (bar) bar->setValue(position);
  };
  if (pHideAtEnd)
    progress.Finish = [bar] {
      if (bar) bar->hide();
    };
  return progress;
}

TLineImportResult ImportButtonFile(const QString& pFileName, const TImportProgress& pProgress,
                                   const std::function<void(const QString& pLogFile)>& pShowLog) {
  TLineImportResult result;
  const QFileInfo info(pFileName);
  if (!info.isFile()) {
    platform::ShowMessage(QStringLiteral("File was not found"));
    return result;
  }
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) {
    platform::ShowMessage(QStringLiteral("The file type is not correct"));
    return result;
  }
  bool progressShown = false;
  try {
    // The one CSV reader: a quoted name holding a comma arrives whole.
    const QList<platform::CsvRecord> lines = platform::ReadCsvFile(pFileName);
    result.Read = true;
    result.RecordCount = std::max(0, int(lines.size()) - 1);
    QStringList log;
    log << "Import log file for fileName: " + info.fileName()
        << "Date: " + QLocale::system().toString(platform::Clock::Now(), QLocale::ShortFormat)
        << "Record count: " + QString::number(result.RecordCount);
    if (pProgress.Start) pProgress.Start("Import file: " + pFileName, result.RecordCount);
    progressShown = true;

    const QString call = "execute procedure " + QString::fromLatin1(TdmDBConnection::fButtonImport) + " (?, ?)";
    for (int i = 1; i < lines.size(); ++i) {
      if (pProgress.Step) pProgress.Step(i);
      const platform::CsvRecord& line = lines[i];
      QString reason;
      bool rejected = false;
      try {
        const int productId = ProductKey(line.Fields.value(0));
        const QString name = CleanStringField(line.Fields.value(1));
        bool state = false;
        QString response;
        RunWriteUnit([&](const QSqlDatabase& db) {
          QSqlQuery q = ExecSql(db, call, {productId, name});
          if (!q.next()) throw platform::Exception("The procedure returned no result");
          const QSqlRecord record = q.record();
          state = q.value(record.indexOf("RESPONSESTATE")).toBool();
          response = q.value(record.indexOf("PROCRESPONSE")).toString();
        });
        if (!state) {
          rejected = true;
          reason = response;
        }
      } catch (const std::exception& e) {
        reason = ImportFailureText(e);
      }
      if (reason.isEmpty() && !rejected) {
        log << "Success " + line.Raw;
        continue;
      }
      ++result.Errors;
      log << "Error for import line: " + line.Raw << (rejected ? "Error Description: " : "Exception Error: ") + reason;
    }

    log << "Number of records not imported: " + QString::number(result.Errors);
    platform::ShowMessage("Number of records processed " + QString::number(result.RecordCount) + "\n" +
                          " Number of lines not imported " + QString::number(result.Errors));
    const QString logFile = info.absolutePath() + "/LogFile_" + info.fileName();
    platform::WriteCsvFile(logFile, log);
    result.ResponseFile = logFile;
    if (pShowLog) pShowLog(logFile);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(logFile));
  } catch (const std::exception& e) {
    platform::ShowMessage(ImportFailureText(e));
  }
  if (progressShown && pProgress.Finish) pProgress.Finish();
  if (MainForm) MainForm->RefreshAllTables();
  return result;
}

}  // namespace analysis

void TMainForm::Import_ButtonFile(const QString& pFileName) { analysis::ImportButtonFile(pFileName); }
