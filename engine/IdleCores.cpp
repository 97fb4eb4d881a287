#include "engine/IdleCores.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Shortest span to compare: the statistics count in hundredths of a second.
const auto shortestSpan = std::chrono::milliseconds(30);

struct Reading
{
    bool valid = false;
    unsigned long long busy = 0; // all processors, in ticks
    unsigned long long own = 0;  // this process
    int running = 0;             // threads running or ready to run now, the caller's included
    Clock::time_point when;
};

Reading take()
{
    Reading reading;
    reading.when = Clock::now();
#ifdef __linux__
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    if (FILE *stat = std::fopen("/proc/stat", "r")) {
        const int fields = std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice,
                                       &system, &idle, &iowait, &irq, &softirq, &steal);
        char line[256];
        while (fields >= 4 && std::fgets(line, sizeof line, stat)) {
            if (std::sscanf(line, "procs_running %d", &reading.running) == 1)
                break;
        }
        std::fclose(stat);
        if (fields < 4)
            return reading;
    } else {
        return reading;
    }
    unsigned long long ownUser = 0, ownSystem = 0;
    if (FILE *self = std::fopen("/proc/self/stat", "r")) {
        // skip pid, the name in parentheses (may hold spaces) and the next 11 fields
        int c;
        while ((c = std::fgetc(self)) != EOF && c != ')') {
        }
        const int fields = std::fscanf(self, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                                       &ownUser, &ownSystem);
        std::fclose(self);
        if (fields != 2)
            return reading;
    } else {
        return reading;
    }
    reading.busy = user + nice + system + irq + softirq + steal;
    reading.own = ownUser + ownSystem;
    reading.valid = true;
#endif
    return reading;
}

} // namespace

double IdleCores::estimate(int cores)
{
    static std::mutex mutex;
    static Reading last;
    static double lastEstimate = 0;
    std::lock_guard<std::mutex> lock(mutex);
    const Reading now = take();
    if (!now.valid)
        return cores;
    const double allCores = static_cast<double>(cores);
    if (!last.valid) {
        // Nothing to compare with yet: the threads that run at this moment.
        last = now;
        lastEstimate = now.running > 0 ? allCores - (now.running - 1) : allCores;
        return std::max(0.0, std::min(allCores, lastEstimate));
    }
    if (now.when - last.when < shortestSpan)
        return std::max(0.0, std::min(allCores, lastEstimate));
    const double seconds = std::chrono::duration<double>(now.when - last.when).count();
    const double ticksPerSecond = 100.0; // USER_HZ
    const double othersBusy =
        (static_cast<double>(now.busy - last.busy) - static_cast<double>(now.own - last.own)) / ticksPerSecond / seconds;
    last = now;
    lastEstimate = allCores - othersBusy;
    return std::max(0.0, std::min(allCores, lastEstimate));
}
