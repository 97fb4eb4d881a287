#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's requests to stop (SIGTERM, SIGINT) into a signal on the GUI
// thread. The handler only writes one byte into a socket pair; the rest happens
// in the event loop, where it is safe.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested();

private:
    void readRequest();

    QSocketNotifier *notifier = nullptr;
};
