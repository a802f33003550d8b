#pragma once
// The button edit dialog: the small window beside the sales screen in edit mode that edits one touch
// button and the page it lies on. It targets the sales screen at its button and calls the screen's
// editing methods; it writes nothing itself.

#include <QtCore/QPointer>

#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TAdvGlowButton;
class TCashForm;

class TfrmButtonEdit : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmButtonEdit(TCashForm* cash);

  // --- State ---
  QPointer<QWidget> fLastCatButtonClick;
  QPointer<QWidget> fLastBitBtnClick;
  int GPageNum = 0;
  int GButtonMenu = 0;  // 1 product button, 2 category button
  int fLastPageNum = 0;
  QString GButtonName;
  QString fButtonCaption;

  // --- Controls ---
  QGroupBox* GroupBox1;
  QLineEdit* NameEdit;
  TAdvGlowButton* GoButton;        // "Go"
  TAdvGlowButton* LinkButon;       // "Link Product"
  TAdvGlowButton* detailButt;      // "Page Details"
  TAdvGlowButton* BitBtn2;         // "Image"
  TAdvGlowButton* AdvGlowButton2;  // Home
  TAdvGlowButton* AdvGlowButton20; // add
  TAdvGlowButton* AdvGlowButton19; // remove
  TAdvGlowButton* AdvGlowButton6;  // "Next Menu"
  TAdvGlowButton* AdvGlowButton7;  // "Top 40"
  TAdvGlowButton* AdvGlowButton5;  // "Mod"
  TAdvGlowButton* AdvGlowButton4;  // "Add Bulk Buttons"
  TAdvGlowButton* AdvGlowButton1;  // "Back Button"
  TAdvGlowButton* AdvGlowButton3;  // "New Submenu"
  QCheckBox* CheckBox1;            // "Move and Resize"
  TAdvGlowButton* BitBtn4;         // "Clear Selected"
  QLineEdit* WEdit;
  QLineEdit* HEdit;
  QLineEdit* TEdit;
  QLineEdit* LEdit;
  TAdvGlowButton* BitBtn5;           // "Font size"
  TAdvGlowButton* BitBtn6;           // "Font color"
  TAdvGlowButton* BitBtn7;           // "Color"
  TAdvGlowButton* AllFontButt;       // "All font size"
  TAdvGlowButton* AllFontColorButt;  // "All font color"
  TAdvGlowButton* AllColorButt;      // "All color"
  TAdvGlowButton* AdvGlowButton8;    // "Save"
  TAdvGlowButton* ClearButt;         // "Clear" beside "Save"
  TAdvGlowButton* HideButt;          // "Hide all"
  TAdvGlowButton* CloseButt;         // "Close", also Escape
  TAdvGlowButton* AdvGlowButton16;   // help
  QComboBox* DBLookupComboBox1;      // "After click navigate to page"
  QPushButton* Button2;              // "Set"
  QPushButton* BitBtn3;              // "Clear"
  QPushButton* Button4;              // "Add Single Or Double"
  QComboBox* DBLookupComboBox2;      // "Link button to existing sub menu"
  QPushButton* Button1;              // "Set"
  QPushButton* ClearSubBut;          // "Clear"
  QLineEdit* edtSubMenu;             // "Link button to page"
  QPushButton* Button3;              // "Set"
  QPushButton* Button5;              // "Scale Up"
  QPushButton* Button6;              // "Scale Down"
  QPushButton* Button7;              // "Auto Scale", hidden
  QLineEdit* edtRTop;
  QLineEdit* edtRLeft;
  QLineEdit* edtRVert;
  QLineEdit* edtRWidth;
  QLineEdit* edtRHeigth;
  QLineEdit* edtRHor;
  QLineEdit* edtRCount;
  TAdvGlowButton* BitBtn9;  // "Resize all"

  void SetButtonDetails(int pButtonMenu, int pPageNum, int pLastPageNum, const QString& pButtonName,
                        const QString& pButton, const QString& pButtonCaption, bool pMoveAndR, int pWidth, int pHeight,
                        int pTop, int pLeft, QWidget* pCatSender, QWidget* pBitBtnSender);
  // The sales screen's PageNum and ButtonName := the dialog's page and button.
  void Target();
  // Both drop-downs' choices for the button.
  void ShowNavigationLinks();
  // Both drop-downs filled again from BUTTONS.
  void RefreshLists();

  void GoButtonClick();
  void LinkButonClick();
  void detailButtClick();
  void BitBtn2Click();
  void HomeClick();
  void AddClick();
  void RemoveClick();
  void NextMenuClick();
  void TopFortyClick();
  void ModClick();
  void AddBulkClick();
  void BackButtonClick();
  void NewSubmenuClick();
  void CheckBox1Toggle();
  void ClearSelectedClick();
  // A size or position field typed into: `field` is one of WEdit, HEdit, TEdit, LEdit.
  void SizeEdited(QLineEdit* field);
  void FontSizeClick();
  void FontColorClick();
  void ColorClick();
  void AllFontClick();
  void AllFontColorClick();
  void AllColorClick();
  void SaveClick();
  void ClearClick();
  void HideAllClick();
  void HelpClick();
  void NavigateSetClick();
  void NavigateClearClick();
  void SubMenuSetClick();
  void SubMenuClearClick();
  void PageSetClick();
  void AddSingleOrDoubleClick();
  void ScaleClick(int percent);
  void ResizeAllClick();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  TCashForm& fCash;
  void ReleaseHandle();
  // "Move and Resize" unticked and the mode turned over, when it was ticked.
  void UntickMoveAndResize();
  void FillList(QComboBox* box);
};

// The help page of `path` on the product's help site (a setting).
QString HelpPageUrl(const QString& path);
