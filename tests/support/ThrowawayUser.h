#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

// A system user made for one test and removed after it, so that a child can run
// under limits that the root user running the tests would ignore.
class ThrowawayUser
{
public:
    ThrowawayUser()
        : name(QStringLiteral("fillora-test-%1").arg(QCoreApplication::applicationPid()))
    {
        if (::geteuid() != 0)
            return;
        const QStringList options = {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                     QStringLiteral("--user-group"), QStringLiteral("--shell"),
                                     QStringLiteral("/usr/sbin/nologin"), name};
        if (QProcess::execute(QStringLiteral("useradd"), options) != 0)
            return;
        const passwd *entry = ::getpwnam(name.toUtf8().constData());
        made = entry != nullptr;
        if (made) {
            uid = entry->pw_uid;
            gid = entry->pw_gid;
        }
    }

    ~ThrowawayUser()
    {
        if (made)
            QProcess::execute(QStringLiteral("userdel"), {name});
    }

    ThrowawayUser(const ThrowawayUser &) = delete;
    ThrowawayUser &operator=(const ThrowawayUser &) = delete;

    const QString name;
    bool made = false;
    uid_t uid = 0;
    gid_t gid = 0;
};
