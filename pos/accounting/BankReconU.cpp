/*
 * Shows a month's reconciliation on screen, takes changes to it through input dialogs, and prints
 * it. One table of figures drives the form's edits, the refresh and the report, each reaching the
 * figure in the TBankRecon through a member pointer. Loads and changes alike go through Work,
 * which runs them as a write to the books, puts the figures back on failure and redraws. The lock
 * date has to be read before a month is loaded, because loading stores the month when it is open.
 */
#include "pos/accounting/BankReconU.h"

#include <QtCore/QLocale>
#include <span>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/journalsU.h"
#include "pos/core/MainUnit.h"

using platform::Currency;

namespace {

// The thirteen figures of a month: their captions on the screen and on the report, the memo and edit they
// go into (the edit is named after the memo), and which figure of the month they show.
struct RFigureLine {
  const char* screen;
  const char* report;
  // Names the report memo, and with "Edit" added the screen's edit. Names must differ across both
  // halves, since Fill finds a memo by name alone.
  const char* name;
  Currency accounting::TBankRecon::*figure;
  QLineEdit* TBankForm::*edit;
};
using accounting::TBankRecon;
// The order here is the order of the rows on the screen and on the report.
const RFigureLine kCashBookLines[] = {
    {"Opening Balance", "Opening Balance", "OpenC", &TBankRecon::OpenC, &TBankForm::OpenCEdit},
    {"CR (credit/income)", "CR (credit/income)", "CRC", &TBankRecon::CRC, &TBankForm::CRCEdit},
    {"DT (debit/expense)", "DT (debit/expense)", "DTC", &TBankRecon::DTC, &TBankForm::DTCEdit},
    {"Closing Balance", "Closing Balance", "BC", &TBankRecon::BC, &TBankForm::BCEdit},
    {"less : O/S Dep", "less : O/S Dep", "OSDC", &TBankRecon::OSDC, &TBankForm::OSDCEdit},
    {"plus : O/S Dep", "plus : O/S Dep", "OSCC", &TBankRecon::OSCC, &TBankForm::OSCCEdit},
    {"Closing Balance\nas per Bank Statement", "Closing Balance\nas per Bank Statement", "CloseC", &TBankRecon::CloseC,
     &TBankForm::CloseCEdit},
};
const RFigureLine kPettyLines[] = {
    {"Opening Balance", "Opening Balance", "POpenB", &TBankRecon::POpenB, &TBankForm::POpenBEdit},
    {"CR (credit/income)", "CR (credit/income)", "PCR", &TBankRecon::PCR, &TBankForm::PCREdit},
    {"DT (debit/expense)", "DT (debit/expense)", "PDT", &TBankRecon::PDT, &TBankForm::PDTEdit},
    {"Closing Balance", "Closing Balance", "PCB", &TBankRecon::PCB, &TBankForm::PCBEdit},
    {"Add to opening", "Added to opening balance", "Up", &TBankRecon::UpEdit, &TBankForm::UpEdit},
    {"Subtract from opening", "Subtracted from opening balance", "Down", &TBankRecon::DownEdit, &TBankForm::DownEdit},
};

// The two halves: their captions on the screen and on the report, and their figures.
struct RHalf {
  const char* screen;
  const char* report;
  // A view of the tables above, which it does not own; they are static and so outlive it.
  std::span<const RFigureLine> lines;
};
const RHalf kHalves[] = {{"Cash Book", "CASH BOOK", kCashBookLines}, {"Petty Cash", "PETTY CASH", kPettyLines}};

}  // namespace

// ---- the report ----

TBankReport::TBankReport() {
  Report.name = QStringLiteral("BankReport");
  Report.jobTitle = QStringLiteral("Reconciliation");
  platform::ReportBand& header = Report.AddBand("PageHeader", platform::ReportBandType::PageHeader, 28);
  header.AddMemo("CompLabel", 0, 0, 190, 8).font.bold = true;
  header.AddMemo("HeadLabel", 0, 9, 130, 7);
  header.AddMemo("PrintDate", 130, 9, 60, 7).hAlign = platform::ReportHAlign::Right;
  header.AddLine("HeaderLine", 0, 20, 190, 20);
  // The lines must fit the band's 150. The cash book takes 10 for its caption, six lines of 7, one
  // of 13 and a gap of 6, which is 71; petty cash takes 10, six lines of 7 and 6, which is 58;
  // together 129.
  platform::ReportBand& title = Report.AddBand("Title", platform::ReportBandType::ReportTitle, 150);
  double top = 0;
  for (const RHalf& half : kHalves) {
    title.AddMemo(QString(half.report) + "Caption", 0, top, 100, 8, half.report).font.bold = true;
    top += 10;
    for (const RFigureLine& l : half.lines) {
      // A caption with a line break gets a taller memo and a step of 13 instead of 7, so the next
      // line does not run into it.
      const bool two = QString(l.report).contains('\n');
      title.AddMemo(QString(l.name) + "Caption", 10, top, 100, two ? 12 : 6, l.report);
      title.AddMemo(l.name, 120, top, 50, 6).hAlign = platform::ReportHAlign::Right;
      top += two ? 13 : 7;
    }
    top += 6;
  }
  platform::ReportBand& summary = Report.AddBand("Summary", platform::ReportBandType::Summary, 30);
  summary.AddMemo("Notes", 0, 4, 190, 6, "notes...");
}

// Looks up by name the memos that the constructor added, so a memo renamed there must be renamed
// here. The figures are taken as they stand in pRecon; nothing is worked out again.
void TBankReport::Fill(const QString& pCompany, const QString& pMonth, int pYear,
                       const accounting::TBankRecon& pRecon, const QDateTime& pPrinted) {
  Report.Object("CompLabel").text = pCompany;
  Report.Object("HeadLabel").text = "Reconciliation for " + pMonth + "  " + QString::number(pYear);
  Report.Object("PrintDate").text = QLocale().toString(pPrinted, QLocale::ShortFormat);
  for (const RHalf& half : kHalves)
    for (const RFigureLine& l : half.lines) Report.Object(l.name).text = (pRecon.*l.figure).Format(2);
}

// ---- the screen ----

QLineEdit* TBankForm::Figure(QWidget* pParent, const char* pName) {
  auto* e = new QLineEdit(pParent);
  e->setObjectName(pName);
  // Figures are never typed straight into the edits; changes go through the dialogs, which check
  // the lock and the amount first.
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setMinimumWidth(130);
  return e;
}

TBankForm::TBankForm(QWidget* owner) : Form(owner, Qt::Dialog), ShowMonth(platform::Clock::Date()) {
  setObjectName("BankForm");
  setWindowTitle("Reconciliation...");
  SetPosition(poScreenCenter);
  resize(760, 420);
  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  const auto action = [this](QMenu* menu, const QString& caption, const char* name, void (TBankForm::*run)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (run) connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  Printpreview1 = action(file, "Print preview", "Printpreview1", nullptr);
  Print1 = action(file, "Print", "Print1", nullptr);
  file->addSeparator();
  Close1 = action(file, "Close", "Close1", &TBankForm::Close1Click);
  QMenu* edit = MainMenu->addMenu("Edit");
  Openingbankbalance1 = action(edit, "Bank opening balance", "Openingbankbalance1", &TBankForm::Openingbankbalance1Click);
  Openingpettycashbalance1 = action(edit, "Set petty opening balance for date", "Openingpettycashbalance1",
                                    &TBankForm::Openingpettycashbalance1Click);
  Adjustpettycashdown1 =
      action(edit, "Add to opening balance", "Adjustpettycashdown1", &TBankForm::Adjustpettycashdown1Click);
  Adjustpettycashdown2 =
      action(edit, "Subtract from opening balance", "Adjustpettycashdown2", &TBankForm::Adjustpettycashdown2Click);
  QMenu* view = MainMenu->addMenu("View");
  Refresh1 = action(view, "Refresh", "Refresh1", &TBankForm::Refresh1Click);

  auto* top = new QHBoxLayout;
  const auto tool = [this, top](const char* name, const QString& caption, const QString& hint, void (TBankForm::*run)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setMinimumSize(90, 32);
    connect(b, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
    top->addWidget(b);
    return b;
  };
  TBProp = tool("TBProp", "Preview", "Print Preview", &TBankForm::TBPropClick);
  TBSymbol = tool("TBSymbol", "Print", "Print", &TBankForm::TBSymbolClick);
  ToolButton1 = tool("ToolButton1", "Lock month", "Lock month for editing", &TBankForm::ToolButton1Click);
  top->addStretch(1);
  MonthComboBox = new QComboBox(this);
  MonthComboBox->setObjectName("MonthComboBox");
  // Month names come from the C locale, so they are English whatever the user's settings. Item 0
  // is January, hence the 1 added or taken off wherever the index is used.
  for (int m = 1; m <= 12; ++m) MonthComboBox->addItem(QLocale::c().monthName(m));
  YearEdit = new QSpinBox(this);
  YearEdit->setObjectName("YearEdit");
  YearEdit->setRange(2000, 3000);
  top->addWidget(MonthComboBox);
  top->addWidget(YearEdit);
  root->addLayout(top);

  auto* halves = new QHBoxLayout;
  for (const RHalf& half : kHalves) {
    auto* box = new QGroupBox(half.screen, this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const RFigureLine& l : half.lines) {
      QLineEdit* edit = Figure(box, (QString(l.name) + "Edit").toLatin1().constData());
      // Puts the new edit into the form's own member named by the table. The event filters below
      // use two of these members, so this loop must run first.
      this->*l.edit = edit;
      grid->addWidget(new QLabel(l.screen, box), r, 0);
      grid->addWidget(edit, r++, 1);
    }
    grid->setRowStretch(r, 1);
    halves->addWidget(box);
  }
  root->addLayout(halves, 1);
  for (QLineEdit* e : {OSDCEdit, OSCCEdit}) {
    e->setToolTip("Click or press Enter to change");
    e->installEventFilter(this);
  }
  InfoPanel = new QLabel(this);
  InfoPanel->setObjectName("InfoPanel");
  root->addWidget(InfoPanel);

  // Connected last, because adding the first month and setting the year's range already change the
  // current values, which would set off the handlers before the form is ready.
  connect(MonthComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { MonthComboBoxChange(); });
  connect(YearEdit, qOverload<int>(&QSpinBox::valueChanged), this, [this] { YearEditChange(); });
}

void TBankForm::FormShow() {
  {
    // Both boxes are set with their signals held back. Otherwise the first change would call its
    // handler while month and year do not belong together yet; the one load follows below.
    const QSignalBlocker month(MonthComboBox), year(YearEdit);
    MonthComboBox->setCurrentIndex(ShowMonth.month() - 1);
    YearEdit->setValue(ShowMonth.year());
  }
  // Must come before the load: the lock date decides whether Set_Details may store the month's
  // rows.
  ShowLockLine();
  Set_Details();
}

void TBankForm::keyPressEvent(QKeyEvent* pEvent) {
  if (pEvent->key() == Qt::Key_Escape) {
    close();
    return;
  }
  Form::keyPressEvent(pEvent);
}

bool TBankForm::eventFilter(QObject* pWatched, QEvent* pEvent) {
  const bool click = pEvent->type() == QEvent::MouseButtonRelease;
  // The event type is tested before the casts, as only a key event may be read as one.
  const bool enter = pEvent->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Enter);
  if (click || enter) {
    if (pWatched == OSDCEdit) OSDCEditClick();
    else if (pWatched == OSCCEdit) OSCCEditClick();
    // Enter is swallowed once the dialog has been handled, so it does not travel on to the form. A
    // mouse release is passed on, letting the edit finish its own click handling.
    if (pWatched == OSDCEdit || pWatched == OSCCEdit) return enter;
  }
  return Form::eventFilter(pWatched, pEvent);
}

void TBankForm::ShowLockLine() {
  accounting::TryBooks("The lock date could not be read.", [this] {
    if (!MainForm) return;
    // The date is kept in Recon, where MonthOpen reads it; the copies that Work takes and restores
    // carry it along.
    Recon.LockDate = MainForm->Get_LockDate();
    InfoPanel->setText(accounting::LockLine(Recon.LockDate));
  });
}

void TBankForm::ShowFigures() {
  for (const RHalf& half : kHalves)
    for (const RFigureLine& l : half.lines) (this->*l.edit)->setText((Recon.*l.figure).Format(2));
}

// Runs pWork on the books and returns whether it was written. On failure the figures return to
// what they were on entry to Work, so a caller that changed Recon beforehand must keep its own
// earlier copy and restore it.
bool TBankForm::Work(const QString& pFailed, const std::function<void(const QSqlDatabase& db)>& pWork) {
  // A unit run again after another till's change starts from the figures it had.
  const accounting::TBankRecon start = Recon;
  const bool done = accounting::WriteBooks(pFailed, [&](const QSqlDatabase& db) {
    Recon = start;
    pWork(db);
  });
  if (!done) Recon = start;
  ShowFigures();
  return done;
}

void TBankForm::Set_Details() {
  // Passes through Work although it is a load, since showing an open month also stores its carried
  // openings.
  const int month = MonthComboBox->currentIndex() + 1, year = YearEdit->value();
  Work("The reconciliation could not be loaded.", [&](const QSqlDatabase& db) { Recon.Set_Details(db, month, year); });
}

bool TBankForm::EditAllowed() {
  // The first day of the month must be after the lock date: a lock on 15 April closes all of April
  // and leaves May open.
  if (Recon.MonthOpen()) return true;
  platform::ShowMessage("The month has been closed off. Editing is not allowed");
  return false;
}

// Asks for one figure and saves the month with it. Cancelling or leaving the text blank changes
// nothing; text that is not an amount is refused with a message.
void TBankForm::change_Details(TAmount pWhich, const QString& pDefault) {
  if (!EditAllowed()) return;
  QString text = pDefault;
  if (!platform::Dialogs::Instance().InputQuery("New Amount", "Enter new amount", text) || text.trimmed().isEmpty())
    return;
  const std::optional<Currency> amount = accounting::ReadMoney(text);
  if (!amount) {
    platform::ShowMessage("Only enter currency values");
    return;
  }
  const Currency cents = amount->Rounded(2);
  // Copied before the new amount goes in, because Work would restore the figures with that amount
  // already set.
  const accounting::TBankRecon before = Recon;
  switch (pWhich) {
    case TAmount::BankOpening: Recon.OpenC = cents; break;
    case TAmount::OutstandingDeposits: Recon.OSDC = cents; break;
    case TAmount::OutstandingPayments: Recon.OSCC = cents; break;
    case TAmount::PettyOpening: Recon.POpenB = cents; break;  // the opening shown, adjustments included
  }
  // The closings are worked out again from the fields without rereading the cash book. A petty
  // opening typed as 220 with up 30 and down 10 is stored as 200.
  if (!Work("The reconciliation was not saved.", [&](const QSqlDatabase& db) { Recon.Get_newTotals(db); })) {
    Recon = before;
    ShowFigures();
  }
}

// The dialog starts at 0.00 rather than at the present figure, and the amount entered replaces
// that figure instead of adding to it. Deposits here lower the statement closing, payments raise
// it.
void TBankForm::OSDCEditClick() { change_Details(TAmount::OutstandingDeposits, QStringLiteral("0.00")); }
void TBankForm::OSCCEditClick() { change_Details(TAmount::OutstandingPayments, QStringLiteral("0.00")); }
// Offers the company's own balance as the default. An opening entered here holds after a reload
// only if the month before has no figures; otherwise that month's closing takes its place.
void TBankForm::Openingbankbalance1Click() {
  change_Details(TAmount::BankOpening, MainForm ? MainForm->Get_CompInfo("BankBalance") : QString());
}
void TBankForm::Openingpettycashbalance1Click() {
  change_Details(TAmount::PettyOpening, MainForm ? MainForm->Get_CompInfo("PettyCash") : QString());
}
// This one adds to the petty opening and the next subtracts from it, whatever the names suggest.
void TBankForm::Adjustpettycashdown1Click() { Adjust(true); }
void TBankForm::Adjustpettycashdown2Click() { Adjust(false); }

void TBankForm::Adjust(bool pUp) {
  if (!EditAllowed()) return;
  // Starts from the adjustment in force, since the amount entered replaces it; entering 0 takes
  // the adjustment away.
  QString text = (pUp ? Recon.UpEdit : Recon.DownEdit).Format(2);
  if (!platform::Dialogs::Instance().InputQuery(pUp ? "Add to petty cash..." : "Subtract from petty cash...",
                                                "Enter amount", text) ||
      text.trimmed().isEmpty())
    return;
  const std::optional<Currency> amount = accounting::ReadMoney(text);
  if (!amount) {
    platform::ShowMessage("Only enter currency values");
    return;
  }
  // The direction comes from pUp, so a negative amount would turn an addition into a subtraction.
  if (*amount < Currency()) {
    platform::ShowMessage("Only enter positive currency values");
    return;
  }
  const accounting::TBankRecon before = Recon;
  Recon.SetAdjustment(pUp, *amount);
  const int month = Recon.Month, year = Recon.Year;
  if (!Work("The reconciliation was not saved.", [&](const QSqlDatabase& db) {
        // The new adjustment has to be stored first, because Set_Details reads the adjustments
        // back from the stored row; the other way round it would be lost. The reload then builds
        // the opening afresh from the month before.
        Recon.Get_newTotals(db);
        Recon.Set_Details(db, month, year);
      })) {
    Recon = before;
    ShowFigures();
  }
}

void TBankForm::ToolButton1Click() {
  if (MainForm) MainForm->Set_Lock_Date();
  // Reads the date again so the next edit is checked against the new lock; the figures on show are
  // not reloaded.
  ShowLockLine();
}

void TBankForm::Print_report(bool pPrint) {
  if (!MainForm) return;
  try {
    TBankReport report;
    report.Fill(MainForm->Get_CompInfo("Company"), MonthComboBox->currentText(), YearEdit->value(), Recon,
                platform::Clock::Now());
    const platform::PreparedReport prepared = report.Report.Prepare();
    // A preview needs no printer, so it returns before the printer is looked up.
    if (!pPrint) {
      prepared.ShowPreview();
      return;
    }
    int index = -1;
    QString printer;
    // The index must lie within the main window's printer list before it is used; the starting -1
    // counts as no printer.
    if (!MainForm->GetPrinterIndex(index, "inv_p", printer) || index < 0 || index >= MainForm->ListBox1.size()) {
      platform::ShowMessage("Use program options to setup printers");
      return;
    }
    prepared.Print(MainForm->ListBox1[index]);
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The reconciliation could not be printed.\n" + e.Message(), platform::MsgType::Error,
                         platform::mbOK);
  }
}
