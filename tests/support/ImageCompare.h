#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QtTest>

// Compares two images pixel for pixel as 32-bit values. On a mismatch both images are
// written as PNG files beside the test program in the build folder, so the difference
// can be looked at; not into the current folder, which is the source tree when a test
// program is started from there by hand.
namespace ImageCompare {

inline QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    const QImage a = actual.depth() == 32 ? actual : actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.depth() == 32 ? expected : expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *re = reinterpret_cast<const QRgb *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] != re[x])
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(ra[x], 8, 16, QLatin1Char('0')).arg(re[x], 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

inline bool same(const QImage &actual, const QImage &expected, const QString &name, QString *why)
{
    *why = firstDifference(actual, expected);
    if (why->isEmpty())
        return true;
    const QDir folder(QCoreApplication::applicationDirPath());
    actual.save(folder.filePath(name + QStringLiteral("-actual.png")));
    expected.save(folder.filePath(name + QStringLiteral("-expected.png")));
    return false;
}

} // namespace ImageCompare

// QVERIFY-style check: fails the test with the first differing pixel.
#define FILLORA_COMPARE_IMAGES(actual, expected)                                          \
    do {                                                                                  \
        QString why_;                                                                     \
        if (!ImageCompare::same((actual), (expected),                                     \
                                QString::fromLatin1(QTest::currentTestFunction()), &why_)) \
            QFAIL(qPrintable(why_));                                                      \
    } while (false)
