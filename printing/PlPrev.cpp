/*
 * Shows the rendered pages of a label one by one in a dialog, and prints or saves them. The
 * current page is held twice, as its number from 1 in ImgIdx and as the picture in fShown, which
 * comes from the label and is not deleted here; the two have to change together. Fitting and
 * zooming only place and size the paper widget, which stretches the picture into whatever room it
 * gets. The label must be set before the window is shown and must outlive it.
 */
#include "printing/PlPrev.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "printing/PLMessages.h"
#include "printing/PLab.h"
#include "printing/SpinEditFloat.h"

namespace printworks {

namespace {

// Pixels of silver on each side, so a paper widget shows 20 pixels less of page than its own width
// and height.
inline constexpr int kStrip = 10;

// Draws whatever page the window currently shows and keeps no picture itself, so a page change
// needs nothing more than an update().
class PaperPanel : public QWidget {
public:
  PaperPanel(TPlPrw& owner, QWidget* parent) : QWidget(parent), fOwner(owner) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    const QRect inner = rect().adjusted(kStrip, kStrip, -kStrip, -kStrip);
    // A paper of 20 pixels or less in either direction has no inside left and stays silver.
    if (inner.width() <= 0 || inner.height() <= 0) return;
    p.fillRect(inner, Qt::white);
    const QPicture* page = fOwner.Shown();
    if (!page || page->boundingRect().isEmpty()) return;
    const QRect box = page->boundingRect();
    p.setClipRect(inner);
    p.translate(inner.topLeft());
    // Each direction has its own factor, so the page fills the inside even when the proportions
    // differ slightly. The shift to the inside comes before the scaling and is in screen pixels;
    // the offset in drawPicture comes after it and is in picture units.
    p.scale(double(inner.width()) / box.width(), double(inner.height()) / box.height());
    p.drawPicture(-box.topLeft(), *page);
  }

private:
  TPlPrw& fOwner;
};

// a * b / c rounded to the nearest integer. The product is formed in double, so it cannot overflow
// an int; a zero divisor gives 0.
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : int(std::lround(double(a) * b / c)); }

}  // namespace

TPlPrw::TPlPrw(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setFixedHeight(30);
  // With a text the icon argument is not looked at, which is why the text buttons can pass
  // SP_CustomBase.
  const auto button = [&](const QString& tip, QStyle::StandardPixmap icon, const QString& text = QString()) {
    auto* b = new QToolButton(bar);
    b->setToolTip(tip);
    if (text.isEmpty()) b->setIcon(style()->standardIcon(icon));
    else b->setText(text);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  PageFirst = button(QStringLiteral("First page"), QStyle::SP_MediaSkipBackward);
  PageAnt = button(QStringLiteral("Previous page"), QStyle::SP_MediaSeekBackward);
  AlignEdit1 = new TAlignEdit(bar);
  AlignEdit1->setReadOnly(true);
  AlignEdit1->setFixedWidth(70);
  bar->addWidget(AlignEdit1);
  PageNext = button(QStringLiteral("Next page"), QStyle::SP_MediaSeekForward);
  PageLast = button(QStringLiteral("Last page"), QStyle::SP_MediaSkipForward);
  bar->addSeparator();
  ShowAll = button(QStringLiteral("Whole page"), QStyle::SP_TitleBarNormalButton);
  ShowWidth = button(QStringLiteral("Page width"), QStyle::SP_ToolBarHorizontalExtensionButton);
  ZoomMinus = button(QStringLiteral("Zoom out"), QStyle::SP_CustomBase, QStringLiteral("\u2212"));
  ZoomPlus = button(QStringLiteral("Zoom in"), QStyle::SP_CustomBase, QStringLiteral("+"));
  bar->addSeparator();
  Print = button(QStringLiteral("Print"), QStyle::SP_CustomBase, QStringLiteral("Print"));
  // The desktop's printer icon where it has one.
  if (const QIcon printer = QIcon::fromTheme(QStringLiteral("document-print")); !printer.isNull()) Print->setIcon(printer);
  Save = button(QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
  bar->addSeparator();
  BuClose = new QPushButton(bar);
  BuClose->setFixedWidth(57);
  // Otherwise Enter in the dialog could press this button and close the preview.
  BuClose->setAutoDefault(false);
  bar->addWidget(BuClose);
  layout->addWidget(bar);

  BackScroll = new QScrollArea(this);
  // FitScrolledArea sets the size of the inner widget; with automatic resizing the scroll area
  // would take that over.
  BackScroll->setWidgetResizable(false);
  BackScroll->setFrameShape(QFrame::NoFrame);
  QPalette palette = BackScroll->palette();
  palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));  // 15132390
  BackScroll->setPalette(palette);
  BackScroll->setBackgroundRole(QPalette::Window);
  // The paper is a child of this plain widget, not the scrolled widget itself, so that it can be
  // placed freely and centred. setWidget takes ownership of the area.
  auto* area = new QWidget;
  area->setAutoFillBackground(false);
  pnPaper = new PaperPanel(*this, area);
  BackScroll->setWidget(area);
  layout->addWidget(BackScroll, 1);

  connect(PageFirst, &QToolButton::clicked, this, &TPlPrw::PageFirstClick);
  connect(PageAnt, &QToolButton::clicked, this, &TPlPrw::PageAntClick);
  connect(PageNext, &QToolButton::clicked, this, &TPlPrw::PageNextClick);
  connect(PageLast, &QToolButton::clicked, this, &TPlPrw::PageLastClick);
  connect(ShowAll, &QToolButton::clicked, this, &TPlPrw::ShowAllClick);
  connect(ShowWidth, &QToolButton::clicked, this, &TPlPrw::ShowWidthClick);
  connect(ZoomMinus, &QToolButton::clicked, this, &TPlPrw::ZoomMinusClick);
  connect(ZoomPlus, &QToolButton::clicked, this, &TPlPrw::ZoomPlusClick);
  connect(Print, &QToolButton::clicked, this, &TPlPrw::PrintClick);
  connect(Save, &QToolButton::clicked, this, &TPlPrw::SaveClick);
  connect(BuClose, &QPushButton::clicked, this, &QDialog::accept);
  Update_Page_Buttons();
}

void TPlPrw::Ini() {
  setWindowTitle(QStringLiteral("Print Preview"));
  BuClose->setText(QStringLiteral("Close"));
}

int TPlPrw::PageCount() const { return FPlLab ? FPlLab->TotalPages() : 0; }

// A number without a page changes nothing, so the click methods can ask for ImgIdx - 1 or + 1
// without checking the ends themselves.
void TPlPrw::ShowPage(int page) {
  if (!FPlLab || !FPlLab->GetPages(page)) return;
  ImgIdx = page;
  fShown = FPlLab->GetPages(page);
  pnPaper->update();
  Update_Page_Buttons();
}

// Every showing starts at page 1. The page has to be set before ShowAllClick, which returns at
// once when there is none.
void TPlPrw::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (PageCount() >= 1) {
    ImgIdx = 1;
    fShown = FPlLab->GetPages(1);
  }
  ShowAllClick();
  Update_Page_Buttons();
}

// A new window size drops any zoom and fits the whole page again.
void TPlPrw::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowAllClick();
}

void TPlPrw::PageFirstClick() { ShowPage(1); }
void TPlPrw::PageAntClick() { ShowPage(ImgIdx - 1); }
void TPlPrw::PageNextClick() { ShowPage(ImgIdx + 1); }
void TPlPrw::PageLastClick() { ShowPage(PageCount()); }

void TPlPrw::Update_Page_Buttons() {
  const int count = PageCount();
  // Without pages there is no page to go to.
  const bool pages = count > 0 && ImgIdx >= 1;
  PageLast->setEnabled(pages && ImgIdx != count);
  PageNext->setEnabled(pages && ImgIdx != count);
  PageFirst->setEnabled(pages && ImgIdx != 1);
  PageAnt->setEnabled(pages && ImgIdx != 1);
  AlignEdit1->setText(QStringLiteral("%1 - %2").arg(ImgIdx).arg(count));
}

void TPlPrw::FitScrolledArea() {
  const QRect g = pnPaper->geometry();
  const QSize client = BackScroll->viewport()->size();
  // QRect::right() is left + width - 1, hence the + 1. The area is never smaller than the
  // viewport, so a small paper can sit in the middle of it.
  BackScroll->widget()->resize(std::max(client.width(), g.right() + 1), std::max(client.height(), g.bottom() + 1));
}

// Fits the page by comparing proportions: a viewport wider than the page is narrowed at the sides,
// a taller one at top and bottom. For a viewport of 800 x 600 and a page of 210 x 297 the page
// needs 424 pixels of width, d is 188, and the paper is placed at 193, 5 with a size of 414 x 590.
void TPlPrw::AdjustRect() {
  if (!fShown) return;
  // The whole page fits: no scroll bars take room.
  BackScroll->widget()->resize(1, 1);
  const int W = BackScroll->viewport()->width(), H = BackScroll->viewport()->height();
  const int w = fShown->boundingRect().width(), h = fShown->boundingRect().height();
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return;
  int left = 0, top = 0, right = W - 10, bottom = H - 10;
  if (double(W) / H > double(w) / h) {
    const int d = (W - MulDiv(H, w, h)) / 2;
    left += d;
    right -= d;
  } else {
    const int d = (H - MulDiv(W, h, w)) / 2;
    top += d;
    bottom -= d;
  }
  // Centred: the same gap of 5 pixels plus the narrowing on each side.
  pnPaper->setGeometry(left + 5, top + 5, std::max(right - left, 1), std::max(bottom - top, 1));
  FitScrolledArea();
}

void TPlPrw::ShowAllClick() {
  if (!fShown) return;
  AdjustRect();
  // The fit counts as 100 whatever scale it gave, so Zoom in from here goes to 110 per cent of the
  // picture's own size.
  FZoom = 100;
}

void TPlPrw::ShowWidthClick() {
  if (!fShown || fShown->boundingRect().width() <= 0) return;
  // With a view 800 wide and a picture 400 wide this asks for 200; Set_Zoom keeps the result
  // between 20 and 400.
  Set_Zoom(BackScroll->width() * 100 / fShown->boundingRect().width());
}

void TPlPrw::Set_Zoom(int z) {
  if (z == FZoom) return;
  // Asking for 410 at 400 ends at 400 again.
  FZoom = std::clamp(z, 20, 400);
  if (!fShown) return;
  const int sw = fShown->boundingRect().width() * FZoom / 100, sh = fShown->boundingRect().height() * FZoom / 100;
  BackScroll->horizontalScrollBar()->setValue(0);
  BackScroll->verticalScrollBar()->setValue(0);
  const int cw = BackScroll->viewport()->width(), ch = BackScroll->viewport()->height();
  // A paper smaller than the viewport is centred, a larger one starts at 0 and is scrolled. A
  // picture 400 wide at 150 per cent is 600; in a viewport of 800 it starts at 100 and the widget
  // is 584 wide.
  const int left = sw > cw ? 0 : (cw - sw) / 2, top = sh > ch ? 0 : (ch - sh) / 2;
  pnPaper->setGeometry(left, top, std::max(sw - 16, 1), std::max(sh - 16, 1));
  FitScrolledArea();
}

void TPlPrw::PrintClick() {
  if (!FPlLab) return;
  // A print error must end here as a message: Qt does not support exceptions leaving a slot.
  try {
    FPlLab->Print();
  } catch (const TPLPrintError& e) {
    EngineMessage(e.Message());
  }
}

void TPlPrw::SaveClick() {
  const QString name =
      AskFileName ? AskFileName()
                  : QFileDialog::getSaveFileName(this, QStringLiteral("Save page"), QString(),
                                                 QStringLiteral("Bitmap (*.bmp);;Jpeg (*.jpg);;PNG image (*.png);;"
                                                                "PDF, every page (*.pdf)"),
                                                 nullptr);
  // An empty name means that the choice was cancelled.
  if (name.isEmpty()) return;
  SaveAs(name);
}

bool TPlPrw::SaveAs(const QString& fileName) {
  // The extension as typed: a .JPG is not taken for a .jpg.
  const QString ext = QFileInfo(fileName).suffix();
  if (ext == QLatin1String("pdf")) {
    if (!FPlLab) return false;
    // The PDF is an ordinary print run of the whole label with its target switched to the file.
    // The former target is put back after success and after a TPLPrintError, so that the next
    // Print goes where it did before.
    const QString before = FPlLab->PrintTarget.PdfFile;
    FPlLab->PrintTarget.PdfFile = fileName;
    try {
      FPlLab->Print();
    } catch (const TPLPrintError& e) {
      FPlLab->PrintTarget.PdfFile = before;
      EngineMessage(e.Message());
      return false;
    }
    FPlLab->PrintTarget.PdfFile = before;
    return true;
  }
  const char* format = ext == QLatin1String("bmp")   ? "bmp"
                       : ext == QLatin1String("jpg") ? "jpg"
                       : ext == QLatin1String("png") ? "png"
                                                     : nullptr;
  if (!format) {
    EngineMessage(QStringLiteral("A page is saved as a .bmp, .jpg or .png picture, or the run as a .pdf file."));
    return false;
  }
  if (!fShown) return false;
  // -1 leaves the quality to the image writer; only the jpg branch replaces it.
  int quality = -1;
  if (ext == QLatin1String("jpg")) {
    QString answer;
    if (AskQuality) {
      answer = AskQuality();
    } else {
      bool ok = false;
      answer = QInputDialog::getText(this, QStringLiteral("Compression"), QStringLiteral("Compression Quality (1..100)"),
                                     QLineEdit::Normal, QStringLiteral("80"), &ok);
      // Cancelling this question does not cancel the save; it goes on with 80.
      if (!ok) answer = QStringLiteral("80");
    }
    bool ok = false;
    quality = answer.trimmed().toInt(&ok);
    if (!ok) {
      EngineMessage(QStringLiteral("'%1' is not a valid integer value").arg(answer));
      return false;
    }
    // Text that is no integer was refused above, but a number out of range is pulled in: 0 becomes
    // 1 and 250 becomes 100.
    quality = std::clamp(quality, 1, 100);
  }
  const QRect box = fShown->boundingRect();
  QImage image(box.size(), QImage::Format_RGB32);
  // A picture paints only its own strokes, so the ground has to be filled first.
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.drawPicture(-box.topLeft(), *fShown);
  }
  // QSaveFile writes beside the target and replaces it on commit, so a failed save leaves an
  // existing file as it was.
  QSaveFile file(fileName);
  QImageWriter writer;
  bool written = false;
  if (file.open(QIODevice::WriteOnly)) {
    writer.setDevice(&file);
    writer.setFormat(format);
    if (quality > 0) writer.setQuality(quality);
    written = writer.write(image) && file.commit();
  }
  if (!written) {
    // When the writer has recorded no error, the opening or the commit failed, and the reason is
    // in the file object.
    EngineMessage(QStringLiteral("Cannot write the file %1: %2")
                      .arg(fileName, writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString()));
    return false;
  }
  return true;
}

void ShowLabelPreview(TPLLab& lab) {
  // The cast gives null without an application object and also for one that has no widgets.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    EngineMessage(QStringLiteral("The label preview needs a program with a window."));
    return;
  }
  TPlPrw window(QApplication::activeWindow());
  window.FPlLab = &lab;
  window.Ini();
  window.setWindowState(Qt::WindowMaximized);
  // exec() returns when the window is closed, so neither the window nor its pointer to the label
  // outlives this call.
  window.exec();
}

}  // namespace printworks
