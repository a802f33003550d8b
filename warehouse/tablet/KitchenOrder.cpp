#include "warehouse/tablet/KitchenOrder.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shared/OrderSnapshot.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

namespace {

QStringList BlankCells() { return QStringList(kOrderColumns, QString()); }

bool IsHeading(const QString& desc) { return desc.contains(u'#'); }

// A product id as a number; false for text that is none (an emptied row, a damaged stored row).
bool ProductId(const QString& text, int& pid) {
  bool ok = false;
  pid = text.trimmed().toInt(&ok);
  return ok;
}

QString TimeText(const QVariant& stored) {
  const QDateTime at = stored.toDateTime();
  if (at.isValid()) return at.time().toString(QStringLiteral("HH:mm:ss"));
  return stored.toString();
}

}  // namespace

void TOrderGrid::SetRowCount(int pCount) {
  pCount = qMax(0, pCount);
  while (fRows.size() > pCount) fRows.removeLast();
  while (fRows.size() < pCount) fRows << BlankCells();
}

QString TOrderGrid::Cell(int pCol, int pRow) const {
  if (pRow < 0 || pRow >= fRows.size() || pCol < 0 || pCol >= kOrderColumns) return {};
  return fRows[pRow][pCol];
}

void TOrderGrid::SetCell(int pCol, int pRow, const QString& pValue) {
  if (pRow < 0 || pRow >= fRows.size() || pCol < 0 || pCol >= kOrderColumns) return;
  fRows[pRow][pCol] = pValue;
}

void TOrderGrid::SetCells(int pRow, const QStringList& pCells) {
  if (pRow < 0 || pRow >= fRows.size()) return;
  QStringList cells = pCells.mid(0, kOrderColumns);
  while (cells.size() < kOrderColumns) cells << QString();
  fRows[pRow] = cells;
}

void TOrderGrid::EmptyRow(int pRow) { SetCells(pRow, BlankCells()); }

bool TOrderGrid::RowBlank(int pRow) const {
  return Cell(ocDesc, pRow).isEmpty() && Cell(ocTime, pRow).isEmpty() && Cell(ocPID, pRow).isEmpty();
}

void TOrderGrid::Clear() {
  fRows = {BlankCells()};
  Row = 0;
}

void TOrderGrid::DeleteRow(int pRow) {
  if (pRow < 0 || pRow >= fRows.size()) return;
  fRows.removeAt(pRow);
}

QByteArray TOrderGrid::Stream() const { return ordersnapshot::Write(fRows); }

int OrderQty(const QString& pText) { return pText.trimmed().toInt(); }

bool TTabletOrderKitchen::ButtonEditing() const { return Order.g_ButtonEdit; }
bool TTabletOrderKitchen::Tran_Is_Closed(bool pPrompt) { return Order.Tran_Is_Closed(Order.opentable_ID_Var, pPrompt); }
bool TTabletOrderKitchen::NewTableFlag() const { return Order.NewTableFlag; }
int TTabletOrderKitchen::OpenTableID() const { return Order.opentable_ID_Var; }
QString TTabletOrderKitchen::ServerTableNum() const { return Order.ServerTableNum; }
void TTabletOrderKitchen::SetServerTableNum(const QString& pReference) { Order.ServerTableNum = pReference; }
QString TTabletOrderKitchen::ServerName() const { return Order.ServerName; }
QDateTime TTabletOrderKitchen::TableTime() const { return QDateTime(Order.TableDate, Order.TableTime); }
QDateTime TTabletOrderKitchen::TableDate() const { return QDateTime(Order.TableDate, QTime(0, 0)); }
void TTabletOrderKitchen::ResetPreviousOrder() { Order.previous_opentable_ID = 0; }
bool& TTabletOrderKitchen::SendOrder() { return Order.SendOrder; }
bool& TTabletOrderKitchen::SaveOrders() { return Order.SaveOrders; }
bool& TTabletOrderKitchen::OInsertFlag() { return Order.OInsertFlag; }
int& TTabletOrderKitchen::gSelectedOrderGrid() { return Order.gSelectedOrderGrid; }

QList<QPair<int, int>> TTabletOrderKitchen::LineQuantities() const {
  QList<QPair<int, int>> lines;
  for (const RProductDetails& l : Order.ProductsSold) lines << qMakePair(l.PID_Array, l.Q_Array);
  return lines;
}

QString TTabletOrderKitchen::Get_POS_Location() { return Order.Get_POS_Location(); }
bool TTabletOrderKitchen::SaveButton(bool pPrompt) { return Order.SaveButton(pPrompt); }

void TTabletOrderKitchen::Open_Remove_Form() {
  if (!Order.CheckAccess(2, Order.The_UserID, true)) return;
  if (Order.UpdateTableFlag && !Order.SaveButton(false)) return;
  if (OnRemoveForm) OnRemoveForm();
}

void TTabletOrderKitchen::Show_Modifiers(int pPID, const QString& pCaption) { Order.Show_Modifiers(pPID, pCaption); }

void TTabletOrderKitchen::CloseItemsPanel() {
  if (OnItemsPanelClose) OnItemsPanelClose();
}

void TKitchenOrder::Clear_Order_Grids() {
  Order_Box.Clear();
  Confirmed_Box.Clear();
}

QString TKitchenOrder::Get_Print_Location(int pButtonID, const QString& PID, const QString& Desc) {
  QString location = kDefaultPrintLocation;
  if (pButtonID == -1) {
    QSqlQuery q = DM.Exec(QStringLiteral("select PRINTLOCATION from BUTTONS where PRODUCTID = ? and "
                                         "upper(CAPTION) = upper(?) order by rowid limit 1"),
                          {PID, Desc});
    if (q.next()) return q.value(0).toString();
    if (PID != QLatin1String("-1")) {
      QSqlQuery any = DM.Exec(
          QStringLiteral("select PRINTLOCATION from BUTTONS where PRODUCTID = ? order by rowid limit 1"), {PID});
      if (any.next()) return any.value(0).toString();
    }
    return location;
  }
  QSqlQuery q = DM.Exec(QStringLiteral("select PRINTLOCATION from BUTTONS where BID = ? order by rowid limit 1"),
                        {pButtonID});
  if (q.next() && !q.value(0).toString().isEmpty()) location = q.value(0).toString();
  return location;
}

void TKitchenOrder::Add_To_Order_Box(bool InsertFlag, const QString& Desc, const QString& DTime, const QString& PID,
                                     int pButtonID, int pQty) {
  if (Host.ButtonEditing()) return;
  Host.gSelectedOrderGrid() = 1;
  Host.ResetPreviousOrder();
  TOrderGrid& g = Order_Box;
  if (g.RowCount() == 0 || g.Row > g.RowCount() - 1) {
    g.SetRowCount(1);
    g.Row = 0;
  }
  g.Row = g.RowCount() - 1;

  const bool heading = IsHeading(Desc);
  const QString bid = QString::number(pButtonID);
  int match = -1;
  if (!heading) {
    for (int r = 0; r < g.RowCount() && match < 0; ++r) {
      if (g.Cell(ocDesc, r) == Desc && g.Cell(ocPID, r) == PID && g.Cell(ocBID, r) == bid &&
          !IsHeading(g.Cell(ocDesc, r + 1)))
        match = r;
    }
  }
  const QString qty = heading ? QString()
                              : match >= 0 ? QString::number(OrderQty(g.Cell(ocQty, match)) + 1)
                                           : QString::number(pQty);
  const auto fill = [&](int row, const QString& location) {
    g.SetCells(row, {qty, Desc, DTime, PID, location, bid});
  };

  if (InsertFlag && heading) {
    fill(g.Row, Get_Print_Location(pButtonID, PID, Desc));
    // The grid keeps its blank last row, so that the next entry never overwrites this one.
    if (!g.RowBlank(g.RowCount() - 1)) g.SetRowCount(g.RowCount() + 1);
  } else if (!heading && match >= 0) {
    g.SetCell(ocQty, match, qty);
    g.Row = match;
  } else if (g.RowBlank(g.Row)) {
    fill(g.Row, Get_Print_Location(pButtonID, PID, Desc));
    g.SetRowCount(g.RowCount() + 1);
  } else {
    if (heading && !g.RowBlank(g.Row)) Insert_Order_Row();
    int blank = -1;
    for (int r = 0; r < g.RowCount() && blank < 0; ++r)
      if (g.RowBlank(r)) blank = r;
    if (blank >= 0) {
      fill(blank, heading ? g.Cell(ocPrintLocation, blank - 1) : Get_Print_Location(pButtonID, PID, Desc));
      g.SetRowCount(g.RowCount() + 1);
      g.Row = blank;
    } else {
      const int last = g.RowCount() - 1;
      fill(last, heading ? g.Cell(ocPrintLocation, last) : Get_Print_Location(pButtonID, PID, Desc));
      g.SetRowCount(g.RowCount() + 1);
      g.Row = g.RowCount() - 1;
    }
  }
  Host.OInsertFlag() = false;
  Host.SaveOrders() = true;
}

void TKitchenOrder::Insert_Order_Row() {
  if (Host.Tran_Is_Closed(true)) return;
  TOrderGrid& g = Order_Box;
  Host.OInsertFlag() = true;
  if (g.RowBlank(g.Row)) return;
  if (g.Row < g.RowCount() - 1) {
    g.SetRowCount(g.RowCount() + 1);
    for (int r = g.RowCount() - 1; r > g.Row + 1; --r) g.SetCells(r, g.Cells(r - 1));
    g.EmptyRow(g.Row + 1);
    g.Row = g.Row + 1;
  }
  Host.SaveOrders() = true;
}

void TKitchenOrder::SpeedButton3Click() {
  if (Host.Tran_Is_Closed(true)) return;
  TOrderGrid& g = Order_Box;
  const QString pid = g.Cell(ocPID, g.Row).trimmed();
  if (g.Row < 0 || g.Row >= g.RowCount() ||
      !(pid == QLatin1String("0") || pid == QLatin1String("-1") || pid.isEmpty())) {
    Host.Open_Remove_Form();
    return;
  }
  g.DeleteRow(g.Row);
  // The grid keeps its blank last row: without it the next entry would overwrite the last one.
  if (g.RowCount() == 0 || !g.RowBlank(g.RowCount() - 1)) g.SetRowCount(g.RowCount() + 1);
  g.Row = qMin(g.Row, g.RowCount() - 1);
  Host.SaveOrders() = true;
}

void TKitchenOrder::SpeedButton5Click() {
  TOrderGrid& g = Order_Box;
  if (g.Row > 0) --g.Row;
}

void TKitchenOrder::SpeedButton6Click() {
  TOrderGrid& g = Order_Box;
  if (g.Row < g.RowCount() - 1) ++g.Row;
}

bool TKitchenOrder::Save_Order_Box(bool pSent) {
  if (Host.NewTableFlag() || Host.OpenTableID() == 0 || !Host.SaveOrders()) return false;
  const int order = Host.OpenTableID();
  const QString reference = Host.ServerTableNum();
  const QDateTime now = platform::Clock::Now();
  // The unsent rows are replaced, never lost: all of it or none.
  DM.Exec(QStringLiteral("savepoint kitchen_order"));
  try {
    DM.ExecNamed(tabletsql::RemoveOrdersQ, {{"OTID", order}, {"TNumber", reference}});
    for (int r = 0; r < Order_Box.RowCount(); ++r) {
      const QStringList& c = Order_Box.Cells(r);
      if (c[ocDesc].trimmed().isEmpty()) continue;
      DM.Exec(QStringLiteral("insert into ORDERS (ORDERINDEX, QTY, TIMEORDERED, DESCRIPTION, PID, TABLENUMBER, "
                             "INVNUMBER, ORDERSENT, PRINTLOCATION, BID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {DM.GetNewPrimaryKey("orders", "ORDERINDEX"), c[ocQty], now, c[ocDesc], c[ocPID], reference, order,
               pSent ? QStringLiteral("True") : QStringLiteral("False"), c[ocPrintLocation], c[ocBID]});
    }
    DM.Exec(QStringLiteral("release kitchen_order"));
    DM.CommitWork();
  } catch (const std::exception& e) {
    try {
      DM.Exec(QStringLiteral("rollback to kitchen_order"));
      DM.Exec(QStringLiteral("release kitchen_order"));
    } catch (const std::exception&) {
      DM.Rollback();
    }
    platform::ShowMessage("The kitchen order was not saved: " + QString::fromUtf8(e.what()));
    return false;
  }
  Host.SaveOrders() = false;
  return true;
}

void TKitchenOrder::Display_order() {
  Clear_Order_Grids();
  if (Host.ServerTableNum().isEmpty()) Host.SetServerTableNum(QStringLiteral("1"));
  const auto load = [&](TOrderGrid& g, const char* sent) {
    QSqlQuery q = DM.ExecNamed(tabletsql::OrderQ,
                               {{"OTID", Host.OpenTableID()}, {"TNumber", Host.ServerTableNum()}, {"SendFlag", sent}});
    while (q.next()) {
      g.SetCells(g.RowCount() - 1, {q.value("QTY").toString(), q.value("DESCRIPTION").toString(),
                                    TimeText(q.value("TIMEORDERED")), q.value("PID").toString(),
                                    q.value("PRINTLOCATION").toString(), q.value("BID").toString()});
      g.SetRowCount(g.RowCount() + 1);
    }
  };
  load(Order_Box, "False");
  load(Confirmed_Box, "True");
}

bool TKitchenOrder::Send_Order_Box() {
  if (Host.gSelectedOrderGrid() == 1) {
    for (int r = 0; r < Order_Box.RowCount(); ++r) {
      if (!Order_Box.Cell(ocDesc, r).trimmed().isEmpty()) {
        Send_New_Order(QStringLiteral("sendorder"));
        Host.CloseItemsPanel();
        return true;
      }
    }
    platform::ShowMessage(kNothingToSend);
    return false;
  }
  if (Confirmed_Box.Cell(ocDesc, Confirmed_Box.Row).trimmed().isEmpty()) {
    platform::ShowMessage(kNothingToSend);
    return false;
  }
  return Print_Order(false, true, QStringLiteral("sendorder"));
}

void TKitchenOrder::Send_New_Order(const QString& pPrinter) {
  Host.SendOrder() = true;
  Host.SaveOrders() = true;
  Save_Order_Box(true);
  Print_Order(false, false, pPrinter);
}

bool TKitchenOrder::Print_Order(bool PreviewFlag, bool ResendFlag, const QString& pPrinter) {
  if (!ResendFlag) {
    Send_Order_Print(PreviewFlag, false, false, pPrinter);
    return true;
  }
  const int answer = platform::MessageDlg(QStringLiteral("YES to RE-SEND\r\nNO to **CANCEL ORDER**"),
                                          platform::MsgType::Confirmation, platform::mbYesNoCancel);
  if (answer == platform::mrYes) Send_Order_Print(PreviewFlag, true, false, pPrinter);
  else if (answer == platform::mrNo) Send_Order_Print(PreviewFlag, true, true, pPrinter);
  else return false;
  return true;
}

void TKitchenOrder::Send_Order_Print(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                                     const QString& pPrinter) {
  QString message;
  DM.Send_Order(PreviewFlag, ResendFlag, ResendFlag_Cancel, pPrinter, Host.ServerTableNum(), Host.Get_POS_Location(),
                Host.ServerName(), Host.TableTime(), Host.TableDate(), Host.OpenTableID(), Order_Box.Stream(),
                Confirmed_Box.Stream(), Confirmed_Box.RowCount(), message);
}

void TKitchenOrder::Clear_Following_Rows(int pRow) {
  TOrderGrid& g = Order_Box;
  for (int r = pRow + 1; r < g.RowCount(); ++r) {
    if (g.Cell(ocPID, r).trimmed().isEmpty()) continue;
    if (!g.Cell(ocDesc, r).startsWith(u' ')) break;
    g.EmptyRow(r);
  }
}

void TKitchenOrder::CorrectAndUpdateKitchOrder() {
  TOrderGrid& g = Order_Box;
  const QList<QPair<int, int>> lines = Host.LineQuantities();
  // A row of product p with a readable quantity (empty: qty 0, `empty` set). A row whose id or quantity is
  // no number is left as it stands instead of stopping the others.
  const auto rowOf = [](const TOrderGrid& grid, int row, int p, int& qty, bool& empty) {
    int id = 0;
    if (!ProductId(grid.Cell(ocPID, row), id) || id != p) return false;
    const QString text = grid.Cell(ocQty, row).trimmed();
    empty = text.isEmpty();
    bool ok = true;
    qty = empty ? 0 : text.toInt(&ok);
    return ok;
  };
  for (int r = 0; r < g.RowCount(); ++r) {
    int p = 0, qty = 0;
    bool empty = false;
    if (!ProductId(g.Cell(ocPID, r), p) || p == 0 || !rowOf(g, r, p, qty, empty)) continue;
    int s = 0;
    for (const TOrderGrid* grid : {&Order_Box, &Confirmed_Box})
      for (int i = 0; i < grid->RowCount(); ++i)
        if (rowOf(*grid, i, p, qty, empty)) s += qty;
    int neg = 0, pos = 0;
    for (const auto& [pid, q] : lines) {
      if (pid != p) continue;
      if (q < 0) neg = q;
      else pos = q;
    }
    if (s != 0) {
      const int n = s - neg - pos;
      int k = 0;
      for (int i = 0; i < g.RowCount() && k < n; ++i) {
        if (!rowOf(g, i, p, qty, empty)) continue;
        const int e = empty ? 1 : qty;
        if (e < 2 || e == n) {
          g.EmptyRow(i);
          if (e == 1 || e == n) Clear_Following_Rows(i);
        } else {
          g.SetCell(ocQty, i, QString::number(e - n + k));
        }
        ++k;
        Host.SaveOrders() = true;
        Host.OInsertFlag() = false;
      }
    } else {
      for (int i = 0; i < g.RowCount(); ++i) {
        if (!rowOf(g, i, p, qty, empty)) continue;
        g.EmptyRow(i);
        Clear_Following_Rows(i);
        Host.SaveOrders() = true;
      }
    }
  }
}

void TKitchenOrder::Image5Click() {
  if (Host.Tran_Is_Closed(true)) return;
  if (!Send_Order_Box()) return;
  Host.SaveButton(false);
  Display_order();
}

void TKitchenOrder::Image6Click() {
  if (Host.Tran_Is_Closed(true)) return;
  const QString pid = Order_Box.Cell(ocPID, Order_Box.Row).trimmed();
  if (pid.isEmpty() || Order_Box.Cell(ocDesc, Order_Box.Row).isEmpty()) return;
  int id = 0;
  if (!ProductId(pid, id)) return;
  Host.Show_Modifiers(id, Order_Box.Cell(ocDesc, Order_Box.Row));
}

}  // namespace warehouse
