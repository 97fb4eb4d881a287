#include "engine/SearchTeam.h"

#include "engine/CpuRelax.h"

#include <chrono>
#include <new>
#include <system_error>

namespace {

// How long an idle helper watches for the next job before it sleeps.
const auto spinLimit = std::chrono::microseconds(200);
// A share not taken by its helper after this long is run by the caller.
const auto stealDelay = std::chrono::microseconds(2);
// A wait longer than this means a helper lost its core part way.
const auto stallLimit = std::chrono::microseconds(50);
// Jobs run alone after a stall; each further stall soon after doubles the
// spell, up to the last figure.
const long firstSpellAlone = 256;
// Stalls in a stretch of jobs that make the team go alone.
const int stretchLength = 32;
const int busyStalls = 4;
const long longestSpellAlone = 1 << 16;

std::thread startThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

} // namespace

SearchTeam::HelperStart SearchTeam::startHelper = startThread;

SearchTeam::SearchTeam(int threads)
    : shares(new Share[std::max(1, threads)])
{
    try {
        helpers.reserve(std::max(0, threads - 1));
        for (int share = 1; share < threads; ++share)
            helpers.push_back(startHelper([this, share] { helperLoop(share); }));
    } catch (const std::system_error &) {
        // fewer helpers: the shares are those of the threads that started
    } catch (const std::bad_alloc &) {
    }
}

SearchTeam::~SearchTeam()
{
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        stopping = true;
        stop.store(true, std::memory_order_release);
    }
    wakeUp.notify_all();
    for (std::thread &helper : helpers)
        helper.join();
}

void SearchTeam::runAlone(Work job, void *jobContext)
{
    for (int share = 0; share < size(); ++share)
        job(jobContext, share);
}

void SearchTeam::run(Work job, void *jobContext)
{
    if (alone()) {
        if (aloneFor > 0)
            --aloneFor;
        runAlone(job, jobContext);
        return;
    }
    work = job;
    context = jobContext;
    const std::uint64_t number = currentJob.load(std::memory_order_relaxed) + 1;
    // Publishes work and context with the job's number.
    currentJob.store(number, std::memory_order_release);
    if (sleepers.load(std::memory_order_seq_cst) > 0) {
        {
            std::lock_guard<std::mutex> lock(sleepMutex);
            ++wakeEpoch;
        }
        wakeUp.notify_all();
    }
    const Clock::time_point ownStart = Clock::now();
    job(jobContext, 0);
    const Clock::duration own = Clock::now() - ownStart;
    waitForShares(number, job, jobContext, sleepers.load(std::memory_order_relaxed) > 0, own);
}

// Waits for the helpers' shares, looking at all of them in every round so that
// their cache lines travel at once. A share still untaken after a short while
// (its helper asleep or without a core) is claimed and run here.
void SearchTeam::waitForShares(std::uint64_t number, Work job, void *jobContext, bool helpersAsleep,
                               Clock::duration own)
{
    // A helper's share may take as long as the caller's own, and some more.
    const Clock::duration stallAfter = stallLimit + 2 * own;
    const int count = size();
    std::uint64_t pending = ((std::uint64_t(1) << count) - 1) & ~std::uint64_t(1);
    const Clock::time_point waitStart = Clock::now();
    bool stealing = helpersAsleep;
    bool stalled = false;
    for (int round = 0; pending; ++round) {
        for (int share = 1; share < count; ++share) {
            const std::uint64_t bit = std::uint64_t(1) << share;
            if ((pending & bit) && shares[share].done.load(std::memory_order_acquire) == number)
                pending &= ~bit;
        }
        if (!pending)
            break;
        if (stealing) {
            for (int share = 1; share < count; ++share) {
                const std::uint64_t bit = std::uint64_t(1) << share;
                std::uint64_t expected = number - 1;
                if ((pending & bit) && shares[share].taken.load(std::memory_order_relaxed) == expected
                    && shares[share].taken.compare_exchange_strong(expected, number, std::memory_order_acq_rel)) {
                    job(jobContext, share);
                    pending &= ~bit;
                }
            }
        }
        cpuRelax();
        if (round % 16 == 15) {
            const auto waited = Clock::now() - waitStart;
            stealing = stealing || waited > stealDelay;
            stalled = stalled || waited > stallAfter;
        }
    }
    noteWait(stalled);
}

// A helper losing its core now and then costs less than working alone; stalls
// in several of the last jobs mean the machine is busy. Then the next jobs run
// alone, for a spell that doubles while stalls keep coming and halves after a
// quiet stretch.
void SearchTeam::noteWait(bool stalled)
{
    stallsInStretch += stalled ? 1 : 0;
    if (++jobsInStretch < stretchLength)
        return;
    if (stallsInStretch >= busyStalls) {
        aloneSpan = aloneSpan == 0 ? firstSpellAlone : std::min(2 * aloneSpan, longestSpellAlone);
        aloneFor = aloneSpan;
    } else {
        aloneSpan /= 2;
    }
    jobsInStretch = 0;
    stallsInStretch = 0;
}

void SearchTeam::helperLoop(int share)
{
    Share &mine = shares[share];
    std::uint64_t seenEpoch = 0;
    std::uint64_t seenJob = 0;
    Clock::time_point idleSince = Clock::now();
    int spins = 0;
    while (!stop.load(std::memory_order_acquire)) {
        const std::uint64_t number = currentJob.load(std::memory_order_acquire);
        if (number != seenJob) {
            seenJob = number;
            std::uint64_t expected = number - 1;
            if (mine.taken.compare_exchange_strong(expected, number, std::memory_order_acq_rel)) {
                work(context, share);
                sharesByHelpers.fetch_add(1, std::memory_order_relaxed);
                mine.done.store(number, std::memory_order_release);
            }
            idleSince = Clock::now();
            continue;
        }
        cpuRelax();
        if (++spins % 256 == 0 && Clock::now() - idleSince > spinLimit) {
            sleepUntilWork(seenEpoch);
            idleSince = Clock::now();
        }
    }
}

void SearchTeam::sleepUntilWork(std::uint64_t &seenEpoch)
{
    std::unique_lock<std::mutex> lock(sleepMutex);
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    // A job posted between the last look and this point finds no sleeper and is
    // run without this helper; the next one wakes it.
    wakeUp.wait(lock, [&] { return stopping || wakeEpoch != seenEpoch; });
    seenEpoch = wakeEpoch;
    sleepers.fetch_sub(1, std::memory_order_seq_cst);
}
