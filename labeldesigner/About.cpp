/*
 * Builds a white, fixed-size About dialog with a logo painted at run time and the maker's web
 * address styled as a link. The address is a plain QLabel, which has no click signal, so the form
 * installs itself as the label's event filter. A mouse release on the label then reaches
 * Label1Click, which hands the address to the desktop.
 */
#include "labeldesigner/About.h"

#include <QtCore/QEvent>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace labels {

namespace {

// The logo, drawn with the program's name: the program ships no picture files.
QPixmap Logo() {
  // A QPixmap needs a running QGuiApplication, so the logo is painted when the dialog is built and
  // not as a static.
  QPixmap pixmap(240, 90);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 84, 147));
  p.drawRoundedRect(QRectF(4, 4, 232, 82), 12, 12);
  QFont font = p.font();
  font.setPixelSize(30);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(4, 8, 232, 44), Qt::AlignCenter, "Quelto");
  font.setPixelSize(18);
  font.setBold(false);
  // The painter keeps its own copy of the font, so the changed size and weight count only after
  // setting it again.
  p.setFont(font);
  p.drawText(QRect(4, 48, 232, 32), Qt::AlignCenter, "Labels");
  return pixmap;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : platform::Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("FormAbout");
  setWindowTitle("About");
  SetPosition(poScreenCenter);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setPixmap(Logo());
  Image1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Image1);
  Label1 = new QLabel(kMakerWebsite, this);
  QFont font = Label1->font();
  font.setBold(true);
  font.setUnderline(true);
  Label1->setFont(font);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);
  layout->addWidget(Label1);
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  // Any mouse button counts as a click. Returning true ends the event here; everything else goes
  // on to the base class.
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
    Label1Click();
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}

void TFormAbout::Label1Click() { QDesktopServices::openUrl(QUrl(kMakerWebsite)); }

}  // namespace labels
