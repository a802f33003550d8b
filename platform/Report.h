#pragma once
// The suite's one report engine: a small banded layout (title, page header, data bands fed by a data
// source, child chains, summary, page footer) measured in millimetres, laid out into prepared pages of
// drawing primitives, which are previewed, printed through QPrinter, saved as PDF, rendered to images
// and stored in a file of their own for reprints. A report's text can be read back for tests.

#include <QtCore/QHash>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace platform {

enum class ReportBandType { ReportTitle, PageHeader, Header, MasterData, Footer, Summary, PageFooter, Child };
enum class ReportObjectKind { Memo, Picture, Barcode, Line, Shape };
enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Center, Bottom };
enum class ReportLineStyle { Solid, Dash, Dot };
// How a memo's height follows its text: keep the design height, grow past it, or take exactly what the
// text needs (nothing when empty).
enum class ReportStretch { None, Grow, Actual };
enum class ReportBarcodeType { QRCode, Code128, Code39 };
enum class ReportQrLevel { L, M, Q, H };

enum ReportFrameSide : unsigned {
  FrameLeft = 1u << 0,
  FrameTop = 1u << 1,
  FrameRight = 1u << 2,
  FrameBottom = 1u << 3,
  FrameAll = 15u,
};

struct ReportFrame {
  unsigned sides = 0;  // ReportFrameSide set
  ReportLineStyle style = ReportLineStyle::Solid;
  double widthMm = 0.26;
  bool operator==(const ReportFrame&) const = default;
};

struct ReportFont {
  QString family = QStringLiteral("Arial");
  double pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const ReportFont&) const = default;
};

// One object of a band. Positions and sizes are millimetres from the band's top left corner.
struct ReportObject {
  QString name;
  ReportObjectKind kind = ReportObjectKind::Memo;
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  ReportFrame frame;

  // Memo: text lines separated by "\n"; [Field] is filled from the data sources and variables.
  QString text;
  ReportFont font;
  ReportHAlign hAlign = ReportHAlign::Left;
  ReportVAlign vAlign = ReportVAlign::Top;
  bool wordWrap = true;
  bool allowExpressions = true;
  ReportStretch stretch = ReportStretch::Grow;
  bool autoWidth = false;  // a label that widens to its text, anchored by its alignment
  double gapX = 0, gapY = 0;
  // Objects below a growing object move down with it.
  bool shiftWithGrowth = true;

  // Picture: fitted into the box; keeps its proportions and centres when asked.
  QImage picture;
  bool keepAspect = true;
  bool centerPicture = true;

  // Bar code of the memo-like `text` (expressions allowed); its size follows the module width.
  ReportBarcodeType barcodeType = ReportBarcodeType::QRCode;
  double moduleMm = 0.5;
  int quietZone = 0;  // modules of white around the code
  ReportQrLevel qrLevel = ReportQrLevel::L;
  bool showText = false;  // Code 128 and Code 39: the text under the bars, in `font`

  // Line: from (left, top) to (left + width, top + height), drawn with `frame`'s style and width.
  // Shape: the rectangle of the box, drawn with `frame` (all sides when none are set).

  // The memo's lines; these keep a memo of one blank line apart from an empty memo.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  void AddLine(const QString& line);
  void Clear() {
    text.clear();
    oneBlankLine = false;
  }
  bool oneBlankLine = false;  // `text` is empty but stands for one blank line (kept by the calls above)
  // Loads the picture from a file; false (and no picture) when it cannot be read.
  bool LoadPicture(const QString& fileName);
};

struct ReportBand {
  QString name;
  ReportBandType type = ReportBandType::Child;
  double height = 10;
  bool visible = true;
  bool stretch = true;  // grows to hold its grown objects
  QString child;        // the band printed right after this one
  bool printChildIfInvisible = false;
  // A field of the record being printed: the band prints only for records where it is true (a band of
  // some records only, such as the detail lines of a sale that has them). Empty: every record.
  QString printWhen;
  ReportFrame frame;
  // MasterData: the data source that feeds it, one band per record, and its header/footer bands.
  QString dataSource;
  QString header, footer;
  bool reprintHeaderOnNewPage = true;
  bool printIfDetailEmpty = false;  // header and footer even without records
  std::deque<ReportObject> objects;

  ReportObject& AddMemo(const QString& name, double left, double top, double width, double height,
                        const QString& text = {});
  ReportObject& AddPicture(const QString& name, double left, double top, double width, double height);
  ReportObject& AddBarcode(const QString& name, ReportBarcodeType type, double left, double top, double width,
                           double height, const QString& text = {});
  ReportObject& AddLine(const QString& name, double x1, double y1, double x2, double y2);
  ReportObject& AddShape(const QString& name, double left, double top, double width, double height);
  ReportObject* FindObject(const QString& name);
};

struct ReportPage {
  double width = 210, height = 297;
  double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
  // A roll of paper: one page as long as its content.
  bool continuous = false;
  ReportFrame frame;  // drawn around the printable area
  bool pageHeaderOnFirstPage = true;
  bool pageFooterOnLastPage = true;
  bool printIfEmpty = true;  // pages even when every data band is empty
};

// Where a data band's records come from.
class ReportDataSource {
public:
  virtual ~ReportDataSource() = default;
  virtual void First() = 0;
  virtual bool Eof() const = 0;
  virtual void Next() = 0;
  // The field's value at the current record; an invalid QVariant when the source has no such field.
  virtual QVariant Value(const QString& field) const = 0;
  // A field's column, found once for ValueAt, which then reads it without looking the name up again;
  // -1 where the source finds its fields by name only.
  virtual int ColumnOf(const QString& /*field*/) const { return -1; }
  virtual QVariant ValueAt(int /*column*/) const { return {}; }
};

// Rows held in memory (after the last row, the last row's values are still read).
class ReportListDataSource : public ReportDataSource {
public:
  ReportListDataSource() = default;
  explicit ReportListDataSource(std::vector<QVariantMap> rows) : fRows(std::move(rows)) {}
  void AddRow(const QVariantMap& row) { fRows.push_back(row); }
  void First() override { fPos = 0; }
  bool Eof() const override { return fPos >= fRows.size(); }
  void Next() override { ++fPos; }
  QVariant Value(const QString& field) const override;

private:
  std::vector<QVariantMap> fRows;
  size_t fPos = 0;
};

// Rows of named columns held in memory: a field is found once by its name, not searched in each row
// (after the last row, the last row's values are still read).
class ReportTableDataSource : public ReportDataSource {
public:
  explicit ReportTableDataSource(const QStringList& fields = {});
  void Reserve(size_t rows) { fCells.reserve(rows * size_t(fFields.size())); }
  // Appends a row of null values; Set fills the last row's columns.
  void AddRow() { fCells.resize(fCells.size() + size_t(fFields.size())); }
  void Set(int column, const QVariant& value) { fCells[fCells.size() - size_t(fFields.size()) + size_t(column)] = value; }
  void First() override { fPos = 0; }
  bool Eof() const override { return fPos >= Rows(); }
  void Next() override { ++fPos; }
  QVariant Value(const QString& field) const override;
  int ColumnOf(const QString& field) const override;
  QVariant ValueAt(int column) const override;

private:
  size_t Rows() const { return fFields.isEmpty() ? 0 : fCells.size() / size_t(fFields.size()); }
  QStringList fFields;
  QHash<QString, int> fColumns;
  std::vector<QVariant> fCells;
  size_t fPos = 0;
};

// A feed whose steps are handed in as functions (a user data set).
class ReportCallbackDataSource : public ReportDataSource {
public:
  std::function<void()> onFirst;
  std::function<bool()> onEof;
  std::function<void()> onNext;
  std::function<QVariant(const QString&)> onValue;
  void First() override {
    if (onFirst) onFirst();
  }
  bool Eof() const override { return onEof ? onEof() : true; }
  void Next() override {
    if (onNext) onNext();
  }
  QVariant Value(const QString& field) const override { return onValue ? onValue(field) : QVariant(); }
};

// A laid-out primitive, in millimetres from the page's top left corner.
struct PreparedItem {
  enum class Kind : quint8 { Text, Image, Barcode, Line, Frame };
  Kind kind = Kind::Text;
  QRectF rect;
  ReportFrame frame;
  // Text: the drawn (wrapped) lines and the memo's own lines for reading back.
  QStringList lines;
  QStringList sourceLines;
  ReportFont font;
  ReportHAlign hAlign = ReportHAlign::Left;
  ReportVAlign vAlign = ReportVAlign::Top;
  double lineHeight = 0, gapX = 0, gapY = 0;
  // Image, or the bar code's modules (one pixel per module, black is dark).
  QImage image;
  // Line: from rect's top left to its bottom right.
};

struct PreparedPage {
  double width = 0, height = 0;  // mm
  std::vector<PreparedItem> items;
};

// The laid-out pages of a report, ready to preview, print, export or store.
class PreparedReport {
public:
  std::vector<PreparedPage> pages;
  QString printerName;  // the printer the report was made for
  QString jobTitle;

  int PageCount() const { return int(pages.size()); }
  // Every memo line of every page in print order.
  QStringList TextLines() const;
  QString Text() const { return TextLines().join(QLatin1Char('\n')); }

  // Draws one page on a painter whose device has `dpi` dots per inch, at the device's origin.
  void PaintPage(QPainter& painter, int index, double dpi) const;
  QImage RenderPage(int index, double dpi = 150) const;
  // All pages, `copies` times in order, on a paged device (printer or PDF writer); each page gets
  // its own size. Throws platform::Exception when the device cannot be painted.
  void Render(QPagedPaintDevice& device, int copies = 1) const;

  // Prints without a dialog on the printer named (empty: the stored one, else the system default).
  // A printer that does not exist is an error (platform::Exception).
  void Print(const QString& printer = {}, int copies = 1) const;
  void SavePdf(const QString& fileName) const;
  void SaveText(const QString& fileName) const;
  // Shows the pages in a modal viewer (through platform::Dialogs); it can print and save them.
  int ShowPreview() const;

  // The prepared-report file: versioned, checked on load (platform::Exception when damaged).
  void SaveToFile(const QString& fileName) const;
  static PreparedReport LoadFromFile(const QString& fileName);
};

class Report {
public:
  QString name;
  ReportPage page;
  QString printerName;
  QString jobTitle;
  std::deque<ReportBand> bands;  // in design order

  // Adds a band; with `parent` set, the new band becomes that band's child.
  ReportBand& AddBand(const QString& name, ReportBandType type, double height, const QString& parent = {});
  ReportBand* FindBand(const QString& name);
  const ReportBand* FindBand(const QString& name) const;
  // The named band or object; platform::Exception when there is none.
  ReportBand& Band(const QString& name);
  ReportObject* FindObject(const QString& name);
  ReportObject& Object(const QString& name);
  void SetBandVisible(const QString& name, bool visible) { Band(name).visible = visible; }

  // Data sources are not owned; they must outlive Prepare().
  void SetDataSource(const QString& name, ReportDataSource* source);
  void SetVariable(const QString& name, const QVariant& value) { fVariables[name] = value; }
  void ClearVariables() { fVariables.clear(); }

  // Lays the report out. Throws platform::Exception on a layout it cannot draw.
  PreparedReport Prepare() const;

  // The layout as a template file of our own (JSON); loading replaces this report's layout.
  void SaveLayout(const QString& fileName) const;
  void LoadLayout(const QString& fileName);

private:
  friend class ReportEngine;
  std::vector<std::pair<QString, ReportDataSource*>> fSources;
  std::map<QString, QVariant> fVariables;
};

// Millimetres of a length given in a device's dots.
inline double MmFromDots(double dots, double dpi) {
  return dots * 25.4 / dpi;
}
inline double DotsFromMm(double mm, double dpi) {
  return mm * dpi / 25.4;
}

}  // namespace platform
