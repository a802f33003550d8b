/*
 * Test data goes in by plain SQL: AddClient and AddClientSale write the rows, and the ClientTest
 * fixture wraps them over its own connection. Neither helper commits, so a test calls Commit()
 * once its inserts are done. SetUp also grants an access right and stops the clock, which TearDown
 * starts again.
 */
#pragma once
// A till on a store database with clients and their stored sales, the client units installed.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/entry/tests/EntryFixture.h"

namespace clienttest {

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a field breaks their build.
struct RClient {
  int id = 0;
  QString first{}, last{}, company{}, cell{}, email{}, card{};
  QString status = "Active";  // empty: no account row
  bool applyLoyalty = true;
  int priceCat = 1;
  const char* disc = "0";
  QString postal{}, physical{}, building{}, cityPH{}, codePH{};
  const char* creditLimit = "1000";
  QString tel{};
};

inline void AddClient(const QSqlDatabase& db, const RClient& c) {
  ExecSql(db,
          "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, CELL, EMAIL, ATT_1, APPLYLOYALTY, "
          "APPLYVOLUME, PRICECAT, CDISC, POSTALADDRESS, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, TEL) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, true, ?, ?, ?, ?, ?, ?, ?, ?)",
          {c.id, c.first, c.last, c.company, c.cell, c.email, c.card, c.applyLoyalty, c.priceCat, c.disc, c.postal,
           c.physical, c.building, c.cityPH, c.codePH, c.tel});
  if (!c.status.isEmpty())
    ExecSql(db,
            "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
            "values (-1, ?, ?, 'Account', ?, 0)",
            {c.id, c.status, c.creditLimit});
}

// A stored sale of the client in the current-period (temp) or the permanent tables.
inline void AddClientSale(const QSqlDatabase& db, int otid, int clientId, const char* total, const char* comment,
                          const QDateTime& stamp, bool permanent = false) {
  // A table name cannot be a bound parameter, so it is put into the text from two fixed literals.
  ExecSql(db,
          QStringLiteral("insert into %1 (OPENTABLEID, TOTAL, COMMENT, INVDATESTAMP, OPENTABLEDATE) values (?, ?, ?, ?, ?)")
              .arg(permanent ? "OPENTABEL" : "OPENTABLETEMP"),
          {otid, total, comment, stamp, stamp.date()});
  // This row ties the sale to its client through the same otid, whichever table holds the sale.
  // ORDERNUMBER stays unset; a test that needs one updates it afterwards.
  ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
          {clientId, otid});
}

class ClientTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    clients::InstallClients();
    EntryTest::SetUp();
    // Without this right, confirming a client asks for "Do Client Sale".
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 77)", {entrytest::kCasey});
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
  }
  void TearDown() override {
    // The fixed time is static state and would otherwise carry over into the next test.
    platform::Clock::Reset();
    EntryTest::TearDown();
  }
  void Client(const RClient& c) { AddClient(Sql(), c); }
  void Sale(int otid, int clientId, const char* total, const char* comment, const QDateTime& stamp,
            bool permanent = false) {
    AddClientSale(Sql(), otid, clientId, total, comment, stamp, permanent);
  }
  void Commit() { MainForm->CommitWork(); }
};

}  // namespace clienttest
