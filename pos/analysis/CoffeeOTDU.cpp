/*
 * Lets the user pick the product of the day and stores it in the marked recipe lines and in the
 * registry. Showing the form reads the present product and the history, Select notes a pick in
 * memory, and OK writes it. The recipe change and the registry values belong together: both are
 * written in one write unit, and the old registry values are put back if the unit fails after they
 * were stored. The main form's id follows only when the unit has succeeded.
 */
#include "pos/analysis/CoffeeOTDU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

// BitBtn1Click spells out the same section, value names and placeholder itself, so a change here
// must be made there too.
constexpr const char* kSection = "COTD";
constexpr const char* kNone = "N\\A";

QString HistoryName(int i) { return QString("COTDP%1").arg(i); }

}  // namespace

std::optional<int> MarkedRecipeProduct(const QSqlDatabase& db) {
  // When several lines are marked, the one with the lowest LINKID decides.
  QSqlQuery q = ExecSql(db, "select first 1 PRODUCTLINK from MAKE where USEPRODUCTOTD = 'yes' order by LINKID");
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

QString ProductNameOf(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {pProductID});
  return q.next() ? q.value(0).toString() : QString();
}

QStringList ProductOfTheDayHistory() {
  const platform::Registry reg;
  QStringList lines;
  for (int i = 1; i <= 6; ++i) lines << reg.ReadString(kSection, HistoryName(i), kNone);
  return lines;
}

}  // namespace analysis

namespace {

// Starts the main transaction before handing out the connection, so that the form's reads run
// inside it; without a data module it throws, which FormShow catches.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Products sold by weight or measure.
std::shared_ptr<TLookupSource> CandidatesSource() {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select P.PRODUCTID, P.PRODUCTNAME from PRODUCT P", "P.PRODUCTNAME", "P.PRODUCTID", "P.SELPERKILOGRAM = 'yes'",
      {}, false});
}

}  // namespace

TCoffeeOTDForm::TCoffeeOTDForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("CoffeeOTDForm");
  setWindowTitle("Product of the Day");
  SetPosition(poScreenCenter);
  auto* grid = new QGridLayout(this);
  COTDBox = new TDBLookupBox(this);
  Button1 = new QPushButton("&Select", this);
  grid->addWidget(new QLabel("Select the product of the day", this), 0, 0, 1, 2);
  grid->addWidget(COTDBox, 1, 0);
  grid->addWidget(Button1, 1, 1);
  NowLabel = new QLabel(this);
  NowLabel->setStyleSheet("font-weight: bold;");
  grid->addWidget(new QLabel("Product of the day (now):", this), 2, 0, 1, 2);
  grid->addWidget(NowLabel, 3, 0, 1, 2);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  grid->addWidget(new QLabel("Previous Products of the day:", this), 4, 0, 1, 2);
  grid->addWidget(Memo1, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton("&OK", this);
  BitBtn2 = new QPushButton("&Cancel", this);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 6, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  SetCancelButton(BitBtn2);
  resize(420, 360);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });
  // Needed for eventFilter to see the keys typed in the look-up box.
  COTDBox->installEventFilter(this);
}

void TCoffeeOTDForm::FormShow() {
  // Forgets a pick from an earlier showing, so that OK without a new Select writes nothing.
  setFlag = false;
  fPicked = 0;
  if (dmDBConnection) COTDBox->SetSource(CandidatesSource());
  Memo1->setPlainText(analysis::ProductOfTheDayHistory().join('\n'));
  QString now;
  // A failed read is reported but does not keep the form from opening; the label then shows N/A.
  try {
    const QSqlDatabase db = StoreDb();
    // The marked recipe line takes precedence over the main form's id, which is brought into line
    // with it if the product still exists. With no line marked, the main form's id supplies the
    // name.
    if (const std::optional<int> marked = analysis::MarkedRecipeProduct(db)) {
      now = analysis::ProductNameOf(db, *marked);
      if (!now.isEmpty() && MainForm) MainForm->COTDPID = *marked;
    } else if (MainForm) {
      now = analysis::ProductNameOf(db, MainForm->COTDPID);
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  NowLabel->setText(now.isEmpty() ? QStringLiteral("N/A") : now);
  COTDBox->setFocus();
}

bool TCoffeeOTDForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == COTDBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter moves on to the Select button, and returning true keeps the key from the box itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Button1->setFocus();
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TCoffeeOTDForm::Button1Click() {
  if (COTDBox->Text().isEmpty()) return;
  // Has to come before the label is overwritten, because this text becomes the newest history
  // entry. Nothing is stored until OK.
  preAns = NowLabel->text();
  NowLabel->setText(COTDBox->Text());
  fPicked = COTDBox->KeyInt(0);
  setFlag = true;
  BitBtn1->setFocus();
}

void TCoffeeOTDForm::BitBtn1Click() {
  if (!setFlag) {
    SetModalResult(platform::mrOk);
    close();
    return;
  }
  // The memo still holds the history as read when the form was shown, one entry per line.
  const QStringList memo = Memo1->toPlainText().split('\n');
  QList<platform::IniValue> values{{"COTD", "COTDP1", preAns}};
  for (int i = 2; i <= 6; ++i) values.append({"COTD", QString("COTDP%1").arg(i), memo.value(i - 2, "N\\A")});
  values.append({"COTD", "COTDPID", QString::number(fPicked)});
  platform::Registry reg;
  // The present values are read before the unit starts, since afterwards they would be
  // overwritten. A value that does not exist yet is noted as its default.
  QList<platform::IniValue> before;
  for (const platform::IniValue& v : values)
    before.append({v.Section, v.Name, reg.ReadString(v.Section, v.Name, v.Name == "COTDPID" ? "0" : "N\\A")});
  bool stored = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Reset at the start of the work, so that the flag speaks for this run alone.
      stored = false;
      // A product deleted since the list was read would leave the marked recipe lines pointing at nothing.
      if (analysis::ProductNameOf(db, fPicked).isEmpty()) throw platform::Exception("Product was not found!");
      // Changes every marked line, not just the one MarkedRecipeProduct reads. With none marked no
      // row changes, and the pick lives on in COTDPID.
      ExecSql(db, "update MAKE set PRODUCTLINK = ? where USEPRODUCTOTD = 'yes'", {fPicked});
      // Last, so that a registry that cannot be written undoes the recipe change with the unit.
      reg.WriteStrings(values);
      // Reached only after the registry took the values, so an error with this flag set came
      // later, such as from the commit, and the registry has to be put back.
      stored = true;
    });
  } catch (const std::exception& e) {
    // The recipes were not changed: the history goes back to what it was.
    if (stored) {
      // An error while putting the values back is swallowed, so that the user still gets the
      // message about the first one.
      try {
        reg.WriteStrings(before);
      } catch (const std::exception&) {
      }
    }
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A lost connection gets its own message in place of the error's text; DropIfLost is asked
    // first, and LinkLost only if it says no.
    const bool lost = dmDBConnection && (dmDBConnection->QueltoDBConnection.DropIfLost() ||
                                         dmDBConnection->QueltoDBConnection.LinkLost());
    platform::MessageDlg("The product of the day was not set.\n" +
                             (lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString(e.what())) +
                             "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Done after the unit, so that a failed write leaves the running program on the old product.
  if (MainForm) {
    preCOTDPID = MainForm->COTDPID;
    MainForm->COTDPID = fPicked;
  }
  SetModalResult(platform::mrOk);
  close();
}
