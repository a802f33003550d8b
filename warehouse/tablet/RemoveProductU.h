#pragma once
// The tablet's removal form "Remove...": voids (taken back) and comps (made, written off) of the open
// order's lines, each with a reason, singly or all at once. Only the line array changes; the next save
// point writes the removal rows.
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <functional>

#include "platform/Form.h"

namespace warehouse {

class TKitchenPanel;
class TPosForm;
class TTabletOrder;
struct RProductDetails;

inline constexpr const char* kRemoveAll = "REMOVE ALL";

class TRemoveForm : public platform::Form {
  Q_OBJECT
public:
  // The removal form of a sale screen, shown modally over it.
  static void Open(TPosForm& pPos);
  // The removal form of the order a kitchen panel shows, over the panel: its sent grid tells what the
  // kitchen has, and a confirmed removal leaves its pending grid.
  static void Open(TTabletOrder& pOrder, TKitchenPanel& pPanel);
  TRemoveForm(TTabletOrder& pOrder, QWidget* parent = nullptr);

  QString ReasonString;
  int gUserID = -1;
  // The kitchen order of the screen: whether a product was already sent, and taking removed units out of
  // the pending entries once the removal is confirmed.
  std::function<bool(int pPID)> SentToKitchen;
  std::function<void()> CorrectAndUpdateKitchOrder;

  QListWidget* ListBox1;
  QPushButton *SpeedButton1, *SpeedButton2, *VoidButton, *CompsButton;

  // The two layouts of a line's text: by weight, and by unit.
  QString Line_Text(const RProductDetails& pLine, bool pPerKilogram) const;
  void Fill_List();
  void Remove_Item(bool pVoid);
  void Do_Remove(bool pVoid, bool pAll, const QString& pQty);
  void SpeedButton2Click();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  TTabletOrder& Order;
};

}  // namespace warehouse
