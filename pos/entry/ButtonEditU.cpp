#include "pos/entry/ButtonEditU.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/Handles.h"
#include "pos/entry/QuestionU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/UpsellU.h"
#include "shared/DBConnectionModU.h"

QString HelpPageUrl(const QString& path) {
  QString site = platform::Registry().ReadString("General", "HelpSite", "https://help.quelto.com");
  while (site.endsWith('/')) site.chop(1);
  return site + path;
}

namespace {

TAdvGlowButton* Glow(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(30);
  return b;
}

TAdvGlowButton* Icon(const char* picture, const QString& hint, const QString& name, QWidget* parent) {
  TAdvGlowButton* b = Glow(QString(), name, parent);
  b->setToolTip(hint);
  pictures::ShowOnButton(*b, picture);
  b->setFixedSize(40, 30);
  return b;
}

QPushButton* Push(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLineEdit* Field(const QString& text, const QString& name, QWidget* parent, int width = 48) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setFixedWidth(width);
  return e;
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A whole number typed into a field; a text that is not one is said as the program's conversion error.
std::optional<int> FieldInteger(const QString& text, bool say) {
  const std::optional<int> v = platform::WholeNumber(text);
  if (!v && say) platform::ShowMessage("'" + text.trimmed() + "' is not a valid integer value");
  return v;
}

bool IsNavigation(const QString& caption) {
  const QString c = caption.toLower();
  return c == QLatin1String("next ==>") || c == QLatin1String("<== back");
}

}  // namespace

TfrmButtonEdit::TfrmButtonEdit(TCashForm* cash)
    : platform::Form(cash, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::Dialog), fCash(*cash) {
  setObjectName("frmButtonEdit");
  setWindowTitle("Page: ");
  SetPosition(poDesigned);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  GroupBox1 = new QGroupBox("Edit...", this);
  outer->addWidget(GroupBox1);
  auto* columns = new QHBoxLayout(GroupBox1);

  // Left: the button.
  auto* left = new QGridLayout;
  columns->addLayout(left, 1);
  NameEdit = new QLineEdit(GroupBox1);
  NameEdit->setObjectName("NameEdit");
  GoButton = Glow("Go", "GoButton", GroupBox1);
  left->addWidget(NameEdit, 0, 0, 1, 3);
  left->addWidget(GoButton, 0, 3);
  LinkButon = Glow("Link Product", "LinkButon", GroupBox1);
  detailButt = Glow("Page Details", "detailButt", GroupBox1);
  BitBtn2 = Glow("Image", "BitBtn2", GroupBox1);
  left->addWidget(LinkButon, 1, 0, 1, 2);
  left->addWidget(detailButt, 1, 2, 1, 2);
  left->addWidget(BitBtn2, 2, 0, 1, 2);
  auto* icons = new QHBoxLayout;
  AdvGlowButton2 = Icon("home", "Home", "AdvGlowButton2", GroupBox1);
  AdvGlowButton20 = Icon("add", "Add a button", "AdvGlowButton20", GroupBox1);
  AdvGlowButton19 = Icon("remove", "Remove the button", "AdvGlowButton19", GroupBox1);
  icons->addWidget(AdvGlowButton2);
  icons->addWidget(AdvGlowButton20);
  icons->addWidget(AdvGlowButton19);
  left->addLayout(icons, 2, 2, 1, 2);
  CheckBox1 = new QCheckBox("Move and Resize", GroupBox1);
  CheckBox1->setObjectName("CheckBox1");
  BitBtn4 = Glow("Clear Selected", "BitBtn4", GroupBox1);
  left->addWidget(CheckBox1, 3, 0, 1, 2);
  left->addWidget(BitBtn4, 3, 2, 1, 2);
  WEdit = Field("120", "WEdit", GroupBox1);
  HEdit = Field("60", "HEdit", GroupBox1);
  TEdit = Field("0", "TEdit", GroupBox1);
  LEdit = Field("18", "LEdit", GroupBox1);
  left->addWidget(Caption("Width", GroupBox1), 4, 0);
  left->addWidget(WEdit, 4, 1);
  left->addWidget(Caption("Height", GroupBox1), 4, 2);
  left->addWidget(HEdit, 4, 3);
  left->addWidget(Caption("Top", GroupBox1), 5, 0);
  left->addWidget(TEdit, 5, 1);
  left->addWidget(Caption("Left", GroupBox1), 5, 2);
  left->addWidget(LEdit, 5, 3);
  BitBtn5 = Glow("Font size", "BitBtn5", GroupBox1);
  BitBtn6 = Glow("Font color", "BitBtn6", GroupBox1);
  BitBtn7 = Glow("Color", "BitBtn7", GroupBox1);
  AllFontButt = Glow("All font size", "AllFontButt", GroupBox1);
  AllFontColorButt = Glow("All font color", "AllFontColorButt", GroupBox1);
  AllColorButt = Glow("All color", "AllColorButt", GroupBox1);
  left->addWidget(BitBtn5, 6, 0, 1, 2);
  left->addWidget(AllFontButt, 6, 2, 1, 2);
  left->addWidget(BitBtn6, 7, 0, 1, 2);
  left->addWidget(AllFontColorButt, 7, 2, 1, 2);
  left->addWidget(BitBtn7, 8, 0, 1, 2);
  left->addWidget(AllColorButt, 8, 2, 1, 2);
  AdvGlowButton8 = Glow("Save", "AdvGlowButton8", GroupBox1);
  ClearButt = Glow("Clear", "ClearButt", GroupBox1);
  HideButt = Glow("Hide all", "HideButt", GroupBox1);
  left->addWidget(AdvGlowButton8, 9, 0, 1, 2);
  left->addWidget(ClearButt, 9, 2, 1, 2);
  left->addWidget(HideButt, 10, 0, 1, 2);
  // The box closes like any other window of the till: a button of its own and Escape.
  CloseButt = Glow("Close", "CloseButt", GroupBox1);
  left->addWidget(CloseButt, 10, 2, 1, 2);
  SetCancelButton(CloseButt);
  left->setRowStretch(11, 1);

  // Right: navigation and the whole page.
  auto* right = new QGridLayout;
  columns->addLayout(right, 1);
  AdvGlowButton6 = Glow("Next Menu", "AdvGlowButton6", GroupBox1);
  AdvGlowButton1 = Glow("Back Button", "AdvGlowButton1", GroupBox1);
  AdvGlowButton3 = Glow("New Submenu", "AdvGlowButton3", GroupBox1);
  AdvGlowButton16 = Icon("help", "Help", "AdvGlowButton16", GroupBox1);
  right->addWidget(AdvGlowButton6, 0, 0);
  right->addWidget(AdvGlowButton1, 0, 1);
  right->addWidget(AdvGlowButton3, 0, 2);
  right->addWidget(AdvGlowButton16, 0, 3);
  AdvGlowButton7 = Glow("Top 40", "AdvGlowButton7", GroupBox1);
  AdvGlowButton5 = Glow("Mod", "AdvGlowButton5", GroupBox1);
  AdvGlowButton4 = Glow("Add Bulk Buttons", "AdvGlowButton4", GroupBox1);
  right->addWidget(AdvGlowButton7, 1, 0);
  right->addWidget(AdvGlowButton5, 1, 1);
  right->addWidget(AdvGlowButton4, 1, 2, 1, 2);
  right->addWidget(Caption("After click navigate to page", GroupBox1), 2, 0, 1, 4);
  DBLookupComboBox1 = new QComboBox(GroupBox1);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  Button2 = Push("Set", "Button2", GroupBox1);
  BitBtn3 = Push("Clear", "BitBtn3", GroupBox1);
  right->addWidget(DBLookupComboBox1, 3, 0, 1, 2);
  right->addWidget(Button2, 3, 2);
  right->addWidget(BitBtn3, 3, 3);
  Button4 = Push("Add Single Or Double", "Button4", GroupBox1);
  right->addWidget(Button4, 4, 0, 1, 4);
  right->addWidget(Caption("Link button to existing sub menu", GroupBox1), 5, 0, 1, 4);
  DBLookupComboBox2 = new QComboBox(GroupBox1);
  DBLookupComboBox2->setObjectName("DBLookupComboBox2");
  Button1 = Push("Set", "Button1", GroupBox1);
  ClearSubBut = Push("Clear", "ClearSubBut", GroupBox1);
  right->addWidget(DBLookupComboBox2, 6, 0, 1, 2);
  right->addWidget(Button1, 6, 2);
  right->addWidget(ClearSubBut, 6, 3);
  right->addWidget(Caption("Link button to page", GroupBox1), 7, 0, 1, 2);
  edtSubMenu = Field(QString(), "edtSubMenu", GroupBox1, 60);
  Button3 = Push("Set", "Button3", GroupBox1);
  right->addWidget(edtSubMenu, 7, 2);
  right->addWidget(Button3, 7, 3);
  Button5 = Push("Scale Up", "Button5", GroupBox1);
  Button6 = Push("Scale Down", "Button6", GroupBox1);
  Button7 = Push("Auto Scale", "Button7", GroupBox1);
  Button7->hide();
  right->addWidget(Button5, 8, 0, 1, 2);
  right->addWidget(Button6, 8, 2, 1, 2);

  auto* bulk = new QGroupBox("Bulk Page Button Resize", GroupBox1);
  auto* b = new QGridLayout(bulk);
  edtRTop = Field("1", "edtRTop", bulk);
  edtRLeft = Field("1", "edtRLeft", bulk);
  edtRVert = Field("0", "edtRVert", bulk);
  edtRWidth = Field("120", "edtRWidth", bulk);
  edtRHeigth = Field("60", "edtRHeigth", bulk);
  edtRHor = Field("0", "edtRHor", bulk);
  edtRCount = Field("65", "edtRCount", bulk);
  edtRCount->setToolTip("Number of buttons");
  const std::pair<const char*, QLineEdit*> fields[] = {{"Top", edtRTop},        {"Left", edtRLeft},
                                                      {"Vert. space", edtRVert}, {"Width", edtRWidth},
                                                      {"Height", edtRHeigth},    {"Hor. space", edtRHor},
                                                      {"Buttons", edtRCount}};
  for (int i = 0; i < int(std::size(fields)); ++i) {
    b->addWidget(Caption(fields[i].first, bulk), i / 2, (i % 2) * 2);
    b->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
  }
  BitBtn9 = Glow("Resize all", "BitBtn9", bulk);
  b->addWidget(BitBtn9, 3, 2, 1, 2);
  right->addWidget(bulk, 9, 0, 1, 4);
  right->setRowStretch(10, 1);

  connect(GoButton, &QPushButton::clicked, this, [this] { GoButtonClick(); });
  connect(NameEdit, &QLineEdit::returnPressed, this, [this] { GoButtonClick(); });
  connect(LinkButon, &QPushButton::clicked, this, [this] { LinkButonClick(); });
  connect(detailButt, &QPushButton::clicked, this, [this] { detailButtClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { HomeClick(); });
  connect(AdvGlowButton20, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(AdvGlowButton19, &QPushButton::clicked, this, [this] { RemoveClick(); });
  connect(AdvGlowButton6, &QPushButton::clicked, this, [this] { NextMenuClick(); });
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { TopFortyClick(); });
  connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { ModClick(); });
  connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { AddBulkClick(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { BackButtonClick(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { NewSubmenuClick(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Toggle(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { ClearSelectedClick(); });
  for (QLineEdit* e : {WEdit, HEdit, TEdit, LEdit})
    connect(e, &QLineEdit::textEdited, this, [this, e] { SizeEdited(e); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { FontSizeClick(); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { FontColorClick(); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { ColorClick(); });
  connect(AllFontButt, &QPushButton::clicked, this, [this] { AllFontClick(); });
  connect(AllFontColorButt, &QPushButton::clicked, this, [this] { AllFontColorClick(); });
  connect(AllColorButt, &QPushButton::clicked, this, [this] { AllColorClick(); });
  connect(AdvGlowButton8, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(ClearButt, &QPushButton::clicked, this, [this] { ClearClick(); });
  connect(HideButt, &QPushButton::clicked, this, [this] { HideAllClick(); });
  connect(CloseButt, &QPushButton::clicked, this, [this] { close(); });
  connect(AdvGlowButton16, &QPushButton::clicked, this, [this] { HelpClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { NavigateSetClick(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { NavigateClearClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { SubMenuSetClick(); });
  connect(ClearSubBut, &QPushButton::clicked, this, [this] { SubMenuClearClick(); });
  connect(Button3, &QPushButton::clicked, this, [this] { PageSetClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { AddSingleOrDoubleClick(); });
  connect(Button5, &QPushButton::clicked, this, [this] { ScaleClick(110); });
  connect(Button6, &QPushButton::clicked, this, [this] { ScaleClick(90); });
  connect(BitBtn9, &QPushButton::clicked, this, [this] { ResizeAllClick(); });
  resize(587, 515);
}

// ---- filling ----

void TfrmButtonEdit::SetButtonDetails(int pButtonMenu, int pPageNum, int pLastPageNum, const QString& pButtonName,
                                      const QString& pButton, const QString& pButtonCaption, bool pMoveAndR,
                                      int pWidth, int pHeight, int pTop, int pLeft, QWidget* pCatSender,
                                      QWidget* pBitBtnSender) {
  if (pCatSender) fLastCatButtonClick = pCatSender;
  if (pBitBtnSender) fLastBitBtnClick = pBitBtnSender;
  CheckBox1->setChecked(pMoveAndR);
  fLastPageNum = pLastPageNum;
  GPageNum = pPageNum;
  NameEdit->setText(pButtonName);
  fButtonCaption = pButtonCaption;
  setWindowTitle("Page: " + QString::number(pPageNum));
  GButtonName = pButton;
  ShowNavigationLinks();
  WEdit->setText(QString::number(pWidth));
  HEdit->setText(QString::number(pHeight));
  TEdit->setText(QString::number(pTop));
  LEdit->setText(QString::number(pLeft));
  GButtonMenu = pButtonMenu;
  const bool product = pButtonMenu == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{LinkButon, ClearButt, ClearSubBut, HideButt, AllFontButt,
                                                    AllFontColorButt, AllColorButt})
    w->setVisible(product);
  detailButt->setVisible(true);
  NameEdit->selectAll();
}

void TfrmButtonEdit::Target() {
  fCash.PageNum = GPageNum;
  fCash.ButtonName = GButtonName;
}

void TfrmButtonEdit::ShowNavigationLinks() {
  const std::pair<QComboBox*, bool> boxes[] = {{DBLookupComboBox1, false}, {DBLookupComboBox2, true}};
  for (const auto& [box, subMenu] : boxes) {
    int page = 0;
    try {
      QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                            "select first 1 SUBPAGENUM from BUTTONS where CAPTION = ? and PAGE = ? and SUBMENU = ?",
                            {fButtonCaption, GPageNum, subMenu});
      if (q.next()) page = q.value(0).toInt();
    } catch (const platform::Exception&) {
      page = 0;
    }
    box->setCurrentIndex(page == 0 ? -1 : box->findData(page));
  }
}

void TfrmButtonEdit::FillList(QComboBox* box) {
  box->clear();
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select CAPTION, SUBPAGENUM from BUTTONS where SUBMENU = true and lower(CAPTION) not in "
                        "('<== back', 'next ==>', 'next==>', 'click to edit') group by CAPTION, SUBPAGENUM");
  while (q.next()) box->addItem(q.value(0).toString(), q.value(1).toInt());
  box->setCurrentIndex(-1);
}

void TfrmButtonEdit::RefreshLists() {
  try {
    FillList(DBLookupComboBox1);
    FillList(DBLookupComboBox2);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The sub menus could not be read: " + e.Message());
  }
  ShowNavigationLinks();
}

void TfrmButtonEdit::FormShow() {
  platform::Registry reg;
  move(reg.ReadInteger("EditButton", "Left", 135), reg.ReadInteger("EditButton", "Top", 195));
  RefreshLists();
}

void TfrmButtonEdit::FormClose() {
  platform::Registry reg;
  reg.WriteInteger("EditButton", "Top", y());
  reg.WriteInteger("EditButton", "Left", x());
  DBLookupComboBox1->clear();
  DBLookupComboBox2->clear();
}

// ---- the button ----

void TfrmButtonEdit::ReleaseHandle() {
  if (fCash.StretchHandle1) fCash.StretchHandle1->Detach();
}

void TfrmButtonEdit::UntickMoveAndResize() {
  if (!CheckBox1->isChecked()) return;
  CheckBox1->setChecked(false);
  fCash.Moveandresize();
}

void TfrmButtonEdit::GoButtonClick() {
  Target();
  if (GButtonMenu == 1) fCash.ChangeSubButtonName(NameEdit->text());
  else fCash.SetCatButtonName(NameEdit->text());
  RefreshLists();
}

void TfrmButtonEdit::LinkButonClick() {
  if (GButtonMenu != 1) return;
  Target();
  fCash.AddProductToButton();
}

void TfrmButtonEdit::detailButtClick() {
  Target();
  fCash.ViewSubButtDetails();
}

void TfrmButtonEdit::BitBtn2Click() {
  const int answer = platform::MessageDlg("Yes to Add image\nNo to Clear\n", platform::MsgType::Confirmation,
                                          platform::mbYesNoCancel);
  if (answer != platform::mrYes && answer != platform::mrNo) return;
  Target();
  if (GButtonMenu == 1) fCash.AddSubbImage(answer == platform::mrYes);
  else fCash.CategoryAddImage(answer == platform::mrYes);
}

void TfrmButtonEdit::HomeClick() {
  Target();
  ReleaseHandle();
  fCash.SelectButtonClick();
  if (fLastCatButtonClick) fCash.EditButtonExecute(fLastCatButtonClick);
}

void TfrmButtonEdit::AddClick() {
  ReleaseHandle();
  Target();
  if (GButtonMenu == 1) fCash.Addabutton1Click();
  else fCash.AddCategory();
  fCash.EditButtonExecute(fCash.gSelectedButton);
  RefreshLists();
}

void TfrmButtonEdit::RemoveClick() {
  ReleaseHandle();
  UntickMoveAndResize();
  Target();
  if (GButtonMenu == 1) fCash.HideSubbButton();
  else fCash.RemoveCategory();
  fCash.EditButtonExecute(fCash.gSelectedButton);
  RefreshLists();
}

void TfrmButtonEdit::CheckBox1Toggle() {
  ReleaseHandle();
  Target();
  fCash.Moveandresize();
}

void TfrmButtonEdit::ClearSelectedClick() { ReleaseHandle(); }

void TfrmButtonEdit::SizeEdited(QLineEdit* field) {
  if (!field->hasFocus()) return;
  Target();
  if (field->text().trimmed().isEmpty()) return;
  if (CheckBox1->isChecked()) {
    const std::optional<int> v = FieldInteger(field->text(), true);
    if (!v) return;
    for (int i = 0; i < fCash.StretchHandle1->ChildCount(); ++i) {
      QWidget* w = fCash.StretchHandle1->GetChildControl(i);
      if (!w) continue;
      QRect g = w->geometry();
      if (field == WEdit) g.setWidth(std::max(*v, TCashForm::kMinButtonWidth));
      else if (field == HEdit) g.setHeight(*v);
      else if (field == TEdit) g.moveTop(*v);
      else g.moveLeft(*v);
      w->setGeometry(g);
    }
    // The frame follows the buttons it holds.
    fCash.StretchHandle1->ReleaseChild(nullptr);
    fCash.DoButtonSaveAfterResize();
    return;
  }
  const auto w = FieldInteger(WEdit->text(), false), h = FieldInteger(HEdit->text(), false),
             t = FieldInteger(TEdit->text(), false), l = FieldInteger(LEdit->text(), false);
  if (w && h && t && l) fCash.setButtonPosition(*h, *w, *t, *l);
}

void TfrmButtonEdit::FontSizeClick() {
  Target();
  if (GButtonMenu == 1) fCash.FontSizeSubb();
  else fCash.FontSize();
}

void TfrmButtonEdit::FontColorClick() {
  Target();
  if (GButtonMenu == 1) fCash.ColorSubb();
  else fCash.FontColor();
}

void TfrmButtonEdit::ColorClick() {
  Target();
  if (GButtonMenu == 1) fCash.Buttoncolor();
  else fCash.ButtoncolorCat();
}

void TfrmButtonEdit::AllFontClick() {
  if (GButtonMenu != 1) return;
  Target();
  fCash.SetAllFontSizeSubb();
}

void TfrmButtonEdit::AllFontColorClick() {
  if (GButtonMenu != 1) return;
  Target();
  fCash.AllSubFontColor();
}

void TfrmButtonEdit::AllColorClick() {
  if (GButtonMenu != 1) return;
  Target();
  fCash.AllSubbbuttoncolor();
}

void TfrmButtonEdit::SaveClick() {
  fCash.g_ButtonEdit = true;
  if (GButtonMenu == 1) {
    fCash.Edit_Prod_ButtonFlag = true;
    fCash.save_P_Button_positions();
  } else {
    fCash.Edit_Cat_ButtonFlag = true;
    fCash.save_CAT_Buttons_positions();
  }
}

void TfrmButtonEdit::ClearClick() {
  if (GButtonMenu != 1) return;
  Target();
  fCash.ClearSubButton();
}

void TfrmButtonEdit::HideAllClick() {
  if (GButtonMenu != 1) return;
  ReleaseHandle();
  CheckBox1->setChecked(false);
  fCash.Flag_For_Drag = false;
  Target();
  fCash.HideallSubb();
}

void TfrmButtonEdit::HelpClick() {
  QDesktopServices::openUrl(QUrl(HelpPageUrl("/queltoPOS/help/AddingANewButton.html")));
}

// ---- navigation ----

void TfrmButtonEdit::NavigateSetClick() {
  if (DBLookupComboBox1->currentText().trimmed().isEmpty() || GButtonMenu != 1) return;
  Target();
  fCash.ChangeSubPageButtonIndex(NameEdit->text(), DBLookupComboBox1->currentData().toInt());
}

void TfrmButtonEdit::NavigateClearClick() {
  Target();
  fCash.Clearsubpage();
  ShowNavigationLinks();
}

void TfrmButtonEdit::SubMenuSetClick() {
  if (DBLookupComboBox2->currentText().trimmed().isEmpty() || GButtonMenu != 1) return;
  Target();
  if (fCash.ChangeSubButtonIndex(NameEdit->text(), DBLookupComboBox2->currentData().toInt())) NextMenuClick();
}

void TfrmButtonEdit::SubMenuClearClick() {
  Target();
  fCash.Clearsubmenu();
  ShowNavigationLinks();
}

void TfrmButtonEdit::PageSetClick() {
  if (edtSubMenu->text().trimmed().isEmpty()) return;
  const std::optional<int> page = FieldInteger(edtSubMenu->text(), true);
  if (!page) return;
  if (GButtonMenu == 1) {
    Target();
    if (fCash.ChangeSubButtonIndex(NameEdit->text(), *page)) NextMenuClick();
  }
  ShowNavigationLinks();
}

void TfrmButtonEdit::NextMenuClick() {
  ReleaseHandle();
  const bool ordinary = !IsNavigation(fCash.ButtonCaption);
  UntickMoveAndResize();
  Target();
  if (GButtonMenu == 1) {
    fCash.SubMenuClickExecute(fCash.gSelectedButton);
    fCash.EditButtonExecute(fCash.gSelectedButton);
    if (!fCash.gHasSubMenu && ordinary) NewSubmenuClick();
    return;
  }
  fCash.CategoryButtonPress();
  fCash.EditButtonExecute(fCash.gSelectedButton);
  GButtonMenu = 1;
}

void TfrmButtonEdit::BackButtonClick() {
  ReleaseHandle();
  if (platform::MessageDlg("Selected button will be set as a back button?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  Target();
  if (GButtonMenu == 1) {
    fCash.SetSubbackbutton();
  } else {
    fCash.PageNum = fLastPageNum;
    fCash.Setasbackbutton();
  }
  fCash.EditButtonExecute(fCash.gSelectedButton);
}

void TfrmButtonEdit::NewSubmenuClick() {
  ReleaseHandle();
  if (platform::MessageDlg("Create a submenu from the selected button?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  Target();
  if (GButtonMenu != 1) {
    platform::ShowMessage("Submenu is reserved for items menu");
    return;
  }
  fCash.SetSubNextbutton();
  fCash.EditButtonExecute(fCash.gSelectedButton);
}

void TfrmButtonEdit::TopFortyClick() {
  ReleaseHandle();
  TfrmUpsell upsell(this);
  upsell.AdvGlowButton2->setVisible(true);  // "Create Top 40 as Buttons"
  upsell.ShowModal();
}

void TfrmButtonEdit::ModClick() {
  ReleaseHandle();
  ShowQuestionForm(this, -1, "Global View", true);
}

void TfrmButtonEdit::AddBulkClick() {
  ReleaseHandle();
  fCash.LinkInventoryItemtoButton1Click();
}

void TfrmButtonEdit::ScaleClick(int percent) {
  Target();
  const QList<TAdvGlowButton*>& buttons = GButtonMenu == 1 ? fCash.ProductButtons : fCash.SelectButtons;
  for (TAdvGlowButton* b : buttons) {
    const QRect g = b->geometry();
    b->setGeometry(g.left() * percent / 100, g.top() * percent / 100, g.width() * percent / 100,
                   g.height() * percent / 100);
    QFont font = b->font();
    if (font.pointSize() > 0) font.setPointSize(std::max(1, font.pointSize() * percent / 100));
    b->setFont(font);
  }
}

void TfrmButtonEdit::ResizeAllClick() {
  ReleaseHandle();
  CheckBox1->setChecked(false);
  fCash.Flag_For_Drag = false;
  Target();
  const std::pair<QLineEdit*, const char*> defaults[] = {{edtRTop, "1"},    {edtRLeft, "1"},   {edtRWidth, "120"},
                                                         {edtRHeigth, "60"}, {edtRVert, "0"},   {edtRHor, "0"},
                                                         {edtRCount, "65"}};
  for (const auto& [field, def] : defaults)
    if (field->text().trimmed().isEmpty()) field->setText(def);
  int v[7];
  for (int i = 0; i < 7; ++i) {
    const std::optional<int> n = FieldInteger(defaults[i].first->text(), true);
    if (!n) return;
    v[i] = *n;
  }
  // top, left, width, height, vertical space, horizontal space, visible count
  if (GButtonMenu == 1) fCash.ResetProductButtons(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  else fCash.Resetbuttons(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

// ---- single and double ----

void TfrmButtonEdit::AddSingleOrDoubleClick() {
  const QString name = fCash.gSelectedButton ? fCash.gSelectedButton->objectName() : QString();
  QList<std::pair<int, QString>> variants;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    QSqlQuery q = ExecSql(db,
                          "select first 1 B.PRODUCTID, P.PRODUCTNAME from BUTTONS B left join PRODUCT P on "
                          "P.PRODUCTID = B.PRODUCTID where B.NAME = ? and B.PAGE = ? order by B.BID",
                          {name, GPageNum});
    if (!q.next() || q.value(0).toInt() <= 0) {
      platform::ShowMessage("Button is not linked to a product");
      return;
    }
    const QString product = q.value(1).toString();
    const qsizetype dash = product.indexOf(" - ");
    const QString base = dash < 0 ? QString() : product.left(dash).trimmed();
    // The variants are named exactly; a name's own wildcards match nothing else.
    QSqlQuery v = ExecSql(db,
                          "select PRODUCTID, PRODUCTNAME from PRODUCT where PRODUCTNAME = ? or PRODUCTNAME = ? "
                          "order by PRODUCTNAME, PRODUCTID",
                          {base + " - Double", base + " - Single"});
    while (v.next()) variants << std::pair{v.value(0).toInt(), v.value(1).toString()};
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The products could not be read: " + e.Message());
    return;
  }
  if (variants.isEmpty()) {
    platform::ShowMessage("Products not found - should contain post fix \"- Single\" or \"- Double\"");
    return;
  }
  if (variants.size() >= 64) {
    platform::ShowMessage("A maximum of 64 buttons are allowed");
    return;
  }
  const int before = GPageNum;
  NextMenuClick();
  // No sub page was opened (the new sub menu was declined): the page shown is not emptied.
  if (fCash.PageNum == before) return;
  fCash.HideAllPanelButtons(false);
  fCash.ButtonName = QStringLiteral("BitBtn1");
  if (!fCash.SetButtonName(QStringLiteral("<== back"), QString(), true, false)) return;
  fCash.Set_Button_color(QStringLiteral("BitBtn1"), entry::kButtonFaceColor, true);
  for (int k = 0; k < variants.size(); ++k) {
    fCash.ButtonName = QString("BitBtn%1").arg(k + 2);
    if (!fCash.SetButtonName(variants[k].second, QString::number(variants[k].first), true, false)) return;
  }
  // A read-only refresh: each button was saved in its own unit.
  if (MainForm) MainForm->CommitWork();
  platform::ShowMessage("Button(s) added");
}
