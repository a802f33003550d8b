#pragma once
// "Charge To Room": the rooms with an open folio at the hotel's room-charge service, and charging the
// prepared lines of the sale to the chosen one, or posting them free of charge. The tender opens it
// modally with the lines; gRoomCharge says the service took them, fRoom which room it was.


#include "platform/Form.h"
#include "pos/orders/Q2BU.h"

class QLabel;
class QListWidget;
class TAdvGlowButton;

class TfrmRoomBooking : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmRoomBooking(QWidget* owner = nullptr);
  ~TfrmRoomBooking() override;

  QLabel* Label1;
  QListWidget* ListBox1;
  TAdvGlowButton* AdvGlowButton21;  // up
  TAdvGlowButton* AdvGlowButton22;  // down
  TAdvGlowButton* Pay_Button;       // "Charge"
  TAdvGlowButton* AdvGlowButton1;   // "No Charge"
  TAdvGlowButton* AdvGlowButton3;   // "Refresh"
  TAdvGlowButton* AdvGlowButton2;   // "Exit"

  bool gThreadBusy = false;
  TQ2B_POS gPos_RoomCharge;
  bool gRoomCharge = false;
  QString fRoom;

  void FormCreate();
  void GetRooms();
  void ChargeRoom(bool pCharge);
  void SendRoomCharge(int pFolio, bool pCharge);
  void RoomsReceived(TQ2B_Thread& pThread);
  void RoomChargeSent(TQ2B_Thread& pThread);
  void AdvGlowButton21Click();
  void AdvGlowButton22Click();
  void AdvGlowButton3Click();
  void AdvGlowButton2Click();

  // The question before a sale whose earlier charge got no clear answer is charged again.
  static QString ChargeAgainText(int pFolio);

protected:
  void FormShow() override;

private:
  void SetChargeButtons(bool pEnabled);
  void Busy();
  void Idle();
  // The sale whose lines these are: the first line's TransactionID.
  QString fSale;
  int fFolio = 0;
  int fEarlierFolio = 0;  // the folio of an earlier unclear attempt for this sale, 0 when none
  bool fCursorSet = false;
};
