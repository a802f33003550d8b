#include "shared/SoldLineCall.h"

#include <QtCore/QHash>
#include <QtSql/QSqlQuery>

#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace soldline {

namespace {

// The declared type of each column of `table` that an input can copy as it stands; a column left out (a
// collation of its own, a type not listed) is declared "type of column" instead.
QHash<QString, QString> ColumnTypes(const QSqlDatabase& db, const QString& table) {
  QSqlQuery q = ExecSql(db,
                        "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), "
                        "f.RDB$FIELD_PRECISION, coalesce(f.RDB$FIELD_SCALE, 0), f.RDB$CHARACTER_LENGTH, "
                        "trim(cs.RDB$CHARACTER_SET_NAME), coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
                        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                        "left join RDB$CHARACTER_SETS cs on cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                        "where rf.RDB$RELATION_NAME = ?",
                        {table});
  QHash<QString, QString> types;
  while (q.next()) {
    const int type = q.value(1).toInt();
    const int subType = q.value(2).toInt();
    const int scale = q.value(4).toInt();
    QString text;
    if ((type == 7 || type == 8 || type == 16) && (subType == 1 || subType == 2) && !q.value(3).isNull()) {
      text = QString("%1(%2,%3)").arg(subType == 1 ? "numeric" : "decimal").arg(q.value(3).toInt()).arg(-scale);
    } else if (scale == 0 && subType == 0) {
      switch (type) {
        case 7: text = "smallint"; break;
        case 8: text = "integer"; break;
        case 16: text = "bigint"; break;
        case 10: text = "float"; break;
        case 27: text = "double precision"; break;
        case 12: text = "date"; break;
        case 13: text = "time"; break;
        case 35: text = "timestamp"; break;
        case 23: text = "boolean"; break;
        case 14:
        case 37:
          // Only the default collation: a comparison with the input then sorts as one with the column.
          if (!q.value(5).isNull() && !q.value(6).isNull() && q.value(7).toInt() == 0)
            text = QString("%1(%2) character set %3")
                       .arg(type == 14 ? "char" : "varchar")
                       .arg(q.value(5).toInt())
                       .arg(q.value(6).toString());
          break;
        default: break;
      }
    }
    if (!text.isEmpty()) types.insert(q.value(0).toString(), text);
  }
  return types;
}

// The shared row is the one with the same twelve columns as the till's FindProductRow; its description
// and batch are rewritten only where they differ, since a new version of a shared row dirties a page of
// its own. Each key comes from its table's generator.
RNewLineCall NewLineCall(const QString& productGenerator, const QString& linkGenerator,
                         const QHash<QString, QString>& productTypes, const QHash<QString, QString>& linkTypes) {
  const QStringList product = QString(kProductRowColumns).split(", ");
  const QStringList link = QString(kLinkRowColumns).split(", ");
  // Each column's own type: a "type of column" input costs a catalogue look-up at every prepare of a block.
  const auto input = [](const char* prefix, const char* table, const QString& column,
                        const QHash<QString, QString>& types) {
    const QString type = types.value(column);
    return QString("%1%2 %3").arg(prefix, column,
                                  type.isEmpty() ? QString("type of column %1.%2").arg(table, column) : type);
  };
  RNewLineCall call;
  call.Inputs << "FIND smallint";
  for (const QString& c : product) call.Inputs << input("P_", "PRODUCTSSOLDTEMP", c, productTypes);
  call.Inputs << "FIND_DISC double precision";
  for (const QString& c : link) call.Inputs << input("L_", "SOLDLINKSTEMP", c, linkTypes);
  QStringList productValues, linkValues;
  for (const QString& c : product) productValues << ":P_" + c;
  for (const QString& c : link) linkValues << ":L_" + c;
  call.Body =
      QString(
          "begin\n"
          "  PSID = null;\n  MADE = 0;\n"
          "  if (FIND = 1) then\n"
          "    select first 1 PRODUCTSSOLDID from PRODUCTSSOLDTEMP where PRODUCTID = :P_PRODUCTID and "
          "RETAILPRICE = :P_RETAILPRICE and COSTPRICE = :P_COSTPRICE and DISCOUNT is not distinct from :P_DISCOUNT "
          "and VATINC is not distinct from :P_VATINC and abs(coalesce(DISC, 0) - :FIND_DISC) < 0.00001 and "
          "CATEGORIE is not distinct from :P_CATEGORIE and SERIALNUMBER is not distinct from :P_SERIALNUMBER and "
          "QTYLOCATION is not distinct from :P_QTYLOCATION and AIRTIME is not distinct from :P_AIRTIME and "
          "BATCHNO is not distinct from :P_BATCHNO and PROD_GUID is not distinct from :P_PROD_GUID "
          "order by PRODUCTSSOLDID + 0 into :PSID;\n"
          "  if (PSID is null) then begin\n"
          "    PSID = next value for %1;\n    MADE = 1;\n"
          "    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, %2) values (:PSID, %3);\n"
          "  end else\n"
          "    update PRODUCTSSOLDTEMP set INVDESCRIPTION = :P_INVDESCRIPTION, BATCHNO = :P_BATCHNO, "
          "BATCHEXDATE = :P_BATCHEXDATE, BATCHID = :P_BATCHID where PRODUCTSSOLDID = :PSID and "
          "(INVDESCRIPTION is distinct from :P_INVDESCRIPTION or BATCHNO is distinct from :P_BATCHNO or "
          "BATCHEXDATE is distinct from :P_BATCHEXDATE or BATCHID is distinct from :P_BATCHID);\n"
          "  LINKID = next value for %4;\n"
          "  insert into SOLDLINKSTEMP (PSLINKID, PRODUCTSSOLDID, %5, COMMENT) values (:LINKID, :PSID, %6, 'open');\n"
          "end")
          .arg(productGenerator, product.join(", "), productValues.join(", "), linkGenerator, link.join(", "),
               linkValues.join(", "));
  return call;
}

}  // namespace

RNewLineCall NewLineCallOf(const QSqlDatabase& db) {
  return NewLineCall(DataSetGeneratorName("PRODUCTSSOLDTEMP", db), DataSetGeneratorName("SOLDLINKSTEMP", db),
                     ColumnTypes(db, "PRODUCTSSOLDTEMP"), ColumnTypes(db, "SOLDLINKSTEMP"));
}

namespace {

const char kOutputs[] = "PSID integer, LINKID integer, MADE smallint";

// The procedure's source as the store keeps it: its inputs, types included, are named in it, so that one
// made for other columns or types is told apart by its source alone.
QString ProcedureSource(const RNewLineCall& call) {
  return "begin\n  /* inputs: " + call.Inputs.join(", ") + " */\n" + call.Body.mid(QStringLiteral("begin\n").size());
}

}  // namespace

QString BlockSql(const RNewLineCall& call) {
  QStringList inputs;
  for (const QString& i : call.Inputs) inputs << i + " = ?";
  QString body = call.Body;
  body.insert(body.lastIndexOf(QStringLiteral("end")), QStringLiteral("  suspend;\n"));
  return QString("execute block (%1)\nreturns (%2) as\n%3").arg(inputs.join(",\n "), kOutputs, body);
}

QString ProcedureDdl(const RNewLineCall& call) {
  return QString("create or alter procedure %1 (%2)\nreturns (%3) as\n%4")
      .arg(kProcedureName, call.Inputs.join(",\n  "), kOutputs, ProcedureSource(call));
}

QString ProcedureCallSql(const RNewLineCall& call) {
  QStringList places;
  for (qsizetype i = 0; i < call.Inputs.size(); ++i) places << QStringLiteral("?");
  return QString("execute procedure %1(%2)").arg(kProcedureName, places.join(", "));
}

bool StoreHoldsProcedure(const QSqlDatabase& db, const RNewLineCall& call) {
  QSqlQuery q = ExecSql(db, "select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?",
                        {QString(kProcedureName)});
  return q.next() && q.value(0).toString().trimmed() == ProcedureSource(call).trimmed();
}

}  // namespace soldline
