#include "app/Exiv2Access.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <exiv2/exiv2.hpp>

// Exiv2 writes its warnings to stderr by default; metadata problems are never
// reported, so its log stays silent.
void muteExiv2Log()
{
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    Q_UNUSED(muted)
}

// Exiv2 has no wide-character path API on Linux: it takes the name in the local
// 8-bit encoding, as QFile does. The absolute path keeps Exiv2 from taking a
// relative name that starts like "http:" or "data:" for a remote resource.
std::unique_ptr<Exiv2::Image> openForMetadata(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(path.toStdString(), false).release());
}

std::unique_ptr<Exiv2::Image> openForMetadata(const QByteArray &bytes)
{
    return std::unique_ptr<Exiv2::Image>(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                                  bytes.size()).release());
}
