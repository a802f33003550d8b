#pragma once
// The elements of a label: lines, rectangles, texts, compound texts, paragraphs, symbols, pictures and
// bar codes.
// Each keeps its geometry in tenths relative to the label's top-left corner, draws itself onto a painter
// mapped in tenths for the design view, the printer or a preview page, and answers whether a pixel of
// the design view hits it. Texts, symbols and pictures can take their content from a field of the
// record being printed. The F fields and the plain members are what the label file stores, each element
// writing and reading its own record; the properties show lengths in the label's unit.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <memory>

#include "printing/PLtypes.h"

class QPainter;

namespace printworks {

class TPLLab;
class TPLReader;
class TPLWriter;

class TPLElement {
public:
  explicit TPLElement(TPLLab& owner) : FOwner(&owner) {}
  virtual ~TPLElement() = default;
  TPLElement(const TPLElement&) = delete;
  TPLElement& operator=(const TPLElement&) = delete;

  // Pu in pixels of the design view; the base tests the rectangle of the last design-view drawing.
  virtual bool PointInObject(QPoint Pu) const;
  // po is where the label's top-left corner lies on the painter, whose logical unit is one tenth; data
  // is true when the label is bound to a record (the label's current record when printing).
  virtual void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) = 0;
  virtual TPLEle ElementType() const = 0;
  // Opens the element's property dialog through the label's hook, when a designer has set one.
  void Properties();
  // The element's record of the label file: its type code, then its fields, the parent's first.
  virtual void SaveToStream(TPLWriter& Stream) const;
  // The record's fields after the type code, in the layout of the reader's version. A short record
  // throws TPLFileError and leaves the element half read: the caller drops it.
  virtual void LoadFromStream(TPLReader& Stream);

  // Moves both points by di, in the label's unit; each coordinate is converted on its own.
  void Move(TPoint2D di);
  // eaLeft and eaTop put P1 on the background's guide line; eaRight and eaBottom change nothing.
  void Align(TPLEleAlign Altype);

  float PenWidth() const;  // always millimetres
  void SetPenWidth(float value);
  TPoint2D P1() const;
  void SetP1(TPoint2D value);
  TPoint2D P2() const;
  void SetP2(TPoint2D value);
  const QString& ID() const { return FID; }
  void SetID(const QString& value);
  TPLLab& Owner() const { return *FOwner; }

  QPoint FP1, FP2;
  int FPenWidth = 1;
  // Hit rectangle in design-view pixels, set by each design-view drawing.
  TRect FBorder;
  QString FID;
  TColor Color = clBlack;
  TColor BackColor = clWhite;
  TColor BorderColor = clRed;
  TPenStyle PenStyle = psSolid;
  bool ShowBorder = false;
  bool Transparent = true;
  // Printed and previewed; the design view always shows the element.
  bool Print = true;
  int Angle = 0;
  // Extra space between characters, tenths.
  int TextD = 0;

protected:
  // A print or preview drawing of an element that is not printed draws nothing.
  bool Skipped(TPLDrawType DrawType) const { return DrawType != tdLab && !Print; }
  // The box P1-P2 placed at po, in tenths, and in design-view pixels.
  TRect Box(QPoint po) const;
  TRect ScreenBox() const;
  // The hit rectangle of a w x h extent (tenths) anchored at P1 and turned by Angle.
  void SetTurnedBorder(double w, double h);
  TPLLab* FOwner;
};

class TPLLine : public TPLElement {
public:
  using TPLElement::TPLElement;
  // Hit within 2 pixels across the line, between its ends.
  bool PointInObject(QPoint Pu) const override;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deLine; }
};

class TPLRect : public TPLElement {
public:
  using TPLElement::TPLElement;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deRect; }
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;
  float Radio() const;
  void SetRadio(float value);

  // Width and height of the corner ellipse; 0 gives square corners.
  int FRadio = 0;
  bool Ellipse = false;
};

// An element that can take its content from a field of the record being printed.
class TPLData : public TPLElement {
public:
  using TPLElement::TPLElement;
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;
  float Height() const;
  void SetHeight(float value);

  // Font height (the text cell), or the bar height of a bar code.
  int FHeight = 50;
  QString FontName = QStringLiteral("Arial");
  QString FieldName;
  // The content comes from the field FieldName.
  bool Database = false;

protected:
  // The current record's field; a missing record or field raises TPLDataError.
  QVariant FieldValue() const;
  QString FieldText() const { return FieldValue().toString(); }
};

class TPLSymbol : public TPLData {
public:
  using TPLData::TPLData;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deSymbol; }
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;

  char16_t Caracter = u'\u20AC';
  bool Bold = false;
};

class TPLImage : public TPLData {
public:
  using TPLData::TPLData;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deImage; }
  void SaveToStream(TPLWriter& Stream) const override;
  // Ends by loading the picture through SetFileImage.
  void LoadFromStream(TPLReader& Stream) override;
  const QString& FileImage() const { return FFileImage; }
  // Ignored while the picture comes from a field; otherwise stores the name and loads the picture.
  void SetFileImage(const QString& value);
  const QImage& Picture() const { return FPic; }
  bool Valid() const { return FValid; }

  QString FFileImage;
  // Keep the picture's proportions inside the box.
  bool Aspect = true;
  // Draw the picture at its own size, one pixel per tenth.
  bool AutoSize = false;

private:
  QImage FPic;
  bool FValid = false;
};

// The box a picture of this size fills inside box, keeping its proportions: the box narrowed or
// lowered equally on both sides. A picture without width or height leaves the box.
TRect AspectBox(const TRect& box, QSize picture);

class TPLDataText : public TPLData {
public:
  using TPLData::TPLData;
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;

  QString Text = QStringLiteral("text");
  // Where the anchor P1 lies on the text. (Hides TPLElement::Align for the element's own alignment.)
  TTextAlign Align = taLeTo;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

protected:
  // The text to draw: the field's value when printing a bound element; in the design view a bound
  // element shows (and keeps) its field's name.
  QString DrawnText(TPLDrawType DrawType, bool data);
};

class TPLText : public TPLDataText {
public:
  using TPLDataText::TPLDataText;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deText; }
};

class TPLParagraph : public TPLDataText {
public:
  using TPLDataText::TPLDataText;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deParagraph; }
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;

  TTextFormat Format = tfLeft;
};

class TPLAddText : public TPLDataText {
public:
  using TPLDataText::TPLDataText;
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return dePoliText; }
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;

  QString Before = QStringLiteral("Pre");
  QString After = QStringLiteral("Post");
};

// A bar code of one of four symbologies, anchored at P1 and turned about it. The modules come from
// zxing-cpp's writer; the layout (module width, bar height, quiet margins, longer guards, the digits) is
// the label's own. A code that cannot be a valid symbol draws a crossed box instead.
class TPLBarCode : public TPLData {
public:
  explicit TPLBarCode(TPLLab& owner);
  void Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) override;
  TPLEle ElementType() const override { return deBar; }
  void SaveToStream(TPLWriter& Stream) const override;
  void LoadFromStream(TPLReader& Stream) override;

  // Code can be drawn as a symbol of CodeType: EAN-13, EAN-8 and UPC-A take exactly 13, 8 and 12
  // digits ending in their check digit; Code 39 takes its 43 data characters in upper case, or nothing.
  bool ValidCode() const { return ValidCode(CodeType, Code); }
  static bool ValidCode(TPLBar type, const QString& code);

  // Module width and distance always in millimetres; the others in the label's unit.
  float Width() const;
  void SetWidth(float value);
  float Distance() const;
  void SetDistance(float value);
  float FontHeight() const;
  void SetFontHeight(float value);
  float LeftMargin() const;
  void SetLeftMargin(float value);
  float TopMargin() const;
  void SetTopMargin(float value);

  // Module width (the narrow element of Code 39).
  int FWidth = 3;
  // Kept in the file for the designer; the drawing does not use it.
  int FDistance = 3;
  // Height of the human-readable text.
  int FFontHeight = 30;
  // Quiet margin left (and right) of the bars, and the margin above them.
  int FLeftMargin = 30;
  int FTopMargin = 0;
  QString Code = QStringLiteral("8410894000109");
  TPLBar CodeType = baEAN13;
  bool ShowNumber = true;

protected:
  // The symbol of a valid code, bars and digits, with its background box.
  void EncodeBars(QPainter& canvas, QPoint po, TPLDrawType DrawType, const QString& code);
  // A white 20 mm box crossed in red, unturned; Angle stays as it is for the next record and the file.
  void DrawInvalidCode(QPainter& canvas, QPoint po, TPLDrawType DrawType);
};

// A new element of that kind with its defaults; none for a kind without an element class (dePoint).
std::unique_ptr<TPLElement> NewElement(TPLEle kind, TPLLab& owner);

}  // namespace printworks
