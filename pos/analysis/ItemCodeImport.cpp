#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CodeImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

const QString kResponseName = QStringLiteral("ItemCodeUpdateResponse.csv");
const QStringList kTypes = {QStringLiteral("Bar C"), QStringLiteral("Stock C"), QStringLiteral("Part N"),
                            QStringLiteral("Cost C")};

QString TypeNotValid(const QString& pType) {
  return platform::CsvField("Type not valid: " + pType + " Expecting Bar C or Stock C or Part N or Cost C");
}

// "+ 0": the few matches are sorted, instead of the whole key index walked in order to find the first.
qint64 ProductByName(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = "
                        "upper(cast(? as varchar(150))) order by PRODUCTID + 0",
                        {pName});
  return q.next() ? q.value(0).toLongLong() : 0;
}

const char* const kProductByName =
    "(select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(cast(? as varchar(150))) "
    "order by PRODUCTID + 0)";

// One code for the product of that name, the look-up inside both statements (a line is two round trips,
// not three). False, with nothing written, when no product has the name.
bool AddCodeByName(const QSqlDatabase& db, const QString& pName, const QString& pType, const QString& pCode) {
  const QString code = pCode.trimmed();
  if (code.isEmpty()) return ProductByName(db, pName) != 0;
  QSqlQuery q = ExecSql(db,
                        "execute block (code varchar(150) = ?, typ varchar(10) = ?, name varchar(150) = ?) "
                        "returns (pid integer) as begin "
                        "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(:name) "
                        "order by PRODUCTID + 0 into :pid; "
                        "if (pid is not null) then begin "
                        "if (typ in ('Part N', 'Cost C')) then delete from BARCODE where \"TYPE\" = :typ and PRODUCTID = :pid; "
                        "else delete from BARCODE where BARCODE = :code; "
                        "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, :code, :pid, :typ); "
                        "end suspend; end",
                        {code, pType, pName});
  return q.next() && !q.value(0).isNull();
}

void AddCode(const QSqlDatabase& db, qint64 pProductID, const QString& pType, const QString& pCode) {
  const QString code = pCode.trimmed();
  if (code.isEmpty()) return;
  if (pType == QLatin1String("Part N") || pType == QLatin1String("Cost C"))
    ExecSql(db, "delete from BARCODE where \"TYPE\" = ? and PRODUCTID = ?", {pType, pProductID});
  else
    ExecSql(db, "delete from BARCODE where BARCODE = ?", {code});
  ExecSql(db, "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, ?, ?, ?)",
          {code, pProductID, pType});
}

// The cleared codes of the products named by GUID, before any line adds one; a line that fails here is
// passed over, as its codes are still taken up by the main pass.
void ClearCodesByGuid(const QList<platform::CsvRecord>& pRecords) {
  for (int i = 1; i < pRecords.size(); ++i) {
    const QString guid = CleanStringField(pRecords[i].Fields.value(3));
    if (guid.isEmpty()) continue;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        // GUIDs are written in one letter case; the forms cover the look-up without regard to case.
        QSqlQuery q = ExecSql(db,
                              "select first 1 PRODUCTID from PRODUCT where GUID in (cast(? as varchar(60)), "
                              "upper(cast(? as varchar(60))), lower(cast(? as varchar(60)))) order by PRODUCTID + 0",
                              {guid, guid, guid});
        if (!q.next()) return;
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        ExecSql(db, "delete from BARCODE where PRODUCTID = ?", {id});
      });
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

bool IsItemCodeType(const QString& pType) { return kTypes.contains(pType); }

bool ImportItemCodeRow(const QSqlDatabase& pDb, const QString& pType, const QString& pName, const QStringList& pCodes,
                       bool pReplace, QString& pResponse) {
  pResponse.clear();
  const auto notFound = [&] {
    pResponse = platform::CsvField(pName) + ",Not Found, For type " + pType;
    return false;
  };
  if (!pReplace) return AddCodeByName(pDb, pName, pType, pCodes.value(0)) || notFound();
  const qint64 id = ProductByName(pDb, pName);
  if (id == 0) return notFound();
  ExecSql(pDb, "delete from BARCODE where \"TYPE\" = ? and PRODUCTID = ?", {pType, id});
  for (int i = 0; i < std::min<int>(4, pCodes.size()); ++i) AddCode(pDb, id, pType, pCodes[i]);
  return true;
}

TLineImportResult ImportProductItemCodes(const QString& pFileName, bool pPerColumn, const QString& pType,
                                         const TImportProgress& pProgress) {
  TLineImportResult result;
  const QFileInfo info(pFileName);
  QList<platform::CsvRecord> records;
  QStringList response;
  if (!ReadImportFile(pFileName, result, records, response, platform::Clock::Now())) return result;
  if (pProgress.Start) pProgress.Start("Import file: " + pFileName, result.RecordCount);
  if (!pPerColumn) ClearCodesByGuid(records);

  // One row step in a write unit of its own: what it wrote stands when a later step of the line fails.
  const auto step = [&](const QString& type, const QString& name, const QStringList& codes, bool replace) {
    QString text;
    bool found = false;
    RunWriteUnit([&](const QSqlDatabase& db) { found = ImportItemCodeRow(db, type, name, codes, replace, text); });
    response << text;
    if (!found) ++result.Errors;
  };

  for (int i = 1; i < records.size(); ++i) {
    if (pProgress.Step) pProgress.Step(i);
    const QStringList& fields = records[i].Fields;
    if (fields.isEmpty()) continue;  // a blank line holds no record
    const QString name = CleanStringField(fields.value(0));
    try {
      if (!pPerColumn) {
        const QString type = CleanStringField(fields.value(2));
        if (!IsItemCodeType(type)) {
          ++result.Errors;
          response << TypeNotValid(type);
          continue;
        }
        step(type, name, {CleanStringField(fields.value(1))}, false);
      } else if (!pType.isEmpty()) {
        if (!IsItemCodeType(pType)) {
          ++result.Errors;
          response << TypeNotValid(pType);
          continue;
        }
        try {
          for (int c = 1; c < fields.size(); ++c) {
            const QString code = CleanStringField(fields[c]);
            if (!code.isEmpty()) step(pType, name, {code}, false);
          }
        } catch (const std::exception&) {
          // A code that cannot be written ends the line's codes; the line itself is not an error.
        }
      } else {
        for (int t = 0; t < kTypes.size(); ++t) {
          QStringList codes;
          for (int k = 0; k < 4; ++k) {
            const int column = 1 + t + 4 * k;
            if (column >= fields.size())
              throw platform::Exception(QString("The line has no column %1").arg(column + 1));
            codes << CleanStringField(fields[column]);
          }
          step(kTypes[t], name, codes, true);
        }
      }
    } catch (const std::exception& e) {
      ++result.Errors;
      response << platform::CsvLine({name, ImportFailureText(e)});
    }
  }
  if (pProgress.Finish) pProgress.Finish();
  WriteImportResponse(result, QDir(info.absolutePath()).filePath(kResponseName), response);
  return result;
}

}  // namespace analysis

void TMainForm::Import_Product_ItemCode(const QString& pFileName, bool pPerColumn, const QString& pType) {
  analysis::ImportProductItemCodes(pFileName, pPerColumn, pType);
}

bool TMainForm::Import_Product_ItemCode_Row(const QString& pType, const QString& pName, const QStringList& pCodes,
                                            bool pReplace, QString& pResponse) {
  bool found = false;
  QString text;
  RunWriteUnit([&](const QSqlDatabase& db) { found = analysis::ImportItemCodeRow(db, pType, pName, pCodes, pReplace, text); });
  pResponse = text;
  return found;
}
