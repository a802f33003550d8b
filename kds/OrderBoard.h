#pragma once
// The order board's model: one entry per block on the board, what each block shows, and completing an
// order (its file deleted or filed away, its text forwarded). No widgets: the main window draws the blocks
// this holds and hands its clicks here.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QRgb>
#include <functional>
#include <optional>
#include <vector>

#include "kds/OrderMessage.h"

namespace kds {

// What one block shows.
struct ROrderBlock {
  QString Caption;      // "status" in capitals, also the header strip's label
  QRgb StripColour = 0;  // opaque; the strip's opacity applies when drawn
  QStringList Lines;    // the order text, top to bottom
  int FontSize = 20;
  int Width = 270;
  bool HasComplete = true;  // kitchen orders; a customer bill has no Complete button
};

struct ROrder_Box {
  std::optional<ROrderBlock> The_Order_Box;  // the block on the board
  QString The_json_Order;
  QString The_FileName;
  QString The_Obj_1_Name;  // "ord" and the stamp
  QString The_Obj_2_Name;  // "btn" and the stamp
  QString The_Obj_Status;  // "created", "complete_send"
};

// What the board needs of the display: its settings, its folders and its sender.
struct RBoardLinks {
  std::function<QString(int)> Read_IP, Read_Port;
  std::function<QString()> ReadFont, ReadOrderWidth;
  std::function<void(int, const QString&)> SendCompletedOrder;
  // A completion that could not go to an address.
  std::function<void(const QString&)> Notice;
  QString ActiveFolder, CompletedFolder;
};

// The header strip's colour of an order (its last element's header values).
QRgb StripColour(const ROrder_Details& pLast);
// The lines of a block's order text.
QStringList OrderTextLines(const std::vector<ROrder_Details>& pOrders, int pHigh);

class TOrderBoard {
public:
  TOrderBoard() = default;
  explicit TOrderBoard(RBoardLinks links) : fLinks(std::move(links)) {}
  void SetLinks(RBoardLinks links) { fLinks = std::move(links); }

  // Builds one block to the right of the others; a customer bill first takes every order off the board.
  // Returns the new block's name.
  QString AddOrderBlock(const std::vector<ROrder_Details>& pOrders, int pHigh, const QString& pJson,
                        const QString& pJsonFileName);
  // The Complete button `pButtonName` ("btn…"): forwards the order when target 1 is set, deletes its file.
  void CompleteWithButton(const QString& pButtonName);
  // A double click on the block `pBlockName` ("ord…"): files the order away in kds completed, sends nothing.
  void CompleteByDoubleClick(const QString& pBlockName);
  // A click on a block: it becomes the active order.
  void myClick(const QString& pBlockName);

  // The blocks on the board, left to right. Entries of blocks that have left the board are dropped.
  const std::vector<ROrder_Box>& Entries() const { return fEntries; }
  const ROrder_Box* FindBlock(const QString& pBlockName) const;
  QString ActiveOrder() const { return fActive; }
  void Clear() { fEntries.clear(); fActive.clear(); }

private:
  QString NewStamp() const;
  bool NameInUse(const QString& stamp) const;
  void Drop(std::vector<ROrder_Box>::iterator it);
  RBoardLinks fLinks;
  std::vector<ROrder_Box> fEntries;
  QString fActive;
};

}  // namespace kds
