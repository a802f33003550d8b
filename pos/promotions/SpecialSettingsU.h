#pragma once
// The specials and promotions editor ("Special and Promotions"): the specials page, one promotion or
// loyalty rule ("Combos"), the list of rules and the loyalty voucher bucket, on four pages whose tabs are
// hidden. What it checks and writes is promosetup's; this is the window around it.

#include <QtCore/QString>
#include <array>
#include <functional>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/promotions/PromotionSetup.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TAdvGlowButton;

class TSpecialSettingsForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSpecialSettingsForm(QWidget* owner = nullptr);

  // --- State ---
  int gComboID = -1;       // rule on the "Combos" page; -1 a new one
  int SpecialID = 0;       // current special; 0 none
  bool Edit_Flag = false;  // Save updates SpecialID rather than adding a special
  bool ShowCombo = false;  // open on the rule list, first rule kind chosen
  bool ShowVoucher = false;

  // The product finder "Find..." in the mode of one of the two "Search" buttons; it hands its pick to
  // FinderPickSingle or FinderPickGroup. Not set: the finder is not part of this version.
  static std::function<void(TSpecialSettingsForm&, bool pGrouped)> ShowProductFinder;
  void FinderPickSingle(int pProductID);
  // One text message through the cloud service (type, cell number, client name, client id, text), which
  // the cloud link installs; the user is told nothing either way. Not set: nothing goes out.
  static std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)>
      Send_SMSNotify;
  void FinderPickGroup(int pProductID);

  // --- Pages ---
  QStackedWidget* PageControl1;
  QWidget* TabSheet1;  // "Specials"
  QWidget* TabSheet2;  // "Combos"
  QWidget* tbGrid;     // "Promotion List..."
  QWidget* TabSheet3;  // "Loyalty Vouchers"
  QString PageCaption(QWidget* pPage) const;

  // --- "Specials" ---
  QComboBox* SpecialGroupBox;
  TAdvGlowButton* BitBtn7;   // "Delete"
  TAdvGlowButton* BitBtn16;  // "New"
  QLineEdit* SpecialGroupEdit;
  QCheckBox* ActiveBox;
  QCheckBox* cbLoyaltyInvoice;
  QLineEdit* edtLoyaltyInvoiceDiscount;
  QLineEdit* edtLoyaltyDaysValid;
  QCheckBox* cbLoyaltyInvoiceSame;
  QComboBox* CatAllBox;
  QDateEdit* STimePicker;
  QDateEdit* ETimePicker;
  QLineEdit* StimeEdit;
  QLineEdit* ETimeEdit;
  std::array<QCheckBox*, 7> DayBoxes{};  // CheckBox1 (Monday) to CheckBox7
  std::array<QLineEdit*, 7> DayStarts{}, DayEnds{};  // msk_Mon_start, msk_Mon_end ...
  QRadioButton* SetDailyButton;
  QRadioButton* SetPeriodButton;
  QRadioButton* SetDaysButton;
  QButtonGroup* ConditionsGroup;
  QCheckBox* cb_AllowOnly;
  TAdvGlowButton* BitBtn2;  // "Close"
  TAdvGlowButton* BitBtn1;  // "Save"

  void SpecialGroupBoxClick();
  void BitBtn16Click();
  void BitBtn7Click();
  void BitBtn1Click();
  void ConditionsGroupClick();
  void cb_AllowOnlyClick();
  void Clear1Click();
  void RefreshSpecialLists();
  void LoadSpecial();
  int Condition() const;
  void SetCondition(int pCondition);

  // --- "Combos" ---
  QComboBox* DBLookupComboBox5;  // special
  TAdvGlowButton* BitBtn19;      // "Clear" by the special box
  QComboBox* ComboType;
  QComboBox* cbAccess;
  QLineEdit* edtBuy;
  QLabel* Label16;
  QLineEdit* edtBuyTo;
  QLabel* Label8;
  QLineEdit* edtFree;
  QComboBox* cb_TriggerType;
  QTabWidget* RulePages;  // "Singel products", "Grouped Products"
  QComboBox* DBLookupComboBox1;  // "Trigger Category"
  QComboBox* DBLookupComboBox2;  // "For Any Item In This Categroy"
  QComboBox* DBLookupComboBox3;  // "Trigger Product"
  QComboBox* DBLookupComboBox4;  // "For Single Item"
  QLabel* FreeCatLabel;
  QLabel* FreeProdLabel;
  TAdvGlowButton* AdvGlowButton12;  // "Search"
  TAdvGlowButton* BitBtn4;          // "Clear"
  TAdvGlowButton* BitBtn3;          // "Save"
  QCheckBox* cbSliding;
  QCheckBox* cbItemsPerCat;
  QLineEdit* edtGroupName;
  TAdvGlowButton* CatAllButton;     // "Go"
  QComboBox* cbGroupItems;          // "Item To Add"
  TAdvGlowButton* AdvGlowButton13;  // "Search"
  TAdvGlowButton* BitBtn5;          // "Add Item To Group"
  TAdvGlowButton* BitBtn6;          // "Save"
  TDBGrid* DBGrid2;
  TAdvGlowButton* SpeedButton1;  // "Remove"
  TClientDataSet GroupData;

  void ArrangeTriggerFields();
  void UpdateBandLabel();
  void LoadPromotionRule(int pRuleID);
  bool SavePromotionRule(bool pGrouped);
  int GetAccessIndex() const;
  void ShowGroupItems();
  void BitBtn4Click();
  void BitBtn3Click();
  void BitBtn5Click();
  void SpeedButton1Click();
  void BitBtn6Click();
  void DBLookupComboBox1Click();
  void DBLookupComboBox2Click();
  void DBLookupComboBox3Click();
  void DBLookupComboBox4Click();
  void BitBtn19Click();
  void AdvGlowButton12Click();
  void AdvGlowButton13Click();

  // --- "Promotion List..." ---
  TDBGrid* DBGrid1;
  TClientDataSet RuleData;
  TAdvGlowButton* AdvGlowButton8;   // "View Selected"
  TAdvGlowButton* AdvGlowButton7;   // "Period Setup"
  TAdvGlowButton* AdvGlowButton9;   // "Combos"
  TAdvGlowButton* AdvGlowButton10;  // "Loyalty"
  TAdvGlowButton* AdvGlowButton11;  // "Exit"
  TAdvGlowButton* AdvGlowButton3;   // "Delete"
  TAdvGlowButton* AdvGlowButton6;   // "Delete All"
  TAdvGlowButton* AdvGlowButton5;   // "Export to CSV"

  void RefreshPromotionList();
  // Moves the list to the rule; false when it does not list it.
  bool LocateRule(int pRuleID);
  // COM_ID of the list's current row; -1 when the list is empty.
  int CurrentRule() const;
  void AdvGlowButton8Click();
  void AdvGlowButton9Click();
  void AdvGlowButton10Click();
  void AdvGlowButton3Click();
  void AdvGlowButton6Click();
  void AdvGlowButton5Click();

  // --- "Loyalty Vouchers" ---
  QLineEdit* edtBucket;
  QLineEdit* edtBucketVoucher;
  QLineEdit* edtBucketNew;
  QLineEdit* edtBucketVoucherNew;
  QDateEdit* dpBucketEffectiveDate;
  QCheckBox* cbBucketActive;
  QPlainTextEdit* memSMS;
  QCheckBox* cbSendSMS;
  QCheckBox* cbVoucher;
  TAdvGlowButton* BitBtn11;  // "Save"
  TAdvGlowButton* BitBtn12;  // "Clear"
  TAdvGlowButton* BitBtn14;  // "Send Test SMS"

  void LoadVoucherBucket();
  void BitBtn11Click();
  void BitBtn12Click();
  void BitBtn14Click();

  // Shows a page ("Period Setup", the image buttons, ...).
  void ShowPage(QWidget* pPage);

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildSpecialsPage();
  QWidget* BuildCombosPage();
  QWidget* BuildListPage();
  QWidget* BuildLoyaltyPage();
  TAdvGlowButton* Button(const char* pName, const QString& pCaption, void (TSpecialSettingsForm::*pHandler)());
  QLineEdit* TimeEdit(const char* pName);
  // The right the destructive actions ask for; false when refused.
  bool MayDelete();
  void LogRemoval(const QString& pMethod, const QString& pWhat);
  promosetup::RRuleInput RuleInput() const;
  promosetup::RBucket BucketInput() const;
  QString ComboText(QComboBox* pBox) const;
  bool fTriggerTypeByUser = false;
};

// Look-up boxes hold a key per entry; -1 means that none is chosen.
void FillLookup(QComboBox* pBox, const QList<promosetup::RListEntry>& pEntries);
int LookupKey(const QComboBox* pBox);
void SetLookupKey(QComboBox* pBox, int pKey);

// The home screen's "Promotions": the editor on the rule list, then a commit.
void ShowPromotionsEditor(QWidget* pOwner);
