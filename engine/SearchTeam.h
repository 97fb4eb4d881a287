#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A persistent team of threads for the candidate search, which hands out work a
// few microseconds long hundreds of thousands of times per run: far too often for
// a pool that wakes its threads for every job. Idle helpers spin briefly,
// watching for the next job, and then sleep until one comes.
//
// A job has one share per member of the team, and each share has its own cache
// line saying who took it, so that a hand-off costs the few line transfers it
// must and nothing is fought over. The calling thread takes its own share and
// then every share that no helper has taken yet, so a job never waits for a
// helper that is asleep or has no core; it waits only for shares that a helper
// has begun. When such waits grow long (the machine is busy and helpers lose
// their cores part way), the team works alone for a while, letting the helpers
// sleep, and tries them again later.
class SearchTeam
{
public:
    using Work = void (*)(void *context, int share);

    // Starts one helper thread running body, or throws std::system_error as
    // std::thread does when the system refuses a thread. Tests replace it.
    using HelperStart = std::thread (*)(std::function<void()> body);
    static HelperStart startHelper;

    // threads counts the caller; 1 or less makes a team without helpers. When
    // the system refuses some of the helpers (a per-user thread limit, no memory
    // for a stack), the team goes on with those that started, or alone.
    explicit SearchTeam(int threads);
    ~SearchTeam();
    SearchTeam(const SearchTeam &) = delete;
    SearchTeam &operator=(const SearchTeam &) = delete;

    // Shares of a job: the team's threads, the caller included.
    int size() const { return static_cast<int>(helpers.size()) + 1; }
    // Whether the next job runs on the caller alone.
    bool alone() const { return helpers.empty() || aloneFor > 0; }

    // Calls work(context, share) once for every share in [0, size()) and returns
    // when all calls have returned. The calls may run on any of the team's
    // threads at the same time; the caller's writes before run are visible to
    // them, and their writes to the caller after it.
    void run(Work work, void *context);

    template <class Function>
    void run(const Function &function)
    {
        run([](void *f, int share) { (*static_cast<const Function *>(f))(share); },
            const_cast<Function *>(&function));
    }

    // Shares run by helpers since the team was made.
    std::uint64_t helperShares() const { return sharesByHelpers.load(std::memory_order_relaxed); }

private:
    struct alignas(64) Share
    {
        std::atomic<std::uint64_t> taken{0}; // the last job whose share was taken
        std::atomic<std::uint64_t> done{0};  // the last job whose share a helper finished
    };

    void runAlone(Work work, void *context);
    void helperLoop(int share);
    void sleepUntilWork(std::uint64_t &seenEpoch);
    using Clock = std::chrono::steady_clock;
    void waitForShares(std::uint64_t number, Work job, void *jobContext, bool helpersAsleep, Clock::duration own);
    void noteWait(bool stalled);

    alignas(64) std::atomic<std::uint64_t> currentJob{0}; // number of the latest job
    Work work = nullptr;
    void *context = nullptr;
    std::unique_ptr<Share[]> shares;
    alignas(64) std::atomic<std::uint64_t> sharesByHelpers{0};

    std::mutex sleepMutex;
    std::condition_variable wakeUp;
    std::atomic<int> sleepers{0};
    std::uint64_t wakeEpoch = 0; // guarded by sleepMutex
    bool stopping = false;       // guarded by sleepMutex
    std::atomic<bool> stop{false};

    // Busy-machine fallback, touched by the caller only.
    long aloneFor = 0;  // jobs still to run alone
    long aloneSpan = 0; // length of the last spell alone
    int jobsInStretch = 0;
    int stallsInStretch = 0;

    std::vector<std::thread> helpers;
};
