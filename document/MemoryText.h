#pragma once

#include <QString>

// The message of a fill, a selection or a file that cannot get the memory it needs.
QString outOfMemoryText();
