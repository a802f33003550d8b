// The sales screen's product entry: a press on a touch button of the pages and the adding of one product
// with its price prompt, order-box rows, modifiers and listed links.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/CashRegisterUnit.h"

// Turns a press on a touch button into a page change, a product sale or a note in the order box.
// ButtonsClicked finds the button's record by name and page and passes a priced product to AddNew.
// AddNew has GetButtonAmmount resolve the product into the P_ members, which the price prompt, the
// modifiers and SetPDetails then read or change, so these steps depend on their order. Work done
// elsewhere is reached through the std::function slots below. The calls here test a slot first,
// because calling an empty std::function throws.
std::function<bool(TCashForm&, int&, QObject*)> TEntryHooks::StartPage;
std::function<void(TCashForm&)> TEntryHooks::ButtonEditHome;
std::function<void(TCashForm&, QObject*)> TEntryHooks::Action4Execute;
std::function<void(TCashForm&, int)> TEntryHooks::ShowProductImage;
std::function<void(TCashForm&, int, int)> TEntryHooks::Add_ModifierButton;
std::function<RModifierSums(TCashForm&, int, int, const QString&, double&, double&, bool, const QString&,
                            const QString&)>
    TEntryHooks::Get_Modifiers;
std::function<QString(TCashForm&, int, const QString&, const QString&, QString&)> TEntryHooks::GetButtonKitchenLocation;
std::function<void(TCashForm&, const ROrderBoxRow&)> TEntryHooks::Add_To_Order_Box;
std::function<void(TCashForm&)> TEntryHooks::Display_order;
std::function<void(TCashForm&)> TEntryHooks::ShowWeighingForm;
std::function<void(TCashForm&)> TEntryHooks::RemoveWasteItem;

namespace {

void AddOrderRow(TCashForm& form, const ROrderBoxRow& row) {
  if (TEntryHooks::Add_To_Order_Box) TEntryHooks::Add_To_Order_Box(form, row);
}

QString TimeNow() { return platform::Clock::Time().toString(QStringLiteral("HH:mm:ss")); }

// Shows the page of a sub-menu or of a selling button's SubPageNum; the page left is recorded.
void OpenSubPage(TCashForm& form, int subPage, const QString& caption) {
  // The trail must receive the page being left, so this runs before PageNum is overwritten. Going
  // from page 1 to page 40 leaves the trail at {1} and PageNum at 40.
  form.Set_LastPageNum(form.PageNum);
  form.PageNum = subPage;
  if (TEntryHooks::StartPage) TEntryHooks::StartPage(form, form.PageNum, nullptr);
  form.gHasSubMenu = true;
  form.Menue_Panel->setText(caption);
}

}  // namespace

// Relies on layouts that already exist: the casts are unchecked, so ButtonPanel must have a
// FlowLayout and TabSheet14 a box layout. TabSheet1 must have none yet, as Qt refuses a second
// layout on a widget. CodeEdit and AdvGlowButton27 must exist too. The new widgets belong to their
// Qt parents and are deleted with them.
void TCashForm::BuildEntryControls() {
  auto* panel = static_cast<platform::FlowLayout*>(ButtonPanel->layout());
  MiscButton = new TAdvGlowButton("Misc", ButtonPanel);
  MiscButton->setObjectName("MiscButton");
  MiscButton->setMinimumHeight(40);
  panel->insertWidget(0, MiscButton);

  // The scan tab's QTY sits beside the code edit.
  auto* scan = static_cast<QBoxLayout*>(TabSheet14->layout());
  AdvGlowButton37 = new TAdvGlowButton("QTY", TabSheet14);
  AdvGlowButton37->setObjectName("AdvGlowButton37");
  AdvGlowButton37->setMinimumSize(100, 40);
  auto* codeRow = new QHBoxLayout;
  // CodeEdit leaves the tab's layout before it joins the row, since a widget is managed by one
  // layout at a time. Removing it neither deletes nor hides it. The row itself gets its owner only
  // when it is inserted below.
  scan->removeWidget(CodeEdit);
  codeRow->addWidget(CodeEdit, 1);
  codeRow->addWidget(AdvGlowButton37);
  scan->insertLayout(0, codeRow);

  // The price panel of the product tab: the last product's name and price.
  auto* items = new QVBoxLayout(TabSheet1);
  ButtonNameLabel = new QLabel("Button Name", TabSheet1);
  ButtonNameLabel->setObjectName("ButtonNameLabel");
  ButtonPriceLabel = new QLabel(TabSheet1);
  ButtonPriceLabel->setObjectName("ButtonPriceLabel");
  AdvGlowButton40 = new TAdvGlowButton("QTY", TabSheet1);
  AdvGlowButton40->setObjectName("AdvGlowButton40");
  AdvGlowButton40->setMinimumHeight(40);
  items->addWidget(ButtonNameLabel);
  items->addWidget(ButtonPriceLabel);
  items->addWidget(AdvGlowButton40);
  items->addStretch();

  for (TAdvGlowButton* b : {AdvGlowButton27, AdvGlowButton37, AdvGlowButton40})
    connect(b, &QPushButton::clicked, this, [this] { AdvGlowButton27Click(); });
  connect(MiscButton, &QPushButton::clicked, this, [this] {
    // HideBPanel is read at each click, so a change of the setting works without reconnecting the
    // button.
    if (HideBPanel) ButtonPanel->setVisible(false);
    MiscButtonClick();
  });
  BuildScanControls();
}

// ---- the page trail ----

void TCashForm::Set_LastPageNum(int pPage) {
  // Page 1 or lower restarts the trail. Other pages are added once at most, so the trail has no
  // duplicates and Get_LastPageNum can cut it at the single place where a page stands.
  if (pPage <= 1) {
    fLastPageNum = {1};
    return;
  }
  if (!fLastPageNum.contains(pPage)) fLastPageNum << pPage;
}

// May shorten the trail, so it is more than a read, and calling it twice for one press can go back
// two steps. When the trail ends with a page other than the current one, that page is the answer
// and the trail stays as it is.
int TCashForm::Get_LastPageNum() {
  if (fLastPageNum.isEmpty()) return 1;
  if (fLastPageNum.last() != PageNum) return fLastPageNum.last();
  // The current page ends the trail, as happens after a step back. With {1, 40, 52} and PageNum 52
  // the trail becomes {1, 40} and the answer is 40.
  fLastPageNum = fLastPageNum.mid(0, fLastPageNum.indexOf(PageNum));
  if (fLastPageNum.size() > 1) return fLastPageNum.last();
  return PageNum;
}

// Takes a final pair of brackets holding a dot as the price. "Latte (4.50)" becomes "Latte" and
// "Pizza (thin) (9.00)" becomes "Pizza (thin)". "Tea (large)" has no dot and stays, and so does
// "(4.50)", which would otherwise leave an empty caption.
QString TCashForm::StripCaptionPrice(const QString& pCaption) {
  const QString caption = pCaption.trimmed();
  if (!caption.endsWith(QLatin1Char(')')) || !caption.contains(QLatin1Char('('))) return caption;
  const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
  const QString tail = caption.mid(open);
  const QString head = caption.left(open);
  if (!tail.contains(QLatin1Char('.')) || head.trimmed().isEmpty()) return caption;
  return head.trimmed();
}

// ---- a press ----

void TCashForm::ButtonsClicked(QObject* Sender, int Qua) {
  // The cases are tried in a fixed order: back, sub-menu, a press while ClickFlag is off, then a
  // selling button. The first three end the press. The waste and sub-menu flags are cleared first
  // so that nothing carries over from the press before.
  QString qtyLocation = Get_POSLocation();
  QString printLocation = QStringLiteral("kitchen");
  gIsWasteButton = false;
  gHasSubMenu = false;
  Tipe_Label->setText(gClientDetails.TempTitle);
  auto* button = qobject_cast<TAdvGlowButton*>(Sender);
  if (!button) return;
  ButtonName = button->objectName();
  ButtonCaption = StripCaptionPrice(button->text());

  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    if (ButtonCaption.compare(QLatin1String("<== back"), Qt::CaseInsensitive) == 0) {
      const int last = Get_LastPageNum();
      if (last != 0) {
        // Chooses between the home view with a fresh trail and rebuilding the recorded page. With
        // the trail at 1, page 20 goes home. Page 40 goes home only while SelectPage is 2, and
        // otherwise page 1 is rebuilt below.
        if ((last == 1 && PageNum <= 33) || (SelectPage == 2 && last == 1 && PageNum <= 48)) {
          if (TEntryHooks::ButtonEditHome) TEntryHooks::ButtonEditHome(*this);
          Set_LastPageNum(1);
        } else {
          // Built without the back button as sender: a navigation sender would toggle the category page.
          PageNum = last;
          if (TEntryHooks::StartPage) TEntryHooks::StartPage(*this, PageNum, nullptr);
          Set_LastPageNum(PageNum);
          PageControl->setCurrentWidget(TabSheet1);
        }
        return;
      }
    }
    // A sub-menu button ends the press even when its SubPageNum is 0, so it is never looked up as
    // a product.
    if (const auto sub = entry::ReadSubMenuButton(db, ButtonName, PageNum)) {
      if (sub->SubPageNum != 0) OpenSubPage(*this, sub->SubPageNum, sub->Caption);
      else gHasSubMenu = false;
      return;
    }

    // With ClickFlag off nothing is sold: the press goes to the Action4Execute hook and a pending
    // quantity multiplier is dropped.
    if (!SaleState.ClickFlag) {
      if (TEntryHooks::Action4Execute) TEntryHooks::Action4Execute(*this, Sender);
      SaleState.qtyMultiply = 0;
      return;
    }

    const auto row = entry::ReadButton(db, ButtonName, PageNum);
    if (!row) {
      platform::ShowMessage("Product not available!");
      return;
    }
    const platform::Currency locationPrice = Get_LocationPrice(row->PriceLocation, row->ProductID);
    qtyLocation = Get_QtyLocation(row->BID);
    if (row->Hint == QLatin1String("waste")) gIsWasteButton = true;
    // The right is checked only for buttons marked UserAccess, and a missing MainForm counts as a
    // refusal. This comes before anything is added, so a refused press leaves no row behind.
    if (row->UserAccess && !(MainForm && MainForm->CheckAccess(72, MainForm->The_UserID, true))) {
      platform::ShowMessage("You are not allowed access this button");
      return;
    }
    // qtyLocation goes in by reference, so the hook can replace it as well as return the print
    // location. Without the hook the print location stays "kitchen".
    if (TEntryHooks::GetButtonKitchenLocation)
      printLocation = TEntryHooks::GetButtonKitchenLocation(*this, row->BID, QString::number(row->ProductID),
                                                            ButtonCaption, qtyLocation);

    // ListPrice decides first: such a button sells its product through AddNew. Otherwise a
    // ProductID of 1 or more is an option for a product already in the sale, and a lower one is a
    // plain note.
    if (row->ListPrice) {
      const QString code = entry::ReadStockCode(db, row->ProductID);
      AddNew(row->ProductID, Qua, locationPrice, code, ButtonCaption, qtyLocation, printLocation, row->BID, false,
             QString());
    } else if (row->ProductID >= 1) {
      if (TEntryHooks::Add_ModifierButton) TEntryHooks::Add_ModifierButton(*this, Qua, row->ProductID);
      else TMainForm::ScreenNotAvailable("Modifiers");
    } else {
      // The note goes to the order box alone and adds no product to the sale. It carries the
      // current group GUID, which ties it to the product that group belongs to.
      ROrderBoxRow note;
      note.pMainProdID = 0;
      note.InsertFlag = SaleState.OInsertFlag;
      note.Desc = "  # " + row->Caption;
      note.DTime = TimeNow();
      note.PID = QStringLiteral("0");
      note.pButtonID = row->BID;
      note.pQty = 1;
      note.pIns_PID = -1;
      note.pIns_QTY = 1.0;
      note.pParrent = row->Caption;
      note.pGUID_Group = gModifierParent.GroupGUID;
      note.pPrintLocation = printLocation;
      AddOrderRow(*this, note);
    }

    // A selling button can lead straight to a page of its modifier buttons.
    if (row->SubPageNum != 0) OpenSubPage(*this, row->SubPageNum, row->Caption);
    SaleState.qtyMultiply = 0;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be read: " + e.Message());
  }
}

// ---- adding one product ----

void TCashForm::AddNew(int PID, int Qua, platform::Currency pButtonLocationPrice, const QString& BCODES,
                       const QString& BCap, const QString& pLocationQtyAdjust, const QString& pPrintLocation,
                       int pButtonID, bool pExchange, const QString& pExcReason) {
  // A batch chosen for this entry belongs to it alone, however the entry ends.
  struct TBatchReset {
    // A reference, so that the destructor resets the form's own P_BatchDetails and not a copy. It
    // runs at every return and also on an exception, after SetPDetails has been given the batch.
    RBatch& batch;
    ~TBatchReset() { batch = RBatch{-1, {}, {}, 0}; }
  } batchReset{P_BatchDetails};

  if (!GetButtonAmmount(PID, Qua, pButtonLocationPrice, pLocationQtyAdjust, pExchange)) return;

  // Asks for a price only when price and cost are both 0 and no no-charge rule or setting explains
  // it. A product with price 0 and cost 1.20 is not asked about. Each way out of the prompt
  // returns before the first order row is written, so nothing has to be undone.
  if (P_Real_Price == P_Cost && P_Real_Price == 0 && !SaleState.gItemNoCharge &&
      gClientDetails.Client_Price_Cat != entry::kPriceNoCharge && !(MainForm && MainForm->PreventPricePrompt())) {
    ShowSale();
    if (!(MainForm && MainForm->CheckAccess(68, MainForm->The_UserID, true))) {
      ShowSale();
      return;
    }
    QString text;
    if (!entry::AskKeyboard(this, "Enter Retail Price", QString(), text)) {
      ShowSale();
      return;
    }
    const std::optional<platform::Currency> price = entry::ReadAmountText(text, DecimalSeparator);
    if (!price) {
      ShowSale();
      return;
    }
    P_Real_Price = price->ToDouble();
    if (price->ToString().size() > 11)
      platform::MessageDlg("Large amount", platform::MsgType::Information, platform::mbOK);
    // Exactly 1000 passes without a question, while 1000.01 and -1 need a Yes. The message about a
    // large amount above only informs.
    if (*price > platform::Currency(1000) || *price < platform::Currency()) {
      if (platform::MessageDlg("Continue?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) {
        ShowSale();
        return;
      }
    }
    if (pExchange) {
      // Taking the absolute value first makes the sign certain: 5 and -5 both become -5, whichever
      // sign the value had.
      for (double* f : {&P_Real_Price, &P_Quantity, &P_Cost, &P_WTotal, &P_Weight}) *f = -std::fabs(*f);
    }
  }

  if (SaleState.gItemNoCharge) {
    P_Cost = 0;
    P_Real_Price = 0;
    // Unless the setting is sticky, no-charge covers one product: the flag and its text on the
    // panel are cleared here.
    if (!(MainForm && MainForm->GetNoChargeSticky())) {
      SaleState.gItemNoCharge = false;
      Menue_Panel->clear();
    }
  }
  if (pExchange) Qua = -std::abs(Qua);

  // A GUID is made only when the group has none. The product row, its options and its linked
  // products all carry it, and Add_ModifierButton later uses it to find the line.
  if (gModifierParent.GroupGUID.isEmpty() && MainForm) gModifierParent.GroupGUID = MainForm->Create_New_GUID();
  const QString group = gModifierParent.GroupGUID;

  ROrderBoxRow row;
  row.pMainProdID = PID;
  row.InsertFlag = SaleState.OInsertFlag;
  // A packaged product shows its weight first: 1.5 with unit "kg" and caption "Ham" gives "1.50kg
  // Ham".
  row.Desc = entry::IsYes(P_soldPKG) ? FormatFixed(P_Weight, 2) + P_Unit + " " + BCap : BCap;
  row.DTime = TimeNow();
  row.PID = QString::number(PID);
  row.pButtonID = pButtonID;
  row.pQty = Qua;
  row.pParrent = P_Name;
  row.pGUID_Group = group;
  row.pPrintLocation = pPrintLocation;
  // Must come before Get_Modifiers, which writes the option rows, so that the product stands above
  // its options.
  AddOrderRow(*this, row);

  if (TEntryHooks::Get_Modifiers) {
    // P_Cost is passed by reference and may be replaced by the cost of the chosen options. The
    // returned sums are still in the till's currency, hence the division: 3.00 at a rate of 1.5
    // adds 2.00 to the price.
    const RModifierSums sums = TEntryHooks::Get_Modifiers(*this, Qua, PID, BCap, P_Cost, P_Real_Price,
                                                          P_ModifierCost, P_SWVAT, group);
    const double rate = entry::SafeRate(gCurrency.TheRate);
    P_WTotal += sums.Retail / rate;
    P_Real_Price += sums.Retail / rate;
    P_Cost += sums.Cost / rate;
  }

  // Stores the product once the modifiers are in its price. It also has to precede the links,
  // whose GetButtonAmmount calls overwrite the P_ members.
  SetPDetails(PID, Qua, P_Name, P_desc, platform::Currency::FromDouble(P_Real_Price).Rounded(4), BCODES,
              pLocationQtyAdjust, P_BatchDetails, pExchange, pExcReason);

  if (P_HasLinkFlag) {
    QList<entry::RMakeLink> links;
    try {
      // Only the links of PID are read, so links of a linked product are not followed. If the read
      // fails, the main product stays in the sale and the list is empty.
      links = entry::ReadListedLinks(TSaleLifecycle::Db(), PID);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The linked products could not be read: " + e.Message());
    }
    for (const entry::RMakeLink& link : links) {
      bool linkExchange = pExchange;
      // A link that cannot be resolved is skipped and the rest still go in. Each pass starts from
      // a fresh linkExchange, so no pass can affect the next.
      if (!GetButtonAmmount(link.ProductLink, Qua, pButtonLocationPrice, pLocationQtyAdjust, linkExchange)) continue;
      ButtonNameLabel->setText(P_Name);
      ButtonPriceLabel->setText(gCurrency.TheSymbol + FormatFixed(P_Real_Price, 2));
      // Copying the main row keeps its group and pMainProdID, which holds the link to the main
      // product in the order box.
      ROrderBoxRow linkRow = row;
      linkRow.Desc = P_Name;
      linkRow.DTime = TimeNow();
      linkRow.PID = QString::number(link.ProductLink);
      linkRow.pParrent = P_Name;
      AddOrderRow(*this, linkRow);
      SetPDetails(link.ProductLink, link.Quantity, P_Name, P_desc,
                  platform::Currency::FromDouble(P_Real_Price).Rounded(4), QString(), pLocationQtyAdjust,
                  P_BatchDetails, false, QString());
    }
  }
  ShowSale();
}

void TCashForm::Remove_WasteItem() {
  if (TEntryHooks::RemoveWasteItem) TEntryHooks::RemoveWasteItem(*this);
  else TMainForm::ScreenNotAvailable("Remove...");
}

// ---- the drawer shortcut ----

void TCashForm::OpenDrawerShortcut() {
  // MainForm is tested before its members are read. When a condition fails, the shortcut does
  // nothing and shows no message.
  if (!SaleState.ClickFlag || !MainForm || MainForm->DisableShortcuts || !MainForm->DrawFlag) return;
  MainForm->YesFlag = false;
  // The drawer opens for a user who holds the right as well as for one a supervisor lets through.
  if (!MainForm->CheckAccess(23, MainForm->The_UserID, true)) return;
  MainForm->OpenDrawer();
  MainForm->Open_User_Drawer();
}
