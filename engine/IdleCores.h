#pragma once

// How many cores other programs leave idle, from the system's processor
// statistics (Linux /proc/stat, less this process's own time) since the last
// look; the first look waits a moment to have something to compare. Elsewhere,
// or when the statistics cannot be read, every core counts as idle.
class IdleCores
{
public:
    // cores: the cores of the machine. Thread-safe.
    static double estimate(int cores);
};
