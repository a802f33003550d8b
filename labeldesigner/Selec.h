#pragma once
// "Select Measures": one label format at a time from files/LabelFormats.csv in edits bound to its fields,
// a navigator through the formats, the labels a sheet holds, and the button that copies the shown format
// into the label.

#include <QtCore/QList>

#include "labeldesigner/LabelFormats.h"
#include "platform/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace printworks {
class TPLLab;
}

namespace labels {

class TFormLabs : public platform::Form {
  Q_OBJECT
public:
  explicit TFormLabs(QWidget* parent = nullptr);

  // The label the button copies into; not owned.
  printworks::TPLLab* FPlLab = nullptr;

  // The edits of the fields, in the file's order, the two check boxes and the labels per page.
  QLineEdit* Edits[12];
  QCheckBox* CheckMilimeter;
  QCheckBox* CheckRectangular;
  QLabel* LabelNumber;
  QPushButton* BitBtn1;
  // The navigator: first, prior, next, last, insert, delete, post, cancel.
  enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbPost, nbCancel };
  QToolButton* Navigator[8];
  void NavigatorClick(TNavigateBtn button);
  void BitBtn1Click();

  // The formats as read and the one shown (-1 when there are none).
  const QList<RLabelFormat>& Formats() const { return fFormats; }
  int RecNo() const { return fRecNo; }
  // The shown record has edits not yet posted.
  bool Editing() const { return fEditing; }

private:
  void Load();
  void ShowRecord();
  void UpdateButtons();
  // Reads the edits into a record; false (and told why) when a value is not valid.
  bool ReadEdits(RLabelFormat& format) const;
  // Writes the edits into the file; false when they or the file refuse.
  bool Post();
  void Edited();

  QList<RLabelFormat> fFormats;
  int fRecNo = -1;
  bool fEditing = false;
  bool fInserting = false;
  bool fLoading = false;
  bool fReadable = true;
};

}  // namespace labels
