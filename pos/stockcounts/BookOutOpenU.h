#pragma once
// "Move History": past stock moves by period, client or product, a move's lines, and the items moved for a
// client or in a period, printed (TBookoutINfo) or exported as CSV. OK hands the move of the upper grid's
// current row back to the move-stock screen, which reopens it.

#include <QtCore/QDateTime>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"

class QLabel;
class QLineEdit;
class TDBLookupBox;

namespace stockcounts {

// The statements of the screen ("moved" moves only; inner joins, so a move whose user or client row is
// gone is not listed).
QString MovesOfPeriodSql();   // Sdate, Edate
QString LinesOfMoveSql();     // BOID
QString ClientItemsSql();     // CID, Sdate, Edate
QString AllItemsSql();        // Sdate, Edate
QString MovesOfProductSql();  // PID

// The item list: company (or, for one client, the product) and location, move number, product, quantity
// and direction under the company name, the heading and the totals.
class TBookoutINfo {
public:
  TBookoutINfo();
  platform::Report Report;
  platform::PreparedReport Prepare(const TClientDataSet& pItems, bool pOneClient, const QString& pCompany,
                                   const QString& pHeading, const QString& pRetail, const QString& pCost,
                                   const QDateTime& pPrinted);
};

}  // namespace stockcounts

class TBookoutOpenForm : public platform::Form {
  Q_OBJECT
public:
  explicit TBookoutOpenForm(QWidget* owner = nullptr);
  ~TBookoutOpenForm() override;

  QLabel* Label2;      // the period text
  TDBLookupBox* ProductSearch;  // "Product name search"
  QLineEdit* CodeEdit;  // "Item code search"
  TDBGrid *MovesGrid, *ItemsGrid;
  TClientDataSet Moves, Items;
  QLabel* Panel1;  // the lower part's heading
  QLineEdit *RetailEdit, *CostEdit;
  QWidget* ItemsPart;
  // Where the printed list goes; by default the preview.
  std::function<void(const platform::PreparedReport&)> Output;

  QDateTime StartDate, EndDate;
  int Print_int = 1;  // 1 one move's lines, 2 a client's items, 3 all items of the period

  void ShowPeriodText();
  void LoadMoves();
  void LoadMoveItems(int pMoveID);
  void ShowTotals();
  void MovesGridClick();
  void ClientsByDateClick();
  void ProductChosen(int pProductID);
  void CodeSearch();
  void ClientItemsClick();
  void AllItemsClick();
  void PrintClick();
  void ExportClientsClick();
  void ExportProductsClick();
  // The move of the upper grid's current row; -1 for none.
  int CurrentMoveID() const;
  void ReopenClick();
  // The show steps: this month's moves, and the lines of the last one.
  void ShowCurrentMonth();

protected:
  void FormShow() override { ShowCurrentMonth(); }

private:
  QSqlDatabase Db() const;
  void ShowItemPanels();
  void OpenItems(const QString& pSql, const QVariantList& pParams);
};
