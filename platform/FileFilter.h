#pragma once
// File filters as the screens keep them and as the Qt file dialogs read them.

#include <QtCore/QString>

namespace platform {

// The Windows form of a filter, pairs of a description and its patterns ("Text (*.txt)|*.txt|All (*.*)|*.*"),
// becomes "Text (*.txt);;All (*.*)"; a filter without "|" stays as it is.
QString QtFileFilter(const QString& filter);

}  // namespace platform
