/*
 * Gives each test an open TDM1 on a newly made file, with helpers to read its columns, counts and
 * version and to take columns away. Tests reach the tables through DM, and what they write stays
 * in its open transaction until CommitWork.
 */
#pragma once
// A fresh tablet file per test in a program folder of its own.
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include "testsupport/TestEnv.h"
#include "warehouse/tablet/DMPOS.h"

namespace tablettest {

class TabletDbTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    File = Home.Path("Quelto WH Docs/QueltoPosData.sqlite");
    QDir().mkpath(Home.Path("Quelto WH Docs"));
    // The closing slash matters: file names are appended to this folder directly.
    DM.f_Applocation = Home.Path("Quelto WH Docs/");
    DM.Make_Connection(File);
  }
  bool HasColumn(const QString& table, const QString& column) {
    const QSqlRecord r = DM.Db().record(table);
    for (int i = 0; i < r.count(); ++i)
      if (r.fieldName(i).compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  void DropColumn(const QString& table, const QString& column) {
    DM.Exec("ALTER TABLE " + table + " DROP COLUMN \"" + column + '"');
  }
  QString Version() { return DM.Scalar("select DBVERSION from YOURINFO where YOURKEY = 1").toString(); }
  // The commit also takes in whatever was pending, such as earlier DropColumn calls.
  void SetVersion(const QString& v) {
    DM.Exec("update YOURINFO set DBVERSION = ? where YOURKEY = 1", {v});
    DM.CommitWork();
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return DM.Scalar(sql, params).toInt(); }

  QString File;
  warehouse::TDM1 DM;
};

}  // namespace tablettest
