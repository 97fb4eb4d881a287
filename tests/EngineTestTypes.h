#pragma once

#include <opencv2/core.hpp>

#include <QMetaType>
#include <QString>
#include <QtTest>

#include <vector>

// OpenCV points and rectangles as Qt Test data columns, printed readably on failure.
Q_DECLARE_METATYPE(cv::Point)
Q_DECLARE_METATYPE(cv::Rect)
Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(std::vector<cv::Point>)
Q_DECLARE_METATYPE(std::vector<cv::Rect>)

namespace cv {

inline char *toString(const cv::Point &point)
{
    return QTest::toString(QString("(%1, %2)").arg(point.x).arg(point.y));
}

inline char *toString(const std::vector<cv::Point> &points)
{
    QString text;
    for (const cv::Point &point : points)
        text += QString("(%1, %2) ").arg(point.x).arg(point.y);
    return QTest::toString(text.trimmed());
}

} // namespace cv
