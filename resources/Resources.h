#pragma once

#include <QIcon>
#include <QString>

namespace Resources {

// Registers the resource tree. It lives in a static library, whose
// registration code the linker drops unless something refers to it, so every
// program that reads ":/" paths calls this once before the first read.
// Registering twice is harmless.
void initialise();

// The reverse-DNS name of the installed desktop entry, metainfo and theme
// icon (without a suffix), as the window reports it to the desktop.
QString desktopId();

// The application style sheet, decoded as UTF-8 up to a NUL byte if there is
// one; empty when the resource cannot be read.
QString styleSheet();

// The SVG icon of that name under :/img; the second form adds the grey twin
// (the same name with "-disabled") as the picture of the disabled mode. The twin is added as a file, not as a
// pixmap: the SVG icon engine uses an added pixmap only at exactly its own
// size, and the style's generated disabled look leaves white icons white.
QIcon icon(const QString &name);
QIcon iconWithDisabledTwin(const QString &name);

} // namespace Resources
