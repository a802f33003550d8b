// The report engine's two files: the prepared-report file (laid-out pages, for reprints) and the
// layout template (bands and objects, installed beside the program).

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cmath>

#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/Report.h"
#include "platform/ReportInternal.h"

namespace platform {

namespace {

// A box on a page of `width` by `height`: finite and no further from the page than the page is large.
bool NearPage(const QRectF& box, double width, double height) {
  // Finiteness is tested first, so the limits below compare real numbers only; a NaN or infinite
  // coordinate refuses the box.
  for (double d : {box.x(), box.y(), box.width(), box.height()})
    if (!std::isfinite(d)) return false;
  // A line drawn up or left has a negative width or height, and without swapping its edges the
  // limits would test the wrong side. On a page 210 wide, x = 500 with width -100 has its right
  // edge at 400 and would pass; normalized, it runs from 400 to 500 and is refused.
  const QRectF r = box.normalized();
  // Each direction allows one page size of overhang: on a page 210 wide a box may lie anywhere
  // from -210 to 420.
  return r.left() >= -width && r.right() <= 2 * width && r.top() >= -height && r.bottom() <= 2 * height;
}

}  // namespace

// ---- prepared-report file ----

namespace {

// Written as the first and the last value of the file. The copy at the end lets the loader notice
// a file that was cut short or whose fields got out of step.
constexpr quint32 kPreparedMagic = 0x51525046;  // "QRPF"
// Raise this with any change to the order or type of the fields written, since the loader accepts
// exactly this number.
constexpr quint16 kPreparedVersion = 1;
constexpr quint32 kMaxPages = 100000;
// Applies to the item count of each page, not to the whole report.
constexpr quint32 kMaxItems = 1000000;
// The fewest bytes a page (its size and item count) and an item take in the file.
constexpr quint32 kMinPageBytes = 20;
// An item with empty texts and no image takes 96 bytes: kind 1, rectangle 32, frame 13, two empty
// lists 8, font 15, alignments 2, three numbers 24, image flag 1. The constant may lie below that
// sum but never above it, or Count would refuse sound files.
constexpr quint32 kMinItemBytes = 80;

// Field order and widths must match Reader::Frame: 4 bytes of sides, 1 of style, 8 of width.
void WriteFrame(QDataStream& s, const ReportFrame& f) {
  s << quint32(f.sides) << quint8(f.style) << f.widthMm;
}

// Read back by Reader::Font in the same order; the three flags take one byte each.
void WriteFont(QDataStream& s, const ReportFont& f) {
  s << f.family << f.pointSize << f.bold << f.italic << f.underline;
}

// Reading stops at the first bad value; the caller reports the file as damaged.
class Reader {
public:
  // Keeps a reference, so the stream and its device must outlive the reader.
  explicit Reader(QDataStream& s) : fS(s) {}
  // Joins two kinds of failure: a value refused by the checks here and a stream that ran out of
  // data. fOk never returns to true, so one test after many reads covers them all.
  bool ok() const { return fOk && fS.status() == QDataStream::Ok; }
  // Does not look at fOk: after a failure, reads still go on and may return zeros or nonsense.
  // Callers must test ok() before they rely on a value.
  template <typename T>
  T Read() {
    T v{};
    fS >> v;
    return v;
  }
  // A count or length read from the file, checked against what is left of the file before anything is
  // allocated for it: each of its units takes at least `unitBytes` there.
  quint32 Count(quint32 unitBytes) {
    // The product is taken in 64 bits, because a large count times 80 would wrap round in 32 bits
    // and seem to fit. With 20 bytes a page, a count of 100 needs at least 2000 bytes still
    // unread. A refused count comes back as 0, so loops over it do not run.
    const quint32 n = Read<quint32>();
    if (!ok() || quint64(n) * unitBytes > Remaining()) fOk = false;
    return ok() ? n : 0;
  }
  // Texts and lists are read by QDataStream, which sizes them from their length field: that field is
  // checked first (0xFFFFFFFF is a null text).
  QString Text() {
    // A text's length field counts bytes, hence a unit of 1.
    if (!NextLengthFits(1)) return {};
    return Read<QString>();
  }
  QStringList TextList() {
    // The unit is 4 because even an empty text in the list takes its 4-byte length field. The list
    // is read text by text rather than in one go, so that each text's own length is checked as
    // well.
    if (!NextLengthFits(4)) return {};
    QStringList list;
    const quint32 n = Count(4);
    for (quint32 i = 0; i < n && ok(); ++i) list << Text();
    return list;
  }
  double Number() {
    double d = Read<double>();
    // The limit of ten million either way also keeps later arithmetic on lengths and gaps finite.
    // The bad value is still returned; only ok() tells.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) fOk = false;
    return d;
  }
  // `count` is the number of enumerators and must grow with the enum. The result is clamped so
  // that it is a real enumerator even on failure: with a count of 3, a byte of 7 fails the read
  // and returns the enumerator 2.
  template <typename E>
  E Enum(int count) {
    quint8 v = Read<quint8>();
    if (v >= count) fOk = false;
    return E(std::min<int>(v, count - 1));
  }
  ReportFrame Frame() {
    ReportFrame f;
    f.sides = Read<quint32>();
    // FrameAll is 15, the four side bits together, so a larger number carries a bit that stands
    // for no side.
    if (f.sides > FrameAll) fOk = false;
    f.style = Enum<ReportLineStyle>(3);
    f.widthMm = Number();
    return f;
  }
  ReportFont Font() {
    ReportFont f;
    f.family = Text();
    f.pointSize = Number();
    f.bold = Read<bool>();
    f.italic = Read<bool>();
    f.underline = Read<bool>();
    return f;
  }
  // Leaves the reason empty, so the caller falls back on its general message.
  void Fail() { fOk = false; }
  // Fails with a reason of its own, reported instead of "damaged" when it is the first failure.
  void Fail(const QString& reason) {
    // The ok() test must come before fOk is cleared. It keeps a follow-up error from hiding the
    // first one: after a cut-off read, the zeros that come back would otherwise be blamed on a
    // page size.
    if (ok() && fReason.isEmpty()) fReason = reason;
    fOk = false;
  }
  const QString& Reason() const { return fReason; }

private:
  // Relies on a device with a known size and position, such as a file. It is clamped at 0 so that
  // the conversion to unsigned cannot turn a negative difference into a huge one.
  quint64 Remaining() const {
    const QIODevice* d = fS.device();
    return quint64(std::max<qint64>(0, d->size() - d->pos()));
  }
  bool NextLengthFits(quint32 unitBytes) {
    // Peeking leaves the length field in place for the read that follows. The 4 added in the test
    // below is that field itself, which Remaining still counts: a text of 10 bytes needs 14 left.
    // The bytes are decoded as big-endian, QDataStream's default order, so the stream's byte order
    // must not be changed.
    const QByteArray head = fS.device()->peek(4);
    if (head.size() < 4) fOk = false;
    else if (const quint32 n = qFromBigEndian<quint32>(head.constData()); n != 0xFFFFFFFF && quint64(n) * unitBytes + 4 > Remaining())
      fOk = false;
    return ok();
  }

  QDataStream& fS;
  bool fOk = true;
  QString fReason;
};

}  // namespace

// The order of the values here is the file format, and LoadFromFile must read them in exactly the
// same order and types.
void PreparedReport::SaveToFile(const QString& fileName) const {
  // Built in memory and written whole: a reprint must never find half a slip.
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  // Fixes how Qt encodes texts, rectangles and images, whichever Qt the program is built with. The
  // loader must set the same number.
  s.setVersion(QDataStream::Qt_6_0);
  s << kPreparedMagic << kPreparedVersion << printerName << jobTitle << quint32(pages.size());
  for (const auto& page : pages) {
    s << page.width << page.height << quint32(page.items.size());
    for (const auto& item : page.items) {
      s << quint8(item.kind) << item.rect;
      WriteFrame(s, item.frame);
      // A list is stored as its count followed by its texts, the form TextList takes apart by
      // hand.
      s << item.lines << item.sourceLines;
      WriteFont(s, item.font);
      s << quint8(item.hAlign) << quint8(item.vAlign) << item.lineHeight << item.gapX << item.gapY;
      // The flag spares items without a picture an image record, and lets the loader treat a null
      // image after a true flag as damage.
      s << !item.image.isNull();
      if (!item.image.isNull()) s << item.image;
    }
  }
  s << kPreparedMagic;
  // Tested before the target is touched, so a failed encoding does not replace an existing file.
  if (s.status() != QDataStream::Ok)
    throw Exception(QStringLiteral("Cannot write the file %1: the report could not be put into bytes").arg(fileName));
  WriteFileWhole(fileName, bytes);
}

// Reads in three stages: signature and version, then the pages with their items, then the closing
// signature. Failures inside the pages are only noted in the reader and thrown after the loops, so
// no partly read report is ever returned.
PreparedReport PreparedReport::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open the file %1: %2").arg(fileName, file.errorString()));
  const QString damaged = QStringLiteral("The file %1 is not a prepared report or is damaged").arg(fileName);
  QDataStream s(&file);
  s.setVersion(QDataStream::Qt_6_0);
  Reader r(s);
  if (r.Read<quint32>() != kPreparedMagic || !r.ok()) throw Exception(damaged);
  // Compared before anything else is read, because the fields after it are only known for this
  // version.
  const quint16 version = r.Read<quint16>();
  if (version != kPreparedVersion)
    throw Exception(QStringLiteral("The prepared report %1 has version %2, which this program cannot read")
                        .arg(fileName)
                        .arg(version));
  PreparedReport out;
  out.printerName = r.Text();
  out.jobTitle = r.Text();
  const quint32 pageCount = r.Count(kMinPageBytes);
  if (!r.ok() || pageCount > kMaxPages) throw Exception(damaged);
  // The ok() in both loop conditions ends the work at the first bad value, instead of filling the
  // remaining pages with junk.
  for (quint32 pi = 0; pi < pageCount && r.ok(); ++pi) {
    PreparedPage& page = out.pages.emplace_back();
    // Read without Number's limit, as SanePage judges the size just below and gives a message of
    // its own.
    page.width = r.Read<double>();
    page.height = r.Read<double>();
    if (r.ok() && !report_detail::SanePage(page.width, page.height))
      r.Fail(QStringLiteral("The prepared report %1 has a page of %2 by %3 mm, larger than any printer takes or "
                            "not a size at all (page %4)")
                 .arg(fileName)
                 .arg(page.width)
                 .arg(page.height)
                 .arg(pi + 1));
    // The page size must be settled before the items, since each item's box is measured against
    // it.
    const quint32 itemCount = r.Count(kMinItemBytes);
    if (itemCount > kMaxItems) r.Fail();
    for (quint32 ii = 0; ii < itemCount && r.ok(); ++ii) {
      PreparedItem& item = page.items.emplace_back();
      // The number passed here, as for the alignments below, is the count of enumerators in the
      // type.
      item.kind = r.Enum<PreparedItem::Kind>(5);
      item.rect = r.Read<QRectF>();
      // Drawing an item costs what its box covers: one far off the page is no part of it.
      if (r.ok() && !NearPage(item.rect, page.width, page.height))
        r.Fail(QStringLiteral("The prepared report %1 has an item outside its page (page %2)").arg(fileName).arg(pi + 1));
      item.frame = r.Frame();
      item.lines = r.TextList();
      item.sourceLines = r.TextList();
      item.font = r.Font();
      item.hAlign = r.Enum<ReportHAlign>(3);
      item.vAlign = r.Enum<ReportVAlign>(3);
      item.lineHeight = r.Number();
      item.gapX = r.Number();
      item.gapY = r.Number();
      if (r.Read<bool>()) {
        item.image = r.Read<QImage>();
        if (item.image.isNull()) r.Fail();
      }
      // These two kinds are nothing but their image, so an item without one is refused here and
      // not left for the drawing code to meet.
      if ((item.kind == PreparedItem::Kind::Image || item.kind == PreparedItem::Kind::Barcode) && item.image.isNull())
        r.Fail();
    }
  }
  // A specific reason takes precedence over the general message, so it has to be thrown first.
  if (!r.Reason().isEmpty()) throw Exception(r.Reason());
  // The order matters: the closing signature is read only if all went well so far, the second ok()
  // covers that very read, and atEnd refuses extra bytes after it.
  if (!r.ok() || r.Read<quint32>() != kPreparedMagic || !r.ok() || !s.atEnd()) throw Exception(damaged);
  return out;
}

// ---- layout template ----

namespace {

// The names are indexed by the enumerator's value; a value beyond the table is written as the
// first name.
template <typename E, size_t N>
QString EnumName(E value, const char* const (&names)[N]) {
  return QString::fromLatin1(names[size_t(value) < N ? size_t(value) : 0]);
}

template <typename E, size_t N>
E EnumValue(const QJsonObject& o, const char* key, const char* const (&names)[N], E fallback) {
  // A missing key keeps the fallback, but a key that is present must match a name exactly,
  // including case. A value that is not a string reads as empty text, matches nothing and throws.
  // LoadLayout adds the file name to the message.
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallback;
  for (size_t i = 0; i < N; ++i)
    if (v.toString() == QLatin1String(names[i])) return E(i);
  throw Exception(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(key), v.toString()));
}

// In these tables the position is the enumerator's value, so their order must follow the enums in
// Report.h. The words themselves are stored in layout files: renaming one makes existing files
// unreadable.
const char* const kBandTypes[] = {"ReportTitle", "PageHeader", "Header",     "MasterData",
                                  "Footer",      "Summary",    "PageFooter", "Child"};
const char* const kObjectKinds[] = {"Memo", "Picture", "Barcode", "Line", "Shape"};
const char* const kHAligns[] = {"Left", "Center", "Right"};
const char* const kVAligns[] = {"Top", "Center", "Bottom"};
const char* const kLineStyles[] = {"Solid", "Dash", "Dot"};
const char* const kStretches[] = {"None", "Grow", "Actual"};
const char* const kBarcodes[] = {"QRCode", "Code128", "Code39"};
const char* const kQrLevels[] = {"L", "M", "Q", "H"};
// The loader demands this text and the version below it before it looks at anything else.
constexpr auto kLayoutFormat = "QueltoReportLayout";
constexpr int kLayoutVersion = 1;

QJsonObject FrameJson(const ReportFrame& f) {
  return {{"sides", int(f.sides)}, {"style", EnumName(f.style, kLineStyles)}, {"width", f.widthMm}};
}

ReportFrame FrameFrom(const QJsonObject& o) {
  ReportFrame f;
  // Unknown bits are dropped here, not refused as in the prepared file: 19 (16 + 2 + 1) becomes 3,
  // left and top. An absent frame arrives as an empty object and yields the defaults.
  f.sides = unsigned(o.value("sides").toInt(0)) & FrameAll;
  f.style = EnumValue(o, "style", kLineStyles, f.style);
  f.widthMm = o.value("width").toDouble(f.widthMm);
  // Written as a negated range so that a NaN, for which every comparison is false, would be
  // refused too.
  if (!(f.widthMm >= 0 && f.widthMm <= 100)) throw Exception(QStringLiteral("a frame is %1 mm wide").arg(f.widthMm));
  return f;
}

// Every property is written whatever the object's kind, under the keys that ObjectFrom reads; a
// new property has to be added to both.
QJsonObject ObjectJson(const ReportObject& o) {
  QJsonObject j{{"name", o.name},
                {"kind", EnumName(o.kind, kObjectKinds)},
                {"left", o.left},
                {"top", o.top},
                {"width", o.width},
                {"height", o.height},
                {"visible", o.visible},
                {"frame", FrameJson(o.frame)},
                {"text", o.text},
                {"oneBlankLine", o.oneBlankLine},
                {"font", QJsonObject{{"family", o.font.family},
                                     {"size", o.font.pointSize},
                                     {"bold", o.font.bold},
                                     {"italic", o.font.italic},
                                     {"underline", o.font.underline}}},
                {"hAlign", EnumName(o.hAlign, kHAligns)},
                {"vAlign", EnumName(o.vAlign, kVAligns)},
                {"wordWrap", o.wordWrap},
                {"allowExpressions", o.allowExpressions},
                {"stretch", EnumName(o.stretch, kStretches)},
                {"autoWidth", o.autoWidth},
                {"gapX", o.gapX},
                {"gapY", o.gapY},
                {"shiftWithGrowth", o.shiftWithGrowth},
                {"keepAspect", o.keepAspect},
                {"centerPicture", o.centerPicture},
                {"barcodeType", EnumName(o.barcodeType, kBarcodes)},
                {"moduleMm", o.moduleMm},
                {"quietZone", o.quietZone},
                {"qrLevel", EnumName(o.qrLevel, kQrLevels)},
                {"showText", o.showText}};
  // The picture travels inside the JSON as base64 of a PNG. The key is left out when there is no
  // picture, and ObjectFrom takes its mere presence to mean that one must decode.
  if (!o.picture.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    o.picture.save(&buffer, "PNG");
    j.insert("picture", QString::fromLatin1(png.toBase64()));
  }
  return j;
}

// `o` comes in freshly made, and most missing keys keep the defaults it already holds. `page` must
// be read and checked beforehand, because the limits at the end are taken from it.
void ObjectFrom(const QJsonObject& j, ReportObject& o, const ReportPage& page) {
  o.name = j.value("name").toString();
  o.kind = EnumValue(j, "kind", kObjectKinds, o.kind);
  o.left = j.value("left").toDouble(o.left);
  o.top = j.value("top").toDouble(o.top);
  o.width = j.value("width").toDouble(o.width);
  o.height = j.value("height").toDouble(o.height);
  o.visible = j.value("visible").toBool(o.visible);
  o.frame = FrameFrom(j.value("frame").toObject());
  o.text = j.value("text").toString();
  // The mark has a meaning only beside an empty text, so it is dropped when the file gives both.
  o.oneBlankLine = o.text.isEmpty() && j.value("oneBlankLine").toBool(false);
  const QJsonObject font = j.value("font").toObject();
  o.font.family = font.value("family").toString(o.font.family);
  o.font.pointSize = font.value("size").toDouble(o.font.pointSize);
  o.font.bold = font.value("bold").toBool(false);
  o.font.italic = font.value("italic").toBool(false);
  o.font.underline = font.value("underline").toBool(false);
  o.hAlign = EnumValue(j, "hAlign", kHAligns, o.hAlign);
  o.vAlign = EnumValue(j, "vAlign", kVAligns, o.vAlign);
  o.wordWrap = j.value("wordWrap").toBool(o.wordWrap);
  o.allowExpressions = j.value("allowExpressions").toBool(o.allowExpressions);
  o.stretch = EnumValue(j, "stretch", kStretches, o.stretch);
  o.autoWidth = j.value("autoWidth").toBool(o.autoWidth);
  o.gapX = j.value("gapX").toDouble(o.gapX);
  o.gapY = j.value("gapY").toDouble(o.gapY);
  o.shiftWithGrowth = j.value("shiftWithGrowth").toBool(o.shiftWithGrowth);
  o.keepAspect = j.value("keepAspect").toBool(o.keepAspect);
  o.centerPicture = j.value("centerPicture").toBool(o.centerPicture);
  o.barcodeType = EnumValue(j, "barcodeType", kBarcodes, o.barcodeType);
  o.moduleMm = j.value("moduleMm").toDouble(o.moduleMm);
  o.quietZone = j.value("quietZone").toInt(o.quietZone);
  o.qrLevel = EnumValue(j, "qrLevel", kQrLevels, o.qrLevel);
  o.showText = j.value("showText").toBool(o.showText);
  if (j.contains("picture")) {
    // Undecodable base64 or image data both end as a null image, which the next test turns into an
    // error.
    o.picture = QImage::fromData(QByteArray::fromBase64(j.value("picture").toString().toLatin1()), "PNG");
    if (o.picture.isNull())
      throw Exception(QStringLiteral("the picture of %1 is damaged").arg(o.name));
  }
  // Only builds the exception; the checks below throw it.
  const auto outOfRange = [&] {
    return Exception(QStringLiteral("the object %1 has a size out of range").arg(o.name));
  };
  // A line may run up or left; every other box has a size.
  if (o.kind != ReportObjectKind::Line && (!(o.width >= 0) || !(o.height >= 0))) throw outOfRange();
  // The position is relative to the band, yet it is measured against the whole page, so this is a
  // coarse limit and not a test that the object fits its band.
  if (!NearPage(QRectF(o.left, o.top, o.width, o.height), page.width, page.height))
    throw Exception(QStringLiteral("the object %1 lies outside its page").arg(o.name));
  // What the drawing of the object takes grows with these: a font, a bar code's module and its margin
  // no larger than a page could use.
  if (!(o.gapX >= 0 && o.gapX <= page.width) || !(o.gapY >= 0 && o.gapY <= page.height) ||
      !(o.font.pointSize >= 0 && o.font.pointSize <= 1000) || !(o.moduleMm > 0 && o.moduleMm <= 10) ||
      o.quietZone < 0 || o.quietZone > 100)
    throw outOfRange();
}

}  // namespace

// Stores the design only: data sources and variables are not part of the file and have to be set
// by the program.
void Report::SaveLayout(const QString& fileName) const {
  QJsonArray bandArray;
  // Bands and objects go into arrays, which keep the design order; loading adds them back in that
  // order.
  for (const auto& b : bands) {
    QJsonArray objectArray;
    for (const auto& o : b.objects) objectArray.append(ObjectJson(o));
    bandArray.append(QJsonObject{{"name", b.name},
                                 {"type", EnumName(b.type, kBandTypes)},
                                 {"height", b.height},
                                 {"visible", b.visible},
                                 {"stretch", b.stretch},
                                 {"child", b.child},
                                 {"printChildIfInvisible", b.printChildIfInvisible},
                                 {"printWhen", b.printWhen},
                                 {"frame", FrameJson(b.frame)},
                                 {"dataSource", b.dataSource},
                                 {"header", b.header},
                                 {"footer", b.footer},
                                 {"reprintHeaderOnNewPage", b.reprintHeaderOnNewPage},
                                 {"printIfDetailEmpty", b.printIfDetailEmpty},
                                 {"objects", objectArray}});
  }
  const QJsonObject pageJson{{"width", page.width},
                             {"height", page.height},
                             {"leftMargin", page.leftMargin},
                             {"topMargin", page.topMargin},
                             {"rightMargin", page.rightMargin},
                             {"bottomMargin", page.bottomMargin},
                             {"continuous", page.continuous},
                             {"frame", FrameJson(page.frame)},
                             {"pageHeaderOnFirstPage", page.pageHeaderOnFirstPage},
                             {"pageFooterOnLastPage", page.pageFooterOnLastPage},
                             {"printIfEmpty", page.printIfEmpty}};
  const QJsonObject root{{"format", kLayoutFormat},    {"version", kLayoutVersion}, {"name", name},
                         {"printerName", printerName}, {"jobTitle", jobTitle},      {"page", pageJson},
                         {"bands", bandArray}};
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves the
  // earlier layout file intact.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
  // The result need not be tested here: a failed write makes commit return false.
  file.write(QJsonDocument(root).toJson());
  if (!file.commit()) throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

void Report::LoadLayout(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open the file %1: %2").arg(fileName, file.errorString()));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // Text that is not JSON, or whose top level is no object, gives an empty object here and is
  // refused by the next test.
  const QJsonObject root = doc.object();
  if (error.error != QJsonParseError::NoError || root.value("format").toString() != QLatin1String(kLayoutFormat))
    throw Exception(QStringLiteral("The file %1 is not a report layout").arg(fileName));
  // A missing version reads as 0 and is refused like a wrong one.
  if (root.value("version").toInt() != kLayoutVersion)
    throw Exception(QStringLiteral("The report layout %1 has a version this program cannot read").arg(fileName));

  // Built aside, so a bad file leaves the current layout as it was.
  Report loaded;
  // The helpers throw short messages without the file's name; the handler below wraps them into
  // one that has it.
  try {
    loaded.name = root.value("name").toString();
    loaded.printerName = root.value("printerName").toString();
    loaded.jobTitle = root.value("jobTitle").toString();
    const QJsonObject p = root.value("page").toObject();
    ReportPage& pg = loaded.page;
    pg.width = p.value("width").toDouble(pg.width);
    pg.height = p.value("height").toDouble(pg.height);
    pg.leftMargin = p.value("leftMargin").toDouble(pg.leftMargin);
    pg.topMargin = p.value("topMargin").toDouble(pg.topMargin);
    pg.rightMargin = p.value("rightMargin").toDouble(pg.rightMargin);
    pg.bottomMargin = p.value("bottomMargin").toDouble(pg.bottomMargin);
    pg.continuous = p.value("continuous").toBool(pg.continuous);
    pg.frame = FrameFrom(p.value("frame").toObject());
    pg.pageHeaderOnFirstPage = p.value("pageHeaderOnFirstPage").toBool(pg.pageHeaderOnFirstPage);
    pg.pageFooterOnLastPage = p.value("pageFooterOnLastPage").toBool(pg.pageFooterOnLastPage);
    pg.printIfEmpty = p.value("printIfEmpty").toBool(pg.printIfEmpty);
    // Comes before the bands, whose objects are measured against this page.
    if (!report_detail::SanePage(pg.width, pg.height))
      throw Exception(QStringLiteral("its page of %1 by %2 mm is larger than any printer takes, or no size at all")
                          .arg(pg.width)
                          .arg(pg.height));
    // Margins must leave a strictly positive area: on a page 210 wide, 100 + 100 passes, while 105
    // + 105 is refused.
    const double margins[] = {pg.leftMargin, pg.topMargin, pg.rightMargin, pg.bottomMargin};
    if (!std::all_of(std::begin(margins), std::end(margins), [](double m) { return m >= 0 && std::isfinite(m); }) ||
        pg.leftMargin + pg.rightMargin >= pg.width || pg.topMargin + pg.bottomMargin >= pg.height)
      throw Exception(QStringLiteral("its margins leave no room on its page of %1 by %2 mm").arg(pg.width).arg(pg.height));
    for (const QJsonValue& bv : root.value("bands").toArray()) {
      const QJsonObject bj = bv.toObject();
      // No parent is passed to AddBand, since the chain is restored from the stored `child` name
      // further down. A name is enough there, so a band may refer to one that comes later in the
      // file.
      ReportBand& b =
          loaded.AddBand(bj.value("name").toString(), EnumValue(bj, "type", kBandTypes, ReportBandType::Child),
                         bj.value("height").toDouble(10));
      b.visible = bj.value("visible").toBool(true);
      b.stretch = bj.value("stretch").toBool(true);
      b.child = bj.value("child").toString();
      b.printChildIfInvisible = bj.value("printChildIfInvisible").toBool(false);
      b.printWhen = bj.value("printWhen").toString();
      b.frame = FrameFrom(bj.value("frame").toObject());
      b.dataSource = bj.value("dataSource").toString();
      b.header = bj.value("header").toString();
      b.footer = bj.value("footer").toString();
      b.reprintHeaderOnNewPage = bj.value("reprintHeaderOnNewPage").toBool(true);
      b.printIfDetailEmpty = bj.value("printIfDetailEmpty").toBool(false);
      if (!(b.height >= 0 && b.height <= report_detail::kMaxPageMm))
        throw Exception(QStringLiteral("the band %1 has a height out of range").arg(b.name));
      // The object is created in its band first and filled in place. If ObjectFrom throws, the
      // half-filled object vanishes with `loaded`.
      for (const QJsonValue& ov : bj.value("objects").toArray()) ObjectFrom(ov.toObject(), b.objects.emplace_back(), pg);
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("The report layout %1 is not used: %2").arg(fileName, e.Message()));
  }
  // Reached only when the whole file was accepted. The members are taken over one by one, not by
  // assigning the report, so the data sources and variables already set on this report stay.
  name = loaded.name;
  printerName = loaded.printerName;
  jobTitle = loaded.jobTitle;
  page = loaded.page;
  bands = std::move(loaded.bands);
}

}  // namespace platform
