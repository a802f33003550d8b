/*
 * Gives an empty text for whatever script number is asked.
 */
#include "datamanager/ReleaseScripts.h"

QString ReleaseScriptText008(int) { return {}; }
