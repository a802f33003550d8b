// Every screen of the till at the till's display sizes on the demo store: nothing lies outside its window,
// no caption is cut, small forms open centred on the window they belong to and Esc closes those with a
// Cancel or Close. Leaves a picture of each screen at each size, and the README's two pictures.
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "datamanager/DemoStore.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/GlowButton.h"
#include "pos/core/LogInU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/MiscU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/TillUserU.h"
#include "pos/sales/tests/SaleTestSupport.h"
#include "pos/settings/SelectDateU.h"
#include "pos/staff/ClockInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using testsupport::Fits;
using testsupport::SizeName;

// The main form without its start-up: the database is open already.
class TQuietMainForm : public TMainForm {
protected:
  void FormShow() override {}
};

// Distance in pixels between the centres of two rectangles.
int Off(const QRect& a, const QRect& b) { return (a.center() - b.center()).manhattanLength(); }

TEST(GlowButton, CaptionTakesMoreLinesThenASmallerFontAndOverflowIsNamed) {
  const struct {
    const char* caption;
    int pt;
    QSize size;
    TAdvGlowButton::TButtonLayout layout;
    bool picture;
    int lines;     // 0: does not fit at all
    bool smaller;  // the font had to shrink
  } cases[] = {
      {"Point Of Sale", 9, {169, 120}, TAdvGlowButton::blGlyphTop, true, 1, false},
      {"Start Touch Interface", 9, {169, 120}, TAdvGlowButton::blGlyphTop, true, 1, false},
      {"Sales and Note Summary", 9, {110, 90}, TAdvGlowButton::blGlyphTop, true, 2, false},
      {"Payout or Gift Card Load", 14, {190, 70}, TAdvGlowButton::blGlyphLeft, false, 2, false},
      {"Cash Sale 1", 14, {190, 70}, TAdvGlowButton::blGlyphLeft, true, 1, false},
      {"Supercalifragilistic", 14, {140, 40}, TAdvGlowButton::blGlyphLeft, false, 1, true},
      {"Top 40 Items last 30 days", 14, {120, 40}, TAdvGlowButton::blGlyphLeft, false, 2, true},
      {"A caption far too long for so small a button", 9, {40, 24}, TAdvGlowButton::blGlyphLeft, false, 0, true},
      {"", 9, {40, 30}, TAdvGlowButton::blGlyphLeft, true, 0, false},  // a picture alone shrinks to fit
  };
  QScreen* screen = testsupport::TillScreen(QSize(1280, 800));
  ASSERT_NE(screen, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QWidget window;
    window.setScreen(screen);
    window.move(screen->geometry().topLeft());
    window.resize(c.size + QSize(20, 20));
    auto* b = new TAdvGlowButton(c.caption, &window);
    QFont f = b->font();
    f.setPointSize(c.pt);
    b->setFont(f);
    b->SetLayout(c.layout);
    if (c.picture) pictures::ShowOnButton(*b, "QLT_IMG_1");
    b->setGeometry(QRect(QPoint(10, 10), c.size));
    window.show();
    QApplication::processEvents();
    const QStringList problems = testsupport::CheckFits(window);
    const bool expectFit = c.lines > 0 || !*c.caption;
    EXPECT_EQ(problems.isEmpty(), expectFit) << problems.join('\n').toStdString();
    if (c.lines > 0) {
      EXPECT_EQ(b->CaptionLines().size(), c.lines) << b->CaptionLines().join('|').toStdString();
    }
    EXPECT_EQ(b->CaptionFont().pointSizeF() < c.pt, c.smaller);
    // Layouts may squeeze the button down to where its caption still fits.
    if (*c.caption) {
      EXPECT_LT(b->minimumSizeHint().width(), b->sizeHint().width());
    }
  }
}

class ScreenFitTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    CloseAll();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  void CloseAll() {
    delete CashForm;
    Form.reset();
    MainForm = nullptr;
  }
  // The main form maximised on the display of `size`, with the home screen in it.
  void OpenOn(const QSize& size) {
    CloseAll();
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    Form = std::make_unique<TQuietMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Form->setScreen(screen);
    Form->setGeometry(screen->availableGeometry());
    ChoiceForm = new TChoiceForm;
    ChoiceForm->PlaceIn(Form->MdiArea);
    Form->showMaximized();
    QApplication::processEvents();
  }
  // The sales screen over the main form with a sale of demo products and every button of its panel.
  void OpenSalesScreen() {
    Form->ShowCashForm(false);
    ASSERT_NE(CashForm, nullptr);
    QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(),
                          "select first 7 PRODUCTID, PRODUCTNAME, RETAILPRICE from PRODUCT order by PRODUCTID");
    int qty = 1;
    while (q.next())
      CashForm->ProductsSold << saletest::Line(q.value(0).toInt(), q.value(1).toString(), qty++ % 3 + 1,
                                               q.value(2).toDouble());
    ASSERT_EQ(CashForm->ProductsSold.size(), 7);
    CashForm->ServerName = "Casey";
    CashForm->ShowSale();
    CashForm->ButtonPanel->setVisible(true);
    for (TAdvGlowButton* b : {CashForm->ClearItemsButton, CashForm->NoChargeButton, CashForm->ReturnButton,
                              CashForm->ServiceChargeButton, CashForm->FuelButton, CashForm->ExportDestinationButton,
                              CashForm->SetCurrencyButton})
      b->setVisible(true);
    QApplication::processEvents();
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TQuietMainForm> Form;
};

TEST_F(ScreenFitTest, HomeScreenFitsEveryDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(SizeName(size).toStdString());
    OpenOn(size);
    EXPECT_EQ(Form->frameGeometry(), testsupport::TillScreen(size)->availableGeometry());
    const QStringList names{"home", "invoice", "clients", "inventory", "staff", "accounts",
                            "vosk", "labels", "in-store", "supplier", "reports"};
    for (int i = 0; i < ChoiceForm->Pages().size(); ++i) {
      ChoiceForm->ShowPage(ChoiceForm->Pages()[i]);
      QApplication::processEvents();
      EXPECT_TRUE(Fits(*Form)) << names[i].toStdString();
      if (QStringList{"home", "invoice", "clients", "inventory", "reports"}.contains(names[i]))
        testsupport::Screenshot(*Form, "home-screen-" + names[i] + "-" + SizeName(size));
    }
    // Where there is room the page buttons keep their designed size.
    if (size.height() >= 800) {
      EXPECT_EQ(ChoiceForm->Button(ChoiceForm->TabSheet1, "Point Of Sale")->size(), QSize(169, 120));
      EXPECT_EQ(ChoiceForm->Button(ChoiceForm->TabSheet11, "5. Stock Valuation Report")->size(), QSize(340, 60));
    }
    // Every button of the bottom bar, Program options last, is on the screen.
    EXPECT_TRUE(Form->rect().contains(QRect(ChoiceForm->AdvGlowButton2->mapTo(Form.get(), QPoint(0, 0)),
                                            ChoiceForm->AdvGlowButton2->size())));
  }
}

TEST_F(ScreenFitTest, WithoutTheIconThemeTheButtonsShowTheirCaptions) {
  QTemporaryDir dir;
  struct RestoreTheme {
    ~RestoreTheme() { pictures::LoadTheme(pictures::DefaultThemeFile()); }
  } restore;
  ASSERT_FALSE(pictures::LoadTheme(dir.filePath("breeze-icons.rcc")));
  OpenOn(QSize(1024, 768));
  OpenSalesScreen();
  for (QWidget* screen : {static_cast<QWidget*>(ChoiceForm), static_cast<QWidget*>(CashForm)}) {
    SCOPED_TRACE(screen->objectName().toStdString());
    for (const TAdvGlowButton* b : screen->findChildren<TAdvGlowButton*>()) {
      EXPECT_TRUE(b->icon().isNull() || b->OwnPicture()) << b->objectName().toStdString();
      if (b->isVisible()) {
        EXPECT_FALSE(b->text().trimmed().isEmpty()) << b->objectName().toStdString();
      }
    }
  }
  EXPECT_EQ(ChoiceForm->btn_Home->text(), "Home");
  EXPECT_EQ(CashForm->HomeButton->text(), "Home");
  EXPECT_TRUE(Fits(*CashForm));
  testsupport::Screenshot(*CashForm, "sales-screen-without-icons-1024x768");
  CloseAll();
  OpenOn(QSize(1024, 768));
  EXPECT_TRUE(Fits(*Form));
  testsupport::Screenshot(*Form, "home-screen-without-icons-1024x768");
}

TEST_F(ScreenFitTest, SalesScreenAndTillHomeMenuFitEveryDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(SizeName(size).toStdString());
    OpenOn(size);
    OpenSalesScreen();
    EXPECT_EQ(CashForm->screen(), Form->screen());
    EXPECT_EQ(CashForm->frameGeometry(), Form->screen()->availableGeometry());
    EXPECT_TRUE(Fits(*CashForm));
    // The sale's columns, Total among them, are all in sight.
    int columns = 0;
    for (int c = 0; c < CashForm->BarcodeGrid->columnCount(); ++c) columns += CashForm->BarcodeGrid->columnWidth(c);
    EXPECT_LE(columns, CashForm->BarcodeGrid->viewport()->width());
    testsupport::Screenshot(*CashForm, "sales-screen-" + SizeName(size));

    // The till home menu covers the sales screen, every button in sight.
    TSelectForm menu(CashForm);
    menu.show();
    menu.Timer3Timer();  // the company logo, shown a moment after the menu
    QApplication::processEvents();
    EXPECT_EQ(menu.screen(), CashForm->screen());
    EXPECT_EQ(menu.frameGeometry(), CashForm->frameGeometry());
    EXPECT_TRUE(Fits(menu));
    testsupport::Screenshot(menu, "till-home-menu-" + SizeName(size));

    // Its clock form opens in the middle of it, not at the corner over the logo.
    TClockInForm clock(&menu);
    clock.show();
    QApplication::processEvents();
    EXPECT_LE(Off(clock.frameGeometry(), menu.frameGeometry()), 2);
    EXPECT_TRUE(Fits(clock));
    clock.close();
    menu.CloseMenu();
  }
}

// A small form of the till made for one owner window.
struct RSmallForm {
  const char* name;
  std::function<platform::Form*(QWidget* owner)> make;
  bool centred;  // else it opens where the user last put it
};

const RSmallForm kSmallForms[] = {
    {"password", [](QWidget* o) {
       auto* f = new TPassword_Form(o);
       f->PassNum = 31;
       return f;
     }, true},
    {"user-code-new-sale", [](QWidget* o) { return new TInputKeyForm(o); }, true},
    {"user-code-reopen", [](QWidget* o) { return new TInput3Form(o); }, true},
    {"clock-form", [](QWidget* o) { return new TClockInForm(o); }, true},
    {"miscellaneous", [](QWidget* o) { return new TMiscForm(o); }, true},
    {"touch-keyboard-numpad", [](QWidget* o) {
       auto* f = new TfrmKeyboard(o);
       f->setWindowTitle("Reason for adjustment");
       return f;
     }, true},
    {"key-help", [](QWidget* o) { return new TKeyHelpForm(o); }, true},
    {"till-user", [](QWidget* o) { return new TfrmTillUser(o); }, true},
    {"select-date", [](QWidget* o) { return new TSelectDateForm(o); }, true},
    {"key-pad", [](QWidget* o) { return new TKeyPadF(o); }, false},
};

TEST_F(ScreenFitTest, SmallFormsOpenCentredOnTheirWindowAndFitEveryDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(SizeName(size).toStdString());
    OpenOn(size);
    for (const RSmallForm& c : kSmallForms) {
      SCOPED_TRACE(c.name);
      std::unique_ptr<platform::Form> form(c.make(Form.get()));
      form->show();
      QApplication::processEvents();
      if (c.centred) {
        EXPECT_EQ(form->screen(), Form->screen());
        EXPECT_LE(Off(form->frameGeometry(), Form->frameGeometry()), 2);
      }
      EXPECT_TRUE(Fits(*form));
      testsupport::Screenshot(*form, QString(c.name) + "-" + SizeName(size));
      if (auto* keyboard = dynamic_cast<TfrmKeyboard*>(form.get())) {
        // The full keyboard is wider: it is centred again.
        keyboard->AdvGlowButton3Click();
        QApplication::processEvents();
        EXPECT_LE(Off(form->frameGeometry(), Form->frameGeometry()), 2);
        EXPECT_TRUE(Fits(*form));
        testsupport::Screenshot(*form, "touch-keyboard-standard-" + SizeName(size));
      }
      form->close();
    }

    // The log-in form comes before any other window: centred on its screen.
    TLoginForm login;
    login.move(Form->screen()->availableGeometry().topLeft());
    login.show();
    QApplication::processEvents();
    EXPECT_LE(Off(login.frameGeometry(), Form->screen()->availableGeometry()), 2);
    EXPECT_TRUE(Fits(login));
    testsupport::Screenshot(login, "log-in-" + SizeName(size));
    login.close();
  }
}

TEST_F(ScreenFitTest, KeyPadLeftOffTheScreenComesBackOntoIt) {
  OpenOn(QSize(1024, 768));
  const QRect screen = Form->screen()->availableGeometry();
  const struct {
    int left, top;
  } cases[] = {{screen.left() + 100, 50}, {screen.right() + 900, screen.bottom() + 500}, {-4000, -300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1,%2").arg(c.left).arg(c.top).toStdString());
    platform::Registry reg;
    reg.WriteInteger("KeyPad", "Left", c.left);
    reg.WriteInteger("KeyPad", "Top", c.top);
    TKeyPadF pad(Form.get());
    pad.show();
    QApplication::processEvents();
    EXPECT_TRUE(pad.screen()->availableGeometry().contains(pad.frameGeometry()))
        << pad.frameGeometry().x() << "," << pad.frameGeometry().y();
    // A place on the screen is kept as the user left it.
    if (screen.contains(QRect(QPoint(c.left, c.top), pad.frameGeometry().size()))) {
      EXPECT_EQ(pad.pos(), QPoint(c.left, c.top));
    }
    pad.close();
  }
}

TEST_F(ScreenFitTest, EscClosesFormsThatHaveACancelOrClose) {
  OpenOn(QSize(1280, 800));
  const std::pair<const char*, std::function<platform::Form*(QWidget*)>> cases[] = {
      {"clock form (Close)", [](QWidget* o) { return new TClockInForm(o); }},
      {"miscellaneous (Cancel)", [](QWidget* o) { return new TMiscForm(o); }},
      {"touch keyboard (Cancel)", [](QWidget* o) { return new TfrmKeyboard(o); }},
      {"key pad (close)", [](QWidget* o) { return new TKeyPadF(o); }},
      {"till user (Exit)", [](QWidget* o) { return new TfrmTillUser(o); }},
      {"select date (Escape)", [](QWidget* o) { return new TSelectDateForm(o); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    std::unique_ptr<platform::Form> form(make(Form.get()));
    // Esc goes to whatever has the focus in the form, as a key press would.
    QTimer::singleShot(0, form.get(), [&form] {
      QWidget* target = form->focusWidget() ? form->focusWidget() : form.get();
      QTest::keyClick(target, Qt::Key_Escape);
    });
    // A form that ignored Esc would wait for ever: end it with another result.
    QTimer::singleShot(3000, form.get(), [&form] { form->SetModalResult(platform::mrOk); });
    EXPECT_EQ(form->ExecModal(), platform::mrCancel);
    EXPECT_FALSE(form->isVisible());
  }
}

// The touch pages of the demo store: its category page and the product page of its first category.
TEST_F(ScreenFitTest, ButtonPagesOfTheDemoStoreFitEveryDisplay) {
  platform::Registry().WriteBool("CReg", "ShowButons", true);
  platform::Registry().WriteInteger("CReg", "Main", 1);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(SizeName(size).toStdString());
    OpenOn(size);
    Form->ShowCashForm(false);
    ASSERT_NE(CashForm, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(CashForm->PageControl->currentWidget(), CashForm->TabSheet2);
    EXPECT_FALSE(CashForm->SelectButtons[0]->isHidden());
    EXPECT_TRUE(Fits(*CashForm));
    testsupport::Screenshot(*CashForm, "button-pages-category-" + SizeName(size));

    CashForm->EditButtonExecute(CashForm->SelectButtons[0]);
    QApplication::processEvents();
    ASSERT_EQ(CashForm->PageControl->currentWidget(), CashForm->TabSheet1);
    EXPECT_FALSE(CashForm->ProductButtons[0]->isHidden());
    EXPECT_TRUE(Fits(*CashForm));
    testsupport::Screenshot(*CashForm, "button-pages-product-" + SizeName(size));
  }
}

// The sales screen as it opens, its button panel hidden: PAY and QTY are in sight on every page, on every
// display, without the help key that shows the panel.
TEST_F(ScreenFitTest, PayAndQtyAreInSightOnEveryPage) {
  platform::Registry().WriteBool("CReg", "ShowButons", true);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(SizeName(size).toStdString());
    OpenOn(size);
    Form->ShowCashForm(false);
    ASSERT_NE(CashForm, nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(CashForm->ButtonPanel->isVisible());
    for (QWidget* page : {CashForm->TabSheet2, CashForm->TabSheet1, CashForm->TabSheet14}) {
      SCOPED_TRACE(CashForm->PageControl->tabText(CashForm->PageControl->indexOf(page)).toStdString());
      CashForm->PageControl->setCurrentWidget(page);
      QApplication::processEvents();
      for (const char* caption : {"PAY", "QTY"}) {
        bool inSight = false;
        for (QAbstractButton* b : CashForm->findChildren<QAbstractButton*>())
          if (b->text() == caption && b->isVisible() && !b->visibleRegion().isEmpty()) inSight = true;
        EXPECT_TRUE(inSight) << caption;
      }
      EXPECT_TRUE(Fits(*CashForm));
    }
  }
}

// A till that shows only the scan tab (the scan interface) reaches the store's button pages through
// "Menu"; a store without them goes back to the home menu as before.
TEST_F(ScreenFitTest, TheScanInterfaceReachesTheDemoButtonsThroughMenu) {
  platform::Registry().WriteBool("CReg", "ShowButons", false);
  OpenOn(QSize(1024, 768));
  Form->ShowCashForm(false);
  ASSERT_NE(CashForm, nullptr);
  QApplication::processEvents();
  ASSERT_FALSE(CashForm->PageControl->isTabVisible(CashForm->PageControl->indexOf(CashForm->TabSheet2)));
  CashForm->ButtonPanel->setVisible(true);
  QTest::mouseClick(CashForm->MenuButton, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(CashForm->PageControl->currentWidget(), CashForm->TabSheet2);
  EXPECT_EQ(CashForm->SelectButtons[0]->text(), "BAKERY");
  EXPECT_TRUE(CashForm->SelectButtons[0]->isVisible());
  QTest::mouseClick(CashForm->SelectButtons[0], Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(CashForm->PageControl->currentWidget(), CashForm->TabSheet1);
  EXPECT_EQ(CashForm->ProductButtons[2]->text(), "Croissant");
  QTest::mouseClick(CashForm->ProductButtons[2], Qt::LeftButton);
  ASSERT_EQ(CashForm->ProductsSold.size(), 1);
  EXPECT_EQ(CashForm->ProductsSold[0].P_NameArray, "Croissant");
  EXPECT_TRUE(Fits(*CashForm));
  testsupport::Screenshot(*CashForm, "scan-interface-buttons-1024x768");

  // Without button pages "Menu" is the Done step: the sale is kept and the tabs stay hidden.
  CloseAll();
  ExecSql(Db->QueltoDBConnection.Db(), "delete from BUTTONS");
  OpenOn(QSize(1024, 768));
  Form->ShowCashForm(false);
  int menus = 0;
  TCashFormHooks::ShowSelectForm = [&menus](TCashForm&) { ++menus; };
  CashForm->SelectButtonClick();
  TCashFormHooks::ShowSelectForm = nullptr;
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(CashForm->PageControl->isTabVisible(CashForm->PageControl->indexOf(CashForm->TabSheet2)));
}

TEST_F(ScreenFitTest, PicturesForTheReadme) {
  // The home screen and a sale on the sales screen at 1280 by 800, small enough to keep in the repository.
  OpenOn(QSize(1280, 800));
  const auto small = [](QWidget& w) { return w.grab().toImage().scaledToWidth(960, Qt::SmoothTransformation); };
  const QImage home = small(*Form);
  OpenSalesScreen();
  // The buttons a demo till shows.
  for (TAdvGlowButton* b : {CashForm->ExportDestinationButton, CashForm->SetCurrencyButton, CashForm->FuelButton,
                            CashForm->NoChargeButton, CashForm->ReturnButton})
    b->setVisible(false);
  QApplication::processEvents();
  const QImage sale = small(*CashForm);
  const QString shots = testsupport::ScreenshotFolder();
  ASSERT_TRUE(home.save(shots + "/readme-home-screen.png"));
  ASSERT_TRUE(sale.save(shots + "/readme-sales-screen.png"));
  // QUELTO_UPDATE_DOCS=1 puts them where the README shows them.
  if (qEnvironmentVariable("QUELTO_UPDATE_DOCS") == QLatin1String("1")) {
    const QString docs = testsupport::SourceFolder() + "/docs";
    QDir().mkpath(docs);
    EXPECT_TRUE(home.save(docs + "/home-screen.png"));
    EXPECT_TRUE(sale.save(docs + "/sales-screen.png"));
  }
}

}  // namespace
