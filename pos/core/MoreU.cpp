/*
 * Fills a numbered menu with five entries, each a small action that runs when its button is
 * clicked or its digit pressed. Entries that need the main form do nothing while MainForm is null.
 */
#include "pos/core/MoreU.h"

#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/OptionUnit.h"
#include "pos/core/ViewQReportsU.h"

TMoreForm::TMoreForm(QWidget* owner) : TNumberedMenu(owner, "More...") {
  setObjectName("MoreForm");
  // Keys work from creation, before the window shows.
  fKeyPreview = fKeyPreviewAlways = true;
  AddItem(1, "1. Program Options", [] {
    if (MainForm) MainForm->ShowProgramOptionForm();
  });
  AddItem(2, "2. Cashregister Setup", [this] {
    close();
    // The setup menu behind is closed as well, when it is the parent; under another parent the
    // cast gives null and only this window closes.
    if (auto* mainMenu = qobject_cast<TSetupOptionForm*>(parentWidget())) mainMenu->close();
    if (MainForm) MainForm->Start1Click(nullptr);
  });
  AddItem(3, "3. Start Sundrel Labels", [] {
    // Nothing is said when the designer is not there.
    if (MainForm) MainForm->StartProgram(platform::ProgramFolder() + kLabelDesignerProgram, {});
  });
  AddItem(4, "4. Read saved reports", [this] {
    TViewQuickReport viewer(this);
    viewer.Preview();
  });
  AddItem(5, kExitCaption, [this] { close(); });
}
