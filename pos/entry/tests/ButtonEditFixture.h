#pragma once
// A sales screen in button edit mode on a store database, with the colour choice scripted.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QTabWidget>
#include <optional>

#include "pos/core/GlowButton.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/Handles.h"
#include "pos/entry/tests/EntryFixture.h"

namespace entrytest {

// A BUTTONS row read back.
struct RStored {
  QString caption;
  int pid = 0;
  QString visible;
  int size = 0;
  qint64 color = 0;
  qint64 bcolor = 0;
  QRect bounds;  // left, top, width, height
  bool subMenu = false;
  int subPage = 0;
  QString hint;
  bool listPrice = false;
  QString printLocation;
};

class ButtonEditTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallButtonPages();
    // The colour dialog answers from the script: nullopt cancels.
    TButtonPageHooks::PickColor = [this](TCashForm&, qint64 start) {
      ColorAsked = start;
      return ColorAnswer;
    };
    Cash->g_ButtonEdit = true;
    Cash->SaleState.ClickFlag = false;
  }
  void TearDown() override {
    TButtonPageHooks::PickColor = nullptr;
    TButtonPageHooks::EditButton = nullptr;
    EntryTest::TearDown();
  }
  // The product page `page` shown, with rows made for it.
  void ShowPage(int page) {
    Cash->PageControl->setCurrentWidget(Cash->TabSheet1);
    Cash->PageNum = page;
    Cash->StartPage(Cash->PageNum, nullptr);
  }
  // Buttons 1..n of the page visible with captions "B1".."Bn".
  void ShowButtons(int page, int n) {
    ShowPage(page);
    for (int i = 1; i <= n; ++i)
      ExecSql(Sql(), "update BUTTONS set VISIBLE = 'true', CAPTION = ? where NAME = ? and PAGE = ?",
              {QString("B%1").arg(i), QString("BitBtn%1").arg(i), page});
    Cash->StartPage(Cash->PageNum, nullptr);
  }
  std::optional<RStored> Stored(const QString& name, int page) {
    QSqlQuery q = ExecSql(Sql(),
                          "select first 1 CAPTION, PRODUCTID, VISIBLE, SIZE, COLOR, BCOLOR, \"LEFT\", TOP, WIDTH, HEIGHT, "
                          "SUBMENU, SUBPAGENUM, HINT, LISTPRICE, PRINTLOCATION from BUTTONS where NAME = ? and PAGE = ? "
                          "order by BID",
                          {name, page});
    if (!q.next()) return std::nullopt;
    RStored r;
    r.caption = q.value(0).toString();
    r.pid = q.value(1).toInt();
    r.visible = q.value(2).toString();
    r.size = q.value(3).toInt();
    r.color = qint64(quint32(q.value(4).toInt()));
    r.bcolor = qint64(quint32(q.value(5).toInt()));
    r.bounds = QRect(q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt(), q.value(9).toInt());
    r.subMenu = q.value(10).toBool();
    r.subPage = q.value(11).toInt();
    r.hint = q.value(12).toString();
    r.listPrice = q.value(13).toBool();
    r.printLocation = q.value(14).toString();
    return r;
  }
  int Count(const QString& where, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), "select count(*) from BUTTONS where " + where, params);
    q.next();
    return q.value(0).toInt();
  }
  TAdvGlowButton* PB(int n) { return Cash->ProductButtons[n - 1]; }
  TAdvGlowButton* CB(int n) { return Cash->SelectButtons[n - 1]; }
  // The button pressed in edit mode, as a touch: the edit dialog takes it.
  void EditPress(TAdvGlowButton* b) { Cash->EditButtonExecute(b); }

  std::optional<qint64> ColorAnswer;
  std::optional<qint64> ColorAsked;
};

}  // namespace entrytest
