#pragma once
// One label in the designer: a child window of the main window holding one label canvas, with the
// commands around it (insert tools, editing, the label's property pages, zoom, units, print, preview,
// save) and the label's file name and changed flag. The canvas, its dialogs, its file and its printing
// are the label engine's; this window only drives them.

#include <QtWidgets/QWidget>
#include <functional>

#include "platform/Form.h"
#include "printing/PLabView.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace labels {

inline constexpr const char* kUntitled = "Untitled.eti";
// The outside label-list program, started from the program folder.
inline constexpr const char* kLabelListProgram = "LabelList";
// Starts it by its full path in the program folder, no arguments; a missing program is not told.
void StartLabelList();

// The 16 colours of the grid in one column: a left click picks the foreground colour, a right click the
// background colour.
class TColorGrid : public QWidget {
  Q_OBJECT
public:
  explicit TColorGrid(QWidget* parent = nullptr);
  static printworks::TColor ColorOf(int index);
  int ForegroundIndex() const { return fForeground; }
  int BackgroundIndex() const { return fBackground; }
  printworks::TColor ForegroundColor() const { return ColorOf(fForeground); }
  printworks::TColor BackgroundColor() const { return ColorOf(fBackground); }
  // Picks a colour as a click on its cell does.
  void Pick(int index, bool background);
  std::function<void()> OnChange;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int fForeground = 0;
  int fBackground = 15;
};

class TLabForm : public platform::Form {
  Q_OBJECT
public:
  explicit TLabForm(QWidget* parent = nullptr);
  ~TLabForm() override;

  printworks::TPLLabView* PLLab1;
  QString FileName;
  bool Modified = false;

  // Prepares a window just made: a new label, or the file Name loaded into the canvas.
  void Ini(bool New, const QString& Name);
  bool Save();
  bool SaveAs();
  // Asks whether to keep the changes: Yes saves, No drops them, Cancel keeps the window.
  bool SaveChanges();
  void CheckZoom();

  // The commands, with the captions, hints and short cuts of the label designer.
  QAction *FileSave, *FileSaveAs, *FilePreview, *FilePrint, *FileClose;
  QAction *Selection, *InsertText, *InsertAdTxt, *InsertLine, *InsertSimbol, *InsertRect, *InsertImage, *InsertPar,
      *InsertBarCode;
  QAction *EditCut, *EditCopy, *EditPaste, *EditDelete, *EditClear, *EditPropElement, *EditTransparent, *EditFront,
      *EditBack, *EditAlignLeft, *EditAlignTop;
  QAction *PropDim, *PropPrint, *PropBack, *PropData, *ExtractMeasure;
  QAction* LabelList1;
  // The zoom items 50, 75, 100, 200 and 400 %, and the units.
  QAction* ZoomItems[5];
  QAction *Milimeters1, *Inches1;

  QMenuBar* MainMenu1;
  QToolBar* ToolBar1;
  QToolButton* ZoomButton;
  QMenu* ZoomMenu;
  // The element menu of a right click on an element.
  QMenu* PopupMenu1;
  TColorGrid* ColorGrid1;
  QStatusBar* StatusBar1;
  // The text of a status panel (0 pointer, 1 picture size, 2 file name).
  QString Panel(int index) const;

  // The print dialog: true when the user chose to print on the printer as set up. A dialog on screen
  // unless a caller sets another.
  std::function<bool(QPrinter&)> AskPrinter;

  void FileSaveExecute() { Save(); }
  void FileSaveAsExecute() { SaveAs(); }
  void FilePreviewExecute();
  void FilePrintExecute();
  void FileCloseExecute();
  void SelectionExecute();
  void EditDeleteExecute();
  void EditClearExecute();
  void EditPropElementExecute();
  void EditTransparentExecute();
  void ExtractMeasureExecute();
  void ZoomClick(int item);
  void UnitsClick(printworks::TPLUnits units);
  void ColorGrid1Change();
  void PLLab1MouseMove(int x, int y);
  void PLLab1RightMouse(bool select, int x, int y);
  void PLLab1Select();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QAction* Action(const QString& caption, const QString& hint, std::function<void()> run);
  // Cross cursor and the tool; the label counts as changed.
  void ChooseTool(QAction* action, printworks::TPLDrawTool tool);
  void ShowProperties(int page);
  void SetPanel(int index, const QString& text);
  void ShowFileName();
  // Writes the label to FileName; false (and the reason shown) when it cannot.
  bool WriteFile();
  QLabel* fPanels[3];
  QString fPanelText[3];
};

}  // namespace labels
