// The main window's order board: the blocks drawn from the board's entries, their clicks, the clock, the
// side panel and the second monitor.
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QVBoxLayout>
#include <functional>

#include "kds/MainU.h"
#include "platform/Clock.h"

namespace kds {

namespace {

// The colour's own alpha byte is dropped: opacity alone sets the alpha, on a scale of 0 to 255 and
// cut to a whole number, so 0.7 gives 178.5 and then 178.
QString Rgba(QRgb colour, double opacity) {
  return QString("rgba(%1, %2, %3, %4)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour)).arg(int(opacity * 255));
}

// The block: a rounded face that takes a click (the active order) and a double click (filed away).
class TOrderBlockFrame : public QFrame {
public:
  std::function<void()> OnClick, OnDoubleClick;
  using QFrame::QFrame;

protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A press dragged off the block before the release does not count, so a click can still be
    // called off.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && OnDoubleClick) OnDoubleClick();
  }
};

}  // namespace

void TfrmMain::AddOrderBlock(const std::vector<ROrder_Details>& pOrders, int pHigh, const QString& pJson,
                             const QString& pJsonFileName) {
  // The model changes first, since SyncBlocks draws from its entries. A customer bill has emptied
  // the board by then, so the old blocks go in the same call.
  OrderBoard.AddOrderBlock(pOrders, pHigh, pJson, pJsonFileName);
  SyncBlocks();
}

// Builds the widgets of one entry; SyncBlocks places the result in the strip. The_Order_Box is
// read unchecked, so the entry must hold one.
QWidget* TfrmMain::BuildBlock(const ROrder_Box& entry) {
  const ROrderBlock& b = *entry.The_Order_Box;
  // Drops the "ord": ord140825123 leaves 140825123, which then names the parts rec140825123,
  // lbl140825123 and so on.
  const QString stamp = entry.The_Obj_1_Name.mid(3);
  auto* block = new TOrderBlockFrame(Strip);
  block->setObjectName(entry.The_Obj_1_Name);
  block->setFixedWidth(b.Width);
  // The rule names this one object because a style sheet also reaches child widgets, and QLabel is
  // itself a QFrame: a plain QFrame rule would style the labels too.
  block->setStyleSheet(QString("QFrame#%1 { border-radius: 5px; background: transparent; }").arg(block->objectName()));
  auto* outer = new QVBoxLayout(block);
  outer->setContentsMargins(3, 3, 3, 3);
  outer->setSpacing(0);

  auto* rec = new QFrame(block);
  rec->setObjectName("rec" + stamp);
  // Lets the mouse through this frame and its children, so that a click on the text reaches the
  // block. The Complete button is a child of the block instead and keeps its clicks.
  rec->setAttribute(Qt::WA_TransparentForMouseEvents);
  rec->setStyleSheet(QString("QFrame#%1 { background: %2; border-radius: 5px; }")
                         .arg(rec->objectName(), Rgba(0xFFA9A9A9, 0.7)));
  auto* inner = new QVBoxLayout(rec);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);

  auto* rec2 = new QFrame(rec);
  rec2->setObjectName("rec2" + stamp);
  rec2->setAttribute(Qt::WA_TransparentForMouseEvents);
  rec2->setStyleSheet(QString("QFrame#%1 { background: %2; border-radius: 8px; }")
                          .arg(rec2->objectName(), Rgba(b.StripColour, 0.8)));
  auto* stripRow = new QHBoxLayout(rec2);
  stripRow->setContentsMargins(10, 6, 0, 6);
  auto* caption = new QLabel(b.Caption, rec2);
  caption->setObjectName("lbl" + stamp);
  caption->setTextFormat(Qt::PlainText);
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  stripRow->addWidget(caption);
  auto* stripBox = new QHBoxLayout;
  stripBox->setContentsMargins(7, 0, 7, 10);
  stripBox->addWidget(rec2);
  inner->addLayout(stripBox);

  auto* mem = new QLabel(b.Lines.join('\n'), rec);
  mem->setObjectName("mem" + stamp);
  mem->setTextFormat(Qt::PlainText);  // the order's text is shown as it came, never as markup
  mem->setWordWrap(true);
  mem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mem->setAttribute(Qt::WA_TransparentForMouseEvents);
  mem->setContentsMargins(20, 0, 0, 0);
  QFont text = mem->font();
  text.setPixelSize(b.FontSize);
  mem->setFont(text);
  auto* memBox = new QVBoxLayout;
  memBox->setContentsMargins(5, 5, 5, 5);
  memBox->addWidget(mem, 1);
  inner->addLayout(memBox, 1);
  outer->addWidget(rec, 1);

  if (b.HasComplete) {
    auto* btn = new QPushButton("Complete", block);
    btn->setObjectName(entry.The_Obj_2_Name);
    btn->setFixedHeight(60);
    auto* btnBox = new QHBoxLayout;
    btnBox->setContentsMargins(8, 0, 8, 40);
    btnBox->addWidget(btn);
    outer->addLayout(btnBox);
    connect(btn, &QPushButton::clicked, this, [this, btn] { TestDblClick(btn); });
  }
  block->OnClick = [this, block] { myClick(block); };
  block->OnDoubleClick = [this, block] { TestDblClick(block); };
  return block;
}

// Matches widgets to the board's entries by name: blocks without an entry go, entries without a
// block get one. A block already drawn is not rebuilt, even if its entry's content has changed.
void TfrmMain::SyncBlocks() {
  std::map<QString, const ROrder_Box*> wanted;
  for (const ROrder_Box& e : OrderBoard.Entries())
    if (e.The_Order_Box) wanted[e.The_Obj_1_Name] = &e;
  for (auto it = fBlocks.begin(); it != fBlocks.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    // Deleted later: the block may be removing itself from inside its own click.
    it->second->hide();
    StripLayout->removeWidget(it->second);
    it->second->deleteLater();
    it = fBlocks.erase(it);
  }
  for (const ROrder_Box& e : OrderBoard.Entries()) {
    if (!e.The_Order_Box || fBlocks.count(e.The_Obj_1_Name)) continue;
    QWidget* w = BuildBlock(e);
    // Keeps the layout's last item last: with three blocks and that item, count() is 4 and the new
    // block goes in at 3.
    StripLayout->insertWidget(StripLayout->count() - 1, w);  // to the right of the others
    w->show();
    fBlocks[e.The_Obj_1_Name] = w;
  }
  if (OrderBoard.ActiveOrder().isEmpty() && !lbActiveOrder->text().isEmpty()) lbActiveOrder->clear();
}

QWidget* TfrmMain::BlockWidget(const QString& pName) const {
  const auto it = fBlocks.find(pName);
  return it == fBlocks.end() ? nullptr : it->second;
}

void TfrmMain::myClick(QWidget* Sender) {
  if (!Sender) return;
  OrderBoard.myClick(Sender->objectName());
  // The board takes only names it holds. A click from a block already dropped changes nothing
  // there, so the title and label stay as they are too.
  if (OrderBoard.ActiveOrder() != Sender->objectName()) return;
  const QString text = " " + Sender->objectName();
  setWindowTitle(text);
  lbActiveOrder->setText(text);
  QFont f = lbActiveOrder->font();
  f.setPixelSize(20);
  lbActiveOrder->setFont(f);
  lbActiveOrder->setAlignment(Qt::AlignCenter);
  Sender->update();
}

void TfrmMain::TestDblClick(QWidget* Sender) {
  if (!Sender) return;
  const QString name = Sender->objectName();
  if (name.startsWith("btn")) {
    // ShowNotice adds to the text it finds, so the notices of an earlier completion are cleared
    // first.
    lbNotice->clear();
    OrderBoard.CompleteWithButton(name);
  } else {
    OrderBoard.CompleteByDoubleClick(name);
  }
  SyncBlocks();
}

void TfrmMain::ShowNotice(const QString& pText) {
  lbNotice->setText(lbNotice->text().isEmpty() ? pText : lbNotice->text() + "; " + pText);
}

void TfrmMain::btMon2Click() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  // The window with its frame fills the work area, as its left, top, width and height are set there.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // With several other screens each is applied in turn and the last in the list stays; with one
  // screen the window does not move.
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) setGeometry(s->availableGeometry().marginsRemoved(frame));
}

void TfrmMain::Panel1Click() {
  // StartButton's state decides for all five. isHidden() asks about the button itself, where
  // isVisible() would also be false while its parent is not shown.
  const bool show = StartButton->isHidden();
  for (QPushButton* b : {StartButton, btMon2, TestButton, SettingsButton, CloseButton}) b->setVisible(show);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease) {
    Panel1Click();
    return true;
  }
  return Form::eventFilter(watched, event);
}

void TfrmMain::tmDateAndTimeTimer() {
  // One reading serves both labels, so time and date cannot come from either side of midnight.
  const QDateTime now = platform::Clock::Now();
  lbTime->setText(QLocale::system().toString(now.time(), QLocale::LongFormat));
  lbDate->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
}

}  // namespace kds
