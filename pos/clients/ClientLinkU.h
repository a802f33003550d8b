#pragma once
// "Select Client": links the open sale to a client account. The client list is read once when the dialog
// is prepared and searched in memory as the cashier types (a filter over the rows, never SQL built from
// the typed text).

#include <QtCore/QAbstractTableModel>
#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class TAdvGlowButton;
class TCashForm;
namespace enrolment {
class TFingerEnrolment;
}

namespace clients {

// One grid column: field and title.
struct RClientColumn {
  const char* Field;
  const char* Title;
};
const QList<RClientColumn>& ClientColumns();

// The listed clients, all columns as text; loaded in one read.
class TClientListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  // Every client whose account is not hidden; clients without an account row are listed too.
  void Load(const QSqlDatabase& db);
  int rowCount(const QModelIndex& = {}) const override { return int(fRows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(ClientColumns().size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // A field of row `row` by its name ("CLIENTID", "ATT_1", ...).
  QString Field(int row, const QString& name) const;
  int ColumnOf(const QString& name) const;
  // Upper-cased company, first name, last name and cell of a row, for the like-search.
  const QStringList& SearchKeys(int row) const { return fKeys[row]; }

private:
  QList<QStringList> fRows;  // all fields of the load, in fFields order
  QList<QStringList> fKeys;
  QStringList fFields;
};

// The statement the list is read with.
QString ClientListSql();

// The search over the loaded rows.
class TClientFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // Company, first name, last name or cell containing the first 18 characters of text (trimmed).
  void SetLike(const QString& text);
  // The column's value starting with text; an empty text lists everyone.
  void SetPrefix(const QString& field, const QString& text);
  void Clear();

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
  enum class TMode { None, Like, Prefix } fMode = TMode::None;
  QString fText;
  QString fField;
};

// The account check of a client: a message and whether the account may be used.
struct RAccountStatus {
  bool Ok = false;
  QString Message;
};
// `exceptSale`, when not 0, is a stored sale that `saleTotal` stands for and the balance leaves out.
RAccountStatus AccountStatus(const QSqlDatabase& db, int clientId, platform::Currency saleTotal, bool layby,
                             int exceptSale = 0);
// The account check of a sale charged to the account, inside the unit that stores it: the client's account
// row is locked first, so that another till charging the same account waits for this unit (and then reads
// what it stored) instead of counting against the same balance at the same moment.
RAccountStatus LockedAccountStatus(const QSqlDatabase& db, int clientId, int saleId, platform::Currency saleTotal);
// Total spend and the account balance of a client, leaving out the sale `exceptSale` when not 0.
std::pair<platform::Currency, platform::Currency> SpendAndBalance(const QSqlDatabase& db, int clientId,
                                                                  int exceptSale = 0);
// The address lines confirming adds to the sale's client address.
QString ClientAddressLines(const QString& postal, const QString& cityPA, const QString& codePA,
                           const QString& physical, const QString& building, const QString& cityPH,
                           const QString& codePH);

class TClientLink : public platform::Form {
  Q_OBJECT
public:
  explicit TClientLink(TCashForm* cash, QWidget* owner = nullptr);
  ~TClientLink() override;

  TCashForm* Cash;
  int gClient_UserID = -1;
  bool statusFlag = false;
  bool fEnrollFinger = false;
  bool Tender = true;
  bool gAccSale = true;
  // Set by a caller that ran DoOnShow itself before showing the dialog.
  bool Prepared = false;

  QComboBox* SearchBox;
  QLineEdit* FindEdit;
  QLineEdit* OrderEdit;
  QCheckBox* chkRef;
  QComboBox* BranchBox;  // data: BRANCHID; -1 none
  QComboBox* RepBox;     // data: USERID; -1 none
  QTableView* ClientGrid;
  QTableView* DBGrid1;   // the client's last invoices
  QLabel* StatusEdit;
  QLabel* SLabel;
  QLineEdit* TransEdit;
  TAdvGlowButton* Inv_Button;      // "Next" / "Payment"
  TAdvGlowButton* AdvGlowButton1;  // "Exit"
  TAdvGlowButton* AdvGlowButton2;  // "Refresh"
  TAdvGlowButton* AdvGlowButton3;  // "Add Or Edit"
  TAdvGlowButton* AdvGlowButton4;  // "Print"
  TAdvGlowButton* AdvGlowButton21;  // up
  TAdvGlowButton* AdvGlowButton22;  // down
  TAdvGlowButton* AdvGlowButton43;  // "Enrol Finger"
  TAdvGlowButton* btFingerAccess;   // "Access"
  TAdvGlowButton* Button3;          // "Clear"
  TAdvGlowButton* Button6;          // "Account Payment"
  QTimer* Timer1;

  // Run by a confirmation: after the client is on the sale, and (for the tender) its pay logic.
  std::function<void()> OnConfirm;
  std::function<void()> OnTenderPress;
  // Run at the end of every preparation (a caller's preset client, branch and rep).
  std::function<void()> AfterPrepare;

  TClientListModel Clients;
  TClientFilter Filter;

  void DoOnShow(bool pDoFocus);
  void Set_clients();
  void Find_Clients();
  bool Show_AccStatus();
  void Load_Branches();
  void Load_InvoiceList(int clientId);
  // Confirms the current client; true when the dialog ended with OK.
  bool Inv_ButtonClick();
  bool Check_RefNumber();
  void btFingerAccessClick();
  void EnrolFingerClick();
  // The enrolment program's answer (the "Quelto Receiver" message) with its number.
  void FingerEnrolled(int number);
  // Puts the grid on client `id`; false when it is not listed.
  bool LocateClient(int id);
  // The grid's current client id; 0 when none.
  int CurrentClientID() const;
  QString CurrentField(const QString& name) const;
  void SearchBoxChange();
  void AdvGlowButton2Click();
  void AdvGlowButton3Click();
  void Button6Click();
  void AdvGlowButton4Click();
  void Timer1Timer();
  // The grid's column order and widths in "files/ClientSale.ini" ("Save Column Order", "Reset").
  void SaveColumnOrder();
  void ReadColumnOrder();
  void ResetColumns();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSqlDatabase Db() const;
  bool fLoaded = false;
  enrolment::TFingerEnrolment* fEnrolment = nullptr;  // made on the first enrolment
};

// Screens of other subsystems the picker opens; an empty one says it is not available in this version.
struct TClientLinkHooks {
  // The client editor; the client added or edited, or nullopt when cancelled.
  static std::function<std::optional<int>(int clientId)> EditClient;
  static std::function<void(int clientId)> ReceivePayment;
  static std::function<void(int invoice)> ReprintInvoice;
  // Fingerprint identification of a client: the client id, or nullopt.
  static std::function<std::optional<int>()> VerifyClientFinger;
};

// Puts the picker behind the sales screen, the tender, the transactions list and the client commands.
void InstallClients();
// The sales screen's one client picker, made on first use.
TClientLink* Picker(TCashForm& cash);

}  // namespace clients
