#pragma once
// "Add/Edit client details": types in a client record (AddClientRecord), finds a client in the filtered
// list and picks one for the sale.
#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QSortFilterProxyModel>
#include <functional>
#include <optional>
#include <QtSql/QSqlDatabase>

#include "pos/fiscal/ZRARecords.h"
#include "platform/Form.h"
#include "pos/clients/AddClientRecord.h"
#include "pos/clients/ClientLinkU.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QMenuBar;
class TTouchKeyboard;
class QTabWidget;
class QTableView;
class QPushButton;

namespace clients {

// A look-up list of clients: a text per client, keyed by CLIENTID (Qt::UserRole).
class TClientLookupModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  // Takes the rows as they stand, ordered by their texts (ties by id).
  void Set(QList<int> ids, QStringList texts);
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fIds.size()); }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  QList<int> fIds;
  QStringList fTexts;
};

// The editor's client grid: every client whose account is not hidden, read in one go, with the columns the
// search filters on.
class TClientGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  // One read of every client fills the grid and both look-up lists, which list hidden accounts too.
  void Load(const QSqlDatabase& db, TClientLookupModel& names, TClientLookupModel& companies);
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fRows.size()); }
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  QString Field(int row, const QString& name) const;
  int ColumnOf(const QString& name) const;

private:
  QList<QStringList> fRows;
};

// The grid's search: the column's value starting with the text, without regard to case.
class TClientGridFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetPrefix(const QString& field, const QString& text);
  void Clear();

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
  QString fField, fText;
};

class TAddClientF : public platform::Form {
  Q_OBJECT
public:
  explicit TAddClientF(QWidget* owner = nullptr);

  int CID = 0;
  bool Edit_Flag = false;

  // Top bar.
  QPushButton* NewButton;
  QPushButton* SaveButton;
  QLabel* ModeLabel;
  QLineEdit* ClientIDEdit;
  QComboBox* NameLookup;     // data: CLIENTID
  QComboBox* CompanyLookup;  // data: CLIENTID
  // "File", "Edit" and "View".
  QMenuBar* MainMenu;
  QAction* NewAction;
  QAction* SaveAction;
  QAction* CloseAction;
  QAction* ImportZraAction;       // "Import ZRA Cust"
  QAction* UppercaseAction;       // "Make all uppercase"
  QAction* LinkBranchAction;      // "Link Branch"
  QAction* RemoveLinkAction;      // "Remove Branch Link"
  QAction* ClientProductsAction;  // "Client products"
  QTabWidget* PageControl1;
  // Below the pages, so every page has it.
  TTouchKeyboard* Keyboard;
  // "Find".
  QComboBox* SearchField;
  QLineEdit* FindEdit;
  QPushButton* SearchButton;
  QPushButton* ViewAllButton;
  QPushButton* ClientCount;
  QTableView* ClientGrid;
  // "Client details".
  QComboBox* TitleBox;
  QComboBox* TypeOfBusinessBox;
  QComboBox* AccountTypeBox;
  QComboBox* TermsBox;
  QComboBox* StatusBox;
  QComboBox* ChargeVatBox;
  QComboBox* PriceCatBox;
  QComboBox* ViewAddressBox;
  QLabel* DiscountLabel;
  QLabel* AccNoLabel;
  QDateEdit* DateOfBirthEdit;
  QDateEdit* StartDateEdit;
  QDateEdit* AccountStartDateEdit;
  QCheckBox* ApplyVolumeBox;
  QCheckBox* ApplyLoyaltyBox;
  QPushButton* GoButton;
  // One-line text fields by their record member name ("FirstName", "BankName", ...).
  QHash<QString, QLineEdit*> Edits;

  // "Branch".
  bool EditBranch = false;
  QListWidget* BranchList;  // data: BRANCHID
  QLabel* BranchNameLabel;
  QLineEdit* BranchName;
  QLineEdit* BranchBuilding;
  QLineEdit* BranchStreet;
  QLineEdit* BranchCity;
  QLineEdit* BranchPostalCode;
  QLineEdit* BranchTel;
  QLineEdit* BranchFax;
  QComboBox* RepBox;  // data: USERID
  QPushButton* BranchNewButton;
  QPushButton* BranchEditButton;
  QPushButton* BranchSaveButton;
  QPushButton* BranchRemoveButton;
  QPushButton* RepAddEditButton;
  QPushButton* BranchLinkButton;     // "Branch Link"
  QPushButton* CheckUpdatesButton;   // "Check for updates from Vosk"
  QPushButton* LinkBranchButton;     // "Link Branch" on "Client details"
  QPushButton* SaveToZraButton;      // "Save to ZRA"

  TClientGridModel Clients;
  TClientGridFilter Filter;
  TClientLookupModel NameList, CompanyList;

  void ClearAll();
  bool Save_Client();
  void Set_new_Client();
  void Set_clients();
  void SearchClick();
  void ViewAllClick();
  void ClientCountClick();
  // Grid double-click or Enter: the client of the row for the sale.
  void PickClient();
  void GoClick();
  void MakeAllUppercaseClick();
  // "View" > "Client products": the sales history of the client on the grid's current row.
  void ClientProductsClick();
  void AccountTypeChange();
  void PriceCatChange();
  void Load_Branches();
  void BranchListClick();
  void BranchNewClick();
  void BranchEditClick();
  void BranchSaveClick();
  void BranchRemoveClick();
  void RepAddEditClick();
  // Links to another store, the cloud import and the ZRA.
  void LinkBranchClick();
  void LinkBranchDetailsClick();
  void RemoveBranchLinkClick();
  void CheckUpdatesClick();
  void ImportZraCustClick();
  void SaveToZraClick();

  // The record as the fields show it, and the fields from a record.
  RClientRecord Record() const;
  void Show(const RClientRecord& r);

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSqlDatabase Db() const;
  QWidget* BuildBranchPage();
  void ShowMode(bool edit);
  void SelectInLookups(int id);
  void ChooseFromLookup(QComboBox* box);
  void LoadGridRow();
  QDate fDateEst;
  QString fGUID;
  bool fFilling = false;
};

// Screens of other subsystems the editor opens; an empty one says it is not available in this version.
struct TAddClientHooks {
  // The staff member editor for a sales representative: the member's USERID, or nullopt.
  static std::function<std::optional<int>(QWidget* owner)> EditSalesRep;
  // The sales history of a client ("Client products").
  static std::function<void(int clientId, QWidget* owner)> ClientProducts;
};

// A store of the cloud account, as the store picker lists it.
struct RLinkedStore {
  QString WH_NAME;
  QString WH_SYNCID;
};
// A customer record of the ZRA smart-invoice interface.
using RBranchCustomer = R_Branch_Customer;
// What a ZRA request left behind.
struct RZraOutcome {
  bool gSuccess = false;
  QString gMessage;
  QList<RBranchCustomer> gBranch_Customer;
};

// The outside links of the editor; each empty one says it is not available in this version.
struct TClientEditorLinks {
  // The store picker (TfrmWarehouse) at the cloud address: the chosen store, or nullopt.
  static std::function<std::optional<RLinkedStore>(QWidget* owner, const QString& host, const QString& port)> PickStore;
  // The import of clients changed in the cloud (with its messages); returns when it has ended.
  static std::function<void()> ImportUpdatedClients;
  // A request of the ZRA thread (T_ZambiaZRA_Thread): "selectCustomer" or "saveBrancheCustomers" with one
  // customer; `done` runs on the user interface thread when it ends.
  static std::function<void(const QString& kind, const RBranchCustomer& customer,
                            std::function<void(const RZraOutcome&)> done)>
      RunZraRequest;
};

// The editor for client `clientId` (0: a new one), modal; the client saved or picked, or nullopt.
std::optional<int> EditClient(int clientId, QWidget* owner = nullptr);
// Sets the openers: the picker's "Add or Edit Details", the main menu and the home screen.
void InstallClientEditor();

}  // namespace clients
