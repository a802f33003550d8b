#pragma once
// "Client Report": the sales summary of every client for a period, the items sold to one or all clients
// and their notes; each page exported to CSV and mailed through the cloud service.

#include <QtCore/QDateTime>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace clients {

class TClientProductsF : public platform::Form {
  Q_OBJECT
public:
  explicit TClientProductsF(QWidget* owner = nullptr);
  int CID = 0;

  QTabWidget* PageControl;  // "Sales Summary", "Items Sold Per Client", "Client Notes"
  QWidget* SummaryPage;
  QWidget* HistoryPage;
  QWidget* NotesPage;
  QLabel* SummaryHeading;
  QLabel* HistoryHeading;
  QLabel* NotesHeading;
  QLineEdit* CustomerSpend;  // "Customer spend"
  QLineEdit* FilterEdit;     // "Filter On Product"
  QPlainTextEdit* NoteText;
  TDBGrid* SummaryGrid;
  TDBGrid* HistoryGrid;
  TDBGrid* NotesGrid;
  TClientDataSet Summary, History, Notes;
  QDateTime SDate, EDate;

  void Load_ProductHistory(bool pAll);
  void Update_Spend();
  void Load_ClientNotes(int pClientID, bool pAll);
  // "Select date": the period picker, then the summary of that period.
  void SelectDateClick();
  void OpenSummary(const QDateTime& pStart, const QDateTime& pEnd);
  // "View Items Sold for Client" and a double-click on a summary row.
  void ViewItemsClick();
  void FilterChange();
  void RenameProductClick();
  // The page buttons "Export client summary" / "Export client notes": 0 summary, 1 history, 2 notes.
  void ExportAndMail(int pPage);
  // The grid menus' "Export to CSV": 0 summary, 1 history.
  void GridExport(int pPage);

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString Company();
};

// Opens the client report for the client (0: none), modal and maximised.
void ShowClientReport(int pClientID, QWidget* owner = nullptr);
// Fills the openers outside the client screens: the home screen and the sales screen.
void InstallClientReport();

}  // namespace clients
