#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes over the opening of web addresses while it lives: every http or https
// address handed to QDesktopServices::openUrl is recorded here instead of
// reaching a browser. Make one per test function that may open a page.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    explicit OpenedUrls(QObject *parent = nullptr);
    ~OpenedUrls() override;

    OpenedUrls(const OpenedUrls &) = delete;
    OpenedUrls &operator=(const OpenedUrls &) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};
