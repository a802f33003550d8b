#pragma once
// "Goods Received Note": what a framing client hands in, one line per item with an optional amount, saved
// as a note and printed on A4 (two copies on one page if asked). Opened with QuoteFlag set it writes a
// quotation instead: the same header and lines, printed once and never stored.

#include <QtCore/QStringList>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolBar;
class TDBLookupBox;

namespace platform {
class PreparedReport;
}

class TFrameGRForm : public platform::Form {
  Q_OBJECT
public:
  explicit TFrameGRForm(QWidget* owner = nullptr);

  bool QuoteFlag = false;

  QMenuBar* MainMenu;
  QToolBar* ToolBar1;
  QAction *New1, *Open1, *Save1, *PrintPreview1, *Print1, *Exit1, *ADDnewClient1, *EDITClient1, *PrintOptions1,
      *AllClients1;
  QAction *NewTB, *FindTB, *SaveTB, *PreviewTB, *PrintTB, *AddClientTB, *CloseTB, *Separator1;
  QLabel *MainLabel, *GRNLabel, *DateLabel, *ReceiveLabel, *ToLabel;
  QLineEdit* GRNEdit;
  QDateEdit* Date1;
  TDBLookupBox *StaffBox, *NameBox, *CompBox1;
  QComboBox *ReceiveBox, *ToBox;
  QLineEdit *DescEdit, *AmountEdit, *TotalEdit;
  QTableWidget* GGrid;
  QPushButton *NewClientB, *AddB, *DeleteB, *ClearAllB, *PrintB, *CloseB;

  void Read_GRNote(int GRN_ID);
  void SetTotal();
  // True when the note was stored.
  bool SaveNote();
  // True when the caller may go on (no unsaved changes, No, or a save that went through).
  bool SavePrompt();
  void NewNote();
  void AddLine();
  void DeleteLine();
  void ClearAll();
  void QuickFind();
  void Print(bool pPreview);
  void AddNewClient();
  void EditClient();
  void AllClients();
  void PrintOptions();

  // The A4 note or quotation of what is on screen.
  platform::PreparedReport NoteReport(bool pTwoCopies) const;
  // Where a finished print-out goes; by default the preview or the printer.
  std::function<void(const platform::PreparedReport& report, bool print)> ReportOutput;

  int NoteNumber() const { return GRNID; }
  bool HasChanges() const { return Save_Flag; }

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildMenus();
  void ReloadClientLists();
  void ClearGrid();
  // The lines that are not empty: description and amount text as shown.
  QList<std::pair<QString, QString>> Lines() const;
  bool Save_Flag = false;
  int GRNID = 0;
  int CID = 0;
};

namespace framing {
// Amounts of the note: two decimals with "," grouping, and read back with the grouping ignored.
QString GroupedAmount(platform::Currency amount);
std::optional<platform::Currency> ReadAmount(const QString& text);
// The client block of a printed framing document: name, company and address lines of CLIENTDETAILS.
QStringList ClientBlock(int clientId);
// Opens the note, or the quotation, modally.
void ShowFrameGRForm(QWidget* owner, bool quote);
}  // namespace framing
