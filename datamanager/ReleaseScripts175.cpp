/*
 * Answers any script number it is given with empty text.
 */
#include "datamanager/ReleaseScripts.h"

QString ReleaseScriptText175(int) { return {}; }
