#pragma once
// "ZRA Imports": the newest fetch of imported items, the items of one task linked to products by name,
// their acceptance or rejection, the decisions reported to the authority and the accepted quantities
// taken into stock (reported afterwards as imported goods from the main form's timer).

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <functional>
#include <optional>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/fiscal/ZRAImports.h"

class TfrmZRAImports : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmZRAImports(QWidget* owner = nullptr);
  ~TfrmZRAImports() override;

  QLabel* Label1;  // "ZRA Import List"
  QLabel* Label2;  // "Linked Items For Import"
  QLabel* Label3;  // "** ZRA items are linked based on product name"
  QLineEdit* edtTaskCode;
  QLineEdit* edtProductName;
  TDBGrid* DBGrid1;        // the import list
  QComboBox* cbImports;    // the tasks of the fetch
  TDBGrid* DBGrid2;        // the linked items
  QMenu* PopupMenu1;
  QAction *Accept1, *Reject1, *Acceptall1, *RejectAll1;
  QPushButton* Cancel;        // "Close"
  QPushButton* Button3;       // "Export"
  QPushButton* Button1;       // "Update ZRA Imports"
  QPushButton* btnUpdateQty;  // "Import QTY Into System"

  TClientDataSet ImportList;
  TClientDataSet LinkedItems;

  void cbImportsClick();
  void edtTaskCodeChange();
  void edtProductNameChange();
  void Accept1Click();
  void Reject1Click();
  void Acceptall1Click();
  void RejectAll1Click();
  void Button1Click();
  void btnUpdateQtyClick();
  void Button3Click();
  void CancelClick();
  void DBGrid1KeyDown(int pKey, bool& pHandled);
  void DBGrid2KeyDown(int pKey, bool& pHandled);

  // The fetch shown (none: the table is empty), its tasks and the chosen task's linked rows.
  const std::optional<zra::RImportFetch>& Fetch() const { return fFetch; }
  const QList<zra::RImportTask>& Tasks() const { return fTasks; }
  const QList<zra::RLinkedItem>& Linked() const { return fLinked; }
  // Chooses task `pIndex` of Tasks() as the user does in the box.
  void ChooseTask(int pIndex);
  // The linked row Accept Item and Reject Item act on.
  void SetCurrentLinkedRow(int pRow);

  // Shows a file to the user; by default the desktop's viewer opens it.
  std::function<void(const QString& pFile)> ShowFile;

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Open();
  void ShowLinked();
  void Decide(const QList<int>& pIds, const QString& pAccept);
  QList<int> AllLinkedIds() const;
  // The common checks of the update and the import: false when the step is stopped.
  bool TaskChosenAndDecided();
  void UpdateDone(bool pSuccess, const QString& pMessage);

  bool fOpened = false;
  std::optional<zra::RImportFetch> fFetch;
  QList<zra::RImportTask> fTasks;
  int fTask = -1;
  QList<zra::RLinkedItem> fLinked;
};
