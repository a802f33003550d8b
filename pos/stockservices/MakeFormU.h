#pragma once
// "Mange product recipe - link items": the components of one product (its MAKE rows), their quantities,
// costs, pack settings and notes; on "Done" the product's cost follows its recipe.
//
// The product finder, opened in link mode as this form's child, writes the picked component into the
// receiver's values (NameLabel, PLINKID, CANS...); ShowPick puts them on the controls. Controls whose names
// the receiver's values take carry "Ctrl".

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Form.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/core/DBGrid.h"

class TMakeForm : public platform::Form, public TMakeFormReceiver {
  Q_OBJECT
public:
  explicit TMakeForm(QWidget* owner = nullptr);
  ~TMakeForm() override;

  // Set by the caller before showing.
  bool Show_Search = false;  // open the finder at once when the product has no components
  int gRecepeType = 1;       // 0 cascade, 1 recipe: the type of a product without components
  platform::Currency CostAns2;  // cost of the typed quantity of the picked component

  QLabel* Panel1;  // the product's name in capitals
  QComboBox* gTypeBox;
  QPushButton* AdvGlowButton12;  // "Search"
  QLabel *NameLabelCtrl, *lb_CostCtrl, *Label_2Ctrl, *Label6Ctrl;
  QLineEdit *QuantityEditCtrl, *CostEditCtrl;
  QPushButton* AddButton;
  QComboBox* cbNotes;
  QPushButton* FindStockItem;  // stores the note
  QComboBox* cbPack;
  QLineEdit* edtPackQty;
  QPushButton* AdvGlowButton1;  // stores the pack settings
  QPushButton* Button3;         // "Remove Item"
  TDBGrid* DBGrid1;
  TClientDataSet Link_Query;
  QLineEdit* CostTotalEdit;
  QPushButton* BitBtn1;  // "&Done"
  QTimer Timer1;
  QAction *Remove1, *UpdateCost1, *NoUpdateCost1, *ListOnInvoice1, *SelectAll1, *ExportToCSV1;

  // The finder's values on the controls, as the finder leaves them.
  void ShowPick();
  void updateGrid();
  void CalculateCost();
  void AdvGlowButton12Click();
  void AddButtonClick();
  void AdvGlowButton1Click();
  void FindStockItemClick();
  void Button2Click();
  void SetUpdateCost(bool on);
  void ToggleListOnInvoice();
  void ExportToCSVClick();
  void BitBtn1Click();
  void DBGrid1CellClick();
  QString GetMakeType() const;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The LINKID of the grid's current row; -1 when the list is empty.
  int CurrentLinkID() const;
  int CurrentRow() const;
  void ResetPick();
  // Says what failed; nothing was written.
  static void WriteFailed(const QString& what, const platform::Exception& e);
};
