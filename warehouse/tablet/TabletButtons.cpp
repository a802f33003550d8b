// The button pages: locating rows, drawing a page (adding the rows it lacks), the page numbers, the back
// history and what a press does.
#include "warehouse/tablet/TabletButtons.h"

#include <QtCore/QDir>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace warehouse {

namespace {

// ReadRow picks these columns by position, so both lists must change together: rowid is value 0
// and COLOR is value 14.
const char* const kRowColumns =
    "rowid, BID, NAME, PAGE, CAPTION, VISIBLE, SUBMENU, SUBPAGENUM, PRODUCTID, LISTPRICE, PRICELOCATION, HINT, "
    "SIZE, BOLD, COLOR";

// Expects a query positioned on a row and selecting kRowColumns. A NULL number reads as 0 and a
// NULL text as an empty string.
RButtonRow ReadRow(const QSqlQuery& q) {
  RButtonRow r;
  r.RowId = q.value(0).toLongLong();
  r.BID = q.value(1).toInt();
  r.Name = q.value(2).toString();
  r.Page = q.value(3).toInt();
  r.Caption = q.value(4).toString();
  r.Visible = q.value(5).toString();
  r.SubMenu = q.value(6).toString();
  r.SubPageNum = q.value(7).toInt();
  r.ProductID = q.value(8).toInt();
  r.ListPrice = q.value(9).toString();
  r.PriceLocation = q.value(10).toString();
  r.Hint = q.value(11).toString();
  r.Size = q.value(12).toInt();
  r.Bold = q.value(13).toString();
  r.Color = q.value(14).toInt();
  return r;
}

// Compares the whole caption, ignoring case; a caption that merely contains "next" is an ordinary
// button.
bool IsNavigationCaption(const QString& pText) {
  return pText.compare(QLatin1String(kNextCaption), Qt::CaseInsensitive) == 0 ||
         pText.compare(QLatin1String(kBackCaption), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The face names double as the NAME keys of the BUTTONS rows. Array index and button number differ
// by one: MenuFaces[4] is "Select5".
TButtonPages::TButtonPages(TDM1& pDM, ITabletSale& pSale) : fDM(pDM), fSale(pSale) {
  for (int i = 0; i < kMenuButtons; ++i) MenuFaces[i].Name = QStringLiteral("Select%1").arg(i + 1);
  for (int i = 0; i < kItemButtons; ++i) ItemFaces[i].Name = QStringLiteral("BitBtn%1").arg(i + 1);
}

// The pointer leads into the live face arrays, whose contents change when a page is drawn or a
// failed command is undone. Callers that draw while still needing the old face copy it first.
RButtonFace* TButtonPages::Face(const QString& pControl) {
  for (auto& f : MenuFaces)
    if (f.Name == pControl) return &f;
  for (auto& f : ItemFaces)
    if (f.Name == pControl) return &f;
  return nullptr;
}

// With duplicate rows the lowest rowid wins, so repeated lookups agree. The page builders take an
// empty result as the sign to insert a default row.
std::optional<RButtonRow> TButtonPages::Locate(const QString& pName, int pPage) {
  QSqlQuery q = fDM.Exec(QStringLiteral("select %1 from BUTTONS where NAME = ? collate nocase and PAGE = ? "
                                        "order by rowid limit 1")
                             .arg(QLatin1String(kRowColumns)),
                         {pName, pPage});
  if (!q.next()) return std::nullopt;
  return ReadRow(q);
}

// The outermost call owns the savepoint, the state copy and the error message. A nested call just
// runs its work, so its exception travels up and undoes the whole outer command, and its own
// pFailureMessage isn't used.
bool TButtonPages::Command(const std::function<void()>& pWork, const QString& pFailureMessage) {
  if (fDepth > 0) {
    pWork();
    return true;
  }
  // Copies just the RButtonPageFields part: pages, history, editor state and faces. The depth
  // counter and the queued work lie outside it and are reset by hand on failure.
  const RButtonPageFields saved = *this;
  ++fDepth;
  bool ok = true;
  try {
    fDM.Exec(QStringLiteral("SAVEPOINT ButtonEdit"));
    try {
      pWork();
      fDM.Exec(QStringLiteral("RELEASE SAVEPOINT ButtonEdit"));
    } catch (...) {
      try {
        fDM.Exec(QStringLiteral("ROLLBACK TO SAVEPOINT ButtonEdit"));
        // ROLLBACK TO undoes the writes but leaves the savepoint open, so it still has to be
        // released. An error in this cleanup is swallowed so that the first exception is the one
        // reported.
        fDM.Exec(QStringLiteral("RELEASE SAVEPOINT ButtonEdit"));
      } catch (const std::exception&) {
      }
      throw;
    }
    fDM.CommitWork();
  } catch (const std::exception& e) {
    ok = false;
    static_cast<RButtonPageFields&>(*this) = saved;
    // Work queued by a failed press must not reach the sale.
    fAfter.clear();
    --fDepth;
    Changed();
    platform::ShowMessage(pFailureMessage.isEmpty() ? QString::fromUtf8(e.what()) : pFailureMessage);
    return false;
  }
  --fDepth;
  // The sale's own work runs once the buttons' rows are stored: it keeps its own transactions.
  const auto after = std::move(fAfter);
  // A moved-from vector has unspecified contents, so it is emptied explicitly. Running from the
  // local copy also lets the queued work start new commands that queue work of their own.
  fAfter.clear();
  Changed();
  for (const auto& a : after) a();
  return ok;
}

// Stays silent inside a command, so several nested page builds lead to one redraw at the end.
void TButtonPages::Changed() {
  if (fDepth == 0 && OnChanged) OnChanged();
}

// Hidden means exactly "false" in any case; an empty VISIBLE shows the button. Each visible row
// drawn also becomes the selected button, so after a page is built the selection rests on its last
// visible button.
void TButtonPages::DisplayRow(RButtonFace& pFace, const RButtonRow& pRow, bool pMenu, bool pColour) {
  pFace.Text = pRow.Caption;
  if (pRow.Visible.toUpper() != QLatin1String("FALSE")) {
    pFace.Visible = true;
    gSelectedButton = pFace.Name;
    Set_Edit_State(fEdit_GButtonMenu, SelectPage, PageNum, Get_Back_Page(), pRow.Caption, pRow.Name);
  } else {
    pFace.Visible = false;
  }
  pFace.Size = pRow.Size;
  pFace.Bold = pRow.Bold.toUpper() == QLatin1String("TRUE");
  // The caller leaves colour out when redrawing after inserts, since InsertDefaultRow writes no
  // COLOR.
  if (pMenu && pColour) pFace.Color = pRow.Color;
}

// Button 1 of a new page starts visible and the rest hidden, so there is one button to begin
// editing with. Menu button 5 is captioned "Category5"; item button 7 of page 3 becomes "P3 Pro7",
// while item button 1 reads "Click to edit".
void TButtonPages::InsertDefaultRow(const QString& pName, int pPage, int pNumber, bool pMenu) {
  const int bid = fDM.GetNewPrimaryKey(QStringLiteral("buttons"), QStringLiteral("BID"));
  QString caption, visible = pNumber == 1 ? QStringLiteral("true") : QStringLiteral("false");
  if (pMenu)
    caption = QStringLiteral("Category%1").arg(pNumber);
  else
    caption = pNumber == 1 ? QStringLiteral("Click to edit") : QStringLiteral("P%1 Pro%2").arg(pPage).arg(pNumber);
  fDM.Exec(QStringLiteral("insert into BUTTONS (BID, SUBMENU, LISTPRICE, NAME, CAPTION, VISIBLE, SIZE, BOLD, MARGIN, "
                          "ALIGNMENT, PAGE, PRODUCTID, HINT) values (?, 'false', 'true', ?, ?, ?, ?, ?, 2, 2, ?, 0, ?)"),
           {bid, pName, caption, visible, pMenu ? 18 : 10, pMenu ? QStringLiteral("false") : QStringLiteral("true"),
            pPage, pMenu ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString())});
}

// pAssignments becomes part of the statement as it stands and needs one ? per entry of pValues, in
// the same order. The row id is bound last because its placeholder follows them.
void TButtonPages::UpdateRow(qint64 pRowId, const QString& pAssignments, const QVariantList& pValues) {
  QVariantList values = pValues;
  values << pRowId;
  fDM.Exec("update BUTTONS set " + pAssignments + " where rowid = ?", values);
}

// instr finds the text anywhere in the name and respects case, so "Select1" would also count
// Select10 to Select19.
int TButtonPages::CountVisible(int pPage, const QString& pPrefix) {
  return fDM
      .Scalar(QStringLiteral("select count(*) from BUTTONS where PAGE = ? and VISIBLE = 'true' and instr(NAME, ?) > 0"),
              {pPage, pPrefix})
      .toInt();
}

// Menu pages are numbered 1 and 2 by SelectPage and share the PAGE column with item pages; the
// button name tells them apart. The page being left goes into the history before PageNum is
// overwritten.
void TButtonPages::Build_Menu_Page() {
  Command([&] {
    Push_Page_History(PageNum);
    PageNum = SelectPage;
    bool created = false;
    for (int i = 1; i <= kMenuButtons; ++i) {
      const QString name = QStringLiteral("Select%1").arg(i);
      if (const auto row = Locate(name, SelectPage)) {
        DisplayRow(MenuFaces[i - 1], *row, true, true);
      } else {
        InsertDefaultRow(name, SelectPage, i, true);
        created = true;
      }
    }
    if (!created) return;
    // Inserted rows weren't drawn in the first pass, so the page is read once more.
    for (int i = 1; i <= kMenuButtons; ++i)
      if (const auto row = Locate(QStringLiteral("Select%1").arg(i), SelectPage))
        DisplayRow(MenuFaces[i - 1], *row, true, false);
  });
}

// Returns false when the sender was a next or back button: the menu page set was switched instead,
// and the caller must not go to the item tab.
bool TButtonPages::Build_Item_Page(int& pPage, const RButtonFace* pSender) {
  if (pSender && IsNavigationCaption(pSender->Text)) {
    Toggle_Page_Set();
    return false;
  }
  // The caller's page may be a field that a failed command puts back; work on a copy until it succeeds.
  int page = pPage;
  // The second menu page's categories own item pages 25 to 48, so category 5 there opens page 29.
  // Numbers above 24 pass unchanged, which keeps a page that was already shifted from being
  // shifted twice.
  if (SelectPage == 2 && page <= 24) page += 24;
  pPage = page;
  Command([&] {
    bool created = false;
    for (int i = 1; i <= kItemButtons; ++i) {
      const QString name = QStringLiteral("BitBtn%1").arg(i);
      if (const auto row = Locate(name, page)) {
        DisplayRow(ItemFaces[i - 1], *row, false, false);
      } else {
        InsertDefaultRow(name, page, i, false);
        created = true;
      }
    }
    if (!created) return;
    for (int i = 1; i <= kItemButtons; ++i)
      if (const auto row = Locate(QStringLiteral("BitBtn%1").arg(i), page)) DisplayRow(ItemFaces[i - 1], *row, false, false);
  });
  return true;
}

void TButtonPages::Show_Category_Page() {
  const RButtonFace* sender = Face(gSelectedButton);
  // A copy, because building the page redraws the faces and moves gSelectedButton.
  const RButtonFace copy = sender ? *sender : RButtonFace{};
  if (Build_Item_Page(PageNum, sender ? &copy : nullptr)) ActiveTab = TButtonTab::Items;
}

void TButtonPages::Toggle_Page_Set() {
  SelectPage = SelectPage == 1 ? 2 : 1;
  Build_Menu_Page();
}

// Page 1 or lower restarts the history. Otherwise a page is added once at most; Get_Back_Page
// relies on that when it cuts the list at the first occurrence of its last entry.
void TButtonPages::Push_Page_History(int pPage) {
  if (pPage <= 1) {
    fLastPageNum = {1};
    return;
  }
  if (!fLastPageNum.contains(pPage)) fLastPageNum << pPage;
}

// Not a pure read: when the last entry is the current page, it is dropped. With history {1, 30,
// 40} on page 40 the list becomes {1, 30} and the answer is 30. With {1, 30} on page 30 the first
// call returns 30 and leaves {1}, and the next call returns 1.
int TButtonPages::Get_Back_Page() {
  if (fLastPageNum.isEmpty()) return 1;
  const int last = fLastPageNum.last();
  if (last != PageNum) return last;
  fLastPageNum.resize(fLastPageNum.indexOf(last));
  return fLastPageNum.size() > 1 ? fLastPageNum.last() : last;
}

// False means the press is to be dropped: a reference is required and the dialog left it empty. A
// reference that is already set is kept without asking.
bool TButtonPages::Ensure_Table_Reference() {
  if (fSale.AskUserRef()) {
    if (fSale.ServerTableNum().isEmpty()) fSale.TabelNumberCheck();
    return !fSale.ServerTableNum().isEmpty();
  }
  if (!g_ButtonEdit) fSale.SetTableNumber(fSale.TableNumber() + 1);
  fSale.SetServerTableNum(QString::number(fSale.TableNumber()));
  return true;
}

void TButtonPages::EditButtonExecuteExecute(const QString& pControl) {
  RButtonFace* face = Face(pControl);
  // Done before Command, so the reference dialog doesn't wait inside an open savepoint.
  if (!face || !Ensure_Table_Reference()) return;
  Command([&] {
    gSelectedButton = face->Name;
    ButtonName = face->Name;
    ButtonCaption = face->Text;
    const QString text = face->Text;
    if (ButtonName.left(6).trimmed().toUpper() != QLatin1String("BITBTN")) {
      Push_Page_History(1);
      // "Select" is six characters long, so "Select12" gives category 12. On the second page set
      // Build_Item_Page then turns that into page 36.
      PageNum = ButtonName.mid(6, 2).trimmed().toInt();
      Set_Edit_State(2, SelectPage, PageNum, Get_Back_Page(), text, ButtonName);
      // Takes its sender from gSelectedButton, set above, so a menu button captioned as next or
      // back switches the page set here.
      Show_Category_Page();
      lbInfo = QStringLiteral("Category: ") + text;
      btNameEdit = text;
      return;
    }
    ButtonName = face->Name;
    lbInfo = text;
    Set_Edit_State(1, SelectPage, PageNum, Get_Back_Page(), text, ButtonName);
    Press_Item_Button(face->Name, 1);
  });
}

// Tries the cases in a fixed order: back button, sub-menu, editing, missing row, sale. Back and
// sub-menu buttons therefore still navigate while ClickFlag is off.
void TButtonPages::Press_Item_Button(const QString& pControl, int pQuantity) {
  const RButtonFace* face = Face(pControl);
  if (!face) return;
  // Building another page below would overwrite the face that was pressed.
  const RButtonFace button = *face;
  Command([&] {
    ButtonName = button.Name;
    ButtonCaption = button.Text;
    if (ButtonCaption.compare(QLatin1String(kBackCaption), Qt::CaseInsensitive) == 0 && Get_Back_Page() != 0) {
      // The second call gives the page to use, since the one in the condition may have just
      // dropped the current page from the history.
      int b = Get_Back_Page();
      // Pages below 25, or below 49 on the second page set, belong directly to a category, so
      // going back from them to page 1 means the main menu. Other pages are redrawn from their
      // rows.
      if (b == 1 && (PageNum < 25 || (SelectPage == 2 && PageNum < 49))) {
        ActiveTab = TButtonTab::MainMenu;
        Push_Page_History(1);
      } else {
        Build_Item_Page(b, nullptr);
        Push_Page_History(b);
        PageNum = b;
      }
      return;
    }
    // The row is looked up on PageNum, so PageNum has to match the page whose faces are shown.
    const auto row = Locate(ButtonName, PageNum);
    if (row && row->SubMenu.toUpper() == QLatin1String("TRUE")) {
      if (row->SubPageNum != 0) {
        // Has to come before PageNum changes, or the back button couldn't find the page being
        // left. A sub-menu row with page 0 does nothing.
        Push_Page_History(PageNum);
        PageNum = row->SubPageNum;
        Build_Item_Page(PageNum, nullptr);
      }
      return;
    }
    if (!ClickFlag) {
      Action4Execute(button.Name);
      return;
    }
    if (!row) {
      lbInfo = QStringLiteral("Product not assigned");
      // Queued so that the message box opens after the savepoint is closed.
      fAfter.push_back([] { platform::ShowMessage(QStringLiteral("Product not available!")); });
      return;
    }
    const RButtonRow r = *row;
    const QString caption = ButtonCaption;
    if (r.ListPrice.toUpper() == QLatin1String("TRUE")) {
      // Captures copies, because the faces and fields may have changed by the time this runs,
      // after the commit.
      fAfter.push_back([this, r, caption, pQuantity] {
        fSale.Add_Product_To_Sale(r.ProductID, pQuantity, fSale.Get_Location_Price(r.PriceLocation, r.ProductID),
                                  fSale.Get_Stock_Code(r.ProductID), caption, r.BID);
      });
    } else {
      // Without a list price the button adds a text line such as "  # No onions", with product id
      // "0" and quantity 1; pQuantity isn't used.
      fAfter.push_back([this, r, caption] {
        fSale.Add_To_Order_Box(fSale.OInsertFlag(), QStringLiteral("  # ") + caption,
                               platform::Clock::Time().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("0"), r.BID, 1);
      });
    }
  });
}

void TButtonPages::HomeImageClick() {
  Command([&] {
    // Must be set first, as Build_Menu_Page draws whichever page set SelectPage names. ShowMenu
    // leaves it alone and so keeps the current set.
    SelectPage = 1;
    Build_Menu_Page();
    ActiveTab = TButtonTab::MainMenu;
  });
}

void TButtonPages::ShowMenu() {
  Command([&] {
    ActiveTab = TButtonTab::MainMenu;
    Build_Menu_Page();
  });
}

// The kind is compared exactly: "Item" would read MenuMode. A missing entry yields 3.
int Read_Menu_Mode(const QString& pFolder, const QString& pKind) {
  const platform::IniFile ini(QDir(pFolder).filePath(QStringLiteral("settings.ini")));
  return ini.ReadInteger(QStringLiteral("Menu"), pKind == QLatin1String("item") ? QStringLiteral("ItemMode")
                                                                                 : QStringLiteral("MenuMode"), 3);
}

// Section and key choice must stay the same as in Read_Menu_Mode, or a saved mode wouldn't be
// found again.
void Write_Menu_Mode(const QString& pFolder, const QString& pKind, int pValue) {
  platform::IniFile ini(QDir(pFolder).filePath(QStringLiteral("settings.ini")));
  ini.WriteInteger(QStringLiteral("Menu"), pKind == QLatin1String("item") ? QStringLiteral("ItemMode")
                                                                          : QStringLiteral("MenuMode"), pValue);
}

}  // namespace warehouse
