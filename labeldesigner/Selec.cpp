/*
 * Shows the label formats one record at a time, lets the user edit, insert and delete them, and
 * assigns the shown one to a label. fFormats holds the list as last read or written and fRecNo the
 * current index, -1 for none. User input sets fEditing through Edited; Post then checks the
 * fields, writes the file and only afterwards replaces fFormats. ShowRecord ends each of these
 * paths by refilling the widgets and clearing the editing flags, and UpdateButtons derives what is
 * enabled from that state.
 */
#include "labeldesigner/Selec.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <limits>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "printing/PLab.h"

namespace labels {

namespace {

// Indexed like Edits and the first twelve names of LabelFormatFields. ReadEdits relies on the same
// order and uses these captions in its error messages.
constexpr const char* kCaptions[12] = {"LABEL'S NAME :", "PAPER NAME :",   "PAPER WIDTH :",      "PAPER HEIGHT :",
                                       "LABEL'S WIDTH :", "LABEL'S HEIGHT :", "LEFT MARGIN :",     "TOP MARGIN :",
                                       "HORIZONTAL DIST. :", "VERTICAL DIST.:", "ROW NUMBER :", "COLUMN NUMBER :"};
struct NavButton {
  const char* caption;
  const char* hint;
};
// The index of an entry is cast to TNavigateBtn when its button is clicked, so this order and the
// enum must stay in step.
constexpr NavButton kNavigator[8] = {{"|<", "First record"}, {"<", "Prior record"},   {">", "Next record"},
                                     {">|", "Last record"},  {"+", "Insert record"},  {"-", "Delete record"},
                                     {"OK", "Post edit"},    {"X", "Cancel edit"}};

// Same form as in the file, so a value of up to ten digits survives showing and posting unchanged;
// a longer one is rounded when its record is posted.
QString Number(double value) { return QString::number(value, 'g', 10); }

}  // namespace

TFormLabs::TFormLabs(QWidget* parent) : platform::Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("FormLabs");
  setWindowTitle("LABELS FORMAT SELECTION");
  SetPosition(poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  for (int i = 0; i < 12; ++i) {
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(LabelFormatFields()[i]);
    Edits[i]->setMinimumWidth(180);
    fields->addRow(kCaptions[i], Edits[i]);
    // textEdited, and clicked for the boxes below, fire for user input but not for setText or
    // setChecked, so showing a record does not count as an edit.
    connect(Edits[i], &QLineEdit::textEdited, this, [this] { Edited(); });
  }
  CheckMilimeter = new QCheckBox("MILIMETERS", this);
  CheckRectangular = new QCheckBox("RECTANGULAR", this);
  for (QCheckBox* box : {CheckMilimeter, CheckRectangular}) {
    fields->addRow(QString(), box);
    connect(box, &QCheckBox::clicked, this, [this] { Edited(); });
  }
  LabelNumber = new QLabel(this);
  fields->addRow("LABELS PER PAGE :", LabelNumber);
  layout->addLayout(fields);

  auto* navigator = new QHBoxLayout;
  navigator->setSpacing(2);
  for (int i = 0; i < 8; ++i) {
    Navigator[i] = new QToolButton(this);
    Navigator[i]->setText(kNavigator[i].caption);
    Navigator[i]->setToolTip(kNavigator[i].hint);
    Navigator[i]->setMinimumWidth(32);
    navigator->addWidget(Navigator[i]);
    connect(Navigator[i], &QToolButton::clicked, this, [this, i] { NavigatorClick(TNavigateBtn(i)); });
  }
  navigator->addStretch(1);
  layout->addLayout(navigator);
  BitBtn1 = new QPushButton("ASSIGN       MEASURES          ", this);
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // Comes last because it ends in ShowRecord and UpdateButtons, which touch every widget made
  // above.
  Load();
}

void TFormLabs::Load() {
  try {
    fFormats = OpenLabelFormats();
  } catch (const platform::Exception& e) {
    // A file that cannot be read is left as it is, and nothing can be assigned from it.
    fReadable = false;
    fFormats.clear();
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  }
  // An empty list and an unreadable file both give -1. They differ in fReadable, which still
  // allows inserting into an empty list.
  fRecNo = fFormats.isEmpty() ? -1 : 0;
  ShowRecord();
}

// Refills from fFormats and drops whatever was typed, which is why Cancel needs nothing else. The
// label count comes from the stored record, not the edits: with 6 x 2 it shows 12 and stays so
// while 6 is changed to 5, until the record is posted.
void TFormLabs::ShowRecord() {
  fLoading = true;
  fEditing = false;
  fInserting = false;
  const RLabelFormat f = fRecNo >= 0 ? fFormats[fRecNo] : RLabelFormat();
  const QStringList values{f.LABELNAME,        f.PAPERNAME,       Number(f.PAPERWIDTH), Number(f.PAPERHEIGHT),
                           Number(f.WIDTH),    Number(f.HEIGHT),  Number(f.MARLEFT),    Number(f.MARTOP),
                           Number(f.DIHOR),    Number(f.DIVER),   QString::number(f.NUHOR),
                           QString::number(f.NUVER)};
  for (int i = 0; i < 12; ++i) Edits[i]->setText(fRecNo >= 0 ? values[i] : QString());
  CheckMilimeter->setChecked(fRecNo >= 0 && f.MILIMETER);
  CheckRectangular->setChecked(fRecNo >= 0 && f.RECTANGULAR);
  // Worked out when a record is read.
  LabelNumber->setText(fRecNo >= 0 ? QString::number(f.NUMBER()) : QString());
  fLoading = false;
  UpdateButtons();
}

void TFormLabs::UpdateButtons() {
  const bool any = fRecNo >= 0;
  Navigator[nbFirst]->setEnabled(any && !fEditing && fRecNo > 0);
  Navigator[nbPrior]->setEnabled(any && !fEditing && fRecNo > 0);
  // With three records, index 2 is the last, so Next and Last are off there.
  Navigator[nbNext]->setEnabled(any && !fEditing && fRecNo < fFormats.size() - 1);
  Navigator[nbLast]->setEnabled(any && !fEditing && fRecNo < fFormats.size() - 1);
  Navigator[nbInsert]->setEnabled(fReadable && !fEditing);
  Navigator[nbDelete]->setEnabled(fReadable && any && !fEditing);
  Navigator[nbPost]->setEnabled(fEditing);
  Navigator[nbCancel]->setEnabled(fEditing);
  // fEditing counts as well because an insert into an empty list has no current record, yet its
  // fields must accept input.
  for (QLineEdit* e : Edits) e->setEnabled(fReadable && (any || fEditing));
  CheckMilimeter->setEnabled(fReadable && (any || fEditing));
  CheckRectangular->setEnabled(fReadable && (any || fEditing));
  // Stays on during an ordinary edit, since BitBtn1Click posts it first, but not during an insert.
  BitBtn1->setEnabled(any && !fInserting);
}

void TFormLabs::Edited() {
  if (fLoading || fEditing) return;
  fEditing = true;
  UpdateButtons();
}

bool TFormLabs::ReadEdits(RLabelFormat& f) const {
  const auto bad = [&](int i) {
    platform::MessageDlg(QStringLiteral("'%1' is not a valid value for %2").arg(Edits[i]->text(), kCaptions[i]),
                         platform::MsgType::Error, platform::mbOK);
    return false;
  };
  f.LABELNAME = Edits[0]->text().trimmed();
  f.PAPERNAME = Edits[1]->text().trimmed();
  double* reals[8] = {&f.PAPERWIDTH, &f.PAPERHEIGHT, &f.WIDTH, &f.HEIGHT, &f.MARLEFT, &f.MARTOP, &f.DIHOR, &f.DIVER};
  for (int i = 0; i < 8; ++i) {
    bool ok = false;
    // The numbers start at the third edit: reals[0] belongs to Edits[2] and reals[7] to Edits[9],
    // then the two whole numbers use Edits[10] and Edits[11].
    const double v = Edits[2 + i]->text().trimmed().toDouble(&ok);
    if (!ok || v < 0) return bad(2 + i);
    *reals[i] = v;
  }
  int* wholes[2] = {&f.NUHOR, &f.NUVER};
  for (int i = 0; i < 2; ++i) {
    bool ok = false;
    const int v = Edits[10 + i]->text().trimmed().toInt(&ok);
    if (!ok || v < 1 || v > std::numeric_limits<int16_t>::max()) return bad(10 + i);
    *wholes[i] = v;
  }
  f.MILIMETER = CheckMilimeter->isChecked();
  f.RECTANGULAR = CheckRectangular->isChecked();
  return true;
}

bool TFormLabs::Post() {
  // Nothing pending counts as success, so callers can post before any step without checking first.
  if (!fEditing) return true;
  RLabelFormat f;
  if (!ReadEdits(f)) return false;
  // Changes are made on a copy, so a failed write leaves fFormats equal to the file.
  QList<RLabelFormat> formats = fFormats;
  int at = fRecNo;
  if (fInserting) {
    // The new record goes in front of the current one: at index 1 of three it becomes index 1 and
    // the old one moves to 2. In an empty list it becomes index 0.
    at = fRecNo < 0 ? 0 : fRecNo;
    formats.insert(at, f);
  } else {
    formats[at] = f;
  }
  try {
    WriteLabelFormats(LabelFormatsFile(), formats);
  } catch (const platform::Exception& e) {
    // The file and the list stay as they were; the edits stay for another try.
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return false;
  }
  fFormats = formats;
  fRecNo = at;
  ShowRecord();
  return true;
}

void TFormLabs::NavigatorClick(TNavigateBtn button) {
  switch (button) {
    case nbFirst:
    case nbPrior:
    case nbNext:
    case nbLast: {
      if (fRecNo < 0 || !Post()) return;
      // Taken after Post, which may have lengthened the list and moved fRecNo.
      const int last = int(fFormats.size()) - 1;
      const int to = button == nbFirst ? 0 : button == nbPrior ? fRecNo - 1 : button == nbNext ? fRecNo + 1 : last;
      // Keeps a step past either end on the edge record: Prior at index 0 gives -1, which becomes
      // 0.
      fRecNo = std::clamp(to, 0, last);
      ShowRecord();
      break;
    }
    case nbInsert: {
      if (!fReadable || !Post()) return;
      // fRecNo is -1 only while ShowRecord blanks the fields. It is then restored, so Post knows
      // where to insert and Cancel returns to the same record. The flags are set afterwards
      // because ShowRecord clears them. Both boxes start unchecked, meaning inches and circular
      // unless the user ticks them.
      const int keep = fRecNo;
      fRecNo = -1;
      ShowRecord();
      fRecNo = keep;
      fEditing = true;
      fInserting = true;
      UpdateButtons();
      break;
    }
    case nbDelete: {
      if (!fReadable || fRecNo < 0) return;
      if (platform::MessageDlg("Delete record?", platform::MsgType::Confirmation, platform::mbOKCancel) !=
          platform::mrOk)
        return;
      QList<RLabelFormat> formats = fFormats;
      formats.removeAt(fRecNo);
      try {
        WriteLabelFormats(LabelFormatsFile(), formats);
      } catch (const platform::Exception& e) {
        platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
        return;
      }
      fFormats = formats;
      // The following record takes the deleted one's place. Deleting index 2 of three gives min(2,
      // 1) = 1, and deleting the only record gives min(0, -1) = -1, which shows blank fields.
      fRecNo = std::min(fRecNo, int(fFormats.size()) - 1);
      ShowRecord();
      break;
    }
    case nbPost:
      Post();
      break;
    case nbCancel:
      ShowRecord();
      break;
  }
}

void TFormLabs::BitBtn1Click() {
  // Without a label set in FPlLab the click does nothing.
  if (!FPlLab || fRecNo < 0 || fInserting) return;
  // The shown record as it stands, its edits posted first.
  if (!Post()) return;
  // Reached only with the record stored in the file, so the label receives the same values as the
  // list.
  AssignMeasures(fFormats[fRecNo], *FPlLab);
}

}  // namespace labels
