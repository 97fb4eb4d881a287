#include "document/SnapshotFolder.h"

#include "document/PrivateFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace {

// Another name is tried when one is taken, whoever took it.
constexpr int folderAttempts = 10;

QString lockName(const QString &folder)
{
    return folder + QStringLiteral(".lock");
}

struct OwnFolder
{
    QString base;                      // the folder it lives in
    QString folder;
    std::unique_ptr<QLockFile> lock;   // held while the process lives
};

// The process's folders; removed with their locks when the process ends.
class OwnFolders
{
public:
    ~OwnFolders()
    {
        for (OwnFolder &own : folders) {
            PrivateFiles::removeOwnFolder(own.base, QFileInfo(own.folder).fileName());
            own.lock->unlock();
        }
    }

    QString folderUnder(const QString &base)
    {
        const QMutexLocker locker(&mutex);
        for (const OwnFolder &own : folders) {
            if (own.base != base)
                continue;
            // Made again when something removed it; never taken over when replaced.
            if (PrivateFiles::isOwnFolder(own.folder) || PrivateFiles::makeFolder(own.folder))
                return own.folder;
            return QString();
        }
        if (!PrivateFiles::makeBase(base))
            return QString();
        for (int attempt = 0; attempt < folderAttempts; ++attempt) {
            const QString folder = make(base, attempt);
            if (!folder.isEmpty())
                return folder;
        }
        return QString();
    }

private:
    QString make(const QString &base, int attempt)
    {
        // The time keeps a reused process id from meeting an orphan of the same id.
        QString folder = base + QLatin1Char('/') + SnapshotFolder::prefix()
                         + QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid())
                               .arg(QDateTime::currentMSecsSinceEpoch());
        if (attempt > 0)
            folder += QStringLiteral("-%1").arg(attempt);
        // Locked before the folder exists, so that no other start can take it for an orphan.
        auto lock = std::make_unique<QLockFile>(lockName(folder));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return QString();
        QFile::setPermissions(lockName(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A name someone else made first is never used: mkdir fails on it.
        if (!PrivateFiles::makeFolder(folder)) {
            lock->unlock();
            return QString();
        }
        folders.push_back(OwnFolder{base, folder, std::move(lock)});
        return folder;
    }

    QMutex mutex;
    std::vector<OwnFolder> folders;
};

OwnFolders &ownFolders()
{
    static OwnFolders folders;
    return folders;
}

void removeOrphansIn(const QString &base)
{
    const QDir folder(base);
    QSet<QString> names;
    const QStringList entries = folder.entryList({SnapshotFolder::prefix() + QLatin1Char('*')},
                                                 QDir::AllEntries | QDir::System | QDir::Hidden
                                                     | QDir::NoDotAndDotDot);
    for (QString name : entries) {
        if (name.endsWith(QStringLiteral(".lock")))
            name.chop(5);
        names.insert(name);
    }
    for (const QString &name : qAsConst(names)) {
        const QString path = folder.filePath(name);
        // Reading a lock that is a link or a pipe could lead anywhere or wait for good;
        // a link in the folder's place, or another user's folder, is none of ours.
        if (!PrivateFiles::isOwnFileOrMissing(lockName(path)) || !PrivateFiles::isOwnFolderOrMissing(path))
            continue;
        QLockFile lock(lockName(path));
        // Only a lock whose process has gone counts as stale, however old it is.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        PrivateFiles::removeOwnFolder(base, name);
        lock.unlock();
    }
}

} // namespace

QString SnapshotFolder::prefix()
{
    return QStringLiteral("fillora-snapshots-");
}

QString SnapshotFolder::base()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // A relative cache folder would follow the working folder; the standard says to ignore it.
    if (!QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/fillora");
}

QString SnapshotFolder::path()
{
    return ownFolders().folderUnder(base());
}

void SnapshotFolder::removeOrphans()
{
    const QString own = base();
    if (QFileInfo::exists(own) && PrivateFiles::isOwnFolderOrMissing(own))
        removeOrphansIn(own);
    const QString temporary = QDir::tempPath();
    if (QDir(temporary).canonicalPath() != QDir(own).canonicalPath())
        removeOrphansIn(temporary);
}
