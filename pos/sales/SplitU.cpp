/*
 * Splits a sale saved in the store database into two, moves part of it to another open sale, or
 * copies units of an invoice onto a credit note. The dialog lists the sale one row per unit, and
 * the user shifts rows between two lists; those lists are only a plan, and no link or header
 * changes until DoTransfer runs. DoTransfer turns the rows back into stored links, moves them one
 * unit at a time inside a single write unit, then recomputes both sale headers and reloads the
 * sales screen. The dialog and the sales screen share the TCashForm object, so its sale id,
 * T-number and invoice date must be put back after each attempt.
 */
#include "pos/sales/SplitU.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/entry/EntryHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/NotFoundU.h"
#include "pos/sales/SaleCommands.h"
#include "shared/FDConnection.h"

using platform::Clock;
using platform::Currency;

namespace splitsale {

namespace {

QString Money(const TOpenSale& sale, double value) { return sale.gCurrency.TheSymbol + FormatFixed(value, 2); }

// SQL sums over no rows come back as null, which counts as zero here.
Currency Cur(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }

}  // namespace

// Expands each sold line into one entry per unit, so a line with quantity 3 gives three entries
// with the same text and the same link id. Lines with no positive quantity and weighed lines with
// weight 0 are left out. Weighed units go to their own list and show the line's weight and weighed
// total; other units show a unit price.
void LoadSaleItems(const TOpenSale& sale, QList<RSplitUnit>& units, QList<RSplitUnit>& kgUnits) {
  units.clear();
  kgUnits.clear();
  for (const RProductDetails& l : sale.ProductsSold) {
    if (l.Q_Array <= 0) continue;
    const bool weighed = l.P_SPKGArray != QLatin1String("no");
    if (weighed && l.P_WeightArray == 0) continue;
    const QString text = weighed ? QString::number(l.P_WeightArray, 'g', 10) + "kg " + l.P_NameArray.left(12) + " " +
                                       Money(sale, l.P_WTotalArray)
                                 : l.P_NameArray + "     " + Money(sale, l.P_RealRetail);
    for (int i = 0; i < l.Q_Array; ++i) (weighed ? kgUnits : units) << RSplitUnit{text, l.PID_Array, l.PSLinkID};
  }
}

// Finds the first free suffix for a split of this sale. Everything from the first dash is dropped,
// so splitting "12-3" tries "12-1", "12-2" and so on rather than "12-3-1". A number counts as
// taken only when a row with the same INVREF uses it, and after 100 taken numbers the result is
// "-101" without a check.
QString NextSplitNumber(const QSqlDatabase& db, const QString& tNumber, int sourceId) {
  const int dash = tNumber.indexOf('-');
  const QString prefix = dash >= 0 ? tNumber.left(dash) : tNumber;
  for (int i = 1; i <= 100; ++i) {
    const QString candidate = prefix + "-" + QString::number(i);
    if (!ExecSql(db, "select first 1 1 from OPENTABLETEMP where TABLENUMBER = ? and INVREF = ?", {candidate, sourceId})
             .next())
      return candidate;
  }
  return prefix + "-101";
}

// Fallback for a unit whose own link is unknown or no longer on the source sale: picks one link of
// the same product in a fixed order. Returns 0 when the sale has none.
int FirstLinkOfProduct(const QSqlDatabase& db, int source, int pid) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 l.PSLINKID from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on "
                        "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? and p.PRODUCTID = ? "
                        "order by p.PRODUCTNAME, l.PSLINKID",
                        {source, pid});
  return q.next() ? q.value(0).toInt() : 0;
}

// Moves one unit of a link from the source sale to the target, or in credit mode copies it and
// leaves the source as it was. Returns false, having written nothing, when the link is not on the
// source sale. It makes several dependent updates, so call it inside a write unit.
bool MoveUnit(const QSqlDatabase& db, int source, int target, int psLinkId, bool creditMode) {
  QSqlQuery l = ExecSql(db,
                        "select PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, EXCL, COST, BATCHNO, BATCHEXDATE, BATCHID, "
                        "SOLDONSPECIAL, INVDATE from SOLDLINKSTEMP where PSLINKID = ? and OPENTABLEID = ?",
                        {psLinkId, source});
  if (!l.next()) return false;
  const int psid = l.value(0).toInt();
  const double qty = l.value(1).toDouble();
  // One unit's share of the link as stored, so its discount goes with it and nothing is lost to rounding:
  // what the source keeps is what it had less exactly what the target gets.
  const Currency units = Currency::FromDouble(std::max(qty, 1.0));
  // A link of 3 units with total 10.00 gives 3.3333 to the target and leaves 6.6667 on the source,
  // so the two still add up to 10.00. The divisor is at least 1, so a quantity of zero or a
  // fraction takes the whole amount instead of being scaled up.
  const Currency total = (Cur(l.value(3)) / units).Rounded(4);
  const Currency excl = (Cur(l.value(4)) / units).Rounded(4);
  const Currency cost = (Cur(l.value(5)) / units).Rounded(4);

  // Looks for a row on the target that can absorb the unit, so that repeated moves raise one
  // quantity instead of adding rows. The weight must match too, and "is not distinct from" lets
  // two null weights match, which "=" would not.
  QSqlQuery t = ExecSql(db,
                        "select first 1 PSLINKID from SOLDLINKSTEMP where OPENTABLEID = ? and PRODUCTSSOLDID = ? "
                        "and WEIGHT is not distinct from ? and PSLINKID <> ? order by PSLINKID",
                        {target, psid, l.value(2), psLinkId});
  const int targetLink = t.next() ? t.value(0).toInt() : 0;
  const auto gain = [&] {
    ExecSql(db,
            "update SOLDLINKSTEMP set QUANTITY = QUANTITY + 1, TOTAL = TOTAL + ?, EXCL = EXCL + ?, COST = COST + ? "
            "where PSLINKID = ?",
            {total.ToVariant(), excl.ToVariant(), cost.ToVariant(), targetLink});
  };
  // Writes a new one-unit row on the target. The batch, special-price and invoice-date values come
  // from the source link, while the sell time and user are those of the split.
  const auto copy = [&](const Currency& t1, const Currency& e1, const Currency& c1) {
    const qint64 key = TSaleLifecycle::NextKey("SOLDLINKSTEMP");
    ExecSql(db,
            "insert into SOLDLINKSTEMP (PSLINKID, PRODUCTSSOLDID, OPENTABLEID, INVREF, QUANTITY, WEIGHT, TOTAL, EXCL, "
            "COST, BATCHNO, BATCHEXDATE, BATCHID, SOLDONSPECIAL, SELLTIME, INVDATE, COMMENT, USERID) "
            "values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)",
            {key, psid, target, target, l.value(2), t1.ToVariant(), e1.ToVariant(), c1.ToVariant(), l.value(6),
             l.value(7), l.value(8), l.value(9), Clock::Now(), l.value(10), MainForm ? MainForm->The_UserID : 0});
  };

  if (qty > 1) {
    // The source gives up exactly the rounded amounts that the target receives. In credit mode it
    // keeps its quantity and amounts, because the invoice being credited must stay as sold.
    if (!creditMode)
      ExecSql(db,
              "update SOLDLINKSTEMP set QUANTITY = QUANTITY - 1, TOTAL = TOTAL - ?, EXCL = EXCL - ?, COST = COST - ? "
              "where PSLINKID = ?",
              {total.ToVariant(), excl.ToVariant(), cost.ToVariant(), psLinkId});
    if (targetLink) gain();
    else copy(total, excl, cost);
    return true;
  }
  // This is the last unit of the link. Its amounts are merged into the target row, so the source
  // row has to go, or the unit would be counted on both sales.
  if (targetLink) {
    gain();
    if (!creditMode) ExecSql(db, "delete from SOLDLINKSTEMP where PSLINKID = ?", {psLinkId});
  } else if (!creditMode) {
    // The row itself moves, with its batch and special-price data.
    ExecSql(db, "update SOLDLINKSTEMP set OPENTABLEID = ? where PSLINKID = ?", {target, psLinkId});
  } else {
    copy(total, excl, cost);
  }
  return true;
}

// Rebuilds a header's total, discount and VAT from its stored links, so it must run after the
// moves. Nothing is written when the sale has no header row in OPENTABLETEMP.
void RecomputeHeader(const QSqlDatabase& db, int otid, const RSaleSettings& settings) {
  QSqlQuery s = ExecSql(db, "select sum(TOTAL), sum(TOTAL - EXCL) from SOLDLINKSTEMP where OPENTABLEID = ?", {otid});
  Currency lines, taxes;
  if (s.next()) {
    lines = Cur(s.value(0));
    taxes = Cur(s.value(1));
  }
  QSqlQuery h = ExecSql(db, "select DISCOUNTED from OPENTABLETEMP where OPENTABLEID = ?", {otid});
  if (!h.next()) return;
  Currency discount = Cur(h.value(0));
  // The sale discount is a fixed amount that stays behind when lines leave. With a discount of
  // 20.00 and only 15.00 of lines left, the total would turn negative, so the discount is dropped
  // together with its GIVEDISCOUNT record.
  if (discount > lines) {
    discount = Currency();
    ExecSql(db, "delete from GIVEDISCOUNT where OPENTABLEID = ?", {otid});
  }
  const Currency total = (lines - discount).Rounded(2);
  // The links carry every tax; the header keeps the VAT part, less its share of the sale discount.
  double vat = settings.TotalRate() > 0 ? taxes.ToDouble() * settings.Per_Vat / settings.TotalRate() : 0;
  if (!lines.IsZero()) vat *= (lines - discount).ToDouble() / lines.ToDouble();
  // The coalesce matters: adding 1 to a null counter would leave it null.
  ExecSql(db,
          "update OPENTABLETEMP set TOTAL = ?, DISCOUNTED = ?, TABLEVAT = ?, LASTUPDATE = ?, "
          "EDITCOUNTER = coalesce(EDITCOUNTER, 0) + 1 where OPENTABLEID = ?",
          {total.ToVariant(), discount.ToVariant(), Currency::FromDouble(vat).Rounded(2).ToVariant(), Clock::Now(), otid});
}

}  // namespace splitsale

// Replaceable table picker. It returns false when nothing was picked and leaves both output
// arguments untouched, so the caller can keep its current target.
std::function<bool(TSplitForm&, QString&, int&)> TSplitForm::PickATable = [](TSplitForm& form, QString& tNumber,
                                                                              int& tid) {
  TPickATableForm picker(&form);
  picker.OpenTFlag = false;
  picker.checkForSelect = false;
  picker.ShowModal();
  if (!picker.freopen) return false;
  tNumber = picker.PickedTNumber;
  tid = picker.PickedTID;
  return true;
};

// The caller sets gTransfer after construction and before the dialog is shown; DoFormShow reads it
// then.
TSplitForm::TSplitForm(TCashForm& cash, QWidget* owner) : Form(owner, Qt::Dialog), Cash(cash) {
  setObjectName("SplitForm");
  setWindowTitle("Split");
  BuildControls();
  gTransfer = false;
}

TSplitForm::~TSplitForm() = default;

// Creates the controls and wires them to the handlers. Layout rows 1 to 3 hold the source list on
// the left and, on the right, the planned moves above what the target sale already contains.
void TSplitForm::BuildControls() {
  const auto button = [this](const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setMinimumHeight(44);
    return b;
  };
  Panel_1 = new QLabel(this);
  Panel_2 = new QLabel(this);
  for (QLabel* l : {Panel_1, Panel_2}) {
    l->setAutoFillBackground(true);
    l->setMinimumHeight(28);
    l->setAlignment(Qt::AlignCenter);
  }
  OrBox = new QListWidget(this);
  OrBox->setObjectName("OrBox");
  NewBox = new QListWidget(this);
  NewBox->setObjectName("NewBox");
  CurBox = new QListWidget(this);
  CurBox->setObjectName("CurBox");
  PointLabel = new QLabel("====>", this);
  PointLabel->setAlignment(Qt::AlignCenter);
  MoveRightButton = button("[6]  ====>");
  MoveLeftButton = button("<====  [4]");
  NewButton = button("New [1]");
  TransferButton = button("Transfer [2]");
  TransferButton->setVisible(false);  // key 2
  DoneButton = button("&Done [7]");
  BitBtn2 = button("Abort [ESC]");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setVisible(false);
  // Closes the dialog a moment later instead of at once, because the request can come from
  // AdvGlowButton2Click while DoFormShow is still running.
  tmDoClose = new QTimer(this);
  tmDoClose->setSingleShot(true);
  tmDoClose->setInterval(300);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Panel_1, 0, 0);
  grid->addWidget(Panel_2, 0, 2);
  grid->addWidget(OrBox, 1, 0, 3, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(MoveRightButton);
  middle->addWidget(PointLabel);
  middle->addWidget(MoveLeftButton);
  middle->addStretch();
  grid->addLayout(middle, 1, 1, 3, 1);
  grid->addWidget(NewBox, 1, 2);
  grid->addWidget(new QLabel("Current Products for this transaction", this), 2, 2);
  grid->addWidget(CurBox, 3, 2);
  auto* buttons = new QHBoxLayout;
  for (TAdvGlowButton* b : {NewButton, TransferButton, DoneButton, BitBtn2}) buttons->addWidget(b);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->addWidget(ProgressBar1, 5, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  SetCancelButton(BitBtn2);
  resize(900, 600);

  connect(MoveRightButton, &QPushButton::clicked, this, [this] { MoveRight(); });
  connect(MoveLeftButton, &QPushButton::clicked, this, [this] { MoveLeft(); });
  connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
  connect(TransferButton, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButtonClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(tmDoClose, &QTimer::timeout, this, [this] { close(); });
  // The lists hold the keyboard focus, so the dialog has to filter their events to see the arrow
  // and number keys and to follow focus changes.
  OrBox->installEventFilter(this);
  NewBox->installEventFilter(this);
}

// A credit note counts as one here only when it is linked to an invoice; without that link the
// dialog behaves as a normal split.
bool TSplitForm::CreditMode() const {
  return Cash.gCreditDetails.CreditFlag && Cash.gCreditDetails.CreditLink_OTID != 0;
}

// Gives one list the focus and marks it with a green heading. The arrow text set here is also the
// state that ToggleList reads, so the two strings must stay the same in both places.
void TSplitForm::FocusList(bool target) {
  QPalette on = Panel_1->palette(), off = on;
  on.setColor(QPalette::Window, Qt::green);
  off.setColor(QPalette::Window, Qt::lightGray);
  (target ? Panel_2 : Panel_1)->setPalette(on);
  (target ? Panel_1 : Panel_2)->setPalette(off);
  PointLabel->setText(target ? "<====" : "====>");
  (target ? NewBox : OrBox)->setFocus();
}

void TSplitForm::FormShow() {
  // A second show must not reload the lists, as that would discard the moves the user has planned.
  if (fShown) return;
  fShown = true;
  DoFormShow();
}

// Takes the sale id from the sales screen, proposes a split number and fills the source list. The
// unit arrays loaded here are what DoTransfer later matches against the row texts, so list and
// arrays must be filled together.
void TSplitForm::DoFormShow() {
  fOpenTableID = Cash.opentable_ID_Var;
  TID = 0;
  move(2, 2);
  const bool tNumMode = Cash.GetTnumState();
  Panel_1->setText(tNumMode ? "Transaction  " + Cash.ServerTableNum : "Inv No " + QString::number(fOpenTableID));
  OrBox->clear();
  NewBox->clear();
  PointLabel->setText("====>");
  try {
    // The proposed number is only read, not reserved. If the database cannot be reached, the
    // dialog still opens with the "-101" fallback.
    TNumber = splitsale::NextSplitNumber(TSaleLifecycle::Db(), Cash.ServerTableNum, fOpenTableID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The store database cannot be reached: " + e.Message());
    TNumber = Cash.ServerTableNum.section('-', 0, 0) + "-101";
  }
  Panel_2->setText(tNumMode ? "Transaction  " + TNumber : "New Split " + TNumber);
  splitsale::LoadSaleItems(Cash, SplitPArray, SplitKgArray);
  for (const auto& u : SplitPArray) OrBox->addItem(u.Text);
  for (const auto& u : SplitKgArray) OrBox->addItem(u.Text);
  CurBox->clear();
  if (OrBox->count() > 0) OrBox->setCurrentRow(0);
  FocusList(false);
  if (CreditMode()) {
    const QString inv = QString::number(Cash.gCreditDetails.CreditLink_OTID);
    Panel_2->setText("New credit note");
    setWindowTitle("credit note for inv: " + inv);
    Panel_1->setText("Inv no: " + inv + " Date: " + QLocale().toString(Cash.gCreditDetails.CreditDate, QLocale::ShortFormat));
    if (tNumMode) {
      Panel_1->setText("Inv no " + inv + " T-Num " + Cash.ServerTableNum);
      Panel_2->setText("Credit note: T-Num " + TNumber);
    }
  }
  // Runs last, because the picker replaces the proposed number and the right-hand heading set
  // above, and falls back to them when cancelled.
  if (gTransfer) AdvGlowButton2Click();
}

namespace {

// Moves the current row, or the first when none is current. takeItem hands over ownership and
// addItem passes it to the other list, so nothing is freed or copied. The selection stays at the
// same position, clamped to the end: taking row 2 of three rows selects row 1, so repeated key
// presses keep moving items.
void MoveItem(QListWidget* from, QListWidget* to) {
  if (from->count() == 0) return;
  int row = from->currentRow();
  if (row < 0) row = 0;
  QListWidgetItem* item = from->takeItem(row);
  to->addItem(item);
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
  from->setFocus();
}

}  // namespace

void TSplitForm::MoveRight() { MoveItem(OrBox, NewBox); }

void TSplitForm::MoveLeft() { MoveItem(NewBox, OrBox); }

void TSplitForm::ToggleList() { FocusList(PointLabel->text() == QLatin1String("====>")); }

// Aims the split at a new sale. Clearing TID drops an earlier transfer choice. Without T-numbers
// no question is asked; with them, the typed number is accepted only when no open sale uses it,
// and an empty or cancelled prompt keeps the previous number.
void TSplitForm::NewButtonClick() {
  TID = 0;
  if (!Cash.GetTnumState()) {
    TNumber = QStringLiteral("0");
    Panel_2->setText("New Inv");
    CurBox->clear();
    return;
  }
  QString typed = TNumber;
  if (!platform::Dialogs::Instance().InputQuery("New Transaction", "Enter Transaction Number", typed)) return;
  if (typed.trimmed().isEmpty()) return;
  try {
    if (Cash.Life.TNumberIsOpen(typed)) {
      platform::ShowMessage("Transaction number currently in use");
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The store database cannot be reached: " + e.Message());
    return;
  }
  TNumber = typed;
  Panel_2->setText("Transaction  " + TNumber);
  CurBox->clear();
}

// Chooses an existing sale as the target. Cancelling the picker changes neither TNumber nor TID.
// Picking the sale that is being split is refused, since source and target must differ, and the
// dialog then closes itself.
void TSplitForm::AdvGlowButton2Click() {
  ShowNotice("Select table to receive transfer", this);
  fOpenTableID = Cash.opentable_ID_Var;
  const QString remembered = TNumber;
  QString picked;
  int tid = 0;
  if (!PickATable || !PickATable(*this, picked, tid)) return;
  TNumber = picked;
  TID = tid;
  if (TNumber == Cash.ServerTableNum || TID == fOpenTableID) {
    TNumber = remembered;
    CurBox->clear();
    platform::ShowMessage("Transaction already open!");
    tmDoClose->start();
    return;
  }
  ShowTargetItems();
  Panel_2->setText(Cash.GetTnumState() ? "Move to: " + TNumber : "Move to Inv No " + QString::number(TID));
}

// Fills the list of what the target sale already holds, for display only; DoTransfer never reads
// it.
void TSplitForm::ShowTargetItems() {
  CurBox->clear();
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const auto money = [this](const QVariant& v) {
      return Cash.gCurrency.TheSymbol + (v.isNull() ? Currency() : Currency::FromVariant(v)).Format(2);
    };
    // The same query runs over the temporary and the permanent link tables, as the sale's rows may
    // be in either.
    for (const char* tables : {"SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p", "SOLDLINKS l join PRODUCTSSOLD p"}) {
      QSqlQuery q = ExecSql(db,
                            QString("select p.PRODUCTNAME, p.RETAILPRICE, l.QUANTITY from %1 on "
                                    "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? order by p.PRODUCTNAME")
                                .arg(tables),
                            {TID});
      while (q.next())
        for (int i = 0; i < std::max(1, qRound(q.value(2).toDouble())); ++i)
          CurBox->addItem(q.value(0).toString() + "        " + money(q.value(1)));
    }
    QSqlQuery m = ExecSql(db, "select PRODUCTNAME, AMOUNT from MISALLANIOUS where OPENTABLEID = ?", {TID});
    while (m.next()) CurBox->addItem("1    " + m.value(0).toString() + "         " + money(m.value(1)));
    QSqlQuery b = ExecSql(db, "select WEIGHT, PRODUCTNAME, TOTAL, QUANTITY from BEANSSOLD where OPENTABLEID = ?", {TID});
    while (b.next())
      for (int i = 0; i < qRound(b.value(3).toDouble()); ++i)
        CurBox->addItem(b.value(0).toString() + "kg  " + b.value(1).toString() + "    " + money(b.value(2)));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The store database cannot be reached: " + e.Message());
  }
}

// DoTransfer returns false when nothing could be stored, and the dialog then stays open with the
// planned moves intact.
void TSplitForm::DoneButtonClick() {
  if (DoTransfer()) {
    SetModalResult(platform::mrOk);
    close();
  }
}

// Stores the planned moves and reloads the sales screen. Returns true when the dialog may close,
// which includes an empty target list, where there is nothing to write.
bool TSplitForm::DoTransfer() {
  if (Cash.opentable_ID_Var == 0 || fOpenTableID == 0) {
    platform::MessageDlg("You will have to save the sale before you can split it.", platform::MsgType::Confirmation,
                         platform::mbOK);
    return false;
  }
  Cash.UpdateTableFlag = true;
  if (NewBox->count() == 0) return true;
  const bool credit = CreditMode();

  // Which stored link each unit of the target list comes from: the unit's own line, so a discounted and
  // an undiscounted line of one product keep their prices.
  QList<splitsale::RSplitUnit> units = SplitPArray + SplitKgArray;
  QList<splitsale::RSplitUnit> moving;
  for (int i = 0; i < NewBox->count(); ++i) {
    const QString text = NewBox->item(i)->text();
    // Rows carry only text, so each is matched to the first unit with that text that is not yet
    // taken. Two equal rows therefore claim two different units.
    for (auto& u : units)
      if (!u.Taken && u.Text == text) {
        u.Taken = true;
        moving << u;
        break;
      }
  }

  const int before = Cash.opentable_ID_Var;
  const QString serverTableNum = Cash.ServerTableNum;
  const QDateTime invDate = Cash.opentable_INVDate;
  bool created = false;
  int target = 0;
  bool sameSale = false;
  try {
    // The new sale, every move and both headers are stored together or not at all; a run after another
    // till's change starts again from the sale as it was.
    RunWriteUnit([&](const QSqlDatabase& db) {
      // These fields and locals live in memory, so rolling back the database does not reset them.
      // Without this, a second run would start with the id that InsertHeader left behind.
      Cash.opentable_ID_Var = before;
      Cash.ServerTableNum = serverTableNum;
      Cash.opentable_INVDate = invDate;
      created = sameSale = false;
      target = 0;
      // The sale picked for a transfer is the one meant, even when another open sale shares its T-number.
      QSqlQuery t = ExecSql(db, "select first 1 OPENTABLEID from OPENTABLETEMP where COMMENT = 'open' and TABLENUMBER = ? "
                                "order by iif(OPENTABLEID = ?, 0, 1), OPENTABLEID", {TNumber, TID});
      if (t.next()) {
        target = t.value(0).toInt();
      } else {
        // InsertHeader works through the sales screen's own fields: the new number is placed in
        // ServerTableNum for the call, and the new sale's id is read back from opentable_ID_Var.
        // The number and date are restored at once, the id only after the write unit.
        Cash.ReadEnvironment();
        Cash.ServerTableNum = TNumber;
        const bool made = Cash.Life.InsertHeader(fOpenTableID);
        target = Cash.opentable_ID_Var;
        Cash.ServerTableNum = serverTableNum;
        Cash.opentable_INVDate = invDate;
        if (!made) throw platform::Exception("The new transaction could not be made");
        created = true;
      }
      t.finish();
      if (target == fOpenTableID) {
        // Nothing was written: the sale picked is the one being split.
        if (created) throw platform::Exception("The new transaction is the sale itself");
        sameSale = true;
        return;
      }
      ProgressBar1->setMaximum(int(moving.size()));
      ProgressBar1->setVisible(true);
      int step = 0;
      for (const auto& u : moving) {
        // Prefers the unit's own link. When that link is unknown, or MoveUnit reports that it is
        // not on the source sale, another link of the same product is used instead.
        int link = u.PSLinkID > 0 ? u.PSLinkID : splitsale::FirstLinkOfProduct(db, fOpenTableID, u.PID);
        if (link > 0 && !splitsale::MoveUnit(db, fOpenTableID, target, link, credit)) {
          link = splitsale::FirstLinkOfProduct(db, fOpenTableID, u.PID);
          if (link > 0) splitsale::MoveUnit(db, fOpenTableID, target, link, credit);
        }
        ProgressBar1->setValue(++step);
      }
      // Both headers are recomputed once, after the last move and within the same write unit, so
      // totals and links are committed together.
      splitsale::RecomputeHeader(db, fOpenTableID, Cash.Settings);
      splitsale::RecomputeHeader(db, target, Cash.Settings);
    });
  } catch (const platform::Exception& e) {
    // Puts the sales screen back on the original sale, since the failed attempt may have left the
    // id of a header that was never committed.
    ProgressBar1->setVisible(false);
    Cash.opentable_ID_Var = before;
    Cash.ServerTableNum = serverTableNum;
    Cash.opentable_INVDate = invDate;
    platform::ShowMessage("The split could not be stored; nothing was moved. Please try again.\n" + e.Message());
    return false;
  }
  if (sameSale) {
    Cash.opentable_ID_Var = before;
    platform::ShowMessage("Select new transaction or open existing one");
    return false;
  }
  ProgressBar1->setVisible(false);
  // A replaced text matches no unit, so rows that were already moved cannot be moved a second
  // time.
  for (int i = 0; i < NewBox->count(); ++i) NewBox->item(i)->setText("*FFF*");

  // The screen shows the new split when one was made, else the sale it came from.
  const bool creditFlag = Cash.gCreditDetails.CreditFlag;
  // A credit note stays on the invoice's sale even when a new target was created for it.
  const int show = created && !credit ? target : fOpenTableID;
  Cash.ReopenT(false);
  Cash.gCreditDetails.CreditFlag = creditFlag;
  // The id must be set before Display_order and addArrayItemsToList run, so that they work on the
  // chosen sale.
  Cash.opentable_ID_Var = show;
  if (TEntryHooks::Display_order) TEntryHooks::Display_order(Cash);
  Cash.addArrayItemsToList(false);
  Cash.ServerTableNum = serverTableNum;
  Cash.setCreditCaption();
  return true;
}

// Leaving a plain split keeps the sale on the sales screen as it is. Leaving a credit note
// abandons it: a new transaction is started and the product, quantity, total and list displays are
// reset.
void TSplitForm::BitBtn2Click() {
  if (CreditMode()) {
    Cash.New_T(false, QString());
    Cash.PInfoLabel->setText("Product Info");
    Cash.QTYLabel->setText("QTY");
    Cash.ToTalEdit->clear();
    Cash.ClearBarcodeGrid();
    Cash.ShowDisplay();
    Cash.ListBox1->clear();
  }
  SetModalResult(platform::mrAbort);
  close();
}

// Runs however the dialog is closed, so the sales screen gets its key handling back in each case.
void TSplitForm::FormClose() {
  Cash.KeyPreview = true;
  // A read-only refresh: the split committed in its unit.
  if (MainForm) MainForm->CommitWork();
}

// The digits follow the button captions and the number pad: 4 and 6 move left and right, 5
// switches lists. Key 2 is the only way to the transfer command by hand, as its button is hidden.
void TSplitForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: BitBtn2Click(); return;
    case Qt::Key_6: MoveRight(); return;
    case Qt::Key_4: MoveLeft(); return;
    case Qt::Key_5: ToggleList(); return;
    case Qt::Key_1: NewButtonClick(); return;
    case Qt::Key_2: AdvGlowButton2Click(); return;
    case Qt::Key_7:
      if (DoTransfer()) close();
      return;
    default: Form::keyPressEvent(event);
  }
}

bool TSplitForm::eventFilter(QObject* watched, QEvent* event) {
  // Keeps the headings and arrow right when the focus changes by mouse or Tab. It repeats the
  // marking of FocusList without its setFocus call, since the list is already receiving the focus.
  if (event->type() == QEvent::FocusIn && (watched == OrBox || watched == NewBox)) {
    const bool target = watched == NewBox;
    QPalette on = Panel_1->palette(), off = on;
    on.setColor(QPalette::Window, Qt::green);
    off.setColor(QPalette::Window, Qt::lightGray);
    (target ? Panel_2 : Panel_1)->setPalette(on);
    (target ? Panel_1 : Panel_2)->setPalette(off);
    PointLabel->setText(target ? "<====" : "====>");
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // An arrow key moves a row only when it points towards the other list; the opposite arrow is
    // left to the list itself.
    if (watched == OrBox && key->key() == Qt::Key_Right) {
      MoveRight();
      return true;
    }
    if (watched == NewBox && key->key() == Qt::Key_Left) {
      MoveLeft();
      return true;
    }
    // The number keys belong to the dialog, not to the lists' search.
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
      keyPressEvent(key);
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

// Registers the dialog with the sales screen's split command. The form lives on the stack for one
// modal run, so each split starts with empty state, and afterwards the focus returns to the code
// field for the next entry.
void InstallSplitForm() {
  TSaleCommandHooks::ShowSplitForm = [](TCashForm& cash, bool transfer, int /*transferOTID*/) {
    TSplitForm form(cash, &cash);
    form.gTransfer = transfer;
    form.ShowModal();
    cash.KeyPreview = true;
    cash.CodeEdit->setFocus();
  };
}
