#pragma once
// "Receive client payments": one payment on a client account, with the client's ageing, the invoices of a
// statement period and what was paid against it. The till drives it unseen (SkipPrompts): it fills the
// boxes as a user would and presses "&Save" once per tender.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <array>
#include <functional>

#include "platform/Form.h"
#include "pos/clients/ClientPayment.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace clients {

class TClientPayment : public platform::Form {
  Q_OBJECT
public:
  explicit TClientPayment(QWidget* owner = nullptr);

  TClientPaymentModel Model;
  // Fields the callers set.
  int& CID = Model.CID;
  bool& MakePayMent = Model.MakePayMent;
  bool& SkipPrompts = Model.SkipPrompts;
  int& gOTID = Model.gOTID;
  bool& fTenderPayment = Model.fTenderPayment;
  bool& fUpdateBank = Model.fUpdateBank;
  // Driven inside the caller's write unit (the tender's booking): a save books into that unit and commits
  // nothing, a refusal throws, no table is refreshed, and what must wait for the commit (the pay-out
  // slips) is left in AfterCommit for the caller.
  bool fInCallerUnit = false;
  QList<std::function<void()>> AfterCommit;

  // Controls.
  QComboBox* CompBox;     // "Company Name"
  QComboBox* ContactBox;  // "Contact Person"
  QDateEdit* StatementDate;
  std::array<QLineEdit*, 7> AgeEdits;  // "150 Days & over" .. "Current", "TOTAL"
  QTableWidget* TransGrid;
  QLineEdit* InvTotalEdit;   // "Inv total"
  QLineEdit* PaymentsEdit;   // "Payments received"
  QLineEdit* DiscGivenEdit;  // "Discount given"
  QComboBox* C_Box;          // "Payment type": "credit", "debit"
  QLineEdit* DrawerEdit;     // "Cash Drawer"
  QDateEdit* DateReceived;
  QComboBox* MethodBox;  // "Payment type": the PAYMETHOD rows, key PAYMETHODID
  QLineEdit* RefEdit;    // "Reference No"
  QLineEdit* SettleEdit;  // "To settle"
  QLineEdit* DiscNEdit;   // "Disc %"
  QLineEdit* DiscPEdit;   // "Discount"
  QLineEdit* ToSettleEdit;  // "To Settle", after the discount
  QLineEdit* DownEdit;      // "Payment amount"
  QComboBox* PeriodBox;     // "For period"
  QCheckBox* cbFrom_Drawer;  // "From Cash Drawer"
  QPushButton* HalfButton;   // "&Save"
  QPushButton* ClearButton;  // "&Clear All", hidden
  QPushButton* DeleteButton;  // "&Delete", hidden

  // A failure to read or write the store (the server gone) is shown once and leaves the form as it was,
  // usable again once the server answers; inside the caller's unit it is the caller's to handle.
  void AtStartUp(bool Credit_Debit);
  void LoadInfo();
  void ShowAgeAnalysis();
  void set_radio_group(int n);
  void AccAddBClick();
  void AddAccDays(int Acc_Days, const QDate& StDate);
  void SumInvoices();
  void ShowSettleTotals();
  void PeriodBoxChange();
  void ClearTransGrid();
  void AddToTransGrid(int OTID, int TID, const QString& OrNum, const QString& I_Type, platform::Currency TableTot,
                      const QDateTime& TrDate);
  void DiscNEditChange();
  void DiscPEditChange();
  void DeleteEntry();
  void HalfButtonClick() { SaveDownPayment(); }
  // True when the payment was booked.
  bool SaveDownPayment();
  // Picking a company or a contact: the form starts again on that client.
  void ClientPicked(int pClientID);
  // The key of the method whose upper-cased name is pName, selected; false when there is none.
  bool SelectMethod(const QString& pName);

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Pull();  // the boxes into the model
  void Push();  // the model into the boxes
  void LoadLists();
  void StartUp(bool Credit_Debit);
  bool SavePayment();
  // Runs `work`; a failure is shown (no statement text, a lost server as its one message) and false given.
  bool Guarded(const std::function<void()>& work);
  bool fPushing = false;
};

// Opens the form modally for a client (-1: picked in the form); pMakePayMent opens it on the current period.
void ShowClientPayment(int pClientID, bool pMakePayMent);
// The callers outside the accounts screen check right 63 "Back Office Payment" first; false when refused.
bool ReceiveClientPayment(int pClientID);

}  // namespace clients
