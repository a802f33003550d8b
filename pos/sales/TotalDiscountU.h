#pragma once
// "Discount": the discounts given in a period, who gave them, to whom and why, the period's discount
// total, and the printed list (TDiscountReport). The reads are plain functions beside the window.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/PeriodListLayout.h"
#include "platform/Report.h"


// One discount record (GIVEDISCOUNT) with its sale.
struct RDiscountGiven {
  QString GivenBy;   // giver's first and last name
  QString GivenTo;   // the staff member the discount went to; empty when none
  platform::Currency Total;
  platform::Currency Discounted;
  int OpenTableID = 0;
  QString Reason;
  QString TableNumber;
  QDateTime InvDateStamp;
};

// The discount records of sales (stored or current, not voided) stamped from start to end inclusive, in
// time order. Database errors throw EDatabaseError.
QList<RDiscountGiven> ReadDiscountsGiven(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);
// The discount of every closed sale stamped in the period, with or without a discount record.
platform::Currency ReadDiscountTotal(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);

// The printed list, titled `title`.
platform::Report DiscountReport(const QList<RDiscountGiven>& rows, const QString& title,
                                platform::ReportListDataSource& source);

// Panel1 (the heading), DBGrid1, TotalLabel, SelectDateBtn, PrintBtn and CloseBtn come from the shared layout.
class TTotalDiscountForm : public platform::Form, public RPeriodListLayout {
  Q_OBJECT
public:
  explicit TTotalDiscountForm(QWidget* owner = nullptr);

  QDateTime StartDate;
  QDateTime EndDate;


  QList<RDiscountGiven> Rows;
  platform::Currency Total;

  void ShowDiscounts();
  void SelectDateBtnClick();
  void PrintBtnClick();

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The window over today's discounts, from the first to the last moment of the day.
void ShowDiscountsGiven(QWidget* owner);
