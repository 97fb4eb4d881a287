#pragma once

#include <QSize>

class QString;

// The size a Windows bitmap's header gives, or an invalid size for any other
// file. Qt's reader refuses a bitmap that claims more than its own limit of
// pixels without telling its size, so that the size is read here.
QSize bmpHeaderSize(const QString &fileName);
