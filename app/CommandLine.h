#pragma once

#include <QString>

namespace CommandLine {

// The program argument at index (0 is the program itself) in full Unicode, or
// an empty string when there are fewer arguments. On Windows it is read from
// the wide command line, since main's argument list there is converted to the
// ANSI code page and loses every character outside it.
QString argument(int index);

} // namespace CommandLine
