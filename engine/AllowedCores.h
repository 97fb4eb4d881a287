#pragma once

#include <string>

// The cores this process may run on, not the machine's: those of the calling
// thread's affinity mask (taskset), fewer where a CPU quota of its cgroup or of
// one above it (as containers set them) allows less time. At least 1.
class AllowedCores
{
public:
    static int count();
    // The cores of the calling thread's affinity mask alone.
    static int affinity();

    // The same, with the process's cgroup list and the cgroup file systems read
    // under root instead of "/" (for tests).
    static int count(const std::string &root);
};
