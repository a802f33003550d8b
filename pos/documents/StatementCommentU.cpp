/*
 * Runs the modal "Print options" dialog, which edits footer texts kept in files and print settings
 * kept in the registry section "Statement". Showing it reads the settings, picks the stored kind
 * and loads that kind's footer into the memo; choosing another kind loads again. Typing sets
 * ModFlag, and OK and Cancel both pass a changed memo through Save before closing, so a failed
 * write keeps the dialog open. Settings wait in the widgets until OK. fLoading tells loads from
 * typing, while fLoadedFrom and fEncoding remember which file the memo came from, so that a
 * rewrite keeps its encoding.
 */
#include "pos/documents/StatementCommentU.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QIntValidator>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/DocumentFooters.h"

namespace {

const QString kSection = QStringLiteral("Statement");

QString ProgramFolder() { return MainForm ? MainForm->theApplocation : platform::ProgramFolder(); }

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QCheckBox* Check(const QString& caption, const char* name, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

TStatementComF::TStatementComF(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("StatementComF");
  setWindowTitle("Print options");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);

  CommentGroup = new QGroupBox("Comments...", this);
  CommentGroup->setObjectName("CommentGroup");
  auto* kinds = new QVBoxLayout(CommentGroup);
  kinds->setSpacing(2);
  // CommentItems gets one radio button per footer kind in the order of FooterKinds, so a button's
  // position is the kind number used for FooterPath, the save questions and the stored "Memo"
  // value. Reordering one without the other would pair texts with the wrong files.
  for (const footers::RFooterKind& k : footers::FooterKinds()) {
    auto* item = new QRadioButton(QString::fromLatin1(k.Entry), CommentGroup);
    CommentItems << item;
    kinds->addWidget(item);
    // clicked fires for the user's choice but not for setChecked, which is why FormShow has to
    // call CommentGroupClick itself.
    connect(item, &QRadioButton::clicked, this, [this] { CommentGroupClick(); });
  }
  kinds->addStretch(1);
  top->addWidget(CommentGroup);

  auto* editor = new QVBoxLayout;
  CommentLabel = new QLabel("Enter comment ", this);
  CommentLabel->setObjectName("CommentLabel");
  editor->addWidget(CommentLabel);
  CommentMemo = new QPlainTextEdit(this);
  CommentMemo->setObjectName("CommentMemo");
  CommentMemo->setMinimumWidth(300);
  editor->addWidget(CommentMemo, 1);
  auto* memoButtons = new QHBoxLayout;
  BitBtn4 = Button("&Save", "BitBtn4", this);
  Button1 = Button("Clea&r", "Button1", this);
  memoButtons->addWidget(BitBtn4);
  memoButtons->addWidget(Button1);
  memoButtons->addStretch(1);
  editor->addLayout(memoButtons);
  top->addLayout(editor, 1);

  auto* right = new QVBoxLayout;
  myDetails = new QGroupBox("Your details", this);
  myDetails->setObjectName("myDetails");
  auto* details = new QVBoxLayout(myDetails);
  PostalRadio = new QRadioButton("Show postal add", myDetails);
  PhysicalRadio = new QRadioButton("Show physical add", myDetails);
  details->addWidget(PostalRadio);
  details->addWidget(PhysicalRadio);
  right->addWidget(myDetails);
  TelBox = Check("Show TEL", "TelBox", this);
  FaxBox = Check("Show FAX", "FaxBox", this);
  CellBox = Check("Show CELL", "CellBox", this);
  SalesRepBox = Check("Show Sales Rep", "SalesRepBox", this);
  TenderAmountBox = Check("Show Tender Amount", "TenderAmountBox", this);
  LogoBox = Check("Show Logo", "LogoBox", this);
  for (QCheckBox* c : {TelBox, FaxBox, CellBox, SalesRepBox, TenderAmountBox, LogoBox}) right->addWidget(c);

  LogoGroup = new QGroupBox("Invoice logo", this);
  LogoGroup->setObjectName("LogoGroup");
  auto* logo = new QGridLayout(LogoGroup);
  LogoImage = new QLabel(LogoGroup);
  LogoImage->setObjectName("LogoImage");
  LogoImage->setFixedSize(169, 113);
  LogoImage->setFrameShape(QFrame::StyledPanel);
  LogoImage->setAlignment(Qt::AlignCenter);
  logo->addWidget(LogoImage, 0, 0, 1, 4);
  HEdit = new QLineEdit(LogoGroup);
  HEdit->setObjectName("HEdit");
  WEdit = new QLineEdit(LogoGroup);
  WEdit->setObjectName("WEdit");
  for (QLineEdit* e : {HEdit, WEdit}) {
    // Typing is held to whole numbers from 0 to 9999. The validator lets a field be empty, and
    // setText bypasses it, so OK still checks both values.
    e->setValidator(new QIntValidator(0, 9999, e));
    e->setMaximumWidth(60);
  }
  logo->addWidget(new QLabel("Height", LogoGroup), 1, 0);
  logo->addWidget(HEdit, 1, 1);
  logo->addWidget(new QLabel("Width", LogoGroup), 1, 2);
  logo->addWidget(WEdit, 1, 3);
  Button2 = Button("&Add logo...", "Button2", LogoGroup);
  logo->addWidget(Button2, 2, 0, 1, 4);
  right->addWidget(LogoGroup);
  right->addStretch(1);
  top->addLayout(right);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  BitBtn1 = Button("&OK", "BitBtn1", this);
  BitBtn2 = Button("&Cancel", "BitBtn2", this);
  bottom->addWidget(BitBtn1);
  bottom->addWidget(BitBtn2);
  root->addLayout(bottom);
  SetCancelButton(BitBtn2);

  connect(CommentMemo, &QPlainTextEdit::textChanged, this, [this] { CommentMemoChange(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  resize(820, 500);
  setFixedSize(sizeHint().expandedTo(QSize(820, 500)));
}

// Gives the position of the checked button, or -1 when none is checked, as before the first
// FormShow.
int TStatementComF::CommentIndex() const {
  for (int i = 0; i < CommentItems.size(); ++i)
    if (CommentItems[i]->isChecked()) return i;
  return -1;
}

// An index outside the list falls back to the statement kind. Checking a button this way does not
// load its footer.
void TStatementComF::SetCommentIndex(int index) {
  if (index < 0 || index >= CommentItems.size()) index = footers::fkStatement;
  CommentItems[index]->setChecked(true);
}

void TStatementComF::SetLabel() {
  const int i = CommentIndex();
  CommentLabel->setText("Enter comment " + (i >= 0 ? CommentItems[i]->text() : QString()));
}

// setPlainText emits textChanged before it returns, so fLoading must be set around it; otherwise a
// freshly loaded footer would count as an edit and be offered for saving. ModFlag is cleared last
// because the memo now matches its source.
void TStatementComF::LoadMemo(const QStringList& lines) {
  fLoading = true;
  CommentMemo->setPlainText(lines.join('\n'));
  fLoading = false;
  ModFlag = false;
}

bool TStatementComF::ShowPicture(const QString& file) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  // The picture is fitted into the 169 by 113 label without distortion: 400 by 400 becomes 113 by
  // 113. After a failed read this line is not reached and the former preview stays.
  LogoImage->setPixmap(QPixmap::fromImage(image).scaled(LogoImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return true;
}

void TStatementComF::FormShow() {
  const platform::Registry reg;
  const bool physical = reg.ReadInteger(kSection, "MyAdd", 0) != 0;
  (physical ? PhysicalRadio : PostalRadio)->setChecked(true);
  HEdit->setText(QString::number(reg.ReadInteger(kSection, "PicHeight", 113)));
  WEdit->setText(QString::number(reg.ReadInteger(kSection, "PicWidth", 169)));
  TelBox->setChecked(reg.ReadBool(kSection, "Tel", true));
  FaxBox->setChecked(reg.ReadBool(kSection, "Fax", true));
  CellBox->setChecked(reg.ReadBool(kSection, "Cell", false));
  SalesRepBox->setChecked(reg.ReadBool(kSection, "ShowSalesRep", true));
  TenderAmountBox->setChecked(reg.ReadBool(kSection, "TenderAmount", true));
  LogoBox->setChecked(reg.ReadBool(kSection, "ShowLogo", false));
  PicDlgFileName = reg.ReadString(kSection, "LogoLoc", QString());
  // An empty name means no logo was chosen and is no error. A file that fails to load only brings
  // the message; its name stays in PicDlgFileName and goes back to the registry on OK.
  if (!PicDlgFileName.isEmpty() && !ShowPicture(PicDlgFileName))
    platform::MessageDlg("Logo could not be loaded", platform::MsgType::Error, platform::mbOK);

  int kind = reg.ReadInteger(kSection, "Memo", footers::fkStatement);
  if (kind < 0 || kind >= CommentItems.size()) kind = footers::fkStatement;
  SetCommentIndex(kind);
  CommentGroupClick();
}

void TStatementComF::CommentGroupClick() {
  BitBtn3Click();
  Idg = CommentIndex();
  SetLabel();
}

void TStatementComF::BitBtn3Click() {
  CommentFN = footers::FooterPath(ProgramFolder(), CommentIndex());
  // Recorded before the read, together with the Ansi default, so a kind without a file yet starts
  // with an empty memo whose first save creates the file as Ansi.
  fLoadedFrom = CommentFN;
  fEncoding = platform::TextEncoding::Ansi;
  // What was typed for the kind before and not saved is dropped.
  try {
    const std::optional<footers::RFooterFile> file = footers::ReadFooterFile(CommentFN);
    LoadMemo(file ? file->Lines : QStringList());
    if (file) fEncoding = file->Encoding;
  } catch (const platform::Exception& e) {
    LoadMemo({});
    platform::ShowMessage(e.Message());
  }
}

void TStatementComF::CommentMemoChange() {
  if (fLoading) return;
  // The kind is taken at the moment of the edit, so Save writes the footer the text was typed for.
  Idg = CommentIndex();
  ModFlag = true;
}

// Returns true also when there is nothing to write or the user answers No. Only a failed read or
// write of the file gives false, and OK and Cancel then leave the dialog open.
bool TStatementComF::Save() {
  if (CommentMemo->toPlainText().isEmpty()) {
    platform::MessageDlg("Nothing to save!", platform::MsgType::Information, platform::mbOK);
    return true;
  }
  const auto& kinds = footers::FooterKinds();
  const int kind = Idg >= 0 && Idg < int(kinds.size()) ? Idg : footers::fkStatement;
  CommentFN = footers::FooterPath(ProgramFolder(), kind);
  Idg = CommentIndex();
  // Cleared before the question, so an edit refused with No is not asked about again when the
  // dialog closes; the catch below sets it again.
  ModFlag = false;
  if (platform::MessageDlg(QString::fromLatin1(kinds[size_t(kind)].Question), platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return true;
  platform::TextEncoding encoding = fEncoding;
  try {
    if (CommentFN != fLoadedFrom) {
      // The memo came from another file: this one keeps its own encoding.
      const std::optional<footers::RFooterFile> existing = footers::ReadFooterFile(CommentFN);
      // A file that is not there yet is created as Ansi. An exception from this read lands in the
      // same catch, before anything was written.
      encoding = existing ? existing->Encoding : platform::TextEncoding::Ansi;
    }
    // toPlainText separates lines with a single line feed, so each feed starts a new entry; a line
    // break at the end of the memo gives an empty last line.
    footers::WriteFooterFile(CommentFN, CommentMemo->toPlainText().split('\n'), encoding);
  } catch (const platform::Exception& e) {
    // The memo keeps its text, to be saved again.
    ModFlag = true;
    platform::MessageDlg("The comment could not be saved: " + e.Message(), platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // Renewed only after a successful write, so the next save of the same kind takes the remembered
  // encoding instead of reading the file again.
  fLoadedFrom = CommentFN;
  fEncoding = encoding;
  return true;
}

void TStatementComF::BitBtn4Click() { Save(); }

void TStatementComF::Button1Click() {
  if (platform::MessageDlg("Clear " + CommentLabel->text() + "?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  CommentMemo->clear();
  ModFlag = true;
}

void TStatementComF::Button2Click() {
  QString file;
  try {
    const QString folder = PicDlgFileName.isEmpty() ? QString() : QFileInfo(PicDlgFileName).absolutePath();
    file = platform::Dialogs::Instance().OpenFileName("Invoice logo", folder,
                                                      "Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)");
  } catch (const std::exception&) {
    platform::ShowMessage("The image is not in the correct format");
    return;
  }
  if (file.isEmpty()) return;
  PicDlgFileName = file;
  if (!ShowPicture(file))
    platform::MessageDlg("Unable to load the image. Please ensure it is in the correct format.",
                         platform::MsgType::Error, platform::mbOK);
}

void TStatementComF::BitBtn1Click() {
  if (ModFlag) {
    Idg = CommentIndex();
    // Saving comes first: after a failed write no setting has been stored yet, and the user can
    // try again with the text still in the memo.
    if (!Save()) return;
  }
  // A blank size counts as 100, so the check below does not refuse it.
  for (QLineEdit* e : {WEdit, HEdit})
    if (e->text().trimmed().isEmpty()) e->setText("100");
  // A size that is no whole number is refused before anything is written, so no setting is half stored.
  bool heightOk = false, widthOk = false;
  const int height = HEdit->text().trimmed().toInt(&heightOk);
  const int width = WEdit->text().trimmed().toInt(&widthOk);
  if (!heightOk || !widthOk) {
    const QString bad = (heightOk ? WEdit : HEdit)->text();
    platform::MessageDlg("'" + bad + "' is not a valid integer value", platform::MsgType::Error, platform::mbOK);
    return;
  }
  platform::Registry reg;
  reg.WriteInteger(kSection, "MyAdd", PhysicalRadio->isChecked() ? 1 : 0);
  reg.WriteBool(kSection, "Tel", TelBox->isChecked());
  reg.WriteBool(kSection, "Fax", FaxBox->isChecked());
  reg.WriteBool(kSection, "Cell", CellBox->isChecked());
  reg.WriteBool(kSection, "ShowSalesRep", SalesRepBox->isChecked());
  reg.WriteBool(kSection, "TenderAmount", TenderAmountBox->isChecked());
  reg.WriteInteger(kSection, "PicHeight", height);
  reg.WriteInteger(kSection, "PicWidth", width);
  reg.WriteBool(kSection, "ShowLogo", LogoBox->isChecked());
  reg.WriteString(kSection, "LogoLoc", PicDlgFileName);
  // The selected kind is remembered, so the next showing opens with its footer.
  reg.WriteInteger(kSection, "Memo", CommentIndex());
  SetModalResult(platform::mrOk);
}

// Cancel drops the settings but does not silently drop the footer: a changed memo still goes
// through Save and its question.
void TStatementComF::BitBtn2Click() {
  if (ModFlag) {
    Idg = CommentIndex();
    if (!Save()) return;
  }
  SetModalResult(platform::mrCancel);
}

namespace documents {

void ShowPrintOptions(QWidget* owner) {
  TStatementComF form(owner);
  form.ShowModal();
}

}  // namespace documents
