/*
 * Keeps a label's elements and selection, and converts between the label's tenths and view pixels.
 * Hit testing walks the element list forward and painting walks it backward, so where elements
 * overlap the one hit is the one seen on top. Select is a bare pointer into that list, so removing
 * or clearing elements must also reset it.
 */
#include "printing/PLab.h"

#include <QtGui/QPainter>
#include <QtGui/QPicture>

#include "printing/PLabData.h"
#include "shared/FDConnection.h"
#include <algorithm>
#include <cmath>

namespace printworks {

TPLValuesRecord::TPLValuesRecord(const QVariantMap& values) {
  for (auto it = values.constBegin(); it != values.constEnd(); ++it) SetValue(it.key(), it.value());
}

void TPLValuesRecord::SetValue(const QString& name, const QVariant& value) { fValues.insert(name.toUpper(), value); }

std::optional<QVariant> TPLValuesRecord::Field(const QString& name) const {
  const auto it = fValues.constFind(name.toUpper());
  // A field that exists but holds null comes back as a null QVariant, distinct from the empty
  // optional.
  if (it == fValues.constEnd()) return std::nullopt;
  return *it;
}

bool FieldAsBoolean(const QVariant& value) {
  if (value.isNull()) return false;
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString text = value.toString().trimmed();
      // Only the first character after trimming counts: " yes" and "10" are true, "0" and "on" are
      // false.
      return !text.isEmpty() && QStringLiteral("TtYy1").contains(text.front());
    }
    default:
      return value.toDouble() != 0;
  }
}

TPLLab::TPLLab()
    : FMeasure(std::make_unique<TPLMeasure>(*this)),
      FFrame(std::make_unique<TPLFrame>(*this)),
      FBackSurf(std::make_unique<TPLBackSurf>(*this)),
      FGrid(std::make_unique<TPLGrid>(*this)),
      FPrintInfo(std::make_unique<TPLPrintInfo>(*this)),
      FTable(std::make_unique<TPLTable>()) {}

// The elements go before the settings they may reach.
TPLLab::~TPLLab() {
  FElements.clear();
  FTable.reset();
  FConnection.reset();
}

void TPLLab::SetUnits(TPLUnits value) {
  FUnits = value;
  UpdateZoom();
  RedrawAll();
}

TPLElement* TPLLab::AddElement(std::unique_ptr<TPLElement> element) {
  FElements.push_back(std::move(element));
  return FElements.back().get();
}

bool TPLLab::RemoveElement(TPLElement* element) {
  const auto it = std::find_if(FElements.begin(), FElements.end(), [&](const auto& e) { return e.get() == element; });
  if (it == FElements.end()) return false;
  // The erase below destroys the element, so a selection pointing at it is dropped first.
  if (Select == element) Select = nullptr;
  FElements.erase(it);
  return true;
}

bool TPLLab::ElementByID(const QString& id) {
  for (const auto& element : FElements) {
    if (element->ID() == id) {
      Select = element.get();
      return true;
    }
  }
  return false;
}

void TPLLab::DrawElements(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  for (auto it = FElements.rbegin(); it != FElements.rend(); ++it) (*it)->Draw(canvas, po, DrawType, data);
}

bool TPLLab::SelectAt(QPoint point) {
  for (const auto& element : FElements) {
    if (element->PointInObject(point)) {
      Select = element.get();
      return true;
    }
  }
  // A miss leaves the previous selection in place.
  return false;
}

void TPLLab::Clear() {
  Select = nullptr;
  FElements.clear();
  RedrawLabel();
}

int TPLLab::ToScreenX(int x) const {
  // With Ratio 4, LabPos 28 and no scroll, 100 gives 25 + 28 = 53. In the default rounding mode a
  // half goes to the even pixel: 102 gives 25.5, then 26, so 54.
  return int(std::nearbyint(double(x) / FScreen.Ratio)) + FScreen.LabPos - FScreen.HPosition;
}

int TPLLab::ToScreenY(int y) const {
  return int(std::nearbyint(double(y) / FScreen.Ratio)) + FScreen.LabPos - FScreen.VPosition;
}

// Returns to a multiple of Ratio, not always the starting value: pixel 54 gives (54 - 28) * 4 =
// 104, though 102 maps there too.
int TPLLab::FromScreenX(int x) const { return (x + FScreen.HPosition - FScreen.LabPos) * FScreen.Ratio; }

int TPLLab::FromScreenY(int y) const { return (y + FScreen.VPosition - FScreen.LabPos) * FScreen.Ratio; }

void TPLLab::ElementProperties(TPLElement& element) {
  if (FProperties) FProperties(element, FVaDa);
}

}  // namespace printworks
