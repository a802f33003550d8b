// Measuring and drawing the prepared pages: images, paged devices (printer, PDF) and text.

#include <QtCore/QCoreApplication>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "platform/Exception.h"
#include "platform/ReportInternal.h"

namespace platform {

namespace report_detail {

namespace {
// Text is measured on a fine grid so that the layout does not depend on the screen.
constexpr double kMeasureDpi = 600;

QPaintDevice* MeasureDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(kMeasureDpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
  }();
  return &device;
}
}  // namespace

bool SanePage(double widthMm, double heightMm) {
  return std::isfinite(widthMm) && std::isfinite(heightMm) && widthMm > 0 && heightMm > 0 && widthMm <= kMaxPageMm &&
         heightMm <= kMaxPageMm && widthMm * heightMm <= kMaxPageAreaMm2;
}

QFont MakeFont(const ReportFont& f) {
  QFont font(f.family);
  font.setPointSizeF(f.pointSize > 0 ? f.pointSize : 10);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  // No ligatures: "ff" in "Coffee" must stay two letters for PDF text search and copying.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

double LineHeightMm(const QFont& font) {
  QFontMetricsF fm(font, MeasureDevice());
  return MmFromDots(fm.lineSpacing(), kMeasureDpi);
}

double TextWidthMm(const QFont& font, const QString& text) {
  QFontMetricsF fm(font, MeasureDevice());
  return MmFromDots(fm.horizontalAdvance(text), kMeasureDpi);
}

namespace {
QStringList WrapWith(const QFontMetricsF& fm, const QString& line, double widthMm) {
  const double max = DotsFromMm(widthMm, kMeasureDpi) + 0.5;
  auto fits = [&](QStringView s) { return fm.horizontalAdvance(s.toString()) <= max; };
  if (fits(line)) return {line};
  // The longest start of `s` that fits, at least one character; all of `s` when it fits whole. Prefixes
  // are measured doubling, then halving the gap, so that a cut costs about what the line it makes holds,
  // however long the word is.
  auto fittingStart = [&](QStringView s) -> qsizetype {
    qsizetype lo = 0, hi = 1;
    for (;; hi *= 2) {
      if (hi >= s.size()) {
        if (fits(s)) return s.size();
        hi = s.size();
        break;
      }
      if (!fits(s.left(hi))) break;
      lo = hi;
    }
    while (hi - lo > 1) {
      const qsizetype mid = lo + (hi - lo) / 2;
      if (fits(s.left(mid))) lo = mid;
      else hi = mid;
    }
    return std::max<qsizetype>(lo, 1);
  };
  QStringList out;
  QString current;
  const QStringList words = line.split(QLatin1Char(' '));
  for (const QString& word : words) {
    QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
    if (fits(candidate) || (current.isEmpty() && word.isEmpty())) {
      current = candidate;
      continue;
    }
    if (!current.isEmpty()) out << current;
    // A word wider than the line is cut where it must be.
    QStringView rest(word);
    for (qsizetype n = fittingStart(rest); n < rest.size(); n = fittingStart(rest)) {
      out << rest.left(n).toString();
      rest = rest.mid(n);
    }
    current = rest.toString();
  }
  out << current;
  return out;
}
}  // namespace

QStringList WrapLine(const QString& line, const QFont& font, double widthMm) {
  return WrapWith(QFontMetricsF(font, MeasureDevice()), line, widthMm);
}

// Loading a font (fontconfig's look-up and the font file) costs more than laying out a page of text: the
// main thread keeps each font it measured, metrics loaded, until the application goes. A few fonts at
// most: a report's fonts are few, and the cache starts again past that.
struct RLoadedFont {
  ReportFont source;
  QFont font;
  QFontMetricsF metrics;
};

namespace {
std::vector<RLoadedFont>* gLoadedFonts = nullptr;
constexpr size_t kMaxLoadedFonts = 64;

void DropLoadedFonts() {
  delete gLoadedFonts;
  gLoadedFonts = nullptr;
}

RLoadedFont LoadFont(const ReportFont& source) {
  QFont font = MakeFont(source);
  QFontMetricsF metrics(font, MeasureDevice());
  metrics.lineSpacing();  // loads the font's engine, which the copies share
  return {source, font, metrics};
}

RLoadedFont SharedFont(const ReportFont& source) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return LoadFont(source);
  if (!gLoadedFonts) {
    gLoadedFonts = new std::vector<RLoadedFont>;
    qAddPostRoutine(DropLoadedFonts);
  }
  for (const RLoadedFont& f : *gLoadedFonts)
    if (f.source == source) return f;
  if (gLoadedFonts->size() >= kMaxLoadedFonts) gLoadedFonts->clear();
  return gLoadedFonts->emplace_back(LoadFont(source));
}
}  // namespace

TextMeasure::TextMeasure(const ReportFont& font) : TextMeasure(SharedFont(font)) {}

TextMeasure::TextMeasure(const RLoadedFont& loaded)
    : fSource(loaded.source), fFont(loaded.font), fMetrics(loaded.metrics),
      fLineHeight(MmFromDots(fMetrics.lineSpacing(), kMeasureDpi)) {}

double TextMeasure::WidthMm(const QString& text) const {
  return MmFromDots(fMetrics.horizontalAdvance(text), kMeasureDpi);
}

QStringList TextMeasure::Wrap(const QString& line, double widthMm) {
  const QPair<QString, double> key(line, widthMm);
  if (auto it = fWrapped.constFind(key); it != fWrapped.constEnd()) return it.value();
  // Bounded: a report of endless distinct texts measures afresh rather than growing without end.
  if (fWrapped.size() >= 20000) fWrapped.clear();
  QStringList lines = WrapWith(fMetrics, line, widthMm);
  fWrapped.insert(key, lines);
  return lines;
}

TextMeasure& TextMeasures::Of(const ReportFont& font) {
  for (const auto& m : fMeasures)
    if (m->Source() == font) return *m;
  return *fMeasures.emplace_back(std::make_unique<TextMeasure>(font));
}

}  // namespace report_detail

namespace {

Qt::PenStyle PenStyle(ReportLineStyle style) {
  switch (style) {
    case ReportLineStyle::Dash:
      return Qt::DashLine;
    case ReportLineStyle::Dot:
      return Qt::DotLine;
    case ReportLineStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

QPen FramePen(const ReportFrame& frame, double k) {
  QPen pen(Qt::black);
  pen.setWidthF(std::max(frame.widthMm * k, 1.0));
  pen.setStyle(PenStyle(frame.style));
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QRectF Scaled(const QRectF& r, double k) {
  return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void DrawText(QPainter& p, const PreparedItem& item, double k) {
  QFont font = report_detail::MakeFont(item.font);
  p.setFont(font);
  p.setPen(Qt::black);
  const double content = item.lines.size() * item.lineHeight;
  const double room = item.rect.height() - 2 * item.gapY;
  double y = item.rect.top() + item.gapY;
  if (item.vAlign == ReportVAlign::Center) y += (room - content) / 2;
  if (item.vAlign == ReportVAlign::Bottom) y += room - content;
  int align = Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
  switch (item.hAlign) {
    case ReportHAlign::Left:
      align |= Qt::AlignLeft;
      break;
    case ReportHAlign::Center:
      align |= Qt::AlignHCenter;
      break;
    case ReportHAlign::Right:
      align |= Qt::AlignRight;
      break;
  }
  const double x = item.rect.left() + item.gapX;
  const double w = item.rect.width() - 2 * item.gapX;
  for (const QString& line : item.lines) {
    p.drawText(QRectF(x * k, y * k, w * k, item.lineHeight * k), align, line);
    y += item.lineHeight;
  }
}

void DrawModules(QPainter& p, const PreparedItem& item, double k) {
  const QImage& m = item.image;
  if (m.isNull()) return;
  const QRectF r = Scaled(item.rect, k);
  const double mw = r.width() / m.width(), mh = r.height() / m.height();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int y = 0; y < m.height(); ++y) {
    // Dark runs of a row as one rectangle each; edges on whole device dots keep the modules even.
    for (int x = 0; x < m.width();) {
      if (qGray(m.pixel(x, y)) >= 128) {
        ++x;
        continue;
      }
      int end = x;
      while (end < m.width() && qGray(m.pixel(end, y)) < 128) ++end;
      const double x0 = std::round(r.left() + x * mw), x1 = std::round(r.left() + end * mw);
      const double y0 = std::round(r.top() + y * mh), y1 = std::round(r.top() + (y + 1) * mh);
      p.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
      x = end;
    }
  }
  p.setBrush(Qt::NoBrush);
}

void DrawFrame(QPainter& p, const PreparedItem& item, double k) {
  const QRectF r = Scaled(item.rect, k);
  p.setPen(FramePen(item.frame, k));
  p.setBrush(Qt::NoBrush);
  if (item.frame.sides & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (item.frame.sides & FrameTop) p.drawLine(r.topLeft(), r.topRight());
  if (item.frame.sides & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
  if (item.frame.sides & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

QStringList PreparedReport::TextLines() const {
  QStringList out;
  for (const auto& page : pages)
    for (const auto& item : page.items)
      if (item.kind == PreparedItem::Kind::Text) out += item.sourceLines;
  return out;
}

void PreparedReport::PaintPage(QPainter& p, int index, double dpi) const {
  if (index < 0 || index >= PageCount()) throw Exception(QStringLiteral("The report has no page %1").arg(index + 1));
  const double k = dpi / 25.4;
  const PreparedPage& page = pages[size_t(index)];
  p.save();
  // Nothing beyond the page is drawn, whatever an item's box says.
  p.setClipRect(QRectF(0, 0, page.width * k, page.height * k), Qt::IntersectClip);
  for (const auto& item : page.items) {
    switch (item.kind) {
      case PreparedItem::Kind::Text:
        DrawText(p, item, k);
        break;
      case PreparedItem::Kind::Image:
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(Scaled(item.rect, k), item.image);
        break;
      case PreparedItem::Kind::Barcode:
        DrawModules(p, item, k);
        break;
      case PreparedItem::Kind::Line:
        p.setPen(FramePen(item.frame, k));
        p.drawLine(Scaled(item.rect, k).topLeft(), Scaled(item.rect, k).bottomRight());
        break;
      case PreparedItem::Kind::Frame:
        DrawFrame(p, item, k);
        break;
    }
  }
  p.restore();
}

QImage PreparedReport::RenderPage(int index, double dpi) const {
  if (index < 0 || index >= PageCount()) throw Exception(QStringLiteral("The report has no page %1").arg(index + 1));
  const PreparedPage& page = pages[size_t(index)];
  // A roll grows with what it holds: one longer than any printer takes is not drawn into memory.
  if (!report_detail::SanePage(page.width, page.height))
    throw Exception(QStringLiteral("Page %1 of the report, %2 by %3 mm, is larger than any printer takes: it is not drawn")
                        .arg(index + 1)
                        .arg(page.width)
                        .arg(page.height));
  const int w = std::max(1, int(std::ceil(DotsFromMm(page.width, dpi))));
  const int h = std::max(1, int(std::ceil(DotsFromMm(page.height, dpi))));
  QImage image(w, h, QImage::Format_RGB32);
  const int dpm = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPage(p, index, dpi);
  return image;
}

void PreparedReport::Render(QPagedPaintDevice& device, int copies) const {
  QPainter p;
  bool started = false;
  for (int copy = 0; copy < copies; ++copy) {
    for (int i = 0; i < PageCount(); ++i) {
      const PreparedPage& page = pages[size_t(i)];
      QPageLayout layout(
          QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
      device.setPageLayout(layout);
      if (!started) {
        if (!p.begin(&device)) throw Exception(QStringLiteral("The report cannot be printed on this device"));
        started = true;
      } else if (!device.newPage()) {
        throw Exception(QStringLiteral("The report's next page cannot be started"));
      }
      PaintPage(p, i, device.logicalDpiX());
    }
  }
  if (started && !p.end()) throw Exception(QStringLiteral("The report could not be finished on this device"));
}

void PreparedReport::Print(const QString& printer, int copies) const {
  const QString name = printer.isEmpty() ? printerName : printer;
  const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
  if (info.isNull()) {
    throw Exception(name.isEmpty() ? QStringLiteral("No printer is installed")
                                   : QStringLiteral("The printer \"%1\" does not exist").arg(name));
  }
  if (copies <= 0 || pages.empty()) return;
  QPrinter qp(info, QPrinter::HighResolution);
  qp.setDocName(jobTitle.isEmpty() ? QStringLiteral("Quelto") : jobTitle);
  qp.setFullPage(true);
  Render(qp, copies);
}

void PreparedReport::SavePdf(const QString& fileName) const {
  // Written beside the target and renamed once complete: a reader (a print queue, a mail attachment)
  // never sees half a document, and a failed save leaves the old file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Quelto"));
    writer.setTitle(jobTitle);
    if (pages.empty()) {
      // An empty report still makes a valid (blank) document.
      QPainter p(&writer);
    } else {
      Render(writer, 1);
    }
  }
  if (!file.commit()) throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

void PreparedReport::SaveText(const QString& fileName) const {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
  QByteArray data = TextLines().join(QLatin1Char('\n')).toUtf8();
  if (!data.isEmpty()) data += '\n';
  file.write(data);
  if (!file.commit()) throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

}  // namespace platform
