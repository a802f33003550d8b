#include "datamanager/StoredProcedures.h"

#include <stdexcept>

QString ProcedureVersionText(const QString& name, int scriptNumber) {
  throw std::invalid_argument(QString("no version of %1 in script %2").arg(name).arg(scriptNumber).toStdString());
}
