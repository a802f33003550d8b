// The button editor: selecting, renaming, revealing, hiding, sub-menus, back buttons, the pair of menu
// pages and linking a product. Rows are never deleted here (a removed button is hidden), only the
// DISCOUNT row of a button's old caption.
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletButtons.h"

namespace warehouse {

namespace {

const QString kInUse = QStringLiteral("The Button name is already in use! Please select another");

bool IsBack(const QString& pText) { return pText.compare(QLatin1String(kBackCaption), Qt::CaseInsensitive) == 0; }

}  // namespace

int TButtonPages::MenuButtonNumber() const {
  // A menu button's press builds its item page, which leaves that page (k + 24 on menu page 2) and the
  // item page's last button in the editor state; the menu page build leaves the menu button itself.
  if (fEdit_btName.startsWith(QLatin1String("Select"), Qt::CaseInsensitive)) return fEdit_btName.mid(6).trimmed().toInt();
  return fEdit_GPageNum > 24 && fEdit_GPageNum <= 48 ? fEdit_GPageNum - 24 : fEdit_GPageNum;
}

void TButtonPages::SetEditing(bool pOn) {
  g_ButtonEdit = pOn;
  ClickFlag = !pOn;
  EditButtonPanelVisible = pOn;
  if (!pOn) ActiveTab = TButtonTab::MainMenu;
  Changed();
}

void TButtonPages::Set_Edit_State(int pKind, int pMenuPage, int pPage, int pBackPage, const QString& pText,
                                  const QString& pName) {
  fEdit_GButtonMenu = pKind;
  fEdit_SelectPage = pMenuPage;
  fEdit_GPageNum = pPage;
  fEdit_fLastPageNum = pBackPage;
  fEdit_btName = pName;
  btNameEdit = pText;
}

void TButtonPages::Action4Execute(const QString& pControl) {
  if (const RButtonFace* face = Face(pControl)) {
    ButtonName = face->Name;
    ButtonCaption = face->Text;
  }
}

void TButtonPages::SaveButtonsClick() {
  if (btNameEdit.trimmed().isEmpty()) return;
  Command([&] {
    PageNum = fEdit_GButtonMenu == 1 ? fEdit_GPageNum : MenuButtonNumber();
    ButtonName = fEdit_btName;
    if (fEdit_GButtonMenu == 1) {
      Set_Item_Button_Name(btNameEdit, QString(), true);
    } else {
      Rename_Menu_Button(btNameEdit);
      ActiveTab = TButtonTab::MainMenu;
    }
  });
}

bool TButtonPages::Set_Item_Button_Name(const QString& pCaption, const QString& pProductId, bool pCheck) {
  bool result = false;
  Command([&] {
    if (pCaption.trimmed().isEmpty()) {
      if (const auto row = Locate(ButtonName, PageNum))
        UpdateRow(row->RowId, QStringLiteral("CAPTION = ?, PRODUCTID = 0, VISIBLE = 'true'"), {pCaption});
      fDM.Exec(QStringLiteral("delete from DISCOUNT where rowid = (select rowid from DISCOUNT where CAPTION = ? collate "
                              "nocase and PAGE = ? order by rowid limit 1)"),
               {ButtonCaption, PageNum});
    } else {
      // Only the item buttons of the page count: menu rows share the numbers 1 and 2 with item pages.
      if (pCheck && !IsBack(pCaption) &&
          fDM.Scalar(QStringLiteral("select count(*) from BUTTONS where CAPTION = ? collate nocase and PAGE = ? and "
                                    "VISIBLE = 'true' collate nocase and NAME like 'BitBtn%'"),
                     {pCaption, PageNum})
                  .toInt() > 0) {
        platform::ShowMessage(kInUse);
        return;
      }
      const QVariant rowId = fDM.Scalar(
          QStringLiteral("select rowid from BUTTONS where NAME = ? and PAGE = ? order by rowid limit 1"),
          {ButtonName, PageNum});
      if (rowId.isValid()) {
        if (pProductId.trimmed().isEmpty())
          UpdateRow(rowId.toLongLong(), QStringLiteral("CAPTION = ?, VISIBLE = 'true'"), {pCaption});
        else
          UpdateRow(rowId.toLongLong(), QStringLiteral("CAPTION = ?, PRODUCTID = ?, VISIBLE = 'true'"),
                    {pCaption, pProductId.trimmed().toInt()});
      }
      const QString discount = QStringLiteral(
          "(select rowid from DISCOUNT where CAPTION = ? collate nocase and PAGE = ? order by rowid limit 1)");
      if (!pProductId.trimmed().isEmpty())
        fDM.Exec("delete from DISCOUNT where rowid = " + discount, {ButtonCaption, PageNum});
      else
        fDM.Exec("update DISCOUNT set CAPTION = ? where rowid = " + discount, {pCaption, ButtonCaption, PageNum});
    }
    Build_Item_Page(PageNum, nullptr);
    result = true;
  });
  return result;
}

void TButtonPages::Rename_Menu_Button(const QString& pCaption) {
  Command([&] {
    if (!IsBack(pCaption) &&
        fDM.Scalar(QStringLiteral("select count(*) from BUTTONS where CAPTION = ? collate nocase and PAGE = ? and "
                                  "VISIBLE = 'true' collate nocase and NAME like 'Select%'"),
                   {pCaption, SelectPage})
                .toInt() > 0) {
      platform::ShowMessage(kInUse);
      return;
    }
    const auto row = Locate(QStringLiteral("Select%1").arg(PageNum), SelectPage);
    if (row && !pCaption.trimmed().isEmpty()) Set_Menu_Button_Caption(*row, pCaption);
  });
}

void TButtonPages::Set_Menu_Button_Caption(const RButtonRow& pRow, const QString& pCaption) {
  Command([&] {
    UpdateRow(pRow.RowId, QStringLiteral("CAPTION = ?"), {pCaption});
    Build_Menu_Page();
  });
}

void TButtonPages::Image17Click() {
  Command([&] {
    const bool menu = ActiveTab == TButtonTab::MainMenu;
    const int count = menu ? kMenuButtons : kItemButtons;
    const int page = menu ? SelectPage : PageNum;
    for (int i = 1; i <= count; ++i) {
      const QString name = (menu ? QStringLiteral("Select%1") : QStringLiteral("BitBtn%1")).arg(i);
      const auto row = Locate(name, page);
      if (!row || row->Visible != QLatin1String("false")) continue;
      UpdateRow(row->RowId, QStringLiteral("VISIBLE = 'true'"), {});
      if (menu) {
        Build_Menu_Page();
        PageNum = i;
      } else {
        Build_Item_Page(PageNum, nullptr);
      }
      gSelectedButton = name;
      ButtonName = name;
      ButtonCaption = Face(name)->Text;
      Set_Edit_State(menu ? 2 : 1, SelectPage, PageNum, Get_Back_Page(), row->Caption, row->Name);
      return;
    }
  });
}

void TButtonPages::Image22Click() {
  Command([&] {
    SelectPage = fEdit_SelectPage;
    PageNum = fEdit_GButtonMenu == 1 ? fEdit_GPageNum : MenuButtonNumber();
    ButtonName = fEdit_btName;
    if (fEdit_GButtonMenu == 1)
      Remove_Item_Button();
    else
      Remove_Menu_Button();
  });
}

void TButtonPages::Remove_Menu_Button() {
  Command([&] {
    const QVariant rowId = fDM.Scalar(QStringLiteral("select rowid from BUTTONS where NAME = ? collate nocase and "
                                                     "CAPTION = ? collate nocase and PAGE = ? order by rowid limit 1"),
                                      {QStringLiteral("Select%1").arg(PageNum), ButtonCaption, SelectPage});
    if (rowId.isValid())
      UpdateRow(rowId.toLongLong(),
                QStringLiteral("VISIBLE = 'false', CAPTION = case CAPTION when 'next ==>' then 'Category' "
                               "when '<== back' then 'Removed' else CAPTION end"),
                {});
    if (CountVisible(SelectPage, QStringLiteral("Select")) == 0) {
      SelectPage = 1;
      fDM.Exec(QStringLiteral("update BUTTONS set CAPTION = 'Category', VISIBLE = 'false' where NAME = ? collate nocase "
                              "and CAPTION = 'next ==>'"),
               {QStringLiteral("Select%1").arg(PageNum)});
    }
    Build_Menu_Page();
    ActiveTab = TButtonTab::MainMenu;
  });
}

void TButtonPages::Remove_Item_Button() {
  Command([&] {
    if (const auto row = Locate(ButtonName, PageNum))
      UpdateRow(row->RowId,
                QStringLiteral("VISIBLE = 'false', CAPTION = case CAPTION when '<== back' then 'Removed' else CAPTION end"),
                {});
    Build_Item_Page(PageNum, nullptr);
    if (CountVisible(PageNum, QStringLiteral("BitBtn")) != 0) return;
    const QVariant parent = fDM.Scalar(QStringLiteral("select rowid from BUTTONS where SUBMENU = 'true' collate nocase "
                                                      "and SUBPAGENUM = ? order by rowid limit 1"),
                                       {PageNum});
    if (!parent.isValid()) return;
    UpdateRow(parent.toLongLong(),
              QStringLiteral("SUBMENU = 'false', CAPTION = case CAPTION when '<== back' then 'Removed' else CAPTION end, "
                             "HINT = '', SUBPAGENUM = 0"),
              {});
    PageNum = Get_Back_Page();
    Build_Item_Page(PageNum, nullptr);
  });
}

void TButtonPages::Image19Click() {
  if (fEdit_GButtonMenu == 2) {
    if (platform::MessageDlg(QStringLiteral("Level down on main menu?"), platform::MsgType::Confirmation,
                             platform::mbYesNo) != platform::mrYes)
      return;
    Command([&] {
      PageNum = MenuButtonNumber();
      ButtonName = fEdit_btName;
      Level_Down_Menu();
      SelectPage = 1;
      PageNum = 1;
      Build_Menu_Page();
      ActiveTab = TButtonTab::MainMenu;
    });
    return;
  }
  Command([&] {
    PageNum = fEdit_GPageNum;
    ButtonName = fEdit_btName;
    Make_Sub_Menu();
  });
}

void TButtonPages::Level_Down_Menu() {
  Command([&] {
    if (SelectPage == 2) {
      platform::ShowMessage(QStringLiteral("Next button can not be set for this menu"));
      return;
    }
    const int n = PageNum;
    if (const auto row = Locate(QStringLiteral("Select%1").arg(n), 1)) Set_Menu_Button_Caption(*row, kNextCaption);
    Toggle_Page_Set();
    if (const auto row = Locate(QStringLiteral("Select%1").arg(n), 2)) Set_Menu_Button_Caption(*row, kBackCaption);
  });
}

void TButtonPages::Make_Sub_Menu() {
  Command([&] {
    const int m = fDM.Scalar(QStringLiteral("select coalesce(max(PAGE), 0) from BUTTONS")).toInt();
    const auto row = Locate(ButtonName, PageNum);
    if (!row) return;
    Push_Page_History(PageNum);
    // Far above every page in use, so that later pages never run into it.
    const int page = row->SubPageNum != 0 ? row->SubPageNum : m + 66;
    UpdateRow(row->RowId,
              QStringLiteral("SUBMENU = 'true', HINT = 'This button contains a sub menu', SUBPAGENUM = ?, PRODUCTID = 0"),
              {page});
    PageNum = page;
    Build_Item_Page(PageNum, nullptr);
    gSelectedButton = QStringLiteral("BitBtn1");
    ButtonName = ItemFaces[0].Name;
    ButtonCaption = ItemFaces[0].Text;
    Set_Edit_State(1, SelectPage, PageNum, Get_Back_Page(), ButtonCaption, ButtonName);
  });
}

void TButtonPages::Image20Click() {
  Command([&] {
    PageNum = fEdit_GPageNum;
    ButtonName = fEdit_btName;
    if (fEdit_GButtonMenu == 1) {
      Set_Item_Button_Name(kBackCaption, QString(), true);
      return;
    }
    // The pair is made for the selected menu button's number, not for the page history's last entry.
    PageNum = MenuButtonNumber();
    Set_Menu_Back_Pair();
  });
}

void TButtonPages::Set_Menu_Back_Pair() {
  Command([&] {
    if (SelectPage == 1) {
      platform::ShowMessage(QStringLiteral("Back button can not be set for this menu"));
      return;
    }
    const int n = PageNum;
    if (const auto row = Locate(QStringLiteral("Select%1").arg(n), 1)) Set_Menu_Button_Caption(*row, kNextCaption);
    if (const auto row = Locate(QStringLiteral("Select%1").arg(n), 2)) Set_Menu_Button_Caption(*row, kBackCaption);
  });
}

void TButtonPages::Image15Click() {
  if (fEdit_GButtonMenu != 1) {
    platform::ShowMessage(QStringLiteral("Please first click on button to link"));
    return;
  }
  fReturnTab = ActiveTab;
  ActiveTab = TButtonTab::ProductDetails;
  EditButtonPanelVisible = false;
  Changed();
  if (OnShowProductList) OnShowProductList();
}

void TButtonPages::LinkListProduct(bool pChecked, const QString& pText, int pProductID) {
  if (ButtonCaption == QLatin1String(kBackCaption) || ButtonCaption == QLatin1String(kNextCaption)) {
    platform::ShowMessage(QStringLiteral("Item can not be assigend to this button: ") + ButtonCaption);
    return;
  }
  if (fEdit_GButtonMenu != 1) {
    platform::ShowMessage(QStringLiteral("Product can not be added to a category button"));
    return;
  }
  if (btNameEdit.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Please select a button first"));
    return;
  }
  if (!pChecked) {
    platform::ShowMessage(QStringLiteral("Select an item to add"));
    return;
  }
  const bool ok = Command(
      [&] {
        if (!Set_Item_Button_Name(pText, QString::number(pProductID), false)) throw platform::Exception("not linked");
        btNameEdit = pText;
        EditButtonPanelVisible = true;
        ActiveTab = fReturnTab;
      },
      QStringLiteral("Select an item to add"));
  if (ok) platform::ShowMessage(pText + QStringLiteral(" assigned to button"));
}

}  // namespace warehouse
