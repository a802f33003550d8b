// The label designer driven through its handlers with scripted dialogs: saving and its questions, the
// tools and the element menu, zoom and units kept by the file, the label-format dialog, printing, the
// label list, the main window's windows and its About box, and pictures at the till's display sizes.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "labeldesigner/About.h"
#include "labeldesigner/Lab.h"
#include "labeldesigner/LabelFormats.h"
#include "labeldesigner/MainDemo.h"
#include "labeldesigner/Selec.h"
#include "platform/Dialogs.h"
#include "printing/PLabElements.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

using namespace printworks;
using labels::TLabForm;
using platform::mrCancel;
using platform::mrNo;
using platform::mrYes;

namespace {

// Drives a real main window and its label windows by triggering their actions and sending mouse
// events to the canvas, then checks captions, ticks, elements and the files written. A test queues
// the answers to dialogs in the order they will be asked, and only then triggers the action that
// asks. Most checks start from a saved label with one rectangle, whose clicks are given in tenths
// of the label's units and turned into canvas pixels. Windows() must run before closed windows are
// counted, and a form pointer is dead once its window has closed.
const char* kKeepChanges = "La etiqueta ";
const QString kClearAll = QString::fromUtf8("¿Desea borrar todos los elementos?");

// The buttons held are those after the event, as Qt reports them: a press lists its own button, a
// release lists none. A move also lists none, so it is a hover and not a drag. sendEvent delivers
// at once, so the handlers have finished when this returns.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// The events go to the viewport, since a scrolling view gets its mouse input there. The point is
// in viewport pixels, which At() works out from label tenths.
void Click(TLabForm& form, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(form.PLLab1->viewport(), QEvent::MouseButtonPress, at, button);
  Mouse(form.PLLab1->viewport(), QEvent::MouseButtonRelease, at, button);
}

// A pixel of the label's design view at tenths (x, y) of the label.
QPoint At(TLabForm& form, int x, int y) { return QPoint(form.PLLab1->ToScreenX(x), form.PLLab1->ToScreenY(y)); }

class LabelDesignerTest : public testsupport::ProgramFolderTest {
protected:
  LabelDesignerTest() { Main.resize(1000, 700); }
  // Shown before each test, because the tests ask whether menus and the main window are visible,
  // and a child of a hidden window never is.
  void SetUp() override { Main.show(); }
  // The element dialogs that opening an element brings up are answered by typing its text.
  static void TypeInsteadOfDialog(TLabForm& form, const QString& text) {
    // The hook stays with the label after this method returns, so it holds its own copy of the
    // text. Elements that are neither text nor bar code pass through unchanged.
    form.PLLab1->Lab().SetPropertiesHook([text](TPLElement& e, bool) {
      if (auto* t = dynamic_cast<TPLText*>(&e)) t->Text = text;
      if (auto* b = dynamic_cast<TPLBarCode*>(&e)) b->Code = "5012345678900";
    });
  }
  // A label with one rectangle, saved; its window stays open.
  TLabForm* SavedLabel(const QString& name) {
    TLabForm* form = Main.FileNewExecute();
    // The label takes ownership of the element; the pointer returned is used only to place it. The
    // cast holds because the element was made as a TPLRect on the same line.
    auto* box = static_cast<TPLRect*>(form->PLLab1->Lab().AddElement(std::make_unique<TPLRect>(form->PLLab1->Lab())));
    // The box covers (50, 50) to (300, 200) in tenths. Tests rely on this: a click at (100, 100)
    // lands on it, one at (500, 300) on empty canvas.
    box->FP1 = QPoint(50, 50);
    box->FP2 = QPoint(300, 200);
    form->PLLab1->RedrawLabel(true);
    // A new label has no file yet, so Save asks for a name; the answer has to be queued before the
    // call.
    Dialogs->ExpectSaveFile(Home.Path(name));
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot stand
    // in a method that returns a pointer.
    EXPECT_TRUE(form->Save());
    return form;
  }
  // Counts the label windows still open. Processing events alone may leave a window that was
  // closed but is only due for deletion, so the deferred deletes are sent explicitly, for all
  // objects, before counting.
  int Windows() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(Main.LabForms().size());
  }

  // Declared before Main so that it is built first and destroyed last: the scripted answers are in
  // place for the main window's whole life.
  testsupport::ScopedDialogs Dialogs;
  labels::TMainForm Main;
};

TEST_F(LabelDesignerTest, SavingANewLabelAsksForANameAndACancelKeepsItUntitledAndUnsaved) {
  TLabForm* form = Main.FileNewExecute();
  EXPECT_EQ(form->windowTitle(), "Untitled.eti");
  EXPECT_EQ(form->Panel(2), "  Untitled.eti");
  EXPECT_FALSE(form->Modified);
  form->InsertText->trigger();
  EXPECT_TRUE(form->Modified) << "choosing a tool marks the label changed, though nothing was drawn";
  EXPECT_EQ(form->PLLab1->DrawTool(), dwText);

  // An empty path stands for the user cancelling the file dialog.
  Dialogs->ExpectSaveFile("");
  form->FileSave->trigger();
  // ASSERT, because the next lines index the list and would read past its end if no dialog had
  // been shown.
  ASSERT_EQ(Dialogs->ShownDialogs().size(), 1u);
  EXPECT_EQ(Dialogs->ShownDialogs()[0].text, "Save label");
  EXPECT_EQ(Dialogs->ShownDialogs()[0].proposed, "Untitled.eti");
  EXPECT_EQ(form->windowTitle(), "Untitled.eti");
  EXPECT_TRUE(form->Modified);

  // Save As to a name without its extension gets ".eti"; caption and status bar follow.
  Dialogs->ExpectSaveFile(Home.Path("shelf"));
  form->FileSaveAs->trigger();
  EXPECT_EQ(form->windowTitle(), Home.Path("shelf.eti"));
  EXPECT_EQ(form->Panel(2), "  " + Home.Path("shelf.eti"));
  EXPECT_FALSE(form->Modified);
  EXPECT_TRUE(QFile::exists(Home.Path("shelf.eti")));

  // Save writes the file at once, without a dialog.
  form->InsertLine->trigger();
  // No answer is queued for this save: the window has had a file name since Save As. The line tool
  // chosen just before makes the label changed, so a cleared Modified shows that the save ran.
  form->FileSave->trigger();
  EXPECT_FALSE(form->Modified);
}

TEST_F(LabelDesignerTest, ASaveAsThatCannotBeWrittenSaysSoAndKeepsTheWindowsFile) {
  TLabForm* form = SavedLabel("first.eti");
  const QByteArray before = Home.ReadBytes("first.eti");
  // Choosing the tool marks the label changed, which lets the test see that a failed save leaves
  // the mark standing.
  form->InsertRect->trigger();
  // The folder does not exist, so the file cannot be created. The two answers are used in turn:
  // first the path, then the error message, matched by the file name it contains.
  Dialogs->ExpectSaveFile(Home.Path("no such folder/second.eti")).ExpectMessage("second.eti");
  EXPECT_FALSE(form->SaveAs());
  EXPECT_EQ(form->windowTitle(), Home.Path("first.eti"));
  EXPECT_EQ(form->Panel(2), "  " + Home.Path("first.eti"));
  EXPECT_TRUE(form->Modified);
  EXPECT_EQ(Home.ReadBytes("first.eti"), before);

  // Yes to keeping the changes on Close saves through the same path: a failed save keeps the window.
  ASSERT_TRUE(QFile::remove(Home.Path("first.eti")));
  // A directory under the label's own name makes the write fail whatever rights the test runs
  // with. The file has to be removed first, as mkdir will not replace it.
  ASSERT_TRUE(QDir().mkdir(Home.Path("first.eti")));
  // Only the question and the error are expected, with no file dialog between them, because the
  // window already has its name.
  Dialogs->ExpectMessage(kKeepChanges, mrYes).ExpectMessage("first.eti");
  form->FileClose->trigger();
  EXPECT_EQ(Windows(), 1);
  EXPECT_TRUE(form->Modified);
}

TEST_F(LabelDesignerTest, CloseAsksOnlyAboutChangesAndItsAnswersDecide) {
  TLabForm* form = Main.FileNewExecute();
  form->InsertText->trigger();
  Dialogs->ExpectMessage(kKeepChanges, mrCancel);
  form->FileClose->trigger();
  // The other expectations match a part of the message; here the whole wording is compared once.
  EXPECT_EQ(Dialogs->Messages().value(0),
            "La etiqueta Untitled.eti ha cambiado.\r\r" + QString::fromUtf8("¿Desea conservar los cambios?"));
  EXPECT_EQ(Windows(), 1) << "Cancel keeps the window";

  // The label is still untitled, so Yes leads on to the file dialog, and closing depends on that
  // second answer too.
  Dialogs->ExpectMessage(kKeepChanges, mrYes).ExpectSaveFile(Home.Path("kept.eti"));
  form->FileClose->trigger();
  EXPECT_EQ(Windows(), 0) << "Yes saved, then closed";
  EXPECT_TRUE(QFile::exists(Home.Path("kept.eti")));

  // The pointer is set anew because Windows() has deleted the form it pointed to.
  form = Main.FileNewExecute();
  form->InsertBarCode->trigger();
  Dialogs->ExpectMessage(kKeepChanges, mrNo);
  form->FileClose->trigger();
  EXPECT_EQ(Windows(), 0) << "No closes without saving";

  // Clear after a save is no change: Close asks nothing and the file keeps its elements.
  form = SavedLabel("boxes.eti");
  Dialogs->ExpectMessage(kClearAll, mrNo);
  form->EditClear->trigger();
  EXPECT_EQ(form->PLLab1->Lab().Elements().size(), 1u) << "Clear acts only after Yes";
  Dialogs->ExpectMessage(kClearAll, mrYes);
  form->EditClear->trigger();
  EXPECT_TRUE(form->PLLab1->Lab().Elements().empty());
  // Clearing leaves Modified false, so the FileClose that follows has no question queued, and the
  // single rectangle must still be in boxes.eti when it is reopened.
  EXPECT_FALSE(form->Modified);
  form->FileClose->trigger();
  EXPECT_EQ(Windows(), 0);
  Dialogs->ExpectOpenFile(Home.Path("boxes.eti"));
  TLabForm* reopened = Main.FileOpenExecute();
  // FileOpenExecute returns null when no window was opened, so the pointer is checked before use.
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->PLLab1->Lab().Elements().size(), 1u);
}

TEST_F(LabelDesignerTest, DrawnTextAndBarCodeComeBackFromTheFileAndAFileThatIsNoLabelIsTold) {
  TLabForm* form = Main.FileNewExecute();
  // Set before drawing, since the hook is called as an element is placed and supplies the text
  // that the dialog would have asked for.
  TypeInsteadOfDialog(*form, "Espresso 1 kg");
  form->InsertText->trigger();
  Click(*form, At(*form, 100, 60));
  form->InsertBarCode->trigger();
  Click(*form, At(*form, 100, 180));
  form->SelectionExecute();
  // A reference into the window's own label, so it must not be read after FileClose below.
  const auto& drawn = form->PLLab1->Lab().Elements();
  ASSERT_EQ(drawn.size(), 2u);
  Dialogs->ExpectSaveFile(Home.Path("coffee.eti"));
  form->FileSaveAs->trigger();
  form->FileClose->trigger();
  EXPECT_EQ(Windows(), 0);

  Dialogs->ExpectOpenFile(Home.Path("coffee.eti"));
  form = Main.FileOpenExecute();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), Home.Path("coffee.eti"));
  const auto& read = form->PLLab1->Lab().Elements();
  ASSERT_EQ(read.size(), 2u);
  // The elements come back in the order they were drawn: the text first, then the bar code.
  const auto* text = dynamic_cast<const TPLText*>(read[0].get());
  const auto* code = dynamic_cast<const TPLBarCode*>(read[1].get());
  // Both casts are checked before either pointer is used; a wrong type in the file would give
  // null.
  ASSERT_TRUE(text && code);
  EXPECT_EQ(text->Text, "Espresso 1 kg");
  EXPECT_EQ(code->Code, "5012345678900");
  // Where they were clicked, to the canvas's pixel.
  EXPECT_NEAR(text->FP1.x(), 100, 4);
  // A click falls on a whole pixel, and converting tenths to pixels and back loses a little. A
  // text placed at 60 may come back anywhere from 56 to 64 tenths.
  EXPECT_NEAR(text->FP1.y(), 60, 4);
  EXPECT_NEAR(code->FP1.y(), 180, 4);
  EXPECT_FALSE(form->Modified);

  // A file that is not a label: the engine's error, and the window stays open.
  Home.WriteFile("notes.eti", "shopping list\n");
  // Opening first asks for the path and then reports the error, so the answers are queued in that
  // order.
  Dialogs->ExpectOpenFile(Home.Path("notes.eti")).ExpectMessage("notes.eti");
  TLabForm* broken = Main.FileOpenExecute();
  ASSERT_NE(broken, nullptr);
  // The reopened coffee label and the window of the file that could not be read.
  EXPECT_EQ(Windows(), 2);
  EXPECT_EQ(broken->windowTitle(), Home.Path("notes.eti"));
  EXPECT_TRUE(broken->PLLab1->Lab().Elements().empty());
  EXPECT_EQ(Home.ReadFile("notes.eti"), "shopping list\n");
  // Cancelling the open dialog opens nothing.
  Dialogs->ExpectOpenFile("");
  EXPECT_EQ(Main.FileOpenExecute(), nullptr);
  EXPECT_EQ(Windows(), 2);
}

TEST_F(LabelDesignerTest, ALabelSavedInInchesReopensWithInchesAndItsCanvassZoomTicked) {
  TLabForm* form = Main.FileNewExecute();
  EXPECT_TRUE(form->ZoomItems[2]->isChecked()) << "a new label shows at 100 %";
  EXPECT_TRUE(form->Milimeters1->isChecked());
  // Item 2 is 100 % and item 3 is 200 %, so this step changes the zoom away from what a new window
  // starts with.
  form->ZoomItems[3]->trigger();
  form->Inches1->trigger();
  EXPECT_EQ(form->PLLab1->Zoom(), zm200);
  EXPECT_EQ(form->PLLab1->Lab().Units(), unINCH);
  EXPECT_EQ(form->ZoomButton->text(), "50 %") << "the zoom button keeps its caption";
  Dialogs->ExpectSaveFile(Home.Path("inches.eti"));
  form->Save();
  // The label file keeps the units but no zoom: the zoom ticked is the one of the window's canvas.
  Dialogs->ExpectOpenFile(Home.Path("inches.eti"));
  TLabForm* reopened = Main.FileOpenExecute();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->Inches1->isChecked());
  EXPECT_FALSE(reopened->Milimeters1->isChecked());
  EXPECT_TRUE(reopened->ZoomItems[2]->isChecked());
  TLabForm* zoomed = Main.FileNewExecute();
  // The zoom is set on the canvas directly, which bypasses the menu. The tick on item 3 can then
  // only come from Ini, which loads the file into this window and must read the zoom from the
  // canvas.
  zoomed->PLLab1->SetZoom(zm200);
  zoomed->Ini(false, Home.Path("inches.eti"));
  EXPECT_TRUE(zoomed->ZoomItems[3]->isChecked());
  EXPECT_EQ(zoomed->ZoomItems[3]->text(), "200 %");
  EXPECT_FALSE(zoomed->ZoomItems[2]->isChecked());
  EXPECT_TRUE(zoomed->Inches1->isChecked());
}

TEST_F(LabelDesignerTest, TheElementMenuOpensOnAnElementAndAnEmptyCanvasTakesTheSelectionTool) {
  TLabForm* form = SavedLabel("menu.eti");
  TPLLab& lab = form->PLLab1->Lab();
  TPLElement* box = lab.Elements()[0].get();
  // Set to a known value, so that the tick expected in the menu and the change made by the action
  // later are both certain.
  box->Transparent = false;
  form->InsertRect->trigger();
  // The rectangle tool is still chosen here, and the point lies outside the box. The right click
  // must therefore drop the tool and open no menu.
  Click(*form, At(*form, 500, 300), Qt::RightButton);
  EXPECT_FALSE(form->PopupMenu1->isVisible());
  EXPECT_EQ(form->PLLab1->DrawTool(), dwSelection);
  EXPECT_TRUE(form->Selection->isChecked()) << "the selection tool's button is pressed";

  Click(*form, At(*form, 100, 100));
  ASSERT_EQ(lab.Select, box);
  Click(*form, At(*form, 120, 120), Qt::RightButton);
  ASSERT_TRUE(form->PopupMenu1->isVisible());
  EXPECT_FALSE(form->EditTransparent->isChecked()) << "ticked as the element is";
  QStringList items;
  for (QAction* a : form->PopupMenu1->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({"Delete", "Properties", "Transparent", "Bring To Front", "Send to Back", "Align Left",
                                "Align Top"}));
  // An open popup takes the mouse and keyboard, so it is put away before the action is triggered
  // directly.
  form->PopupMenu1->hide();
  // The action toggles the selected element: Transparent was false and becomes true.
  form->EditTransparent->trigger();
  EXPECT_TRUE(box->Transparent);
  // "Properties" is in no other menu, and opens the element's own dialog.
  for (QAction* menu : form->MainMenu1->actions())
    for (QAction* a : menu->menu()->actions()) EXPECT_NE(a->text(), "Properties");
  QString opened;
  // Queued before the action, because a modal dialog does not return until it is closed. The timer
  // fires inside the dialog's own event loop, notes its class and closes it. If no dialog appears,
  // the name stays empty and the comparison below fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened = dialog->metaObject()->className();
      dialog->close();
    }
  });
  form->EditPropElement->trigger();
  EXPECT_EQ(opened, "printworks::TProRect");
  EXPECT_TRUE(form->Modified);
}

TEST_F(LabelDesignerTest, DeleteActsOnlyAfterYesAndTheColourGridColoursTheSelection) {
  TLabForm* form = SavedLabel("delete.eti");
  TPLLab& lab = form->PLLab1->Lab();
  Click(*form, At(*form, 100, 100));
  ASSERT_NE(lab.Select, nullptr);
  // The second argument picks which colour is set: false gives the element's Color, true its
  // BackColor.
  form->ColorGrid1->Pick(9, false);
  form->ColorGrid1->Pick(11, true);
  EXPECT_EQ(lab.Select->Color, 0x0000FF);
  EXPECT_EQ(lab.Select->BackColor, 0x00FFFF);
  Dialogs->ExpectMessage("Delete the selected item?", mrNo);
  form->EditDelete->trigger();
  EXPECT_EQ(lab.Elements().size(), 1u);
  // Neither the two colour picks nor the refused deletion marks the label changed.
  EXPECT_FALSE(form->Modified);
  // The Delete key on the window asks the same.
  Dialogs->ExpectMessage("Delete the selected item?", mrYes);
  form->PLLab1->setFocus();
  QTest::keyClick(form->PLLab1, Qt::Key_Delete);
  EXPECT_TRUE(lab.Elements().empty());
  EXPECT_TRUE(form->Modified);
}

TEST_F(LabelDesignerTest, ThePointerAndAPicturesSizeShowInTheStatusBar) {
  TLabForm* form = Main.FileNewExecute();
  const QPoint p = At(*form, 200, 100);
  Mouse(form->PLLab1->viewport(), QEvent::MouseMove, p, Qt::NoButton);
  // Positions are held in tenths of a millimetre and shown in millimetres, so (200, 100) reads as
  // 20.00 and 10.00.
  EXPECT_EQ(form->Panel(0), " X: 20.00  Y: 10.00");
  TPLLab& lab = form->PLLab1->Lab();
  auto* picture = static_cast<TPLImage*>(lab.AddElement(std::make_unique<TPLImage>(lab)));
  picture->FP1 = QPoint(100, 100);
  // The width is 355 - 100 = 255 tenths, shown as 25.50, and the height 300 - 100 = 200 tenths,
  // shown as 20.00.
  picture->FP2 = QPoint(355, 300);
  form->PLLab1->RedrawLabel(true);
  Click(*form, At(*form, 150, 150));
  ASSERT_EQ(lab.Select, picture);
  EXPECT_EQ(form->Panel(1), " Width: 25.50  Height: 20.00");
}

TEST_F(LabelDesignerTest, TheFormatDialogShowsLabelsPerPageAndAssignsAFormatToTheCanvas) {
  TLabForm* form = Main.FileNewExecute();
  labels::RLabelFormat round = labels::DefaultLabelFormat();
  round.LABELNAME = "Jar lids";
  round.PAPERNAME = "Letter";
  round.PAPERWIDTH = 8.5;
  round.PAPERHEIGHT = 11;
  round.WIDTH = 2;
  round.HEIGHT = 2;
  round.MARLEFT = 0.5;
  round.MARTOP = 0.75;
  round.DIHOR = 0.25;
  round.DIVER = 0.2;
  round.NUHOR = 5;
  round.NUVER = 3;
  round.MILIMETER = false;
  round.RECTANGULAR = false;
  // Made at first use with the new label's own format.
  EXPECT_EQ(labels::OpenLabelFormats(), QList<labels::RLabelFormat>{labels::DefaultLabelFormat()});
  // The file must be written before the dialog opens, because the dialog reads the formats as it
  // is built. The list replaces the whole file, so the default format is written again as the
  // first record.
  labels::WriteLabelFormats(labels::LabelFormatsFile(), {labels::DefaultLabelFormat(), round});

  // The function runs later, when the action opens the dialog, and plays the user's part. It holds
  // references to local variables, so the action must be triggered within this test.
  Dialogs->ExpectModal("labels::TFormLabs", [&](platform::Form& f) {
    auto& d = static_cast<labels::TFormLabs&>(f);
    EXPECT_EQ(d.windowTitle(), "LABELS FORMAT SELECTION");
    EXPECT_EQ(d.FPlLab, &form->PLLab1->Lab());
    EXPECT_EQ(d.LabelNumber->text(), "12") << "6 rows of 2";
    EXPECT_TRUE(d.CheckMilimeter->isChecked());
    d.Navigator[labels::TFormLabs::nbNext]->click();
    EXPECT_EQ(d.Edits[0]->text(), "Jar lids");
    // Five along by three gives 15 labels, worked out again when the navigator moves to the second
    // record.
    EXPECT_EQ(d.LabelNumber->text(), "15");
    EXPECT_EQ(d.BitBtn1->text(), "ASSIGN       MEASURES          ");
    d.BitBtn1->click();
    return platform::mrOk;
  });
  form->ExtractMeasure->trigger();
  const TPLLab& lab = form->PLLab1->Lab();
  EXPECT_EQ(lab.Units(), unINCH);
  EXPECT_TRUE(form->Inches1->isChecked());
  EXPECT_EQ(lab.Measure().LabelName(), "Jar lids");
  EXPECT_EQ(lab.Measure().PaperName(), "Letter");
  EXPECT_EQ(lab.Measure().FLabelType, ltCircle);
  // Two inches are 50.8 mm, held as 508 tenths. The paper width goes the same way: 8.5 × 254 =
  // 2159.
  EXPECT_EQ(lab.Measure().FWidth, 508);
  EXPECT_EQ(lab.Measure().FPaperWidth, 2159);
  // 0.75 inch is 190.5 tenths, exactly halfway between two whole values, so the even one, 190, is
  // taken.
  EXPECT_EQ(lab.Measure().FMarTop, 190) << "19.05 mm, halves to even";
  EXPECT_EQ(lab.Measure().FNuHor, 5);
  EXPECT_EQ(lab.Measure().FNuVer, 3);
  EXPECT_FALSE(form->Modified) << "taking measures from the list is no change";
}

TEST_F(LabelDesignerTest, PropertyPagesMarkTheLabelChangedEvenCancelledAndPreviewShowsTheEnginesWindow) {
  // Each row names an action of the form by a pointer to member, the class of the window it must
  // open and whether it marks the label changed.
  struct Case {
    const char* name;
    QAction* TLabForm::*action;
    const char* window;
    bool changes;
  };
  const Case cases[] = {{"measures", &TLabForm::PropDim, "printworks::TPropLab", true},
                        {"print options", &TLabForm::PropPrint, "printworks::TPropLab", true},
                        {"back surface", &TLabForm::PropBack, "printworks::TPropLab", true},
                        {"data options", &TLabForm::PropData, "printworks::TPropLab", true},
                        {"preview", &TLabForm::FilePreview, "printworks::TPlPrw", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A freshly saved label for each row, so Modified starts false and a change can only come from
    // the action tried.
    TLabForm* form = SavedLabel(QString(c.name) + ".eti");
    // This program folder has no store: the label's properties say its list cannot be read.
    if (c.changes) Dialogs->ExpectMessage("Date could not be read");
    QString opened;
    // The window blocks until it is closed, so the closing is queued first and runs in the
    // window's own event loop. Closing it this way accepts nothing.
    QTimer::singleShot(0, [&opened] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = w->metaObject()->className();
        w->close();
      }
    });
    (form->*c.action)->trigger();
    EXPECT_EQ(opened, c.window);
    EXPECT_EQ(form->Modified, c.changes);
  }
}

TEST_F(LabelDesignerTest, PrintGoesThroughThePrintDialogAndTheLabelListStartsFromTheProgramFolder) {
  TLabForm* form = SavedLabel("print.eti");
  // AskPrinter stands in for the print dialog; returning false is the user's Cancel.
  form->AskPrinter = [](QPrinter&) { return false; };
  form->FilePrint->trigger();
  EXPECT_FALSE(QFile::exists(Home.Path("print.pdf"))) << "a cancelled dialog prints nothing";
  // Sending the output to a PDF file lets the test see the result without a printer, and the
  // file's presence is the proof that something was printed.
  form->AskPrinter = [this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Home.Path("print.pdf"));
    return true;
  };
  form->FilePrint->trigger();
  EXPECT_TRUE(QFile::exists(Home.Path("print.pdf")));
  // A label printed from the label list that cannot be reached prints nothing and says so.
  QFile::remove(Home.Path("print.pdf"));
  form->PLLab1->Lab().ExtractData = true;
  Dialogs->ExpectMessage("Connection to label list could not be established");
  form->FilePrint->trigger();
  EXPECT_FALSE(QFile::exists(Home.Path("print.pdf")));

  // The label list is not there: nothing is told.
  form->LabelList1->trigger();
  Main.LabelList1Click();
  // A shell script takes the place of the label list program. It leaves a file behind, which shows
  // that it was really started; it finds the folder through QUELTO_HOME in the environment it
  // inherits.
  Home.WriteFile("LabelList", "#!/bin/sh\necho started >> \"$QUELTO_HOME/started.txt\"\n");
  // The owner needs the execute right, or the system would not start the script.
  QFile::setPermissions(Home.Path("LabelList"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Main.LabelList1Click();
  // The script runs as a process of its own and may finish after the click handler has returned,
  // so its file is waited for, up to five seconds.
  EXPECT_TRUE(testsupport::WaitFor([&] { return QFile::exists(Home.Path("started.txt")); }, 5000));
}

TEST_F(LabelDesignerTest, TwoNewLabelsAreTwoUntitledWindowsAndExitAsksNothing) {
  TLabForm* a = Main.FileNewExecute();
  TLabForm* b = Main.FileNewExecute();
  EXPECT_NE(a, b);
  EXPECT_EQ(Main.LabForms(), QList<TLabForm*>({a, b}));
  EXPECT_EQ(a->windowTitle(), "Untitled.eti");
  EXPECT_EQ(b->windowTitle(), "Untitled.eti");
  // The list is in creation order by default, so its last entry is the newest window.
  EXPECT_TRUE(Main.MDIArea->subWindowList().back()->isMaximized());
  // Both labels are now changed, so closing either by itself would ask a question. None is queued,
  // because Exit must not ask.
  a->InsertText->trigger();
  b->InsertLine->trigger();
  // Opening one file twice gives two windows of their own.
  TLabForm* saved = SavedLabel("twice.eti");
  Dialogs->ExpectOpenFile(Home.Path("twice.eti"));
  TLabForm* again = Main.FileOpenExecute();
  EXPECT_NE(saved, again);
  // The two untitled windows and the two on twice.eti.
  EXPECT_EQ(Windows(), 4);
  Main.FileExitExecute();
  EXPECT_EQ(Windows(), 0);
  EXPECT_FALSE(Main.isVisible());
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// Receives the addresses given to the desktop services. Qt calls the slot by its name in text, so
// the class needs Q_OBJECT and the slot has to keep the name passed to setUrlHandler. Q_OBJECT in
// a source file is also why the .moc file is included at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

TEST_F(LabelDesignerTest, TheAboutBoxOpensTheMakersPageThroughTheDesktop) {
  UrlCatcher catcher;
  // While this handler is set, https addresses go to the catcher and no browser starts.
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  Dialogs->ExpectModal("labels::TFormAbout", [&](platform::Form& f) {
    auto& about = static_cast<labels::TFormAbout&>(f);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_TRUE(about.Label1->font().bold() && about.Label1->font().underline());
    EXPECT_EQ(about.Label1->cursor().shape(), Qt::PointingHandCursor);
    about.show();
    EXPECT_TRUE(testsupport::Fits(about));
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    return platform::mrOk;
  });
  Main.About->trigger();
  // The handler is global and the catcher is local, so it is taken off before the catcher goes out
  // of scope.
  QDesktopServices::unsetUrlHandler("https");
  EXPECT_EQ(catcher.Opened, QList<QUrl>{QUrl(labels::kMakerWebsite)});
}

// The main window with the open menu drawn over it where it stands on the screen.
void ScreenshotWithMenu(QWidget& window, QMenu& menu, const QString& name) {
  // A popup menu is a window of its own, so grabbing the main window leaves it out and it has to
  // be painted on top.
  QPixmap picture = window.grab();
  QPainter painter(&picture);
  // A popup's position is in screen coordinates; mapping it into the window puts it where the user
  // sees it.
  painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
  // Painting has to be finished before the picture is saved.
  painter.end();
  ASSERT_TRUE(picture.save(testsupport::ScreenshotFolder() + "/" + name + ".png"));
}

TEST_F(LabelDesignerTest, TheMainWindowItsElementMenuAndTheFormatDialogFitTheTillsDisplays) {
  EXPECT_EQ(Main.windowTitle(), "Quelto Labels");
  TLabForm* first = SavedLabel("first.eti");
  TLabForm* second = Main.FileNewExecute();
  (void)second;
  Main.MDIArea->tileSubWindows();
  for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    Main.setScreen(screen);
    QApplication::processEvents();
    // The whole screen, its frame included.
    const QMargins frame(Main.geometry().left() - Main.frameGeometry().left(),
                         Main.geometry().top() - Main.frameGeometry().top(),
                         Main.frameGeometry().right() - Main.geometry().right(),
                         Main.frameGeometry().bottom() - Main.geometry().bottom());
    // setGeometry places the area inside the frame, so the frame is taken off first; otherwise
    // title bar and borders would reach past the screen.
    Main.setGeometry(screen->availableGeometry().marginsRemoved(frame));
    // The main window has a new size, so the label windows are laid out again before any click.
    // At() then converts the points for the new layout.
    Main.MDIArea->tileSubWindows();
    QApplication::processEvents();
    // The left click selects the box, and the right click on it opens the element menu.
    Click(*first, At(*first, 100, 100));
    Click(*first, At(*first, 150, 150), Qt::RightButton);
    ASSERT_TRUE(first->PopupMenu1->isVisible());
    EXPECT_TRUE(testsupport::Fits(Main));
    EXPECT_TRUE(testsupport::Fits(*first->PopupMenu1));
    ScreenshotWithMenu(Main, *first->PopupMenu1, "labels-main-" + testsupport::SizeName(size));
    first->PopupMenu1->hide();

    labels::TFormLabs formats(&Main);
    formats.setScreen(screen);
    formats.show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(formats));
    testsupport::Screenshot(formats, "labels-formats-" + testsupport::SizeName(size));
  }
  // A label window maximised, as each opens.
  Main.MDIArea->subWindowList().front()->showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(Main));
}

}  // namespace

#include "LabelDesignerTest.moc"
