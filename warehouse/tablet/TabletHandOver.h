#pragma once
// What the warehouse app hands the tablet till each time it opens it: the settings its data module and its
// sale form take.
#include <QtCore/QString>

namespace warehouse {

struct RTabletHandOver {
  QString fQueltoProduct = "10006";  // the app's system id at the cloud service
  QString fQueltoSyncID, fWindowsConn, f_VoskConn, fWindowsConn_Port, f_VoskConn_Port;
  int fUserID = -1;
  QString fUserName, f_Applocation;
  int TableNumber = 0;
  bool AskUserRef = false, RealTimeSync = false, fSyncVosk_or_POS = true;
  QString PrintTarget;
  bool Print_Active = false;
  int SelectPage = 1;
  QString fMoveKey, fMoveDevice, fMoveAddress;
  bool g_ButtonEdit = false;
  bool gTillMode = false;  // "POS Till": the payment form in till mode
};

}  // namespace warehouse
