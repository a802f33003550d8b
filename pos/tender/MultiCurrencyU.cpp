/*
 * Shows an amount in several currencies, takes cash and card amounts in each, and stores them with
 * the sale. ActiveRates() fills the rows, RecalculateRows() works out the figures from the texts
 * alone, and Recalculate() puts them into the controls after each edit. A rate is the local value
 * of one unit of a currency, and a row with rate 0 counts for nothing. What closing saves depends
 * on the mode: gEdit the rates, gGiveChange the change, otherwise the tender. The caller sets the
 * mode, gTotal and gOpentableID before DoFormShow() runs.
 */
#include "pos/tender/MultiCurrencyU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/tender/TenderWrites.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

using platform::Currency;

namespace tender {

namespace {

// "0.00": two decimals, halves away from zero, from the four-decimal value.
QString Shown(double value) { return Currency::FromDouble(value).Format(2); }

// Reads typed text as exact money for saving, in the user's decimal sign. Text that can't be read
// gives nullopt, not zero, so the callers can refuse it.
std::optional<Currency> Amount(const QString& text, QChar decimal) {
  QString t = text.trimmed();
  if (decimal != QLatin1Char('.')) t.replace(decimal, QLatin1Char('.'));
  return Currency::Parse(t);
}

}  // namespace

// Works on texts alone, without controls or database. For a total of 370.00 and a rate of 18.5 the
// row's Due is 20.00. If 10.00 is tendered in it, Local is 185.00, and the Balance is 185.00 in
// the local currency and 10.00 in that row's own.
RCurrencyCalc RecalculateRows(const QString& total, const std::array<RCurrencyRow, kCurrencyRows>& rows,
                              QChar decimal) {
  RCurrencyCalc c;
  for (int i = 0; i < kCurrencyRows; ++i) c.Due[i] = c.TenderTotal[i] = c.Local[i] = c.Balance[i] = QStringLiteral("0.00");
  c.LocalBal = QStringLiteral("0.00");
  try {
    // Any text that is no number leaves every figure at nothing.
    const auto number = [decimal](const QString& text) {
      const std::optional<double> v = platform::Number(text, decimal);
      if (!v) throw std::invalid_argument("number");
      return *v;
    };
    const double t = number(total);
    std::array<double, kCurrencyRows> rate{};
    for (int i = 0; i < kCurrencyRows; ++i) {
      rate[i] = number(rows[i].Rate);
      // A zero rate marks an unused row. It is tested before each division, here and for the
      // balance.
      c.Due[i] = rate[i] != 0 ? Shown(RoundTo(t / rate[i], 4)) : QStringLiteral("0.00");
    }
    std::array<double, kCurrencyRows> cash{}, card{};
    for (int i = 0; i < kCurrencyRows; ++i) {
      cash[i] = number(rows[i].Cash);
      card[i] = number(rows[i].Card);
      c.TenderTotal[i] = Shown(cash[i] + card[i]);
    }
    // Sums of the amounts as shown, so that the total tendered is what the rows show and the tender gets
    // that total to the cent.
    Currency localSum, cashSum, cardSum;
    for (int i = 0; i < kCurrencyRows; ++i) {
      // Amounts typed in a row without a rate still show in its TenderTotal, but they have no
      // local value and so add nothing to the sums.
      if (rate[i] == 0) continue;
      c.Local[i] = Shown(c.TenderTotal[i].toDouble() * rate[i]);
      const Currency local = Currency::FromString(c.Local[i]);
      localSum += local;
      // The row's local value is split as typed: the cash part rounded, the card part the rest of it.
      const Currency cashPart = card[i] == 0   ? local
                                : cash[i] == 0 ? Currency()
                                               : Currency::FromString(Shown(cash[i] * rate[i]));
      cashSum += cashPart;
      cardSum += local - cashPart;
    }
    c.LocalBal = localSum.Format(2);
    // What is still open in local money, turned into each currency below. It goes negative when
    // more than the total was tendered.
    const double left = t - localSum.ToDouble();
    for (int i = 0; i < kCurrencyRows; ++i)
      if (rate[i] != 0) c.Balance[i] = Shown(RoundTo(left / rate[i], 4));
    // Assigned last, when nothing can throw any more, so an error leaves both at their defaults.
    c.CashTender = cashSum;
    c.CardTender = cardSum;
  } catch (const std::exception&) {
    // std::invalid_argument for a text, std::overflow_error for an amount no till holds.
    c.Error = true;
  }
  return c;
}

// Gives either no rows at all or exactly kCurrencyRows of them. Active currencies beyond that
// number are left out, the lowest EXR_ID coming first, and a rate that is null in the table
// becomes 0.0000, which makes the row count for nothing.
QList<RCurrencyRow> ActiveRates() {
  QList<RCurrencyRow> rows;
  QSqlQuery q = ExecSql(TenderDb(),
                        " select EXR_CURRENCY, EXR_RATE, EXR_SYMBOL, EXR_CODE From EXCHANGE_RATE "
                        " where EXR_ACTIVE = true  and EXR_CURRENCY <> 'TENDER'  order by EXR_ID asc ");
  while (q.next() && rows.size() < kCurrencyRows) {
    RCurrencyRow r;
    r.Name = q.value(0).toString();
    r.Rate = (q.value(1).isNull() ? Currency() : Currency::FromVariant(q.value(1))).Format(4);
    r.Symbol = q.value(2).toString();
    r.Code = q.value(3).toString();
    rows << r;
  }
  // Rows past the last rate are left blank: a repeated currency would count its amounts again.
  if (!rows.isEmpty())
    while (rows.size() < kCurrencyRows) rows << RCurrencyRow{QString(), QStringLiteral("0.0000"), {}, {}, {}, {}};
  return rows;
}

// Uses a form that is never shown as a calculator: DoFormShow() reads the rates and leaves each
// row's due amount in gExchangeTotal.
QList<RRate> ExchangeTotals(Currency total) {
  TfrmMultiCurrency form;
  // Without a sale number no saved amounts are read in, so only the rates and the total count.
  form.gOpentableID = 0;
  form.gTotal = total.ToDouble();
  form.gEdit = form.gGiveChange = false;
  form.DoFormShow();
  QList<RRate> shown;
  // Rows without a rate have a due amount of 0 and drop out here, and so does a due amount that
  // rounds to 0.00.
  for (const RRate& r : form.gExchangeTotal)
    if (r.TheAmount > 0) shown << r;
  return shown;
}

}  // namespace tender

using namespace tender;

TfrmMultiCurrency::TfrmMultiCurrency(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("frmMultiCurrency"));
  setWindowTitle(QStringLiteral("Multi Currency"));
  SetPosition(poOwnerFormCenter);
  auto* main = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  lbTotal = new QLabel(QStringLiteral("Invoice Total"), this);
  edtTranTotal = new QLineEdit(this);
  Label13 = new QLabel(QStringLiteral("Total Tendered"), this);
  edtLocal_Bal = new QLineEdit(this);
  edtLocal_Bal->setReadOnly(true);
  for (QLineEdit* e : {edtTranTotal, edtLocal_Bal}) {
    e->setAlignment(Qt::AlignRight);
    QFont f = e->font();
    f.setPointSize(14);
    f.setBold(true);
    e->setFont(f);
    e->setMaximumWidth(180);
  }
  top->addWidget(lbTotal, 0, 0);
  top->addWidget(edtTranTotal, 0, 1);
  top->addWidget(Label13, 0, 2);
  top->addWidget(edtLocal_Bal, 0, 3);
  top->setColumnStretch(4, 1);
  main->addLayout(top);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  Label4 = new QLabel(QStringLiteral("Tender Cash"), this);
  Label5 = new QLabel(QStringLiteral("Tender Card"), this);
  const QList<QWidget*> captions = {new QLabel(QStringLiteral("Currency"), this),
                                    new QLabel(QStringLiteral("Amount Due"), this),
                                    Label4,
                                    Label5,
                                    new QLabel(QStringLiteral("Tender Total"), this),
                                    new QLabel(QStringLiteral("Balance Due"), this),
                                    new QLabel(QStringLiteral("Exchange In Local Curr"), this),
                                    new QLabel(QStringLiteral("Symbol"), this),
                                    new QLabel(QStringLiteral("Code"), this)};
  for (int c = 0; c < captions.size(); ++c) {
    static_cast<QLabel*>(captions[c])->setWordWrap(true);
    grid->addWidget(captions[c], 0, c);
  }
  // Starting texts that stand until LoadRates() replaces them. They stay when the table has no
  // active rate or can't be read.
  static const char* defaults[kCurrencyRows][2] = {{"Local Curr", "1"}, {"Dollar", "0.055"}, {"Curr_1", "0"},
                                                    {"Curr_2", "0"},     {"Curr_3", "0"},      {"Curr_4", "0"}};
  const auto edit = [this](const QString& name, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFixedWidth(width);
    e->installEventFilter(this);
    return e;
  };
  for (int i = 0; i < kCurrencyRows; ++i) {
    const QString n = QString::number(i + 1);
    edtCurr[i] = edit("edtCurr_" + n, 120);
    edtTotal[i] = edit("edtTotal_" + n, 90);
    edtTender_Cash[i] = edit("edtTender_Cash_" + n, 90);
    edtTender_CC[i] = edit("edtTender_CC_" + n, 90);
    edtTender_Total[i] = edit("edtTender_Total_" + n, 90);
    edtAmountDue[i] = edit("edtAmountDue_" + n, 90);
    edtExchange[i] = edit("edtExchange_" + n, 90);
    edtSymbol[i] = edit("edtSymbol_" + n, 50);
    edtCode[i] = edit("edtCode_" + n, 50);
    // Never visible and in no grid cell; it only holds the row's value in local money.
    edtLocal[i] = edit("edtLocal_" + n, 10);
    edtLocal[i]->setVisible(false);
    for (QLineEdit* e : {edtTotal[i], edtTender_Total[i], edtAmountDue[i]}) e->setReadOnly(true);
    for (QLineEdit* e : {edtTotal[i], edtTender_Cash[i], edtTender_CC[i], edtTender_Total[i], edtAmountDue[i],
                         edtExchange[i]})
      e->setAlignment(Qt::AlignRight);
    // setMaxLength() also cuts text set by the program, so longer values from the rates table are
    // shortened when they are loaded.
    edtSymbol[i]->setMaxLength(5);
    edtCode[i]->setMaxLength(5);
    edtCurr[i]->setMaxLength(60);
    edtCurr[i]->setText(QString::fromLatin1(defaults[i][0]));
    edtExchange[i]->setText(QString::fromLatin1(defaults[i][1]));
    SelectButtons[i] = new TAdvGlowButton(QStringLiteral("Select"), this);
    // The names start at Button3 for the first row, two ahead of the numbering of the edits beside
    // it.
    SelectButtons[i]->setObjectName("Button" + QString::number(i + 3));
    const QList<QWidget*> cells = {edtCurr[i],      edtTotal[i],    edtTender_Cash[i], edtTender_CC[i],
                                   edtTender_Total[i], edtAmountDue[i], edtExchange[i], edtSymbol[i],
                                   edtCode[i],      SelectButtons[i]};
    for (int c = 0; c < cells.size(); ++c) grid->addWidget(cells[c], i + 1, c);
    connect(SelectButtons[i], &QAbstractButton::clicked, this, [this, i] { SelectCurrency(i); });
    // These are the inputs of RecalculateRows() in each row. The currency name is left out because
    // no figure depends on it, and the result edits because they are only written to.
    for (QLineEdit* e : {edtExchange[i], edtSymbol[i], edtCode[i], edtTender_Cash[i], edtTender_CC[i]})
      connect(e, &QLineEdit::textChanged, this, [this] {
        if (!fFilling) Recalculate();
      });
  }
  connect(edtTranTotal, &QLineEdit::textChanged, this, [this] {
    if (!fFilling) Recalculate();
  });
  main->addLayout(grid);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
  TouchKeyboard1->SetKeyboardType(QStringLiteral("NumPad"));
  bottom->addWidget(TouchKeyboard1);
  AdvGlowButton1 = new TAdvGlowButton(QStringLiteral("Done"), this);
  AdvGlowButton1->setMinimumSize(120, 44);
  bottom->addWidget(AdvGlowButton1, 0, Qt::AlignBottom);
  main->addLayout(bottom);
  SetCancelButton(AdvGlowButton1);
  // Closing is also what saves: FormClose() stores the entries, whichever way the window is
  // closed.
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { close(); });
  resize(1000, 600);
}

// The values are placed by position, so their order here must follow the fields of RCurrencyRow.
// Swapping two would compile, as all are texts.
std::array<RCurrencyRow, kCurrencyRows> TfrmMultiCurrency::RowTexts() const {
  std::array<RCurrencyRow, kCurrencyRows> rows;
  for (int i = 0; i < kCurrencyRows; ++i)
    rows[i] = {edtCurr[i]->text(), edtExchange[i]->text(), edtSymbol[i]->text(), edtCode[i]->text(),
               edtTender_Cash[i]->text(), edtTender_CC[i]->text()};
  return rows;
}

void TfrmMultiCurrency::Recalculate() {
  const RCurrencyCalc c = RecalculateRows(edtTranTotal->text(), RowTexts(), DecimalSeparator);
  // The former value is put back instead of false, so that a call made while the form is being
  // filled doesn't end the filling early.
  const bool filling = fFilling;
  fFilling = true;
  for (int i = 0; i < kCurrencyRows; ++i) {
    edtTotal[i]->setText(c.Due[i]);
    edtTender_Total[i]->setText(c.TenderTotal[i]);
    edtLocal[i]->setText(c.Local[i]);
    edtAmountDue[i]->setText(c.Balance[i]);
  }
  edtLocal_Bal->setText(c.LocalBal);
  fFilling = filling;
  lbTotal->setText(c.Error ? QStringLiteral("ERROR") : QStringLiteral("Invoice Total"));
  // With an unreadable text, as in the middle of typing, both fields keep the amounts of the last
  // calculation that worked.
  if (!c.Error) {
    gCashTender = c.CashTender.ToDouble();
    gCardTender = c.CardTender.ToDouble();
  }
}

// With no active rates the list is empty and the rows keep the texts they had. The same holds
// after a read error, once it has been reported.
void TfrmMultiCurrency::LoadRates() {
  QList<RCurrencyRow> rows;
  try {
    rows = ActiveRates();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The exchange rates could not be read: ") + e.Message());
    return;
  }
  for (int i = 0; i < rows.size() && i < kCurrencyRows; ++i) {
    edtCurr[i]->setText(rows[i].Name);
    edtExchange[i]->setText(rows[i].Rate);
    edtSymbol[i]->setText(rows[i].Symbol);
    edtCode[i]->setText(rows[i].Code);
  }
}

// Brings back what was entered for this sale before. It needs the currency names of LoadRates() in
// the rows, since it finds an amount's row by name and ignores upper and lower case.
void TfrmMultiCurrency::LoadSavedAmounts() {
  if (gOpentableID == 0) return;
  try {
    // Change is stored as negative amounts and tender as positive ones, so the sign picks the rows
    // of the current mode. Abs() lets change of -20.00 show as 20.00. Only the comparison sign is
    // put into the text; the sale number is bound.
    QSqlQuery q = ExecSql(TenderDb(),
                          QStringLiteral("select EXP_CURRENCY, EXP_WAYOFPAY, Abs(EXP_AMOUNT) as EXP_AMOUNT "
                                         "from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_CURRENCY <> 'TENDER' "
                                         "and EXP_AMOUNT %1 0 order by EXP_ID")
                              .arg(gGiveChange ? QLatin1String("<") : QLatin1String(">=")),
                          {gOpentableID});
    while (q.next()) {
      const QString currency = q.value(0).toString();
      const QString way = q.value(1).toString();
      QString amount = Currency::FromVariant(q.value(2)).Format(2);
      amount.replace(QLatin1Char('.'), DecimalSeparator);
      // Into the first row of that currency only, so that an amount is counted once.
      for (int i = 0; i < kCurrencyRows; ++i) {
        if (edtCurr[i]->text().compare(currency, Qt::CaseInsensitive) != 0) continue;
        if (way == QLatin1String("Cash")) edtTender_Cash[i]->setText(amount);
        else if (way == QLatin1String("Credit Card")) edtTender_CC[i]->setText(amount);
        break;
      }
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The amounts of the sale could not be read: ") + e.Message());
  }
}

// Prepares the form for one opening, also when it isn't shown. The order matters: rates first,
// then zero amounts, then the saved amounts over the zeros.
void TfrmMultiCurrency::DoFormShow() {
  // Without this each setText() below would start a calculation on half-filled rows. One
  // Recalculate() at the end replaces them all.
  fFilling = true;
  gExchangeTotal.clear();
  LoadRates();
  const QString zero = QStringLiteral("0") + DecimalSeparator + QStringLiteral("00");
  for (int i = 0; i < kCurrencyRows; ++i) {
    edtTender_Cash[i]->setText(zero);
    edtTender_CC[i]->setText(zero);
  }
  // Cleared because Recalculate() leaves both untouched on an error, and the amounts of an earlier
  // opening would otherwise remain.
  gCashTender = gCardTender = 0;
  QString total = Currency::FromDouble(gTotal).Format(2);
  total.replace(QLatin1Char('.'), DecimalSeparator);
  edtTranTotal->setText(total);
  LoadSavedAmounts();
  fFilling = false;
  Recalculate();
  for (int i = 0; i < kCurrencyRows; ++i) {
    edtExchange[i]->setReadOnly(!gEdit);
    edtCurr[i]->setReadOnly(!gEdit);
  }
  edtTranTotal->setReadOnly(!gEdit);
  if (gGiveChange) {
    Label13->setText(QStringLiteral("Total"));
    lbTotal->setText(QStringLiteral("Change"));
    Label4->setText(QStringLiteral("As Cash"));
    Label5->setText(QStringLiteral("As Card"));
  } else {
    Label13->setText(QStringLiteral("Total Tendered"));
    lbTotal->setText(QStringLiteral("Invoice Total"));
    Label4->setText(QStringLiteral("Tender Cash"));
    Label5->setText(QStringLiteral("Tender Card"));
  }
  // Read after Recalculate(), which has just put the due amounts into edtTotal. There is one entry
  // for each row, blank rows included, so positions match the rows on the form.
  for (int i = 0; i < kCurrencyRows; ++i) {
    const double due = platform::Number(edtTotal[i]->text(), DecimalSeparator).value_or(0);
    gExchangeTotal << RRate{edtCurr[i]->text(), due};
  }
}

void TfrmMultiCurrency::FormShow() { DoFormShow(); }

// Replaces the set of active rates without deleting any: the old ones are switched off and stay in
// the table, and each row is inserted as a new active rate.
bool TfrmMultiCurrency::SaveRates() {
  struct RParsed {
    QString Name, Code, Symbol;
    Currency Rate;
  };
  // All rows are read before the database is touched, so one unreadable rate means that nothing is
  // written.
  QList<RParsed> rows;
  for (int i = 0; i < kCurrencyRows; ++i) {
    const std::optional<Currency> rate = Amount(edtExchange[i]->text(), DecimalSeparator);
    if (!rate) {
      platform::ShowMessage(QStringLiteral("Exchange rate is not in the right format"));
      return false;
    }
    rows << RParsed{edtCurr[i]->text(), edtCode[i]->text(), edtSymbol[i]->text(), *rate};
  }
  // Without a main form the rates are stored under user 0.
  const int user = MainForm ? MainForm->The_UserID : 0;
  return RunTenderUnit(QStringLiteral("Exchange rate is not in the right format"), [&](const QSqlDatabase& db) {
    ExecSql(db, " update EXCHANGE_RATE set EXR_ACTIVE = false,  EXR_LASTUPDATED = current_timestamp ");
    for (const RParsed& r : rows)
      ExecSql(db,
              "insert into EXCHANGE_RATE (EXR_ID, EXR_CURRENCY, EXR_RATE, EXR_DATECREATED, EXR_ACTIVE, EXR_USERID, "
              "EXR_CODE, EXR_SYMBOL) values (-1, ?, ?, ?, true, ?, ?, ?)",
              {r.Name, r.Rate.ToVariant(), platform::Clock::Now(), user, r.Code, r.Symbol});
  });
}

// Stores the cash and card amounts of the tender, or of the change when `change` is set. It
// returns true without writing when there is no sale number, and false when a text can't be read.
bool TfrmMultiCurrency::SaveAmountRows(bool change) {
  if (gOpentableID == 0) return true;
  // The member called Currency hides the type of that name inside this struct, so the types are
  // written with their full path.
  struct RParsed {
    QString Currency;
    ::platform::Currency Rate;
    QString Way;
    ::platform::Currency Amount;
  };
  QList<RParsed> rows;
  for (int i = 0; i < kCurrencyRows; ++i) {
    const std::optional<Currency> rate = Amount(edtExchange[i]->text(), DecimalSeparator);
    const std::optional<Currency> cash = Amount(edtTender_Cash[i]->text(), DecimalSeparator);
    const std::optional<Currency> card = Amount(edtTender_CC[i]->text(), DecimalSeparator);
    // Rows are checked even when they hold no amounts, so an unreadable rate in an unused row
    // stops the save too.
    if (!rate || !cash || !card) {
      platform::ShowMessage(QStringLiteral("Exchange rate is not in the right format"));
      return false;
    }
    const auto add = [&](Currency amount, const QString& way) {
      // A zero amount gets no row. If all are zero, only the delete below runs and clears what was
      // stored before.
      if (amount.IsZero()) return;
      // Change is made negative whichever way it was typed: 20.00 becomes -20.00, and -20.00 stays
      // as it is. Reading and deleting tell change from tender by this sign.
      if (change) amount = amount < Currency() ? amount : -amount;
      rows << RParsed{edtCurr[i]->text(), *rate, way, amount};
    };
    add(*cash, QStringLiteral("Cash"));
    add(*card, QStringLiteral("Credit Card"));
  }
  const int sale = gOpentableID;
  // The split tender's rows stay: they are the sale's own record of a split.
  return RunTenderUnit(QStringLiteral("Exchange rate is not in the right format"), [&](const QSqlDatabase& db) {
    // Deleting first makes a repeated save replace the amounts instead of adding to them. Only the
    // sign of the current mode is removed, so saving change leaves the sale's tender rows alone,
    // and the other way round.
    ExecSql(db,
            change ? " delete from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_AMOUNT < 0 and EXP_CURRENCY <> 'TENDER' "
                   : " delete from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_AMOUNT >= 0 and EXP_CURRENCY <> 'TENDER' ",
            {sale});
    for (const RParsed& r : rows) {
      if (r.Currency.size() > 60) throw platform::Exception(QStringLiteral("Currency name too long"));
      ExecSql(db,
              "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
              "values (-1, ?, ?, ?, ?, ?)",
              {r.Currency, r.Rate.ToVariant(), sale, r.Way, r.Amount.ToVariant()});
    }
  });
}

bool TfrmMultiCurrency::SaveTenderRows() { return SaveAmountRows(false); }
bool TfrmMultiCurrency::SaveChangeRows() { return SaveAmountRows(true); }

// Hands the chosen row to the caller through gUserCode, gUserSymbol and gUserRate. They are set
// before close(), so they are in place when the window's run ends. An unreadable rate is handed
// over as 0.
void TfrmMultiCurrency::SelectCurrency(int row) {
  if (row < 0 || row >= kCurrencyRows) return;
  gUserCode = edtCode[row]->text();
  gUserSymbol = edtSymbol[row]->text();
  gUserRate = platform::Number(edtExchange[row]->text(), DecimalSeparator).value_or(0);
  close();
}

// Only the rates are asked about, as they apply beyond this sale. gEdit is tested first, so a form
// in edit mode stores no amounts even if gGiveChange is set too.
void TfrmMultiCurrency::FormClose() {
  if (gEdit) {
    if (platform::MessageDlg(QStringLiteral("Save any changes made?"), platform::MsgType::Confirmation,
                             platform::mbYesNo) == platform::mrYes)
      SaveRates();
  } else if (gGiveChange) {
    SaveChangeRows();
  } else {
    SaveTenderRows();
  }
  CloseKeyPad();
}

bool TfrmMultiCurrency::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < kCurrencyRows; ++i)
      if (watched == edtTender_Cash[i] || watched == edtTender_CC[i]) {
        auto* e = static_cast<QLineEdit*>(watched);
        // Queued, because a mouse click gives the focus first and then sets the cursor, which
        // would undo a selection made right here. With the edit as context, the call is dropped if
        // the edit is deleted before it runs.
        QMetaObject::invokeMethod(e, [e] { e->selectAll(); }, Qt::QueuedConnection);
      }
  }
  return platform::Form::eventFilter(watched, event);
}
