/*
 * Takes quantity off lines in fCash.ProductsSold, along two routes: a list row with one of the
 * buttons goes through RemoveSelected, and an item code confirmed with Enter goes through
 * SCanStockCode, which hands over to RemoveSelected when the code box is blank. AddArraysToList
 * fills the list and fRowOfLine together, and RemoveSelected finds the line again by rebuilding
 * its text, so the list has to match the array while the form is open. Both routes finish in
 * CloseRemoved, which tells the opener that something was taken off. The constructor resets the
 * presets through FormCreate, so the opener has to set gWasteButton, gSilentNote and
 * Mod_GUID_Group between construction and showing.
 */
#include "pos/sales/RemoveProductU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/orders/OrderGrid.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/PasswordU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

// The hooks start out empty, and calling an empty std::function throws, so the call sites below
// test a hook before using it.
std::function<void(const QString&)> TRemoveHooks::VetroCancelVoucher;
std::function<void(TCashForm&, const QString&, const QString&, const QString&, const QString&)>
    TRemoveHooks::PrintCancelOrder;
std::function<QString(TCashForm&, int, const QString&)> TRemoveHooks::GetButtonKitchenLocation;

namespace {

// Text of list row 0. RemoveSelected recognises the row by its position, not by this text, so it
// must stay the first item added.
const QString kRemoveAll = QStringLiteral("REMOVE ALL");
const QString kCorrection = QStringLiteral("Correction");

// Grants the right when there is no MainForm; otherwise the signed-in user's access decides.
bool Right(int right) { return !MainForm || MainForm->CheckAccess(right, MainForm->The_UserID, true); }

// Compares the whole name, so a line renamed with " cancelled" no longer counts as loyalty.
// RemoveSelected depends on that after CancelLoyaltyLine.
bool IsLoyaltyName(const QString& name) {
  return name == QLatin1String(kNameLoyaltyVoucher) || name == QLatin1String(kNameLoyaltyPoints);
}

// The product ids the item-code query finds for a code.
QList<int> ProductsOfCode(const QString& code) {
  // The SQL text comes from the named query catalogue, picked by module and query name; renaming
  // either there leaves this lookup without its statement.
  QString sql;
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (qstrcmp(q.Module, "TDMod4") == 0 && qstrcmp(q.Name, "LocateBcodeQ") == 0) sql = QString::fromUtf8(q.SQL);
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = sql;
  q.SetParam("BCode", code);
  q.Open();
  QList<int> ids;
  while (!q.Eof()) {
    const int id = q.FieldValue("PRODUCTID").toInt();
    // Repeated rows for one product collapse to a single id in query order, so more than one id
    // really means different products, and the first id is the first row's.
    if (!ids.contains(id)) ids << id;
    q.Next();
  }
  q.Close();
  return ids;
}

}  // namespace

TRemoveForm::TRemoveForm(TCashForm& cash, QWidget* owner) : platform::Form(owner, Qt::Dialog), fCash(cash) {
  setObjectName("RemoveForm");
  setWindowTitle("Remove...");
  Label1 = new QLabel("Select the item to remove", this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  Label2 = new QLabel("Item code to remove:", this);
  BarcodeEdit = new QLineEdit(this);
  BarcodeEdit->setObjectName("BarcodeEdit");
  VoidButton = new TAdvGlowButton("Void Item From Bill", this);
  VoidButton->setToolTip("Apply correction - remove item and replace in stock");
  CorrectionButton = new TAdvGlowButton("Correction Start Over", this);
  CorrectionButton->setToolTip("Apply correction - remove item and replace in stock");
  WasteButton = new TAdvGlowButton("Loss Or Waste Item", this);
  WasteButton->setToolTip("Write off items - Item will not be charged for and will be removed from stock");
  DoneButton = new TAdvGlowButton("Done", this);

  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(ListBox1, 1);
  left->addWidget(Label2);
  left->addWidget(BarcodeEdit);
  root->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  for (TAdvGlowButton* b : {VoidButton, CorrectionButton, WasteButton}) {
    b->setMinimumSize(200, 64);
    right->addWidget(b);
  }
  right->addStretch();
  DoneButton->setMinimumSize(200, 48);
  right->addWidget(DoneButton);
  root->addLayout(right);
  resize(760, 480);

  connect(VoidButton, &QPushButton::clicked, this, &TRemoveForm::VoidButtonClick);
  connect(CorrectionButton, &QPushButton::clicked, this, &TRemoveForm::CorrectionButtonClick);
  connect(WasteButton, &QPushButton::clicked, this, &TRemoveForm::WasteButtonClick);
  connect(DoneButton, &QPushButton::clicked, this, &TRemoveForm::DoneButtonClick);
  // The filters let eventFilter see Enter and the arrow keys before the edit box and the list
  // handle them.
  BarcodeEdit->installEventFilter(this);
  ListBox1->installEventFilter(this);
  // Runs last, so values the opener assigns after construction are not overwritten.
  FormCreate();
}

void TRemoveForm::FormCreate() {
  gCorrect = RCorrectItem{-1, 0, {}, {}};
  gWasteButton = false;
  // Stays true unless CloseRemoved runs, so closing the form in any other way reports that nothing
  // was removed.
  gJustExit = true;
  g_PID_Removed = 0;
  Mod_GUID_Removed.clear();
  gSilentNote.clear();
  Mod_GUID_Group.clear();
  // Remembered so that FormClose can put the same user back, whatever the access prompts did to
  // The_UserID in between.
  gUserID = MainForm ? MainForm->The_UserID : 0;
}

void TRemoveForm::FormShow() { DoOnShow(); }

// Waste mode leaves WasteButton and DoneButton as the visible buttons. The last row is preselected
// after the list is filled; with no lines to show that is the "REMOVE ALL" row, which
// RemoveSelected refuses when it stands alone.
void TRemoveForm::DoOnShow() {
  VoidButton->setVisible(!gWasteButton);
  CorrectionButton->setVisible(!gWasteButton);
  ReasonString.clear();
  AddArraysToList();
  ListBox1->setCurrentRow(ListBox1->count() - 1);
  BarcodeEdit->setFocus();
}

// Adds one fRowOfLine entry per sale line, including the lines not shown, so both share an index.
// Quantities 2, 0, 1 give the entries 1, -1, 2, because row 0 is "REMOVE ALL".
void TRemoveForm::AddArraysToList() {
  ListBox1->clear();
  ListBox1->addItem(kRemoveAll);
  fRowOfLine.clear();
  for (int i = 0; i < fCash.ProductsSold.size(); ++i) {
    const RProductDetails& l = fCash.ProductsSold[i];
    if (l.Q_Array == 0) {
      fRowOfLine << -1;
      continue;
    }
    fRowOfLine << ListBox1->count();
    ListBox1->addItem(LineText(i, l.P_SPKGArray));
  }
}

// Builds the row text, which also serves as the key for finding the line again: any change to the
// format applies to both uses. "no" selects the layout priced from P_RealRetail; any other value
// adds the weight with its unit and prices from P_WTotalArray.
QString TRemoveForm::LineText(int pIndex, const QString& pWeighed) const {
  const RProductDetails& l = fCash.ProductsSold.at(pIndex);
  const QString gap = QStringLiteral("   ");
  const QString q = QString::number(l.Q_Array);
  const auto money = [this](double amount) { return fCash.gCurrency.TheSymbol + FormatFixed(amount, 2); };
  const double rate = fCash.Settings.TotalRate();
  QString text;
  if (pWeighed == QLatin1String("no")) {
    text = q + gap + l.P_DescArray + gap + money(money::DiscountedInclVat(l.P_RealRetail, l.P_Discount, l.Q_Array, rate));
  } else {
    text = q + gap + FormatFixed(l.P_WeightArray, 3) + l.U_Array + gap + l.P_DescArray + gap +
           money(money::DiscountedInclVat(l.P_WTotalArray, l.P_Discount, l.Q_Array, rate));
  }
  // The first modifier's group goes behind 32 spaces, so two lines with equal quantity, name and
  // amount still differ in text when their groups differ.
  if (!l.P_InstructArray.isEmpty()) text += QString(32, QLatin1Char(' ')) + l.P_InstructArray.first().Group;
  return text.trimmed();
}

// Puts the void type in front of the reason, for example "Void:" and "Broken" give "Void:Broken".
// Silent correction takes the default without asking. A cancelled or blank entry returns false and
// leaves ReasonString as it was.
bool TRemoveForm::Get_Reason(const QString& pVoidType, const QString& pDefault) {
  MoneyFromDraw = QStringLiteral("yes");
  if (gSilentNote == kCorrection) {
    ReasonString = pVoidType + pDefault;
    return true;
  }
  QString typed;
  if (!entry::AskKeyboard(this, "Reason for adjustment", pDefault, typed)) return false;
  if (typed.trimmed().isEmpty()) return false;
  ReasonString = pVoidType + typed;
  return true;
}

bool TRemoveForm::TillModeCode() {
  if (!MainForm) return true;
  // Cleared before the prompt, since the result is read back from this shared flag and an earlier
  // acceptance would otherwise count again.
  MainForm->YesFlag = false;
  TPassword_Form prompt(this);
  prompt.PassNum = 2;
  prompt.ShowModal();
  return MainForm->YesFlag;
}

// Asks once for the whole sale what RemoveSelected otherwise asks for a single line: the till code
// or right 2, then the reason, then a confirmation. Nothing in the sale has changed yet when it
// returns false.
bool TRemoveForm::MarkAllProducts(const QString& pVoidType, const QString& pReason) {
  if (MainForm && MainForm->FlagForTilMode) {
    if (!TillModeCode()) return false;
  } else if (!Right(2)) {
    return false;
  }
  if (!Get_Reason(pVoidType, pReason)) return false;
  // Strips the type prefix before testing. Typed blanks were already refused in Get_Reason, so
  // this catches a blank default taken silently.
  if (ReasonString.mid(pVoidType.size()).trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a reason");
    return false;
  }
  return platform::MessageDlg("Remove all products from invoice " + QString::number(fCash.opentable_ID_Var),
                              platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrNo;
}

// Stores the cancellation first and changes the line in memory only afterwards, so a refused write
// leaves the array as it was.
bool TRemoveForm::CancelLoyaltyLine(int i) {
  RProductDetails& l = fCash.ProductsSold[i];
  const QString oldName = l.P_NameArray;
  const QString voucher = oldName == QLatin1String(kNameLoyaltyVoucher) ? QString(kNameLoyaltyVoucher)
                                                                        : QString(kNameLoyaltyPoints);
  const QString newName = oldName + " cancelled";
  const int otid = fCash.opentable_ID_Var;
  QString cardGuid;
  // The stored rows change together or not at all.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      cardGuid.clear();
      // Has to run before the rename below: the subquery finds the rows by the old product name,
      // which that update replaces.
      ExecSql(db,
              "update SOLDLINKSTEMP set EXCL = 0, COST = 0, TOTAL = 0 where OPENTABLEID = ? and PRODUCTSSOLDID in "
              "(select P.PRODUCTSSOLDID from PRODUCTSSOLDTEMP P where P.PRODUCTNAME = ?)",
              {otid, voucher});
      // Points have no voucher to give back, so the card GUID is looked up for a voucher line
      // alone, taking the latest redemption of this open table.
      if (fCash.Env.fVetroLoyaltyActive || (MainForm && MainForm->fVetroLoyaltyActive)) {
        if (voucher == QLatin1String(kNameLoyaltyVoucher)) {
          QSqlQuery g = ExecSql(db,
                                "select first 1 ILO_CARD_GUID from INT_LOYALTY where ILO_OPENTABLEID = ? and "
                                "ILO_TRANTYPE = 'vetro_redeem_voucher' and coalesce(ILO_CARD_GUID, '') <> '' "
                                "order by ILO_ID desc",
                                {otid});
          if (g.next()) cardGuid = g.value(0).toString();
        }
      }
      // The name alone could match other sales; the SOLDLINKSTEMP subquery confines the rename to
      // this open table.
      ExecSql(db,
              "update PRODUCTSSOLDTEMP set PRODUCTNAME = ?, INVDESCRIPTION = ?, RETAILPRICE = 0 where PRODUCTNAME = ? "
              "and PRODUCTSSOLDID in (select S.PRODUCTSSOLDID from SOLDLINKSTEMP S where S.OPENTABLEID = ?)",
              {newName, newName, voucher, otid});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The loyalty discount could not be cancelled: " + e.Message());
    return false;
  }
  // Called after the write unit has succeeded, so a failed store does not cancel the voucher
  // outside.
  if (!cardGuid.isEmpty() && TRemoveHooks::VetroCancelVoucher) TRemoveHooks::VetroCancelVoucher(cardGuid);
  // The new name gets the line past the loyalty test in RemoveSelected, which takes its copy of
  // the line after this method returns.
  l.P_NameArray = newName;
  l.P_DescArray += QStringLiteral(" cancelled");
  l.P_CatArray = QString::fromLatin1(kCatMiscellaneous);
  // The amounts lose their sign, for example -5.00 becomes 5.00, and the later sold and returned
  // counts use the new P_WTotalArray.
  l.P_RealRetail = std::fabs(l.P_RealRetail);
  l.P_CostArray = std::fabs(l.P_CostArray);
  l.P_WeightArray = std::fabs(l.P_WeightArray);
  l.P_WTotalArray = std::fabs(l.P_WTotalArray);
  l.P_WTotalExclArray = std::fabs(l.P_WTotalExclArray);
  return true;
}

// Sends two tickets, one to "slip" and one to the product's kitchen location, or to "kitchen" when
// no location hook is set. The quantity arrives signed and is printed without its sign.
void TRemoveForm::PrintCancellation(const RProductDetails& line, int qty) {
  if (!TRemoveHooks::PrintCancelOrder || !(MainForm && MainForm->PrintCancelOrder())) return;
  const QString count = QString::number(std::abs(qty));
  TRemoveHooks::PrintCancelOrder(fCash, count, line.P_NameArray, ReasonString, QStringLiteral("slip"));
  const QString kitchen = TRemoveHooks::GetButtonKitchenLocation
                              ? TRemoveHooks::GetButtonKitchenLocation(fCash, line.PID_Array, line.P_NameArray)
                              : QStringLiteral("kitchen");
  TRemoveHooks::PrintCancelOrder(fCash, count, line.P_NameArray, ReasonString, kitchen);
}

// Walks the sale lines and takes quantity off the selected one, or off those with a list row when
// row 0 is selected. pReplaceStock is false for waste: the modifiers are then left alone and the
// quantity is also booked as written off.
void TRemoveForm::RemoveSelected(bool pReplaceStock, const QString& pVoidType, const QString& pDefault) {
  // A code waiting in the box belongs to SCanStockCode, so the buttons do nothing until it is
  // cleared.
  if (!BarcodeEdit->text().trimmed().isEmpty()) return;
  if (ListBox1->count() <= 1 || !ListBox1->currentItem()) return;
  const bool allMode = ListBox1->currentRow() == 0;
  const bool silent = gSilentNote == kCorrection;
  if (allMode) {
    if (!MarkAllProducts(pVoidType, pDefault)) return;
    // Removing everything needs right 11 on top of the checks in MarkAllProducts, except in silent
    // correction.
    if (!silent && !Right(11)) return;
    ListBox1->setCurrentRow(0);
  }
  const QString selected = ListBox1->currentItem()->text();
  const double rate = fCash.Settings.TotalRate();
  const bool onScreenCredits = TMainForm::DisplayOnScreenCredits();
  bool removed = false;
  // Reversal lines appended below are not walked again.
  const int lineCount = int(fCash.ProductsSold.size());
  for (int i = 0; i < lineCount; ++i) {
    if (allMode) {
      if (i >= fRowOfLine.size() || fRowOfLine[i] < 0) continue;
      ListBox1->setCurrentRow(fRowOfLine[i]);
    }
    if (fCash.ProductsSold[i].Q_Array == 0) continue;
    const QString entry = allMode ? ListBox1->currentItem()->text() : selected;
    // Both layouts are tried because the list used whichever one P_SPKGArray chose for the line.
    // For a single removal the first line with equal text is used.
    if (LineText(i, "yes") != entry && LineText(i, "no") != entry) continue;

    if (IsLoyaltyName(fCash.ProductsSold[i].P_NameArray)) {
      if (platform::MessageDlg("Do you want to remove Loyalty Discount?", platform::MsgType::Confirmation,
                               platform::mbYesNo) != platform::mrYes)
        continue;
      if (!CancelLoyaltyLine(i)) continue;
    }
    // A copy, because CreditProduct may append to the array, which can invalidate references into
    // it, and because the ticket is printed from the line as it stood before the removal.
    const RProductDetails line = fCash.ProductsSold[i];
    if (line.P_CatArray == QLatin1String(kCatPromotion) || IsLoyaltyName(line.P_NameArray)) continue;

    // The line's discounted amount including VAT, worked out for a quantity of 1; the counts below
    // use it to tell apart entries of one product at different prices.
    const Currency A = Currency::FromDouble(money::DiscountedInclVat(line.P_WTotalArray, line.P_Discount, 1, rate));
    const Currency absA = A < Currency() ? -A : A;
    const bool custom = line.P_CatArray == QLatin1String(kCatCustomDiscount);
    const auto count = [&](int side, Currency amount) {
      return fCash.Get_Prod_Qty(side, line.PID_Array, line.P_Batch.BatchID, line.P_Serial_Num,
                                line.P_LocationQtyAdjust, amount);
    };
    // S counts the sold side and R the returned side, so S = 3 and R = -1 leave a net of 2 to
    // remove. With A = -5, an ordinary line looks up S at 5 and R at -5; a custom discount swaps
    // the two amounts.
    const int S = count(1, custom ? A : absA);
    const int R = count(-1, custom ? absA : A);
    const int net = R + S;
    if (net == 0) {
      if (allMode) continue;
      platform::MessageDlg("You can not remove more items than what was sold.", platform::MsgType::Information,
                           platform::mbOK);
      return;
    }
    const bool positive = line.Q_Array > 0;
    // Refuses when the opposite side outweighs the line's own: a sold line with S = 1 and R = -2
    // has nothing of its own left to take off.
    if (positive ? std::abs(S) < std::abs(R) : std::abs(R) < std::abs(S)) {
      platform::MessageDlg("This item can not be removed.", platform::MsgType::Information, platform::mbOK);
      return;
    }

    // Remove-all keeps this default, the whole net quantity; a single removal replaces it with 1
    // or with the typed number.
    QString qtyText = QString::number(std::abs(net));
    if (!allMode) {
      if (silent) {
        qtyText = QStringLiteral("1");
      } else if (!entry::AskKeyboard(this, "QTY to remove for " + line.P_DescArray, "1", qtyText)) {
        return;
      }
    }
    if (qtyText.trimmed().isEmpty()) return;
    bool ok = false;
    // Whole numbers only: "1.5" and "-1" are refused here, while 0 passes on to the next test.
    const int qty = qtyText.trimmed().toInt(&ok);
    if (!ok || qty < 0) {
      platform::ShowMessage("Only real values allowed, greater than zero");
      return;
    }
    if (qty == 0) {
      if (allMode) continue;
      return;
    }
    if (qty > std::abs(net)) {
      if (allMode) continue;
      platform::ShowMessage("You can only remove: " + QString::number(std::abs(line.Q_Array) + R));
      return;
    }

    // Remove-all has already answered these questions in MarkAllProducts, so it is not asked again
    // per line.
    if (!allMode) {
      if (!Get_Reason(pVoidType, pDefault)) return;
      if (MainForm && MainForm->FlagForTilMode) {
        if (!TillModeCode()) return;
      } else {
        if (!Right(2)) return;
        bool sent = false;
        const orders::TOrderBox& box = fCash.Confirmed_Box->Box();
        // Matches on product id, not on the line: a confirmed order row with the same product is
        // enough to require right 49.
        for (int r = 0; r < box.RowCount() && !sent; ++r)
          sent = box.Cell(r, orders::cPID).trimmed() == QString::number(line.PID_Array);
        if (sent && !Right(49)) return;
      }
    }

    // The sign moves the line towards zero: 3 sold with 2 removed gives q = -2 and leaves 1; -3
    // returned with 2 removed gives q = 2 and leaves -1.
    const int q = positive ? -qty : qty;
    int inGroup = 0;
    for (const RModifier& m : line.P_InstructArray) {
      if (std::abs(q) > std::fabs(m.Sold_QTY) && m.Sold_QTY != 0) {
        platform::ShowMessage("You can only remove: " + QString::number(std::fabs(m.Sold_QTY)));
        return;
      }
      if (m.Group == Mod_GUID_Group) ++inGroup;
    }
    // A sold line cannot go below nothing, nor a returned line above it.
    if (positive ? line.Q_Array + q < 0 : line.Q_Array + q > 0) {
      platform::ShowMessage("Qty to remove not allowed");
      return;
    }
    // A preset group that does not occur on this line is dropped, otherwise the group filter below
    // would skip its modifiers.
    if (inGroup == 0) Mod_GUID_Group.clear();
    g_PID_Removed = line.PID_Array;

    RProductDetails& l = fCash.ProductsSold[i];
    if (pReplaceStock) {
      QList<RModifier>& mods = l.P_InstructArray;
      // Holds the groups already adjusted. One group stands for one unit, so removing 2 from a
      // line with three eligible groups adjusts the first two; remove-all goes through them
      // without that limit.
      QStringList done;
      for (int k = 0; k < mods.size(); ++k) {
        l.P_VoidOrderSent = mods[k].OrderSent;
        if (!allMode && done.size() >= std::abs(q)) break;
        const RModifier& m = mods[k];
        if (m.PID_Owner != l.PID_Array || !m.QtyAdj || done.contains(m.Group)) continue;
        // For a single unit with a preset group, only that group's modifiers are touched.
        if (!Mod_GUID_Group.isEmpty() && std::abs(q) <= 1 && m.Group != Mod_GUID_Group) continue;
        const QString group = m.Group;
        for (RModifier& n : mods) {
          if (n.Group != group) continue;
          // Tested before q is added, so a modifier on its last unit cannot start another group
          // later. With q = -1, Sold_QTY 1 becomes 0 and QtyAdj false, while Sold_QTY 3 becomes 2
          // and stays adjustable.
          if (std::fabs(n.Sold_QTY) <= 1) n.QtyAdj = false;
          n.Sold_QTY += q;
          Mod_GUID_Removed = group;
          if (n.Sold_QTY == 0) fCash.UpdateOrderSent(group);
        }
        for (RModifier& n : mods) {
          if (n.Sold_QTY >= 0) continue;
          n.Sold_QTY = 0;
          fCash.UpdateOrderSent(n.Group);
        }
        done << group;
      }
    }
    l.P_Void_String = ReasonString;
    fCash.UpdateTableFlag = true;
    // With on-screen credits the reversal is left to CreditProduct; otherwise the line itself
    // shrinks. Removing 2 of 3 leaves Q_Array at 1 and adds -2 to P_VoidQ_Array, and for waste to
    // P_WriteOff_Q_Array as well.
    if (onScreenCredits) {
      fCash.CreditProduct(i, line.PID_Array, line.P_Batch.BatchID, q, line.P_Serial_Num, line.P_LocationQtyAdjust, A,
                          pReplaceStock);
    } else {
      l.Q_Array += q;
      l.P_VoidQ_Array += q;
      if (!pReplaceStock) l.P_WriteOff_Q_Array += q;
    }
    PrintCancellation(line, q);
    removed = true;
    if (!allMode) break;
  }
  if (allMode) {
    // Both GUID fields carry this marker back to the opener in place of a real group.
    Mod_GUID_Group = Mod_GUID_Removed = QStringLiteral("remove all");
  } else if (!removed) {
    return;
  }
  CloseRemoved();
}

// The results must be set before close(), since the opener reads them once the form has gone.
void TRemoveForm::CloseRemoved() {
  gJustExit = false;
  SetModalResult(platform::mrOk);
  close();
}

// Looks up the typed code, picks a line and reduces it directly. A refused or cancelled step puts
// the focus back on the code with its text selected, ready for another try.
void TRemoveForm::SCanStockCode() {
  const QString code = BarcodeEdit->text().trimmed();
  if (code.isEmpty()) {
    RemoveSelected(true, "Void:", VoidButton->text());
    return;
  }
  const auto refocus = [this] {
    BarcodeEdit->setFocus();
    BarcodeEdit->selectAll();
  };
  if (ListBox1->count() <= 1 || !ListBox1->currentItem()) return;
  QList<int> ids;
  try {
    ids = ProductsOfCode(code.toUpper());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The item code could not be looked up: " + e.Message());
    refocus();
    return;
  }
  if (ids.isEmpty()) {
    platform::ShowMessage("Item code not found");
    platform::ShowMessage("Item not in list");
    BarcodeEdit->clear();
    refocus();
    return;
  }
  if (ids.size() > 1) platform::ShowMessage("More than 1 product is linked to this item code");
  // With several products on one code the first is used, and of its lines the first that still has
  // a quantity.
  const int pid = ids.first();
  int index = -1;
  for (int i = 0; i < fCash.ProductsSold.size() && index < 0; ++i)
    if (fCash.ProductsSold[i].PID_Array == pid && fCash.ProductsSold[i].Q_Array != 0) index = i;
  if (index < 0) {
    platform::ShowMessage("Item not in list");
    BarcodeEdit->clear();
    refocus();
    return;
  }
  const RProductDetails line = fCash.ProductsSold[index];
  // Offers the full quantity. A returned line cannot be reduced here: its negative default is
  // refused below, and any positive number exceeds its quantity.
  QString typed = QString::number(line.Q_Array);
  if (!platform::Dialogs::Instance().InputQuery(line.P_DescArray, "Remove?", typed) || typed.trimmed().isEmpty()) {
    refocus();
    return;
  }
  bool ok = false;
  const int qty = typed.trimmed().toInt(&ok);
  // A negative count would add items instead of removing them.
  if (!ok || qty < 0) {
    platform::ShowMessage("Remove Quantity \"" + typed + "\" not allowed!");
    refocus();
    return;
  }
  if (qty == 0) {
    refocus();
    return;
  }
  if (qty > line.Q_Array) {
    platform::ShowMessage("There are only " + QString::number(line.Q_Array) + " to remove!");
    refocus();
    return;
  }
  // The reason comes first, so cancelling it skips the code prompt. Unlike RemoveSelected, this
  // route asks for the code without looking at FlagForTilMode.
  if (!Get_Reason("Void:", VoidButton->text()) || !TillModeCode()) {
    refocus();
    return;
  }
  RProductDetails& l = fCash.ProductsSold[index];
  l.P_Void_String = ReasonString;
  // Taking 2 from 5 leaves Q_Array at 3 and lowers P_VoidQ_Array by 2, the same signs
  // RemoveSelected uses for a sold line.
  l.Q_Array -= qty;
  l.P_VoidQ_Array -= qty;
  fCash.UpdateTableFlag = true;
  // The sales screen rebuilds the totals and stores the sale as after any other removal.
  g_PID_Removed = pid;
  refocus();
  CloseRemoved();
}

void TRemoveForm::VoidButtonClick() { RemoveSelected(true, "Void:", VoidButton->text()); }
// Differs from a void only in the reason's prefix and default text; both pass true for replacing
// stock.
void TRemoveForm::CorrectionButtonClick() { RemoveSelected(true, "Correction:", CorrectionButton->text()); }
void TRemoveForm::WasteButtonClick() { RemoveSelected(false, "Wastage:", WasteButton->text()); }

// Leaves gJustExit untouched, so the opener sees an exit without a removal.
void TRemoveForm::DoneButtonClick() {
  SetModalResult(platform::mrClose);
  close();
}

void TRemoveForm::FormClose() {
  if (MainForm) MainForm->The_UserID = gUserID;
}

void TRemoveForm::keyPressEvent(QKeyEvent* event) {
  // Escape takes the same way out as Done, so both give the same modal result.
  if (event->key() == Qt::Key_Escape) {
    DoneButtonClick();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Returning true swallows the key; keys not handled here go on to the base class and the widget.
bool TRemoveForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return platform::Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == BarcodeEdit) {
    if (key == Qt::Key_Down && ListBox1->count() > 1) {
      // Row 1 is the first sale line; starting there keeps Down from landing on "REMOVE ALL".
      ListBox1->setCurrentRow(1);
      ListBox1->setFocus();
      return true;
    }
    if (key == Qt::Key_Up && ListBox1->count() > 0) {
      ListBox1->setCurrentRow(ListBox1->count() - 1);
      ListBox1->setFocus();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      SCanStockCode();
      return true;
    }
  } else if (watched == ListBox1 && key == Qt::Key_Up && ListBox1->currentRow() <= 0) {
    // Up from the top row, or with no row selected, returns to the code box instead of stopping at
    // the list's edge.
    BarcodeEdit->setFocus();
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}
