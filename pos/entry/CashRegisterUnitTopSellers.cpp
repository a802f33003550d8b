// The sales screen's top-sellers page: the hourly fill from the month's sales, and the wiring of the
// button pages into product entry, the sales screen's hooks and the till home menu.
#include <QtCore/QTimer>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/ProductUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/UpsellU.h"
#include "shared/DBConnectionModU.h"

namespace {

// The fill puts the ten best sellers on the page.
constexpr int kTopSellerButtons = 10;

}  // namespace

void TCashForm::tmRefreshTop10Timer() {
  const QString name = MainForm ? MainForm->Buttons_GetName() : QString();
  if (name.isEmpty() || g_ButtonEdit || TopSellersRunning) return;
  tmRefreshTop10->stop();
  const int remembered = PageNum;
  // Whatever the fill came to, the page that was showing and the hourly timer come back.
  auto restore = [this, remembered](bool rebuild) {
    PageNum = remembered;
    tmRefreshTop10->start();
    // The panel shows the page the buttons act on again.
    if (rebuild) StartPage(PageNum, nullptr);
    if (OnTopSellersDone) OnTopSellersDone();
  };

  std::optional<int> bid;
  try {
    bid = entry::TopSellersButtonID(TSaleLifecycle::Db(), name);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The top sellers could not be read: " + e.Message());
  }
  if (!bid) {
    restore(false);
    return;
  }

  // The month's sales are read on a connection of their own, so the till stays free meanwhile.
  TopSellersRunning = true;
  auto list = std::make_shared<QList<entry::RTopSeller>>();
  const QDateTime to = platform::Clock::Now();
  const QDateTime from = entry::TopSellersFrom(to);
  entry::ReadOffThread(
      this, [list, from, to](const QSqlDatabase& db) { *list = entry::TopSellers(db, from, to, kTopSellerButtons); },
      [this, list, page = *bid, restore](const QString& error) {
        TopSellersRunning = false;
        if (!error.isEmpty()) platform::ShowMessage("The top sellers could not be read: " + error);
        if (!error.isEmpty() || list->isEmpty()) {
          restore(false);
          return;
        }
        PageNum = entry::TopSellersPage(page);
        HideAllPanelButtons(false);
        ButtonName = QStringLiteral("BitBtn1");
        SetButtonName(QStringLiteral("<== back"), QString(), true, false);
        Set_Button_color(QStringLiteral("BitBtn1"), entry::kBackButtonColor, false);
        for (int i = 0; i < list->size(); ++i) {
          ButtonName = QString("BitBtn%1").arg(i + 2);
          SetButtonName((*list)[i].ProductName, QString::number((*list)[i].ProductID), true, false);
        }
        // A read-only refresh: each button was saved in its own unit.
        if (MainForm) MainForm->CommitWork();
        restore(true);
      });
}

void TCashForm::AddProductToButton() {
  UnregisterHotKeys();
  TProductForm form(this);
  if (form.Prepare(*this)) {
    form.ShowModal();
    if (form.updateView) StartPage(PageNum, nullptr);
  }
  if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
}

void InstallButtonPages() {
  // The modifier editor's "Edit buttons" fills the current page through these.
  TModifierHooks::HideAllPanelButtons = [](TCashForm& form, bool ask) { form.HideAllPanelButtons(ask); };
  TModifierHooks::Set_Button_color = [](TCashForm& form, const QString& name, qint64 color, bool ask) {
    form.Set_Button_color(name, color, ask);
  };
  TModifierHooks::SetButtonName = [](TCashForm& form, const QString& caption, const QString& pid, bool checkName,
                                     bool modifier) { return form.SetButtonName(caption, pid, checkName, modifier); };
  TEntryHooks::StartPage = [](TCashForm& form, int& page, QObject* sender) { return form.StartPage(page, sender); };
  TEntryHooks::Action4Execute = [](TCashForm& form, QObject* sender) { form.Action4Execute(sender); };
  // Back to the category page from a product page.
  TEntryHooks::ButtonEditHome = [](TCashForm& form) {
    form.PageControl->setCurrentWidget(form.TabSheet2);
    form.AddsetupButtons();
  };
  TCashFormHooks::MoveButtonPage = [](TCashForm& form, int direction) { form.HotKeyMove(direction); };
  TCashFormHooks::SaveButtonPositions = [](TCashForm& form) {
    form.save_CAT_Buttons_positions();
    form.save_P_Button_positions();
  };
  // Edit mode: the button edit dialog takes the pressed button and shows beside the screen.
  TButtonPageHooks::EditButton = [](TCashForm& form, int kind, QWidget* button) {
    TfrmButtonEdit* dialog = form.ButtonEditForm();
    const QString caption = TCashForm::StripCaptionPrice(static_cast<QPushButton*>(button)->text());
    const QRect g = button->geometry();
    dialog->SetButtonDetails(kind, form.PageNum, form.Get_LastPageNum(), caption, button->objectName(), caption,
                             form.Flag_For_Drag, g.width(), g.height(), g.top(), g.left(), kind == 2 ? button : nullptr,
                             kind == 1 ? button : nullptr);
    if (dialog->isHidden()) dialog->show();
  };
  TButtonPageHooks::PickColor = [](TCashForm& form, qint64 start) -> std::optional<qint64> {
    const QColor chosen = QColorDialog::getColor(TColorToQColor(quint32(start)), &form, "Color");
    if (!chosen.isValid()) return std::nullopt;
    // Stored as Windows keeps colours: blue-green-red.
    return qint64(chosen.red()) | (qint64(chosen.green()) << 8) | (qint64(chosen.blue()) << 16);
  };
  SelectLinks.ShowUpsell = [](TSelectForm& menu) {
    TfrmUpsell upsell(&menu);
    upsell.AdvGlowButton1->setVisible(true);  // "Refresh Top 40 Buttons"
    upsell.ShowModal();
  };
}
