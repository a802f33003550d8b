#pragma once
// "Your Top 40 Items": the store's best sellers of the last month with their gross-profit percentage and
// charts of sales per day and per hour, for the whole store or one product. From the button editor it
// turns the list into a page of touch buttons; from the till home menu it refreshes the top-sellers page.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/entry/ButtonPages.h"

class QLabel;
class QTableWidget;
class QChartView;
class TAdvGlowButton;

namespace upsell {

// One bar: the day of the month or the hour, and its total.
struct RBar {
  int Key = 0;
  platform::Currency Total;
};
// Sales per day of the month from `from` to `to` by date (both days included): the summed link totals,
// credit notes negative; of one product when `productId` is above 0.
QList<RBar> SoldPerDay(const QSqlDatabase& db, const QDate& from, const QDate& to, int productId);
// Sales per hour in the same days: store-wide the summed header totals of the sales (credit notes as
// stored), for one product its summed link totals (credit notes negative).
QList<RBar> SoldPerHour(const QSqlDatabase& db, const QDate& from, const QDate& to, int productId);

}  // namespace upsell

class TfrmUpsell : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmUpsell(QWidget* owner = nullptr);

  QLabel* lblPeriod;
  QLabel* lblStatus;
  QTableWidget* ListGrid;           // "No", "Item Description", "Sold", "GP%"
  QChartView* chSoldPerDay;         // "Sold Per Day"
  QChartView* chSoldPerHour;        // "Sold Per Hour"
  TAdvGlowButton* AdvGlowButton1;   // "Refresh Top 40 Buttons", hidden unless the opener shows it
  TAdvGlowButton* AdvGlowButton2;   // "Create Top 40 as Buttons", hidden unless the opener shows it
  TAdvGlowButton* DoneButton;

  QList<entry::RTopSeller> List;
  QDateTime SDate, EDate;
  // True while the list or charts are being read.
  bool Loading() const { return fReads > 0; }
  // Called when a read has come in (tests wait for it).
  std::function<void()> OnLoaded;

  // Reads the list and the store's charts off the screen's thread.
  void Load();
  void ShowStoreCharts();
  void ShowProductCharts(int productId);
  void AdvGlowButton1Click();
  void AdvGlowButton2Click();

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int fReads = 0;
  void ReadCharts(int productId);
  void Finished(const QString& error);
};
