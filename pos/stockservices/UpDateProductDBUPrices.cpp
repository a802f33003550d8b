// The stock item editor's price fields: the VAT class, the profit, markup and retail recalculations while
// the clerk types, the maximum discount and its default. The arithmetic is stock::TPanelPrices; the
// handlers here react to what the clerk types (textEdited), so text the program writes starts nothing.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"

namespace {

// Focus and key events of the price fields, handed to the editor's handlers before its own filter.
class TPriceFieldEvents : public QObject {
public:
  using Handler = std::function<bool(QObject*, QEvent*)>;
  TPriceFieldEvents(QObject* parent, Handler handler) : QObject(parent), fHandler(std::move(handler)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override { return fHandler(watched, event); }

private:
  Handler fHandler;
};

// Leaving a field for a message box or a pop-up is not leaving it.
bool LeftByTheClerk(QEvent* event) {
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void ZeroWhenEmpty(QLineEdit* e) {
  if (e->text().trimmed().isEmpty()) e->setText("0");
}

}  // namespace

QString TUpProdDBForm::GetVatRate() const {
  return VAT_Combo_Box->currentText().isEmpty() ? QStringLiteral("yes") : stock::VatFlagOf(VAT_Combo_Box->currentIndex());
}

void TUpProdDBForm::SetVatRate(int pIndex) { VAT_Combo_Box->setCurrentIndex(pIndex); }

void TUpProdDBForm::RefreshProfitFields() {
  if (!MainForm) return;
  QString profit, percent;
  try {
    MainForm->SetProfitEdit(profit, percent, GetVatRate(), Disc_Edit->text(), Curr2, Curr1);
  } catch (const platform::Exception&) {
    // A discount that is no number leaves the profit as it was.
    return;
  }
  ProfitEdit->setText(profit);
  ProfitPerEdit->setText(percent);
}

stock::RPriceSettings TUpProdDBForm::PriceSettings() const {
  stock::RPriceSettings s;
  if (MainForm) {
    s.Rates = {MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2};
    s.VatRegistered = MainForm->CompanyVatRegistered();
    s.AvgCost = MainForm->Use_AvgCost();
  }
  s.FixedMarkup = Fixedmarkup1->isChecked();
  s.FixedCost = Fixedcost1->isChecked();
  return s;
}

stock::TPanelPrices TUpProdDBForm::ReadPrices() {
  stock::TPanelPrices m(Panel, PriceSettings());
  m.Fields = {KostPriceEdit->text(), RetailPriceEdit->text(), MarkUpEdit->text(),    MinMEdit->text(),
              Disc_Edit->text(),     MaxD_Edit->text(),       ProfitEdit->text(),    ProfitPerEdit->text(),
              GRetailEdit->text()};
  m.VatClass = VAT_Combo_Box->currentText().isEmpty() ? -1 : VAT_Combo_Box->currentIndex();
  m.MAX_Defult_value = MAX_Defult_value;
  return m;
}

void TUpProdDBForm::WritePrices(stock::TPanelPrices& m) {
  // Only a text that changed is written, so the field being typed in keeps its cursor.
  const auto put = [](QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
  };
  put(KostPriceEdit, m.Fields.Cost);
  put(RetailPriceEdit, m.Fields.Retail);
  put(MarkUpEdit, m.Fields.MarkUp);
  put(MinMEdit, m.Fields.MinMarkUp);
  put(Disc_Edit, m.Fields.Disc);
  put(MaxD_Edit, m.Fields.MaxDisc);
  put(ProfitEdit, m.Fields.Profit);
  put(ProfitPerEdit, m.Fields.ProfitPer);
  put(GRetailEdit, m.Fields.InvoiceRetail);
  if (m.VatClass >= 0 && m.VatClass != VAT_Combo_Box->currentIndex()) {
    SetVatRate(m.VatClass);
    Panel.Changed();
  }
  MAX_Defult_value = m.MAX_Defult_value;
  // One recalculation says each thing once.
  QList<stock::RPriceNote> said;
  for (const stock::RPriceNote& n : m.Notes) {
    if (said.contains(n)) continue;
    said << n;
    switch (n.Kind) {
      case stock::RPriceNote::Plain: platform::ShowMessage(n.Text); break;
      case stock::RPriceNote::Error: platform::MessageDlg(n.Text, platform::MsgType::Error, platform::mbOK); break;
      case stock::RPriceNote::Information:
        platform::MessageDlg(n.Text, platform::MsgType::Information, platform::mbOK);
        break;
    }
  }
  m.Notes.clear();
}

void TUpProdDBForm::RunPrices(const std::function<void(stock::TPanelPrices&)>& step) {
  stock::GuardedRead([&] {
    // The company's VAT registration is read afresh: connecting again first when the server came back.
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    stock::TPanelPrices m = ReadPrices();
    step(m);
    WritePrices(m);
  });
}

// Retail from the markup.
void TUpProdDBForm::setretail() {
  RunPrices([](stock::TPanelPrices& m) { m.setretail(); });
}
// Markup or cost after the retail changed.
void TUpProdDBForm::set_retail_details() {
  RunPrices([](stock::TPanelPrices& m) { m.set_retail_details(); });
}
// Profit and markup or retail after the cost changed.
void TUpProdDBForm::Set_costDetails() {
  bool ok = true;
  RunPrices([&](stock::TPanelPrices& m) { ok = m.Set_costDetails(); });
  if (!ok) KostPriceEdit->selectAll();
}

void TUpProdDBForm::SetMaxD(bool bypass) {
  RunPrices([&](stock::TPanelPrices& m) { m.SetMaxD(bypass); });
}

bool TUpProdDBForm::checkMaxDisc() {
  bool ok = true;
  RunPrices([&](stock::TPanelPrices& m) { ok = m.checkMaxDisc(); });
  if (!ok) FocusTo(MaxD_Edit);
  return ok;
}

QString TUpProdDBForm::GetRetailFromGP(double GP, double Cost) {
  return stock::GetRetailFromGP(platform::Currency::FromDouble(GP), platform::Currency::FromDouble(Cost));
}

// Profit, maximum discount, markup and the cost caption after the VAT class changed.
void TUpProdDBForm::VAT_Combo_BoxChange() {
  RunPrices([&](stock::TPanelPrices& m) {
    m.VatClassChanged();
    CostLabel->setText(stock::CostCaption(m.VatFlag(), m.Settings.AvgCost));
  });
}

void TUpProdDBForm::btIncVATClick() {
  bool done = false;
  RunPrices([&](stock::TPanelPrices& m) { done = m.IncVat(); });
  if (done) Set_net_Vat_Gross(false, true);
}

void TUpProdDBForm::Max_DBClick() {
  SetMaxD(true);
  FocusTo(MaxD_Edit);
}

void TUpProdDBForm::SetMAXDiscount1Click() {
  platform::MessageDlg("Enter an default MAX discount or clear it to cancel the default value",
                       platform::MsgType::Information, platform::mbOK);
  try {
    platform::Registry reg;
    const QString stored = reg.ReadString("Float", "MD", "-1");
    const std::optional<double> storedValue = stock::PriceNumber(stored);
    QString answer = storedValue && *storedValue >= 0 ? stored : QString();
    if (!platform::Dialogs::Instance().InputQuery("MAX discount", "Enter default value", answer)) return;
    if (answer.trimmed().isEmpty()) {
      reg.WriteString("Float", "MD", "-1");
      MAX_Defult_value = -1;
      return;
    }
    const std::optional<double> value = stock::PriceNumber(answer);
    if (!value) {
      platform::MessageDlg("Only enter real values", platform::MsgType::Information, platform::mbOK);
      return;
    }
    if (*value < 0) {
      platform::MessageDlg("The value must be positive", platform::MsgType::Information, platform::mbOK);
      return;
    }
    reg.WriteString("Float", "MD", answer.trimmed());
    MAX_Defult_value = *value;
  } catch (const platform::IniError& e) {
    platform::MessageDlg("The default MAX discount could not be saved.\n" + QString::fromUtf8(e.what()), platform::MsgType::Error,
                         platform::mbOK);
  }
}

void TUpProdDBForm::RetailPriceEditChange() {
  RunPrices([](stock::TPanelPrices& m) {
    m.RetailEdited();
    // A negative price is a refund item: zero-rated, no cost.
    m.RetailKeyReleased();
  });
  Set_net_Vat_Gross(false, true);
}

void TUpProdDBForm::ConnectPrices() {
  // Unsaved changes follow every change of these fields, whoever wrote them.
  for (QLineEdit* e : {KostPriceEdit, RetailPriceEdit, Disc_Edit, MaxD_Edit})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!fFilling) Panel.Changed();
    });
  connect(VAT_Combo_Box, &QComboBox::activated, this, [this] {
    Panel.Changed();
    VAT_Combo_BoxChange();
  });

  // The clerk's typing.
  connect(KostPriceEdit, &QLineEdit::textEdited, this, [this] {
    bool ok = true;
    RunPrices([&](stock::TPanelPrices& m) { ok = m.CostEdited(); });
    if (!ok) KostPriceEdit->selectAll();
    G_CostEdit->setText(KostPriceEdit->text());
    UEdit->setText(KostPriceEdit->text());
    Set_net_Vat_Gross(false, true);
  });
  connect(RetailPriceEdit, &QLineEdit::textEdited, this, [this] { RetailPriceEditChange(); });
  // Leaving the markup prices again only what was typed there: a markup shown to three places would
  // otherwise move a loaded retail by a cent as the clerk passes through.
  auto markupTyped = std::make_shared<bool>(false);
  connect(MarkUpEdit, &QLineEdit::textEdited, this, [this, markupTyped] {
    *markupTyped = true;
    setretail();
  });
  connect(ProfitPerEdit, &QLineEdit::textEdited, this,
          [this] { RunPrices([](stock::TPanelPrices& m) { m.ProfitPerEdited(); }); });
  connect(MinMEdit, &QLineEdit::textEdited, this,
          [this] { RunPrices([](stock::TPanelPrices& m) { m.MinMarkUpEdited(); }); });
  connect(Disc_Edit, &QLineEdit::textEdited, this, [this] { RefreshProfitFields(); });
  connect(btIncVAT, &QPushButton::clicked, this, [this] { btIncVATClick(); });
  connect(Max_DB, &QPushButton::clicked, this, [this] { Max_DBClick(); });
  connect(SetMAXDiscount1, &QAction::triggered, this, [this] { SetMAXDiscount1Click(); });

  // Enter moves on, or recalculates first.
  OnEnter(KostPriceEdit, [this]() -> QWidget* {
    if (QWidget* w = IfVisible(ProfitPerEdit)) return w;
    if (QWidget* w = IfVisible(QLow_Edit)) return w;
    UpdateProductButtonClick();
    return nullptr;
  });
  OnEnter(RetailPriceEdit, [this]() -> QWidget* {
    RefreshProfitFields();
    if (!IfVisible(MaxD_Edit)) UpdateProductButtonClick();
    if (QWidget* w = IfVisible(QLow_Edit)) return w;
    return SCBarEdit;
  });
  OnEnter(MarkUpEdit, [this] { return RetailPriceEdit; });
  OnEnter(MinMEdit, [this]() -> QWidget* {
    bool ok = false;
    RunPrices([&](stock::TPanelPrices& m) { ok = m.MinMarkUpEnter(); });
    return ok ? MarkUpEdit : nullptr;
  });
  OnEnter(MaxD_Edit, [this]() -> QWidget* {
    bool ok = false;
    RunPrices([&](stock::TPanelPrices& m) { ok = m.MaxDiscEnter(); });
    return ok ? Disc_Edit : nullptr;
  });
  OnEnter(Disc_Edit, [this]() -> QWidget* {
    bool ok = false, tooMuch = false;
    RunPrices([&](stock::TPanelPrices& m) {
      ok = m.DiscEnter();
      tooMuch = !ok && !m.Notes.isEmpty() && m.Notes.back().Text.startsWith("The discount is not alowed");
    });
    if (tooMuch) Disc_Edit->selectAll();
    return ok ? SerialBox : nullptr;
  });
  for (QLineEdit* e : {ProfitPerEdit, edtBaseGP})
    OnEnter(e, [this]() -> QWidget* {
      if (QWidget* w = IfVisible(MinMEdit)) return w;
      return RetailPriceEdit;
    });
  OnEnter(VAT_Combo_Box, [this]() -> QWidget* {
    if (QWidget* w = IfVisible(cbBOM)) return w;
    return UnitBox;
  });
  for (QLineEdit* e : {ProdCaseEdit, edtPackSize}) OnEnter(e, [this] { return KostPriceEdit; });

  // Focus and keys.
  auto* events = new TPriceFieldEvents(this, [this, markupTyped](QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == RetailPriceEdit) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // One key empties the whole price, as the clerk types a new one.
        RetailPriceEdit->clear();
        RetailPriceEditChange();
        return true;
      }
    }
    if (event->type() == QEvent::FocusIn && watched == MarkUpEdit) *markupTyped = false;
    if (event->type() == QEvent::FocusIn && watched == KostPriceEdit) {
      if (MainForm) MainForm->Cal_Focus = QStringLiteral("Update_Cost");
      KostPriceEdit->selectAll();
    }
    if (event->type() == QEvent::FocusOut && LeftByTheClerk(event)) {
      if (watched == KostPriceEdit && MainForm) MainForm->Cal_Focus.clear();
      if (watched == MarkUpEdit && *markupTyped) setretail();
      if (watched == RetailPriceEdit)
        for (QLineEdit* e : {WholesaleEdit, OtherEdit, OtherEdit2, edtRRP_1, edtRRP_2, edtSpecialPrice, edtSpecialCost})
          ZeroWhenEmpty(e);
      if (watched == MaxD_Edit || watched == Disc_Edit || watched == ProdCaseEdit)
        ZeroWhenEmpty(static_cast<QLineEdit*>(watched));
    }
    return false;
  });
  for (QLineEdit* e : {KostPriceEdit, RetailPriceEdit, MarkUpEdit, MaxD_Edit, Disc_Edit, ProdCaseEdit})
    e->installEventFilter(events);
}

void TUpProdDBForm::SetRestaurantCaptions() {
  lbGBonus->setText("Pack Size");
  lbCreditEdit->setText("Pack Price");
}
