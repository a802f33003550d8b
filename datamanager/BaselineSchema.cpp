/*
 * Hands back a null QString, so the script holds no statements.
 */
#include "datamanager/BaselineSchema.h"

QString BaselineSchemaScript() { return {}; }
