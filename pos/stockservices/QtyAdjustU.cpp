/*
 * Builds and runs the dialog in which one product's stock is counted onto a chosen stock sheet.
 * OpenSheets fills fSheets and the sheet box in the same order, so the box's index is also the
 * index into the list. ShowLockState turns the chosen sheet's lock into the enabled state of btn2,
 * and the Return key, btn2Click and eventFilter all go by that state. With batch tracking, an
 * edited batch quantity passes through itemChanged to SumBatchQuantities, which writes the total
 * into the quantity box. FormClose stores the sheet's id in the settings file and FormShow chooses
 * it again, so fProductID must be set before the dialog is shown with tracking on.
 */
#include "pos/stockservices/QtyAdjustU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <cmath>
#include <iterator>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TQtyAdjustF* QtyAdjustF = nullptr;

namespace {

constexpr const char* kFramingSheet = "Used for framing";
// The one column of the batch grid that can be edited and whose changes are summed.
constexpr int kQtyColumn = 2;

// A failure of a command of the dialog: the lost link's words or the failure's own; nothing changed.
void ShowFailure(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  // The connection is asked as well as the exception's type, because a dropped link can surface as
  // some other error.
  const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                    (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  // The lost link's message comes first, then a platform exception's own text, then what() read as
  // UTF-8.
  platform::MessageDlg(lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what()),
                       platform::MsgType::Error, platform::mbOK);
}

}  // namespace

QString GetAdjustmentType(const QString& pReason) {
  static const struct {
    const char* reason;
    const char* type;
  } kTypes[] = {{"Consumption", "Consumption"}, {"Write-off", "WriteOff"}, {"Damage", "Damage"},
                {"Wastage", "Wastage"},         {"Leftover", "Leftover"}};
  // The match is exact, case included: "Write-off" gives "WriteOff", while "write-off" falls
  // through to "qtyUpdate".
  for (const auto& t : kTypes)
    if (pReason == QLatin1String(t.reason)) return QString::fromLatin1(t.type);
  return QStringLiteral("qtyUpdate");
}

TQtyAdjustF::TQtyAdjustF(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("QtyAdjustF");
  setWindowTitle("Stock take");

  lblTypeLabel = new QLabel(this);
  lblTypeLabel->setObjectName("lblTypeLabel");
  lblTypeLabel->setAlignment(Qt::AlignCenter);
  lblTypeLabel->setWordWrap(true);
  QFont big = lblTypeLabel->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  lblTypeLabel->setFont(big);

  dblkcbbStockNameBox = new QComboBox(this);
  dblkcbbStockNameBox->setObjectName("dblkcbbStockNameBox");
  dblkcbbStockNameBox->setMinimumWidth(260);
  lblLLabel = new QLabel("open", this);
  lblLLabel->setObjectName("lblLLabel");
  btn1 = new QPushButton("Unlock Existing", this);
  btn1->setObjectName("btn1");
  btn3 = new QPushButton("Create New", this);
  btn3->setObjectName("btn3");
  edtComment = new QComboBox(this);
  edtComment->setObjectName("edtComment");
  edtComment->setEditable(true);
  // GetAdjustmentType compares against these texts. Rewording one here without its table would
  // book it as "qtyUpdate".
  edtComment->addItems({"Adjustment", "Consumption", "Write-off", "Damage", "Wastage", "Leftover"});
  edtComment->setCurrentText("Adjustment");
  edtQTYEdit = new QLineEdit(this);
  edtQTYEdit->setObjectName("edtQTYEdit");
  // The filter sees a key before the box does, which lets eventFilter explain why btn2 is
  // disabled.
  edtQTYEdit->installEventFilter(this);
  QFont qtyFont = edtQTYEdit->font();
  qtyFont.setPointSize(qtyFont.pointSize() + 4);
  edtQTYEdit->setFont(qtyFont);
  btn2 = new QPushButton("Update Item Count", this);
  btn2->setObjectName("btn2");
  btn2->setDefault(true);
  btn2->setAutoDefault(true);
  for (QPushButton* b : {btn1, btn3, btn2}) b->setMinimumHeight(40);

  auto* root = new QVBoxLayout(this);
  root->addWidget(lblTypeLabel);
  auto* upper = new QGridLayout;
  upper->addWidget(new QLabel("Stock sheet", this), 0, 0);
  upper->addWidget(dblkcbbStockNameBox, 0, 1);
  upper->addWidget(lblLLabel, 0, 2);
  auto* sheetButtons = new QHBoxLayout;
  sheetButtons->addWidget(btn1);
  sheetButtons->addWidget(btn3);
  sheetButtons->addStretch();
  upper->addLayout(sheetButtons, 1, 1, 1, 2);
  upper->addWidget(new QLabel("Reason", this), 2, 0);
  upper->addWidget(edtComment, 2, 1, 1, 2);
  upper->addWidget(new QLabel("In Stock", this), 3, 0);
  upper->addWidget(edtQTYEdit, 3, 1, 1, 2);
  upper->setColumnStretch(1, 1);

  // The touch keypad types into the quantity box.
  auto* keypad = new QGridLayout;
  const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "-", "0", ".", "<-"};
  for (int i = 0; i < int(std::size(keys)); ++i) {
    auto* key = new QPushButton(QString::fromLatin1(keys[i]), this);
    key->setObjectName(QStringLiteral("Key_%1").arg(i));
    // Without focus of their own, the keys leave the cursor and any selection in the quantity box,
    // and FormCloseQuery still finds the focus there.
    key->setFocusPolicy(Qt::NoFocus);
    key->setMinimumSize(48, 40);
    const QString text = QString::fromLatin1(keys[i]);
    connect(key, &QPushButton::clicked, this, [this, text] { KeypadPress(text); });
    // Three keys to a row: "7" (0) lands at row 0, column 0, "-" (9) at row 3, column 0, and "<-"
    // (12) alone in row 4.
    keypad->addWidget(key, i / 3, i % 3);
  }
  auto* top = new QHBoxLayout;
  top->addLayout(upper, 1);
  top->addLayout(keypad);
  root->addLayout(top);

  BatchGroup = new QGroupBox("Batch details", this);
  BatchGroup->setObjectName("BatchGroup");
  auto* bl = new QVBoxLayout(BatchGroup);
  BatchGrid = new QTableWidget(0, 4, BatchGroup);
  BatchGrid->setObjectName("BatchGrid");
  BatchGrid->verticalHeader()->setVisible(false);
  BatchGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  bl->addWidget(BatchGrid);
  root->addWidget(BatchGroup, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btn2);
  root->addLayout(bottom);
  resize(620, 330);

  // activated fires only when the user picks an entry. Code that changes the sheet must call
  // ShowLockState itself.
  connect(dblkcbbStockNameBox, qOverload<int>(&QComboBox::activated), this, [this](int) { ShowLockState(); });
  connect(btn1, &QPushButton::clicked, this, &TQtyAdjustF::btn1Click);
  connect(btn3, &QPushButton::clicked, this, &TQtyAdjustF::btn3Click);
  connect(btn2, &QPushButton::clicked, this, &TQtyAdjustF::btn2Click);
  connect(edtQTYEdit, &QLineEdit::returnPressed, this, [this] {
    if (btn2->isEnabled()) btn2Click();
  });
  // itemChanged also fires while LoadBatchGrid creates the cells. The flag keeps those from
  // overwriting the quantity box with the sum of a half-filled grid, so the total is written only
  // after a real edit.
  connect(BatchGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!fLoadingGrid && item->column() == kQtyColumn) SumBatchQuantities();
  });

  // A failed read is reported and leaves the list empty. FormShow reads again as long as it is
  // empty.
  try {
    OpenSheets();
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
  }
  fProductID = -1;
}

TQtyAdjustF::~TQtyAdjustF() {
  // Only the instance the global points to clears it, so destroying another one leaves the shared
  // dialog reachable.
  if (QtyAdjustF == this) QtyAdjustF = nullptr;
}

void TQtyAdjustF::OpenSheets() {
  // Taken before the list and the box are replaced, since KeyValue depends on both.
  const int keep = KeyValue();
  // Rows are gathered apart from fSheets, so an exception from the query leaves the old list and
  // box matching each other.
  QList<RSheet> sheets;
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select STOCKTAKEID, STOCKTAKE, LOCKSTOCKTAKE, DATE_STOCKTAKE from STOCKTAKES "
                        "order by STOCKTAKEID desc");
  while (q.next()) {
    RSheet s;
    s.ID = q.value(0).toInt();
    s.Name = q.value(1).toString();
    s.Locked = q.value(2).toBool();
    s.Date = q.value(3).toDateTime();
    sheets << s;
  }
  fSheets = sheets;
  const QSignalBlocker block(dblkcbbStockNameBox);
  dblkcbbStockNameBox->clear();
  for (const RSheet& s : fSheets) dblkcbbStockNameBox->addItem(s.Name, s.ID);
  // The newest sheet is the default. A sheet that was chosen before takes its place below, and if
  // its id has left the list, no sheet is chosen at all.
  dblkcbbStockNameBox->setCurrentIndex(fSheets.isEmpty() ? -1 : 0);
  if (keep >= 0) SetKeyValue(keep);
}

int TQtyAdjustF::KeyValue() const {
  const RSheet* s = ChosenSheet();
  return s ? s->ID : -1;
}

// The pointer leads into fSheets and must not be used after OpenSheets has replaced that list.
const TQtyAdjustF::RSheet* TQtyAdjustF::ChosenSheet() const {
  const int i = dblkcbbStockNameBox->currentIndex();
  return i >= 0 && i < fSheets.size() ? &fSheets[i] : nullptr;
}

void TQtyAdjustF::SetKeyValue(int pSTID) {
  const QSignalBlocker block(dblkcbbStockNameBox);
  dblkcbbStockNameBox->setCurrentIndex(dblkcbbStockNameBox->findData(pSTID));
}

// No chosen sheet counts as open, so btn2 stays enabled. The missing sheet is dealt with when the
// dialog closes.
void TQtyAdjustF::ShowLockState() {
  const RSheet* s = ChosenSheet();
  if (s && s->Locked) {
    btn2->setEnabled(false);
    lblLLabel->setText("locked");
  } else {
    btn2->setEnabled(true);
    lblLLabel->setText("open");
  }
}

// Without an entry in the file, id 1 is tried. If the list lacks the id, the box is left without a
// choice and FormShow puts the focus there.
void TQtyAdjustF::RememberStockSheet() {
  const platform::IniFile ini(settings::TerminalSettingsFileName());
  SetKeyValue(ini.ReadInteger("Product", "StockTake", 1));
}

void TQtyAdjustF::FormShow() {
  try {
    if (fSheets.isEmpty()) OpenSheets();
    const bool tracking = MainForm && MainForm->gBatchTracking;
    if (tracking) LoadBatchGrid();
    BatchGroup->setVisible(tracking);
    resize(width(), tracking ? 560 : 330);
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
  }
  const RSheet* s = ChosenSheet();
  // A box already standing on the framing sheet is left alone. Any other choice gives way to the
  // remembered sheet.
  if (!s || s->Name != QLatin1String(kFramingSheet)) {
    ShowLockState();
    RememberStockSheet();
    // The state of the sheet now in the box, not of the one before it.
    ShowLockState();
  }
  if (KeyValue() < 0) {
    dblkcbbStockNameBox->setFocus();
  } else {
    edtQTYEdit->setFocus();
    edtQTYEdit->selectAll();
  }
}

void TQtyAdjustF::LoadBatchGrid() {
  fLoadingGrid = true;
  // Resets the flag on every way out, an exception included. If it stayed set, later edits of
  // batch quantities would be ignored.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{fLoadingGrid};
  // clear() removes the headers too, which is why the labels are set again on each load.
  BatchGrid->clear();
  BatchGrid->setRowCount(0);
  BatchGrid->setColumnCount(4);
  BatchGrid->setHorizontalHeaderLabels({"Batch No", "Expiry Date", "QTY", "Active"});
  const int widths[] = {110, 110, 110, 60};
  for (int c = 0; c < 4; ++c) BatchGrid->setColumnWidth(c, widths[c]);
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select BATCHID, DESCRIPTION, EXPIRYDATE, QTY, ACTIVEBATCH from PRODUCTBATCH "
                        "where PRODUCTID = ? order by EXPIRYDATE, BATCHID",
                        {fProductID});
  while (q.next()) {
    RBatch b;
    b.BatchID = q.value(0).toInt();
    b.BatchNo = q.value(1).toString();
    b.BatchExDate = q.value(2).toDate();
    b.BatchQTY = q.value(3).toDouble();
    fBatchArray << b;
    const int row = BatchGrid->rowCount();
    BatchGrid->insertRow(row);
    const auto cell = [&](int column, const QString& text, bool editable) {
      auto* item = new QTableWidgetItem(text);
      item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
      BatchGrid->setItem(row, column, item);
    };
    cell(0, b.BatchNo, false);
    cell(1, QLocale().toString(b.BatchExDate, QLocale::ShortFormat), false);
    cell(kQtyColumn, QString::number(b.BatchQTY, 'f', 2), true);
    cell(3, q.value(4).toBool() ? "yes" : "no", false);
  }
}

// Adds up the quantity column and copies each readable value into the batch with the same number.
// A cell that is not a number adds nothing and leaves its batch's quantity as it was: "2.50",
// "abc" and "4" give "6.5000".
void TQtyAdjustF::SumBatchQuantities() {
  double sum = 0;
  for (int row = 0; row < BatchGrid->rowCount(); ++row) {
    const QTableWidgetItem* number = BatchGrid->item(row, 0);
    const QTableWidgetItem* qty = BatchGrid->item(row, kQtyColumn);
    if (!number || !qty) continue;
    bool ok = false;
    const double value = qty->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) continue;
    for (RBatch& b : fBatchArray)
      if (b.BatchNo.compare(number->text(), Qt::CaseInsensitive) == 0) b.BatchQTY = value;
    sum += value;
  }
  edtQTYEdit->setText(QString::number(sum, 'f', 4));
}

void TQtyAdjustF::btn1Click() {
  const RSheet* s = ChosenSheet();
  if (!s) return;
  // Copied out because OpenSheets below replaces the list that s points into.
  const int id = s->ID;
  const QDateTime date = s->Date;
  bool allowed = false;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      // Without a main form the answer is no, and the dialog stays as it was.
      allowed = MainForm && MainForm->CanEdit_StockTake(id, date, {}, {}, {}, false, {}, {});
    });
    if (!allowed) return;
    ShowLockState();
    // The Locked flags in fSheets are only as fresh as the last read. Reading again lets the next
    // ShowLockState see the new state and enable btn2.
    OpenSheets();
    ShowLockState();
  } catch (const std::exception& e) {
    ShowFailure(e);
    return;
  }
  edtQTYEdit->setFocus();
}

void TQtyAdjustF::btn3Click() {
  const QString reason = edtComment->currentText();
  // The C locale keeps the month's name in English on a till set to any language.
  QString name = (reason + " " + QLocale::c().toString(platform::Clock::Now(), "dd MMM yyyy hh:mm:ss")).trimmed();
  if (!platform::Dialogs::Instance().InputQuery("Stock: " + reason, "Enter Name", name)) return;
  name = name.trimmed();
  if (name.isEmpty()) {
    platform::ShowMessage("A name is required");
    return;
  }
  int id = -1;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Runs in the same write unit as the creation, so the open sheets are locked together with
      // the new one's arrival. "is distinct from true" also catches rows where the flag is null
      // and skips those already locked.
      ExecSql(db, "update STOCKTAKES set LOCKSTOCKTAKE = true where LOCKSTOCKTAKE is distinct from true");
      id = MainForm->Get_StockTake_ID(GetAdjustmentType(reason), "Complete", name, "Main Store", {}, {}, reason,
                                      false, -1);
    });
    OpenSheets();
  } catch (const std::exception& e) {
    ShowFailure(e);
    return;
  }
  // OpenSheets has kept the earlier choice, so the new sheet has to be chosen by its id.
  SetKeyValue(id);
  ShowLockState();
  edtQTYEdit->setFocus();
}

void TQtyAdjustF::btn2Click() {
  if (!btn2->isEnabled()) return;
  // Cleared first, because an earlier closing leaves it true and the test below would then skip
  // close().
  fClosed = false;
  SetModalResult(platform::mrOk);
  // A modal loop has run the close handlers already; shown without one, they run here.
  if (!fClosed && ModalResult() == platform::mrOk && isVisible()) close();
}

// Refuses to close only while the quantity box has the focus and no sheet is chosen, and opens the
// list instead. With the focus elsewhere the dialog closes and FormClose shows its message.
void TQtyAdjustF::FormCloseQuery(bool& CanClose) {
  if (edtQTYEdit->hasFocus() && KeyValue() < 0) {
    CanClose = false;
    dblkcbbStockNameBox->setFocus();
    dblkcbbStockNameBox->showPopup();
  }
}

void TQtyAdjustF::FormClose() {
  // Set before the early return below, since btn2Click must know that the handlers ran even when
  // no sheet was chosen.
  fClosed = true;
  const int id = KeyValue();
  if (id < 0) {
    platform::ShowMessage("Please add a stock take name.");
    return;
  }
  try {
    platform::IniFile ini(settings::TerminalSettingsFileName());
    // ReadInteger also answers 1 when the entry is missing, so sheet 1 would never be stored
    // without the ValueExists test.
    if (ini.ReadInteger("Product", "StockTake", 1) != id || !ini.ValueExists("Product", "StockTake"))
      ini.WriteInteger("Product", "StockTake", id);
  } catch (const std::exception&) {
    // The sheet is only remembered for the next count; a settings file that cannot be written loses nothing.
  }
}

bool TQtyAdjustF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtQTYEdit && event->type() == QEvent::KeyPress && !btn2->isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Tab, Backtab and Escape lead out of the box and bring no message.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
      platform::ShowMessage("Use Unlock to open previous adjustment list or click New to track product adjustments");
  }
  return platform::Form::eventFilter(watched, event);
}

void TQtyAdjustF::KeypadPress(const QString& key) {
  if (key == QLatin1String("<-")) {
    edtQTYEdit->backspace();
    return;
  }
  // insert replaces selected text. FormShow selects the whole box, so the first key pressed starts
  // a new number: "12" selected, then "5", gives "5".
  edtQTYEdit->insert(key);
}
