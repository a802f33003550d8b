#pragma once
// The label print preview: the pages a label's run rendered, one at a time on a white paper with a
// silver border, paged with four buttons, fitted to the window or its width, zoomed from 20 to 400 per
// cent, printed, or saved as a picture (.bmp, .jpg with a quality, .png) or the whole run as a PDF.

#include <QtWidgets/QDialog>
#include <functional>

class QPicture;
class QScrollArea;
class QToolButton;
class QPushButton;

namespace printworks {

class TPLLab;
class TAlignEdit;

class TPlPrw : public QDialog {
  Q_OBJECT
public:
  explicit TPlPrw(QWidget* parent = nullptr);

  // The label whose pages are shown; not owned.
  TPLLab* FPlLab = nullptr;
  void Ini();

  void PageFirstClick();
  void PageAntClick();
  void PageNextClick();
  void PageLastClick();
  void ShowAllClick();
  void ShowWidthClick();
  void ZoomMinusClick() { Set_Zoom(FZoom - 10); }
  void ZoomPlusClick() { Set_Zoom(FZoom + 10); }
  void PrintClick();
  void SaveClick();
  // Saves the shown page (.bmp, .jpg, .png) or the run (.pdf) under the name; false when nothing was
  // written (the reason told through the engine's messages).
  bool SaveAs(const QString& fileName);
  void Set_Zoom(int z);
  void Update_Page_Buttons();
  void AdjustRect();

  int ImgIdx = -1;
  int FZoom = 100;
  int PageCount() const;
  // The file to save to, and the JPEG quality typed; dialogs unless a caller sets them.
  std::function<QString()> AskFileName;
  std::function<QString()> AskQuality;

  QToolButton *PageFirst, *PageAnt, *PageNext, *PageLast, *ShowAll, *ShowWidth, *ZoomMinus, *ZoomPlus, *Print, *Save;
  TAlignEdit* AlignEdit1;
  QPushButton* BuClose;
  QScrollArea* BackScroll;
  // The paper: white, a 10-pixel silver strip on each side round the page stretched into it.
  QWidget* pnPaper;
  const QPicture* Shown() const { return fShown; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowPage(int page);
  // Sizes the scrolled area to hold the paper where it was placed.
  void FitScrolledArea();
  const QPicture* fShown = nullptr;
};

// Opens the preview of the label's rendered pages, modal; in a program without windows it only says so.
void ShowLabelPreview(TPLLab& lab);

}  // namespace printworks
