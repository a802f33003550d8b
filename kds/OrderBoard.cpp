#include "kds/OrderBoard.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>

#include "kds/OrderReceiver.h"
#include "platform/Clock.h"

namespace kds {

namespace {

const QString kCreated = QStringLiteral("created");
const QString kCompleteSend = QStringLiteral("complete_send");
const QString kRule = QStringLiteral("--------------------");

int IntOr(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

// Why a completion cannot go to a target's port; empty when it can.
QString PortFault(const QString& port) {
  if (port.trimmed().isEmpty()) return QStringLiteral("no port is set");
  bool ok = false;
  const uint p = port.trimmed().toUInt(&ok);
  if (!ok || p > 65535) return "the port \"" + port + "\" is no number";
  return {};
}

}  // namespace

QRgb StripColour(const ROrder_Details& pLast) {
  if (pLast.resend == QLatin1String("true") && pLast.cancel == QLatin1String("true")) return 0xFFFFA07A;
  if (pLast.resend == QLatin1String("true")) return 0xFFFFFFE0;
  const QString status = pLast.status.toLower();
  if (status == QLatin1String("sit in") || status == QLatin1String("take out")) return 0xFF90EE90;
  if (status == QLatin1String("delivery")) return 0xFFB0C4DE;
  // Any other new order ("new", a take-away place of the store's own) is green too: yellow is only ever a
  // re-send, so that a cook never takes a first order for a repeat.
  return 0xFF90EE90;
}

QStringList OrderTextLines(const std::vector<ROrder_Details>& pOrders, int pHigh) {
  if (pOrders.empty()) return {};
  const int high = std::clamp(pHigh, 0, int(pOrders.size()) - 1);
  const ROrder_Details& head = pOrders[size_t(high)];
  QStringList lines{QString(), head.instruction.toUpper(), head.OrderNo, kRule};
  const bool bill = pOrders.front().CustBill == QLatin1String("yes");
  QStringList items;
  for (int i = 0; i <= high; ++i) {
    const ROrder_Details& o = pOrders[size_t(i)];
    if (bill) {
      if (o.Product.isEmpty()) continue;
      // Each pair goes above the ones before it: a bill reads last item first.
      items.prepend(o.Quantity + "  @  " + o.Price);
      items.prepend(o.Product);
    } else {
      items << o.Product;
      for (const QString& m : o.ModifierList) items << " " + m;
    }
  }
  lines << items << kRule << head.servedby << head.orderdate;
  return lines;
}

bool TOrderBoard::NameInUse(const QString& stamp) const {
  const QString name = "ord" + stamp;
  return std::any_of(fEntries.begin(), fEntries.end(), [&](const ROrder_Box& e) { return e.The_Obj_1_Name == name; });
}

QString TOrderBoard::NewStamp() const {
  const QString base = platform::Clock::Now().time().toString("HHmmsszzz");
  // Blocks built within one millisecond (or at the same time on another day) keep names of their own.
  QString stamp = base;
  for (int n = 1; NameInUse(stamp); ++n) stamp = base + "_" + QString::number(n);
  return stamp;
}

QString TOrderBoard::AddOrderBlock(const std::vector<ROrder_Details>& pOrders, int pHigh, const QString& pJson,
                                   const QString& pJsonFileName) {
  if (pOrders.empty()) return {};
  const QString stamp = NewStamp();
  const bool bill = pOrders.front().CustBill == QLatin1String("yes");
  if (bill) {
    // A customer bill takes the board alone; the orders' files stay in kds active for the next start.
    fEntries.clear();
    fActive.clear();
  }
  const int high = std::clamp(pHigh, 0, int(pOrders.size()) - 1);
  ROrder_Box entry;
  entry.The_json_Order = pJson;
  entry.The_FileName = pJsonFileName;
  entry.The_Obj_1_Name = "ord" + stamp;
  entry.The_Obj_2_Name = "btn" + stamp;
  entry.The_Obj_Status = kCreated;
  ROrderBlock block;
  block.Caption = pOrders[size_t(high)].status.toUpper();
  block.StripColour = StripColour(pOrders[size_t(high)]);
  block.Lines = OrderTextLines(pOrders, high);
  block.FontSize = IntOr(fLinks.ReadFont ? fLinks.ReadFont() : QString(), 20);
  block.Width = IntOr(fLinks.ReadOrderWidth ? fLinks.ReadOrderWidth() : QString(), 270);
  block.HasComplete = !bill;
  entry.The_Order_Box = std::move(block);
  fEntries.push_back(std::move(entry));
  return fEntries.back().The_Obj_1_Name;
}

void TOrderBoard::Drop(std::vector<ROrder_Box>::iterator it) {
  if (it->The_Obj_1_Name == fActive) fActive.clear();
  fEntries.erase(it);
}

void TOrderBoard::CompleteWithButton(const QString& pButtonName) {
  auto it = std::find_if(fEntries.begin(), fEntries.end(),
                         [&](const ROrder_Box& e) { return e.The_Obj_2_Name == pButtonName; });
  if (it == fEntries.end()) return;
  it->The_Obj_Status = kCompleteSend;
  const QString ip1 = fLinks.Read_IP(1), port1 = fLinks.Read_Port(1);
  if (!ip1.isEmpty() && !port1.isEmpty() && !it->The_json_Order.isEmpty()) {
    for (int n = 1; n <= 3; ++n) {
      const QString ip = n == 1 ? ip1 : fLinks.Read_IP(n);
      if (ip.isEmpty()) continue;
      const QString fault = PortFault(n == 1 ? port1 : fLinks.Read_Port(n));
      if (!fault.isEmpty()) {
        if (fLinks.Notice) fLinks.Notice("Not sent to " + ip.trimmed() + ": " + fault);
        continue;
      }
      fLinks.SendCompletedOrder(n, it->The_json_Order);
    }
  } else if (!ip1.trimmed().isEmpty() && port1.isEmpty() && fLinks.Notice) {
    fLinks.Notice("Not sent to " + ip1.trimmed() + ": " + PortFault(port1));
  }
  if (!it->The_FileName.isEmpty()) {
    const QString path = QDir(fLinks.ActiveFolder).filePath(it->The_FileName);
    if (QFileInfo::exists(path)) QFile::remove(path);  // a failure leaves the block going all the same
  }
  Drop(it);
}

void TOrderBoard::CompleteByDoubleClick(const QString& pBlockName) {
  auto it = std::find_if(fEntries.begin(), fEntries.end(),
                         [&](const ROrder_Box& e) { return e.The_Obj_1_Name == pBlockName; });
  if (it == fEntries.end()) return;
  if (it->The_Obj_Status != kCompleteSend) {
    it->The_Obj_Status = kCompleteSend;
    if (!it->The_FileName.isEmpty()) {
      const QString from = QDir(fLinks.ActiveFolder).filePath(it->The_FileName);
      // An older file of the same name (another day, same time) is kept: this one takes a number of its own.
      QString name = it->The_FileName;
      if (QFileInfo::exists(QDir(fLinks.CompletedFolder).filePath(name)))
        name = TOrderReceiver::NewFileName(QDir(fLinks.CompletedFolder).path() + "/", platform::Clock::Now());
      QFile::rename(from, QDir(fLinks.CompletedFolder).filePath(name));
    }
  }
  Drop(it);
}

void TOrderBoard::myClick(const QString& pBlockName) {
  if (FindBlock(pBlockName)) fActive = pBlockName;
}

const ROrder_Box* TOrderBoard::FindBlock(const QString& pBlockName) const {
  for (const ROrder_Box& e : fEntries)
    if (e.The_Obj_1_Name == pBlockName) return &e;
  return nullptr;
}

}  // namespace kds
