#pragma once
// "Print options": the footer text of each of the ten document kinds (one file each, see
// DocumentFooters.h), which company address and contact lines the letterhead prints, whether documents
// show the sales rep, the tendered amount and the logo, and the logo's file and size ("Statement" of the
// registry). Settings are read when it shows and written only on "&OK"; a footer file only after the user
// confirms its question. Made when opened and freed when it closes.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Form.h"
#include "platform/TextFile.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TStatementComF : public platform::Form {
  Q_OBJECT
public:
  explicit TStatementComF(QWidget* owner = nullptr);

  bool ModFlag = false;  // the memo changed since it was loaded or saved
  QString CommentFN;     // the footer file the memo belongs to
  int Idg = 0;           // the kind whose footer the memo holds
  QString PicDlgFileName;  // the picture dialog's file: stored as "LogoLoc" on OK

  QGroupBox* CommentGroup;  // "Comments..."
  QList<QRadioButton*> CommentItems;
  QLabel* CommentLabel;  // "Enter comment " and the kind
  QPlainTextEdit* CommentMemo;
  QPushButton* BitBtn4;  // "&Save"
  QPushButton* Button1;  // "Clea&r"
  QGroupBox* myDetails;  // "Your details"
  QRadioButton *PostalRadio, *PhysicalRadio;
  QCheckBox *TelBox, *FaxBox, *CellBox, *SalesRepBox, *TenderAmountBox, *LogoBox;
  QGroupBox* LogoGroup;  // "Invoice logo"
  QLabel* LogoImage;
  QLineEdit* HEdit;      // "Height"
  QLineEdit* WEdit;      // "Width"
  QPushButton* Button2;  // "&Add logo..."
  QPushButton* BitBtn1;  // "&OK"
  QPushButton* BitBtn2;  // "&Cancel"

  // The kind selected in "Comments..." (0 to 9).
  int CommentIndex() const;
  void SetCommentIndex(int index);

  void CommentGroupClick();
  void CommentMemoChange();
  void BitBtn3Click();  // loads the footer of the selected kind
  void BitBtn4Click();  // "&Save"
  void Button1Click();  // "Clea&r"
  void Button2Click();  // "&Add logo..."
  void BitBtn1Click();  // "&OK"
  void BitBtn2Click();  // "&Cancel"

protected:
  void FormShow() override;

private:
  // The memo's text set from a file or emptied, without counting as an edit.
  void LoadMemo(const QStringList& lines);
  bool ShowPicture(const QString& file);
  // Asks and writes the footer of kind Idg; false when the file could not be written (the reason shown).
  bool Save();
  void SetLabel();
  platform::TextEncoding fEncoding = platform::TextEncoding::Ansi;  // of the file the memo came from
  QString fLoadedFrom;
  bool fLoading = false;
};

namespace documents {
// Opens "Print options" modally; nothing is set on it or read back.
void ShowPrintOptions(QWidget* owner = nullptr);
}  // namespace documents
