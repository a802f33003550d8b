#pragma once
// The kitchen order of the tablet's open order: the pending grid (entries not yet sent) and the sent grid,
// six text columns each, edited on the screen, stored in ORDERS at save points and sent to the kitchen
// printer through the local server. Plain classes: the panel's widgets only show and drive them.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace warehouse {

class TDM1;
class TTabletOrder;

// Columns of a kitchen-order row.
enum EOrderColumn { ocQty = 0, ocDesc = 1, ocTime = 2, ocPID = 3, ocPrintLocation = 4, ocBID = 5 };
inline constexpr int kOrderColumns = 6;
inline constexpr const char* kDefaultPrintLocation = "kitchen";
inline constexpr const char* kNothingToSend = "Please select what you want to send";

// One grid as the screen holds it: rows of six cells and the selected row.
class TOrderGrid {
public:
  TOrderGrid() { Clear(); }
  int RowCount() const { return int(fRows.size()); }
  // Adds blank rows at the end or drops the last ones.
  void SetRowCount(int pCount);
  QString Cell(int pCol, int pRow) const;
  void SetCell(int pCol, int pRow, const QString& pValue);
  const QStringList& Cells(int pRow) const { return fRows[pRow]; }
  void SetCells(int pRow, const QStringList& pCells);
  void EmptyRow(int pRow);
  // Blank: columns 1, 2 and 3 empty.
  bool RowBlank(int pRow) const;
  // One blank row, the first selected.
  void Clear();
  // Removes a row; the rows below move up.
  void DeleteRow(int pRow);
  // Every row, the trailing blank one included, as the printing side reads it.
  QByteArray Stream() const;
  QList<QStringList> Rows() const { return fRows; }

  int Row = 0;

private:
  QList<QStringList> fRows;
};

// The quantity a row holds: 0 when empty or not a number.
int OrderQty(const QString& pText);

// What the kitchen order needs of the sale screen that holds the order.
class IKitchenOrderHost {
public:
  virtual ~IKitchenOrderHost() = default;
  virtual bool ButtonEditing() const = 0;
  // The edit guard of the open order.
  virtual bool Tran_Is_Closed(bool pPrompt) = 0;
  virtual bool NewTableFlag() const = 0;
  virtual int OpenTableID() const = 0;
  virtual QString ServerTableNum() const = 0;
  virtual void SetServerTableNum(const QString& pReference) = 0;
  virtual QString ServerName() const = 0;
  virtual QDateTime TableTime() const = 0;
  virtual QDateTime TableDate() const = 0;
  virtual void ResetPreviousOrder() = 0;  // previous_opentable_ID = 0
  // The order's kitchen flags: sent once (every save stores as sent), pending grid changed, next entry
  // into the selected row, the grid selected (1 pending, 2 sent).
  virtual bool& SendOrder() = 0;
  virtual bool& SaveOrders() = 0;
  virtual bool& OInsertFlag() = 0;
  virtual int& gSelectedOrderGrid() = 0;
  // (product id, quantity) of every line of the order, in array order.
  virtual QList<QPair<int, int>> LineQuantities() const = 0;
  virtual QString Get_POS_Location() = 0;
  // The save point; false when the order may not be changed.
  virtual bool SaveButton(bool pPrompt) = 0;
  // Right check, save of changed lines and the removal form for the selected product row.
  virtual void Open_Remove_Form() = 0;
  virtual void Show_Modifiers(int pPID, const QString& pCaption) = 0;
  virtual void CloseItemsPanel() = 0;
};

// The open order of the sale screen as the kitchen order's host.
class TTabletOrderKitchen : public IKitchenOrderHost {
public:
  explicit TTabletOrderKitchen(TTabletOrder& pOrder) : Order(pOrder) {}
  TTabletOrder& Order;
  // What the screen does when the pending entries were sent (the items panel slides closed), and the
  // removal form of the order's lines (the kitchen panel opens its own).
  std::function<void()> OnItemsPanelClose, OnRemoveForm;

  bool ButtonEditing() const override;
  bool Tran_Is_Closed(bool pPrompt) override;
  bool NewTableFlag() const override;
  int OpenTableID() const override;
  QString ServerTableNum() const override;
  void SetServerTableNum(const QString& pReference) override;
  QString ServerName() const override;
  QDateTime TableTime() const override;
  QDateTime TableDate() const override;
  void ResetPreviousOrder() override;
  bool& SendOrder() override;
  bool& SaveOrders() override;
  bool& OInsertFlag() override;
  int& gSelectedOrderGrid() override;
  QList<QPair<int, int>> LineQuantities() const override;
  QString Get_POS_Location() override;
  bool SaveButton(bool pPrompt) override;
  // Right 2, a save of changed lines first, then the removal form.
  void Open_Remove_Form() override;
  void Show_Modifiers(int pPID, const QString& pCaption) override;
  void CloseItemsPanel() override;
};

class TKitchenOrder {
public:
  TKitchenOrder(TDM1& pDM, IKitchenOrderHost& pHost) : DM(pDM), Host(pHost) {}

  TOrderGrid Order_Box, Confirmed_Box;

  void Add_To_Order_Box(bool InsertFlag, const QString& Desc, const QString& DTime, const QString& PID,
                        int pButtonID, int pQty);
  void Insert_Order_Row();
  QString Get_Print_Location(int pButtonID, const QString& PID, const QString& Desc);
  // Replaces the order's unsent ORDERS rows by the pending grid's rows, in one transaction.
  bool Save_Order_Box(bool pSent);
  void Display_order();
  bool Send_Order_Box();
  void Send_New_Order(const QString& pPrinter);
  bool Print_Order(bool PreviewFlag, bool ResendFlag, const QString& pPrinter);
  void Send_Order_Print(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter);
  void CorrectAndUpdateKitchOrder();
  void Clear_Following_Rows(int pRow);
  void Clear_Order_Grids();

  // The panel's commands.
  void Image5Click();        // "Send Order"
  void Image6Click();        // modifiers of the selected pending row
  void SpeedButton4Click() { Insert_Order_Row(); }
  void SpeedButton3Click();  // trash
  void SpeedButton5Click();  // up
  void SpeedButton6Click();  // down

private:
  TDM1& DM;
  IKitchenOrderHost& Host;
};

}  // namespace warehouse
