/*
 * Builds the application frame: a menu above an MDI area in which each label gets its own window.
 * New and Open both go through NewLabForm, which places and shows the window, and then call Ini to
 * fill it. No list of open labels is stored; LabForms asks the MDI area each time. While the frame
 * lives, it also owns the engine's message handler, which is shared by the whole process.
 */
#include "labeldesigner/MainDemo.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>

#include "labeldesigner/About.h"
#include "labeldesigner/Lab.h"
#include "platform/Dialogs.h"

namespace labels {

TMainForm::TMainForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("MainForm");
  setWindowTitle("Quelto Labels");
  SetPosition(poScreenCenter);
  MainMenu1 = new QMenuBar(this);
  // Takes only member functions that return void. FileNewExecute and FileOpenExecute return the
  // new window, so their actions are connected by hand below.
  const auto action = [this](const QString& caption, void (TMainForm::*run)()) {
    auto* a = new QAction(caption, this);
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  FileNew = new QAction("&New", this);
  connect(FileNew, &QAction::triggered, this, [this] { FileNewExecute(); });
  FileOpen = new QAction("&Open", this);
  connect(FileOpen, &QAction::triggered, this, [this] { FileOpenExecute(); });
  FileExit = action("&Exit", &TMainForm::FileExitExecute);
  LabelList1 = action("Label List", &TMainForm::LabelList1Click);
  About = action("About...", &TMainForm::AboutExecute);
  QMenu* file = MainMenu1->addMenu("&File");
  file->addActions({FileNew, FileOpen});
  file->addSeparator();
  file->addAction(FileExit);
  MainMenu1->addMenu("View")->addAction(LabelList1);
  MainMenu1->addMenu("&Help")->addAction(About);

  MDIArea = new QMdiArea(this);
  MDIArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MDIArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(MDIArea);
  resize(1000, 700);
  // The engine's messages (a label list that cannot be reached, a picture that cannot be read) are shown.
  fPreviousMessages = printworks::SetMessageHandler(
      [](const QString& text) { platform::MessageDlg(text, platform::MsgType::Error, platform::mbOK); });
}

// Puts back the handler found at construction. Child widgets are destroyed after this body, so a
// message raised by a label window during that time goes to the previous handler.
TMainForm::~TMainForm() { printworks::SetMessageHandler(fPreviousMessages); }

// The form is made without a parent because addSubWindow wraps it in a sub-window that takes
// ownership. Closing that sub-window deletes the form too, so a returned pointer must not be used
// after its window has closed.
TLabForm* TMainForm::NewLabForm() {
  auto* form = new TLabForm;
  QMdiSubWindow* sub = MDIArea->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->showMaximized();
  return form;
}

TLabForm* TMainForm::FileNewExecute() {
  TLabForm* form = NewLabForm();
  form->Ini(true, QString());
  return form;
}

TLabForm* TMainForm::FileOpenExecute() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Select a label", QString(), "Labels (*.eti)|*.eti");
  // Checked before NewLabForm, so a cancelled dialog leaves no empty window behind.
  if (file.isEmpty()) return nullptr;
  TLabForm* form = NewLabForm();
  // A file that cannot be read is told and its window stays open.
  form->Ini(false, file);
  return form;
}

void TMainForm::FileExitExecute() {
  // Label windows close with the frame, unsaved or not.
  MDIArea->closeAllSubWindows();
  close();
}

void TMainForm::LabelList1Click() { StartLabelList(); }

void TMainForm::AboutExecute() {
  TFormAbout about(this);
  about.ShowModal();
}

QList<TLabForm*> TMainForm::LabForms() const {
  QList<TLabForm*> forms;
  // The cast leaves out sub-windows whose widget is missing or of another type, so the result
  // holds no null pointers.
  for (QMdiSubWindow* sub : MDIArea->subWindowList(QMdiArea::CreationOrder))
    if (auto* form = qobject_cast<TLabForm*>(sub->widget())) forms << form;
  return forms;
}

}  // namespace labels
