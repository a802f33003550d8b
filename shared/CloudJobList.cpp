/*
 * Turns a terminal's identity into the text the cloud service reads, and cuts the job list it
 * answers with into records. The list parser finds each item's end and hands the item, parentheses
 * included, to the item parser, which appends to the same list, so jobs keep their order.
 */
#include "shared/CloudJobList.h"

QString TerminalIdentityText(const RTerminalIdentity& pIdentity) {
  return QStringLiteral("(WHID:") + pIdentity.WarehouseSyncID + QStringLiteral(";YT_PCNAME:") + pIdentity.PCName +
         QStringLiteral(";YT_MACHINEID:") + pIdentity.MachineID + QStringLiteral(";YT_GUID:") + pIdentity.GUID +
         QStringLiteral(";YT_IP:") + pIdentity.IP + QStringLiteral(";)");
}

RTerminalIdentity TabletIdentity(const QString& pWarehouseSyncID, const QString& pPCName) {
  return {pWarehouseSyncID, pPCName, QStringLiteral("Android"), QStringLiteral("10303891"), QStringLiteral("127.0.0.1")};
}

QList<RCallback> Parse_CallBackList(const QString& pJobList) {
  QList<RCallback> callbacks;
  QString rest = pJobList;
  // The limit counts items read, not jobs kept: "()" adds nothing but still uses one of the turns.
  for (int i = 0; i < kMaxCallBacks; ++i) {
    const qsizetype close = rest.indexOf(QLatin1Char(')'));
    if (close < 0) break;  // what follows the last item is no job
    Parse_CallBackItem(rest.left(close + 1), callbacks);
    rest.remove(0, close + 1);
    if (rest.trimmed().isEmpty()) break;
  }
  return callbacks;
}

void Parse_CallBackItem(const QString& pItem, QList<RCallback>& pCallbacks) {
  if (pItem.trimmed().isEmpty()) return;
  // The opening parenthesis is skipped; each field ends at the next ";", and one without a ";" is empty.
  QString rest = pItem.mid(1);
  // Fields the item does not reach stay empty: "(Sync;5;)" gives the name "Sync", the start date
  // "5" and four empty values.
  QString fields[6];
  for (QString& field : fields) {
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    if (semicolon < 0) break;
    field = rest.left(semicolon);
    rest.remove(0, semicolon + 1);
  }
  if (fields[0].isEmpty()) return;
  pCallbacks.append({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
}
