#pragma once
// The client documents page of the transactions list: the documents of one client, or the quotes,
// pro-forma invoices or lay-bys of a period, with the client's account line and account payments. From
// it the cashier takes a client payment or refund, reprints a document, deletes a quote or takes up a
// lay-by or quote.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <optional>

#include "platform/Currency.h"
#include "pos/core/GlowButton.h"

class TPickATableForm;

namespace clientdocs {

struct RDocument {
  int OpenTableID = 0;
  platform::Currency Total;
  QDateTime InvDateStamp;
  QString Comment;
  int ClientID = 0;  // 0 without a client link
};
// Every sale of both sale tables linked to the client, any state, newest number first.
QList<RDocument> ClientDocuments(const QSqlDatabase& db, int clientId);
// The sales of both tables dated within the days from..to whose state is one of `states`.
QList<RDocument> PeriodDocuments(const QSqlDatabase& db, const QDate& from, const QDate& to, const QStringList& states);

struct RClient {
  QString Contact;   // upper-cased first name, a blank, the last name
  QString Contact2;  // upper-cased company, else the upper-cased name
  QString PriceCatDesc;
  QString Status;    // the account's status
};
// The client, unless its account is hidden ("hide").
std::optional<RClient> FindClient(const QSqlDatabase& db, int clientId);

struct RPayment {
  platform::Currency Amount;
  QDate DateReceived;
  QString Reference, Reason;
};
QList<RPayment> ClientPayments(const QSqlDatabase& db, int clientId);

// "Total Spend: <spend>  Amount Due: <spend + payments>".
QString AccountLine(platform::Currency totalSpend, platform::Currency payments);

// Deletes the quote with its sale lines, their product rows no other line shares, and its client link as
// one unit; false (nothing deleted) when the sale is not a quote. EReopenWrite when it could not be made.
bool DeleteQuote(int openTableId);

// The states of the date search after "Quotes" and "Laybuy".
QStringList SearchStates(const QString& type);

}  // namespace clientdocs

class TClientDocumentsPage : public QWidget {
  Q_OBJECT
public:
  TClientDocumentsPage(TPickATableForm& list, QWidget* parent);

  QLabel* lbType;
  QLabel* lbClientName;
  QLabel* lbAccBalance;
  QTableWidget* DBGrid2;  // documents
  QTableWidget* DBGrid5;  // payments
  TAdvGlowButton* AdvGlowButton32;  // "Find Client"
  TAdvGlowButton* AdvGlowButton20;  // "Date Search"
  TAdvGlowButton* AdvGlowButton19;  // "Receive Payment"
  TAdvGlowButton* AdvGlowButton13;  // "Refund Client"
  TAdvGlowButton* AdvGlowButton22;  // "Delete Quote"
  TAdvGlowButton* AdvGlowButton17;  // "Complete or Reopen Laybuy"
  TAdvGlowButton* AdvGlowButton18;  // print
  TAdvGlowButton* AdvGlowButton16;  // back

  QList<clientdocs::RDocument> Documents;
  QStringList SearchStates;

  // "Quotes" / "Laybuy" ("quote" or "laybuy").
  void ShowFor(const QString& type);
  void AdvGlowButton32Click();
  void AdvGlowButton20Click();
  void DBGrid2CellClick();
  void ClientPayment(int mode);  // 1 receive, 2 refund
  void AdvGlowButton22Click();
  void AdvGlowButton18Click();
  void AdvGlowButton17Click();
  void ShowAccountBalance(int clientId);
  const clientdocs::RDocument* CurrentDocument() const;

private:
  void ShowDocuments(const QList<clientdocs::RDocument>& docs);
  void ShowPayments(int clientId);
  bool eventFilter(QObject* watched, QEvent* event) override;
  TPickATableForm& fList;
};

// Fills the transactions list's hooks of its client documents and staff pages.
void InstallReopenPages();
