#pragma once
// The main window of QueltoLabels: the frame of any number of label windows, one per open label, with
// New, Open, the outside label-list program, the About box and Exit.

#include <QtCore/QList>

#include "platform/Form.h"
#include "printing/PLMessages.h"

class QAction;
class QMdiArea;
class QMenuBar;

namespace labels {

class TLabForm;

class TMainForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  QMenuBar* MainMenu1;
  QMdiArea* MDIArea;
  QAction *FileNew, *FileOpen, *FileExit, *LabelList1, *About;

  // A new untitled label in a window of its own; the window.
  TLabForm* FileNewExecute();
  // The open dialog, then the chosen file in a window of its own; nullptr when cancelled.
  TLabForm* FileOpenExecute();
  // Closes the main window and every label window with it, without a question.
  void FileExitExecute();
  void LabelList1Click();
  void AboutExecute();

  // The open label windows, in the order they were opened.
  QList<TLabForm*> LabForms() const;

private:
  TLabForm* NewLabForm();
  printworks::TPLMessageHandler fPreviousMessages;
};

}  // namespace labels
