#pragma once

#include <QString>

namespace Resources {

// Registers the resource tree. It lives in a static library, whose
// registration code the linker drops unless something refers to it, so every
// program that reads ":/" paths calls this once before the first read.
// Registering twice is harmless.
void initialise();

// The application style sheet, decoded as UTF-8 up to a NUL byte if there is
// one; empty when the resource cannot be read.
QString styleSheet();

} // namespace Resources
