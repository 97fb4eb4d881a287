/*
 * Reads, strips and inserts a JPEG's marker segments of one marker whose payload starts with a
 * signature. All three rely on forEachSegment, which stops at the first marker it cannot step
 * over, so segments beyond it are neither found nor removed.
 */
#include "app/JpegSegments.h"

#include <algorithm>
#include <functional>

namespace {

struct Segment {
    int marker;
    int start;  // of the marker
    int length; // of the whole segment, marker included
};

int bigEndian16(const QByteArray &bytes, int at)
{
    return uchar(bytes[at]) << 8 | uchar(bytes[at + 1]);
}

bool isJpeg(const QByteArray &jpeg)
{
    return jpeg.size() >= 4 && uchar(jpeg[0]) == 0xFF && uchar(jpeg[1]) == 0xD8;
}

// Calls visit for each segment with a length from the start of the file up to
// the start of scan (or the first marker it cannot walk over).
void forEachSegment(const QByteArray &jpeg, const std::function<void(const Segment &)> &visit)
{
    if (!isJpeg(jpeg))
        return;
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        // These markers have no length field or begin the scan data, so the walk ends there.
        if (marker == 0xDA || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            return;
        // The stored length counts itself but not the marker: a stored 16 makes an 18-byte
        // segment.
        const int length = bigEndian16(jpeg, at + 2) + 2;
        // A length below 4 or one past the file's end stops the walk rather than reading beyond
        // it.
        if (length < 4 || at + length > jpeg.size())
            return;
        visit({marker, at, length});
        at += length;
    }
}

bool matches(const QByteArray &jpeg, const Segment &segment, int marker, const QByteArray &signature)
{
    return segment.marker == marker && segment.length - 4 >= signature.size()
        && jpeg.mid(segment.start + 4, signature.size()) == signature;
}

QByteArray segmentOf(int marker, const QByteArray &signature, const QByteArray &part)
{
    QByteArray segment;
    const int length = 2 + signature.size() + part.size();
    segment.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    return segment + signature + part;
}

} // namespace

namespace JpegSegments {

QByteArray payloads(const QByteArray &jpeg, int marker, const QByteArray &signature)
{
    QByteArray joined;
    forEachSegment(jpeg, [&](const Segment &segment) {
        if (matches(jpeg, segment, marker, signature)) {
            const int from = segment.start + 4 + signature.size();
            joined += jpeg.mid(from, segment.start + segment.length - from);
        }
    });
    return joined;
}

QByteArray without(const QByteArray &jpeg, int marker, const QByteArray &signature)
{
    QByteArray kept = jpeg;
    int removed = 0;
    forEachSegment(jpeg, [&](const Segment &segment) {
        if (matches(jpeg, segment, marker, signature)) {
            // Offsets come from the original file, so each moves back by the bytes already cut
            // from kept.
            kept.remove(segment.start - removed, segment.length);
            removed += segment.length;
        }
    });
    return kept;
}

QByteArray with(const QByteArray &jpeg, int marker, const QByteArray &signature, const QByteArray &payload)
{
    if (!isJpeg(jpeg) || payload.isEmpty())
        return jpeg;
    int insertAt = 2;
    forEachSegment(jpeg, [&](const Segment &segment) {
        // Only a JFIF segment directly after the start marker moves the insertion point to its
        // end.
        if (segment.start == 2 && segment.marker == 0xE0)
            insertAt = segment.length + 2;
    });
    // A stored length tops out at 0xFFFF and counts itself and the signature, so a 6-byte
    // signature leaves 65527 payload bytes per segment.
    const int room = 0xFFFF - 2 - signature.size();
    QByteArray segments;
    // A 70000-byte payload then takes two segments, of 65527 and 4473 bytes.
    for (int from = 0; from < payload.size(); from += room)
        segments += segmentOf(marker, signature, payload.mid(from, room));
    return QByteArray(jpeg).insert(insertAt, segments);
}

} // namespace JpegSegments
