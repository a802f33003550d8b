#include "pos/analysis/ProductImport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <climits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/WriteUnitCore.h"

namespace analysis {

namespace {

enum class ParamType { Text, Money, Float, Integer };

// One column of the product template: the procedure parameter it feeds, how it is cleaned and converted.
struct TemplateColumn {
  const char* Param;
  ParamType Type;
  bool Upper = false;
};

// Columns by position; 0..44 are required, 45..55 optional.
const TemplateColumn kColumns[] = {
    {"PRODUCTNAME", ParamType::Text},           {"INV_DESCRIPTION", ParamType::Text},
    {"UNIT", ParamType::Text, true},            {"SELPERKILOGRAM", ParamType::Text, true},
    {"CONSIGNMENT", ParamType::Text, true},     {"VATINC", ParamType::Text, true},
    {"COSTPRICE", ParamType::Money},            {"RETAILPRICE", ParamType::Money},
    {"WHOLESALE", ParamType::Money},            {"OTHER", ParamType::Money},
    {"RRP_1", ParamType::Money},                {"QUANTITY", ParamType::Float},
    {"QUANTITY_VARIANCE", ParamType::Float},    {"QLOWWARNING", ParamType::Text, true},
    {"QLOWINDICATOR", ParamType::Float},        {"MAXDISCOUNT", ParamType::Float},
    {"MINMARKUP", ParamType::Float},            {"BAR_CODE", ParamType::Text},
    {"STOCK_CODE", ParamType::Text},            {"PART_NUMBER", ParamType::Text},
    {"COST_CODE", ParamType::Text},             {"PRODUCT_GROUP", ParamType::Text},
    {"PRODUCT_CATEGORY", ParamType::Text},      {"PRODUCT_SUB_CATEGORY", ParamType::Text},
    {"PRODUCTMAKE", ParamType::Text},           {"SUPPLIER", ParamType::Text},
    {"QTY_UPDATE_SKIP", ParamType::Text, true}, {"NEW_PRODUCT_NAME", ParamType::Text},
    {"BOM", ParamType::Text, true},             {"DESCRIPTION", ParamType::Text},
    {"PERBARCODE", ParamType::Text, true},      {"LOCATION_1", ParamType::Text, true},
    {"LOC_QTY_1", ParamType::Float},            {"SYSTEMID", ParamType::Text, true},
    {"OTHER2", ParamType::Money},               {"CASESIZE", ParamType::Integer},
    {"MIN_QTY", ParamType::Float},              {"MAX_QTY", ParamType::Float},
    {"ORDER_QTY", ParamType::Float},            {"MIN_AMOUNT", ParamType::Money},
    {"MAX_AMOUNT", ParamType::Money},           {"SELLBY_DAYS", ParamType::Integer},
    {"USEBY_DAYS", ParamType::Integer},         {"UPDATE_IMAGE_SKIP", ParamType::Text, true},
    {"IMAGE_PATH_URL", ParamType::Text},        {"BRAND", ParamType::Text},
    {"MODEL", ParamType::Text},                 {"COLOUR", ParamType::Text},
    {"SIZE", ParamType::Text},                  {"FLAVOUR", ParamType::Text},
    {"ATT_1", ParamType::Text},                 {"ATT_2", ParamType::Text},
    {"ATT_3", ParamType::Text},                 {"ATT_4", ParamType::Text},
    {"SPECIALPRICE", ParamType::Money},         {"SPECIALCOST", ParamType::Money},
};
constexpr int kRequiredColumns = 45;
constexpr int kNameColumn = 0;
constexpr int kSystemIdColumn = 33;

// The optional columns, in independent groups: a group ends at the first column the line lacks or whose
// parameter the procedure does not have.
const std::vector<std::vector<int>> kOptionalGroups = {{45, 46, 47, 48}, {49}, {50}, {51}, {52}, {53}, {54}, {55}};

const QString kNotFound = QStringLiteral("File was not found");
const QString kWrongType = QStringLiteral("The file type is not correct");
const QString kNameWithLog = QStringLiteral("File name not allowed - name or folder contains word log");

QString NotANumber(const QString& text, const char* param) {
  return QString("'%1' is not a valid number for %2").arg(text, QLatin1String(param));
}

// Number texts take "." as decimal separator, and the system's own separator as well.
QString WithDotDecimal(const QString& text) {
  const QString separator = QLocale::system().decimalPoint();
  if (separator != QLatin1String(".") && !text.contains(u'.')) return QString(text).replace(separator, ".");
  return text;
}

QVariant ParamValue(const QString& field, const TemplateColumn& column) {
  if (column.Type == ParamType::Text) {
    const QString text = CleanStringField(field);
    return column.Upper ? text.toUpper() : text;
  }
  const QString text = CleanNumberField(field);
  const QString number = WithDotDecimal(text);
  switch (column.Type) {
    case ParamType::Money: {
      const std::optional<platform::Currency> value = platform::Currency::Parse(number);
      if (!value) throw platform::Exception(NotANumber(text, column.Param));
      return value->ToVariant();
    }
    case ParamType::Float: {
      static const QRegularExpression kFloat(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)");
      bool ok = false;
      const double value = kFloat.match(number).hasMatch() ? QLocale::c().toDouble(number, &ok) : 0;
      if (!ok) throw platform::Exception(NotANumber(text, column.Param));
      return value;
    }
    case ParamType::Integer: {
      static const QRegularExpression kInteger(R"(^[+-]?\d+$)");
      bool ok = false;
      const qlonglong value = kInteger.match(number).hasMatch() ? number.toLongLong(&ok) : 0;
      if (!ok || value < INT_MIN || value > INT_MAX) throw platform::Exception(NotANumber(text, column.Param));
      return int(value);
    }
    case ParamType::Text:
      break;
  }
  return {};
}

// The input parameters of the procedure, in declaration order (upper case).
QStringList ProcedureInputs(const QSqlDatabase& db, const QString& procedure) {
  QStringList names;
  QSqlQuery q = ExecSql(db,
                        "select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS "
                        "where RDB$PROCEDURE_NAME = ? and RDB$PARAMETER_TYPE = 0 order by RDB$PARAMETER_NUMBER",
                        {procedure});
  while (q.next()) names << q.value(0).toString().trimmed().toUpper();
  if (names.isEmpty()) throw platform::Exception("Procedure " + procedure + " not found");
  return names;
}

void EnsureTransaction(TdmDBConnection& db) {
  if (!db.MainTransaction.Active()) db.MainTransaction.StartTransaction();
}

// A product a failed or rejected line names, by its SYSTEMID and its name.
struct NamedProduct {
  QString SystemId;
  QString Name;
};

// With force delete: deletes the products no successful line stamped, except those that a failed line
// names, so that a line in error never costs its product.
void DeleteProductsNotImported(TdmDBConnection& db, const QList<NamedProduct>& failed) {
  const QSqlDatabase main = db.QueltoDBConnection.Db();
  EnsureTransaction(db);
  QSet<int> keep;
  for (const NamedProduct& p : failed) {
    QSqlQuery q = ExecSql(main,
                          "select PRODUCTID from PRODUCT where LOGDATE is null "
                          "and (GUID = ? or lower(PRODUCTNAME) = lower(?))",
                          {p.SystemId.isEmpty() ? QVariant() : QVariant(p.SystemId),
                           p.Name.isEmpty() ? QVariant() : QVariant(p.Name)});
    while (q.next()) keep << q.value(0).toInt();
  }
  if (keep.isEmpty()) {
    ExecSql(main, "delete from PRODUCT where LOGDATE is null");
    return;
  }
  QList<int> unmarked;
  QSqlQuery q = ExecSql(main, "select PRODUCTID from PRODUCT where LOGDATE is null");
  while (q.next()) unmarked << q.value(0).toInt();
  for (int id : unmarked)
    if (!keep.contains(id)) ExecSql(main, "delete from PRODUCT where PRODUCTID = ? and LOGDATE is null", {id});
}

void SaveLog(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((lines.join('\n') + '\n').toUtf8()) < 0 ||
      !file.flush())
    throw platform::Exception("Cannot create file \"" + path + "\". " + file.errorString());
}

}  // namespace

QString CleanStringField(const QString& pField) {
  // A NUL or a line break has no place in a product's texts: blanks stand in for the white-space ones.
  QString clean;
  clean.reserve(pField.size());
  for (QChar c : pField) {
    if (!platform::IsControlChar(c)) clean += c;
    else if (c.isSpace()) clean += u' ';
  }
  return clean.trimmed();
}

QString CleanNumberField(const QString& pField) {
  const QString trimmed = pField.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("0");
  QString clean;
  for (QChar c : trimmed)
    if (c != u' ' && c.unicode() >= 32 && c.unicode() <= 127) clean += c;
  return clean;
}

TProductImportResult ImportProductFile(TdmDBConnection& pDb, const TImportServices& pServices,
                                       const QString& pFileName, bool pForceDelete,
                                       const TImportProgress& pProgress, TLogNameCheck pLogCheck) {
  TProductImportResult result;
  const QFileInfo info(pFileName);
  // Every refusal comes before anything is changed: with force delete too, a refused file leaves the
  // products' import marks as they were.
  if (!info.isFile()) {
    result.Outcome = TProductImportOutcome::FileNotFound;
    platform::ShowMessage(kNotFound);
    return result;
  }
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) {
    result.Outcome = TProductImportOutcome::WrongFileType;
    platform::ShowMessage(kWrongType);
    return result;
  }
  const QString checked = pLogCheck == TLogNameCheck::FileNameOnly ? info.fileName() : pFileName;
  if (checked.toLower().contains(QLatin1String("log"))) {
    result.Outcome = TProductImportOutcome::NameNotAllowed;
    platform::ShowMessage(kNameWithLog);
    return result;
  }

  bool progressShown = false;
  try {
    const QList<platform::CsvRecord> lines = platform::ReadCsvFile(pFileName);
    const QSqlDatabase db = pDb.QueltoDBConnection.Db();
    const auto unit = [&pDb](const std::function<void(const QSqlDatabase&)>& work) {
      RunWriteUnit(pDb.QueltoDBConnection, pDb.MainTransaction, work);
    };
    if (pForceDelete) unit([](const QSqlDatabase& u) { ExecSql(u, "update PRODUCT set LOGDATE = null"); });

    result.RecordCount = std::max(0, int(lines.size()) - 1);
    QStringList log;
    log << "Import log file for fileName: " + info.fileName()
        << "Date: " + QLocale::system().toString(platform::Clock::Now(), QLocale::ShortFormat)
        << "Record count: " + QString::number(result.RecordCount);
    // A read-only refresh: the lines read the store afresh.
    pServices.CommitWork();

    EnsureTransaction(pDb);
    const QString procedure = QString::fromLatin1(TdmDBConnection::fStoredProc);
    const QStringList inputs = ProcedureInputs(db, procedure);
    QStringList places;
    for (int i = 0; i < inputs.size(); ++i) places << "?";
    const QString call = "execute procedure " + procedure + " (" + places.join(", ") + ")";

    if (pProgress.Start) pProgress.Start("Import file: " + pFileName, result.RecordCount);
    progressShown = true;

    QList<NamedProduct> failed;
    for (int i = 1; i < lines.size(); ++i) {
      if (pProgress.Step) pProgress.Step(i);
      const platform::CsvRecord& line = lines[i];
      const QStringList& fields = line.Fields;
      QString reason;
      bool rejected = false;
      try {
        EnsureTransaction(pDb);
        if (fields.size() < kRequiredColumns)
          throw platform::Exception(QString("The line has %1 fields, %2 are needed")
                                        .arg(fields.size())
                                        .arg(kRequiredColumns));
        // Parameters the line does not set go as null, never as a value left from the line before.
        QHash<QString, QVariant> values;
        for (int c = 0; c < kRequiredColumns; ++c) {
          if (!inputs.contains(QLatin1String(kColumns[c].Param)))
            throw platform::Exception(QString("Parameter '%1' not found").arg(kColumns[c].Param));
          values.insert(kColumns[c].Param, ParamValue(fields[c], kColumns[c]));
        }
        for (const std::vector<int>& group : kOptionalGroups)
          for (int c : group) {
            if (c >= fields.size() || !inputs.contains(QLatin1String(kColumns[c].Param))) break;
            values.insert(kColumns[c].Param, ParamValue(fields[c], kColumns[c]));
          }
        QVariantList params;
        for (const QString& name : inputs) params << values.value(name);

        // Each line is stored whole or not at all, on its own.
        bool state = false;
        QString response;
        unit([&](const QSqlDatabase& u) {
          QSqlQuery q = ExecSql(u, call, params);
          if (!q.next()) throw platform::Exception("The procedure " + procedure + " returned no result");
          const QSqlRecord record = q.record();
          state = q.value(record.indexOf("RESPONSESTATE")).toBool();
          response = q.value(record.indexOf("PROCRESPONSE")).toString();
        });
        if (!state) {
          rejected = true;
          reason = response;
        }
      } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const platform::Exception*>(&e);
        reason = own ? own->Message() : QString::fromLocal8Bit(e.what());
        if (reason.isEmpty()) reason = QStringLiteral("Unknown error");
        // One log line per reason: database messages carry line breaks.
        static const QRegularExpression kBreaks("[\r\n]+");
        reason.replace(kBreaks, " ");
      }
      if (reason.isEmpty() && !rejected) {
        log << "Success " + line.Raw;
        continue;
      }
      ++result.NotImported;
      log << "Error for import line: " + line.Raw
          << (rejected ? "Error Description: " : "Exception Error: ") + reason;
      if (!fields.isEmpty()) {
        NamedProduct named;
        named.Name = CleanStringField(fields[kNameColumn]);
        if (fields.size() > kSystemIdColumn) named.SystemId = CleanStringField(fields[kSystemIdColumn]).toUpper();
        if (!named.Name.isEmpty() || !named.SystemId.isEmpty()) failed << named;
      }
    }

    log << "Number of records not imported: " + QString::number(result.NotImported);
    platform::ShowMessage("Number of records processed " + QString::number(result.RecordCount) + "\n" +
                          " Number of lines not imported " + QString::number(result.NotImported));
    const QString logFile = info.absolutePath() + "/LogFile_" + info.fileName();
    SaveLog(logFile, log);
    result.LogFile = logFile;
    if (pProgress.Finish) pProgress.Finish();
    progressShown = false;

    if (pForceDelete) unit([&](const QSqlDatabase&) { DeleteProductsNotImported(pDb, failed); });
    RemoveProductDups(pDb, pServices.CommitWork);
    if (pServices.RefreshAllTables) pServices.RefreshAllTables();
    result.Outcome = TProductImportOutcome::Imported;
  } catch (const std::exception& e) {
    if (progressShown && pProgress.Finish) pProgress.Finish();
    const auto* own = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage(own ? own->Message() : QString::fromLocal8Bit(e.what()));
    result.Outcome = TProductImportOutcome::Failed;
  }
  return result;
}

void RemoveProductDups(TdmDBConnection& pDb, const std::function<bool()>& pCommitWork) {
  const QSqlDatabase db = pDb.QueltoDBConnection.Db();
  EnsureTransaction(pDb);
  // A group of null names or GUIDs is skipped: no product equals null.
  QStringList names;
  {
    QSqlQuery q = ExecSql(db,
                          "select count(*), lower(PRODUCTNAME) from PRODUCT "
                          "group by lower(PRODUCTNAME) having count(*) > 1");
    while (q.next())
      if (!q.value(1).isNull()) names << q.value(1).toString();
  }
  for (const QString& name : names) {
    EnsureTransaction(pDb);
    QSqlQuery q = ExecSql(db,
                          "select first 1 PRODUCTID from PRODUCT where lower(PRODUCTNAME) = ? "
                          "order by PRODUCTID desc",
                          {name});
    if (q.next()) {
      const int id = q.value(0).toInt();
      q.finish();
      ExecSql(db, "delete from PRODUCT where PRODUCTID = ?", {id});
    }
    // One row each, committed alone: what was deleted before a failure stays deleted.
    pCommitWork();
  }

  EnsureTransaction(pDb);
  QStringList guids;
  {
    QSqlQuery q = ExecSql(db, "select count(*), GUID from PRODUCT group by GUID having count(*) > 1");
    while (q.next())
      if (!q.value(1).isNull()) guids << q.value(1).toString();
  }
  for (const QString& guid : guids) {
    EnsureTransaction(pDb);
    QSqlQuery q = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where GUID = ? order by PRODUCTID desc", {guid});
    if (q.next()) {
      const int id = q.value(0).toInt();
      q.finish();
      ExecSql(db, "delete from PRODUCT where PRODUCTID = ?", {id});
      // One row each, committed alone, as above.
      pCommitWork();
    }
  }
  // A read-only end of the look-ups.
  pCommitWork();
}

bool Import_ProductFile(const QString& pFileName, bool pForceDelete, QString* pLogFile,
                        const TImportProgress& pProgress, TLogNameCheck pLogCheck) {
  if (pLogFile) pLogFile->clear();
  if (!dmDBConnection || !MainForm) {
    platform::ShowMessage("No store database connection");
    return false;
  }
  TImportServices services;
  services.CommitWork = [] { return MainForm->CommitWork(); };
  services.RefreshAllTables = [] { MainForm->RefreshAllTables(); };
  TImportProgress progress = pProgress;
  // Between lines the screen repaints and the progress moves.
  progress.Step = [step = pProgress.Step](int position) {
    if (step) step(position);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  };
  const TProductImportResult result = ImportProductFile(*dmDBConnection, services, pFileName, pForceDelete, progress, pLogCheck);
  if (pLogFile) *pLogFile = result.LogFile;
  return result.Outcome == TProductImportOutcome::Imported;
}

void RunImportProductsMenu(const std::function<void(const QString& pLogFile)>& pShowLog) {
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "*.csv");
  if (file.isEmpty()) return;
  QString logFile;
  Import_ProductFile(file, false, &logFile);
  if (logFile.isEmpty()) return;
  if (pShowLog) pShowLog(logFile);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(logFile));
}

}  // namespace analysis
