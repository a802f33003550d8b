/*
 * Shows the products that have several suppliers and saves the list as text.
 * ListMultiSupplierProducts puts the window into its waiting state and hands the query to
 * entry::ReadOffThread; Finished takes that state back and shows either the lines or the error.
 * The two sides share the result list and a row counter through shared pointers, and a timer turns
 * the counter into the progress text. Saving works from the lines on screen and does not read the
 * database again.
 */
#include "pos/stockservices/ProdLinkedU.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <atomic>
#include <memory>

#include "platform/Dialogs.h"
#include "pos/entry/ButtonPages.h"
#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/ProductRemoval.h"
#include "shared/FDConnection.h"

namespace {

const char* kNote = "Press \"View all now\" to list the products\nthat are linked to two or more suppliers.";
const char* kListed = "Listed below are all the products that are linked to two or more suppliers.";

}  // namespace

TProdAllLinkedForm::TProdAllLinkedForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("ProdAllLinkedForm");
  setWindowTitle("Products linked...");
  SetPosition(poOwnerFormCenter);
  resize(600, 560);
  auto* root = new QVBoxLayout(this);
  Label1 = new QLabel(kNote, this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  // Room for two lines is kept from the start, so the layout below does not jump when the two-line
  // note gives way to the short "Please wait...".
  Label1->setMinimumHeight(Label1->fontMetrics().lineSpacing() * 2 + 8);
  root->addWidget(Label1);

  auto* top = new QHBoxLayout;
  ViewButton = new QPushButton("View", this);
  ViewButton->setObjectName("ViewButton");
  ViewAllButton = new QPushButton("View all now", this);
  ViewAllButton->setObjectName("ViewAllButton");
  SaveButton = new QPushButton("Save to file", this);
  SaveButton->setObjectName("SaveButton");
  for (QPushButton* b : {ViewButton, ViewAllButton, SaveButton}) {
    b->setMinimumSize(120, 40);
    top->addWidget(b);
  }
  top->addStretch(1);
  root->addLayout(top);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setVisible(false);
  root->addWidget(ProgressBar1);

  ListBox1 = new QListView(this);
  ListBox1->setObjectName("ListBox1");
  // Lets the view measure one row and reuse its height, which keeps a long list quick to lay out.
  ListBox1->setUniformItemSizes(true);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->setModel(&Lines);
  root->addWidget(ListBox1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setMinimumSize(110, 40);
  bottom->addWidget(CloseButton);
  root->addLayout(bottom);
  SetCancelButton(CloseButton);

  // How far the reading has come, told while it runs.
  fTicker.setInterval(250);
  // The reading just stores a number in the atomic counter; the label is changed here, by the
  // window's own timer. While the counter is 0 the plain "Please wait..." stays.
  connect(&fTicker, &QTimer::timeout, this, [this] {
    if (fRowsRead && fRowsRead->load() > 0)
      Label1->setText(QString("Please wait... %1 rows read").arg(fRowsRead->load()));
  });
  connect(ViewButton, &QPushButton::clicked, this, [this] { ViewButtonClick(); });
  connect(ViewAllButton, &QPushButton::clicked, this, [this] { ListMultiSupplierProducts(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrClose);
    close();
  });
}

TProdAllLinkedForm::~TProdAllLinkedForm() {
  // Closed while reading: the reading ends on its own, the cursor comes back now.
  if (fChecking) QApplication::restoreOverrideCursor();
  // Lines is a member and is destroyed before the base class deletes the child widgets, so the
  // view lets go of its model first.
  ListBox1->setModel(nullptr);
}

void TProdAllLinkedForm::ViewButtonClick() {
  TLinkToForm form(this);
  form.ProductBox->SetKeyValue(-1);
  form.ShowModal();
}

void TProdAllLinkedForm::ListMultiSupplierProducts() {
  // The button is disabled during a reading, but this method is public. A second run would stack
  // another override cursor and replace the counter being shown.
  if (fChecking) return;
  if (platform::MessageDlg("Start checking now?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // Set after the question, so answering No leaves the window as it was. From here until Finished
  // the destructor knows that it has a cursor to restore.
  fChecking = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The old list goes before the reading starts, so after a failure the list is empty and does not
  // show an earlier result as if it were current.
  Lines.setStringList({});
  Label1->setText("Please wait...");
  ViewAllButton->setEnabled(false);
  SaveButton->setEnabled(false);
  // The length of the reading is not known before it ends: the bar runs until the list is there.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setVisible(true);

  // Both lambdas hold these pointers, not references to members, so the reading can go on filling
  // them after the window has closed.
  auto lines = std::make_shared<QStringList>();
  auto rows = std::make_shared<std::atomic<int>>(0);
  fRowsRead = rows;
  fTicker.start();
  entry::ReadOffThread(
      this,
      [lines, rows](const QSqlDatabase& db) {
        *lines = stock::MultiSupplierListing(db, [rows](int read) { rows->store(read); });
      },
      [this, lines](const QString& error) { Finished(*lines, error); });
}

void TProdAllLinkedForm::Finished(const QStringList& lines, const QString& error) {
  // The waiting state is undone before the error box opens, so the message appears with the normal
  // cursor. Clearing fChecking also keeps the destructor from restoring the cursor a second time.
  fChecking = false;
  fTicker.stop();
  fRowsRead.reset();
  ProgressBar1->setVisible(false);
  ViewAllButton->setEnabled(true);
  SaveButton->setEnabled(true);
  QApplication::restoreOverrideCursor();
  if (!error.isEmpty()) {
    Label1->setText(kNote);
    platform::MessageDlg("The products could not be listed.\n" + error + "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  } else {
    Lines.setStringList(lines);
    Label1->setText(kListed);
  }
  // Called last, after the list is filled or the error message has been dismissed, so the handler
  // finds the final state.
  if (OnListed) OnListed();
}

void TProdAllLinkedForm::SaveButtonClick() {
  const QStringList lines = Lines.stringList();
  if (lines.isEmpty()) {
    platform::ShowMessage("Nothing to save!");
    return;
  }
  QString file = platform::Dialogs::Instance().SaveFileName(
      "Save", QDir::homePath() + "/Products linked to 2 or more suppliers.Txt", "TXT (*.txt);;All (*.*)");
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += ".txt";
  // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
  // leaves an existing file as it was. commit also reports earlier write errors, which is why the
  // single writes are not checked.
  QSaveFile out(file);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Text);
  if (ok) {
    for (const QString& line : lines) out.write((line + "\n").toUtf8());
    ok = out.commit();
  }
  if (!ok)
    platform::MessageDlg("The list could not be saved to " + file + ".\n" + out.errorString(), platform::MsgType::Error,
                         platform::mbOK);
}
