#include "engine/IdleCores.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Shortest span to compare: the statistics count in hundredths of a second.
const auto shortestSpan = std::chrono::milliseconds(30);

struct Reading
{
    bool valid = false;
    unsigned long long busy = 0; // all processors, in ticks
    unsigned long long own = 0;  // this process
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
    std::lock_guard<std::mutex> lock(mutex);
    Reading now = take();
    if (!now.valid)
        return cores;
    if (!last.valid || now.when - last.when < shortestSpan) {
        const Reading first = last.valid ? last : now;
        if (now.when - first.when < shortestSpan)
            std::this_thread::sleep_for(shortestSpan - (now.when - first.when));
        last = first;
        now = take();
        if (!now.valid)
            return cores;
    }
    const double seconds = std::chrono::duration<double>(now.when - last.when).count();
    const double ticksPerSecond = 100.0; // USER_HZ
    const double othersBusy =
        (static_cast<double>(now.busy - last.busy) - static_cast<double>(now.own - last.own)) / ticksPerSecond / seconds;
    last = now;
    return std::max(0.0, std::min(static_cast<double>(cores), cores - othersBusy));
}
