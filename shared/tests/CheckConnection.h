#pragma once
// The import tests' own connection to the store: opened at the first read, and each read in a fresh
// transaction so it sees everything the import thread committed before it.
#include <QtSql/QSqlQuery>
#include <memory>

#include "shared/FDConnection.h"

namespace synctest {

inline QSqlQuery CheckQuery(std::unique_ptr<TFDConnection>& pCheck, std::unique_ptr<TFDTransaction>& pTran,
                            const QString& pPath, const QString& pSql, const QVariantList& pParams) {
  if (!pCheck) {
    pCheck = std::make_unique<TFDConnection>("check");
    pCheck->Database = pPath;
    pCheck->Open();
    pTran = std::make_unique<TFDTransaction>(*pCheck);
  }
  if (pTran->Active()) pTran->Commit();
  pTran->StartTransaction();
  return ExecSql(pCheck->Db(), pSql, pParams);
}

}  // namespace synctest
