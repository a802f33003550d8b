// The label file: six texts, the version, the fixed page settings, the element count and one record per
// element. Every group of fields is listed once, for the writer and the reader alike, so the two cannot
// drift apart; the reader leaves out what files older than version 14 lack.
#include <QtCore/QBuffer>
#include <QtCore/QFile>

#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"
#include "printing/PLabStream.h"

namespace printworks {

namespace {

// The fixed fields after the six texts, the version and the element count included.
constexpr qint64 kFixedCurrent = 145;
constexpr qint64 kFixedOlder = 140;
// The shortest element record (a line): type code and element part with an empty identifier.
constexpr int64_t kRecordCurrent = 49;
constexpr int64_t kRecordOlder = 44;

// The field lists below call these with each field; Out writes it, In reads into it.
struct Out {
  TPLWriter& s;
  bool Current() const { return true; }
  void Int(int32_t v) { s.Int32(v); }
  void Short(int16_t v) { s.Int16(v); }
  void Bool(bool v) { s.Boolean(v); }
  void Text(const QString& v) { s.Text(v); }
  void Point(QPoint v) { s.Point(v); }
  void Char(char16_t v) { s.Char16(v); }
  template <typename E>
  void Enum(E v) {
    s.Enum(v);
  }
};

struct In {
  TPLReader& s;
  bool Current() const { return s.Current(); }
  void Int(int32_t& v) { v = s.Int32(); }
  void Short(int16_t& v) { v = s.Int16(); }
  void Bool(bool& v) { v = s.Boolean(); }
  void Text(QString& v) { v = s.Text(); }
  void Point(QPoint& v) { v = s.Point(); }
  void Char(char16_t& v) { v = s.Char16(); }
  template <typename E>
  void Enum(E& v) {
    v = s.Enum<E>();
  }
};

// Every record: colours, pen and flags, the two points, angle and spacing, the identifier.
constexpr auto ElementFields = [](auto& io, auto& e) {
  io.Int(e.Color);
  io.Int(e.BackColor);
  io.Int(e.BorderColor);
  io.Enum(e.PenStyle);
  io.Bool(e.ShowBorder);
  io.Bool(e.Transparent);
  if (io.Current()) io.Bool(e.Print);
  io.Int(e.FPenWidth);
  io.Point(e.FP1);
  io.Point(e.FP2);
  io.Int(e.Angle);
  io.Int(e.TextD);
  if (io.Current()) io.Text(e.FID);
};

constexpr auto DataFields = [](auto& io, auto& e) {
  io.Text(e.FontName);
  io.Text(e.FieldName);
  io.Int(e.FHeight);
  io.Bool(e.Database);
};

constexpr auto TextFields = [](auto& io, auto& e) {
  io.Text(e.Text);
  io.Enum(e.Align);
  io.Bool(e.Bold);
  io.Bool(e.Italic);
  io.Bool(e.Underline);
};

constexpr auto RectFields = [](auto& io, auto& e) {
  io.Int(e.FRadio);
  io.Bool(e.Ellipse);
};

constexpr auto SymbolFields = [](auto& io, auto& e) {
  io.Char(e.Caracter);
  io.Bool(e.Bold);
};

constexpr auto BarCodeFields = [](auto& io, auto& e) {
  io.Text(e.Code);
  io.Enum(e.CodeType);
  io.Int(e.FWidth);
  io.Int(e.FDistance);
  io.Int(e.FFontHeight);
  io.Bool(e.ShowNumber);
  io.Int(e.FLeftMargin);
  io.Int(e.FTopMargin);
};

constexpr auto ImageFields = [](auto& io, auto& e) {
  io.Text(e.FFileImage);
  io.Bool(e.Aspect);
  if (io.Current()) io.Bool(e.AutoSize);
};

constexpr auto AddTextFields = [](auto& io, auto& e) {
  io.Text(e.Before);
  io.Text(e.After);
};

constexpr auto ParagraphFields = [](auto& io, auto& e) { io.Enum(e.Format); };

// Each record adds the class's own fields after its parent's.
template <class Parent, class E, class Fields>
void SaveAfter(const E& e, TPLWriter& stream, const Fields& fields) {
  e.Parent::SaveToStream(stream);
  Out io{stream};
  fields(io, e);
}

template <class Parent, class E, class Fields>
void LoadAfter(E& e, TPLReader& stream, const Fields& fields) {
  e.Parent::LoadFromStream(stream);
  In io{stream};
  fields(io, e);
}

}  // namespace

// The base writes the type code the reader reads before it creates the element.
void TPLElement::SaveToStream(TPLWriter& Stream) const {
  Stream.Enum(ElementType());
  Out io{Stream};
  ElementFields(io, *this);
}

void TPLElement::LoadFromStream(TPLReader& Stream) {
  In io{Stream};
  ElementFields(io, *this);
}

void TPLRect::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLElement>(*this, Stream, RectFields); }
void TPLRect::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLElement>(*this, Stream, RectFields); }
void TPLData::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLElement>(*this, Stream, DataFields); }
void TPLData::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLElement>(*this, Stream, DataFields); }
void TPLSymbol::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLData>(*this, Stream, SymbolFields); }
void TPLSymbol::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLData>(*this, Stream, SymbolFields); }
void TPLBarCode::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLData>(*this, Stream, BarCodeFields); }
void TPLBarCode::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLData>(*this, Stream, BarCodeFields); }
void TPLImage::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLData>(*this, Stream, ImageFields); }

void TPLImage::LoadFromStream(TPLReader& Stream) {
  LoadAfter<TPLData>(*this, Stream, ImageFields);
  // Pictures are read from their files each time a label is opened.
  SetFileImage(FFileImage);
}

void TPLDataText::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLData>(*this, Stream, TextFields); }
void TPLDataText::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLData>(*this, Stream, TextFields); }
void TPLParagraph::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLDataText>(*this, Stream, ParagraphFields); }
void TPLParagraph::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLDataText>(*this, Stream, ParagraphFields); }
void TPLAddText::SaveToStream(TPLWriter& Stream) const { SaveAfter<TPLDataText>(*this, Stream, AddTextFields); }
void TPLAddText::LoadFromStream(TPLReader& Stream) { LoadAfter<TPLDataText>(*this, Stream, AddTextFields); }

// The label

template <class Io, class Lab>
void TPLLab::HeaderFields(Io& io, Lab& lab) {
  auto& measure = *lab.FMeasure;
  auto& back = *lab.FBackSurf;
  auto& grid = *lab.FGrid;
  auto& frame = *lab.FFrame;
  auto& print = *lab.FPrintInfo;
  io.Enum(lab.Snap);
  io.Enum(lab.FUnits);
  // Lengths in tenths whatever the unit.
  io.Int(measure.FWidth);
  io.Int(measure.FHeight);
  io.Int(measure.FMarLeft);
  io.Int(measure.FMarTop);
  io.Int(measure.FDiHor);
  io.Int(measure.FDiVer);
  io.Int(measure.FNuHor);
  io.Int(measure.FNuVer);
  io.Int(measure.FPaperWidth);
  io.Int(measure.FPaperHeight);
  io.Int(measure.FInnerCircle);
  io.Enum(measure.FLabelType);
  io.Int(back.FColor);
  if (io.Current()) io.Int(back.FToColor);
  io.Int(back.FAlignColor);
  io.Enum(back.FStyle);
  io.Int(back.FAlignLeft);
  io.Int(back.FAlignTop);
  io.Bool(back.FShowAlign);
  if (io.Current()) io.Bool(back.FPrint);
  io.Int(grid.FColor);
  io.Int(grid.FIncX);
  io.Int(grid.FIncY);
  io.Bool(grid.FShow);
  io.Bool(lab.ShowMargins);
  io.Int(lab.SelColor);
  io.Int(frame.FColor);
  io.Int(frame.FDist1);
  io.Int(frame.FDist2);
  io.Int(frame.FRadio);
  io.Enum(frame.FStyle);
  io.Int(frame.FPenWidth);
  io.Bool(lab.ExtractData);
  // Repetition, like the rulers and the zoom, is not stored.
  io.Int(print.FLabs);
  io.Int(print.FColor);
  io.Int(print.FFirstRow);
  io.Int(print.FFirstCol);
  io.Int(print.FFirstLab);
  io.Int(print.FLastLab);
  io.Short(print.FPaperSize);
  io.Enum(print.FOrient);
}

void TPLLab::WriteLabStream(QIODevice& Stream) const {
  TPLWriter out(Stream);
  for (const QString& text : {FBackSurf->FFileName, DataConnectionName, DataTableName, DataFilter, FMeasure->FLabelName,
                              FMeasure->FPaperName})
    out.Text(text);
  out.Int32(kLabFileVersion);
  Out io{out};
  HeaderFields(io, *this);
  out.Int32(int32_t(FElements.size()));
  for (const auto& element : FElements) element->SaveToStream(out);
}

void TPLLab::ReadLabStream(QIODevice& Stream, const QString& source) {
  try {
    TPLReader in(Stream);
    QString texts[6];
    for (QString& text : texts) text = in.Text();
    const int32_t version = in.Int32();
    TPLReader records(Stream, version);
    // The page settings (the fixed block less the version and the count) are taken only once every
    // record has been read.
    const QByteArray fixed = in.Bytes((records.Current() ? kFixedCurrent : kFixedOlder) - 4 - 4);
    const int32_t count = in.Int32();
    records.CheckRoom(count, records.Current() ? kRecordCurrent : kRecordOlder, "elements");
    std::vector<std::unique_ptr<TPLElement>> elements;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t code = records.Byte();
      std::unique_ptr<TPLElement> element =
          code >= deLine && code <= deParagraph ? NewElement(TPLEle(code), *this) : nullptr;
      if (!element) throw TPLFileError(QStringLiteral("it holds an element of unknown type %1").arg(code));
      element->LoadFromStream(records);
      elements.push_back(std::move(element));
    }

    FBackSurf->SetFileName(texts[0]);
    DataConnectionName = texts[1];
    DataTableName = texts[2];
    DataFilter = texts[3];
    FMeasure->SetLabelName(texts[4]);
    FMeasure->SetPaperName(texts[5]);
    FileVersion = version;
    QBuffer header;
    header.setData(fixed);
    header.open(QIODevice::ReadOnly);
    TPLReader fields(header, version);
    In io{fields};
    HeaderFields(io, *this);
    for (auto& element : elements) AddElement(std::move(element));
  } catch (const TPLFileError& error) {
    if (source.isEmpty()) throw TPLFileError(QStringLiteral("Cannot read the label: ") + error.Message());
    throw TPLFileError(QStringLiteral("Cannot read the label file \"%1\": %2").arg(source, error.Message()));
  }
}

void TPLLab::WriteLabFile(const QString& FileName) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteLabStream(buffer);
  try {
    // Whole or not at all: a failed save keeps the layout the file held.
    platform::WriteFileWhole(FileName, buffer.data());
  } catch (const platform::Exception& error) {
    throw TPLFileError(error.Message());
  }
}

void TPLLab::ReadLabFile(const QString& FileName) {
  QFile file(FileName);
  // Only read: a layout its user may not change still prints.
  if (!file.open(QIODevice::ReadOnly))
    throw TPLFileError(QStringLiteral("Cannot open the label file \"%1\": %2").arg(FileName, file.errorString()));
  ReadLabStream(file, FileName);
}

}  // namespace printworks
