/*
 * Opens the file with Qt's image reader and counts its images only when the reader reports TIFF. A
 * missing path or a directory gives false.
 */
#include "app/MultiPageFiles.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>

bool isMultiPageFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    return reader.format() == "tiff" && reader.imageCount() > 1;
}
