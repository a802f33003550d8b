#pragma once
// TPLLab: one label design, its page settings and its elements, free of any window so that it can be
// drawn and printed on any thread. A canvas widget shows one; a print job creates one of its own. The
// element list is the stacking order: the first element is drawn last, on top, and is hit first.

#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "printing/PLabElements.h"
#include "printing/PLabSettings.h"
#include "printing/PLtypes.h"

class QIODevice;
class QPainter;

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
  void SetScreenMap(const TPLScreenMap& map) { FScreen = map; }
  int ToScreenX(int x) const;
  int ToScreenY(int y) const;
  int FromScreenX(int x) const;
  int FromScreenY(int y) const;

  // A view showing the label follows its changes through this; none by default.
  void SetViewUpdate(std::function<void(TPLViewUpdate)> handler) { FViewUpdate = std::move(handler); }
  void RedrawLabel() { Notify(TPLViewUpdate::RedrawLabel); }
  void RedrawAll() { Notify(TPLViewUpdate::RedrawAll); }
  void UpdateZoom() { Notify(TPLViewUpdate::UpdateZoom); }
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
};

}  // namespace printworks
