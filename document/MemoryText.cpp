/*
 * Supplies the fixed message shown when memory runs out.
 */
#include "document/MemoryText.h"

QString outOfMemoryText()
{
    return QStringLiteral("Couldn't allocate enough memory.\nTry to process in lower resolution.");
}
