#pragma once
// "Clients": the back office's client accounts screen. The client list is read once and searched in
// memory through an index of its search keys; the selected client's status and ageing come from the
// client totals; the ledger grids show one or all clients' sales and payments of a period. Commands of
// screens not in this version say so.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDateTime>
#include <QtCore/QAbstractProxyModel>
#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QStringList>
#include <QtCore/QStringMatcher>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/clients/ClientLedger.h"
#include "pos/clients/ClientTotals.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QWidget;

namespace enrolment {
class TFingerEnrolment;
}

namespace clients {

// Every client with its account row (clients without one included), all shown columns as text.
class TViewClientList : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void Load(const QSqlDatabase& db);
  static const QStringList& Fields();  // shown columns, in order
  static const QStringList& Titles();
  int rowCount(const QModelIndex& = {}) const override { return int(fRows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(Fields().size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  QString Field(int row, const QString& name) const;
  bool HasAccount(int row) const { return fFlags[size_t(row)] & kHasAccount; }
  // The account's status is "hide" in any letter case (a merged client).
  bool Hidden(int row) const { return fFlags[size_t(row)] & kIsHidden; }
  // Company, first name, last name and cell that are set, upper-cased, each followed by kSeparator.
  QStringView SearchKeys(int row) const {
    return QStringView(fKeys).mid(fKeyAt[size_t(row)], fKeyAt[size_t(row) + 1] - fKeyAt[size_t(row)]);
  }
  static constexpr QChar kSeparator = QChar(char16_t(1));
  // The rows with an account that may hold the upper-cased text in a search key, in row order: those
  // holding its rarest three letters (or the whole of a shorter text). Empty when no row can; no value
  // for an empty text, which every row may hold.
  std::optional<std::span<const int>> Candidates(const QString& upperText) const;

private:
  enum : quint8 { kHasAccount = 1, kIsHidden = 2 };
  std::vector<QStringList> fRows;  // Fields() then the hidden ones
  // The search reads only these, kept together: a keystroke looks at many rows.
  std::vector<quint8> fFlags;
  QString fKeys;
  std::vector<qsizetype> fKeyAt;  // where row i's keys start; one more at the end
  // Every one, two and three letters of a search key (packed) to the rows with an account holding them,
  // in row order: a keystroke reads the rows of one such list instead of every client.
  std::unordered_map<quint64, std::vector<int>> fGrams;
};

// The list as the screen shows it: every client, or the search (text anywhere in company, first name,
// last name or cell, any case; hidden accounts and clients without an account left out). A search lists
// its first page of matches and finds more as the grid scrolls (canFetchMore/fetchMore); ListedRows()
// and FetchAll() give every match.
class TViewClientFilter : public QAbstractProxyModel {
  Q_OBJECT
public:
  // Matches a search lists at once and at each scroll to the end: the grid's screenful on a full HD
  // display (seven rows at 1024 by 768); a taller grid asks for the next page at once.
  static constexpr int kPage = 16;
  using QAbstractProxyModel::QAbstractProxyModel;
  // The source must be a TViewClientList; after it reloads, the current search runs again on its rows.
  void setSourceModel(QAbstractItemModel* source) override;
  void ShowAll();
  // With pWithHidden, hidden accounts that match are listed too.
  void Search(const QString& text, bool pWithHidden = false);
  // Every listed client's row of the source, those not fetched yet included, in list order.
  std::vector<int> ListedRows() const;
  // Lists every match.
  void FetchAll();

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex&) const override { return {}; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QModelIndex mapToSource(const QModelIndex& proxy) const override;
  QModelIndex mapFromSource(const QModelIndex& source) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

private:
  const TViewClientList* List() const { return fList; }
  bool Accepts(int row) const;
  QStringMatcher fMatcher;
  // Looks at the candidates from `next` on until `into` holds `want` rows or none is left.
  void Scan(std::vector<int>& into, size_t& next, size_t want) const;
  size_t CandidateCount() const;
  // The search's candidates and first page, on the source's current rows.
  void Restart();
  const TViewClientList* fList = nullptr;  // the source
  bool fSearch = false;
  bool fWithHidden = false;
  QString fText;
  std::optional<std::span<const int>> fCandidates;  // no value: every row of the source
  size_t fNext = 0;                                 // the first candidate not looked at
  std::vector<int> fShown;                          // source rows listed, ascending
};

// The transactions grid's filters: order number prefix and debit or credit only.
class TTransFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetOrderPrefix(const QString& text);
  void SetStatus(const QString& status);  // "" for all
  std::vector<RTransRow> Shown() const;

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
  QString fOrder, fStatus;
};

class TViewClientF : public platform::Form {
  Q_OBJECT
public:
  explicit TViewClientF(QWidget* owner = nullptr);
  ~TViewClientF() override;

  // Fields the openers and the commands share.
  int gClientMergeID = -1;
  QString gMergeClient;
  bool gDoAllocation = false;
  Currency DP_Total, Cur_P_Total, Day_30, Day_60, Day_90, Day_120, Day_150;
  int gSelectedClientID = -1;
  int P_Index = 0;
  QString gPaymentAllocation, gInoviceAllocation;
  bool fEnrollFinger = false;
  bool ShowAllOutStanding = false, SaveAllOutStanding = false;
  QDateTime StartDate, EndDate;

  // Models.
  TViewClientList Clients;
  TViewClientFilter ClientFilter;
  TTransModel Trans;
  TTransFilter TransFilter;
  TPaymentModel Payments;

  // Controls.
  QMenuBar* MainMenu;
  QToolBar* ToolBar1;
  QWidget* SearchPanel;
  QLineEdit* StartDateEdit;
  QLineEdit* EndDateEdit;
  QPushButton* Button3;  // "Go"
  QCheckBox* DebitBox;
  QCheckBox* CreditBox;
  QRadioButton* AllClients;
  QRadioButton* SelectedClients;
  QComboBox* SearchField;
  QLineEdit* FindEdit;
  QPushButton* KeyButton;
  QPushButton* UndoButton;
  QLineEdit* OrdNEdit;
  QLineEdit* invEdit;
  QDateEdit* StatementDate;
  QLineEdit* RefEdit;
  QComboBox* NameBox;
  QLabel* StatusText;
  QLabel* TermsText;
  QTableView* ClientGrid;
  std::array<QLineEdit*, 7> AgeEdits;  // "> 150 Day's " .. "Current", "TOTAL"
  QPushButton* StatementButton;
  QLabel* CaptionLabel;
  QLabel* InfoLabel;
  QLabel* CreditText;
  QLabel* TotalText;
  QLabel* PaymentText;
  QLabel* DiscText;
  QLineEdit* SumInv;
  QLineEdit* SumPayment;
  QPushButton* AllocateButton;
  QPushButton* TransNotesButton;
  QTableView* TransGrid;
  QTableView* PaymentGrid;
  QAction* Searchbar1;
  QMenu* PeriodMenu;

  // Operations.
  void DoFormShow();
  void UpdateClientGrid();
  void FindEditChange();
  void ViewAll1Click();
  void setCaption();
  bool AccStatusOk();
  void ClientGridCellClick();
  void AllClientsClick();
  void SelectedClientsClick();
  void OrdNEditChange();
  void NameBoxClick();
  void ToolButton10Click();
  void Searchbar1Click();
  void DateSearch(bool DownDate);
  void TransSearch();
  void Button3Click();
  void DebitBoxClick();
  void CreditBoxClick();
  void invEditKeyDown();
  void RefEditKeyDown();
  void FindTransactions1Click();
  void FindPayment1Click();
  void setTotals();
  void PaymentTotal();
  void ViewAgePeriod(int AgeDays, const QDate& STDate, bool ShowAll);
  void Exit1Click();
  void ViewOnlineHelp1Click();
  // A command of a screen this version does not have yet.
  void NotAvailable(const QString& pCommand);

  // Statements and their export.
  QAction* StateCurrent = nullptr;  // "Statement Auto Select"
  void StatementPrint(bool PrintFlag);
  void PrintAllToolClick();
  void ExportStatement1Click();
  // Where a finished report goes; by default printed on the "inv_p" printer (else the default one)
  // or previewed.
  std::function<void(const platform::PreparedReport&, bool pPrint)> ReportOutput;
  void OutputReport(const platform::PreparedReport& pReport, bool pPrint);
  // The list reports.
  QAction* ShowAllClientsReport = nullptr;  // "Report - Show all clients"
  void Debtors_Outstanding(bool PrintFlag, bool pShowZeros, bool pSaveToPDF);
  void Debtors_Report(bool PrintFlag, bool pUseSystemStartDate);
  void Statusreport(bool PrintFlag);
  void PaymentsReport(bool PrintFlag);
  // The listed clients in list order: id, display name and terms.
  std::vector<struct RListed> Listed() const;
  // The files the unattended outstanding report wrote ("OutstandingClients.pdf" and ".xls").
  QStringList SavedFiles;
  // The command built for a menu caption, empty when that command is not in this version.
  std::function<void()> BuiltCommand(const QString& pCaption);
  std::function<void()> MaintCommand(const QString& pCaption);

  // Maintenance of the client records (ViewClientUMaint.cpp).
  void ClientDetails1Click();
  void EditClient1Click();
  void DeleteClient1Click();
  void SetAccountStatus(const QString& ans);
  void DisableAccount1Click() { SetAccountStatus("Closed"); }
  void ActivateAccount1Click() { SetAccountStatus("Active"); }
  void Merge1Click();
  void ClientGridDblClick();
  void DoClientMerge(int pNewID, const QString& pRemaining);
  void Set_Client_Case_Up(const QString& Ans_Str, bool UpperFlag);
  void Set_Account_Type(const QString& pType, Currency pLimit);
  void Account1Click();
  void COD1Click() { Set_Account_Type("COD", Currency()); }
  void Set_Price_Category(int pCat);
  void EditCategory1Click();
  void DeleteVoskInvoice1Click();
  void EnrolClientFingerprint1Click();
  // Touchprint reported the templates numbered pNumber.
  void FingerEnrolled(int pNumber);
  enrolment::TFingerEnrolment* Enrolment() const { return fEnrolment; }
  // The enrolment program; Touchprint in the program folder.
  QString TouchprintProgram() const;
  // The ids of the selected clients in list order.
  std::vector<int> SelectedClientIDs() const;

  // Lists and exports (ViewClientULists.cpp).
  void Printclients1Click();
  void Avgclientdiscount1Click();
  void Productlist1Click();
  void Birthdays1Click();
  void ClientInfo1Click();
  void Selectallrows1Click();
  void Selectallrows2Click();
  void Selectallrows3Click();
  void ExporttoCSV1Click();
  void Exporttocsv2Click();
  void ExporttoCSV3Click();
  void ExportalltoCSV1Click();
  void ClientData1Click();
  // The client list report over the listed clients.
  platform::PreparedReport ClientListReport() const;

  // Payments and ledger corrections.
  void PaymentRecieved2Click();
  void Caption1Click();  // "Link Invoice To Client"
  void EditReference1Click();
  void EditDescription1Click();
  void ChangeOrderNumber1Click();
  void TransGridDblClick();
  void VoskPayments1Click();
  void Exportinvoice1Click();
  void Button4Click();  // the on-screen keyboard for the find box
  void Button5Click();  // the client list reset
  void ToolButton1Click();  // the calculator
  void AllocateButtonClick();
  void AllocatePayment1Click();
  void Allocatetoinvoice1Click() { AllocateToInvoice(QString()); }
  void Selectinvoice1Click();
  void Changeallocationdate1Click() { PostToDate(true); }
  void EditReceiveDate1Click() { PostToDate(false); }
  void SplitPayment1Click();
  void Removepayment1Click();
  void AllocateToInvoice(const QString& pProposal);
  void PostToDate(bool pAllocation);
  void TransGridCellClick();
  void PaymentGridCellClick();
  // The selected rows of the ledger grids (the first when none is current); null when a grid is empty.
  const RTransRow* SelectedTrans() const;
  const RPaymentRow* SelectedPayment() const;

  // The selected client's row in the list, -1 with an empty list.
  int SelectedRow() const;
  int SelectedClientID() const;
  QSqlDatabase Db() const;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  void BuildPeriodMenu();
  void ShowPeriod();
  void LoadUsers();
  void ShowSelectionSums();
  bool ExportGrid(QTableView* pGrid, const QString& pTitle, bool pAll);
  enrolment::TFingerEnrolment* fEnrolment = nullptr;
  int fEnrolClientID = 0;
};

// Screens of other work the ledger commands open; each says it is not available until it is set.
struct TViewClientHooks {
  // The invoice browser on one sale.
  static std::function<void(int openTableId)> OpenInvoice;
  // The cloud import of client payments, in the background.
  static std::function<void()> ImportVoskPayments;
};

// Opens the screen modally (one at a time), with the outstanding-debtors preset when asked; the caller
// has checked the access right.
void ShowViewClients(bool pShowAllOutStanding = false);
// The open screen, null when none is open.
extern TViewClientF* ViewClientF;
// The back office's "Outstanding Clients": the outstanding-debtors report written as files into the
// day's accounting export folder, no window shown; the files written.
QStringList SaveOutstandingClients();
// The home screen's "Report Outstanding": every client's ageing at the next statement date, previewed.
void PreviewOutstandingPayments();

}  // namespace clients
