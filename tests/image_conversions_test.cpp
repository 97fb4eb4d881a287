/*
 * Tests the conversions between 32-bit QImages and 3-channel 8-bit cv::Mats, and valueBoundingRect
 * on single-channel matrices. imageToMat drops alpha and writes bytes in OpenCV's blue-green-red
 * order. It reuses the target's buffer only when size and type already match. matToImage writes
 * back with alpha forced opaque and touches only the pixels inside both the matrix and the image.
 * valueBoundingRect is checked for exact matches only.
 */
#include "document/ImageConversions.h"
#include "document/ValueBoundingRect.h"

#include <QtTest>

#include <climits>

class ImageConversionsTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsColourBytesAndMakesOpaque_data();
    void roundTripKeepsColourBytesAndMakesOpaque();
    void imageToMat_reusesMatchingBufferOnly();
    void matToImage_leavesPixelsBeyondMatrix();
    void matToImage_smallerImageWritesOverlapOnly();
    void valueBoundingRect_data();
    void valueBoundingRect();
};

void ImageConversionsTest::roundTripKeepsColourBytesAndMakesOpaque_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("RGB32") << QImage::Format_RGB32;
}

void ImageConversionsTest::roundTripKeepsColourBytesAndMakesOpaque()
{
    QFETCH(QImage::Format, format);
    QImage image(3, 2, format);
    image.fill(0);
    // The pixels are written through scanLine with alpha 0x80 and 0x00, so the checks show that
    // alpha is dropped and then restored as opaque, in either format.
    reinterpret_cast<QRgb *>(image.scanLine(0))[0] = 0x80112233;
    reinterpret_cast<QRgb *>(image.scanLine(1))[2] = 0x00ABCDEF;

    cv::Mat mat;
    imageToMat(image, mat);
    QCOMPARE(mat.type(), CV_8UC3);
    QCOMPARE(mat.rows, 2);
    QCOMPARE(mat.cols, 3);
    const uchar *first = mat.ptr<uchar>(0);
    // The bytes come out blue first: 0x33, 0x22, 0x11 for 0x80112233.
    QCOMPARE(int(first[0]), 0x33);
    QCOMPARE(int(first[1]), 0x22);
    QCOMPARE(int(first[2]), 0x11);

    QImage back(3, 2, QImage::Format_ARGB32);
    back.fill(0);
    matToImage(mat, back);
    // Alpha comes back as 0xFF whatever it was, so 0x00ABCDEF returns as 0xFFABCDEF and a zero
    // pixel as 0xFF000000.
    QCOMPARE(back.pixel(0, 0), 0xFF112233u);
    QCOMPARE(back.pixel(2, 1), 0xFFABCDEFu);
    QCOMPARE(back.pixel(1, 0), 0xFF000000u);
}

void ImageConversionsTest::imageToMat_reusesMatchingBufferOnly()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0xFF010203);

    cv::Mat mat(3, 4, CV_8UC3, cv::Scalar(9, 9, 9));
    // The sharer shows that reuse writes into the existing buffer. Row 2, byte 9 is the blue byte
    // of pixel 3, which is 0x03.
    cv::Mat sharer = mat;
    const uchar *buffer = mat.data;
    imageToMat(image, mat);
    QCOMPARE(mat.data, buffer);
    QCOMPARE(int(sharer.ptr<uchar>(2)[9]), 3);   // a matrix sharing the buffer sees the pixels

    cv::Mat wrongSize(2, 4, CV_8UC3);
    // Holding the old buffer keeps its memory alive, so the new allocation cannot land at the same
    // address and pass the inequality by chance.
    cv::Mat keepWrongSize = wrongSize;
    imageToMat(image, wrongSize);
    QVERIFY(wrongSize.data != keepWrongSize.data);
    QCOMPARE(wrongSize.rows, 3);

    cv::Mat wrongType(3, 4, CV_8UC1);
    cv::Mat keepWrongType = wrongType;
    imageToMat(image, wrongType);
    QVERIFY(wrongType.data != keepWrongType.data);
    QCOMPARE(wrongType.type(), CV_8UC3);
}

void ImageConversionsTest::matToImage_leavesPixelsBeyondMatrix()
{
    cv::Mat mat(1, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(0x12345678);
    matToImage(mat, image);
    // Scalar(1, 2, 3) is blue 1, green 2, red 3, which reads back as 0xFF030201.
    QCOMPARE(image.pixel(0, 0), 0xFF030201u);
    QCOMPARE(image.pixel(1, 0), 0xFF030201u);
    // Pixels beyond the 1x2 matrix keep their fill.
    QCOMPARE(image.pixel(2, 0), 0x12345678u);
    QCOMPARE(image.pixel(0, 1), 0x12345678u);
}

void ImageConversionsTest::matToImage_smallerImageWritesOverlapOnly()
{
    cv::Mat mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    QImage image(2, 1, QImage::Format_ARGB32);
    image.fill(0);
    // Only the 2x1 overlap of the 4x4 matrix is written.
    matToImage(mat, image);   // must not write past the image (checked under ASan)
    QCOMPARE(image.pixel(1, 0), 0xFF030201u);
}

void ImageConversionsTest::valueBoundingRect_data()
{
    QTest::addColumn<QVector<QPoint>>("matches");
    QTest::addColumn<QSize>("size");
    // Width and height are max minus min, not counts, so a single match gives 0 x 0. No match, and
    // also an empty matrix, gives INT_MIN, INT_MIN, -1, -1.
    QTest::addColumn<QVector<int>>("expected");   // x, y, width, height
    QTest::newRow("single element")
        << QVector<QPoint>{QPoint(7, 3)} << QSize(10, 6) << QVector<int>{7, 3, 0, 0};
    QTest::newRow("two elements")
        << QVector<QPoint>{QPoint(2, 5), QPoint(9, 1)} << QSize(10, 6) << QVector<int>{2, 1, 7, 4};
    QTest::newRow("corners")
        << QVector<QPoint>{QPoint(0, 0), QPoint(9, 5)} << QSize(10, 6) << QVector<int>{0, 0, 9, 5};
    QTest::newRow("none")
        << QVector<QPoint>{} << QSize(10, 6) << QVector<int>{INT_MIN, INT_MIN, -1, -1};
    QTest::newRow("empty matrix")
        << QVector<QPoint>{} << QSize(0, 0) << QVector<int>{INT_MIN, INT_MIN, -1, -1};
}

void ImageConversionsTest::valueBoundingRect()
{
    QFETCH(QVector<QPoint>, matches);
    QFETCH(QSize, size);
    QFETCH(QVector<int>, expected);
    cv::Mat mat(size.height(), size.width(), CV_8UC1, cv::Scalar(0));
    if (!mat.empty())
        mat.ptr<uchar>(0)[1] = 254;   // a near value must not count
    for (const QPoint &p : matches)
        mat.ptr<uchar>(p.y())[p.x()] = 255;
    const cv::Rect r = ::valueBoundingRect(mat, 255);
    QCOMPARE((QVector<int>{r.x, r.y, r.width, r.height}), expected);
}

QTEST_MAIN(ImageConversionsTest)
#include "image_conversions_test.moc"
