#pragma once
// "Quick Find": finds a document by its reference number across goods received, expenses, invoices of both
// sale periods, stock moves, purchase orders and manufacture runs, and opens the home screen's matching
// screen.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtSql/QSqlDatabase>

#include "platform/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct TFoundRef {
  QString Location;  // "Captured": "Goods Received", "Expense", "Invoice", "Move Stock", ...
  QDate TheDate;
  QString Ref;
};

// The documents whose reference is pRef exactly as typed, newest first. A reference that is the plain
// decimal text of a number is looked up by number in the sale headers, so their key indexes serve it;
// any other text cannot be a sale number ("0012" is not invoice 12).
QList<TFoundRef> FindReference(const QSqlDatabase& pDb, const QString& pRef);

class TfindRefFrm : public platform::Form {
  Q_OBJECT
public:
  explicit TfindRefFrm(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;   // "Find"
  QLineEdit* Edit1;       // the reference
  QPushButton* Button1;   // "Find"
  QPushButton* Button2;   // "Open"
  QGroupBox* GroupBox2;   // "Reference List"
  QTableWidget* DBGrid1;  // "Captured", "Date", "Reference"

  const QList<TFoundRef>& Rows() const { return fRows; }
  void Button1Click();
  // Opens the current row's screen through the home screen.
  void Button2Click();

  static constexpr int kMaxRef = 60;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QList<TFoundRef> fRows;
};
