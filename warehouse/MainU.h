#pragma once
// QueltoWarehouse's main window: the home tiles, the scanning pages (Scan, Inventory, Create), the
// settings page and the About page in one page stack, the side menu beside them, the back button and the
// activity indicator. Owns the documents folder "Quelto WH Docs", settings.ini and the three lists.

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/Form.h"
#include "pos/core/StartUpUnit.h"
#include "warehouse/ListViewModel.h"
#include "warehouse/LocalLoadThread.h"
#include "warehouse/WarehouseLists.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/WarehouseSettings.h"

namespace warehouse {

// "Quelto WH Docs" under the user's documents folder, with a trailing "/".
QString WarehouseDocumentsFolder();

class TTabbedwithNavigationForm : public platform::Form, public ILocalLoadReceiver {
  Q_OBJECT
public:
  // `services`: the tablet till, the servers and the browser; none: those of this version.
  explicit TTabbedwithNavigationForm(IWarehouseServices* services = nullptr, QWidget* parent = nullptr);
  ~TTabbedwithNavigationForm() override;

  QString fDoc_FilePath;
  TWarehouseSettings Settings;
  TWarehouseLists Lists;
  QStringList flookupList;
  QList<int> FChecked, FChecked_Scan, FChecked_Inventory;
  QString fMoveKey, fMoveDevice, fMoveAddress, fJsonString;
  // The local server started when it does not run, from the program folder.
  QString LocalServerProgram = kLocalServerProgram;
  IWarehouseServices* Services;

  // Tool bar and side menu.
  QFrame* ToolBar1;
  QPushButton *MasterButton, *btnEscape;
  QLabel* lbTitle;
  QProgressBar* AniIndicator1;
  QFrame* MultiViewPanel;
  QListWidget* MultiViewProvider;

  // Pages.
  QStackedWidget* tbCHome;
  QWidget *tbHome, *tbScan, *tbSettings, *tbAbout;
  QPushButton *Image4, *Image5, *Image6, *Image7, *Image8, *Image9, *Image10, *Image12, *Image13;
  QTabWidget* tbcScanning;
  QWidget *tbScan_Scan, *tbScan_Find, *tbScan_Create;
  // Scan page.
  QCheckBox *SwitchScanning, *Switch1;
  QLineEdit *edtWinBarcodeScan, *edtQTYScan;
  QPushButton *SpeedButton15, *SpeedButton1, *SpeedButton16;
  QPlainTextEdit* Memo1;
  QComboBox* cbQTY;
  QListView* ListView2;
  TListViewModel* ListModel2;
  QLabel* Label13;
  QPushButton *Button2, *Button3, *SpeedButton2;
  // Inventory page.
  QComboBox* cbInvQty;
  QLineEdit* edtInvQty;
  QPushButton *SpeedButton18, *SpeedButton25;
  QListView* ListView3;
  TListViewModel* ListModel3;
  QLabel* Label14;
  // Create page: "New" and "List".
  QTabWidget* tbcCreate;
  QWidget *tbCreate_New, *tbCreate_List;
  QCheckBox *Switch2, *Switch3, *Switch4;
  QLineEdit *edtGRV, *edtVAT;
  QComboBox *Edit1 = nullptr, *cb_Supplier, *cb_ProductGroup, *cb_Category;
  QLineEdit *Edit2, *edtRepeat, *Edit3, *Edit6, *Edit4, *Edit5;
  QPushButton *SpeedButton13, *SpeedButton3, *SpeedButton17, *SpeedButton11, *SpeedButton12;
  QListView* ListView1;
  TListViewModel* ListModel1;
  QLabel *EditCount, *lbTotal;
  QPushButton *Button7, *Button8, *SpeedButton5;
  // Settings page.
  QPushButton *Button9, *SpeedButton14, *Button1, *SpeedButton19, *SpeedButton20, *SpeedButton21, *SpeedButton22,
      *Button4, *Button5, *SpeedButton23, *Button10, *Button6;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *PopupBoxSetting;
  QLabel* lbCameraResolution;
  QCheckBox *cbVoskSync, *cbPOSSync, *swSaveIP, *Switch5, *Switch6, *Switch7;
  QLineEdit *edtIP, *edtPORT, *edtIPVosk, *edtPORTVosk, *edtMoveKey, *edtMoveDevice, *edtMoveAddress;
  // About page.
  QPushButton *btnHomePage, *btnPrivacy, *btnTerms, *btnPortal;

  // Navigation.
  void ShowHome();
  void ShowSettings();
  void ShowAbout();
  void ShowScanPage(QWidget* page, bool withBack);
  void ShowCreatePage();
  void OpenTouchPOS();
  void OpenTill();
  void SyncPOSClick();
  void ShowMenu(bool on);
  // The side menu's entries by caption (the group "Quelto Vosk" by its header).
  QListWidgetItem* MenuEntry(const QString& caption) const;
  void ClickMenu(const QString& caption);
  RTabletHandOver HandOver() const;

  // The scanned item.
  QString fLastScan, fProductName, fItemCode, fRetailPrice, fInsTock, fProd_GUID;
  // Upload state: a "pos" upload waiting for its answer; set when the server could not be reached.
  bool fSending = false, fStop = false;
  // The staff list of the last "user" answer.
  QList<RStaffRow> ClientDataSet2;

  // Scan capture and item entry.
  void ResetScannedItem();
  bool FindScannedItem(const QString& pCode);
  void ProcessScan(const QString& pCode);
  void SpeedButton1Click();
  void SpeedButton18Click();
  void PrepareNextStockCode();
  void SpeedButton13Click();
  void Edit1KeyUp();
  void SpeedButton3Click();
  void SwitchScanningSwitch();
  // A camera frame or a photo: its first code goes through ProcessScan as a typed one would.
  void CameraFrame(const QImage& pImage);
  // Inserts a line at the top of the scan log.
  void MemoLog(const QString& pLine);

  // Requests to the local server and uploads.
  void StartLocalRequest(const QString& pConnection, const QString& pFileToUpload, const QString& pGRVNote,
                         const QString& pGRVVAT, bool pAddGRV, const QString& pInvRef, bool pPrompt);
  void TestConnectionClick();
  void LocalUserClick();
  void UploadPOSItemsClick();
  void UploadStocktakeClick();
  // Marks the scan list's pFrom rows as pPurpose/pStatus, saves the caches and the list as an upload file
  // named from pPrefix and returns its path; empty when the list is empty or could not be written.
  QString SaveScanListAs(const QString& pFrom, const QString& pPurpose, const QString& pStatus,
                         const QString& pPrefix);
  void SendCreateListClick();
  void UploadFileTo_Scan_POS_Local_Server(const QString& pFile);
  void UploadScanFile(const QString& pFile, const QString& pRef, const QString& pInvRef, bool pPrompt);
  QString Send_ScanList(const QString& pRef, const QString& pInvRef, bool pPrompt);
  void UploadFileTo_Scan_StockTake_Local_Server(const QString& pFile);
  void UploadFileTo_Local_Server(const QString& pFile);
  void UploadProductsFile(const QString& pFile);
  void StopWait() override;
  void ProcessThreadResponse(const QString& pType, const QString& pString, const QString& pFileName,
                             const QList<RStaffRow>& pdataset, const QString& pRef, const QString& pInvRef,
                             bool pPrompt) override;
  QString SyncWithServer(const QString& pButtonFile) override;

  // Print requests: shelf labels of the create page, and the tablet till's kitchen orders and slips.
  // Each starts one request and returns at once; the outcome comes back through ProcessThreadResponse.
  void SpeedButton11Click();
  void SpeedButton12Click();
  // Sends fJsonString as a label request; a port box that is no number shows pPortFailure (or the
  // conversion's own text) and sends nothing.
  bool PrintLabels(const QString& pPortFailure);
  QString Send_Order(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter,
                     const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName,
                     const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                     const QByteArray& Stream_Order_Box, const QByteArray& Stream_Confirmed_Box, int pRow);
  QString Send_Slip_Report(bool PreviewFlag, const QString& pPrinter, const QString& pServerTableNum,
                           const QString& pGet_POS_Location, const QString& pServerName, const QDateTime& pTableTime,
                           const QDateTime& pTableDate, int popentable_ID_Var, const QString& pProductList,
                           const QString& pHeader);

  // Settings (settings.ini).
  void LoadAppSettings();
  void SaveAppSettings();
  void LoadServerSettings();
  void SaveServerSettings();
  void LoadTerminalSettings();
  void SaveTerminalSettings();
  void edtPORTExit();
  void edtPORTVoskExit();
  void cbVoskSyncClick();
  void cbPOSSyncClick();
  void SpeedButton19Click();
  void SpeedButton21Click();

  // Lists.
  void ShowCreateList();
  void ShowScanList();
  void ShowProductList();
  void ShowCreateTotals();
  // Both scan caches, the refilled view, no selection.
  void SaveScanList();
  void EmptyScanList();
  void ClickEmptyScanList();
  void EmptyCreateList();
  void DeleteScanItems();
  void DeleteCreateItem();
  void SaveMenuClick();
  void SelectAll(TListViewModel* model, QList<int>& checked);
  void ClearAll(TListViewModel* model, QList<int>& checked);
  void ItemClick(TListViewModel* model, QList<int>& checked, const QModelIndex& item, bool onlyOne);

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormCreate();
  void BuildToolBar();
  void BuildMenu();
  void BuildHome();
  void BuildScanPages();
  void BuildSettings();
  void BuildAbout();
  void BuildScanEntry(QBoxLayout* page);
  void BuildCreateEntry();
  void ConnectScanEntry();
  void ShowBusy(bool on);
  RLocalRequest PrintRequest(const QString& pConnection, int pPort) const;
  // A write that fails shows its reason; the list in memory stays as it is.
  void Guarded(const std::function<void()>& work);
  // Refills a view from the first row to the last, which leaves the last row current.
  void Fill(TListViewModel* model, TWarehouseMemTable& table, TListViewModel::TText text);
  // The tiles in three columns, or two on a narrow page (a portrait scanner with the menu open).
  void LayTiles();
  std::map<QListWidgetItem*, std::function<void()>> fMenuActions;
  std::vector<QPushButton*> fTiles;
  int fTileColumns = 0;
};

}  // namespace warehouse
