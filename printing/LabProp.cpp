// The label properties dialog: building its pages, loading them from the label and writing back every
// change at once.
#include "printing/LabProp.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "printing/PLMessages.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"

namespace printworks {

// Rows of the order box, handed on as the sort field by ChooseOrder. Ini falls back to the first
// entry when the stored order is not in the list.
const QStringList& LabelOrders() {
  static const QStringList orders{"PRODUCTNAME", "CATEGORY", "BARCODE", "STOCKCODE", "COSTCODE", "ITEMCODE"};
  return orders;
}

// The preview of the sheet; a press chooses the start cell.
class TPreviewBox : public QWidget {
 public:
  // Created without a parent; the layout of the preview frame takes it over in Build.
  explicit TPreviewBox(TPropLab& owner) : QWidget(nullptr), fOwner(owner) {}

 protected:
  // Only copies the finished image. The drawing itself happens in DrawPreview, which then asks for
  // this repaint.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, fOwner.Bit);
  }
  // The image is painted unscaled at 0,0, so widget coordinates are already pixels of Bit, as
  // PreviewPress expects.
  void mousePressEvent(QMouseEvent* event) override {
    fOwner.PreviewPress(int(event->position().x()), int(event->position().y()));
  }

 private:
  TPropLab& fOwner;
};

namespace {

// The background box lists the styles in another order than the enumeration.
const TPLBackStyle kBackStyles[] = {biNone, biGradHor, biGradVer, biGraCircle, biImage};
// Indexed by the row of ComBoxStyle, so it must keep the order of the items added there. Ini goes
// the other way by casting the style to int, which needs the enumeration in this order as well.
const TPLFrameStyle kFrameStyles[] = {fsNone, fsSingle, fsDoble};

// QSpinBox forces later values into its range, so a caller has to raise the maximum before setting
// a larger value.
QSpinBox* IntBox(int min, int max) {
  auto* box = new QSpinBox;
  box->setRange(min, max);
  return box;
}

QGroupBox* Group(const QString& title, QLayout* layout) {
  auto* g = new QGroupBox(title);
  g->setLayout(layout);
  return g;
}

}  // namespace

// DrawPreview returns at once while Bit is null, so the widgets can be built and connected before
// the image exists.
TPropLab::TPropLab(TPLLab& lab, QWidget* parent) : QDialog(parent), FPlLab(lab) {
  Build();
  Bit = QImage(192, 276, QImage::Format_RGB32);
  Bit.fill(Qt::white);
}

TPropLab::~TPropLab() = default;

// Builds the pages and connects the widgets straight to the label's own objects, so an edit takes
// effect at once and there is no cancel step that undoes it. The handlers keep references to the
// measure, print, back, frame and grid objects; the label must therefore outlive the dialog.
void TPropLab::Build() {
  Pages = new QTabWidget;
  auto* top = new QVBoxLayout(this);
  top->addWidget(Pages);
  // Makes a float box whose handler passes on the clamped value. textChanged also fires when code
  // sets the text, so FIntro has to be true while values are being loaded, or loading would write
  // them back to the label.
  const auto spin = [this](double min, double max, auto setter) {
    auto* box = new TDialogSpin(nullptr, min, max);
    connect(box, &QLineEdit::textChanged, this, [this, box, setter] {
      if (!FIntro) setter(float(box->Clamp(box->Value())));
    });
    return box;
  };
  // The lambdas below capture this reference by reference. They refer to the label's measure
  // itself, not to a local that ends with Build.
  TPLMeasure& m = FPlLab.Measure();

  // Dimensions
  TabSize = new QWidget;
  EdLabName = new QLineEdit;
  // A plain QLineEdit does not colour itself on focus as TDialogSpin does, so eventFilter does it.
  EdLabName->installEventFilter(this);
  connect(EdLabName, &QLineEdit::textChanged, this, [&m](const QString& t) { m.SetLabelName(t); });
  auto* nameLay = new QHBoxLayout;
  nameLay->addWidget(EdLabName);
  GpBoxLabName = Group("Label Type", nameLay);
  SpEdFloatWidth = spin(0, 0, [this, &m](float v) {
    m.SetWidth(v);
    DrawPreview();
  });
  SpEdFloatHeight = spin(0, 0, [this, &m](float v) {
    m.SetHeight(v);
    DrawPreview();
  });
  auto* dim = new QFormLayout;
  dim->addRow("Width", SpEdFloatWidth);
  dim->addRow("Height", SpEdFloatHeight);
  GpDim = Group("Dimensions", dim);
  SpEdFloatDiHor = spin(0, 50, [this, &m](float v) {
    m.SetDiHor(v);
    DrawPreview();
  });
  SpEdFloatDiVer = spin(0, 50, [this, &m](float v) {
    m.SetDiVer(v);
    DrawPreview();
  });
  auto* sep = new QFormLayout;
  sep->addRow("Horizontal", SpEdFloatDiHor);
  sep->addRow("Vertical", SpEdFloatDiVer);
  GpSep = Group("Separation", sep);
  SpEdFloatLeftMar = spin(0, 100, [this, &m](float v) {
    m.SetMarLeft(v);
    DrawPreview();
  });
  SpEdFloatTopMar = spin(0, 100, [this, &m](float v) {
    m.SetMarTop(v);
    DrawPreview();
  });
  auto* mar = new QFormLayout;
  mar->addRow("Left: ", SpEdFloatLeftMar);
  mar->addRow("Top: ", SpEdFloatTopMar);
  GpMar = Group("Margins", mar);
  // NuHor is the number of rows and NuVer the number of columns. DrawPreview and PreviewPress
  // count the same way, so the pair must not be swapped in one place alone.
  SpinEdNuHor = IntBox(1, 50);
  SpinEdNuVer = IntBox(1, 50);
  connect(SpinEdNuHor, &QSpinBox::valueChanged, this, [this, &m](int v) {
    if (FIntro) return;
    m.SetNuHor(v);
    DrawPreview();
  });
  connect(SpinEdNuVer, &QSpinBox::valueChanged, this, [this, &m](int v) {
    if (FIntro) return;
    m.SetNuVer(v);
    DrawPreview();
  });
  auto* dist = new QFormLayout;
  dist->addRow("Rows", SpinEdNuHor);
  dist->addRow("Columns", SpinEdNuVer);
  GpDist = Group("Distribution", dist);
  CBoxPaperName = new QComboBox;
  CBoxPaperName->setEditable(true);
  connect(CBoxPaperName, &QComboBox::currentIndexChanged, this, [this](int row) { ChoosePaper(row); });
  SpEdFloatPaWidth = spin(0, 0, [this, &m](float v) {
    m.SetPaperWidth(v);
    CheckDraw();
    DrawPreview();
  });
  SpEdFloatPaHeight = spin(0, 0, [this, &m](float v) {
    m.SetPaperHeight(v);
    CheckDraw();
    DrawPreview();
  });
  RaBuVer = new QRadioButton("Portrait");
  RaBuHor = new QRadioButton("Landscape");
  // The orientation swaps the sides of the sheet in the preview, so the image is resized by
  // CheckDraw and not just redrawn. There is no FIntro test: checking a button in Ini also runs
  // this, with the orientation the label already has.
  const auto orient = [this](TPrinterOrientation o) {
    FPlLab.PrintInfo().SetOrient(o);
    FPlLab.AdjustPrint();
    CheckDraw();
    DrawPreview();
  };
  // A change toggles both buttons, one off and one on. Reacting only to the one switched on runs
  // the change once.
  connect(RaBuVer, &QRadioButton::toggled, this, [orient](bool on) {
    if (on) orient(poPortrait);
  });
  connect(RaBuHor, &QRadioButton::toggled, this, [orient](bool on) {
    if (on) orient(poLandscape);
  });
  auto* paper = new QFormLayout;
  paper->addRow("Name", CBoxPaperName);
  paper->addRow("Width", SpEdFloatPaWidth);
  paper->addRow("Height", SpEdFloatPaHeight);
  paper->addRow(RaBuVer, RaBuHor);
  GpPaper = Group("Paper", paper);
  // Radio buttons exclude each other within one parent. This pair lives in GpType and the
  // orientation pair in GpPaper, so the two choices stay independent.
  RaBuRect = new QRadioButton("Rectangle");
  RaBuCircle = new QRadioButton("Circle");
  // The type is stored first because DrawPreview reads it from the measure to choose ellipses or
  // rectangles.
  const auto shape = [this, &m](TPLabelType t) {
    m.SetLabelType(t);
    CheckLabelType();
    CheckDraw();
    DrawPreview();
  };
  connect(RaBuRect, &QRadioButton::toggled, this, [shape](bool on) {
    if (on) shape(ltRect);
  });
  connect(RaBuCircle, &QRadioButton::toggled, this, [shape](bool on) {
    if (on) shape(ltCircle);
  });
  SpEdFloatInnerRadio = spin(0, 100, [this, &m](float v) {
    m.SetInnerCircle(v);
    DrawPreview();
  });
  auto* type = new QFormLayout;
  type->addRow(RaBuRect, RaBuCircle);
  type->addRow("Inner Radio", SpEdFloatInnerRadio);
  GpType = Group("Label Type", type);
  PaintBox1 = new TPreviewBox(*this);
  PaintBox1->setFixedSize(192, 276);
  auto* frame = new QFrame;
  // The starting preview size plus a margin of 2 on each side: 192 + 4 = 196 and 276 + 4 = 280.
  frame->setFixedSize(196, 280);
  frame->setFrameShape(QFrame::Box);
  auto* frameLay = new QVBoxLayout(frame);
  frameLay->setContentsMargins(2, 2, 2, 2);
  frameLay->addWidget(PaintBox1, 0, Qt::AlignCenter);
  auto* left = new QVBoxLayout;
  left->addWidget(GpBoxLabName);
  left->addWidget(GpDim);
  left->addWidget(GpSep);
  left->addWidget(GpMar);
  auto* mid = new QVBoxLayout;
  mid->addWidget(GpDist);
  mid->addWidget(GpPaper);
  mid->addWidget(GpType);
  auto* sizeLay = new QHBoxLayout(TabSize);
  sizeLay->addLayout(left);
  sizeLay->addLayout(mid);
  sizeLay->addWidget(frame, 0, Qt::AlignTop);

  // Print
  TabPrint = new QWidget;
  TPLPrintInfo& pi = FPlLab.PrintInfo();
  SpEdNuLabs = IntBox(1, 3000);
  connect(SpEdNuLabs, &QSpinBox::valueChanged, this, [&pi](int v) { pi.SetLabs(v); });
  SpEdFirstCol = IntBox(1, 50);
  SpEdFirstRow = IntBox(1, 50);
  // The range stays 1 to 1 until Ini or CheckDataInf raises the maximum to the number of labels.
  SpinEdFrom = IntBox(1, 1);
  SpinEdTo = IntBox(1, 1);
  connect(SpinEdFrom, &QSpinBox::valueChanged, this, [&pi](int v) { pi.SetFirstLab(v); });
  connect(SpinEdTo, &QSpinBox::valueChanged, this, [&pi](int v) { pi.SetLastLab(v); });
  SpEdRepe = IntBox(1, 3000);
  connect(SpEdRepe, &QSpinBox::valueChanged, this, [&pi](int v) { pi.SetRepetition(v); });
  CheckShow = new QCheckBox("Show Margins");
  connect(CheckShow, &QCheckBox::toggled, this, [this](bool on) {
    FPlLab.ShowMargins = on;
    DrawPreview();
  });
  auto* print = new QFormLayout(TabPrint);
  print->addRow("Number of labels", SpEdNuLabs);
  print->addRow("First Column", SpEdFirstCol);
  print->addRow("First Row", SpEdFirstRow);
  print->addRow("Print From", SpinEdFrom);
  print->addRow("To", SpinEdTo);
  print->addRow("Repetitions", SpEdRepe);
  print->addRow(CheckShow);

  // Back
  TabBack = new QWidget;
  TPLBackSurf& bs = FPlLab.BackSurf();
  TPLFrame& fr = FPlLab.Frame();
  TPLGrid& gr = FPlLab.Grid();
  // The setter runs only from Pick. Ini loads colours through SetColor, which does not call it, so
  // these handlers need no FIntro test.
  const auto colour = [](auto set) {
    auto* box = new TColorBox;
    box->OnPicked = set;
    return box;
  };
  ShCoSelect = colour([this](TColor c) {
    FPlLab.SelColor = c;
    FPlLab.RedrawLabel();
  });
  ShCoBackFrom = colour([&bs](TColor c) { bs.SetColor(c); });
  ShCoBackTo = colour([&bs](TColor c) { bs.SetToColor(c); });
  ComBoxBackStyle = new QComboBox;
  ComBoxBackStyle->addItems({"None", "GradientH", "GradientV", "GradientCircle", "Image"});
  // The index is negative when nothing is selected, which must not reach the array. Row i of the
  // box stands for kBackStyles[i], so items and array have to change together.
  connect(ComBoxBackStyle, &QComboBox::currentIndexChanged, this, [this, &bs](int i) {
    if (FIntro || i < 0) return;
    bs.SetStyle(kBackStyles[i]);
    SetBackStyle();
    FPlLab.RedrawLabel();
  });
  CkBoxBackPrint = new QCheckBox("Print Back");
  connect(CkBoxBackPrint, &QCheckBox::toggled, this, [this, &bs](bool on) {
    if (!FIntro) bs.SetPrint(on);
  });
  auto* back = new QFormLayout;
  back->addRow("Selection Color", ShCoSelect);
  back->addRow("Gradient From", ShCoBackFrom);
  back->addRow("Gradient To", ShCoBackTo);
  back->addRow("Back Style:", ComBoxBackStyle);
  back->addRow(CkBoxBackPrint);
  SpEdFloatGX = spin(0, 50, [&gr](float v) { gr.SetIncX(v); });
  SpEdFloatGY = spin(0, 50, [&gr](float v) { gr.SetIncY(v); });
  ShCoGrid = colour([&gr](TColor c) { gr.SetColor(c); });
  CheckGrid = new QCheckBox("Show Grid");
  connect(CheckGrid, &QCheckBox::toggled, this, [&gr](bool on) { gr.SetShow(on); });
  CheckSnap = new QCheckBox("Snap to Grid");
  // Uses clicked and not toggled: the setChecked call in Ini does not emit clicked, so loading the
  // page leaves Snap as it is.
  connect(CheckSnap, &QCheckBox::clicked, this, [this](bool on) { FPlLab.Snap = on ? snGrid : snNone; });
  auto* grid = new QFormLayout;
  grid->addRow("Horizontal distance", SpEdFloatGX);
  grid->addRow("Vertical distance", SpEdFloatGY);
  grid->addRow("Color", ShCoGrid);
  grid->addRow(CheckGrid, CheckSnap);
  GpGrid = Group("Grid", grid);
  ComBoxStyle = new QComboBox;
  ComBoxStyle->addItems({"None", "One ", "Two"});
  connect(ComBoxStyle, &QComboBox::currentIndexChanged, this, [this, &fr](int i) {
    if (FIntro || i < 0) return;
    fr.SetStyle(kFrameStyles[i]);
    FPlLab.RedrawLabel();
  });
  SpEdFloatD1 = spin(0, 100, [&fr](float v) { fr.SetDist1(v); });
  SpEdFloatD2 = spin(0, 100, [&fr](float v) { fr.SetDist2(v); });
  SpEdFloatPenWidth = spin(0, 200, [&fr](float v) { fr.SetPenWidth(v); });
  SpEdFloatRadio = spin(0, 200, [&fr](float v) { fr.SetRadio(v); });
  ShCoFrame = colour([&fr](TColor c) { fr.SetColor(c); });
  auto* fra = new QFormLayout;
  fra->addRow("Kind", ComBoxStyle);
  fra->addRow("Frame 1 Distance", SpEdFloatD1);
  fra->addRow("Frame 2 Distance", SpEdFloatD2);
  fra->addRow("Pen Width", SpEdFloatPenWidth);
  fra->addRow("Radio :", SpEdFloatRadio);
  fra->addRow("Color", ShCoFrame);
  GpFrame = Group("Frame", fra);
  EditImage = new QLineEdit;
  connect(EditImage, &QLineEdit::textChanged, this, [&bs](const QString& t) { bs.SetFileName(t); });
  auto* imageButton = new QToolButton;
  imageButton->setText("...");
  connect(imageButton, &QToolButton::clicked, this, [this] { PickImage(); });
  auto* img = new QHBoxLayout;
  img->addWidget(EditImage);
  img->addWidget(imageButton);
  GpImage = Group("Image", img);
  SpEdFloatAlLeft = spin(0, 500, [&bs](float v) { bs.SetAlignLeft(v); });
  SpEdFloatAlTop = spin(0, 500, [&bs](float v) { bs.SetAlignTop(v); });
  ShCoAlign = colour([&bs](TColor c) { bs.SetAlignColor(c); });
  CheckShowAlign = new QCheckBox("Show Lines");
  connect(CheckShowAlign, &QCheckBox::toggled, this, [&bs](bool on) { bs.SetShowAlign(on); });
  auto* al = new QFormLayout;
  al->addRow("Left", SpEdFloatAlLeft);
  al->addRow("Top", SpEdFloatAlTop);
  al->addRow("Color", ShCoAlign);
  al->addRow(CheckShowAlign);
  GpAlign = Group("Align Objects", al);
  auto* backLeft = new QVBoxLayout;
  backLeft->addLayout(back);
  backLeft->addWidget(GpGrid);
  auto* backRight = new QVBoxLayout;
  backRight->addWidget(GpFrame);
  backRight->addWidget(GpImage);
  backRight->addWidget(GpAlign);
  auto* backLay = new QHBoxLayout(TabBack);
  backLay->addLayout(backLeft);
  backLay->addLayout(backRight);

  // DataBase
  TabData = new QWidget;
  CheckData = new QCheckBox("DataBase");
  // Switching the source also resets the print range and decides which count boxes can be edited,
  // both in CheckDataInf.
  connect(CheckData, &QCheckBox::toggled, this, [this](bool on) {
    FPlLab.ExtractData = on;
    CheckDataInf();
  });
  LabCount = new QLabel;
  auto* nav = new QHBoxLayout;
  // Each button supplies a function from the current row and the row count to the wanted row. The
  // result is clamped, so on the last of 10 rows the forward button asks for 10 and stays on 9.
  // With no current row (-1) it goes to row 0.
  const auto navButton = [this, nav](const QString& text, const QString& hint, auto move) {
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, move] {
      const int rows = dbGrid->rowCount();
      // Without rows the upper bound would be -1, below the lower one, which std::clamp does not
      // allow.
      if (rows == 0) return;
      dbGrid->setCurrentCell(std::clamp(move(dbGrid->currentRow(), rows), 0, rows - 1),
                             std::max(0, dbGrid->currentColumn()));
    });
    nav->addWidget(b);
  };
  navButton("|<", "Primer Registro", [](int, int) { return 0; });
  navButton("<", "Registro Anterior", [](int r, int) { return r - 1; });
  navButton(">", "Registro Siguiente", [](int r, int) { return r + 1; });
  navButton(">|", "Ultimo Registro", [](int, int n) { return n - 1; });
  nav->addStretch();
  cb_OrderDatasetBy = new QComboBox;
  cb_OrderDatasetBy->addItems(LabelOrders());
  // activated comes from the user's choice and not from setCurrentIndex, so selecting the stored
  // order in Ini does not open the list a second time.
  connect(cb_OrderDatasetBy, &QComboBox::activated, this,
          [this](int i) { ChooseOrder(cb_OrderDatasetBy->itemText(i)); });
  nav->addWidget(new QLabel("Order by"));
  nav->addWidget(cb_OrderDatasetBy);
  dbGrid = new QTableWidget;
  dbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The menu signal below is emitted only under this policy.
  dbGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbGrid, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    QMenu menu;
    // The operator is captured by copy because the action runs later, from inside menu.exec, when
    // this call has returned.
    const auto add = [this, &menu](const QString& text, const QString& op) {
      menu.addAction(text, this, [this, op] {
        // The header text serves as the field name; FillGrid sets the headers from the table's
        // field names. Translating the headers would break the filter.
        if (dbGrid->currentColumn() >= 0) AddFilter(dbGrid->horizontalHeaderItem(dbGrid->currentColumn())->text(), op);
      });
    };
    add("    =", "=");
    add("   <>", "<>");
    add("    <", "<=");
    add("    >", ">=");
    menu.addSeparator();
    menu.addAction("Execute", this, [this] { ExecuteFilter(); });
    menu.addAction("Delete", this, [this] { DeleteFilter(); });
    // A scroll area reports the position relative to its viewport, so the viewport does the
    // mapping to the screen.
    menu.exec(dbGrid->viewport()->mapToGlobal(at));
  });
  auto* data = new QVBoxLayout(TabData);
  auto* head = new QHBoxLayout;
  head->addWidget(CheckData);
  head->addWidget(LabCount);
  head->addStretch();
  data->addLayout(head);
  data->addLayout(nav);
  data->addWidget(dbGrid);

  Pages->addTab(TabSize, "Dimensions");
  Pages->addTab(TabPrint, "Print");
  Pages->addTab(TabBack, "Back");
  Pages->addTab(TabData, "DataBase");
  // Index 1 is the Print page, by the order of the addTab calls above. Its start cell is reread on
  // entry because a press on the preview may have moved it since.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int i) {
    if (i != 1) return;
    SpEdFirstCol->setValue(FPlLab.PrintInfo().FFirstCol);
    SpEdFirstRow->setValue(FPlLab.PrintInfo().FFirstRow);
  });
  for (TDialogSpin* box : findChildren<TDialogSpin*>()) (void)box;
  // Comes last, when the pages belong to the dialog and findChildren can reach their boxes. The
  // float boxes are not QSpinBox objects and handle their focus themselves.
  for (QSpinBox* box : findChildren<QSpinBox*>()) box->installEventFilter(this);
}

// Only recolours on focus changes and then hands the event to the base class, so the watched box
// still receives it.
bool TPropLab::eventFilter(QObject* watched, QEvent* event) {
  if (auto* w = qobject_cast<QWidget*>(watched)) {
    if (event->type() == QEvent::FocusIn) SetFocusColour(*w, true);
    if (event->type() == QEvent::FocusOut) SetFocusColour(*w, false);
  }
  return QDialog::eventFilter(watched, event);
}

void TPropLab::FillLanguage() { setWindowTitle("Label Properties"); }

// Loads the widgets from the label and must run before the dialog is shown. FIntro stays true
// until the end, so the guarded handlers ignore the values being set; the unguarded ones write
// back what was just read.
void TPropLab::Ini(int page) {
  FIntro = true;
  FillLanguage();
  // A page number outside the tabs opens the first page.
  Pages->setCurrentIndex(page >= 0 && page < Pages->count() ? page : 0);
  const TPLUnits units = FPlLab.Units();
  for (TDialogSpin* box : findChildren<TDialogSpin*>()) SetUnitSteps(*box, units);
  // Has to follow the loop, which would otherwise put the pen width back to the unit's general
  // step.
  SpEdFloatPenWidth->Increment = 0.1;
  const TPLMeasure& m = FPlLab.Measure();
  SpEdFloatWidth->SetValue(m.Width());
  SpEdFloatHeight->SetValue(m.Height());
  SpEdFloatDiHor->SetValue(m.DiHor());
  SpEdFloatDiVer->SetValue(m.DiVer());
  SpEdFloatLeftMar->SetValue(m.MarLeft());
  SpEdFloatTopMar->SetValue(m.MarTop());
  SpinEdNuHor->setValue(m.NuHor());
  SpinEdNuVer->setValue(m.NuVer());
  SpEdFloatPaWidth->SetValue(m.PaperWidth());
  SpEdFloatPaHeight->SetValue(m.PaperHeight());
  EdLabName->setText(m.LabelName());
  const TPLPrintInfo& pi = FPlLab.PrintInfo();
  SpEdFirstCol->setValue(pi.FFirstCol);
  SpEdFirstRow->setValue(pi.FFirstRow);
  // Maximum before value: with the initial range of 1 to 1, a last label of 30 would be cut to 1.
  // The lower bound of 1 keeps the range valid when there are no labels.
  SpinEdFrom->setMaximum(std::max(1, pi.FLabs));
  SpinEdTo->setMaximum(std::max(1, pi.FLabs));
  SpinEdFrom->setValue(pi.FFirstLab);
  SpinEdTo->setValue(pi.FLastLab);
  SpEdNuLabs->setValue(pi.FLabs);
  SpEdRepe->setValue(pi.FRepetition);
  // Read before IniTable opens the list, so the check box gets the setting the label had on entry.
  const bool extract = FPlLab.ExtractData;
  IniTable();
  // IniTable ran CheckDataInf while this box was still unchecked. Checking it fires the toggle,
  // which runs CheckDataInf again and gives the count boxes their proper enabled state.
  CheckData->setChecked(extract);
  const TPLBackSurf& bs = FPlLab.BackSurf();
  ShCoBackFrom->SetColor(bs.Color());
  ShCoBackTo->SetColor(bs.ToColor());
  SpEdFloatAlLeft->SetValue(bs.AlignLeft());
  SpEdFloatAlTop->SetValue(bs.AlignTop());
  CheckShowAlign->setChecked(bs.ShowAlign());
  ShCoAlign->SetColor(bs.AlignColor());
  ShCoGrid->SetColor(FPlLab.Grid().Color());
  ShCoSelect->SetColor(FPlLab.SelColor);
  SpEdFloatGX->SetValue(FPlLab.Grid().IncX());
  SpEdFloatGY->SetValue(FPlLab.Grid().IncY());
  CheckShow->setChecked(FPlLab.ShowMargins);
  CheckGrid->setChecked(FPlLab.Grid().Show());
  CheckSnap->setChecked(FPlLab.Snap == snGrid);
  const TPLFrame& fr = FPlLab.Frame();
  ShCoFrame->SetColor(fr.Color());
  SpEdFloatD1->SetValue(fr.Dist1());
  SpEdFloatD2->SetValue(fr.Dist2());
  SpEdFloatPenWidth->SetValue(fr.PenWidth());
  SpEdFloatRadio->SetValue(fr.Radio());
  ComBoxStyle->setCurrentIndex(int(fr.Style()));
  SetBackStyle();
  (pi.Orient() == poLandscape ? RaBuHor : RaBuVer)->setChecked(true);
  SpEdFloatInnerRadio->SetValue(m.InnerCircle());
  (m.LabelType() == ltCircle ? RaBuCircle : RaBuRect)->setChecked(true);
  CkBoxBackPrint->setChecked(bs.Print());
  // Reads the Circle button, so it has to follow the choice of label type just above.
  CheckLabelType();
  EditImage->setText(bs.FileName());
  FillPapers();
  const QString order = TPLLab::GetDataSetOrder();
  const int at = LabelOrders().indexOf(order);
  cb_OrderDatasetBy->setCurrentIndex(at < 0 ? 0 : at);
  CheckDraw();
  // Cleared only after the last guarded widget is loaded; from here on edits reach the label.
  FIntro = false;
  DrawPreview();
}

// Fills the box so that row i is PaperTypes()[i], which CheckPapers and ChoosePaper rely on.
// Signals are blocked because clearing and adding items changes the current row, and ChoosePaper
// would then overwrite the label's paper.
void TPropLab::FillPapers() {
  CBoxPaperName->blockSignals(true);
  CBoxPaperName->clear();
  for (const TPaperType& row : PaperTypes()) CBoxPaperName->addItem(row.name);
  // A paper name that is not in the list leaves -1, no selection.
  int at = -1;
  for (int i = 0; i < CBoxPaperName->count(); ++i)
    if (CBoxPaperName->itemText(i) == FPlLab.Measure().PaperName()) at = i;
  CBoxPaperName->setCurrentIndex(at);
  CBoxPaperName->blockSignals(false);
  // Called directly because the blocked signals kept ChoosePaper from doing it.
  CheckPapers();
}

// Width and height can be edited only for the paper whose value is 256; for any other row, or
// none, both boxes are locked.
void TPropLab::CheckPapers() {
  const int row = CBoxPaperName->currentIndex();
  const bool user = row >= 0 && row < int(PaperTypes().size()) && PaperTypes()[size_t(row)].value == 256;
  SpEdFloatPaWidth->setEnabled(user);
  SpEdFloatPaHeight->setEnabled(user);
}

// Takes over a listed paper: its size in the label's unit, its name and its printer value.
void TPropLab::ChoosePaper(int row) {
  // Typed text that names no paper leaves the paper as it is.
  if (row < 0 || row >= int(PaperTypes().size()) || CBoxPaperName->itemText(row) != CBoxPaperName->currentText()) {
    CheckPapers();
    return;
  }
  const TPaperType& paper = PaperTypes()[size_t(row)];
  CheckPapers();
  const bool inch = FPlLab.Units() == unINCH;
  const float w = inch ? paper.winch : paper.wmm, h = inch ? paper.hinch : paper.hmm;
  // The old flag is put back rather than cleared, so a call during loading would not end the
  // loading. While it is set, the two boxes show the new size without their handlers storing it
  // one side at a time.
  const bool intro = FIntro;
  FIntro = true;
  SpEdFloatPaWidth->SetValue(w);
  SpEdFloatPaHeight->SetValue(h);
  FIntro = intro;
  FPlLab.Measure().SetPaperWidth(w);
  FPlLab.Measure().SetPaperHeight(h);
  FPlLab.Measure().SetPaperName(paper.name);
  FPlLab.PrintInfo().SetPaperSize(paper.value);
  FPlLab.AdjustPrint();
  CheckDraw();
  DrawPreview();
}

void TPropLab::CheckLabelType() { SpEdFloatInnerRadio->setEnabled(RaBuCircle->isChecked()); }

// Selects the row for the label's style by searching kBackStyles. The guard keeps that selection
// from being stored and redrawn as if the user had made it. A style missing from the array leaves
// the box unchanged.
void TPropLab::SetBackStyle() {
  const bool intro = FIntro;
  FIntro = true;
  for (int i = 0; i < 5; ++i)
    if (kBackStyles[i] == FPlLab.BackSurf().Style()) ComBoxBackStyle->setCurrentIndex(i);
  FIntro = intro;
}

// Reopens the list and refreshes what depends on it. If opening fails, the grid, the counts and
// the print range keep their previous state.
void TPropLab::IniTable() {
  QString error;
  if (!FPlLab.OpenLabelList(&error)) {
    EngineMessage(QStringLiteral("Date could not be read"));
    return;
  }
  FillGrid();
  CheckDataInf();
}

// Rebuilds the grid from the open table; an inactive table leaves it with no rows and no columns.
// Grid row r is record r, which Condition uses to find the value behind the current cell.
void TPropLab::FillGrid() {
  const TPLTable& t = FPlLab.Data();
  dbGrid->clear();
  if (!t.Active()) {
    dbGrid->setRowCount(0);
    dbGrid->setColumnCount(0);
    return;
  }
  dbGrid->setColumnCount(int(t.FieldNames().size()));
  // clear() removed the headers along with the items, so they are set again.
  dbGrid->setHorizontalHeaderLabels(t.FieldNames());
  dbGrid->setRowCount(t.RecordCount());
  for (int r = 0; r < t.RecordCount(); ++r) {
    for (int c = 0; c < t.FieldNames().size(); ++c) {
      // A field the record does not yield becomes an empty cell.
      const QVariant v = t.Record(r).Field(t.FieldNames()[c]).value_or(QVariant());
      const bool real = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
      dbGrid->setItem(r, c, new QTableWidgetItem(real ? QLocale().toString(v.toDouble()) : v.toString()));
    }
  }
  // Gives the navigation buttons and the filter menu a row to start from.
  if (t.RecordCount() > 0) dbGrid->setCurrentCell(0, 0);
}

// Takes the label count from the open table when data is in use, then resets the print range to
// the full count. With 40 records the range becomes 1 to 40; with none it is 1 to 1.
void TPropLab::CheckDataInf() {
  TPLPrintInfo& pi = FPlLab.PrintInfo();
  if (FPlLab.ExtractData && FPlLab.Data().Active()) {
    pi.SetLabs(FPlLab.Data().RecordCount());
    LabCount->setText(QString::number(pi.FLabs));
  }
  const int labs = std::max(1, pi.FLabs);
  SpinEdFrom->setMaximum(labs);
  SpinEdFrom->setValue(1);
  // Set directly because the box emits nothing when it already shows 1. The last label below is
  // stored directly for the same reason.
  pi.SetFirstLab(1);
  SpinEdTo->setMaximum(labs);
  SpinEdTo->setValue(labs);
  pi.SetLastLab(labs);
  const bool data = CheckData->isChecked();
  SpEdNuLabs->setEnabled(!data);
  SpinEdFrom->setEnabled(data);
  SpinEdTo->setEnabled(data);
}

// Scales the sheet into about 192 by 276 pixels with its proportions kept, swapping the sides for
// landscape. A 210 by 297 sheet has r = 0.707, giving 192 by 272; turned, r = 1.414 gives 192 by
// 136. A 100 by 200 sheet has r = 0.5, giving 138 by 276.
QSize TPropLab::PreviewSize() const {
  const TPLMeasure& m = FPlLab.Measure();
  const bool land = FPlLab.PrintInfo().Orient() == poLandscape;
  const double w = land ? m.PaperHeight() : m.PaperWidth(), h = land ? m.PaperWidth() : m.PaperHeight();
  // A size not yet entered falls back to the full area, which also avoids dividing by zero.
  if (w <= 0 || h <= 0) return QSize(192, 276);
  const double r = w / h;
  if (r >= 0.7) return QSize(192, int(std::nearbyint(192 / r)));
  return QSize(int(std::nearbyint(276 * r)), 276);
}

// Widget and image get the same size, which keeps a press at the same coordinates as the drawing.
// The new image has undefined content until DrawPreview fills it.
void TPropLab::CheckDraw() {
  const QSize size = PreviewSize();
  PaintBox1->setFixedSize(size);
  Bit = QImage(size, QImage::Format_RGB32);
  DrawPreview();
}

// Converts a distance in the sheet's unit to pixels of the current image. On a sheet 210 wide and
// an image of 192 pixels, 105 becomes 96. A sheet without width gives 0.
int TPropLab::MapW2Sx(double x) const {
  const TPLMeasure& m = FPlLab.Measure();
  const double w = FPlLab.PrintInfo().Orient() == poLandscape ? m.PaperHeight() : m.PaperWidth();
  return w > 0 ? int(std::nearbyint(x * Bit.width() / w)) : 0;
}

int TPropLab::MapW2Sy(double y) const {
  const TPLMeasure& m = FPlLab.Measure();
  const double h = FPlLab.PrintInfo().Orient() == poLandscape ? m.PaperWidth() : m.PaperHeight();
  return h > 0 ? int(std::nearbyint(y * Bit.height() / h)) : 0;
}

// Redraws the whole sheet into Bit: the grid of labels, the start cell and, if wanted, the printer
// margins.
void TPropLab::DrawPreview() {
  if (Bit.isNull()) return;
  QPainter p(&Bit);
  p.fillRect(Bit.rect(), QColor(255, 255, 225));
  p.setPen(Qt::black);
  const TPLMeasure& m = FPlLab.Measure();
  const double L = m.MarLeft(), T = m.MarTop(), W = m.Width(), H = m.Height(), Gh = m.DiHor(), Gv = m.DiVer();
  // Both edges are mapped from their position on the sheet, not summed from rounded widths, so
  // rounding errors do not add up across the columns. With left margin 10, width 60 and gap 5,
  // column 1 runs from 75 to 135, which is pixel 69 to 123 on a sheet 210 wide drawn at 192.
  const auto cell = [&](int i, int j, const QColor& fill) {
    const QRect r(QPoint(MapW2Sx(L + j * W + j * Gh), MapW2Sy(T + i * H + i * Gv)),
                  QPoint(MapW2Sx(L + (j + 1) * W + j * Gh), MapW2Sy(T + (i + 1) * H + i * Gv)));
    p.setBrush(fill);
    if (m.LabelType() == ltCircle)
      p.drawEllipse(r);
    else
      p.drawRect(r);
  };
  for (int i = 0; i < m.NuHor(); ++i)
    for (int j = 0; j < m.NuVer(); ++j) cell(i, j, Qt::white);
  // Row and column of the first label count from 1, the cells from 0. Drawn after the white cells
  // so that it covers its own.
  cell(FPlLab.PrintInfo().FFirstRow - 1, FPlLab.PrintInfo().FFirstCol - 1, Qt::cyan);
  if (FPlLab.ShowMargins) {
    const TPLPrintInfo& pi = FPlLab.PrintInfo();
    // The printer margins are in tenths of a millimetre and are divided into the label's unit. A
    // margin of 50 is 50 / 10 = 5 mm, or 50 / 254 = 0.197 inch.
    const double k = FPlLab.Units() == unINCH ? 10 * 25.4 : 10;
    const bool land = pi.Orient() == poLandscape;
    const double sw = land ? m.PaperHeight() : m.PaperWidth(), sh = land ? m.PaperWidth() : m.PaperHeight();
    p.setBrush(Qt::NoBrush);
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    p.setPen(QPen(ToQColor(pi.FColor), 0, Qt::DotLine));
    p.drawRect(QRect(QPoint(MapW2Sx(pi.MaLeft() / k), MapW2Sy(pi.MaTop() / k)),
                     QPoint(MapW2Sx(sw - pi.MaRight() / k), MapW2Sy(sh - pi.MaBottom() / k))));
  }
  p.end();
  PaintBox1->update();
}

// Turns a press into the start cell by dividing the distance from the margin by the pitch, a label
// plus its gap. A press in a gap therefore counts for the label before it.
void TPropLab::PreviewPress(int x, int y) {
  const TPLMeasure& m = FPlLab.Measure();
  if (m.Width() <= 0 || m.Height() <= 0) return;
  const int pitchX = MapW2Sx(m.Width() + m.DiHor()), pitchY = MapW2Sy(m.Height() + m.DiVer());
  // A pitch under one pixel cannot be divided by; a press left of or above the sheet's labels keeps 1.
  if (pitchX <= 0 || pitchY <= 0) return;
  // With a margin of 9 pixels and a pitch of 59, a press at 130 gives 121 / 59 + 1 = 3. A press
  // beyond the last column is held at NuVer, which must be at least 1 for the clamp.
  const int col = std::clamp((x - MapW2Sx(m.MarLeft())) / pitchX + 1, 1, m.NuVer());
  const int row = std::clamp((y - MapW2Sy(m.MarTop())) / pitchY + 1, 1, m.NuHor());
  FPlLab.PrintInfo().SetFirstCol(col);
  FPlLab.PrintInfo().SetFirstRow(row);
  DrawPreview();
}

// Builds one filter term from the current row's value, such as ([CATEGORY] = 'Toys'). It reads the
// table rather than the cell, whose text is formatted for display. Without a usable row the value
// is an empty quoted text.
QString TPropLab::Condition(const QString& field, const QString& op) const {
  const TPLTable& t = FPlLab.Data();
  const int row = dbGrid->currentRow();
  QVariant v;
  if (t.Active() && row >= 0 && row < t.RecordCount()) v = t.Record(row).Field(field).value_or(QVariant());
  QString text;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      // Shown in the desktop's format; the filter always takes a point.
      text = QLocale().toString(v.toDouble(), 'g', 15);
      // Group separators go before the decimal comma is changed: 1.234,5 becomes 1234,5 and then
      // 1234.5. Left in, the result would have two points and ParseLabelFilter would reject it.
      text.remove(QLocale().groupSeparator());
      CommaToPoint(text);
      break;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      // Whole numbers are left without quotes, a form the filter pattern accepts.
      text = v.toString();
      break;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    default:
      // Every text is quoted, apostrophes doubled, so no value can leave its quotes.
      text = v.toString();
      QuoteText(text);
      break;
  }
  // All three parts are replaced in a single call. Chained calls would also replace a %2 or %3
  // that happened to stand inside an earlier part.
  return QStringLiteral("([%1] %2 %3)").arg(field, op, text);
}

// Narrows the existing filter with a further term and applies it at once. The spaces around AND
// matter, because SplitAnd looks for them.
void TPropLab::AddFilter(const QString& field, const QString& op) {
  const QString condition = Condition(field, op);
  FPlLab.DataFilter = FPlLab.DataFilter.isEmpty() ? condition : FPlLab.DataFilter + " AND " + condition;
  ExecuteFilter();
}

void TPropLab::ExecuteFilter() {
  FPlLab.DataFiltered = true;
  IniTable();
}

// Flag and text are both reset before the list is reopened, so a later AddFilter starts from an
// empty filter.
void TPropLab::DeleteFilter() {
  FPlLab.DataFiltered = false;
  FPlLab.DataFilter.clear();
  IniTable();
}

// The order has to be set on the label before IniTable reopens the list. It is also stored through
// SetDataSetOrder, where Ini looks up the order to select.
void TPropLab::ChooseOrder(const QString& order) {
  FPlLab.SetListOrder(order);
  IniTable();
  TPLLab::SetDataSetOrder(order);
}

void TPropLab::PickImage() {
  const QString file = QFileDialog::getOpenFileName(
      this, QString(), QString(),
      "All (*.jpg *.jpeg *.bmp *.emf *.wmf);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
      "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
  // Cancel returns an empty name and leaves the present image alone.
  if (file.isEmpty()) return;
  EditImage->setText(file);
  // Picking the file already shown changes no text and so fires no signal; the direct call stores
  // the name in that case too.
  FPlLab.BackSurf().SetFileName(file);
  FPlLab.RedrawLabel();
}

void TPropLab::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// Runs the dialog modally. Edits have reached the label by the time exec returns, so its result is
// not examined and ValidData follows however the dialog was closed.
void TPLLab::ShowProp(int page) {
  TPropLab dialog(*this);
  dialog.Ini(page);
  dialog.exec();
  ValidData();
}

// Opens the data for the dialog, which needs only success or failure; the separate flag for a
// failed connection is dropped.
bool TPLLab::OpenLabelList(QString* error) {
  bool connectFailed = false;
  return OpenData(error, &connectFailed);
}

// Only records the sort field. ChooseOrder reopens the list afterwards through IniTable.
void TPLLab::SetListOrder(const QString& order) { FIndexFieldNames = order; }

}  // namespace printworks
