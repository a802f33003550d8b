#pragma once
// A label's page settings: the size and sheet layout of one label, the frame round it, its background
// and guide lines, the design grid, and what to print with the printer's margins. Each belongs to one
// label (TPLLab). The F fields are the stored tenths, which the label file reads and writes as they
// stand; the properties show them in the label's unit and keep them in range.

#include <QtCore/QString>
#include <QtGui/QImage>

#include "printing/PLtypes.h"

namespace printworks {

class TPLLab;

class TPLMeasure {
public:
  explicit TPLMeasure(TPLLab& owner) : FOwner(&owner) {}
  TPLMeasure(const TPLMeasure&) = delete;
  TPLMeasure& operator=(const TPLMeasure&) = delete;
  // Copies every setting but the inner circle and the label type; the owner stays.
  void Assign(const TPLMeasure& source);

  int NuHor() const { return FNuHor; }
  void SetNuHor(int value);
  int NuVer() const { return FNuVer; }
  void SetNuVer(int value);
  float Width() const;
  void SetWidth(float value);
  float InnerCircle() const;
  void SetInnerCircle(float value);
  float Height() const;
  void SetHeight(float value);
  float MarLeft() const;
  void SetMarLeft(float value);
  float MarTop() const;
  void SetMarTop(float value);
  float DiHor() const;
  void SetDiHor(float value);
  float DiVer() const;
  void SetDiVer(float value);
  float PaperWidth() const;
  void SetPaperWidth(float value);
  float PaperHeight() const;
  void SetPaperHeight(float value);
  const QString& PaperName() const { return FPaperName; }
  void SetPaperName(const QString& value);
  const QString& LabelName() const { return FLabelName; }
  void SetLabelName(const QString& value);
  TPLabelType LabelType() const { return FLabelType; }
  void SetLabelType(TPLabelType value);

  int FHeight = 350;
  int FWidth = 600;
  int FMarLeft = 50;
  int FMarTop = 100;
  int FDiHor = 40;
  int FDiVer = 40;
  // Rows of labels on a sheet (horizontal strips), and columns.
  int FNuHor = 7;
  int FNuVer = 3;
  int FPaperHeight = 2970;
  int FPaperWidth = 2100;
  QString FPaperName = QStringLiteral("A4");
  QString FLabelName = QStringLiteral("My Label");
  // Radius of the hole of a round label; 0 for none.
  int FInnerCircle = 0;
  TPLabelType FLabelType = ltRect;

private:
  TPLLab* FOwner;
};

class TPLFrame {
public:
  explicit TPLFrame(TPLLab& owner) : FOwner(&owner) {}
  TPLFrame(const TPLFrame&) = delete;
  TPLFrame& operator=(const TPLFrame&) = delete;
  void Assign(const TPLFrame& source);

  TPLFrameStyle Style() const { return FStyle; }
  void SetStyle(TPLFrameStyle value);
  float Dist1() const;
  void SetDist1(float value);
  float Dist2() const;
  void SetDist2(float value);
  float PenWidth() const;
  void SetPenWidth(float value);
  float Radio() const;
  void SetRadio(float value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  TPLFrameStyle FStyle = fsNone;
  // Inset of the first frame from the label's edge, and of the second from the first.
  int FDist1 = 0;
  int FDist2 = 10;
  // Size of the corner ellipse.
  int FRadio = 0;
  int FPenWidth = 2;
  TColor FColor = clBlack;

private:
  TPLLab* FOwner;
};

class TPLBackSurf {
public:
  explicit TPLBackSurf(TPLLab& owner) : FOwner(&owner) {}
  TPLBackSurf(const TPLBackSurf&) = delete;
  TPLBackSurf& operator=(const TPLBackSurf&) = delete;
  // Copies everything, the picture by content.
  void Assign(const TPLBackSurf& source);

  bool ShowAlign() const { return FShowAlign; }
  void SetShowAlign(bool value);
  bool Print() const { return FPrint; }
  void SetPrint(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor ToColor() const { return FToColor; }
  void SetToColor(TColor value);
  TColor AlignColor() const { return FAlignColor; }
  void SetAlignColor(TColor value);
  float AlignLeft() const;
  void SetAlignLeft(float value);
  float AlignTop() const;
  void SetAlignTop(float value);
  TPLBackStyle Style() const { return FStyle; }
  void SetStyle(TPLBackStyle value);
  const QString& FileName() const { return FFileName; }
  // Stores the name and loads its picture; a picture that cannot be read keeps the old one.
  void SetFileName(const QString& value);
  const QImage& Image() const { return FImage; }

  QImage FImage;
  TPLBackStyle FStyle = biNone;
  TColor FColor = clWhite;
  TColor FToColor = clWhite;
  TColor FAlignColor = clRed;
  QString FFileName;
  // Positions of the vertical and the horizontal guide line.
  int FAlignLeft = 0;
  int FAlignTop = 0;
  bool FShowAlign = false;
  // The background is printed and previewed.
  bool FPrint = false;

private:
  TPLLab* FOwner;
};

class TPLGrid {
public:
  explicit TPLGrid(TPLLab& owner) : FOwner(&owner) {}
  TPLGrid(const TPLGrid&) = delete;
  TPLGrid& operator=(const TPLGrid&) = delete;
  // Copies the colour and the steps, not whether it shows.
  void Assign(const TPLGrid& source);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  float IncX() const;
  void SetIncX(float value);
  float IncY() const;
  void SetIncY(float value);
  bool Show() const { return FShow; }
  void SetShow(bool value);

  TColor FColor = clRed;
  bool FShow = false;
  int FIncX = 100;
  int FIncY = 100;

private:
  TPLLab* FOwner;
};

// What the printer the label prints on offers, in printer pixels; all 0 when there is none. The print
// host fills it from its printer.
struct TPLPrinterMetrics {
  int DpiH = 0, DpiV = 0;
  // The unprintable left and top edges.
  int OffsetX = 0, OffsetY = 0;
  // The printable area.
  int PageWidth = 0, PageHeight = 0;
};

class TPLPrintInfo {
public:
  explicit TPLPrintInfo(TPLLab& owner) : FOwner(&owner) {}
  TPLPrintInfo(const TPLPrintInfo&) = delete;
  TPLPrintInfo& operator=(const TPLPrintInfo&) = delete;
  // Copies the settings and, into the F copies, the source's printer values of this moment.
  void Assign(const TPLPrintInfo& source);

  // From the label's printer on every read: margins and printable size in tenths, resolution in dpi.
  int MaLeft() const;
  int MaTop() const;
  int MaRight() const;
  int MaBottom() const;
  int Width() const;
  int Height() const;
  int DpiH() const;
  int DpiV() const;

  int FirstRow() const { return FFirstRow; }
  void SetFirstRow(int value);
  int FirstCol() const { return FFirstCol; }
  void SetFirstCol(int value);
  int FirstLab() const { return FFirstLab; }
  void SetFirstLab(int value);
  int LastLab() const { return FLastLab; }
  void SetLastLab(int value);
  int Labs() const { return FLabs; }
  void SetLabs(int value);
  int Repetition() const { return FRepetition; }
  void SetRepetition(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int16_t PaperSize() const { return FPaperSize; }
  void SetPaperSize(int16_t value) { FPaperSize = value; }
  TPrinterOrientation Orient() const { return FOrient; }
  void SetOrient(TPrinterOrientation value) { FOrient = value; }

  // Copies of a printer's values, filled only by Assign.
  int FMaLeft = 0, FMaTop = 0, FMaRight = 0, FMaBottom = 0;
  // Colour of the printer-margin lines of the design view.
  TColor FColor = clRed;
  int FWidth = 0, FHeight = 0, FDpiH = 0, FDpiV = 0;
  // Labels to print when the label does not print from its data.
  int FLabs = 1;
  // Labels per record.
  int FRepetition = 1;
  // The sheet cell printing starts in, and the first and last record (all from 1).
  int FFirstRow = 1, FFirstCol = 1;
  int FFirstLab = 1, FLastLab = 1;
  int16_t FPaperSize = 9;
  TPrinterOrientation FOrient = poPortrait;

private:
  TPLLab* FOwner;
};

}  // namespace printworks
