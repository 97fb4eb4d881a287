#pragma once

#include <QRegion>

#include <functional>

// Loops over bands of rows of a large image, run on the calling thread and on the
// threads of Qt's global pool that are idle at that moment: a busy pool is not
// waited for, and the program's pool, whose threads were started once at start-up
// (a per-user thread limit may refuse more), is never made to start another.
class ParallelBands
{
public:
    // Rows of a plain per-pixel loop below which a band is not worth a thread.
    static constexpr int rowsWorthAThread = 64;

    // Calls work(band) once for each band in [0, bands) and returns when every call
    // has returned. The first exception a band throws is thrown again here, once
    // the other bands are done.
    static void run(int bands, const std::function<void(int band)> &work);

    // Calls work(y, left, right) for each row of each rectangle of region, in bands
    // of the region's rows (at least minimumRows each) taken as run() takes them:
    // one pass however many rectangles the region holds.
    static void forEachRowSpan(const QRegion &region, int minimumRows,
                               const std::function<void(int y, int left, int right)> &work);

    // How many bands rows rows make when each holds at least minimumRows, for the
    // threads that may take them (a few bands each, so that an uneven band does
    // not hold up the rest).
    static int countFor(int rows, int minimumRows);

    // The first row of a band; band == bands gives rows.
    static int top(int band, int bands, int rows)
    {
        return int(static_cast<long long>(rows) * band / bands);
    }
};
