#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

// The set pixels of a bit plane that are 4-connected to a seed, found as runs of
// rows: bands of rows are labelled on several threads at once (runs that touch in
// neighbouring rows join), and the bands' labels are then joined across their
// borders. Every run of the plane is labelled, so this pays where the connected
// region is large; the same pixels as a flood fill from the seed.
class ConnectedRuns
{
public:
    // A row's bits, the leftmost pixel in the lowest bit of the first word; bits
    // past the width are clear. Called once for each row, from several threads.
    using RowBits = std::function<const uint64_t *(int y)>;
    // Called once for each run of the seed's region, from several threads, but
    // for all runs of a row from one.
    using RunVisitor = std::function<void(int y, int left, int right)>;

    ConnectedRuns(int width, int height, RowBits rowBits);

    // seed must be set. Returns the region's bounding rectangle.
    QRect visitConnected(const QPoint &seed, const RunVisitor &visit);

private:
    struct Run
    {
        int left;
        int right;
    };
    struct Band
    {
        int top = 0;
        int bottom = 0;            // past the band's last row
        std::vector<Run> runs;
        std::vector<int> rowStart; // runs of row top + i: [rowStart[i], rowStart[i + 1])
        std::vector<int> root;     // each run's label: the band's first run of its piece
        std::vector<uint8_t> inRegion; // by label
        int offset = 0;            // of the band's first run among all bands' runs
        QRect bounds;
    };

    void labelBand(Band &band) const;
    void appendRuns(const uint64_t *bits, std::vector<Run> &runs) const;
    void markRegion(int seedBand, const QPoint &seed);
    void visitBand(Band &band, const RunVisitor &visit) const;
    int runAt(const Band &band, const QPoint &point) const;

    int width;
    int height;
    RowBits rowBits;
    std::vector<Band> bands;
};
