#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CodeImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"

namespace analysis {

namespace {

const QString kResponseName = QStringLiteral("ItemCodeUpdateResponse.csv");
const QStringList kTypes = {QStringLiteral("Bar C"), QStringLiteral("Stock C"), QStringLiteral("Part N"),
                            QStringLiteral("Cost C")};

QString TypeNotValid(const QString& pType) {
  return platform::CsvField("Type not valid: " + pType + " Expecting Bar C or Stock C or Part N or Cost C");
}

// "+ 0": the few matches are sorted, instead of the whole key index walked in order to find the first.
qint64 ProductByName(TPreparedStatements& sql, const QString& pName) {
  QSqlQuery& q = sql.Exec(
      "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(cast(? as varchar(150))) "
      "order by PRODUCTID + 0",
      {pName});
  return q.next() ? q.value(0).toLongLong() : 0;
}

// One code for the product of that name, the look-up inside the statement (a line is one round trip).
// False, with nothing written, when no product has the name.
bool AddCodeByName(TPreparedStatements& sql, const QString& pName, const QString& pType, const QString& pCode) {
  const QString code = pCode.trimmed();
  if (code.isEmpty()) return ProductByName(sql, pName) != 0;
  QSqlQuery& q = sql.Exec(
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
  const bool found = q.next() && !q.value(0).isNull();
  q.finish();
  return found;
}

void AddCode(TPreparedStatements& sql, qint64 pProductID, const QString& pType, const QString& pCode) {
  const QString code = pCode.trimmed();
  if (code.isEmpty()) return;
  if (pType == QLatin1String("Part N") || pType == QLatin1String("Cost C"))
    sql.Exec("delete from BARCODE where \"TYPE\" = ? and PRODUCTID = ?", {pType, pProductID});
  else
    sql.Exec("delete from BARCODE where BARCODE = ?", {code});
  sql.Exec("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, ?, ?, ?)",
           {code, pProductID, pType});
}

// The cleared codes of the products named by GUID, before any line adds one; a line that fails here is
// passed over, as its codes are still taken up by the main pass.
void ClearCodesByGuid(const QList<platform::CsvRecord>& pRecords) {
  QStringList guids;
  for (int i = 1; i < pRecords.size(); ++i)
    if (const QString guid = CleanStringField(pRecords[i].Fields.value(3)); !guid.isEmpty()) guids << guid;
  RunImportUnits(
      int(guids.size()),
      [&](int unit, TPreparedStatements& sql) {
        const QString& guid = guids[unit];
        // GUIDs are written in one letter case; the forms cover the look-up without regard to case.
        QSqlQuery& q = sql.Exec(
            "select first 1 PRODUCTID from PRODUCT where GUID in (cast(? as varchar(60)), "
            "upper(cast(? as varchar(60))), lower(cast(? as varchar(60)))) order by PRODUCTID + 0",
            {guid, guid, guid});
        if (!q.next()) return;
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        sql.Exec("delete from BARCODE where PRODUCTID = ?", {id});
      },
      [](int, const std::exception&) {});
}

// One write unit of the item code file: one kind of code for the product of one line.
struct RCodeStep {
  QString Type, Name;
  QStringList Codes;
  bool Replace = false;
  int Line = 0;
  // A failure ends the line's codes without a response line (the codes per column).
  bool Quiet = false;
  // What became of it, set on each run.
  enum { Done, NotFound, Failed, Skipped } Outcome = Done;
  QString Text;
};

// A line of the response: a text of its own, a step's outcome, or a failure of its line that stands unless
// one of the line's steps failed first.
struct RCodeResponse {
  QString Text;
  int Step = -1;
  int FailedLine = 0;
};

}  // namespace

bool IsItemCodeType(const QString& pType) { return kTypes.contains(pType); }

bool ImportItemCodeRow(TPreparedStatements& pSql, const QString& pType, const QString& pName, const QStringList& pCodes,
                       bool pReplace, QString& pResponse) {
  pResponse.clear();
  const auto notFound = [&] {
    pResponse = platform::CsvField(pName) + ",Not Found, For type " + pType;
    return false;
  };
  if (!pReplace) return AddCodeByName(pSql, pName, pType, pCodes.value(0)) || notFound();
  const qint64 id = ProductByName(pSql, pName);
  if (id == 0) return notFound();
  pSql.Exec("delete from BARCODE where \"TYPE\" = ? and PRODUCTID = ?", {pType, id});
  for (int i = 0; i < std::min<int>(4, pCodes.size()); ++i) AddCode(pSql, id, pType, pCodes[i]);
  return true;
}

void RunImportUnits(int pCount, const std::function<void(int, TPreparedStatements&)>& pWork,
                    const std::function<void(int, const std::exception&)>& pFailed) {
  TdmDBConnection& d = *dmDBConnection;
  RunLineUnits(d.QueltoDBConnection, d.MainTransaction, pCount, pWork, pFailed);
  // The screen reads on in a fresh transaction; after a lost link the next piece of work connects.
  try {
    if (!d.QueltoDBConnection.LinkLost()) d.MainTransaction.StartTransaction();
  } catch (const platform::Exception&) {
  }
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

  // The lines become steps first, each kind of code of a line a write unit of its own: what a step wrote
  // stands when a later step of the line fails.
  std::vector<RCodeStep> steps;
  QList<RCodeResponse> responses;
  const auto text = [&](const QString& line) {
    ++result.Errors;
    responses << RCodeResponse{line};
  };
  const auto step = [&](int line, const QString& type, const QString& name, const QStringList& codes, bool replace,
                        bool quiet) {
    responses << RCodeResponse{QString(), int(steps.size())};
    RCodeStep s;
    s.Type = type;
    s.Name = name;
    s.Codes = codes;
    s.Replace = replace;
    s.Line = line;
    s.Quiet = quiet;
    steps.push_back(std::move(s));
  };
  for (int i = 1; i < records.size(); ++i) {
    const QStringList& fields = records[i].Fields;
    if (fields.isEmpty()) continue;  // a blank line holds no record
    const QString name = CleanStringField(fields.value(0));
    if (!pPerColumn) {
      const QString type = CleanStringField(fields.value(2));
      if (!IsItemCodeType(type)) {
        text(TypeNotValid(type));
        continue;
      }
      step(i, type, name, {CleanStringField(fields.value(1))}, false, false);
    } else if (!pType.isEmpty()) {
      if (!IsItemCodeType(pType)) {
        text(TypeNotValid(pType));
        continue;
      }
      for (int c = 1; c < fields.size(); ++c)
        if (const QString code = CleanStringField(fields[c]); !code.isEmpty()) step(i, pType, name, {code}, false, true);
    } else {
      for (int t = 0; t < kTypes.size(); ++t) {
        QStringList codes;
        int missing = -1;
        for (int k = 0; k < 4 && missing < 0; ++k) {
          const int column = 1 + t + 4 * k;
          if (column < fields.size())
            codes << CleanStringField(fields[column]);
          else
            missing = column;
        }
        if (missing >= 0) {
          responses << RCodeResponse{platform::CsvLine({name, QString("The line has no column %1").arg(missing + 1)}),
                                     -1, i};
          break;
        }
        step(i, kTypes[t], name, codes, true, false);
      }
    }
  }

  RunImportUnits(
      int(steps.size()),
      [&](int unit, TPreparedStatements& sql) {
        RCodeStep& s = steps[unit];
        s.Text.clear();
        // A failed step ends its line.
        s.Outcome = RCodeStep::Skipped;
        for (int before = unit - 1; before >= 0 && steps[before].Line == s.Line; --before)
          if (steps[before].Outcome == RCodeStep::Failed || steps[before].Outcome == RCodeStep::Skipped) return;
        if (pProgress.Step) pProgress.Step(s.Line);
        s.Outcome = ImportItemCodeRow(sql, s.Type, s.Name, s.Codes, s.Replace, s.Text) ? RCodeStep::Done
                                                                                        : RCodeStep::NotFound;
      },
      [&](int unit, const std::exception& e) {
        RCodeStep& s = steps[unit];
        s.Outcome = RCodeStep::Failed;
        s.Text = s.Quiet ? QString() : platform::CsvLine({s.Name, ImportFailureText(e)});
      });

  QSet<int> failedLines;
  for (const RCodeStep& s : steps)
    if (s.Outcome == RCodeStep::Failed) failedLines.insert(s.Line);
  for (const RCodeResponse& r : responses) {
    if (r.FailedLine > 0) {
      if (failedLines.contains(r.FailedLine)) continue;
      ++result.Errors;
      response << r.Text;
    } else if (r.Step < 0) {
      response << r.Text;
    } else if (const RCodeStep& s = steps[r.Step]; s.Outcome == RCodeStep::Skipped) {
      continue;
    } else if (s.Outcome == RCodeStep::Failed && s.Quiet) {
      continue;
    } else {
      if (s.Outcome != RCodeStep::Done) ++result.Errors;
      response << s.Text;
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
  RunWriteUnit([&](const QSqlDatabase& db) {
    TPreparedStatements sql(db);
    found = analysis::ImportItemCodeRow(sql, pType, pName, pCodes, pReplace, text);
  });
  pResponse = text;
  return found;
}
