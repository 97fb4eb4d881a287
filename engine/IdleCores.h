#pragma once

// How many of the cores this process may run on (its affinity mask) other
// programs leave idle, from the system's processor statistics (Linux
// /proc/stat, less this process's own time) since the last look; the first
// look counts the threads running at that moment, and a look too soon after
// the last (the statistics count in hundredths of a second) says what that one
// said. Elsewhere, or when the statistics cannot be read, every
// core counts as idle.
class IdleCores
{
public:
    // cores: the cores of this process's affinity mask. Thread-safe.
    static double estimate(int cores);
};
