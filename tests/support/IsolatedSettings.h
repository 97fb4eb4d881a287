#pragma once

#include <QTemporaryDir>

// Points the settings store at a fresh temporary folder (INI files) under the
// application's organisation and application names, so that a test neither
// sees nor changes the user's settings. Make one per test function (for
// example in init()); the folder goes when the object does.
class IsolatedSettings
{
public:
    IsolatedSettings();

    IsolatedSettings(const IsolatedSettings &) = delete;
    IsolatedSettings &operator=(const IsolatedSettings &) = delete;

    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
};
