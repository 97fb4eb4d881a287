#pragma once

namespace Exiv2 {
class IptcData;
}

// The datasets with their text in UTF-8. Text of a file that names UTF-8 stays
// as it is; any other is read as Latin-1, as IPTC readers take text without a
// character set.
Exiv2::IptcData iptcInUtf8(const Exiv2::IptcData &read);
