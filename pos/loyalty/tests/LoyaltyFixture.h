/*
 * Builds on the entry fixture with what loyalty tests share: rows for clients and sales, short
 * queries for checking them, and a clean-up of the screen's hooks. The helpers write through the
 * connection's open transaction, so a test calls Commit() once its data is ready for code that
 * works in another transaction. Client() returns the key that Sale() then needs.
 */
#pragma once
// A till on a real store database with clients and their sales in both periods, for the tests of the
// customer loyalty screen and its store work.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "pos/entry/tests/EntryFixture.h"
#include "pos/loyalty/CustomerLoyaltyU.h"

namespace loyaltytest {

class LoyaltyTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    // The limits for a cell number, 9 and 12, are fixed here so that look-up tests do not depend
    // on a till's own settings.
    Reg.WriteInteger("General", "CellLower", 9);
    Reg.WriteInteger("General", "CellUpper", 12);
  }
  void TearDown() override {
    // The hooks are static and outlive the fixture; one left set would still be in place for the
    // next test in the same run.
    TLoyaltyHooks::PutClientOnSale = nullptr;
    TLoyaltyHooks::StartCloudRequest = nullptr;
    TLoyaltyHooks::ElectroLine = {};
    TLoyaltyHooks::Vetro = {};
    TLoyaltyHooks::Infinity = {};
    TLoyaltyHooks::QueltoLoyalty = {};
    EntryTest::TearDown();
  }
  // Starts the next transaction at once, so the helpers can go on writing without a further call.
  void Commit() { Db->MainTransaction.Commit(); Db->MainTransaction.StartTransaction(); }
  int Client(const QString& first, const QString& last, const QString& cell, const QString& email = {},
             const QString& card = {}) {
    // The key is passed as -1 and the real one is read back through returning. Price category 2,
    // discount 5 and loyalty switched on are the same for each client, and tests rely on the 2.
    QSqlQuery q = ExecSql(Sql(),
                          "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, CELL, EMAIL, ATT_1, PRICECAT, CDISC, "
                          "APPLYLOYALTY, GUID) values (-1, ?, ?, ?, ?, ?, 2, 5, true, ?) returning CLIENTID",
                          {first, last, cell, email, card, "{G-" + first.toUpper() + "}"});
    q.next();
    return q.value(0).toInt();
  }
  // A sale of the client with one line, in the permanent (closed) or current period.
  void Sale(int client, int id, bool permanent, const QDateTime& at, const QString& item, double qty = 1) {
    // One id serves as the key of the header, the product and the line, so a test that sells with
    // id 7 can look up 7 in all three tables. Ids must therefore differ within a period.
    const QString header = permanent ? "OPENTABEL" : "OPENTABLETEMP";
    const QString lines = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
    const QString products = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
    ExecSql(Sql(), "insert into " + header + " (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) values (?, ?, 'closed', 10)",
            {id, at});
    ExecSql(Sql(), "insert into " + products + " (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION) values (?, ?, ?)",
            {id, item, item});
    ExecSql(Sql(), "insert into " + lines + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, ?, 10)",
            {id, id, id, qty});
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
            {client, id});
  }
  // With no row the result is an invalid QVariant, which reads as 0 or as empty text.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  QSqlRecord Row(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.record() : QSqlRecord();
  }
};

}  // namespace loyaltytest
