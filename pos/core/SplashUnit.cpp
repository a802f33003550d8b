#include "pos/core/SplashUnit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

TSplashForm* SplashForm = nullptr;

QPixmap DrawSplashPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient background(0, 0, size.width(), size.height());
  background.setColorAt(0, QColor(0x12, 0x3a, 0x5c));
  background.setColorAt(1, QColor(0x1f, 0x7a, 0x8c));
  p.fillRect(pixmap.rect(), background);
  p.setPen(Qt::white);
  QFont title = p.font();
  title.setPixelSize(size.height() / 7);
  title.setBold(true);
  p.setFont(title);
  p.drawText(pixmap.rect().adjusted(0, 0, 0, -size.height() / 6), Qt::AlignCenter, "Quelto");
  QFont sub = p.font();
  sub.setPixelSize(size.height() / 16);
  sub.setBold(false);
  p.setFont(sub);
  p.drawText(pixmap.rect().adjusted(0, size.height() / 4, 0, 0), Qt::AlignCenter, "Point Of Sale");
  return pixmap;
}

TSplashForm::TSplashForm(QWidget* owner)
    : Form(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("SplashForm");
  setFixedSize(803, 470);
  setCursor(Qt::WaitCursor);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(rect());
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(DrawSplashPicture(size()));
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(4000);
  Timer1->setSingleShot(true);
  // A coarse timer may fire up to 5% early; the splash must stay its full time.
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &TSplashForm::Timer1Timer);
  Timer1->start();
  // Centred on the screen the main form will take.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::FormShow() { repaint(); }

void TSplashForm::Timer1Timer() {
  Timer1->stop();
  repaint();
  QApplication::processEvents();
}

void TSplashForm::FormCloseQuery(bool& CanClose) { CanClose = this->CanClose(); }
