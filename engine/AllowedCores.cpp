#include "engine/AllowedCores.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

int affinityCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Cores' worth of time a quota gives, to the nearest core but at least one;
// INT_MAX for no quota.
int coresOf(double quota, double period)
{
    if (quota <= 0 || period <= 0)
        return INT_MAX;
    return std::max(1, static_cast<int>(std::lround(quota / period)));
}

bool readFile(const std::string &path, std::string &text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// cgroup v2: "max 100000" or "150000 100000".
int unifiedQuotaCores(const std::string &directory)
{
    std::string text;
    if (!readFile(directory + "/cpu.max", text))
        return INT_MAX;
    std::istringstream fields(text);
    std::string quota;
    double period = 0;
    if (!(fields >> quota >> period) || quota == "max")
        return INT_MAX;
    return coresOf(std::atof(quota.c_str()), period);
}

// cgroup v1: cpu.cfs_quota_us is -1 without a quota.
int legacyQuotaCores(const std::string &directory)
{
    std::string quota, period;
    if (!readFile(directory + "/cpu.cfs_quota_us", quota) || !readFile(directory + "/cpu.cfs_period_us", period))
        return INT_MAX;
    return coresOf(std::atof(quota.c_str()), std::atof(period.c_str()));
}

// The least quota of the cgroup at path and every cgroup above it. Inside a
// container the path may name the host's view, which the container's file
// system does not hold; its own root is then the cgroup.
int leastQuotaCores(const std::string &mount, std::string path, int (*quotaCores)(const std::string &))
{
    int least = INT_MAX;
    for (;;) {
        least = std::min(least, quotaCores(mount + path));
        if (path.empty() || path == "/")
            return least;
        const size_t slash = path.find_last_of('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
}

bool hasController(const std::string &list, const std::string &name)
{
    std::istringstream controllers(list);
    std::string controller;
    while (std::getline(controllers, controller, ','))
        if (controller == name)
            return true;
    return false;
}

int quotaCores(const std::string &root)
{
    std::ifstream groups(root + "/proc/self/cgroup");
    std::string line;
    int least = INT_MAX;
    // Lines "hierarchy:controllers:path"; the unified hierarchy is "0::path".
    while (std::getline(groups, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        const std::string fileSystem = root + "/sys/fs/cgroup";
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            least = std::min(least, leastQuotaCores(fileSystem, path, unifiedQuotaCores));
        } else if (hasController(controllers, "cpu")) {
            for (const char *mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"})
                least = std::min(least, leastQuotaCores(fileSystem + mount, path, legacyQuotaCores));
        }
    }
    return least;
}

} // namespace

int AllowedCores::count()
{
    return count(std::string());
}

int AllowedCores::affinity()
{
    return affinityCores();
}

int AllowedCores::count(const std::string &root)
{
    return std::max(1, std::min(affinityCores(), quotaCores(root)));
}
