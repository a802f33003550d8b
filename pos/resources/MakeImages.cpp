// Draws the program's placeholder pictures (button icons, logos, splash) and writes resources.qrc beside
// them. Run once by hand when the list changes: QT_QPA_PLATFORM=offscreen quelto_make_images <pos folder>.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

const QColor kAccent(0xFB, 0xAD, 0x17);

// A label of more than 3 characters gets the smaller font so that it fits the tile: "132" is drawn
// at 18 pixels, "EXIT" at 12.
QImage Icon(const QString& label) {
  QImage img(48, 48, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the corners outside the rounded tile have to be
  // cleared first.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kAccent);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
  p.setPen(Qt::white);
  QFont f("DejaVu Sans");
  f.setPixelSize(label.size() > 3 ? 12 : 18);
  f.setBold(true);
  p.setFont(f);
  p.drawText(img.rect(), Qt::AlignCenter, label);
  return img;
}

QImage Arrow(double angle) {
  QImage img(48, 48, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Moving the origin to the middle makes the rotation pivot there. The tip lies at y -16, which
  // is up, and a positive angle turns clockwise, so 90 points right and 270 points left.
  p.translate(24, 24);
  p.rotate(angle);
  QPainterPath path;
  path.moveTo(0, -16);
  path.lineTo(14, 8);
  path.lineTo(-14, 8);
  path.closeSubpath();
  p.fillPath(path, kAccent);
  return img;
}

QImage Banner(int w, int h, int pixelSize) {
  // Needs no clearing: the gradient below covers the whole picture, and the format has no
  // transparency.
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, kAccent);
  p.fillRect(img.rect(), g);
  p.setPen(Qt::black);
  QFont f("DejaVu Sans");
  f.setPixelSize(pixelSize);
  f.setBold(true);
  p.setFont(f);
  p.drawText(img.rect(), Qt::AlignCenter, "Quelto");
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before text is drawn, because Qt's font handling depends on the application
  // object.
  QGuiApplication app(argc, argv);
  // Exit code 2 means that no folder was given, 1 that a file could not be opened or saved.
  if (argc < 2) return 2;
  const QDir pos(argv[1]);
  pos.mkpath("resources/images");
  QList<QPair<QString, QImage>> images;
  for (int i = 1; i <= 132; ++i) images.append({QString("QLT_IMG_%1").arg(i), Icon(QString::number(i))});
  images.append({"QLT_IMG_H_8", Icon("H8")});
  images.append({"GLB_IMG_UP", Arrow(0)});
  images.append({"GLB_IMG_RIGHT", Arrow(90)});
  images.append({"GLB_IMG_DOWN", Arrow(180)});
  images.append({"GLB_IMG_LEFT", Arrow(270)});
  images.append({"GLB_IMG_OK", Icon("OK")});
  images.append({"GLB_IMG_EXIT", Icon("EXIT")});
  images.append({"GLB_IMG_LOCK", Icon("LOCK")});
  images.append({"GLB_IMG_SEARCH", Icon("FIND")});
  for (int i = 1; i <= 4; ++i) images.append({QString("QLT_LOGO_%1").arg(i), Banner(240, 80, 40)});
  images.append({"QLT_SPLASH", Banner(803, 470, 96)});

  QFile qrc(pos.filePath("resources.qrc"));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream out(&qrc);
  out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (const auto& [name, image] : images) {
    // Relative to resources.qrc, as the resource compiler expects. The alias drops the folder and
    // the extension, so the first picture is addressed as :/QLT_IMG_1.
    const QString file = "resources/images/" + name + ".png";
    if (!image.save(pos.filePath(file), "PNG", 9)) return 1;
    out << "  <file alias=\"" << name << "\">" << file << "</file>\n";
  }
  out << "</qresource>\n</RCC>\n";
  return 0;
}
