#pragma once
// The label canvas on screen: one label design (TPLLab) drawn zoomed into an off-screen image with
// rulers in millimetres or inches along the top and the left, its guide lines, frame and grid, and
// scroll bars over its extent. Window repaints copy the image; scrolling rebuilds only the ruler that
// moves. The mouse edits the label (PLabEdit.cpp); the property dialogs come with the label designer.

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractScrollArea>
#include <memory>

#include "platform/Exception.h"
#include "printing/PLab.h"

class QScrollBar;

namespace printworks {

// An operation the control's state does not allow, such as a scroll range that ends before it starts.
class EInvalidOperation : public platform::Exception {
public:
  using platform::Exception::Exception;
};
inline constexpr const char* kScrollBarRange = "Scrollbar property out of range";

class TPLLabView;

// Which ruler bands a redraw rebuilds; the others keep their cached image.
enum class TPLRulerChoice { Both, TopOnly, LeftOnly, None };

class TPLRulers {
public:
  explicit TPLRulers(TPLLabView& owner);
  TPLRulers(const TPLRulers&) = delete;
  TPLRulers& operator=(const TPLRulers&) = delete;
  // Copies the colours, the border, whether they show and the font; no redraw.
  void Assign(const TPLRulers& source);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor TickColor() const { return FTickColor; }
  void SetTickColor(TColor value);
  TColor MarkColor() const { return FMarkColor; }
  void SetMarkColor(TColor value) { FMarkColor = value; }
  bool Border() const { return FBorder; }
  void SetBorder(bool value);
  // Showing them puts the label 30 pixels from the corner, hiding them 10.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& value);

private:
  TPLLabView* FOwner;
  QFont FFont;
  TColor FColor = clSilver;
  TColor FTickColor = clBlack;
  TColor FMarkColor = clRed;
  bool FBorder = true;
  bool FVisible = true;
};

class TPLLabView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TPLLabView(QWidget* parent = nullptr);
  ~TPLLabView() override;

  TPLLab& Lab() { return *fLab; }
  const TPLLab& Lab() const { return *fLab; }
  TPLRulers& Rulers() { return *fRulers; }

  TPLZoom Zoom() const { return fLab->Zoom; }
  void SetZoom(TPLZoom value);
  // Colour of the area round the label.
  TColor Color() const { return fColor; }
  void SetColor(TColor value);

  int ToScreenX(int x) const { return fLab->ToScreenX(x); }
  int ToScreenY(int y) const { return fLab->ToScreenY(y); }
  int FromScreenX(int x) const { return fLab->FromScreenX(x); }
  int FromScreenY(int y) const { return fLab->FromScreenY(y); }
  // The user-unit position under a pixel.
  float Worldx(int xs) const;
  float Worldy(int ys) const;
  int LabPos() const { return fLab->ScreenMap().LabPos; }
  int LabLeft() const { return LabPos() - fLab->ScreenMap().HPosition; }
  int LabTop() const { return LabPos() - fLab->ScreenMap().VPosition; }
  int LabRight() const { return fLab->Geometry().WidthLab + LabLeft(); }
  int LabBottom() const { return fLab->Geometry().HeightLab + LabTop(); }
  int AlignMarkX() const { return ToScreenX(fLab->BackSurf().FAlignLeft); }
  int AlignMarkY() const { return ToScreenY(fLab->BackSurf().FAlignTop); }
  // The guide lines' markers on the rulers, for the designer's mouse.
  TRect LeftMarker() const { return fLeftMarker; }
  TRect TopMarker() const { return fTopMarker; }

  // Scrolls to the position, kept inside the bar's range.
  void ScrollHTo(int position);
  void ScrollVTo(int position);
  // A bar's range and position together, the position kept inside the range. A maximum below the minimum
  // throws EInvalidOperation and changes nothing.
  void SetHScroll(int position, int minimum, int maximum);
  void SetVScroll(int position, int minimum, int maximum);

  void RedrawAll(TPLRulerChoice choice = TPLRulerChoice::Both);
  void RedrawLabel(bool paint);
  void PlaceAlignMarkers();
  // The whole window's image as last rendered, and how often it was rendered.
  const QImage& OffScreen() const { return fOffScreen; }
  int RenderCount() const { return fRenders; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  void Follow(TPLViewUpdate update);
  void ApplyScrollBars();
  void RenderOffScreen(TPLRulerChoice choice);
  void DrawLabel(QPainter& canvas);
  void DrawRulers(TPLRulerChoice choice);

  std::unique_ptr<TPLLab> fLab;
  std::unique_ptr<TPLRulers> fRulers;
  TColor fColor = clGray;
  QImage fOffScreen, fTopRuler, fLeftRuler, fCorner;
  TRect fLeftMarker, fTopMarker;
  bool fScrollUpdate = false;
  int fRenders = 0;
  // --- Mouse editing, the selection handles and the clipboard (PLabEdit.cpp) ---
public:
  // What the handles of the selection are; one value for every canvas of the program.
  enum class THandleMode { None, Line, Frame, FrameSides, AlignMarker };
  // What a drag moves.
  enum class TDragTarget { Move, Top, Left, Bottom, Right, LineStart, LineEnd, AlignLeft, AlignTop };
  static THandleMode HandleMode();
  static TDragTarget DragTarget();
  static bool Dragging();
  static bool Creating();
  // The selection's frame on screen, its side handles (left, right, top, bottom) and the line ends.
  static TRect SelRect();
  static TRect SideHandle(int index);
  static TRect LineHandle(int index);
  // Nothing copied yet, or the copy freed with a canvas.
  static bool ClipboardEmpty();

  // A single border round the canvas, or none.
  enum class TBorderStyle { bsNone, bsSingle };
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool AllowEdit() const { return fAllowEdit; }
  void SetAllowEdit(bool value) { fAllowEdit = value; }
  TPLDrawTool DrawTool() const { return fDrawTool; }
  // Another tool drops the handles' mode.
  void SetDrawTool(TPLDrawTool value);
  TColor SelColor() const { return fLab->SelColor; }
  void SetSelColor(TColor value);
  TPLRightClickEvent OnRightMouse;
  TPLSelectEvent OnSelect;
  // After every mouse move that is not a guide-line drag, in window pixels.
  std::function<void(int x, int y)> OnMouseMove;

  void CutElement();
  void CopyElement();
  void PasteElement();
  void DeleteElement();
  void ShowElementProp();
  void Transparent();
  void AlignLeft();
  void AlignTop();
  void Front();
  void Back();
  void AdjustHandle();
  void ClearHandles();
  // The element dialogs, reached through the element's Properties hook.
  void ShowTextProp() { OpenProperties(); }
  void ShowSymbolProp() { OpenProperties(); }
  void ShowAddTextProp() { OpenProperties(); }
  void ShowLineProp() { OpenProperties(); }
  void ShowRectProp() { OpenProperties(); }
  void ShowBarCodeProp() { OpenProperties(); }
  void ShowImageProp(bool open);
  void ShowParagraphProp() { OpenProperties(); }

  // Feedback is kept as figures and drawn over the label on the next repaint, not painted in xor.
  void DrawSelFrame(QPoint a, QPoint b, bool frame);
  void DrawRubberBand(QPoint a, QPoint b);
  void DrawGuideLine(QPoint p);
  void DrawRulerMarks(QPoint p);
  QPoint SnapToGrid(QPoint p) const;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void EditMouseDown(Qt::MouseButton button, QPoint p);
  void EditMouseMove(QPoint p);
  void EditMouseUp(QPoint p);
  void PaintEditing(QPainter& painter);
  void OpenProperties();
  // A canvas going away frees the clipboard and stops being the edited one.
  static void ForgetEditing(TPLLabView* canvas);
  bool fAllowEdit = true;
  TBorderStyle fBorderStyle = TBorderStyle::bsSingle;
  TPLDrawTool fDrawTool = dwSelection;
  QPoint fRulerMark{-1, -1};
};

}  // namespace printworks
