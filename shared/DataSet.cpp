#include "shared/DataSet.h"

#include <QtCore/QRegularExpression>

#include "platform/Exception.h"

bool IsSqlIdentifier(const QString& name) {
  static const QRegularExpression identifier(R"(^[A-Za-z_][A-Za-z0-9_$]{0,62}$)");
  return identifier.match(name).hasMatch();
}

TFDTable::TFDTable(QString tableName, TFDConnection* connection) : TDataSet(connection) {
  SetTableName(tableName);
}

void TFDTable::SetTableName(const QString& tableName) {
  if (!tableName.isEmpty() && !IsSqlIdentifier(tableName))
    throw platform::Exception(QString("Invalid table name '%1'").arg(tableName));
  fTableName = tableName;
}

QString TFDTable::SelectText() const { return "select * from " + fTableName; }
