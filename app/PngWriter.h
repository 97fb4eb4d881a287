#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

class QImage;

// A PNG file in two parts: everything but the image data, as a PNG of its own
// (so that a metadata library rewrites a few hundred bytes, not the whole
// file), and the IDAT chunks that go before its closing IEND chunk.
struct PngParts
{
    QByteArray frame;
    std::vector<QByteArray> imageChunks;

    // The file's bytes in order, with a rewritten copy of the frame (or the
    // frame itself, should the copy not end as a PNG does) around the image data.
    QList<QByteArray> pieces(const QByteArray &rewritten) const;

private:
    static const int endChunkBytes;
};

// Encodes images as PNG at a fast zlib level, with the rows deflated in strips
// on several threads: the strips form one zlib stream (each but the last ends
// on a byte boundary with a sync flush; their Adler-32 sums are combined), so
// any reader decodes it as a single image.
class PngWriter
{
public:
    // gAMA and cHRM chunk data to write as they were read; empty ones are left out.
    void setColourChunks(const QByteArray &gamma, const QByteArray &chromaticities);

    // False for a null image or when memory runs short (nothing escapes as an
    // exception); *parts is then left empty.
    bool write(const QImage &image, PngParts *parts) const;

private:
    QByteArray gamma;
    QByteArray chromaticities;
};
