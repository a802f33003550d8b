#include "pos/analysis/StockLowU.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/core/ProductOptionU.h"

#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/framing/FramesU.h"
#include "pos/purchasing/GoodsRecievedU.h"

TProductOptionForm::TProductOptionForm(QWidget* owner) : TNumberedMenu(owner, "Product Options") {
  setObjectName("ProductOptionForm");
  AddItem(1, "1. Add stock", [this] {
    if (!Allowed(20)) return;
    TViewPForm inventory(this);
    inventory.ShowModal();
  });
  AddItem(2, "2. Analyse stock", [this] {
    if (!Allowed(21)) return;
    analysis::ShowItemsSold(this);
  });
  AddItem(3, "3. Goods purchased", [this] { purchasing::ShowGoodsRecievedModal(this, QString()); });
  AddItem(4, "4. Stock low indicator", [this] { analysis::ShowStockLow(this); });
  AddItem(5, "5. Categories", [this] {
    if (!Allowed(19)) return;
    RCatagorieChoice choice{QStringLiteral("category"), {}, {}, {}};
    ShowCatagorieForm(choice);
  });
  AddItem(6, "6. Frame work out", [this] {
    if (!MainForm || MainForm->Frames == QLatin1String("no"))
      platform::MessageDlg("Setting not available", platform::MsgType::Information, platform::mbOK);
    framing::ShowFramesMainForm(this);
  });
  AddItem(7, kExitCaption, [this] { close(); });
}

void TProductOptionForm::FormShow() {
  TNumberedMenu::FormShow();
  Button(6)->setEnabled(MainForm && MainForm->Frames == QLatin1String("yes"));
}
