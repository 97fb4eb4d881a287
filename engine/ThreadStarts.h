#pragma once

#include <exception>

// Whether the system still lets the engine start the threads it wants. OpenCV's
// pool starts its workers from one another as work arrives, and a worker that
// the system refuses (a per-user thread limit, no room for another stack) ends
// the program from a thread where nobody can catch it. So a run first tries
// the threads it may want, and where they do not all start, OpenCV's loops run
// on the calling thread for the rest of the run.
class ThreadStarts
{
public:
    // Tries the threads that the run's OpenCV loops and search team may want;
    // where the system refuses some, OpenCV works serially until destruction.
    ThreadStarts();
    ~ThreadStarts();
    ThreadStarts(const ThreadStarts &) = delete;
    ThreadStarts &operator=(const ThreadStarts &) = delete;

    bool serial() const { return previousThreads > 0; }

    // How many threads the run may use, the caller's included: OpenCV's count
    // from before a run made it serial. Thread-safe.
    static int wanted();

    // Starts up to most threads at once and ends them again; says how many started.
    static int startable(int most);

    // Whether a failure is the system refusing a thread: std::thread's
    // std::system_error, or the runtime error of OpenCV's thread pool.
    static bool isThreadFailure(const std::exception &failure);

private:
    int previousThreads = 0; // OpenCV's thread count before this made it serial; 0: not serial
};
