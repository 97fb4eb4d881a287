#include "document/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;
constexpr int nameAttempts = 100;
// Our folders hold files only; deeper trees were not made by us.
constexpr int removalDepth = 8;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd; }
    // Hands the descriptor over, for a close whose result counts.
    int release()
    {
        const int released = fd;
        fd = -1;
        return released;
    }

private:
    int fd;
};

bool isOwn(const struct stat &status)
{
    return status.st_uid == ::geteuid();
}

bool isPrivateFolder(const struct stat &status)
{
    return S_ISDIR(status.st_mode) && isOwn(status) && (status.st_mode & 077) == 0;
}

// Opens the folder itself; with linkToo false, never a link in its place.
int openFolder(const QString &path, bool linkToo = false)
{
    return ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (linkToo ? 0 : O_NOFOLLOW));
}

// The mode asked of mkdir loses what the umask takes away; this sets it whole.
bool narrowToPrivate(const QString &path)
{
    const Descriptor folder(openFolder(path));
    struct stat status{};
    if (folder.get() < 0 || ::fstat(folder.get(), &status) != 0 || !S_ISDIR(status.st_mode) || !isOwn(status))
        return false;
    return (status.st_mode & 07777) == privateFolderMode || ::fchmod(folder.get(), privateFolderMode) == 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

bool readAll(int fd, qint64 size, QByteArray *bytes)
{
    QByteArray content(int(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = ::read(fd, content.data() + done, size_t(size - done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        done += read;
    }
    *bytes = content;
    return true;
}

QString withRandomPart(const QString &pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    QString name = pattern;
    return name.replace(QStringLiteral("XXXXXX"), part);
}

// Empties and removes the folder name inside the open folder parent.
bool removeTree(int parent, const char *name, int depth)
{
    if (depth > removalDepth)
        return false;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status{};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !isOwn(status)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    DIR *entries = ::fdopendir(fd);   // takes the descriptor
    if (!entries) {
        ::close(fd);
        return false;
    }
    bool removed = true;
    while (const dirent *entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        // unlinkat removes a link itself, never what it points to.
        if (::unlinkat(fd, entry->d_name, 0) == 0)
            continue;
        if (errno != EISDIR && errno != EPERM)
            removed = false;
        else if (!removeTree(fd, entry->d_name, depth + 1))
            removed = false;
    }
    ::closedir(entries);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
}

} // namespace

bool PrivateFiles::makeBase(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (::mkdir(encoded(path).constData(), privateFolderMode) != 0 && errno != EEXIST)
        return false;
    // Opened without following a link, and accepted only as this user's folder.
    return narrowToPrivate(path);
}

bool PrivateFiles::makeFolder(const QString &path)
{
    if (::mkdir(encoded(path).constData(), privateFolderMode) != 0)
        return false;
    return narrowToPrivate(path) && isOwnFolder(path);
}

bool PrivateFiles::isOwnFolder(const QString &path)
{
    struct stat status{};
    return ::lstat(encoded(path).constData(), &status) == 0 && isPrivateFolder(status);
}

bool PrivateFiles::isOwnFileOrMissing(const QString &path)
{
    struct stat status{};
    if (::lstat(encoded(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && isOwn(status);
}

bool PrivateFiles::isOwnFolderOrMissing(const QString &path)
{
    struct stat status{};
    if (::lstat(encoded(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISDIR(status.st_mode) && isOwn(status);
}

PrivateFiles::Written PrivateFiles::writeNewFile(const QString &folder, const QString &pattern,
                                                 const QByteArray &bytes)
{
    Written result;
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString fileName = folder + QLatin1Char('/') + withRandomPart(pattern);
        Descriptor file(::open(encoded(fileName).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateFileMode));
        result.fileName = fileName;
        if (file.get() < 0) {
            if (errno == EEXIST)
                continue;
            return result;
        }
        // The umask may have taken the owner's own reading away.
        bool ok = ::fchmod(file.get(), privateFileMode) == 0 && writeAll(file.get(), bytes);
        // A full disk may show only when the written pages are closed.
        ok = ::close(file.release()) == 0 && ok;
        if (!ok)
            ::unlink(encoded(fileName).constData());
        result.ok = ok;
        return result;
    }
    return result;
}

bool PrivateFiles::readOwnFile(const QString &fileName, qint64 maxBytes, QByteArray *bytes)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer that never comes.
    const Descriptor file(::open(encoded(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status{};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || !isOwn(status)
        || status.st_size > maxBytes || status.st_size > qint64(std::numeric_limits<int>::max()))
        return false;
    return readAll(file.get(), status.st_size, bytes);
}

bool PrivateFiles::removeOwnFolder(const QString &base, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    // The base may be reached through a link, such as a temporary folder elsewhere.
    const Descriptor folder(openFolder(base, true));
    if (folder.get() < 0)
        return false;
    return removeTree(folder.get(), encoded(name).constData(), 0);
}
