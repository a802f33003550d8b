#pragma once
// TPLLab: one label design, its page settings and its elements, free of any window so that it can be
// drawn and printed on any thread. A canvas widget shows one; a print job creates one of its own. The
// element list is the stacking order: the first element is drawn last, on top, and is hit first.

#include <QtCore/QVariant>
#include <QtGui/QPageLayout>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "printing/PLabAlias.h"
#include "printing/PLabElements.h"
#include "printing/PLabLayout.h"
#include "printing/PLabSettings.h"
#include "printing/PLtypes.h"

class QIODevice;
class QPainter;
class QPagedPaintDevice;
class QPicture;
class QPrinter;
class TFDConnection;

namespace printworks {

// One record of the data a label prints from: its fields by name.
class TPLRecord {
public:
  virtual ~TPLRecord() = default;
  // The field's value, or nothing when the record has no such field.
  virtual std::optional<QVariant> Field(const QString& name) const = 0;
};

// A record of named values; names compare without case, as field names of the store do.
class TPLValuesRecord : public TPLRecord {
public:
  TPLValuesRecord() = default;
  explicit TPLValuesRecord(const QVariantMap& values);
  void SetValue(const QString& name, const QVariant& value);
  std::optional<QVariant> Field(const QString& name) const override;

private:
  QVariantMap fValues;  // by upper-case name
};

// A bound element asked for a field the record lacks, or for a field with no record to print.
class TPLDataError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A run that could not be printed or previewed: the label list cannot be read, the printer or the file
// refuses the job, or a label could not be drawn (the job is then aborted).
class TPLPrintError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  explicit TPLPrintError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromStdString(what()); }
};

// A field's value as a bound symbol reads it: true for a true Boolean, a non-zero number, or a text
// starting with T, Y or 1.
bool FieldAsBoolean(const QVariant& value);

// How a view showing the label must follow a change of its settings.
enum class TPLViewUpdate { RedrawLabel, RedrawAll, UpdateZoom, AlignMarkers };

// Where the design view puts the label: tenths per pixel, the label's offset from the view's corner
// and the scroll positions, in pixels.
struct TPLScreenMap {
  int Ratio = 4;
  int LabPos = 28;
  int HPosition = 0;
  int VPosition = 0;
};

// Where a run goes: the printer of that name (empty: the system's default printer), or, when PdfFile is
// set, a PDF file in its place.
struct TPLPrintTarget {
  QString Printer;
  QString PdfFile;
};

class TPLTable;

class TPLLab {
public:
  TPLLab();
  ~TPLLab();
  TPLLab(const TPLLab&) = delete;
  TPLLab& operator=(const TPLLab&) = delete;

  // Page settings; the setters copy the given settings with Assign.
  TPLMeasure& Measure() { return *FMeasure; }
  const TPLMeasure& Measure() const { return *FMeasure; }
  void SetMeasure(const TPLMeasure& value) { FMeasure->Assign(value); }
  TPLFrame& Frame() { return *FFrame; }
  const TPLFrame& Frame() const { return *FFrame; }
  void SetFrame(const TPLFrame& value) { FFrame->Assign(value); }
  TPLBackSurf& BackSurf() { return *FBackSurf; }
  const TPLBackSurf& BackSurf() const { return *FBackSurf; }
  void SetBackSurf(const TPLBackSurf& value) { FBackSurf->Assign(value); }
  TPLGrid& Grid() { return *FGrid; }
  const TPLGrid& Grid() const { return *FGrid; }
  void SetGrid(const TPLGrid& value) { FGrid->Assign(value); }
  TPLPrintInfo& PrintInfo() { return *FPrintInfo; }
  const TPLPrintInfo& PrintInfo() const { return *FPrintInfo; }
  void SetPrintInfo(const TPLPrintInfo& value) { FPrintInfo->Assign(value); }

  TPLUnits Units() const { return FUnits; }
  // Stored even when unchanged: the view recomputes its zoom and redraws either way.
  void SetUnits(TPLUnits value);
  // A length of this label in its unit, and back.
  int ToTenthsOf(float value) const { return UserToTenths(value, FUnits); }
  float FromTenthsOf(int tenths) const { return TenthsToUser(tenths, FUnits); }

  // Settings the label file keeps for the canvas and its data.
  TPLSnap Snap = snNone;
  TPLZoom Zoom = zm100;
  bool ShowMargins = false;
  TColor SelColor = clRed;
  // The label prints from its data (the store's label list).
  bool ExtractData = false;
  // The data could be opened at the last check; the design view's data flag.
  bool FVaDa = false;
  QString DataConnectionName, DataTableName, DataFilter;
  int Version() const { return 14; }
  // The version of the last label file read.
  int FileVersion = 14;
  // The printer the label prints on, for PrintInfo's computed values.
  TPLPrinterMetrics Printer;

  // The elements, first on top.
  const std::vector<std::unique_ptr<TPLElement>>& Elements() const { return FElements; }
  // Appends the element, which must have this label as its owner.
  TPLElement* AddElement(std::unique_ptr<TPLElement> element);
  // Frees the element when it is in the list; false (and nothing freed) when it is not.
  bool RemoveElement(TPLElement* element);
  // Selects the first element whose ID is exactly id.
  bool ElementByID(const QString& id);
  // Draws every element, the last in the list first, so that the first ends on top.
  void DrawElements(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data);
  // Selects the first element, in list order, that the design-view pixel hits.
  bool SelectAt(QPoint point);
  // Frees every element and clears the selection.
  void Clear();

  // The label file (.eti): page settings, the data binding and the element records in list order.
  // Writing replaces the file whole, or leaves it as it was and throws TPLFileError. Reading takes the
  // whole file or changes nothing: a file that cannot be opened or is damaged throws TPLFileError naming
  // it. The elements read are appended to the list.
  void WriteLabFile(const QString& FileName) const;
  void ReadLabFile(const QString& FileName);
  void WriteLabStream(QIODevice& Stream) const;
  // source names the stream in the error.
  void ReadLabStream(QIODevice& Stream, const QString& source = QString());
  TPLElement* Select = nullptr;

  // The record bound elements take their content from while printing; not owned.
  const TPLRecord* Record() const { return FRecord; }
  void SetRecord(const TPLRecord* record) { FRecord = record; }

  // Tenths of the label to design-view pixels and back.
  const TPLScreenMap& ScreenMap() const { return FScreen; }
  // The label's size on screen and the scrollable extent, set by UpdateZoom.
  const TPLViewGeometry& Geometry() const { return FGeometry; }
  void SetScreenMap(const TPLScreenMap& map) { FScreen = map; }
  int ToScreenX(int x) const;
  int ToScreenY(int y) const;
  int FromScreenX(int x) const;
  int FromScreenY(int y) const;

  // A view showing the label follows its changes through this; none by default.
  void SetViewUpdate(std::function<void(TPLViewUpdate)> handler) { FViewUpdate = std::move(handler); }
  void RedrawLabel() { Notify(TPLViewUpdate::RedrawLabel); }
  void RedrawAll() { Notify(TPLViewUpdate::RedrawAll); }
  // Ratio, label size and extent from Zoom and Measure, scroll positions back to 0; then the view's
  // scroll bars follow.
  void UpdateZoom();
  void PlaceAlignMarkers() { Notify(TPLViewUpdate::AlignMarkers); }

  // The designer opens an element's property dialog through this, with whether the data is open.
  void SetPropertiesHook(std::function<void(TPLElement&, bool dataOpen)> hook) { FProperties = std::move(hook); }
  void ElementProperties(TPLElement& element);

private:
  // The fixed header fields between the version and the element count, in file order, for the label
  // file's writer and reader alike.
  template <class Io, class Lab>
  static void HeaderFields(Io& io, Lab& lab);
  void Notify(TPLViewUpdate update) {
    if (FViewUpdate) FViewUpdate(update);
  }

  TPLUnits FUnits = unMM;
  std::unique_ptr<TPLMeasure> FMeasure;
  std::unique_ptr<TPLFrame> FFrame;
  std::unique_ptr<TPLBackSurf> FBackSurf;
  std::unique_ptr<TPLGrid> FGrid;
  std::unique_ptr<TPLPrintInfo> FPrintInfo;
  std::vector<std::unique_ptr<TPLElement>> FElements;
  const TPLRecord* FRecord = nullptr;
  TPLScreenMap FScreen;
  std::function<void(TPLViewUpdate)> FViewUpdate;
  std::function<void(TPLElement&, bool)> FProperties;

  // --- Canvas drawing, data binding and printing (PLabCanvas.cpp, PLabData.cpp, PLabPrint.cpp) ---
public:
  // Reads a label file in place of the design; a file that cannot be read leaves the label without
  // elements. Never throws.
  void LoadLab(const QString& FileName) { LoadLab(FileName, nullptr); }
  // The same; false with the reader's error in *error when the file could not be read.
  bool LoadLab(const QString& FileName, QString* error);
  // Writes the label file whole (TPLFileError).
  void SaveLab(const QString& FileName) const { WriteLabFile(FileName); }
  // The background into area: pixels of the design view for tdLab, else the label at origin in tenths.
  void DrawBackground(QPainter& canvas, QPoint origin, const TRect& screenArea, TPLDrawType DrawType);
  // The design view's guide lines, then the frame, of the label at origin (tenths).
  void DrawFrame(QPainter& canvas, QPoint origin, TPLDrawType DrawType);
  // The design grid's dots, design view only.
  void DrawGrid(QPainter& canvas, QPoint origin);

  // The label list (the store's PRODUCTLABELS): opens the connection once, on the database of
  // files/setup.ini [StartUp] "db" with the installation's account; false (the host told "Connection to
  // label list could not be established") when it cannot.
  bool MakeDBConnection();
  // With ExtractData: connects and reads the list; sets and returns FVaDa.
  bool ValidData();
  // files/setup.ini [StartUp] "db"; empty without the file.
  static QString GetCurrentDBPath();
  // files/setup.ini [LabelList] "Order" ("PRODUCTNAME" by default); empty without the file.
  static QString GetDataSetOrder();
  // Writes it when the file exists; never creates the file, errors are ignored.
  static void SetDataSetOrder(const QString& pOrderText);
  // The label list as last read; closed after each run.
  const TPLTable& Data() const { return *FTable; }
  // Copies the given table's rows into the label's own (Assign); nothing happens for nullptr.
  void SetData(const TPLTable* value);
  // The label list's connection; nullptr until one is made or given.
  const TFDConnection* Connection() const { return FConnection.get(); }
  // Copies the given connection's parameters into the label's own (Assign), which then opens on them at
  // the next read; nothing happens for nullptr.
  void SetConnection(const TFDConnection* value);
  // The table's filtering is on (the properties dialog switches it): DataFilter then keeps the rows it
  // matches.
  bool DataFiltered = false;

  // The printer (or PDF file) of the next run.
  TPLPrintTarget PrintTarget;
  // Gives the target the paper and orientation of PrintInfo and takes its margins and printable area.
  void AdjustPrint();
  void SetPaperSize(int16_t PaperSize);
  // Prints the run on the target, document name "Label". Throws TPLPrintError when the label list cannot
  // be read (nothing printed) or the printer fails; an error while a label is drawn aborts the job.
  void Print();
  // The same run on a printer the caller set up.
  void Print(QPrinter& printer);
  // Renders the run into the preview pages, then opens the preview window through PreviewWindow (told
  // it is not available when none is set). Throws as Print.
  void Preview();
  // Page PageNo from 1; nullptr outside 1 .. TotalPages.
  const QPicture* GetPages(int PageNo) const;
  int TotalPages() const;
  // The data-source catalogue the properties dialog looks tables up in.
  TPLAlias Alias;
  // The preview window; set by the program that has one.
  std::function<void(TPLLab&)> PreviewWindow;
  // The run as the next Print or Preview lays it out, with the label list as now read.
  TPLRunPlan PlanRun(QPoint offset) const;

private:
  // Opens the label list's connection when it is not open; false when it cannot.
  bool ConnectList();
  // A connection of its own name for the list; fixes the list's table and order.
  std::unique_ptr<TFDConnection> NewListConnection();
  // Reads the list; the error's text when it cannot (connectFailed says it was the connection).
  bool OpenData(QString* error, bool* connectFailed);
  void CloseData();
  // Paints the run's labels on a paged device whose pages have been set up; newPage maps the next.
  void PaintRun(QPainter& canvas, const TPLRunPlan& plan, bool data, TPLDrawType purpose,
                const std::function<void(int page)>& startPage);
  // The page the target is given: its paper code (SetPaperSize), then the orientation.
  QPageLayout TargetLayout(const QMarginsF& margins) const;
  TPLViewGeometry FGeometry;
  int16_t FTargetPaper = 9;
  // The list's order, read when its connection first opened.
  QString FIndexFieldNames;
  std::unique_ptr<TPLTable> FTable;
  std::unique_ptr<TFDConnection> FConnection;
  std::vector<std::unique_ptr<QPicture>> FPages;
  // --- Stacking order for the canvas editing (PLabEdit.cpp) ---
public:
  // Exchanges two entries of the element list; indices outside it change nothing.
  void SwapElements(size_t a, size_t b);
  bool HasPropertiesHook() const { return bool(FProperties); }
  // --- The label properties dialog (LabProp.cpp) ---
public:
  // Opens the label's properties on page 0 size, 1 print, 2 background or 3 data; modal.
  void ShowProp(int page);
  // Reads the label list as the dialog shows it; false with the error's text when it cannot.
  bool OpenLabelList(QString* error);
  // The order the list is read in from now on.
  void SetListOrder(const QString& order);
};

}  // namespace printworks
