#pragma once

#include <chrono>

// Decides, for the thread that leads a pass, whether its helpers still pay. On
// a busy machine they do not: they take cores that the lead needs, and they lose
// their own cores part way through work the lead then waits for. Rather than
// guess at the cause, the pacing times stretches of pixels with the helpers and
// without them and keeps to the faster way, trying the other now and then: the
// way alone rarely (it only checks that the helpers still pay), the way with
// helpers more often while working alone (to notice that the machine is free
// again). While the lead works alone the helpers find no work and go to sleep.
class HelperPacing
{
public:
    using Clock = std::chrono::steady_clock;

    // Whether the next pixel may use helpers.
    bool helpersWanted() const { return withHelpers; }

    // A wait for a helper's work that ended with the lead taking it back; it
    // counts against the helpers beyond the time it took.
    void waited(Clock::duration wait) { penalty += wait; }

    void pixelDone()
    {
        ++pixels;
        if (pixels < stretchLength && pixels % clockEvery != 0)
            return;
        const Clock::time_point now = Clock::now();
        if (pixels < stretchLength && now - stretchStart < stretchSpan)
            return;
        const double perPixel = std::chrono::duration<double>(now - stretchStart + penalty).count() / pixels;
        double &estimate = withHelpers ? teamTime : aloneTime;
        estimate = estimate < 0 ? perPixel : (estimate + perPixel) / 2;
        ++stretches;
        bool team = teamTime < 0 || (aloneTime >= 0 && teamTime <= aloneTime);
        if (aloneTime < 0 && stretches == 1)
            team = false; // measure the way alone once, early
        else if (team && stretches % aloneEvery == 0)
            team = false;
        else if (!team && stretches % teamEvery == 0)
            team = true;
        withHelpers = team;
        pixels = 0;
        penalty = Clock::duration(0);
        stretchStart = now;
    }

private:
    // A stretch ends after this many pixels or this long, whichever comes first:
    // the exhaustive level's pixels take a thousand times as long as the others',
    // and a stretch alone there must not cost a noticeable part of the level.
    static constexpr long stretchLength = 1024;
    static constexpr std::chrono::milliseconds stretchSpan{2};
    static constexpr long clockEvery = 8; // pixels between looks at the clock
    static constexpr long aloneEvery = 64; // stretches with helpers between looks at the way alone
    static constexpr long teamEvery = 8;   // stretches alone between looks at the way with helpers

    long pixels = 0;
    long stretches = 0;
    bool withHelpers = true;
    double teamTime = -1;  // seconds per pixel, smoothed; negative until measured
    double aloneTime = -1;
    Clock::duration penalty{0};
    Clock::time_point stretchStart = Clock::now();
};
