#pragma once
// The modifier questions of the store: questions (QPRODUCT), their options (QOPTION) and the products that
// ask them (QPRODUCTLINK). Reads for the till and the editor, and the editor's writes. Every value goes in
// as a bound parameter; writes run in the caller's transaction, which commits or rolls back as a whole.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace modifiers {

// A sequence number left empty sorts as this.
inline constexpr int kDefaultOrder = 10;

// A question as a product asks it (with its link), or as the global list shows it (QLID -1, Order 10).
struct RQuestion {
  qint64 QID = 0;
  qint64 PID = -1;         // the product: the link's in the product view, the question's own in the global list
  QString Question;
  int SelectionCount = 0;  // the link's fixed number of picks; 0: none
  int Order = kDefaultOrder;
  qint64 QLID = -1;
};

struct ROption {
  qint64 OID = 0;
  qint64 QID = 0;
  QString Options;
  platform::Currency Retail;
  platform::Currency Cost;
  double Qty = 1;
  int PID = 0;  // the product sold as the option; 0 for a plain instruction
  int Order = kDefaultOrder;
  int PageNum = 0;
  // The product's wholesale prices, known only for a modifier button's own product.
  platform::Currency Wholesale, Other, Other2;
};

struct RProductName {
  int ProductID = 0;
  QString Name;
};

// --- Reads ---
// The questions product `pid` asks, by their sequence (then text).
QList<RQuestion> ProductQuestions(const QSqlDatabase& db, qint64 pid);
bool HasQuestions(const QSqlDatabase& db, qint64 pid);
// The options of a question, by their sequence.
QList<ROption> QuestionOptions(const QSqlDatabase& db, qint64 qid);
// What a modifier button of product `productId` on page `page` adds: the options placed on that page, or
// else the product itself (QID and OID -1). Empty when neither exists.
QList<ROption> ButtonOptions(const QSqlDatabase& db, int productId, int page);
// Every question once per product count it is linked with (count 0 when unlinked), by text.
QList<RQuestion> GlobalQuestions(const QSqlDatabase& db);
// Products that ask any question, by name.
QList<RProductName> ProductsWithQuestions(const QSqlDatabase& db);
QString ProductName(const QSqlDatabase& db, int productId);
double ProductCostPrice(const QSqlDatabase& db, int productId);
bool ProductModifierCost(const QSqlDatabase& db, int productId);

// --- Writes ---
// A new question `qid` of product `pid` (-1: global); a product is linked to its own new question.
void AddQuestion(const QSqlDatabase& db, qint64 qid, qint64 pid, const QString& text);
bool IsLinked(const QSqlDatabase& db, qint64 qid, qint64 pid);
bool IsLinkedToAny(const QSqlDatabase& db, qint64 qid);
void LinkQuestion(const QSqlDatabase& db, qint64 qid, qint64 pid, int selectionCount);
// option.OID is the new key.
void AddOption(const QSqlDatabase& db, const ROption& option);
void RenameQuestion(const QSqlDatabase& db, qint64 qid, const QString& text);
void UpdateOption(const QSqlDatabase& db, qint64 oid, platform::Currency cost, platform::Currency retail,
                  const QString& name, double qty);
// The question and all its options.
void DeleteQuestion(const QSqlDatabase& db, qint64 qid);
void DeleteLink(const QSqlDatabase& db, qint64 qlid);
void DeleteOption(const QSqlDatabase& db, qint64 oid);
void SetLinkOrder(const QSqlDatabase& db, qint64 qlid, int order);
void SetOptionOrder(const QSqlDatabase& db, qint64 oid, int order);
void SetLinkCount(const QSqlDatabase& db, qint64 qlid, int count);
// The count of every product linked to the question.
void SetQuestionCount(const QSqlDatabase& db, qint64 qid, int count);
void SetOptionPage(const QSqlDatabase& db, qint64 oid, int page);
// A global copy of question `qid` named "<text> Copy" with copies of its options under new keys; `newQid`
// is the key for the copy.
void CopyQuestion(const QSqlDatabase& db, qint64 qid, qint64 newQid);
void SetProductModifierCost(const QSqlDatabase& db, int productId, bool on);

}  // namespace modifiers
