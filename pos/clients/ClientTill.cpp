/*
 * Puts the voucher, gift card and loyalty buttons on the sales screen and carries out their
 * clicks. BuildClientButtons ties each button to a handler that works on the open sale in
 * TCashForm. Redeeming looks the code up, gives the sale a number, claims the voucher for that
 * number and then adds the discount, in that order. The two loyalty buttons turn the sale's client
 * into a search text and pass it to a screen reached through a hook, then show the client that
 * gClientDetails holds afterwards.
 */
#include "pos/clients/ClientTill.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "pos/clients/LoyaltyVouchers.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/MiscItem.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// Both hooks are empty until another unit fills them, and calling an empty std::function throws,
// so the handlers test them first and report the screen as not available.
std::function<QList<RSubmitData>(TCashForm&)> TClientTillHooks::LoadGiftCards;
std::function<void(TCashForm&, const QString&, bool)> TClientTillHooks::ShowCustomerLoyalty;

namespace {

// Starts the main transaction before handing out the connection, so callers need not do it
// themselves.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// One row, the empty sale's header, commits alone.
void Commit() {
  if (MainForm) MainForm->CommitWork();
  else dmDBConnection->MainTransaction.Commit();
}

// Without a main form there is no log, and the entry is dropped.
void LogTry(const QString& text) {
  if (MainForm) MainForm->LogError(text, MainForm->The_UserID, QStringLiteral("Redeem_Loyalty_Voucher"));
}

// The products of the earning sale again, when the store's voucher special asks for the same products.
void AddEarningSaleProducts(TCashForm& cash, int earningSale) {
  QSqlQuery s = ExecSql(Db(), "select first 1 LOYALTYINVSAME from SPECIALPRICECAT where LOYALTYINV = true and "
                              "\"ACTIVE\" = true");
  if (!s.next() || !s.value(0).toBool()) return;
  // Reads both pairs of sales tables and adds up the quantities per name and product, so lines of
  // 1 and 2 of one product come back as a single line of 3. Lines without a product id are left
  // out.
  QSqlQuery q = ExecSql(Db(),
                        "select n, pid, sum(q) from ("
                        "select p.PRODUCTNAME n, p.PRODUCTID pid, l.QUANTITY q from SOLDLINKSTEMP l join "
                        "PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? and "
                        "p.PRODUCTID > 0 union all "
                        "select p.PRODUCTNAME, p.PRODUCTID, l.QUANTITY from SOLDLINKS l join PRODUCTSSOLD p on "
                        "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? and p.PRODUCTID > 0) "
                        "group by n, pid",
                        {earningSale, earningSale});
  struct RItem {
    QString name;
    int pid, qty;
  };
  // The rows are copied out first, so the loop's own queries and AddNew do not run while this
  // result is still being read.
  QList<RItem> items;
  while (q.next()) items.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
  for (const RItem& i : items) {
    QSqlQuery b = ExecSql(Db(), "select first 1 BID from BUTTONS where PRODUCTID = ?", {i.pid});
    int bid = b.next() ? b.value(0).toInt() : -1;
    // A product without a button, or with an empty or zero BID, is passed on as -1.
    if (bid <= 0) bid = -1;
    const QString code = MainForm ? MainForm->getStockCode(i.pid) : QString();
    cash.AddNew(i.pid, i.qty, platform::Currency(), code, i.name, cash.Get_POSLocation(), QString(), bid, false,
                QString());
  }
}

}  // namespace

// A sale takes one voucher: gLoyatyInvRef is set once the claim has succeeded and blocks a second.
// Each step returns on failure, so no discount is added for a voucher that was not claimed.
void AdvGlowButton43Click(TCashForm& cash) {
  if (!cash.gLoyatyInvRef.isEmpty()) {
    platform::ShowMessage("Vhoucher already listed: " + cash.gLoyatyInvRef);
    return;
  }
  TUserCodeLimit& tries = VoucherTries();
  if (const int wait = tries.SecondsLocked(); wait > 0) {
    platform::ShowMessage("Too many wrong voucher codes. Try again in " + QString::number(wait) + " seconds.");
    return;
  }
  // The local keyboard is used when the shared frmKeyboard does not exist.
  TfrmKeyboard local(&cash);
  TfrmKeyboard& keyboard = frmKeyboard ? *frmKeyboard : local;
  keyboard.setWindowTitle("Loyalty Voucher");
  keyboard.lbInfo->setText("Enter voucher code");
  keyboard.Edit1->clear();
  if (keyboard.ShowModal() != platform::mrOk) return;
  const QString code = keyboard.Edit1->text().trimmed();

  RRedeemedVoucher v;
  // An empty code or a wrong check digit skips the database and leaves v as built, which the pOTID
  // test below treats like an unknown code, so it counts as a wrong try. A read error returns
  // before that and does not count.
  try {
    if (!code.isEmpty() && VoucherCheckDigitOk(code)) v = Redeem_Loyalty_Voucher(Db(), code, platform::Clock::Now());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The voucher could not be read: " + e.Message());
    return;
  }
  if (v.pOTID <= 0) {
    tries.Wrong();
    LogTry("Voucher not found or not valid at till " + QString::number(cash.Env.CRegID));
    platform::ShowMessage("Voucher not found or not valid");
    return;
  }
  // The sale needs its number before it can hold the voucher.
  if (cash.opentable_ID_Var == 0) {
    if (!cash.ProductsSold.isEmpty()) {
      if (!cash.addProduct(false, false)) return;
    } else {
      // An empty sale gets its header now; the lines follow at its next save point.
      if (!cash.Set_InvNo(0)) return;
      // The header is committed ahead of the claim, so it stays even when the claim then fails.
      cash.NewTableFlag = false;
      Commit();
    }
  }
  if (cash.opentable_ID_Var == 0) return;
  // Another till can take the voucher between the look-up and this point, so the result of the
  // claim decides, not the look-up. After an error gLoyatyInvRef is still empty and the cashier
  // can try again.
  bool claimed = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { claimed = Link_Loyalty_Voucher(db, v.Reference, cash.opentable_ID_Var); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The voucher could not be claimed: " + e.Message() + "\nPlease try again.");
    return;
  }
  if (!claimed) {
    // The reference redeems the voucher: the log keeps only its end.
    LogTry("Voucher ending " + v.Reference.right(4) + " is held by another sale");
    platform::ShowMessage("Voucher not found or not valid");
    return;
  }
  tries.Passed();
  cash.gLoyatyInvRef = v.Reference;
  // The voucher already belongs to this sale, so a failure here is reported but must not return:
  // the discount below still has to be added.
  try {
    AddEarningSaleProducts(cash, v.pOTID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The products of the voucher's sale could not be added: " + e.Message());
  }
  cash.Add_Loyalty_Discount(v.pDiscAmount.ToDouble(), 0, "Disc Voucher", -1, "Disc Voucher", 1, false, QString(),
                            QString());
}

void btnLoyaltyCardClick(TCashForm& cash) {
  if (cash.HideBPanel && cash.ButtonPanel) cash.ButtonPanel->setVisible(false);
  if (!MainForm || (!MainForm->fLoyaltyActive && !MainForm->fInfinityActive)) {
    platform::ShowMessage("Your loyalty settings is not active in your program options");
    return;
  }
  if (!TClientTillHooks::LoadGiftCards) {
    TMainForm::ScreenNotAvailable("Gift Card Load");
    return;
  }
  const QList<RSubmitData> loads = TClientTillHooks::LoadGiftCards(cash);
  const QString vatReg = MainForm->Get_CompInfo("VATReg");
  for (const RSubmitData& l : loads) {
    const QString desc = l.CardType + " " + l.Card_number + " Load";
    // The description, built from card type and number, is what identifies a load. A card already
    // on the sale is skipped, even if the amount differs.
    bool listed = false;
    for (const RProductDetails& line : cash.ProductsSold) listed = listed || line.P_DescArray == desc;
    if (listed) continue;
    bool ok = false;
    // The amount arrives as whole cents: "12550" becomes 125.50, and text that is not a whole
    // number gives 0.
    const qint64 cents = l.Redeem_Amount.trimmed().toLongLong(&ok);
    TMiscItem misc;
    misc.DoOnShow(vatReg);
    misc.doRounding = false;
    misc.doPromotion = false;
    misc.doLoyaltyCard = true;
    misc.fSerialNumber = l.Card_number;
    misc.fCardType = l.CardType;
    misc.SetAmount(platform::Currency::FromDouble(ok ? double(cents) / 100 : 0));
    misc.Curr2 = platform::Currency();
    misc.Description = desc;
    misc.VatChoice = vatReg == QLatin1String("yes") ? QStringLiteral("yes") : QStringLiteral("no");
    // Caught inside the loop, so one failing card does not keep the remaining loads off the sale.
    try {
      misc.Add(cash, cash.Get_POSLocation());
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The card load could not be added: " + e.Message());
    }
  }
  cash.ShowDisplay();
}

// Gives the first filled value of cell, ATT_1 and e-mail. The result is empty for a walk-in
// (ClientID 0), a client no longer in the table, a client with none of the three, and a failed
// read.
QString ClientContactKey(const TCashForm& cash) {
  if (cash.gClientDetails.ClientID == 0) return QString();
  try {
    QSqlQuery q = ExecSql(Db(), "select CELL, ATT_1, EMAIL from CLIENTDETAILS where CLIENTID = ?",
                          {cash.gClientDetails.ClientID});
    if (!q.next()) return QString();
    if (!q.value(0).toString().trimmed().isEmpty()) return q.value(0).toString();
    if (!q.value(1).toString().trimmed().isEmpty()) return q.value(1).toString();
    return q.value(2).toString();
  } catch (const platform::Exception&) {
    return QString();
  }
}

namespace {

// TempTitle is set even when the label is left alone; pClientInfo changes just for a caller that
// asks for it.
void ShowClientOnScreen(TCashForm& cash, bool payInfo) {
  if (cash.gClientDetails.ClientID == 0) return;
  const QString text = "CLIENT: " + cash.gClientDetails.Client_Name;
  // The sale's header names the client once: not again when the number panel names the client already.
  const bool named = cash.TnumPanel && !cash.gClientDetails.Client_Name.trimmed().isEmpty() &&
                     cash.TnumPanel->text().contains(cash.gClientDetails.Client_Name.trimmed());
  if (cash.Tipe_Label && !named) cash.Tipe_Label->setText(text);
  cash.gClientDetails.TempTitle = text;
  if (payInfo) cash.pClientInfo = cash.gClientDetails.Client_PayInfo;
}

}  // namespace

// An empty key still opens the screen, so a client can be looked up for a walk-in sale.
void ClientLookupClick(TCashForm& cash) {
  const QString key = ClientContactKey(cash);
  if (!TClientTillHooks::ShowCustomerLoyalty) {
    TMainForm::ScreenNotAvailable("Customer Loyalty");
    return;
  }
  TClientTillHooks::ShowCustomerLoyalty(cash, key, true);
  ShowClientOnScreen(cash, false);
}

// Without a client this press only does the look-up; the reward needs a second press once the
// client is on the sale. With a client but no contact key it ends without a message.
void btnLoyaltyDiscClick(TCashForm& cash) {
  if (cash.gClientDetails.ClientID == 0) {
    ClientLookupClick(cash);
    cash.ShowSale();
    return;
  }
  const QString key = ClientContactKey(cash);
  if (key.isEmpty()) return;
  if (!TClientTillHooks::ShowCustomerLoyalty) {
    TMainForm::ScreenNotAvailable("Customer Loyalty");
    return;
  }
  TClientTillHooks::ShowCustomerLoyalty(cash, key, false);
  cash.ShowSale();
  ShowClientOnScreen(cash, true);
}

void BuildClientButtons(TCashForm& cash) {
  if (!cash.ButtonPanel || !cash.ButtonPanel->layout()) return;
  auto* panel = cash.ButtonPanel->layout();
  // The panel owns the buttons. Passing cash as the context object ends the connection when the
  // form goes, which matters because the lambda holds a reference to it. A button without a
  // picture gets the plain colours instead.
  const auto add = [&](const char* caption, const char* name, void (*handler)(TCashForm&), const char* hint,
                       const char* picture) {
    auto* b = new TAdvGlowButton(QString::fromLatin1(caption), cash.ButtonPanel);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(40);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    if (MainForm && picture) MainForm->Set_BtnImage(b, picture, false);
    else if (MainForm) MainForm->Set_BtnColors(b, false);
    panel->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, &cash, [&cash, handler] { handler(cash); });
  };
  add("Redeem Voucher", "AdvGlowButton43", &AdvGlowButton43Click, nullptr, nullptr);
  add("Gift Card Load", "btnLoyaltyCard", &btnLoyaltyCardClick, nullptr, nullptr);
  add("Loyalty", "ClientLookup", &ClientLookupClick, "Loyalty Lookup - Apply Loyalty Discount", "QLT_IMG_111");
  add("Reward", "btnLoyaltyDisc", &btnLoyaltyDiscClick, "Check for Loyalty Discount", "QLT_IMG_132");
}

}  // namespace clients
