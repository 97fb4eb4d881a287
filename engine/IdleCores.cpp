#include "engine/IdleCores.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Shortest span to compare: the statistics count in hundredths of a second.
const auto shortestSpan = std::chrono::milliseconds(30);

struct Reading
{
    bool valid = false;
    unsigned long long busy = 0; // the processors this process may run on, in ticks
    int processors = 0;          // how many those are; 0: all of the machine's
    unsigned long long own = 0;  // this process
    int running = 0;             // threads running or ready to run now, the caller's included
    int machine = 0;             // the machine's processors, when only some are allowed
    Clock::time_point when;
};

Reading take()
{
    Reading reading;
    reading.when = Clock::now();
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool masked = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    unsigned long long allBusy = 0, allowedBusy = 0;
    int machine = 0;
    if (FILE *stat = std::fopen("/proc/stat", "r")) {
        // "cpu" sums every processor, "cpuN" lines follow for each.
        char line[512];
        bool first = true;
        while (std::fgets(line, sizeof line, stat)) {
            int cpu = -1;
            int fields = 0;
            if (std::strncmp(line, "cpu ", 4) == 0)
                fields = std::sscanf(line, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system,
                                     &idle, &iowait, &irq, &softirq, &steal);
            else if (std::strncmp(line, "cpu", 3) == 0)
                fields = std::sscanf(line, "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &user, &nice,
                                     &system, &idle, &iowait, &irq, &softirq, &steal) - 1;
            else if (std::sscanf(line, "procs_running %d", &reading.running) == 1)
                break;
            else
                continue;
            if (fields < 4) {
                if (first)
                    break;
                continue;
            }
            const unsigned long long busy = user + nice + system + irq + softirq + steal;
            if (cpu < 0) {
                allBusy = busy;
            } else {
                ++machine;
                if (masked && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed)) {
                    allowedBusy += busy;
                    ++reading.processors;
                }
            }
            first = false;
            user = nice = system = idle = iowait = irq = softirq = steal = 0;
        }
        std::fclose(stat);
        if (first)
            return reading;
    } else {
        return reading;
    }
    // Every processor allowed, or no per-processor lines: the machine as a whole.
    if (reading.processors == 0 || reading.processors == machine) {
        reading.processors = 0;
        reading.busy = allBusy;
    } else {
        reading.busy = allowedBusy;
        reading.machine = machine;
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
    if (!last.valid || last.processors != now.processors) {
        // Nothing to compare with yet: the threads that run at this moment, of
        // which the allowed processors get their share.
        last = now;
        const double others = now.running > 0 ? now.running - 1 : 0;
        const double share = now.processors > 0 && now.machine > 0 ? double(now.processors) / now.machine : 1.0;
        lastEstimate = allCores - others * share;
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
