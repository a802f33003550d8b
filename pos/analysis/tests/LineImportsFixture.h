#pragma once
// A real store with a few products and the main form, for the modifier, notes and button file imports;
// files written into the test's program folder and read back.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

#include "pos/analysis/LineImports.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace lineimports {

class LineImportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (41, 'Flat White')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (42, 'Latte')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (43, 'Latte, large')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (44, 'Mocha')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 42, 'Stock C', 'LT01')");
    Sql("insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, 41, 'old note')");
    Commit();
  }
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Each row's columns joined by "|", as committed.
  QStringList Rows(const QString& sql) {
    Commit();
    QStringList rows;
    QSqlQuery q = Sql(sql);
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
      rows << values.join('|');
    }
    return rows;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = Home.Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  static QStringList Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<missing " + path + ">"};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
};

}  // namespace lineimports
