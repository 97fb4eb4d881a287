#pragma once

#include <QByteArray>
#include <QString>

// Files and folders that only the user running the program can reach. Every
// operation works on the last part of a path without following a link there,
// accepts only folders and regular files this user owns, and never takes a
// name that already exists for one it makes.
class PrivateFiles
{
public:
    // A private folder the program keeps its own folders in: made with mode 0700
    // when missing (its parents as well); an existing one is accepted only when
    // it is a real folder of this user, and its mode is narrowed to 0700.
    static bool makeBase(const QString &path);

    // Makes path as a new folder with mode 0700. Fails when anything, even a
    // folder of this user, already has that name.
    static bool makeFolder(const QString &path);

    // A real folder (not a link) of this user that no one else may enter.
    static bool isOwnFolder(const QString &path);

    // Nothing has that name, or a regular file of this user does.
    static bool isOwnFileOrMissing(const QString &path);

    // Nothing has that name, or a real folder of this user does, whatever its mode.
    static bool isOwnFolderOrMissing(const QString &path);

    struct Written
    {
        QString fileName;     // the file written, or the one that could not be
        bool ok = false;
    };

    // Writes bytes into a new file of mode 0600 in folder, named after pattern
    // with its "XXXXXX" replaced by a free random part. A failure leaves no
    // file behind and names the file that could not be made or written.
    static Written writeNewFile(const QString &folder, const QString &pattern, const QByteArray &bytes);

    // The whole content of fileName when it is a regular file of this user of
    // at most maxBytes; false otherwise. A pipe or device in its place is not
    // waited on, and a link in its place is not followed.
    static bool readOwnFile(const QString &fileName, qint64 maxBytes, QByteArray *bytes);

    // Removes the folder name inside base with all it holds, when it is a real
    // folder of this user. Links inside are removed, never followed, and
    // nothing outside base is touched.
    static bool removeOwnFolder(const QString &base, const QString &name);
};
