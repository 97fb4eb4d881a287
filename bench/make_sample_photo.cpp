// Writes the sample photo that ./scripts/run opens when it is given no image:
//
//   make_sample_photo OUTPUT.jpg [WIDTH HEIGHT]
//
// A 1600 x 1200 landscape (or WIDTH x HEIGHT, for the window benchmark's large photos) with an orange traffic cone standing in the meadow,
// the object to remove, stored as a JPEG with a camera's EXIF data (of a camera
// that does not exist) and an embedded thumbnail that shows the cone too.

#include "bench/SyntheticPhoto.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// Default size of the photo when only the output name is given; with WIDTH and HEIGHT both values
// are replaced.
const int photoWidth = 1600;
const int photoHeight = 1200;

// A cone with two reflective bands on a square foot, lit from the left, with
// its shadow on the grass.
void drawTrafficCone(QImage *photo)
{
    // All of the cone's geometry scales with the image. At 1600 x 1200 the foot is at (1280,
    // 1080), the body is 204 px tall, 112 px wide at the bottom and about 19 px wide at the tip.
    const double w = photo->width(), h = photo->height();
    const QPointF foot(w * 0.80, h * 0.90);
    const double height = h * 0.17, halfBase = w * 0.035, halfTop = w * 0.006;

    QPainter p(photo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The shadow is drawn first so that the base and the cone cover its left part. It is
    // translucent dark green, centred 1.3 half-bases to the right of the foot because the light
    // comes from the left, with radii of two half-bases by 1.8 % of the height.
    p.setBrush(QColor(20, 35, 15, 150));
    p.drawEllipse(QPointF(foot.x() + halfBase * 1.3, foot.y()), halfBase * 2.0, h * 0.018);

    // The foot is 2.7 half-bases wide, a little wider than the cone. Its top edge, 1.5 % of the
    // height above the foot point (18 px at 1200), is where the body starts.
    const QRectF base(foot.x() - halfBase * 1.35, foot.y() - h * 0.015, halfBase * 2.7, h * 0.02);
    p.setBrush(QColor(45, 45, 45));
    p.drawRect(base);

    // The gradient runs horizontally across the cone's bottom width, bright on the left and dark
    // on the right, which gives the left-hand lighting.
    QLinearGradient shade(foot.x() - halfBase, 0, foot.x() + halfBase, 0);
    shade.setColorAt(0, QColor(255, 140, 40));
    shade.setColorAt(0.35, QColor(250, 110, 20));
    shade.setColorAt(1, QColor(170, 60, 10));
    // The tip is measured from the top of the foot, so the body's height leaves out the foot.
    const double top = base.top() - height;
    const QPolygonF cone({QPointF(foot.x() - halfTop, top), QPointF(foot.x() + halfTop, top),
                          QPointF(foot.x() + halfBase, base.top()),
                          QPointF(foot.x() - halfBase, base.top())});
    p.setBrush(shade);
    p.drawPolygon(cone);

    // The bands follow the cone's slope between their two heights.
    const auto halfWidthAt = [&](double y) {
        // This interpolates linearly from halfTop at the tip to halfBase at the foot's top. At
        // 1600 x 1200 the tip is at 858 and the foot's top at 1062. The first band starts at y =
        // 919.2, a fraction of 0.3, which gives 9.6 + 46.4 × 0.3 ≈ 23.5 px.
        return halfTop + (halfBase - halfTop) * (y - top) / (base.top() - top);
    };
    // The bands start 30 % and 62 % of the body's height below the tip and are each 12 % tall, so
    // both end above the foot (the lower one at 74 %).
    for (const double band : {0.30, 0.62}) {
        const double y0 = top + height * band, y1 = y0 + height * 0.12;
        const QPolygonF stripe({QPointF(foot.x() - halfWidthAt(y0), y0), QPointF(foot.x() + halfWidthAt(y0), y0),
                                QPointF(foot.x() + halfWidthAt(y1), y1), QPointF(foot.x() - halfWidthAt(y1), y1)});
        QLinearGradient white(foot.x() - halfBase, 0, foot.x() + halfBase, 0);
        white.setColorAt(0, QColor(250, 250, 250));
        white.setColorAt(1, QColor(175, 175, 180));
        p.setBrush(white);
        p.drawPolygon(stripe);
    }
}

// Encodes into memory rather than a file. It returns an empty array if the writer fails.
QByteArray jpegBytes(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

// Builds a fixed set of camera tags, the real pixel size and a thumbnail of the finished photo.
Exiv2::ExifData cameraExif(const QImage &photo)
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Lumora";
    exif["Exif.Image.Model"] = "Fieldcam 7";
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.ImageDescription"] = "Meadow with a traffic cone";
    exif["Exif.Image.Software"] = "make_sample_photo";
    exif["Exif.Image.DateTime"] = "2021:06:05 14:30:00";
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:05 14:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(8, 1);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(100);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(35, 1);
    // Taken from the image, so a WIDTH x HEIGHT photo reports its own size.
    exif["Exif.Photo.PixelXDimension"] = uint32_t(photo.width());
    exif["Exif.Photo.PixelYDimension"] = uint32_t(photo.height());

    // The image is fitted into 160 x 120 with its aspect ratio kept: a 4:3 photo fills it exactly,
    // other ratios shorten one side. Because main draws the cone first, the thumbnail shows it
    // too.
    const QByteArray thumbnail =
        jpegBytes(photo.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation), 75);
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(thumbnail.constData()),
                                            thumbnail.size(), Exiv2::URational(72, 1),
                                            Exiv2::URational(72, 1), 2);
    return exif;
}

// Reopens the JPEG that has already been written and rewrites its metadata in place. Any exception
// from Exiv2 is printed and turned into false.
bool addExif(const QString &fileName, const Exiv2::ExifData &exif)
{
    try {
        const QByteArray name = QFile::encodeName(fileName);
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(name.toStdString()).release());
        // The existing metadata is read first, so that the write replaces only the EXIF block.
        image->readMetadata();
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_sample_photo: %s\n", error.what());
        return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // These are read only when argc is 4, so argv[2] and argv[3] exist. A non-numeric value gives
    // 0, and the size check below rejects it.
    const int width = argc == 4 ? std::atoi(argv[2]) : photoWidth;
    const int height = argc == 4 ? std::atoi(argv[3]) : photoHeight;
    if ((argc != 2 && argc != 4) || width < 16 || height < 16) {
        std::fprintf(stderr, "usage: make_sample_photo OUTPUT.jpg [WIDTH HEIGHT]\n");
        return 1;
    }
    const QString fileName = QFile::decodeName(argv[1]);
    // Keeps Exiv2's log to warnings and errors.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);

    QImage photo = syntheticPhoto(width, height);
    drawTrafficCone(&photo);

    QFile file(fileName);
    // The pixels are written with Qt at quality 90 first. addExif then needs the finished file on
    // disk to edit it.
    const QByteArray bytes = jpegBytes(photo, 90);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_sample_photo: cannot write %s\n", argv[1]);
        return 1;
    }
    file.close();
    // The exit status is 1 if the EXIF step fails, even though the JPEG has already been written.
    return addExif(fileName, cameraExif(photo)) ? 0 : 1;
}
