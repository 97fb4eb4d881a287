// What the user edits and with what: the mask and donor modes, the current
// tool and its colour, marker size and tolerance, the zoom read-out and the
// clear commands.
#include "app/MainWindow.h"

#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/LayerColors.h"
#include "document/LineChangeCommand.h"
#include "document/Scribble.h"
#include "document/ScribbleClearCommand.h"
#include "document/Settings.h"
#include "tools/LassoTool.h"
#include "tools/LineTool.h"
#include "tools/MagicWandTool.h"
#include "tools/MarkerTool.h"
#include "tools/PolygonalLassoTool.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QToolBar>

void MainWindow::setMaskMode()
{
    // The Mask action is checked before the document test, so the mode shows as Mask even when no
    // document is open.
    maskAct->setChecked(true);
    if (!document)
        return;
    // Mask mode hides the donor and guide layers and makes the mask the layer that tools draw on.
    document->donor->setVisible(false);
    document->guides->setVisible(false);
    view->setCurrentLayer(document->mask);
    updateToolColor();
}

void MainWindow::setDonorMode()
{
    if (!document)
        return;
    document->guides->setVisible(false);
    document->donor->setVisible(true);
    view->setCurrentLayer(document->donor);
    updateToolColor();
}

void MainWindow::updateToolColor()
{
    LayerTool *tool = view->tool;
    if (!tool)
        return;
    // The eraser takes precedence. With Eraser checked the tool paints eraserColor whatever the
    // mode; otherwise it paints donorColor in donor mode and maskColor in mask mode.
    QRgb color = maskColor;
    if (eraserAct->isChecked())
        color = eraserColor;
    else if (donorAct->isChecked())
        color = donorColor;
    tool->setColor(color);
    // Made current again so that the view takes the recoloured cursor.
    view->setTool(tool);
}

void MainWindow::setEraser()
{
    // The eraser is the marker tool recoloured with eraserColor.
    markerTool->setColor(eraserColor);
    view->setTool(markerTool);
}

void MainWindow::setMarker()
{
    markerToolBar->show();
    markerAct->setChecked(true);
    view->setTool(markerTool);
}

void MainWindow::setLine()
{
    if (!document)
        return;
    // The guides become the current layer and are shown, and the donor is hidden.
    view->setCurrentLayer(document->guides);
    document->donor->setVisible(false);
    document->guides->setVisible(true);
    view->setTool(lineTool);
}

void MainWindow::setMagicWand()
{
    view->setTool(magicWandTool);
}

void MainWindow::setLasso()
{
    view->setTool(lassoTool);
}

void MainWindow::setPolygon()
{
    view->setTool(polygonalLassoTool);
}

void MainWindow::setMove()
{
    view->selectMoveTool();
}

void MainWindow::toolChanged()
{
    // A chosen tool stays: a Space release that reaches the canvas without its
    // press must not bring back the tool of an earlier pan or Move Image.
    view->savedTool = nullptr;
    // The mode toolbar is hidden while Line or Move is checked.
    const bool lines = lineAct->isChecked();
    modeToolBar->setVisible(!lines && !moveAct->isChecked());
    // The line tool keeps the guide layer current; every other tool edits the mode's layer.
    if (!lines) {
        // Reapplying the mode moves the current layer off the guides and recolours the tool after
        // the line tool was used.
        if (donorAct->isChecked())
            setDonorMode();
        else
            setMaskMode();
    }
    // Both option toolbars are hidden first; then at most one is shown again, for the marker or
    // the magic wand.
    markerToolBar->hide();
    magicWandToolBar->hide();
    if (view->tool == markerTool)
        markerToolBar->show();
    else if (view->tool == magicWandTool)
        magicWandToolBar->show();
}

void MainWindow::setMarkerSize(int size)
{
    // The size goes to the tool and is also written to Settings.
    markerTool->setSize(size);
    Settings::setMarkerSize(size);
}

void MainWindow::setTolerance(int tolerance)
{
    magicWandTool->setTolerance(tolerance);
    Settings::setMagicWandTolerance(tolerance);
}

void MainWindow::increaseMarkerSize()
{
    // The size is changed through the slider, so the spin box shows the new value and the slider's
    // range bounds it. This only happens while the marker is the current tool.
    if (view->tool == markerTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() + 10);
}

void MainWindow::decreaseMarkerSize()
{
    if (view->tool == markerTool)
        markerSizeBox->slider->setValue(markerSizeBox->slider->value() - 10);
}

void MainWindow::zoomFactorChanged(float factor)
{
    // The percentage is truncated. For example, factor 0.125 shows "12%". Zoom in stops at 16
    // (1600%) and zoom out at 0.0625 (6.25%).
    const float percent = factor * 100.0f;
    zoomLabel->setText(QStringLiteral("%1%").arg(int(percent)));
    normalSizeAct->setEnabled(factor != 1.0f);
    zoomInAct->setEnabled(factor < 16.0f);
    zoomOutAct->setEnabled(factor > 0.0625f);
}

void MainWindow::maskOrDonorChanged()
{
    // Clear All and Fillora are switched off first, so they stay off with no document. Save Mask
    // and Clear Donor keep their state in that case.
    clearAllAct->setEnabled(false);
    filloraAct->setEnabled(false);
    if (!document)
        return;
    // An invalid bounds rectangle means the layer holds no marks. Fillora needs both a mask and a
    // donor, while Clear All needs either one.
    const bool mask = document->mask->bounds.isValid();
    const bool donor = document->donor->bounds.isValid();
    saveMaskAct->setEnabled(mask);
    clearDonorAct->setEnabled(donor);
    filloraAct->setEnabled(mask && donor);
    clearAllAct->setEnabled(mask || donor);
}

void MainWindow::clearAll()
{
    if (!document)
        return;
    // The three clears form one undo macro, so a single Undo brings back the mask, donor and lines
    // together. A clear whose layer is empty pushes nothing.
    document->undoStack.beginMacro(QString());
    clearMask();
    clearDonor();
    clearLines();
    document->undoStack.endMacro();
}

void MainWindow::clearMask()
{
    if (document && document->mask->bounds.isValid())
        document->undoStack.push(new ScribbleClearCommand(document->mask));
}

void MainWindow::clearDonor()
{
    if (document && document->donor->bounds.isValid())
        document->undoStack.push(new ScribbleClearCommand(document->donor));
}

void MainWindow::clearLines()
{
    if (document && !document->guides->lines.isEmpty())
        document->undoStack.push(new LineChangeCommand(document->guides, document->guides->lines, {}));
}
