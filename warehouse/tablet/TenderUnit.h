#pragma once
// The tablet's tender form "Process Payment": five tender boxes, a large keypad, the tender and change,
// the print switch and, in till mode, the description. The logic is TTabletTender's.
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <array>

#include "platform/Form.h"
#include "warehouse/tablet/TabletTender.h"

namespace warehouse {

class TPosForm;

class TTenderForm : public platform::Form {
  Q_OBJECT
public:
  // The tender of a sale screen: one per screen, made the first time it is asked for.
  static TTenderForm& Of(TPosForm& pPos);
  // Shows it, not modal, in sale mode (from "Pay") or till mode (from "POS Till").
  static void Open(TPosForm& pPos, bool pTillMode);
  explicit TTenderForm(TPosForm& pPos);

  bool gTillMode = false;
  TTabletTender Tender;
  TPosForm& Pos;

  QLabel *lbTotal, *Amount_Edit, *ChangeEdit;
  QLineEdit *Cash_Edit, *CCEdit, *edtSnapScan, *edtZapper, *VhEdit;
  QPushButton *SwipeButton, *PayButton, *CloseButton;
  QCheckBox* Switch5;
  QComboBox* cbDescription;
  QList<QPushButton*> Keys;  // "1".."9", ".", "0", "Back"

  QLineEdit* Edit(TTenderBox pBox) const { return fEdits[size_t(pBox)]; }
  void KeypadPress(const QString& pKey);
  void PayClick();
  // The logic's texts onto the widgets.
  void Refresh();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  std::array<QLineEdit*, 5> fEdits{};
  bool fPrintActive = false;  // the printer setting the switch was last set from
  QBoxLayout* fBody = nullptr;
};

}  // namespace warehouse
