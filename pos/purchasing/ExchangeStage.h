#pragma once
// Staging one export group in the port table, with the questions asked before anything is written.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "pos/purchasing/ExchangeFile.h"

namespace purchasing {

// Asks whether to add to a group already queued and to a port table that is not empty (neither for
// "Products exported"), then queues every source's rows in one write unit on the store connection.
// False, with nothing written, when the port table cannot be read ("Port table does not exist") or the
// user says no. Database errors reach the caller with nothing written. `pStaged` gets the rows queued;
// `pProgress` is told how many sources are done.
bool StagePortItems(const QString& pPortGroup, TPortKind pKind, const QList<RPortSource>& pSources,
                    const QDateTime& pExportStart, int* pStaged = nullptr,
                    const std::function<void(int)>& pProgress = {});

}  // namespace purchasing
