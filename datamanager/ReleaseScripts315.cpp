/*
 * Returns empty text, whatever script number the caller passes in.
 */
#include "datamanager/ReleaseScripts.h"

QString ReleaseScriptText315(int) { return {}; }
