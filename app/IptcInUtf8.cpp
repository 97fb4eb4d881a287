#include "app/IptcInUtf8.h"

#include <QByteArray>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <string>

namespace {

const char characterSetKey[] = "Iptc.Envelope.CharacterSet";

// ISO 2022's escape sequence for UTF-8, or the plain name that some writers
// (this program's earlier versions among them) put there.
bool namesUtf8(const Exiv2::IptcData &iptc)
{
    const auto datum = iptc.findKey(Exiv2::IptcKey(characterSetKey));
    if (datum == iptc.end())
        return false;
    const QByteArray value = QByteArray::fromStdString(datum->toString());
    return value.startsWith("\x1b%G") || value.trimmed().toUpper() == "UTF-8";
}

} // namespace

Exiv2::IptcData iptcInUtf8(const Exiv2::IptcData &read)
{
    Exiv2::IptcData iptc = read;
    if (namesUtf8(iptc))
        return iptc;
    for (Exiv2::Iptcdatum &datum : iptc) {
        if (datum.typeId() != Exiv2::string || datum.key() == characterSetKey)
            continue;
        const std::string latin1 = datum.toString();
        datum.setValue(QString::fromLatin1(latin1.data(), int(latin1.size())).toUtf8().toStdString());
    }
    return iptc;
}
