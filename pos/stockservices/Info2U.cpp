/*
 * Builds a dialog around a read-only, unwrapped text box and writes that text to a file the user
 * picks. The box is read only at the moment of saving, so whatever was put into it beforehand is
 * what lands in the file.
 */
#include "pos/stockservices/Info2U.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TInfo2Form::TInfo2Form(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("Info2Form");
  setWindowTitle("Info");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  root->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  SaveButton = new QPushButton("save to file", this);
  SaveButton->setObjectName("SaveButton");
  buttons->addWidget(SaveButton);
  root->addLayout(buttons);
  resize(560, 400);
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
}

bool TInfo2Form::SaveButtonClick() {
  QString name = platform::Dialogs::Instance().SaveFileName("Save", "Product update.TXT", "Text file (*.TXT)");
  if (name.isEmpty()) return false;
  // A name with an extension of its own is kept: "log" becomes "log.TXT", "log.csv" stays.
  if (QFileInfo(name).suffix().isEmpty()) name += ".TXT";
  QSaveFile file(name);
  QByteArray text;
  const QString memo = Memo1->toPlainText();
  // The closing line break is added just to a filled memo, so an empty one gives an empty file.
  if (!memo.isEmpty()) text = (memo + "\n").toUtf8();
  // QSaveFile replaces the target at commit, so a failed open or short write leaves an earlier
  // file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    platform::MessageDlg("The log was not saved to " + name + ".\n" + file.errorString(), platform::MsgType::Error,
                         platform::mbOK);
    return false;
  }
  return true;
}
