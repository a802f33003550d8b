#pragma once
// "Select Client": links the open sale to a client account. The client list is read when the dialog is
// prepared, a page at a time, and searched in memory as the cashier types (on keys read with the list);
// while the keys are still coming in, the clients not yet read are searched in the store a range of
// client ids at a time, with the typed text bound: a keystroke lists what the keys read and the next
// range hold, and the later ranges follow as the screen is idle or the list scrolls.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QIdentityProxyModel>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"

class QCheckBox;
class QSqlQuery;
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

// The listed clients (every client whose account is not hidden; clients without an account row are listed
// too), in client order, all columns as text. Opening reads only the first page; the rest is read as the
// list scrolls or a search narrows it. A search runs on the clients' search keys (company, names and cell,
// and the columns of the prefix search), which come with the first page, and for a longer list are read
// in the same transaction in the moments the screen is idle. A search typed before they are all read
// looks at the keys read, then at the clients after them a range of ids at a time in the store, listing
// each range's matches as it goes. Rows are read a page at a time when shown.
class TClientListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  // Rows shown and read at once, and search keys read in one go while the screen is idle.
  static constexpr int kPage = 100;
  static constexpr int kKeyChunk = 5000;
  // Client ids one store step of a search looks at.
  static constexpr int kRange = 10000;

  // Reads the first page from `db` (the connection the later reads use too) and lists every client.
  void Load(std::function<QSqlDatabase()> db);
  int rowCount(const QModelIndex& = {}) const override { return int(fView.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(ClientColumns().size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // A field of row `row` by its name ("CLIENTID", "ATT_1", ...), its page read when it is not yet.
  QString Field(int row, const QString& name) const;
  int ColumnOf(const QString& name) const;
  // The row of client `id` among the rows listed, reading or searching on as far as needed to know (only
  // among the rows found so far without `searchOn`); -1 when not listed.
  int RowOf(int id, bool searchOn = true);
  // Whether the list shows any client, searching on until it finds one.
  bool HasRows();

  // What the list shows: every client; those whose company, first name, last name or cell contains the
  // first 18 characters of text (trimmed); those whose column `field` starts with text (an empty text
  // lists everyone).
  void ShowAll();
  void ShowLike(const QString& text);
  void ShowPrefix(const QString& field, const QString& text);

  // Every search key read; a search reads the rest at once.
  bool KeysComplete() const { return fKeysDone; }
  void LoadAllKeys();
  // Stops reading keys and searching in idle moments (the dialog closed).
  void StopLoading() {
    ++fGeneration;
    ++fSearchGeneration;
  }
  // A search begun before the keys were all read has looked at every client; FinishSearch looks at the
  // rest at once.
  bool SearchComplete() const { return !fSearchPending; }
  void FinishSearch();

  // The statement of the first page.
  static QString FirstPageSql();

private:
  // The search keys of the listed clients, in list order, upper-cased as the searches compare them, kept
  // in a few long texts: built without an allocation per client, searched in one pass, freed at once.
  class TKeys {
  public:
    int Size() const { return int(fId.size()); }
    bool IsEmpty() const { return fId.isEmpty(); }
    int Id(int i) const { return fId[i]; }
    // A client listed twice (two account rows) is two rows: 0 for the first.
    int Occurrence(int i) const { return fOccurrence[i]; }
    void Clear();
    // like: company, first name, last name, cell; prefix: account number, client type, point of contact.
    void Append(int id, const QString (&like)[4], const QString (&prefix)[3]);
    void RemoveLast();
    // Company, names and cell, each followed by kSeparator.
    QStringView Like(int i) const;
    // 0 CLIENTID, 1 ACCNUMBER, 2 CLIENTTYPE, 3 POINTOFCONTACT.
    QStringView Prefix(int i, int field) const;
    // The keys whose company, names or cell contain t (which holds no kSeparator), in order.
    QList<int> LikeMatches(const QString& t) const;
    // The first key of a client after `id` (ids are in order); Size() when none.
    int FirstAfter(int id) const { return int(std::upper_bound(fId.begin(), fId.end(), id) - fId.begin()); }
    static constexpr QChar kSeparator = QChar(char16_t(1));

  private:
    QList<int> fId;
    QList<int> fOccurrence;
    QString fLike;
    QList<qsizetype> fLikeAt;  // where key i starts; one more at the end
    QString fPrefix[4];
    QList<qsizetype> fPrefixAt[4];
  };
  enum class TView { All, Like, Prefix };
  QSqlDatabase Db() const { return fDb(); }
  void AddKeys(TKeys& keys, const QSqlQuery& q, int id, const QList<int>& keyColumns);
  // A view entry: a key number of fKeys, or -1 - j for key j of fTail.
  int ViewId(int v) const { return v >= 0 ? fKeys.Id(v) : fTail.Id(-1 - v); }
  int ViewOccurrence(int v) const { return v >= 0 ? fKeys.Occurrence(v) : fTail.Occurrence(-1 - v); }
  // A search of the clients beyond those looked at (fSearchedTo): the keys read since, in memory, else the
  // next range of ids in the store.
  struct RStoreStep {
    QList<int> Ids;
    QList<std::array<QString, 7>> Keys;  // like, then prefix
    int SearchedTo = 0;
    bool Through = false;
  };
  RStoreStep ReadStoreStep() const;
  // Lists what step found; returns the view entries it added.
  QList<int> TakeStoreStep(const RStoreStep& step);
  QList<int> MemoryStep();
  bool SearchStep();
  void ScheduleSearch();
  bool Matches(const TKeys& keys, int i) const;
  // Begins a search of the current mode and text: the keys read, and the first store step.
  void BeginSearch(TView mode, const QString& text, int prefixField);
  void TrimSplitClient(int from);
  bool LoadKeyChunk();
  void ScheduleKeys();
  void ReadRowsOf(int row) const;
  QStringList RowFields(const QSqlQuery& q) const;
  const QStringList* CachedRow(int row) const;

  std::function<QSqlDatabase()> fDb;
  TKeys fKeys;
  TKeys fTail;
  bool fKeysDone = true;
  int fGeneration = 0;
  QList<int> fView;  // view entries (ViewId), in list order
  TView fMode = TView::All;
  QString fText;
  int fPrefixField = -1;
  // The search's progress over the clients not yet read when it began.
  bool fSearchPending = false;
  int fSearchedTo = 0;
  int fSearchGeneration = 0;
  QStringList fFields;  // the columns of a row, in RowFields order
  mutable QHash<qint64, QStringList> fRows;  // by client id and occurrence
};

// The statement of the whole list.
QString ClientListSql();

// The search over the list, as the grid's model: the list itself, narrowed by the search.
class TClientFilter : public QIdentityProxyModel {
  Q_OBJECT
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Company, first name, last name or cell containing the first 18 characters of text (trimmed).
  void SetLike(const QString& text);
  // The column's value starting with text; an empty text lists everyone.
  void SetPrefix(const QString& field, const QString& text);
  void Clear();

private:
  TClientListModel* List() const { return static_cast<TClientListModel*>(sourceModel()); }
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
  // Whether the grid lists a client, searching on as far as needed; a store error is a message.
  bool AnyClientListed();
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
