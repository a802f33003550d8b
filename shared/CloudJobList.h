#pragma once
// The job poll's texts: how a terminal names itself to the cloud service, and the list of jobs the service
// answers with, "(Name;Sdate;Edate;Param1;Param2;Param3;)" items one after the other.

#include <QtCore/QList>
#include <QtCore/QString>

#include "shared/ConnectionUnit.h"

// Who asks for the jobs: the store's warehouse sync id, the terminal's name, machine id, GUID and address.
struct RTerminalIdentity {
  QString WarehouseSyncID, PCName, MachineID, GUID, IP;
};

// "(WHID:W;YT_PCNAME:N;YT_MACHINEID:M;YT_GUID:G;YT_IP:I;)", the values as they stand.
QString TerminalIdentityText(const RTerminalIdentity& pIdentity);
// The tablet till's identity: the warehouse given, its name, and a fixed machine, GUID and address.
RTerminalIdentity TabletIdentity(const QString& pWarehouseSyncID, const QString& pPCName);

// At most this many jobs are taken from one list.
inline constexpr int kMaxCallBacks = 20;
// The jobs of a list: items up to the next ")" each; text after the last ")" is dropped.
QList<RCallback> Parse_CallBackList(const QString& pJobList);
// Appends one item's job to `pCallbacks`; an item that is blank or has no name adds nothing.
void Parse_CallBackItem(const QString& pItem, QList<RCallback>& pCallbacks);
