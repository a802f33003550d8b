#pragma once
// TPropLab: the label's own properties, four pages that write every change into the label at once
// (paper and sheet, the print run, background, frame, grid and guide lines, the label list with its
// order and filter), with a live preview of the sheet whose click chooses the first label printed.

#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include "printing/LabDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace printworks {

class TPLLab;

class TPreviewBox;

class TPropLab : public QDialog {
  Q_OBJECT
public:
  explicit TPropLab(TPLLab& lab, QWidget* parent = nullptr);
  ~TPropLab() override;

  void Ini(int page);
  void FillLanguage();
  void FillPapers();
  void CheckPapers();
  void CheckLabelType();
  void SetBackStyle();
  void IniTable();
  void CheckDataInf();
  void CheckDraw();
  int MapW2Sx(double x) const;
  int MapW2Sy(double y) const;
  // One condition on the grid's selected field and the current record's value, joined with " AND ".
  void AddFilter(const QString& field, const QString& op);
  QString Condition(const QString& field, const QString& op) const;
  void ExecuteFilter();
  void DeleteFilter();
  // The preview press at pixel (x, y): the start cell.
  void PreviewPress(int x, int y);
  void ChoosePaper(int row);
  void ChooseOrder(const QString& order);
  // The preview as last drawn.
  const QImage& Preview() const { return Bit; }
  QSize PreviewSize() const;

  TPLLab& FPlLab;
  bool FIntro = false;
  QImage Bit;

  QTabWidget* Pages;
  QWidget *TabSize, *TabPrint, *TabBack, *TabData;
  QGroupBox *GpBoxLabName, *GpDim, *GpSep, *GpMar, *GpDist, *GpPaper, *GpType, *GpGrid, *GpFrame, *GpImage, *GpAlign;
  QLineEdit* EdLabName;
  TDialogSpin *SpEdFloatWidth, *SpEdFloatHeight, *SpEdFloatDiHor, *SpEdFloatDiVer, *SpEdFloatLeftMar, *SpEdFloatTopMar;
  QSpinBox *SpinEdNuHor, *SpinEdNuVer;
  QComboBox* CBoxPaperName;
  TDialogSpin *SpEdFloatPaWidth, *SpEdFloatPaHeight, *SpEdFloatInnerRadio;
  QRadioButton *RaBuVer, *RaBuHor, *RaBuRect, *RaBuCircle;
  TPreviewBox* PaintBox1;
  QSpinBox *SpEdNuLabs, *SpEdFirstCol, *SpEdFirstRow, *SpinEdFrom, *SpinEdTo, *SpEdRepe;
  QCheckBox* CheckShow;
  TColorBox *ShCoSelect, *ShCoBackFrom, *ShCoBackTo, *ShCoGrid, *ShCoFrame, *ShCoAlign;
  QComboBox *ComBoxBackStyle, *ComBoxStyle;
  QCheckBox *CkBoxBackPrint, *CheckGrid, *CheckSnap, *CheckShowAlign, *CheckData;
  TDialogSpin *SpEdFloatGX, *SpEdFloatGY, *SpEdFloatD1, *SpEdFloatD2, *SpEdFloatPenWidth, *SpEdFloatRadio;
  TDialogSpin *SpEdFloatAlLeft, *SpEdFloatAlTop;
  QLineEdit* EditImage;
  QLabel* LabCount;
  QComboBox* cb_OrderDatasetBy;
  QTableWidget* dbGrid;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  void DrawPreview();
  void FillGrid();
  void PickImage();
  int fRecord = 0;
};

// The order fields the list can be sorted by, in the order box's order.
const QStringList& LabelOrders();

}  // namespace printworks
