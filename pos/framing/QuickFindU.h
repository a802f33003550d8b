#pragma once
// The framing workshop's finders: "Quick find..." lists the frame constructions of a period, filters them
// and opens, inspects or deletes one; "Goods Received find..." does the same for goods-received notes.
// Both load one period through bound parameters and filter the loaded rows on the client.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDBLookupBox;
class TFramesMainForm;
class TFrameGRForm;

namespace framing {

// The jobs of a period (their dates inclusive), with the client's company and contact and the job type;
// a job whose type is gone is not listed. With `phrase` only those whose art description holds it
// (letter case counts).
void LoadJobs(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, TClientDataSet& rows,
              const QString& phrase = QString());
// The goods-received notes of a period, with the client's company and contact.
void LoadNotes(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, TClientDataSet& rows);

// Deletes a job whole, inside the caller's unit: the audit copy of its row, mounts and components, then
// those rows and its product links.
void DeleteJobRows(const QSqlDatabase& db, int job);
// A column of a finder's grid; money columns (`decimals` 0 or more) right-aligned.
void AddColumn(TDBGrid* grid, const char* field, const char* title, int width, int decimals = -1);
// Deletes a goods-received note and its lines, inside the caller's unit.
void DeleteNoteRows(const QSqlDatabase& db, int note);

}  // namespace framing

class TQuickfindForm : public platform::Form {
  Q_OBJECT
public:
  // `jobForm`: "Open" loads the chosen job there; none: look-up only.
  explicit TQuickfindForm(QWidget* owner = nullptr, TFramesMainForm* jobForm = nullptr);

  QDateTime StartDate, EndDate;
  int CID = 0;
  bool Open_flag = true;

  QLineEdit *OrderEdit, *StartEdit, *EndEdit, *TotalEdit;
  QPushButton *OpenB, *PickDateB, *ViewAllB;
  QTabWidget* PageControl1;
  QLineEdit *DescEdit, *PhraseEdit, *ConNoteEdit, *GRNEdit;
  QPushButton *DescFindB, *PhraseFindB, *ClientFindB, *StaffFindB, *TypeFindB, *ConNoteFindB, *GRNFindB, *TopClientsB;
  TDBLookupBox *NameBox, *CompBox1, *StaffBox;
  QComboBox* TypeBox;
  QPlainTextEdit* DescMemo;  // "ART DESCRIPTION & ARTIST"
  TDBGrid* DBGrid1;
  TClientDataSet Jobs;

  void LoadList();
  void ViewAll();
  void PickDate();
  void Open();
  void DeleteJob();
  void ShowDoneBy();
  // A search over the loaded rows: `field` begins with `text` (an id: equals it); `none` is said when no
  // row is left.
  void Search(const QString& field, const QString& text, const QString& none);
  void PhraseSearch();
  void UpdateTotal();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowPeriod();
  TFramesMainForm* fJobForm;
};

class TGRNFindForm : public platform::Form {
  Q_OBJECT
public:
  // `noteForm`: "Open" loads the chosen note there; none: look-up only.
  explicit TGRNFindForm(QWidget* owner = nullptr, TFrameGRForm* noteForm = nullptr);

  QDateTime StartDate, EndDate;
  int CID = 0;
  bool Open_flag = false;

  QLineEdit *OrderEdit, *StartEdit, *EndEdit;
  QPushButton *OpenB, *PickDateB, *ViewAllB, *ClientFindB, *StaffFindB;
  TDBLookupBox *NameBox, *CompBox1, *StaffBox;
  TDBGrid* DBGrid1;
  TClientDataSet Notes;

  void LoadList();
  void PickDate();
  void Open();
  void DeleteNote();
  void Search(const QString& field, const QString& text, const QString& none);

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void ShowPeriod();
  TFrameGRForm* fNoteForm;
};
