/*
 * Provides the window in which one label is edited, together with the colour strip beside it.
 * Menus, toolbar and shortcuts share one set of actions, whose handlers work on the label inside
 * PLLab1; the view reports mouse moves, right clicks and selections back through callbacks that
 * fill the status panels and open the element menu. FileName and Modified carry the file state:
 * Ini loads or empties the label, WriteFile stores it, and closing asks about changes first.
 * Handlers that alter the label's measures refresh the zoom before they redraw.
 */
#include "labeldesigner/Lab.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <cmath>

#include "labeldesigner/Selec.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "printing/PrElements.h"

using namespace printworks;

namespace labels {

namespace {

// The position in this table is the zoom's number throughout: kZoomCaptions, ZoomItems, ZoomClick
// and CheckZoom use the same index, so a new step has to be added to all of them, with the loops
// and limits of five.
constexpr TPLZoom kZooms[5] = {zm50, zm75, zm100, zm200, zm400};
constexpr const char* kZoomCaptions[5] = {"50 %", "75 %", "100 %", "200 %", "400 %"};
// The grid's colours, $00BBGGRR: black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime,
// yellow, blue, fuchsia, aqua and white.
constexpr TColor kGridColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr TColor kMaroon = 0x000080;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kCanvasGrey = 0x9A9A9A;
// Side of one colour cell in pixels. sizeHint, paintEvent and mousePressEvent all calculate with
// it and with a margin of 2 pixels.
constexpr int kCell = 20;

// A value as the status bar shows it: four significant digits, two decimals.
QString Fixed(double value) {
  if (std::fabs(value) >= 10000) {
    // Too many digits for the precision: the exponent form, as the original's formatting gives it.
    QString text = QString::number(value, 'E', 3);
    // Widens the exponent to three digits: 12345.6 is first written as "1.235E+04", the "04" is
    // padded to "004", and the result is "1.235E+004".
    const int e = text.indexOf('E');
    const QString sign = text.mid(e + 1, 1);
    const QString digits = text.mid(e + 2).rightJustified(3, '0');
    return text.left(e) + "E" + sign + digits;
  }
  // Rounds twice, first to four significant digits and then to two decimals: 123.456 becomes 123.5
  // and is shown as "123.50". A value just under the limit above, such as 9999.7, rounds up and
  // shows as "10000.00".
  return QString::number(QString::number(value, 'g', 4).toDouble(), 'f', 2);
}

// The tool buttons' pictures, drawn here: the program ships no picture files.
QIcon ToolIcon(TPLDrawTool tool) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  // A tool without a case here would get a fully transparent picture.
  switch (tool) {
    case dwSelection:
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(5, 17), QPointF(9, 13), QPointF(12, 18), QPointF(14, 17),
                               QPointF(11, 12), QPointF(16, 12)}));
      break;
    case dwText: p.drawText(pixmap.rect(), Qt::AlignCenter, "A"); break;
    case dwAddText: p.drawText(pixmap.rect(), Qt::AlignCenter, "A+"); break;
    case dwLine: p.drawLine(3, 17, 17, 3); break;
    case dwRect: p.drawRect(3, 5, 14, 10); break;
    // The paragraph mark and, below it, the omega are given as code points, so they do not depend
    // on the encoding of the source file.
    case dwParagraph: p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x00B6))); break;
    case dwSymbol: p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x03A9))); break;
    case dwImage:
      p.drawRect(2, 4, 16, 12);
      p.drawPolyline(QPolygonF({QPointF(3, 15), QPointF(8, 9), QPointF(11, 12), QPointF(14, 8), QPointF(17, 15)}));
      break;
    case dwBarCode:
      for (int x : {3, 5, 8, 9, 12, 15, 16}) p.drawLine(x, 3, x, 17);
      break;
  }
  return QIcon(pixmap);
}

QIcon DeleteIcon() {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(170, 0, 0), 2.5));
  p.drawLine(5, 5, 15, 15);
  p.drawLine(15, 5, 5, 15);
  return QIcon(pixmap);
}

}  // namespace

// Started detached, the list runs as a process of its own and stays open when the designer is
// closed.
void StartLabelList() { QProcess::startDetached(platform::ProgramFolder() + kLabelListProgram, {}); }

// TColorGrid

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setToolTip(QStringLiteral("Left click: element colour; right click: background colour"));
}

// 24 by 324 pixels: one column of sixteen cells of 20, plus the margin of 2 on each side. The
// constructor fixes the widget to this size.
QSize TColorGrid::sizeHint() const { return QSize(kCell + 4, 16 * kCell + 4); }

TColor TColorGrid::ColorOf(int index) { return kGridColors[std::clamp(index, 0, 15)]; }

// Indexes outside 0 to 15 are dropped, which mousePressEvent relies on for clicks in the lower
// margin. OnChange runs even when the same colour is picked again, so a colour already marked can
// still be given to a newly selected element.
void TColorGrid::Pick(int index, bool background) {
  if (index < 0 || index > 15) return;
  (background ? fBackground : fForeground) = index;
  update();
  if (OnChange) OnChange();
}

void TColorGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  for (int i = 0; i < 16; ++i) {
    const QRect cell(2, 2 + i * kCell, kCell, kCell);
    const QColor colour = ToQColor(kGridColors[i]);
    p.fillRect(cell, colour);
    p.setPen(Qt::gray);
    // drawRect draws its right and bottom edge one pixel beyond the given size, hence the shrink
    // by one to stay inside the cell.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    // Keeps the marks readable on every cell: navy has a lightness of about 64 and gets white
    // letters, silver with 192 gets black ones. "FG" and "BG" sit in opposite corners, so both fit
    // when one cell holds both roles.
    const QColor mark = colour.lightness() < 128 ? Qt::white : Qt::black;
    p.setPen(mark);
    if (i == fForeground) p.drawText(cell.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, "FG");
    if (i == fBackground) p.drawText(cell.adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignBottom, "BG");
  }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
  // y = 45 gives 43 / 20 = 2, the third cell. In the top margin the division truncates to 0 and
  // hits the first cell; in the bottom margin y = 322 gives 16, which Pick refuses.
  const int index = (int(event->position().y()) - 2) / kCell;
  if (event->button() == Qt::LeftButton) Pick(index, false);
  if (event->button() == Qt::RightButton) Pick(index, true);
}

// TLabForm

QAction* TLabForm::Action(const QString& caption, const QString& hint, std::function<void()> run) {
  // The action is owned by the form. Without a hint Qt derives the tooltip from the caption, so an
  // empty hint is left unset and does not blank it.
  auto* action = new QAction(caption, this);
  if (!hint.isEmpty()) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return action;
}

// The order of the steps matters: the label's settings come first, then the actions, then the
// menus and buttons that copy from those actions, and last the callbacks of the view.
TLabForm::TLabForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("LabForm");
  PLLab1 = new TPLLabView(this);
  TPLLab& lab = PLLab1->Lab();
  // Every new label starts from these settings.
  TPLMeasure& m = lab.Measure();
  m.FPaperName = "A4";
  // A4 is 210 by 297 mm, so these measures are tenths of a millimetre: the label of 800 by 400 is
  // 80 by 40 mm.
  m.FPaperWidth = 2100;
  m.FPaperHeight = 2970;
  m.FLabelName = "Demo";
  m.FLabelType = ltRect;
  m.FWidth = 800;
  m.FHeight = 400;
  m.FMarLeft = 150;
  m.FMarTop = 150;
  m.FDiHor = 40;
  m.FDiVer = 40;
  m.FNuHor = 6;
  m.FNuVer = 2;
  lab.Grid().FIncX = 100;
  lab.Grid().FIncY = 100;
  lab.Frame().FStyle = fsNone;
  lab.Frame().FDist1 = 10;
  lab.Frame().FPenWidth = 2;
  lab.Frame().FColor = clBlack;
  lab.BackSurf().FPrint = true;
  lab.BackSurf().FStyle = biNone;
  PLLab1->Rulers().SetVisible(true);
  PLLab1->Rulers().SetTickColor(kMaroon);
  PLLab1->Rulers().SetMarkColor(kBlue);
  PLLab1->SetSelColor(kBlue);
  PLLab1->SetColor(kCanvasGrey);
  // The settings above were written straight into the label, so zoom and picture are brought up to
  // date once here. ShowProperties and ExtractMeasureExecute end with the same two steps in the
  // same order.
  lab.UpdateZoom();
  PLLab1->RedrawAll();
  InstallPropertyDialogs(lab);

  FileSave = Action("&Save", "Save Label", [this] { FileSaveExecute(); });
  FileSaveAs = Action("Save &As...", "Save Label As", [this] { FileSaveAsExecute(); });
  FilePreview = Action("Preview", "Print Preview", [this] { FilePreviewExecute(); });
  FilePrint = Action("&Print", "Print Labels", [this] { FilePrintExecute(); });
  FileClose = Action("&Close", "Close label", [this] { FileCloseExecute(); });
  Selection = Action("&Selection", "Selection", [this] { SelectionExecute(); });
  // The lambda captures the form and reads the InsertText member only when it runs. By then the
  // member is assigned, so an action can be named inside its own creation.
  InsertText = Action("&Text", "Insert Text", [this] { ChooseTool(InsertText, dwText); });
  InsertAdTxt = Action("&Compound Text", "Insert Compound Text", [this] { ChooseTool(InsertAdTxt, dwAddText); });
  InsertLine = Action("&Line", "Insert Line", [this] { ChooseTool(InsertLine, dwLine); });
  InsertSimbol = Action("&Symbol", "Insert Symbol", [this] { ChooseTool(InsertSimbol, dwSymbol); });
  InsertRect = Action("&Rectangle", "Insert Rectangle", [this] { ChooseTool(InsertRect, dwRect); });
  InsertImage = Action("&Image", "Insert Image", [this] { ChooseTool(InsertImage, dwImage); });
  InsertPar = Action("&Paragraph", "Insert Paragraph", [this] { ChooseTool(InsertPar, dwParagraph); });
  InsertBarCode = Action("&BarCode", "Insert BarCode", [this] { ChooseTool(InsertBarCode, dwBarCode); });
  EditCut = Action("Cut", "", [this] { PLLab1->CutElement(); });
  EditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopy = Action("Copy", "", [this] { PLLab1->CopyElement(); });
  EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPaste = Action("Paste", "", [this] { PLLab1->PasteElement(); });
  EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  EditDelete = Action("Delete", "", [this] { EditDeleteExecute(); });
  EditDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  EditClear = Action("Clear", "Delete All", [this] { EditClearExecute(); });
  EditPropElement = Action("Properties", "", [this] { EditPropElementExecute(); });
  EditTransparent = Action("Transparent", "", [this] { EditTransparentExecute(); });
  EditTransparent->setCheckable(true);
  EditFront = Action("Bring To Front", "", [this] { PLLab1->Front(); });
  EditBack = Action("Send to Back", "", [this] { PLLab1->Back(); });
  EditAlignLeft = Action("Align Left", "", [this] { PLLab1->AlignLeft(); });
  EditAlignTop = Action("Align Top", "", [this] { PLLab1->AlignTop(); });
  PropDim = Action("&Measures", "Measures properties", [this] { ShowProperties(0); });
  PropPrint = Action("&Print Options", "Configure Print", [this] { ShowProperties(1); });
  PropBack = Action("&Backsurface", "Back Surface Properties", [this] { ShowProperties(2); });
  PropData = Action("&Data Options", "Configure DataBase", [this] { ShowProperties(3); });
  ExtractMeasure = Action("Select Measures", "", [this] { ExtractMeasureExecute(); });
  LabelList1 = Action("Label List", "", [] { StartLabelList(); });
  // The short cuts of the window that has the focus: every label window of the frame has the same ones.
  for (QAction* a : {EditCut, EditCopy, EditPaste, EditDelete}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The narrower context counts from the widgets an action was added to. Adding the four to the
  // form itself makes the keys work wherever the focus is inside this window.
  addActions({EditCut, EditCopy, EditPaste, EditDelete});

  // One tool at a time.
  auto* tools = new QActionGroup(this);
  // An action group is exclusive by default: checking one tool unchecks the others, which is why
  // the handlers only ever check the new one.
  for (QAction* a : {Selection, InsertText, InsertAdTxt, InsertLine, InsertSimbol, InsertRect, InsertImage, InsertPar,
                     InsertBarCode}) {
    a->setCheckable(true);
    tools->addAction(a);
  }
  Selection->setChecked(true);
  Selection->setIcon(ToolIcon(dwSelection));
  InsertText->setIcon(ToolIcon(dwText));
  InsertAdTxt->setIcon(ToolIcon(dwAddText));
  InsertLine->setIcon(ToolIcon(dwLine));
  InsertSimbol->setIcon(ToolIcon(dwSymbol));
  InsertRect->setIcon(ToolIcon(dwRect));
  InsertImage->setIcon(ToolIcon(dwImage));
  InsertPar->setIcon(ToolIcon(dwParagraph));
  InsertBarCode->setIcon(ToolIcon(dwBarCode));

  ZoomMenu = new QMenu(this);
  auto* zooms = new QActionGroup(this);
  for (int i = 0; i < 5; ++i) {
    ZoomItems[i] = ZoomMenu->addAction(kZoomCaptions[i]);
    ZoomItems[i]->setCheckable(true);
    zooms->addAction(ZoomItems[i]);
    connect(ZoomItems[i], &QAction::triggered, this, [this, i] { ZoomClick(i); });
  }
  Milimeters1 = new QAction(QString::fromUtf8("Milímeters"), this);
  Inches1 = new QAction("Inches", this);
  auto* units = new QActionGroup(this);
  for (QAction* a : {Milimeters1, Inches1}) {
    a->setCheckable(true);
    units->addAction(a);
  }
  // triggered, unlike toggled, does not fire on setChecked. Ini and ExtractMeasureExecute can
  // therefore mark the label's unit without running UnitsClick; the zoom items are wired the same
  // way.
  connect(Milimeters1, &QAction::triggered, this, [this] { UnitsClick(unMM); });
  connect(Inches1, &QAction::triggered, this, [this] { UnitsClick(unINCH); });

  MainMenu1 = new QMenuBar(this);
  QMenu* file = MainMenu1->addMenu("&File");
  file->addActions({FileSave, FileSaveAs, FilePreview, FilePrint, FileClose});
  MainMenu1->addMenu("&View")->addAction(LabelList1);
  MainMenu1->addMenu("&Edit")->addActions({EditCut, EditCopy, EditPaste, EditDelete, EditClear});
  MainMenu1->addMenu("&Insert")->addActions(
      {InsertText, InsertAdTxt, InsertLine, InsertSimbol, InsertRect, InsertImage, InsertPar, InsertBarCode});
  MainMenu1->addMenu("&Properties")->addActions({PropDim, PropPrint, PropBack, PropData, ExtractMeasure});
  MainMenu1->addMenu("&Units")->addActions({Milimeters1, Inches1});

  PopupMenu1 = new QMenu(this);
  PopupMenu1->addActions(
      {EditDelete, EditPropElement, EditTransparent, EditFront, EditBack, EditAlignLeft, EditAlignTop});

  ToolBar1 = new QToolBar(this);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar1->addActions({FileSave, FilePrint, FilePreview});
  ToolBar1->addSeparator();
  // The tools show their pictures alone, their hints as tooltips.
  const auto pictureButton = [this](QAction* action, const QIcon& icon = QIcon()) {
    auto* button = new QToolButton(ToolBar1);
    // Icon, tooltip and check state are copied once, when the button is made, so the actions need
    // their icons and setCheckable before this point.
    button->setIcon(icon.isNull() ? action->icon() : icon);
    button->setToolTip(action->toolTip());
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
    // The way back from action to button: a tool chosen in the menu, or left through
    // SelectionExecute, also changes the pressed button.
    connect(action, &QAction::toggled, button, &QToolButton::setChecked);
    ToolBar1->addWidget(button);
    return button;
  };
  pictureButton(Selection);
  // EditDelete has no icon of its own, so one is passed in, and the tooltip copied from the action
  // is replaced on the next line.
  QToolButton* deleteButton = pictureButton(EditDelete, DeleteIcon());
  deleteButton->setToolTip("Delete the selected item");
  for (QAction* a : {InsertText, InsertLine, InsertAdTxt, InsertBarCode, InsertRect, InsertPar, InsertImage, InsertSimbol})
    pictureButton(a);
  ToolBar1->addSeparator();
  ZoomButton = new QToolButton(ToolBar1);
  ZoomButton->setText("50 %");
  ZoomButton->setToolTip("Zoom");
  ZoomButton->setMenu(ZoomMenu);
  ZoomButton->setPopupMode(QToolButton::InstantPopup);
  ToolBar1->addWidget(ZoomButton);
  ToolBar1->addSeparator();
  ToolBar1->addAction(PropDim);

  ColorGrid1 = new TColorGrid(this);
  ColorGrid1->OnChange = [this] { ColorGrid1Change(); };

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  const int widths[3] = {120, 160, 50};
  for (int i = 0; i < 3; ++i) {
    fPanels[i] = new QLabel(StatusBar1);
    // The form listens for size changes of the panels, because a text cut to the old width must be
    // cut again.
    fPanels[i]->installEventFilter(this);
    fPanels[i]->setMinimumWidth(widths[i]);
    // The two number panels keep their width, so moving figures do not shift the layout. The file
    // name panel takes the rest.
    if (i < 2) fPanels[i]->setFixedWidth(widths[i]);
    StatusBar1->addWidget(fPanels[i], i == 2 ? 1 : 0);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ToolBar1);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  auto* colours = new QVBoxLayout;
  colours->setContentsMargins(2, 2, 0, 2);
  colours->addWidget(ColorGrid1);
  colours->addStretch(1);
  body->addLayout(colours);
  body->addWidget(PLLab1, 1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);

  // Connected last, when the panels and the element menu that these handlers use exist.
  PLLab1->OnMouseMove = [this](int x, int y) { PLLab1MouseMove(x, y); };
  PLLab1->OnRightMouse = [this](TPLLab&, bool select, int x, int y) { PLLab1RightMouse(select, x, y); };
  PLLab1->OnSelect = [this](TPLLab&) { PLLab1Select(); };
  resize(900, 600);
}

// The view is a child widget and is deleted by the base class destructor, after this form's own
// members are gone. Clearing the callbacks keeps the view from calling into them during that time.
TLabForm::~TLabForm() {
  PLLab1->OnMouseMove = nullptr;
  PLLab1->OnRightMouse = nullptr;
  PLLab1->OnSelect = nullptr;
}

// Gives the whole text and not the shortened one on the screen; an index outside 0 to 2 gives an
// empty string.
QString TLabForm::Panel(int index) const { return index >= 0 && index < 3 ? fPanelText[index] : QString(); }

// Only reacts to the resize and passes the event on, so the label still handles it itself.
bool TLabForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (int i = 0; i < 3; ++i)
      if (watched == fPanels[i]) SetPanel(i, fPanelText[i]);
  return platform::Form::eventFilter(watched, event);
}

// Takes the bare key only; with Shift or Ctrl it goes to the base class. Like the shortcut, it
// ends in EditDeleteExecute, so the question is asked either way.
void TLabForm::keyPressEvent(QKeyEvent* event) {
  // The Delete key on the window itself, wherever the focus is.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    EditDeleteExecute();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Stores the full text first, since eventFilter cuts it anew from there after a resize. Before the
// first layout a panel's width may not be settled, so its minimum width serves as the lower bound:
// panel 0 has at least 120 - 4 = 116 pixels for text.
void TLabForm::SetPanel(int index, const QString& text) {
  fPanelText[index] = text;
  // A long path is cut to the panel; the whole text is its tooltip.
  const int room = std::max(fPanels[index]->width(), fPanels[index]->minimumWidth()) - 4;
  fPanels[index]->setText(fPanels[index]->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
  fPanels[index]->setToolTip(text);
}

void TLabForm::ShowFileName() {
  setWindowTitle(FileName);
  SetPanel(2, "  " + FileName);
}

// With New set, Name is ignored and the label is emptied. Otherwise the file is loaded, and a
// failed load still leaves the window under that file's name. The error is told at the very end,
// because the message holds up the method and the title, zoom and unit marks should already be
// right behind it.
void TLabForm::Ini(bool New, const QString& Name) {
  Modified = false;
  QString error;
  bool loaded = true;
  if (New) {
    FileName = kUntitled;
    PLLab1->Lab().Clear();
  } else {
    FileName = Name;
    loaded = PLLab1->Lab().LoadLab(FileName, &error);
  }
  ShowFileName();
  CheckZoom();
  (PLLab1->Lab().Units() == unINCH ? Inches1 : Milimeters1)->setChecked(true);
  PLLab1->RedrawAll();
  if (!loaded) platform::MessageDlg(error, platform::MsgType::Error, platform::mbOK);
}

// Writes to whatever FileName holds, so callers set the name first. Modified is cleared only after
// SaveLab has returned; when it throws, the error is shown, false comes back and the label still
// counts as changed.
bool TLabForm::WriteFile() {
  try {
    PLLab1->Lab().SaveLab(FileName);
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return false;
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
    return false;
  }
  Modified = false;
  return true;
}

// The name kUntitled is the mark of a label that has no file yet, so its first save asks for one.
bool TLabForm::Save() {
  if (FileName == kUntitled) return SaveAs();
  return WriteFile();
}

bool TLabForm::SaveAs() {
  QString path = platform::Dialogs::Instance().SaveFileName("Save label", FileName, "Etiqueta (*.eti)|*.eti");
  if (path.isEmpty()) return false;
  // Only a name without any suffix is completed: "menu" becomes "menu.eti", while "menu.txt" stays
  // as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += ".eti";
  const QString previous = FileName;
  // The new name is set before writing because WriteFile takes its target from FileName.
  FileName = path;
  ShowFileName();
  if (WriteFile()) return true;
  // A label that could not be written keeps the name of the file it came from.
  FileName = previous;
  ShowFileName();
  return false;
}

// The result tells the caller whether it may go on and close. No gives true and Cancel false; Yes
// gives the result of Save, so a file dialog that is cancelled or a write that fails also keeps
// the window open.
bool TLabForm::SaveChanges() {
  const int answer = platform::MessageDlg("La etiqueta " + FileName + " ha cambiado.\r\r" +
                                              QString::fromUtf8("¿Desea conservar los cambios?"),
                                          platform::MsgType::Confirmation, platform::mbYesNoCancel);
  if (answer == platform::mrYes) return Save();
  return answer == platform::mrNo;
}

void TLabForm::CheckZoom() {
  for (int i = 0; i < 5; ++i)
    if (kZooms[i] == PLLab1->Zoom()) ZoomItems[i]->setChecked(true);
}

void TLabForm::FilePreviewExecute() {
  // Errors from the preview are caught here because exceptions must not travel through Qt's event
  // loop, which called this handler. FilePrintExecute does the same.
  try {
    PLLab1->Lab().Preview();
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

void TLabForm::FilePrintExecute() {
  QPrinter printer(QPrinter::HighResolution);
  // AskPrinter, when it is set, takes the place of the print dialog and may set up the printer
  // itself. Its false means cancelled, as in the dialog.
  const bool chosen = AskPrinter ? AskPrinter(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
  if (!chosen) return;
  try {
    PLLab1->Lab().Print(printer);
  } catch (const std::exception& e) {
    platform::MessageDlg(QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

void TLabForm::FileCloseExecute() {
  if (Modified && !SaveChanges()) return;
  // Inside the frame the form sits in an MDI sub-window, and closing only the form would leave
  // that empty sub-window behind. The sub-window is closed instead and deletes the form with it; a
  // form standing alone deletes itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->close();
  } else {
    setAttribute(Qt::WA_DeleteOnClose);
    close();
  }
}

// Undoes what ChooseTool sets up: cursor, drawing tool and checked action. A right click beside
// the elements leads here as well. The cursor belongs to the viewport, the part of a scroll area
// that lies under the mouse.
void TLabForm::SelectionExecute() {
  PLLab1->viewport()->unsetCursor();
  PLLab1->SetDrawTool(dwSelection);
  Selection->setChecked(true);
}

// Shared by all insert actions, which differ only in the tool. The label counts as changed from
// the choice of the tool on, before anything is drawn.
void TLabForm::ChooseTool(QAction* action, TPLDrawTool tool) {
  PLLab1->viewport()->setCursor(Qt::CrossCursor);
  PLLab1->SetDrawTool(tool);
  action->setChecked(true);
  Modified = true;
}

// Reached from the menu, the toolbar button, the shortcut and keyPressEvent; any answer but Yes
// leaves both label and Modified as they were.
void TLabForm::EditDeleteExecute() {
  if (platform::MessageDlg("Delete the selected item?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  PLLab1->DeleteElement();
  Modified = true;
}

void TLabForm::EditClearExecute() {
  if (platform::MessageDlg(QString::fromUtf8("¿Desea borrar todos los elementos?"), platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  PLLab1->Lab().Clear();
  // The selection handles belong to the view and not to the label, so emptying the label is
  // followed by removing them.
  PLLab1->ClearHandles();
}

void TLabForm::EditPropElementExecute() {
  // Offered only on an element: the element menu opens over one.
  if (!PLLab1->Lab().Select) return;
  Modified = true;
  PLLab1->ShowElementProp();
}

void TLabForm::EditTransparentExecute() {
  if (!PLLab1->Lab().Select) return;
  PLLab1->Transparent();
  // The action is checkable and flips its own mark when triggered. Reading the state back from the
  // element makes the mark follow the element and not the click.
  EditTransparent->setChecked(PLLab1->Lab().Select->Transparent);
}

// page is the number the Properties actions pass in: 0 measures, 1 print options, 2 back surface,
// 3 data.
void TLabForm::ShowProperties(int page) {
  // Changed as soon as a page opens, even when it is cancelled.
  Modified = true;
  PLLab1->Lab().ShowProp(page);
  PLLab1->Lab().UpdateZoom();
  PLLab1->RedrawAll();
}

void TLabForm::ExtractMeasureExecute() {
  TFormLabs dialog(this);
  // The dialog works on this window's label through the pointer, so it has to be set before
  // ShowModal. The dialog is local and ends before the label does.
  dialog.FPlLab = &PLLab1->Lab();
  dialog.ShowModal();
  PLLab1->Lab().UpdateZoom();
  PLLab1->RedrawAll();
  (PLLab1->Lab().Units() == unINCH ? Inches1 : Milimeters1)->setChecked(true);
}

void TLabForm::ZoomClick(int item) {
  // Keeps the index inside kZooms and ZoomItems, which both have five entries.
  if (item < 0 || item > 4) return;
  ZoomItems[item]->setChecked(true);
  PLLab1->SetZoom(kZooms[item]);
}

void TLabForm::UnitsClick(TPLUnits units) {
  PLLab1->Lab().SetUnits(units);
  (units == unINCH ? Inches1 : Milimeters1)->setChecked(true);
}

// Without a selected element the pick only stays marked in the grid. With one, both colours are
// written, so a left click on red also gives the element the grid's current background colour.
void TLabForm::ColorGrid1Change() {
  TPLElement* e = PLLab1->Lab().Select;
  if (!e) return;
  e->Color = ColorGrid1->ForegroundColor();
  e->BackColor = ColorGrid1->BackgroundColor();
  PLLab1->AdjustHandle();
}

// x and y are positions in the view; Worldx and Worldy turn them into label coordinates before
// Fixed shortens them, so 12.3456 is shown as "12.35".
void TLabForm::PLLab1MouseMove(int x, int y) {
  SetPanel(0, " X: " + Fixed(PLLab1->Worldx(x)) + "  Y: " + Fixed(PLLab1->Worldy(y)));
}

void TLabForm::PLLab1RightMouse(bool select, int x, int y) {
  if (select && PLLab1->Lab().Select) {
    // The mark has to match the element before the menu opens, since one menu serves all elements.
    // popup() needs screen coordinates, while x and y count from the viewport's corner.
    EditTransparent->setChecked(PLLab1->Lab().Select->Transparent);
    EditPropElement->setEnabled(true);
    PopupMenu1->popup(PLLab1->viewport()->mapToGlobal(QPoint(x, y)));
  } else {
    SelectionExecute();
  }
}

void TLabForm::PLLab1Select() {
  TPLElement* e = PLLab1->Lab().Select;
  // Only images show their size. For other elements, or with nothing selected, the panel keeps its
  // last text.
  if (!e || e->ElementType() != deImage) return;
  const TPoint2D a = e->P1(), b = e->P2();
  // The size is the distance between the element's two corner points: P1 at x = 10 and P2 at x =
  // 35.5 show "Width: 25.50".
  SetPanel(1, " Width: " + Fixed(b.x - a.x) + "  Height: " + Fixed(b.y - a.y));
}

}  // namespace labels
