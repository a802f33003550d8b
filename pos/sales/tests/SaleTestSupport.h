#pragma once
// A store database with the main form and a sale wired to its lifecycle and storage, for the sale tests.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "pos/core/MainUnit.h"
#include "pos/sales/SaleStore.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace saletest {

// One sale line as product entry leaves it.
inline RProductDetails Line(int pid, const QString& name, int qty, double price, double cost = 4,
                            const QString& cat = "FOOD") {
  RProductDetails l;
  l.PID_Array = pid;
  l.P_NameArray = name;
  l.P_DescArray = name;
  l.Q_Array = qty;
  l.P_RealRetail = price;
  l.P_CostArray = cost;
  l.P_CatArray = cat;
  l.P_SPKGArray = "no";
  l.P_WTotalArray = price;
  l.P_WTotalExclArray = price / 1.15;
  l.P_LocationQtyAdjust = "MAIN STORE";
  l.P_SuppIDArray = 3;
  l.P_Prod_GUID = QString("GUID-%1").arg(pid);
  return l;
}

class SaleDbTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Env.The_UserID = 1;
    Env.The_User_GrantAccess = 1;
    Env.CRegID = 1;
    Env.MyCompName = "Quelto";
    Sale.VATReg = "yes";
    Sale.Settings = RSaleSettings::FromRates(15, 0, 0);
    Sale.gCurrency.TheSymbol = "R";
    Reader = std::make_unique<TFDConnection>("reader");
    Reader->Database = DbPath;
    Reader->Open();
  }
  void TearDown() override {
    Reader.reset();
    MainForm = nullptr;
    Form.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // Opens the till's and the reader's connections again through the shared loopback server, as a till
  // on another machine reaches the store; returns the store's path on that server.
  QString ReachThroughServer() {
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    Reader->Close();
    const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    Db->QueltoDBConnection.Database = Reader->Database = path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
    Reader->Open();
    return path;
  }
  // What another till sees: committed rows only, each read in a fresh transaction.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlDatabase db = Reader->Db();
    db.transaction();
    QSqlQuery q = ExecSql(db, sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    db.commit();
    return v;
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Value(sql, params).toInt(); }
  // Commits DDL a test adds to its copy of the database.
  void Ddl(const QString& sql) {
    ExecSql(Main(), sql);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  void AddLines(std::initializer_list<RProductDetails> lines) {
    for (const RProductDetails& l : lines) Sale.ProductsSold << l;
    Sale.UpdateTableFlag = true;
    Sale.AddAllToList();
  }

  std::unique_ptr<TMainForm> Form;
  std::unique_ptr<TFDConnection> Reader;
  TOpenSale Sale;
  RSaleState State;
  RSaleEnv Env;
  TSaleLifecycle Life{Sale, State, Env};
  TSaleStore Store{Life};
};

}  // namespace saletest
