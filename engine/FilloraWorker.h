#pragma once

#include "document/RegionSnapshot.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>

namespace cv {
class Mat;
}

class Document;
struct LevelMats;
struct LevelProgress;

// Carries one fill run across the thread border: built on the GUI thread for a
// document, moved to the worker thread, run once by a queued doWork().
//
// Everything the run reads is copied from the document at construction (the
// copies share pixels until someone writes), so the run never touches the
// document itself and survives its deletion. A completed run also leaves the undo
// snapshots of the mask's rectangle, made on the worker thread: the "before" one
// while the engine runs, the "after" one before finished().
class FilloraWorker : public QObject
{
    Q_OBJECT

public:
    FilloraWorker(Document *document, LevelProgress *progress);
    ~FilloraWorker() override;

    // The message of a run that cannot get the memory it needs (document/MemoryText.h).
    static QString outOfMemoryText();

    std::atomic<bool> cancelled{false};   // written by the GUI thread, polled by the engine
    Document *document = nullptr;         // the run's document; never dereferenced by the run
    QImage result;                        // the filled photo; null until a run completes
    LevelProgress *progress = nullptr;    // the window's progress record, not owned

    // The document's state the snapshots were taken for: the mask's rectangle and
    // the undo index at construction. A caller whose document has moved on since
    // must take its own snapshots.
    QRect snapshotRect;
    int historyIndex = -1;
    // Complete only after a completed run, and only when the files could be written.
    RegionSnapshot beforeSnapshot;
    RegionSnapshot afterSnapshot;

signals:
    void error(const QString &message);
    void started();
    void finished();

public slots:
    void doWork();
    void cancel();

protected:
    // The engine run and the result allocation, kept apart so tests can make them fail.
    virtual bool runEngine(const LevelMats &input);
    virtual QImage allocateResult(const QSize &size) const;

private:
    void run();
    void releaseInputs();
    QImage composeResult(const cv::Mat &filled, const cv::Mat &mask) const;

    QImage photo;
    QImage maskImage;
    QImage donorImage;
    QImage guideImage;
    bool hasGuides = false;
};
