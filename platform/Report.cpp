/*
 * Turns a report of bands and objects into finished pages of positioned items, in millimetres. The
 * first part builds and searches the report and reads its data sources; the engine then makes one
 * run over it. In a run, bands are laid out at the end of the current page's item list, relative
 * to their own corner, checked against the room left, and only then moved into place. Fields in
 * square brackets are filled in during layout, so the data sources must stand on the right row at
 * that moment. Prepare does a second run when a text asked for the total number of pages.
 */
#include "platform/Report.h"

#include <QtCore/QVarLengthArray>
#include <QtGui/QImageReader>
#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/Exception.h"
#include "platform/ReportInternal.h"

namespace platform {

// ---- objects and bands ----

QStringList ReportObject::Lines() const {
  // An empty text is ambiguous: it can mean no lines or one blank line, and oneBlankLine tells
  // them apart. Two blank lines need no flag, as they are stored as a single line feed.
  if (text.isEmpty()) return oneBlankLine ? QStringList{QString()} : QStringList();
  QString t = text;
  t.remove(QLatin1Char('\r'));
  return t.split(QLatin1Char('\n'));
}

void ReportObject::SetLines(const QStringList& lines) {
  // Lines are held as one text joined by line feeds, so a line that itself contains a line feed
  // comes back from Lines as several.
  text = lines.join(QLatin1Char('\n'));
  oneBlankLine = lines.size() == 1 && lines.first().isEmpty();
}

void ReportObject::AddLine(const QString& line) {
  // The first line replaces the empty text without a separator. Adding "" and then "x" sets the
  // flag, then stores a line feed followed by "x", which Lines gives back as two lines.
  if (text.isEmpty() && !oneBlankLine) {
    text = line;
    oneBlankLine = line.isEmpty();
  } else {
    text += QLatin1Char('\n') + line;
    oneBlankLine = false;
  }
}

bool ReportObject::LoadPicture(const QString& fileName) {
  QImageReader reader(fileName);
  // Applies the orientation stored in the image's metadata, so that a photo taken sideways is laid
  // out upright.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  // Assigned even when reading failed: the earlier picture is then replaced by a null image, which
  // the layout skips, and the result is false.
  picture = image;
  return !image.isNull();
}

static ReportObject& AddObject(ReportBand& band, const QString& name, ReportObjectKind kind, double left, double top,
                               double width, double height) {
  ReportObject& o = band.objects.emplace_back();
  o.name = name;
  o.kind = kind;
  o.left = left;
  o.top = top;
  o.width = width;
  o.height = height;
  return o;
}

ReportObject& ReportBand::AddMemo(const QString& name, double left, double top, double width, double height,
                                  const QString& text) {
  ReportObject& o = AddObject(*this, name, ReportObjectKind::Memo, left, top, width, height);
  o.text = text;
  return o;
}

ReportObject& ReportBand::AddPicture(const QString& name, double left, double top, double width, double height) {
  return AddObject(*this, name, ReportObjectKind::Picture, left, top, width, height);
}

ReportObject& ReportBand::AddBarcode(const QString& name, ReportBarcodeType type, double left, double top, double width,
                                     double height, const QString& text) {
  ReportObject& o = AddObject(*this, name, ReportObjectKind::Barcode, left, top, width, height);
  o.barcodeType = type;
  o.text = text;
  // Text under the bars is switched on for these two types only; a caller may change showText on
  // the returned object.
  o.showText = type == ReportBarcodeType::Code128 || type == ReportBarcodeType::Code39;
  return o;
}

ReportObject& ReportBand::AddLine(const QString& name, double x1, double y1, double x2, double y2) {
  // Width and height hold the signed distance to the end point, so a line drawn up or to the left
  // has negative values. Normalizing them would turn a rising line into a falling one.
  return AddObject(*this, name, ReportObjectKind::Line, x1, y1, x2 - x1, y2 - y1);
}

ReportObject& ReportBand::AddShape(const QString& name, double left, double top, double width, double height) {
  ReportObject& o = AddObject(*this, name, ReportObjectKind::Shape, left, top, width, height);
  o.frame.sides = FrameAll;
  return o;
}

// Names compare without case and the first match in band order wins. Null when there is none.
ReportObject* ReportBand::FindObject(const QString& objectName) {
  for (auto& o : objects)
    if (o.name.compare(objectName, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

QVariant ReportListDataSource::Value(const QString& field) const {
  if (fRows.empty()) return {};
  // Past the last row the position is held at that row, so a footer or summary printed after the
  // loop still reads the last record's values.
  const QVariantMap& row = fRows[std::min(fPos, fRows.size() - 1)];
  auto it = row.constFind(field);
  // The exact name is tried first because it is a direct lookup; only a miss costs the walk over
  // the whole row without regard to case.
  if (it != row.constEnd()) return it.value();
  for (auto i = row.constBegin(); i != row.constEnd(); ++i)
    if (i.key().compare(field, Qt::CaseInsensitive) == 0) return i.value();
  return {};
}

ReportTableDataSource::ReportTableDataSource(const QStringList& fields) : fFields(fields) {
  for (int i = 0; i < fields.size(); ++i) fColumns.insert(fields[i], i);
}

int ReportTableDataSource::ColumnOf(const QString& field) const {
  // The same two steps as for a list row, but giving a column number that the engine can keep and
  // reuse for all rows. -1 when no field matches.
  int column = fColumns.value(field, -1);
  for (int i = 0; column < 0 && i < fFields.size(); ++i)
    if (fFields[i].compare(field, Qt::CaseInsensitive) == 0) column = i;
  return column;
}

QVariant ReportTableDataSource::ValueAt(int column) const {
  const size_t rows = Rows();
  if (rows == 0 || column < 0 || column >= fFields.size()) return {};
  // Cells lie row after row in one flat list: with 3 fields, column 1 of row 2 is cell 2 * 3 + 1 =
  // 7. The row is held at the last one after the end, and a column of -1 has already been answered
  // with an invalid value.
  return fCells[std::min(fPos, rows - 1) * size_t(fFields.size()) + size_t(column)];
}

QVariant ReportTableDataSource::Value(const QString& field) const { return ValueAt(ColumnOf(field)); }

// ---- report ----

ReportBand& Report::AddBand(const QString& bandName, ReportBandType type, double height, const QString& parent) {
  // Both checks, for a name already taken and for a missing parent, throw before a band is added,
  // so a failed call leaves the report as it was. A parent must therefore be added before its
  // children.
  if (FindBand(bandName)) throw Exception(QStringLiteral("The report already has a band named %1").arg(bandName));
  ReportBand* parentBand = nullptr;
  if (!parent.isEmpty()) parentBand = &Band(parent);
  ReportBand& b = bands.emplace_back();
  b.name = bandName;
  b.type = type;
  b.height = height;
  // A band links to a single child by name. Adding another band with the same parent moves the
  // link to the new one; longer chains are made by naming the previous child as the parent.
  if (parentBand) parentBand->child = bandName;
  return b;
}

ReportBand* Report::FindBand(const QString& bandName) {
  for (auto& b : bands)
    if (b.name.compare(bandName, Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

const ReportBand* Report::FindBand(const QString& bandName) const {
  return const_cast<Report*>(this)->FindBand(bandName);
}

// Throws where FindBand gives null, for callers that cannot go on without the band.
ReportBand& Report::Band(const QString& bandName) {
  ReportBand* b = FindBand(bandName);
  if (!b) throw Exception(QStringLiteral("The report has no band named %1").arg(bandName));
  return *b;
}

ReportObject* Report::FindObject(const QString& objectName) {
  for (auto& b : bands)
    if (ReportObject* o = b.FindObject(objectName)) return o;
  return nullptr;
}

ReportObject& Report::Object(const QString& objectName) {
  ReportObject* o = FindObject(objectName);
  if (!o) throw Exception(QStringLiteral("The report has no object named %1").arg(objectName));
  return *o;
}

void Report::SetDataSource(const QString& sourceName, ReportDataSource* source) {
  // Setting a known name swaps the source but keeps its place in the list. The order matters: an
  // unqualified field that the master source does not answer is taken from the first other source
  // that has it.
  for (auto& s : fSources) {
    if (s.first.compare(sourceName, Qt::CaseInsensitive) == 0) {
      s.second = source;
      return;
    }
  }
  fSources.emplace_back(sourceName, source);
}

// ---- layout ----

namespace {

// Slack in millimetres for comparing sums of doubles, so that edges meant to touch are not taken
// as overlapping, nor a band that exactly fills the page as too tall.
constexpr double kEps = 1e-6;

// An object laid out in its band; its primitives are the band's items first..end.
struct LaidObject {
  const ReportObject* o;
  QRectF box;  // after growth, before shifting
  double growth = 0;
  double shift = 0;
  // Positions rather than pointers, since the item list may move in memory as later objects are
  // added.
  size_t first = 0, end = 0;
};

}  // namespace

// One layout run over a report. It keeps pointers to the report's bands, objects and sources in
// its caches, so the report must not be changed while it runs, and it serves for one run only
// because the result is moved out at the end.
class ReportEngine {
public:
  ReportEngine(const Report& report, int totalPages) : fR(report), fTotalPages(totalPages) {}

  PreparedReport Run();
  // Meaningful after Run: true when a looked-up name reached TotalPages.
  bool UsesTotalPages() const { return fUsesTotalPages; }

private:
  // Accepts the empty name of an unset link, so header, footer and child links can be passed
  // without a check.
  const ReportBand* Find(const QString& name) const { return name.isEmpty() ? nullptr : fR.FindBand(name); }
  // The band's child, found by name once per run: a band of every record asks for it each time.
  const ReportBand* ChildOf(const ReportBand& band);
  const ReportBand* FirstOfType(ReportBandType type) const;
  ReportDataSource* Source(const QString& name) const;
  void CheckChains() const;

  double PrintableHeight() const { return fR.page.height - fR.page.topMargin - fR.page.bottomMargin; }
  double Available() const;
  void StartPage(bool withHeader);
  void EndPage(bool last);
  void ShowBand(const ReportBand& band, bool allowBreak = true);
  // Moves the items of a band laid out from `first` on the page to where the page has got to.
  void Place(size_t first, double height);
  // Lays the band out at the end of `items`, relative to the band's top left corner; returns its height.
  // The page's own list takes them, so that no item is made twice nor moved from a list of the band's.
  double LayoutBand(const ReportBand& band, std::vector<PreparedItem>& items);
  void LayoutMemo(const ReportObject& o, QRectF& box, std::vector<PreparedItem>& out);
  void LayoutBarcode(const ReportObject& o, QRectF& box, std::vector<PreparedItem>& out);
  struct Template {
    QStringList literals;  // one more than names: the text around each [name]
    QStringList names;
    // Each literal cut at its line breaks (returns dropped), for a memo whose fields bring lists of lines.
    std::vector<QStringList> literalLines;
    // Each name's column in the master source `columnsOf` (-1: looked up by name), found once per source.
    mutable std::vector<int> columns;
    mutable const ReportDataSource* columnsOf = nullptr;
  };
  int MasterColumn(const QString& name) const;
  // The value of the band's printWhen field, its master column found once per source.
  QVariant PrintWhen(const ReportBand& band);
  const Template& TemplateOf(const QString& text);
  QString Expand(const QString& text);
  QString Expand(const Template& t);
  QVariant FieldValue(const Template& t, qsizetype i);
  using Values = QVarLengthArray<QVariant, 4>;
  Values ValuesOf(const Template& t);
  QString Joined(const Template& t, const Values& values);
  QStringList ExpandLines(const Template& t);
  QStringList SplitLines(const QString& text);
  QVariant Lookup(const QString& name);

  const Report& fR;
  // Zero in the first run, when the number is not known yet.
  int fTotalPages;
  bool fUsesTotalPages = false;
  PreparedReport fOut;
  double fY = 0;        // mm below the top margin on the current page
  double fBodyTop = 0;  // where the current page's body starts (below the page header)
  double fFooterReserve = 0;
  int fPageNo = 0;
  const ReportBand* fMaster = nullptr;  // the data band being fed, for header reprints and fields
  // Stays set after the band's rows are done, so that the footer and the summary still find its
  // fields first.
  ReportDataSource* fMasterSource = nullptr;
  report_detail::TextMeasures fMeasures;
  // Scratch of LayoutBand, kept between bands.
  std::vector<LaidObject> fLaid;
  std::vector<PreparedItem> fScratch;
  // The templates of the report's texts (as many as its objects); a node-based map, as each memo holds on
  // to its own.
  std::unordered_map<QString, Template> fTemplates;
  // Each memo's fields and font measure, found on its first layout.
  struct MemoPlan {
    const Template* tpl = nullptr;
    QStringList lines;  // a memo without fields: its lines, cut once
    report_detail::TextMeasure* measure = nullptr;
  };
  std::unordered_map<const ReportObject*, MemoPlan> fMemoPlans;
  std::unordered_map<const ReportBand*, const ReportBand*> fChildren;
  std::unordered_map<const ReportBand*, std::pair<const ReportDataSource*, int>> fPrintWhenColumns;
  QHash<QString, QStringList> fSplit;
  std::vector<size_t> fOrder;
};

const ReportBand* ReportEngine::FirstOfType(ReportBandType type) const {
  for (const auto& b : fR.bands)
    if (b.type == type) return &b;
  return nullptr;
}

const ReportBand* ReportEngine::ChildOf(const ReportBand& band) {
  if (band.child.isEmpty()) return nullptr;
  auto it = fChildren.find(&band);
  if (it == fChildren.end()) it = fChildren.emplace(&band, Find(band.child)).first;
  return it->second;
}

ReportDataSource* ReportEngine::Source(const QString& name) const {
  for (const auto& s : fR.fSources)
    if (s.first.compare(name, Qt::CaseInsensitive) == 0) return s.second;
  return nullptr;
}

// Must run before any layout: ShowBand follows child links by calling itself and has no check of
// its own, so a loop such as A to B to A would not end. A link to a missing band is reported here
// too.
void ReportEngine::CheckChains() const {
  for (const auto& b : fR.bands) {
    std::set<const ReportBand*> seen{&b};
    for (const ReportBand* c = Find(b.child); c; c = Find(c->child)) {
      if (!seen.insert(c).second) throw Exception(QStringLiteral("The report's band chain at %1 loops").arg(b.name));
    }
    if (!b.child.isEmpty() && !Find(b.child))
      throw Exception(QStringLiteral("The report's band %1 names a missing child band %2").arg(b.name, b.child));
  }
}

double ReportEngine::Available() const {
  if (fR.page.continuous) return 1e12;
  // The footer's height is taken off for all pages of the run, including a last page that will not
  // print it.
  return PrintableHeight() - fFooterReserve;
}

void ReportEngine::StartPage(bool withHeader) {
  // A page holds about what the one before it held.
  const size_t items = fOut.pages.empty() ? 0 : fOut.pages.back().items.size();
  PreparedPage& p = fOut.pages.emplace_back();
  p.items.reserve(items);
  p.width = fR.page.width;
  p.height = fR.page.height;
  ++fPageNo;
  fY = 0;
  if (withHeader) {
    // Headers are shown with breaking off. A header too tall for the page would otherwise end it
    // and start another, which would show the header again.
    if (const ReportBand* ph = FirstOfType(ReportBandType::PageHeader)) ShowBand(*ph, false);
  }
  // Only set while a data band's rows are being printed, so column headers are repeated just on
  // pages opened in the middle of the data.
  if (fMaster && fMaster->reprintHeaderOnNewPage) {
    if (const ReportBand* h = Find(fMaster->header)) ShowBand(*h, false);
  }
  fBodyTop = fY;
}

void ReportEngine::EndPage(bool last) {
  PreparedPage& p = fOut.pages.back();
  const ReportBand* pf = FirstOfType(ReportBandType::PageFooter);
  bool printFooter = pf && pf->visible && (!last || fR.page.pageFooterOnLastPage);
  const size_t first = p.items.size();
  const double footerHeight = printFooter ? LayoutBand(*pf, p.items) : 0;
  // A continuous page gets its length from its content: margins of 3 and 5, a body of 80 and a
  // footer of 6 give 94 mm. It is set before the page frame below, which uses it.
  if (fR.page.continuous) p.height = fR.page.topMargin + fY + footerHeight + fR.page.bottomMargin;
  if (printFooter) {
    // On a fixed page the footer sits at the bottom whatever the body's length: with 277 mm
    // printable and a footer of 12 it starts at 265. On a continuous page it follows the body
    // directly.
    fY = fR.page.continuous ? fY : PrintableHeight() - footerHeight;
    Place(first, footerHeight);
    if (const ReportBand* c = Find(pf->child)) ShowBand(*c, false);
  }
  if (fR.page.frame.sides) {
    PreparedItem f;
    f.kind = PreparedItem::Kind::Frame;
    f.frame = fR.page.frame;
    f.rect = QRectF(fR.page.leftMargin, fR.page.topMargin, fR.page.width - fR.page.leftMargin - fR.page.rightMargin,
                    p.height - fR.page.topMargin - fR.page.bottomMargin);
    p.items.push_back(f);
  }
}

void ReportEngine::Place(size_t first, double height) {
  std::vector<PreparedItem>& items = fOut.pages.back().items;
  // Turns band coordinates into page coordinates. With left and top margins of 10 and fY at 40, an
  // item at (5, 2) goes to (15, 52). It must run once for a laid-out band, before anything else is
  // added to the page, as it moves all items from `first` to the end.
  const QPointF offset(fR.page.leftMargin, fR.page.topMargin + fY);
  for (size_t i = first; i < items.size(); ++i) items[i].rect.translate(offset);
  fY += height;
}

void ReportEngine::ShowBand(const ReportBand& band, bool allowBreak) {
  // A printWhen name that nothing answers gives an invalid value, which counts as false, so the
  // band is not printed.
  if (band.visible && (band.printWhen.isEmpty() || PrintWhen(band).toBool())) {
    std::vector<PreparedItem>* items = &fOut.pages.back().items;
    size_t first = items->size();
    double height = LayoutBand(band, *items);
    // The height is known only after layout, so the band is laid out first and taken back if it
    // does not fit. A band already at the top of the body stays even when too tall: moving it
    // would leave a page without a body.
    if (allowBreak && !fR.page.continuous && fY + height > Available() + kEps && fY > fBodyTop + kEps) {
      // The items must go before EndPage, which adds the footer to this same list.
      items->erase(items->begin() + qsizetype(first), items->end());
      EndPage(false);
      StartPage(true);
      // StartPage added a page, so the old list pointer may be stale and the band's first item has
      // a new index. The band is not tested again after this, so it causes at most one break.
      items = &fOut.pages.back().items;
      first = items->size();
      height = LayoutBand(band, *items);  // page numbers may have changed
    }
    Place(first, height);
  } else if (!band.printChildIfInvisible) {
    // A hidden band ends the chain here, and its children are not shown either, unless
    // printChildIfInvisible is set.
    return;
  }
  // The child is tested for room by itself, so a break may fall between a band and its child.
  if (const ReportBand* c = ChildOf(band)) ShowBand(*c, allowBreak);
}

PreparedReport ReportEngine::Run() {
  CheckChains();
  const ReportPage& pg = fR.page;
  if (pg.width <= 0 || pg.height <= 0 || pg.width - pg.leftMargin - pg.rightMargin <= 0 ||
      (!pg.continuous && PrintableHeight() <= 0))
    throw Exception(QStringLiteral("The report's page size leaves no room to print"));
  fOut.printerName = fR.printerName;
  fOut.jobTitle = fR.jobTitle;
  // Rewinds the sources so that a second run reads the same rows as the first. An unset source is
  // passed over here and fails only if a data band names it.
  for (const auto& s : fR.fSources)
    if (s.second) s.second->First();

  if (const ReportBand* pf = FirstOfType(ReportBandType::PageFooter); pf && pf->visible && !pg.continuous) {
    // Laid out once just for its height, before the first page exists; the items are thrown away
    // and made anew at the end of each page.
    fFooterReserve = LayoutBand(*pf, fScratch);
    fScratch.clear();
  }

  StartPage(false);
  for (const auto& b : fR.bands)
    if (b.type == ReportBandType::ReportTitle) ShowBand(b);
  // On the first page the header comes below the title. If the title already ran onto another
  // page, StartPage has printed the header there, and printing it again would double it.
  if (pg.pageHeaderOnFirstPage && fPageNo == 1)
    if (const ReportBand* ph = FirstOfType(ReportBandType::PageHeader)) ShowBand(*ph, false);
  fBodyTop = fY;

  bool anyData = false, anyMaster = false;
  for (const auto& b : fR.bands) {
    if (b.type != ReportBandType::MasterData) continue;
    anyMaster = true;
    ReportDataSource* src = nullptr;
    if (!b.dataSource.isEmpty()) {
      src = Source(b.dataSource);
      if (!src)
        throw Exception(QStringLiteral("The report's data source %1 of band %2 is not set").arg(b.dataSource, b.name));
      src->First();
    }
    // A data band without a source counts as having one row and is printed once.
    bool hasRows = src ? !src->Eof() : true;
    anyData = anyData || hasRows;
    const ReportBand* header = Find(b.header);
    const ReportBand* footer = Find(b.footer);
    if (header && (hasRows || b.printIfDetailEmpty)) ShowBand(*header);
    // Set after the header is shown, so that a page break caused by the header itself does not
    // print it twice.
    fMaster = &b;
    fMasterSource = src;
    if (!src) {
      ShowBand(b);
    } else {
      for (qint64 guard = 0; !src->Eof(); src->Next()) {
        // Stops a source whose Eof never turns true, which would otherwise fill memory with pages.
        if (++guard > 10'000'000)
          throw Exception(QStringLiteral("The report's data source %1 never ends").arg(b.dataSource));
        ShowBand(b);
      }
    }
    // Cleared before the footer, so a page opened just for the footer does not repeat the column
    // header.
    fMaster = nullptr;
    if (footer && (hasRows || b.printIfDetailEmpty)) ShowBand(*footer);
  }
  // Data bands without a single row give a result with no pages at all, dropping the title already
  // laid out, unless printIfEmpty is set.
  if (anyMaster && !anyData && !pg.printIfEmpty) {
    fOut.pages.clear();
    return std::move(fOut);
  }
  for (const auto& b : fR.bands)
    if (b.type == ReportBandType::Summary) ShowBand(b);
  EndPage(true);
  return std::move(fOut);
}

// ---- expressions ----

QVariant ReportEngine::Lookup(const QString& rawName) {
  QString name = rawName.trimmed();
  // Variables come first, so one named like a field, or like Page, hides it. After them come a
  // named source, the master source, the other sources in order, and last the built-in page
  // numbers.
  if (auto it = fR.fVariables.find(name); it != fR.fVariables.end()) return it->second;
  for (const auto& v : fR.fVariables)
    if (v.first.compare(name, Qt::CaseInsensitive) == 0) return v.second;
  // Source."Field" or Source.Field names the source.
  int dot = name.indexOf(QLatin1Char('.'));
  if (dot > 0) {
    // A name whose part before the dot is no known source is not refused: it goes on as a whole to
    // the steps below. Once the source is found its answer is final, even if invalid.
    if (ReportDataSource* s = Source(name.left(dot).trimmed())) {
      QString field = name.mid(dot + 1).trimmed();
      if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
      return s->Value(field);
    }
  }
  if (fMasterSource) {
    QVariant v = fMasterSource->Value(name);
    if (v.isValid()) return v;
  }
  for (const auto& s : fR.fSources) {
    if (!s.second || s.second == fMasterSource) continue;
    QVariant v = s.second->Value(name);
    if (v.isValid()) return v;
  }
  if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) return fPageNo;
  if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
    fUsesTotalPages = true;
    // In the first run the current page number stands in, so the text has a plausible width; the
    // flag makes Prepare lay the report out again with the real count.
    return fTotalPages > 0 ? fTotalPages : fPageNo;
  }
  return {};
}

const ReportEngine::Template& ReportEngine::TemplateOf(const QString& text) {
  // Parsed once per distinct text. "Sum: [Total] EUR" gives the literals "Sum: " and " EUR" and
  // the name "Total".
  if (auto it = fTemplates.find(text); it != fTemplates.end()) return it->second;
  // [Name] with no brackets or line break inside.
  Template t;
  const qsizetype n = text.size();
  qsizetype last = 0;
  for (qsizetype open = text.indexOf(QLatin1Char('[')); open >= 0;) {
    qsizetype close = open + 1;
    while (close < n) {
      const QChar c = text.at(close);
      if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\n')) break;
      ++close;
    }
    if (close < n && close > open + 1 && text.at(close) == QLatin1Char(']')) {
      t.literals << text.mid(last, open - last);
      t.names << text.mid(open + 1, close - open - 1);
      last = close + 1;
      open = text.indexOf(QLatin1Char('['), last);
    } else {
      // Not a field, as with "[]" or an unclosed bracket: the search goes on one character later
      // and the text stays in the literal. In "[[A]" the first bracket is kept as text and A is
      // the field.
      open = text.indexOf(QLatin1Char('['), open + 1);
    }
  }
  // Added even when empty, which keeps literals one longer than names; the joining code reads the
  // literal after each name without a check.
  t.literals << text.mid(last);
  for (QString literal : std::as_const(t.literals)) t.literalLines.push_back(literal.remove(QLatin1Char('\r')).split(QLatin1Char('\n')));
  return fTemplates.emplace(text, std::move(t)).first->second;
}

QString ReportEngine::Expand(const QString& text) {
  if (!text.contains(QLatin1Char('['))) return text;
  const Template& t = TemplateOf(text);
  return t.names.isEmpty() ? text : Expand(t);
}

// The master source's column of a name that nothing before it in Lookup's order would answer (no variable
// of that name, no "Source.Field"); -1 otherwise.
int ReportEngine::MasterColumn(const QString& rawName) const {
  const QString name = rawName.trimmed();
  // A name with a dot may address another source, so it is left to the full lookup.
  if (!fMasterSource || name.contains(QLatin1Char('.'))) return -1;
  for (const auto& v : fR.fVariables)
    if (v.first.compare(name, Qt::CaseInsensitive) == 0) return -1;
  return fMasterSource->ColumnOf(name);
}

namespace {
bool HasBreak(QStringView text) {
  // Returns count as breaks too: a text holding one must take the longer way that drops it.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
}

// A field's text: a list of texts stands for its lines.
QString TextOf(const QVariant& v) {
  return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char('\n')) : v.toString();
}
}  // namespace

QVariant ReportEngine::PrintWhen(const ReportBand& band) {
  if (fMasterSource) {
    auto it = fPrintWhenColumns.find(&band);
    // The column is kept together with the source it was found in. A band reached from two data
    // bands is looked up again when the source changes, as the same field may sit in another
    // column.
    if (it == fPrintWhenColumns.end() || it->second.first != fMasterSource)
      it = fPrintWhenColumns.insert_or_assign(&band, std::pair(fMasterSource, MasterColumn(band.printWhen))).first;
    if (it->second.second >= 0)
      if (QVariant v = fMasterSource->ValueAt(it->second.second); v.isValid()) return v;
  }
  return Lookup(band.printWhen);
}

// The value of the template's `i`-th name; invalid when nothing answers it.
QVariant ReportEngine::FieldValue(const Template& t, qsizetype i) {
  // Templates are shared by equal texts and outlive a data band, so their columns are found anew
  // when the master source differs from the one they were found in.
  if (fMasterSource && t.columnsOf != fMasterSource) {
    t.columns.resize(size_t(t.names.size()));
    for (qsizetype k = 0; k < t.names.size(); ++k) t.columns[size_t(k)] = MasterColumn(t.names[k]);
    t.columnsOf = fMasterSource;
  }
  QVariant v;
  if (fMasterSource && t.columnsOf == fMasterSource && t.columns[size_t(i)] >= 0)
    v = fMasterSource->ValueAt(t.columns[size_t(i)]);
  // Covers names without a column as well as a cell with an invalid value, so the result is the
  // same as if the columns were not remembered.
  if (!v.isValid()) v = Lookup(t.names[i]);
  return v;
}

// The template's values, in the order of its names.
ReportEngine::Values ReportEngine::ValuesOf(const Template& t) {
  Values values(t.names.size());
  for (qsizetype i = 0; i < t.names.size(); ++i) values[i] = FieldValue(t, i);
  return values;
}

QString ReportEngine::Joined(const Template& t, const Values& values) {
  // Unknown names stay as written, so bracketed text in data is not eaten.
  const auto text = [&](qsizetype i) {
    return values[i].isValid() ? TextOf(values[i]) : QLatin1Char('[') + t.names[i] + QLatin1Char(']');
  };
  if (t.names.size() == 1 && t.literals[0].isEmpty() && t.literals[1].isEmpty()) return text(0);
  QString out = t.literals[0];
  for (qsizetype i = 0; i < t.names.size(); ++i) {
    out += text(i);
    out += t.literals[i + 1];
  }
  return out;
}

QString ReportEngine::Expand(const Template& t) { return Joined(t, ValuesOf(t)); }

// The memo's lines with its fields filled: its text expanded and cut at its line breaks. A field that
// holds a list of lines (a column of a record's detail lines) adds them as they are, so that a long
// column is neither joined into one text nor cut up again.
QStringList ReportEngine::ExpandLines(const Template& t) {
  // A memo of one field: its one line, or its list of lines as they are (shared).
  if (t.names.size() == 1 && t.literals[0].isEmpty() && t.literals[1].isEmpty()) {
    const QVariant v = FieldValue(t, 0);
    if (v.typeId() == QMetaType::QStringList) {
      QStringList items = v.toStringList();
      // An empty list still gives one blank line, as the general way below does.
      if (items.isEmpty()) return QStringList{QString()};
      if (std::none_of(items.cbegin(), items.cend(), HasBreak)) return items;
    } else if (v.isValid()) {
      QString text = v.toString();
      if (!HasBreak(text)) return QStringList{std::move(text)};
    }
  }
  const Values values = ValuesOf(t);
  if (std::none_of(values.begin(), values.end(), [](const QVariant& v) { return v.typeId() == QMetaType::QStringList; })) {
    QString expanded = Joined(t, values);
    expanded.remove(QLatin1Char('\r'));
    return SplitLines(expanded);
  }
  qsizetype room = 0;
  for (const QStringList& literal : t.literalLines) room += literal.size();
  for (const QVariant& v : values) room += v.typeId() == QMetaType::QStringList ? v.toStringList().size() : 1;
  QStringList lines;
  lines.reserve(room);
  // Starts with one blank line, so that there is a last line to continue. For "A [L] B" with L
  // holding x and y, the lines become "A x" and "y B".
  lines.append(QString());
  // A text of one line continues the last line; each line after its first starts a new one.
  const auto append = [&lines](const QString& text) {
    // Assigning to a blank line shares the text instead of copying its characters.
    if (lines.last().isEmpty()) lines.last() = text;
    else lines.last() += text;
  };
  const auto addLines = [&](const QStringList& parts) {
    for (qsizetype k = 0; k < parts.size(); ++k) {
      if (k > 0) lines.append(parts[k]);
      else append(parts[0]);
    }
  };
  const auto addText = [&](const QString& text) {
    if (!HasBreak(text)) return append(text);
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    addLines(clean.split(QLatin1Char('\n')));
  };
  for (qsizetype i = 0;; ++i) {
    addLines(t.literalLines[size_t(i)]);
    if (i == t.names.size()) break;
    const QVariant& v = values[i];
    if (!v.isValid()) {
      addText(QLatin1Char('[') + t.names[i] + QLatin1Char(']'));
    } else if (v.typeId() != QMetaType::QStringList) {
      addText(v.toString());
    } else {
      const QStringList items = v.toStringList();
      for (qsizetype k = 0; k < items.size(); ++k) {
        // Items after the first open a new line, which addText then fills; an item with breaks of
        // its own opens more.
        if (k > 0) lines.append(QString());
        addText(items[k]);
      }
    }
  }
  return lines;
}

QStringList ReportEngine::SplitLines(const QString& text) {
  if (!text.contains(QLatin1Char('\n'))) return QStringList{text};
  // Memos of many records bring the same texts again and again: each distinct one is split once.
  if (auto it = fSplit.constFind(text); it != fSplit.constEnd()) return it.value();
  // Bounds the memory used by a long report. Emptying it loses nothing but time, since callers get
  // lists of their own.
  if (fSplit.size() >= 20000) fSplit.clear();
  return fSplit.insert(text, text.split(QLatin1Char('\n'))).value();
}

// ---- objects ----

double ReportEngine::LayoutBand(const ReportBand& band, std::vector<PreparedItem>& items) {
  using Laid = LaidObject;
  double height = band.height;
  const size_t bandFirst = items.size();
  // The band's frame first, drawn under its objects; its height is known at the end.
  if (band.frame.sides) {
    PreparedItem& f = items.emplace_back();
    f.kind = PreparedItem::Kind::Frame;
    f.frame = band.frame;
  }
  std::vector<Laid>& laid = fLaid;
  // The scratch list is shared by all bands, so one layout must be finished before the next
  // starts; ShowBand begins a page break or a child only after this method has returned.
  laid.clear();
  bool anyGrowth = false, sorted = true;
  for (const auto& o : band.objects) {
    if (!o.visible) continue;
    Laid l{&o, QRectF(o.left, o.top, o.width, o.height), 0, 0, items.size(), 0};
    switch (o.kind) {
      case ReportObjectKind::Memo:
        LayoutMemo(o, l.box, items);
        break;
      case ReportObjectKind::Barcode:
        LayoutBarcode(o, l.box, items);
        break;
      case ReportObjectKind::Picture: {
        if (o.frame.sides) {
          PreparedItem f;
          f.kind = PreparedItem::Kind::Frame;
          f.frame = o.frame;
          f.rect = l.box;
          items.push_back(f);
        }
        if (!o.picture.isNull() && o.width > 0 && o.height > 0) {
          PreparedItem img;
          img.kind = PreparedItem::Kind::Image;
          img.image = o.picture;
          QSizeF size(o.width, o.height);
          // A picture of 200 by 100 pixels in a box of 30 by 30 mm becomes 30 by 15, and centring
          // then moves it down by 7.5. Without keepAspect it fills the box and centring has no
          // effect.
          if (o.keepAspect) size = QSizeF(o.picture.size()).scaled(size, Qt::KeepAspectRatio);
          QPointF at(o.left, o.top);
          if (o.centerPicture) at += QPointF((o.width - size.width()) / 2, (o.height - size.height()) / 2);
          img.rect = QRectF(at, size);
          items.push_back(img);
        }
        break;
      }
      case ReportObjectKind::Line: {
        PreparedItem line;
        line.kind = PreparedItem::Kind::Line;
        line.frame = o.frame;
        line.rect = QRectF(o.left, o.top, o.width, o.height);
        items.push_back(line);
        break;
      }
      case ReportObjectKind::Shape: {
        PreparedItem f;
        f.kind = PreparedItem::Kind::Frame;
        f.frame = o.frame;
        // A shape with no sides chosen is drawn with all four, unlike other objects, where no
        // sides means no frame.
        if (!f.frame.sides) f.frame.sides = FrameAll;
        f.rect = l.box;
        items.push_back(f);
        break;
      }
    }
    l.end = items.size();
    // Only growth counts: an object that shrank does not pull up what lies below it.
    l.growth = std::max(0.0, l.box.height() - o.height);
    anyGrowth = anyGrowth || l.growth > 0;
    // Notes whether the objects already run from top to bottom, which saves the sort below.
    if (!laid.empty() && o.top < laid.back().o->top) sorted = false;
    laid.push_back(l);
  }

  // Objects below a grown object move down by its growth (and by what moved it); nothing moves when
  // nothing grew.
  if (anyGrowth) {
    std::vector<size_t>& order = fOrder;
    order.resize(laid.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (!sorted)
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return laid[a].o->top < laid[b].o->top; });
    // Going from top to bottom means an upper object's own shift is final before it is passed on.
    // A memo of height 5 at 0 that grows to 12 has growth 7, so an object at 5 beneath it moves to
    // 12, and so does what lies under that by the same 7.
    for (size_t oi = 0; oi < order.size(); ++oi) {
      Laid& me = laid[order[oi]];
      if (!me.o->shiftWithGrowth) continue;
      for (size_t oj = 0; oj < oi; ++oj) {
        const Laid& above = laid[order[oj]];
        double aboveBottom = above.o->top + above.o->height;
        bool below = aboveBottom <= me.o->top + kEps;
        // Only objects sharing some width push each other; a neighbouring column stays where it
        // is.
        bool overlaps = above.box.left() < me.box.right() - kEps && me.box.left() < above.box.right() - kEps;
        // The largest push wins rather than the sum, so two grown memos side by side move an
        // object under both just once.
        if (below && overlaps) me.shift = std::max(me.shift, above.shift + above.growth);
      }
    }
  }

  for (const auto& l : laid) {
    // Only grown or shifted objects can stretch the band; one designed to reach past the band's
    // bottom leaves its height alone.
    if (band.stretch && (l.growth > kEps || l.shift > kEps))
      height = std::max(height, l.box.bottom() + l.shift);
    if (l.shift != 0)
      for (size_t i = l.first; i < l.end; ++i) items[i].rect.translate(0, l.shift);
  }
  // Set last, by index, because the height is final only now and the list may have moved since the
  // frame was added.
  if (band.frame.sides)
    items[bandFirst].rect = QRectF(0, 0, fR.page.width - fR.page.leftMargin - fR.page.rightMargin, height);
  return height;
}

void ReportEngine::LayoutMemo(const ReportObject& o, QRectF& box, std::vector<PreparedItem>& out) {
  // A field's value may bring lines of its own; no field spans a line, so the text expands whole.
  // A memo's text stays as it is while the report is laid out: its fields are found once per memo.
  auto plan = fMemoPlans.find(&o);
  if (plan == fMemoPlans.end()) {
    MemoPlan p;
    if (o.allowExpressions && !o.text.isEmpty()) {
      QString text = o.text;
      text.remove(QLatin1Char('\r'));
      if (text.contains(QLatin1Char('['))) p.tpl = &TemplateOf(text);
    }
    // A memo without fields keeps its ready lines, so brackets that are no fields, or expressions
    // turned off, print as written.
    if (!p.tpl || p.tpl->names.isEmpty()) p.lines = o.Lines();
    p.measure = &fMeasures.Of(o.font);
    plan = fMemoPlans.emplace(&o, p).first;
  }
  const Template* tpl = plan->second.tpl;
  QStringList source = !tpl || tpl->names.isEmpty() ? plan->second.lines : ExpandLines(*tpl);
  report_detail::TextMeasure& measure = *plan->second.measure;
  const double lineHeight = measure.LineHeightMm();
  QStringList lines;
  const double inner = o.width - 2 * o.gapX;
  // An automatic width takes precedence over wrapping: the box widens to the longest line instead.
  if (o.wordWrap && !o.autoWidth) {
    for (const QString& s : source) lines += measure.Wrap(s, inner);
  } else {
    lines = source;
  }
  if (o.autoWidth) {
    double w = 0;
    for (const QString& s : lines) w = std::max(w, measure.WidthMm(s));
    w += 2 * o.gapX + 0.1;
    // The box only widens. With a width of 20, gaps of 1 and a text of 24, w is 26.1: a
    // right-aligned memo moves its left edge by 6.1 to keep the right one, and a centred memo by
    // half of that.
    if (w > o.width) {
      double extra = w - o.width;
      double left = o.left;
      if (o.hAlign == ReportHAlign::Right) left -= extra;
      if (o.hAlign == ReportHAlign::Center) left -= extra / 2;
      // The left edge must be set before the width: setLeft keeps the right edge and so changes
      // the width, which setWidth then puts right.
      box.setLeft(left);
      box.setWidth(w);
    }
  }
  // No lines means no height, gaps included, so an empty memo with Actual shrinks to nothing.
  const double content = lines.isEmpty() ? 0 : lines.size() * lineHeight + 2 * o.gapY;
  switch (o.stretch) {
    case ReportStretch::None:
      break;
    case ReportStretch::Grow:
      box.setHeight(std::max(o.height, content));
      break;
    case ReportStretch::Actual:
      box.setHeight(content);
      break;
  }
  if (o.frame.sides) {
    PreparedItem& f = out.emplace_back();
    f.kind = PreparedItem::Kind::Frame;
    f.frame = o.frame;
    f.rect = box;
  }
  // An empty memo still draws its frame, added above, but no text item.
  if (source.isEmpty()) return;
  PreparedItem& t = out.emplace_back();
  t.kind = PreparedItem::Kind::Text;
  t.rect = box;
  t.lines = std::move(lines);
  t.sourceLines = std::move(source);
  t.font = o.font;
  t.hAlign = o.hAlign;
  t.vAlign = o.vAlign;
  t.lineHeight = lineHeight;
  t.gapX = o.gapX;
  t.gapY = o.gapY;
}

void ReportEngine::LayoutBarcode(const ReportObject& o, QRectF& box, std::vector<PreparedItem>& out) {
  const QString data = o.allowExpressions ? Expand(o.text) : o.text;
  // Without data nothing is drawn, yet the box keeps its designed size and so its place in the
  // band.
  if (data.isEmpty()) return;
  QImage modules = report_detail::EncodeBarcode(o.barcodeType, data, o.qrLevel, o.quietZone);
  // Data that cannot be encoded fails the whole report rather than leaving out the code.
  if (modules.isNull()) throw Exception(QStringLiteral("The bar code %1 cannot hold \"%2\"").arg(o.name, data));
  const double module = o.moduleMm > 0 ? o.moduleMm : 0.5;
  const double codeWidth = modules.width() * module;
  double left = o.left;
  // A code wider than its object spreads evenly to both sides: 30 mm in a width of 20 starts 5 mm
  // further left.
  if (o.hAlign == ReportHAlign::Center) left += (o.width - codeWidth) / 2;
  if (o.hAlign == ReportHAlign::Right) left += o.width - codeWidth;
  PreparedItem code;
  code.kind = PreparedItem::Kind::Barcode;
  code.image = modules;
  if (o.barcodeType == ReportBarcodeType::QRCode) {
    code.rect = QRectF(left, o.top, codeWidth, modules.height() * module);
    // The box covers both the designed area and the code, so that the objects below are pushed
    // down by a code that came out taller: 25 modules of 0.5 mm in a height of 10 grow by 2.5.
    box = QRectF(std::min(o.left, left), o.top, std::max(o.width, codeWidth), std::max(o.height, code.rect.height()));
    out.push_back(std::move(code));
    return;
  }
  const double textHeight = o.showText ? fMeasures.Of(o.font).LineHeightMm() : 0;
  // The text takes its height from the bars, but at least 2 mm of them remain. A height of 4 with
  // a text of 3 keeps 2 mm of bars, so the box grows to 5.
  const double bars = std::max(o.height - textHeight, 2.0);
  code.rect = QRectF(left, o.top, codeWidth, bars);
  box = QRectF(std::min(o.left, left), o.top, std::max(o.width, codeWidth), bars + textHeight);
  out.push_back(std::move(code));
  if (o.showText) {
    PreparedItem t;
    t.kind = PreparedItem::Kind::Text;
    t.rect = QRectF(left, o.top + bars, codeWidth, textHeight);
    t.lines = t.sourceLines = QStringList{data};
    t.font = o.font;
    t.hAlign = ReportHAlign::Center;
    t.lineHeight = textHeight;
    out.push_back(std::move(t));
  }
}

PreparedReport Report::Prepare() const {
  // The total is known only after a full run, so the first one counts the pages. Reports that do
  // not print it are done after that run; the others start over with a fresh engine, whose page
  // number and caches are new.
  ReportEngine first(*this, 0);
  PreparedReport result = first.Run();
  if (first.UsesTotalPages()) {
    ReportEngine second(*this, result.PageCount());
    result = second.Run();
  }
  return result;
}

}  // namespace platform
