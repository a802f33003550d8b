#pragma once
// "Move stock": the move-stock form and its service.
//
// The service, Add_Product, needs no window: stock-sheet posting hands it each line of a branch transfer or
// request. It writes the line into the document the sheet travels as (a BOOKOUT row with its lines, through
// purchasing::AddBookOutLine) and, for a transfer, moves the product's stock at the sheet's location with
// its movement line, its recipe and pack products following. It commits nothing: the line and its stock
// effect commit in the caller's write unit, together or not at all.
//
// The screen opens a stock move (a "moved" document), shows its lines and totals, changes its reference,
// prints its move note and exports its lines. A move is started by choosing a client; the client and
// location pickers of this layout are kept hidden, so in practice the screen reopens and reprints moves.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class TAdvGlowButton;
class TDBLookupBox;
class TPreparedStatements;

namespace stockcounts {

using platform::Currency;

// One line of a branch transfer or request, as stock-sheet posting fills it: Add_Product's 32 parameters.
struct RMoveLine {
  QString pStockTakeType;    // the sheet kind; "stockRequest" is a request, anything else a transfer
  QString pBatch;            // the document's GUID
  QString pJobGUID;          // this posting run: a new run replaces the document's lines of the last one
  QDateTime pBatchDate;      // the document's date
  Currency pRetail;          // unit retail price
  Currency pCost;            // unit cost
  Currency pVAT;             // VAT on the unit cost
  QString pUnit;
  QString pItemCode;
  QString pProductName;
  QString pCategory;
  QString pVATInc;           // "yes"/"no"; empty is "yes"
  QString pProductGUID;
  QString pSupplier;         // the product's supplier
  int pSupplierID = -1;
  QString pUserGUID;
  int pEXPCATID = -1;        // not used: the line's account is always the stock account
  int pClientID = 0;         // the receiving branch's client row
  QString pClientGUID;
  QString pFromWarehouse;    // the sending warehouse
  QString pToWarehouse;      // the receiving warehouse
  int PID = 0;               // the product
  double Qty = 0;            // with pQtyCalc its sign is the direction: above 0 in, else out
  double pQty_2 = 0;         // the quantity the other branch confirmed
  int pSTID = -1;            // the stock sheet; below 1: none, the move gets a "stockMoved" sheet of its own
  int pTQTYID = -1;          // the sheet's line, rewritten with the move
  QString pBatch_SupplierName;  // the document's sender name
  QString pBatch_Ref;           // the document reference
  QString pReference;           // the line reference
  QString pReference_Other;     // the document's other reference
  QString pBatch_Branch_Status; // "pending" or "processed"
  bool pQtyCalc = true;         // false: the user is asked the direction
};

// A line the document procedure refused ("Error: " and its reason): nothing of it was written and no stock
// moved, and the caller's write unit ends with it, so that the branch never misses what left.
class EBookOutRefused : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Writes the line and, for a transfer, its stock effect, on the main connection inside the caller's write
// unit (`db` is the unit's). The move's location is pLocation, else the from-location of sheet pSTID, else
// "Main Store". "in" adds |Qty| there, "out" takes it away: the Main Store is the product's own quantity in
// one statement, any other location its LOCATION row (stock sent from or received at a location does not
// pass through the Main Store). The line's MOVED is seen from the sending warehouse: a line received from
// another warehouse reads the other way. Without pQtyCalc the direction is asked first (Cancel: false,
// nothing written). A product no longer in the store gets its document line and nothing else.
// Throws EBookOutRefused for a refused line and platform::Exception for a database error. A caller writing
// many lines in one unit hands its prepared statements (pStatements), which the document line then runs on.
bool Add_Product(const QSqlDatabase& db, const RMoveLine& pLine, const QString& pLocation = {},
                 TPreparedStatements* pStatements = nullptr);

// The location a move of sheet pSTID happens at when no location is chosen: the sheet's from-location, or
// "Main Store" for none.
QString MoveLocation(const QSqlDatabase& db, int pSTID);

// The inventory's "Legacy Move" opens the form.
void InstallMoveStock();

}  // namespace stockcounts

class TBookoutform : public platform::Form {
  Q_OBJECT
public:
  explicit TBookoutform(QWidget* owner = nullptr);
  ~TBookoutform() override;

  int CID = 0;         // the client of the current move; 0 after "New"
  int BookOutID = -1;  // the current move; -1 when made, 0 after "New"

  // Header.
  QLabel* TopPanel;   // "Branch Transfer"
  QLabel* BIDLabel;   // move number, "New" at first
  QLabel* DateLabel;
  QLabel* UserLabel;  // done by
  QLabel* refLabel;   // reference, "new" at first
  // The pickers, hidden: clients by company and by name (both always show one client), and locations
  // (empty: the Main Store).
  TDBLookupBox* CompBox1;
  TDBLookupBox* NameBox;
  QComboBox* locationBox;
  QPushButton* NewClientButton;     // "New" (hint "Add new client")
  QPushButton* ViewLocationButton;  // "View"
  TAdvGlowButton* SearchButton;     // the move history
  TAdvGlowButton* PrintButton;
  TAdvGlowButton* ForwardButton;    // closes
  TAdvGlowButton* AddButton;        // "Add", shown once a move is open
  TDBGrid* BookGrid;
  TClientDataSet Lines;
  QLineEdit* Edit2;  // "Total retail"
  QLineEdit* Edit3;  // "Total cost"
  QCheckBox* SuppBox;  // "Show supplier", hidden
  QCheckBox* CostBox;  // "Show &cost", hidden
  QMenuBar* MainMenu;
  QAction *New1, *ViewHistory1, *Print1, *Exit1, *Reference1, *SetLocationtoMainStore1, *Addproduct1, *Selectall1,
      *ExporttoCSV1;

  // The service for the form's location box; the grid shows the current move again afterwards.
  bool Add_Product(const stockcounts::RMoveLine& pLine);
  // Asks the reference and writes a new move of client pCID; false when the prompt was cancelled or left
  // empty.
  bool New_Book_OUt(int pCID, int pStockTakeID);
  // Reads the lines of move BID into the grid and its totals.
  void Get_Products(int BID);
  // Opens move pBookOutID as the move history hands it back: its number, date, user and reference, its
  // client in both boxes, no location, "Add" shown and its lines. False when there is no such move.
  bool OpenMove(int pBookOutID);
  // The retail and cost totals of any grid with the columns MOVED, RETAILPRICE, COSTPRICE and QTY: a line
  // counts in when MOVED is exactly "in", out otherwise (empty included). Money with two decimals and the
  // currency symbol; two empty texts for a grid without data.
  static void Get_retailAndCost(QString& Retail, QString& Cost, TDBGrid* TheGrid);
  // The two totals of BookGrid into "Total retail" and "Total cost".
  void Set_retailAndCost();
  // Shows one client in both client boxes; starts no move.
  void SetClient(int pCID);
  // The distinct location names of products and sales into the location box.
  void LoadLocations();

  void AddButtonClick();
  void CompBox1Click();
  void NameBoxClick();
  void New1Click();
  void ViewHistory1Click();
  void Reference1Click();
  void SetLocationtoMainStore1Click();
  void NewClientButtonClick();
  void ViewLocationButtonClick();
  // The move note of the lines shown.
  void Print1Click();
  void Selectall1Click();
  void ExporttoCSV1Click();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  QSqlDatabase Db() const;
  void ClientChosen(int pCID);
  void ShowMove(int pID, const QDate& pDate, int pUserID, const QString& pReference);
};
