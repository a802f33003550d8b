#pragma once
// What the invoice browser knows and does, apart from its widgets: the period, the state and list mode,
// the flags its openers set, the list of sale headers with its two totals, the finds and the detail of the
// selected sale. The screen copies its boxes into Inputs before a command and shows the result after it;
// tests drive it the same way without a window.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"
#include "pos/invoices/BrowserQuery.h"
#include "pos/invoices/TableSelect.h"

namespace invoices {

// The state radio buttons.
enum class TStateRadio { Open, Closed, All, SalesOrd, Credit, Quote, Laybuy };
// The state text a radio button selects by ("" for All).
QString RadioStateText(TStateRadio radio);

// The lists sort_int names, so that a refresh can redo the one shown.
enum TListMode : int32_t { lmState = 1, lmInvoice = 2, lmItemCode = 3, lmProduct = 4, lmPeriod = 7 };

// What the screen's boxes hold.
struct RBrowserInputs {
  QString InvText, RefText, ItemCodeText, ProductText;
  bool IncludeName = false;
  std::optional<int> StaffUserID;  // nullopt: nobody chosen
  bool IncludeTotal = false;
  QString FromText, ToText;
  bool IncludeNumber = false;
  QString TNumberText;
  bool IncludePayment = false;
  QString Payment;  // "" nothing chosen, "All", "Cash", ...
  bool IncludeDrawer = false;
  int Drawer = 0;  // list position: 0 "All", 1 to 20
};

// The first and last moment of a day: 00:00:00.000 and 23:59:59.999.
QDateTime DayStart(const QDate& day);
QDateTime DayEnd(const QDate& day);

class TBrowserState {
public:
  TBrowserState();
  TBrowserState(const TBrowserState&) = delete;
  TBrowserState& operator=(const TBrowserState&) = delete;

  QDateTime TheDate, StartDate, EndDate;
  QString RadioString;
  int32_t sort_int = lmState;
  // The extra join and condition of both arms, set by the check lists.
  TCheckList CheckList = TCheckList::None;
  bool InvFlag = false;
  bool Cashoff_Flag = false;
  bool ShowVoids = false;
  bool FirstTime = true;
  bool fpaymentupdate = false;
  QString SearchInv;
  TStateRadio Radio = TStateRadio::All;  // the selected radio button
  QString DateLabel;
  RBrowserInputs Inputs;

  TClientDataSet List;
  TTransactionDetail Detail;
  platform::Currency GroupTotal, Discounts;  // "Total for the group incl VAT excl credits", "Discounts"

  // Asks a period; `preset` opens it on StartDate..EndDate, else on today. False when cancelled. The
  // default is the period picker.
  std::function<bool(QDateTime& start, QDateTime& end, bool preset)> PickPeriod;
  // The window the period picker belongs to.
  QWidget* DialogOwner = nullptr;
  // Told the progress of long steps: position and maximum; (0, 0) when done.
  std::function<void(int position, int maximum)> Progress;

  void ClearSoldLinksFilters() { CheckList = TCheckList::None; }
  void setDateLabel();

  // The browser query with the boxes as they stand; false when a check refused it (its message shown).
  bool DoSortQuery() { return DoSortQuery(Inputs); }
  bool DoSortQuery(const RBrowserInputs& inputs);
  void updateOpenTable();
  void AllRadioClick();
  void RadioClick(TStateRadio radio);
  // "Sort" of the "Date/Time" tab: the period asked, then the browser query; false when cancelled.
  bool DateSortClick();
  void DayChanged(const QDate& day);
  void PeriodButtonClick();
  void CheckComment();
  void RefreshClick();
  bool LocateInv();
  bool LocateRef();
  bool Stock_enter();
  bool On_Name_Enter();
  void setTotLabel();
  void TableSelect();

  // Opening the screen: the list of the opener's choice (the cash-up's shift, or today's headers without a
  // state), then the invoice the opener named; FirstTime ends.
  void ShowList();
  // An invoice an opener asked for after the screen showed (SearchInv).
  void FindSearchInv();

  // The selected row of the list: its sale number, 0 when the list is empty.
  int CurrentOpenTableID() const;

  static QSqlDatabase Db();

private:
  void RefreshAllTables();
  // Runs `read` into the list; a database error is shown and leaves the list as it was. False then.
  bool Fill(const std::function<QSqlQuery(const QSqlDatabase&)>& read);
  // After a find: the totals, then the found sale's detail (and its day in the picker), or the message.
  bool Listed(const QString& notFound, bool showDay);
  // A find by the number typed in `box`, through one of the number queries.
  bool FindByNumber(const QString& box, bool invoiceMode, const QString& notNumber, const char* query,
                    const QString& notFound);
  void Step(int position, int maximum);
};

}  // namespace invoices
