/*
 * On Unix, a SIGTERM or SIGINT handler writes one byte into one end of a socket pair, and a
 * notifier on the other end wakes the event loop, which reads it and emits stopRequested. The pair
 * is file-scope state, so only the first live instance installs the handlers; another instance
 * finds requestSockets[0] open and stays inert. Elsewhere the class does nothing.
 */
#include "app/StopSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int requestSockets[2] = {-1, -1};   // written by the handler, read by the notifier

void writeRequest(int)
{
    const char byte = 1;
    // Nothing else may be done inside a signal handler; a full socket already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(requestSockets[0], &byte, 1);
}

void handleStopSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    // Without sockets, notifier stays null, so the destructor leaves handlers and sockets alone.
    if (requestSockets[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, requestSockets) != 0)
        return;
    notifier = new QSocketNotifier(requestSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopSignals::readRequest);
    handleStopSignals(writeRequest);
}

StopSignals::~StopSignals()
{
    if (!notifier)
        return;
    // The default handlers go back before the sockets close, so no later signal writes to a closed
    // descriptor.
    handleStopSignals(SIG_DFL);
    delete notifier;
    ::close(requestSockets[0]);
    ::close(requestSockets[1]);
    requestSockets[0] = requestSockets[1] = -1;
}

void StopSignals::readRequest()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(requestSockets[1], &byte, 1);
    emit stopRequested();
}

#else

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
}

StopSignals::~StopSignals() = default;

void StopSignals::readRequest()
{
}

#endif
