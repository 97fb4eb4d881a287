// Times the document model on a 24-megapixel photo: pushing, undoing and redoing 50
// marker strokes (each re-renders the mask from its whole stroke list and lets the
// donor follow), and the donor's rebuild on its own. Prints the median of each.

#include "bench/BenchTiming.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/LayerColors.h"
#include "document/MarkerAction.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int photoWidth = 6000;
constexpr int photoHeight = 4000;
constexpr int strokeCount = 50;
constexpr int strokeWidth = 40;

// A wavy line across the whole width of the photo.
MarkerAction *strokeAcross(int index)
{
    auto *stroke = new MarkerAction(strokeWidth, maskColor);
    const int y = 40 + index * (photoHeight - 80) / strokeCount;
    for (int x = 0; x < photoWidth; x += 50)
        stroke->points << QPoint(x, y + ((x / 50) % 2 ? 20 : -20));
    return stroke;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    auto *photo = new QImage(photoWidth, photoHeight, QImage::Format_RGB32);
    photo->fill(0xFF808080);
    std::vector<double> build{millisecondsOf([] {})};
    Document *document = nullptr;
    build[0] = millisecondsOf([&] { document = new Document(photo); });
    report("document creation", build);

    std::vector<double> push, undo, redo, rebuild;
    for (int i = 0; i < strokeCount; ++i)
        push.push_back(millisecondsOf([&] {
            document->undoStack.push(new ScribbleChangeCommand(document->mask, strokeAcross(i)));
        }));
    for (int i = 0; i < 20; ++i)
        rebuild.push_back(millisecondsOf([&] { document->donor->maskChanged(); }));
    for (int i = 0; i < strokeCount; ++i)
        undo.push_back(millisecondsOf([&] { document->undoStack.undo(); }));
    for (int i = 0; i < strokeCount; ++i)
        redo.push_back(millisecondsOf([&] { document->undoStack.redo(); }));

    report("push marker stroke", push);
    report("undo marker stroke", undo);
    report("redo marker stroke", redo);
    report("donor rebuild (50 strokes)", rebuild);

    std::vector<double> destroy{millisecondsOf([&] { delete document; })};
    report("document deletion", destroy);
    return 0;
}
