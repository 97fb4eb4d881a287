#include "document/SnapshotFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <memory>
#include <vector>

namespace {

QString lockName(const QString &folder)
{
    return folder + QStringLiteral(".lock");
}

struct OwnFolder
{
    QString base;                      // the temporary folder it lives in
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
            QDir(own.folder).removeRecursively();
            own.lock->unlock();
        }
    }

    QString folderUnder(const QString &base)
    {
        for (const OwnFolder &own : folders) {
            if (own.base == base)
                return QDir().mkpath(own.folder) ? own.folder : QString();
        }
        return make(base);
    }

private:
    QString make(const QString &base)
    {
        // The time keeps a reused process id from meeting an orphan of the same id.
        const QString folder = base + QLatin1Char('/') + SnapshotFolder::prefix()
                               + QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid())
                                     .arg(QDateTime::currentMSecsSinceEpoch());
        // Locked before the folder exists, so that no other start can take it for an orphan.
        auto lock = std::make_unique<QLockFile>(lockName(folder));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return QString();
        if (!QDir().mkpath(folder)) {
            lock->unlock();
            return QString();
        }
        folders.push_back(OwnFolder{base, folder, std::move(lock)});
        return folder;
    }

    std::vector<OwnFolder> folders;
};

OwnFolders &ownFolders()
{
    static OwnFolders folders;
    return folders;
}

} // namespace

QString SnapshotFolder::prefix()
{
    return QStringLiteral("fillora-snapshots-");
}

QString SnapshotFolder::path()
{
    // Fill workers write their snapshots from the worker thread.
    static QMutex guard;
    const QMutexLocker locked(&guard);
    return ownFolders().folderUnder(QDir::tempPath());
}

void SnapshotFolder::removeOrphans()
{
    const QDir temporary(QDir::tempPath());
    QSet<QString> folders;
    const QStringList names = temporary.entryList({prefix() + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (QString name : names) {
        if (name.endsWith(QStringLiteral(".lock")))
            name.chop(5);
        folders.insert(temporary.filePath(name));
    }
    for (const QString &folder : qAsConst(folders)) {
        QLockFile lock(lockName(folder));
        // Only a lock whose process has gone counts as stale, however old it is.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        QDir(folder).removeRecursively();
        lock.unlock();
    }
}
