#pragma once
// What the tablet's sale screen does with a stored order besides editing it: the customer slip sent to
// the store's printer, the real-time hand-off of the sale to the local server, the menu's Print and Sync
// commands, and closing an open order.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

#include "platform/Currency.h"

namespace warehouse {

class TDM1;
class TTabletOrder;

inline constexpr const char* kSaveBeforePrinting = "Save info befor printing";
inline constexpr const char* kPrintingPrevious = "Printing previous slip";
inline constexpr const char* kNothingToSync =
    "There are no info to send. Start a new transaction or re-open existing one";
inline constexpr const char* kSyncIsDone = "Sync is done";
inline constexpr const char* kSentToVosk = "Data will be send to the Vosk";
inline constexpr const char* kClosedForEditing = "Transaction is closed and can not be edited";

// The slip's two texts: "name=value" items joined by commas, an item holding a comma or a quote quoted.
struct RTabletSlip {
  QString ProductList, Header;
};

// The screen's values a slip shows.
struct RSlipScreen {
  QString TotalLabel;  // the screen's total label
  platform::Currency Table_Vat;
  QString TenderAmount, Change;  // set here when the order was not tendered
  QString ServerTableNum, ServerName, POSLocation;
  QDateTime TableTime, TableDate;
};

// The slip of order pOTID; false (and nothing changed) when the order has no lines.
bool BuildSlip(TDM1& pDM, int pOTID, RSlipScreen& pScreen, RTabletSlip& pSlip);
// Builds the slip and hands it to the slip print request.
void PrintData(TDM1& pDM, int pOTID, RSlipScreen& pScreen);
// Closes an open order: false, with the message when pPrompt, for an order that is not open.
bool Closed_The_Sale(TDM1& pDM, int pOTID, bool pPrompt, bool pTranClosedForEditing);

// What the menu's Print and Sync commands need of the sale screen.
class ISlipHost {
public:
  virtual ~ISlipHost() = default;
  virtual TDM1& DM() = 0;
  virtual bool SaveButton(bool pPrompt) = 0;
  virtual void NewT() = 0;
  virtual int OpenTableID() const = 0;
  virtual int PreviousOpenTableID() const = 0;
  virtual bool LinesEmpty() const = 0;
  virtual bool CloudMode() const = 0;  // fSyncVosk_or_POS
  virtual bool RealTimeSync() const = 0;
  virtual RSlipScreen& SlipScreen() = 0;  // the screen's values, refreshed
  // The tender texts a slip set for an order that was not tendered; they stay until the next order.
  virtual void KeepTenderTexts(const RSlipScreen&) {}
  virtual void ShowBusy(bool pOn) = 0;
  virtual void CloseMenu() = 0;  // main-menu tab, menu hidden
  // Queues or checks the cloud job of sold items; false when it could not.
  virtual bool Check_Status_andSync(const QString& pJob, const QString& pSyncID) = 0;
};

// The open order of the sale screen as the Print and Sync commands' host.
class TTabletOrderSlip : public ISlipHost {
public:
  explicit TTabletOrderSlip(TTabletOrder& pOrder) : Order(pOrder) {}
  TTabletOrder& Order;
  std::function<void()> OnCloseMenu;

  TDM1& DM() override;
  bool SaveButton(bool pPrompt) override;
  void NewT() override;
  int OpenTableID() const override;
  int PreviousOpenTableID() const override;
  bool LinesEmpty() const override;
  bool CloudMode() const override;
  bool RealTimeSync() const override;
  RSlipScreen& SlipScreen() override;
  void KeepTenderTexts(const RSlipScreen& pScreen) override;
  void ShowBusy(bool pOn) override;
  void CloseMenu() override;
  // The cloud job goes through the warehouse app's services; false until they queue it.
  bool Check_Status_andSync(const QString& pJob, const QString& pSyncID) override;

private:
  RSlipScreen fScreen;
};

// The same for the open order of the sale screen (the tender's slip, hand-off and close).
void PrintData(TTabletOrder& pOrder, int pOTID);
void SendData(TTabletOrder& pOrder);
bool Closed_The_Sale(TTabletOrder& pOrder, int pOTID, bool pPrompt);

// Image2 ("Print").
void PrintCommand(ISlipHost& pHost);
// Image7 ("Sync"); true when the menu slides closed afterwards.
bool SyncCommand(ISlipHost& pHost);
// The real-time hand-off of the open order (local-server mode with RealTimeSync only).
void SendData(ISlipHost& pHost);

}  // namespace warehouse
