/*
 * Runs one plot on top of QCustomPlot: how it is buffered and painted, and where mouse, wheel and
 * key events go. Around each replot, slots on beforeReplot prepare the paint buffers and hide the
 * layers of a plot that is not shown, and slots on afterReplot undo both; stale_ remembers a
 * skipped drawing until showEvent or paintEvent makes up for it. press_ carries one mouse button
 * from press to release, as drag steps or as a click, and the region where the press fell decides
 * who receives them.
 */
#include "plots/plot_widget.hpp"

#include "plots/curve.hpp"
#include "plots/grid_lines.hpp"
#include "plots/image_paint_buffer.hpp"
#include "plots/plot_config.hpp"
#include "plots/plot_item.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace plumex {

namespace {
// Fixed room for the axes around the data area: the view box's pixel size
// then follows the widget's size alone, which keeps a locked aspect steady.
const QMargins kAxisMargins(64, 12, 16, 36);
} // namespace

PlotWidget::PlotWidget(QWidget* parent, ViewBox* viewBox)
    : QCustomPlot(parent), viewBox_(viewBox ? viewBox : new ViewBox), autoButton_(new QToolButton(this))
{
    viewBox_->setParent(this);
    const PlotConfigOptions& options = configOptions();
    setBackground(options.background);
    if (options.antialias)
        setAntialiasedElements(QCP::aeAll);
    else
        setNotAntialiasedElements(QCP::aeAll);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoAddPlottableToLegend(false);
    // Auto margins would follow the size of the tick labels. With the fixed ones a 600 by 400
    // widget has a data area 600 - 64 - 16 = 520 wide and 400 - 12 - 36 = 352 high.
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMargins(kAxisMargins);
    // The top and right axes stay hidden, grids and all: a replot need not
    // work out their ticks and labels.
    for (QCPAxis* hidden : {xAxis2, yAxis2}) {
        hidden->setTicks(false);
        hidden->setTickLabels(false);
    }
    GridLines::takeOverGrids(*this);
    // Slots run in the order of connection. useImageBuffers asks for realVisibility, which counts
    // the layer's own visibility, so it must come before skipDrawingWhileHidden hides the layers;
    // otherwise the buffers would pass as quiet.
    connect(this, &QCustomPlot::beforeReplot, this, &PlotWidget::coverWhatLiesBehind);
    connect(this, &QCustomPlot::beforeReplot, this, &PlotWidget::useImageBuffers);
    connect(this, &QCustomPlot::beforeReplot, this, &PlotWidget::skipDrawingWhileHidden);
    connect(this, &QCustomPlot::afterReplot, this, &PlotWidget::restoreLayers);
    connect(this, &QCustomPlot::afterReplot, this, &PlotWidget::endQuietBuffers);
    plotItem_ = std::make_unique<PlotItem>(*this);
    layoutNow();
    viewBox_->attach(this);

    autoButton_->setText(QStringLiteral("A"));
    autoButton_->setToolTip(QStringLiteral("Fit the view to the data"));
    autoButton_->setAutoRaise(true);
    autoButton_->setFocusPolicy(Qt::NoFocus);
    autoButton_->resize(18, 18);
    connect(autoButton_, &QToolButton::clicked, this, [this] {
        viewBox_->enableAutoRange(true, true);
        updateAutoRangeButton();
    });
    connect(viewBox_, &ViewBox::sigRangeChanged, this, [this] { updateAutoRangeButton(); });
    updateAutoRangeButton();
}

void PlotWidget::updateAutoRangeButton()
{
    autoButton_->move(2, height() - autoButton_->height() - 2);
    autoButton_->setVisible(!viewBox_->autoRangeX() || !viewBox_->autoRangeY());
}

PlotWidget::~PlotWidget()
{
    // The view box goes first, so that nothing reaches it while the plot dies.
    delete viewBox_;
}

QImage PlotWidget::renderImage()
{
    // toPixmap draws the items afresh instead of copying the paint buffers, so a hidden plot whose
    // drawing was skipped is still drawn here.
    return toPixmap(width(), height()).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool PlotWidget::exportImage(const QString& path) { return renderImage().save(path); }

void PlotWidget::layoutNow()
{
    setViewport(rect());
    plotLayout()->update(QCPLayoutElement::upPreparation);
    plotLayout()->update(QCPLayoutElement::upMargins);
    plotLayout()->update(QCPLayoutElement::upLayout);
}

void PlotWidget::coverWhatLiesBehind()
{
    // The background fills the viewport only, so it counts as opaque just when that is the whole
    // widget; a colour of alpha 254 already fails.
    const bool opaque =
        mBackgroundBrush.style() == Qt::SolidPattern && mBackgroundBrush.color().alpha() == 255 && mViewport == rect();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void PlotWidget::useImageBuffers()
{
    if (openGl())
        return;
    // The buffer of each layer as the replot will set them up: one, and one
    // more for each buffered layer and for the layers after it.
    std::vector<int> bufferOf(static_cast<std::size_t>(layerCount()));
    // Layers that are logical, logical, buffered, logical get buffers 0, 0, 1, 2, so three in all;
    // buffered layers in a row take successive numbers with none between.
    int index = 0;
    for (int i = 0; i < layerCount(); ++i) {
        if (layer(i)->mode() == QCPLayer::lmBuffered) {
            bufferOf[static_cast<std::size_t>(i)] = ++index;
            if (i + 1 < layerCount() && layer(i + 1)->mode() == QCPLayer::lmLogical)
                ++index;
        } else {
            bufferOf[static_cast<std::size_t>(i)] = index;
        }
    }
    // A buffer none of whose layers has an item to draw stays see-through
    // (the selection rectangle, on the overlay, draws only while in use).
    const auto draws = [](QCPLayerable* l) {
        auto* selection = qobject_cast<QCPSelectionRect*>(l);
        return l->realVisibility() && (!selection || selection->isActive());
    };
    std::vector<bool> quiet(static_cast<std::size_t>(index + 1), true);
    for (int i = 0; i < layerCount(); ++i) {
        const QList<QCPLayerable*> items = layer(i)->children();
        if (std::any_of(items.begin(), items.end(), draws))
            quiet[static_cast<std::size_t>(bufferOf[static_cast<std::size_t>(i)])] = false;
    }
    // A buffer whose first drawing is a grid's leaves its clear to that grid:
    // the painting (layer) of the buffer it draws in, and the grid.
    const auto marks = [&draws](QCPLayerable* l) {
        if (auto* lines = qobject_cast<GridLines*>(l))
            return lines->drawsNow();
        // An axis rect draws its background, if it has one.
        auto* rect = qobject_cast<QCPAxisRect*>(l);
        return draws(l) && (!rect || rect->backgroundBrush().style() != Qt::NoBrush || !rect->background().isNull());
    };
    // paintings counts the layers met so far in each buffer, and clearTurn holds the count at
    // which a grid does the clear, 0 if none does. A grid on the second layer of buffer 0, with
    // nothing marked before it, gives clearTurn[0] = 2.
    std::vector<int> paintings(static_cast<std::size_t>(index + 1), 0), clearTurn = paintings;
    std::vector<GridLines*> clearer(static_cast<std::size_t>(index + 1), nullptr);
    std::vector<bool> decided(static_cast<std::size_t>(index + 1), false);
    for (int i = 0; i < layerCount(); ++i) {
        const auto b = static_cast<std::size_t>(bufferOf[static_cast<std::size_t>(i)]);
        ++paintings[b];
        const QList<QCPLayerable*> items = layer(i)->children();
        // Layers run in drawing order, and decided shuts out the later ones once a buffer's first
        // drawing is known. If that is not a grid, clearTurn stays 0.
        const auto first = decided[b] ? items.end() : std::find_if(items.begin(), items.end(), marks);
        if (first == items.end())
            continue;
        decided[b] = true;
        if (auto* lines = qobject_cast<GridLines*>(*first)) {
            clearTurn[b] = paintings[b];
            clearer[b] = lines;
        }
    }
    // With the list filled before QCustomPlot sets up its buffers, it finds enough of them and
    // makes none of its own kind. Image buffers from earlier replots are kept and get new hints.
    for (int i = 0; i <= index; ++i) {
        auto* image = i < mPaintBuffers.size() ? dynamic_cast<ImagePaintBuffer*>(mPaintBuffers[i].data()) : nullptr;
        if (!image) {
            image = new ImagePaintBuffer(viewport().size(), mBufferDevicePixelRatio);
            auto buffer = QSharedPointer<QCPAbstractPaintBuffer>(image);
            if (i < mPaintBuffers.size())
                mPaintBuffers[i] = buffer;
            else
                mPaintBuffers.append(buffer);
        }
        image->setQuiet(quiet[static_cast<std::size_t>(i)]);
        image->leaveClearTo(clearTurn[static_cast<std::size_t>(i)]);
        if (GridLines* lines = clearer[static_cast<std::size_t>(i)])
            lines->setClearOf(image);
    }
}

// The hints hold for one replot only. A buffered layer can be redrawn alone, without beforeReplot,
// as the overlay is when a selection rectangle comes into use, and a quiet flag left on would then
// be out of date. The grids drop their pointers too, since a buffer may be replaced later.
void PlotWidget::endQuietBuffers()
{
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers)) {
        if (auto* image = dynamic_cast<ImagePaintBuffer*>(buffer.data())) {
            image->setQuiet(false);
            image->leaveClearTo(0);
        }
    }
    for (int i = 0; i < layerCount(); ++i) {
        const QList<QCPLayerable*> items = layer(i)->children();
        for (QCPLayerable* l : items) {
            if (auto* lines = qobject_cast<GridLines*>(l))
                lines->setClearOf(nullptr);
        }
    }
}

void PlotWidget::skipDrawingWhileHidden()
{
    // beforeReplot comes ahead of the layout, so the layout still runs and only the drawing falls
    // away. A replot while visible, or one forced by drawAnyway_, sets stale_ back to false.
    stale_ = !isVisible() && !drawAnyway_;
    if (!stale_)
        return;
    for (int i = 0; i < layerCount(); ++i) {
        // Only layers visible now are noted, so that restoreLayers does not turn on one that was
        // hidden before.
        if (QCPLayer* l = layer(i); l->visible()) {
            l->setVisible(false);
            skippedLayers_.append(l);
        }
    }
}

void PlotWidget::restoreLayers()
{
    for (QCPLayer* l : std::as_const(skippedLayers_))
        l->setVisible(true);
    skippedLayers_.clear();
}

void PlotWidget::showEvent(QShowEvent* event)
{
    QCustomPlot::showEvent(event);
    // Qt already counts the widget as visible inside showEvent, so this replot draws and clears
    // stale_.
    if (stale_)
        replot();
}

void PlotWidget::paintEvent(QPaintEvent* event)
{
    if (stale_) {
        // Painted while hidden (grabbed or rendered): drawn now.
        drawAnyway_ = true;
        // isVisible() is still false here, so without drawAnyway_ this replot would skip the
        // drawing as well.
        replot();
        drawAnyway_ = false;
    }
    // The background and the first buffer laid in one pass where that gives
    // the painter's own pixels; otherwise as QCustomPlot paints.
    auto* first = mPaintBuffers.isEmpty() ? nullptr : dynamic_cast<ImagePaintBuffer*>(mPaintBuffers.first().data());
    if (first && mBackgroundBrush.style() == Qt::SolidPattern && mBackgroundPixmap.isNull()
        && qFuzzyCompare(mBufferDevicePixelRatio, devicePixelRatioF())) {
        // When drawOver declines, this painter ends with the block, as it must before the base
        // class opens its own: a widget takes one active painter at a time.
        QCPPainter painter(this);
        if (first->drawOver(painter, mViewport, mBackgroundBrush.color())) {
            for (int i = 1; i < mPaintBuffers.size(); ++i)
                mPaintBuffers[i]->draw(&painter);
            return;
        }
    }
    QCustomPlot::paintEvent(event);
}

void PlotWidget::itemDataChanged()
{
    // The bounds are marked before the replot is queued. Queued replots merge, so refilling
    // several curves in a row draws once.
    viewBox_->dataBoundsChanged();
    replot(rpQueuedReplot);
}

PlotWidget::Region PlotWidget::regionAt(QPointF pos) const
{
    // With a data area from (64, 12) to (584, 364), the point (300, 380) is on the bottom axis,
    // (30, 200) on the left axis and (30, 380), in the corner, outside.
    const QRectF area(axisRect()->rect());
    if (area.contains(pos))
        return Region::Data;
    const bool besideX = pos.x() >= area.left() && pos.x() < area.right();
    const bool besideY = pos.y() >= area.top() && pos.y() < area.bottom();
    if (besideX && pos.y() >= area.bottom())
        return Region::BottomAxis;
    if (besideY && pos.x() < area.left())
        return Region::LeftAxis;
    return Region::Outside;
}

bool PlotWidget::event(QEvent* event)
{
    // Keyboard requests pass, and so does the one that sendClick sends while clickMenu_ is set;
    // without that flag it would be swallowed here too.
    if (event->type() == QEvent::ContextMenu && !clickMenu_
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
        event->accept(); // the window system's request on the press or release
        return true;
    }
    return QCustomPlot::event(event);
}

void PlotWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (press_)
        return; // one button at a time
    const QPointF pos = event->localPos();
    press_ = Press{event->button(), regionAt(pos), pos, event->screenPos(), pos, event->screenPos()};
}

void PlotWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is an ordinary press.
    mousePressEvent(event);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!press_ || !(event->buttons() & press_->button))
        return;
    const bool start = !press_->dragging;
    // At a drag distance of 10, a move by (6, 3) adds up to 9 and is still a click, while (6, 4)
    // starts a drag. The first step reaches back to the press, so the pixels before the threshold
    // are not lost.
    if (start && (event->localPos() - press_->pos).manhattanLength() < QApplication::startDragDistance())
        return;
    press_->dragging = true;
    sendDragStep(event, start, false);
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!press_ || event->button() != press_->button)
        return;
    if (press_->dragging)
        sendDragStep(event, false, true);
    else
        sendClick(event);
    press_.reset();
}

void PlotWidget::sendDragStep(QMouseEvent* event, bool start, bool finish)
{
    // Scene positions are the widget's; pos and its kin count from the view box's corner, so with
    // that at (64, 12) a cursor at (100, 50) becomes (36, 38).
    const QPointF origin = viewBox_->boundingRect().topLeft();
    MouseDragEvent ev;
    ev.button = press_->button;
    ev.start = start;
    ev.finish = finish;
    ev.scenePos = event->localPos();
    ev.lastScenePos = press_->lastPos;
    ev.buttonDownScenePos = press_->pos;
    ev.pos = ev.scenePos - origin;
    ev.lastPos = ev.lastScenePos - origin;
    ev.buttonDownPos = ev.buttonDownScenePos - origin;
    ev.screenPos = event->screenPos();
    ev.lastScreenPos = press_->lastScreenPos;
    press_->lastPos = ev.scenePos;
    press_->lastScreenPos = ev.screenPos;
    // The region of the press decides, not the one under the cursor, so a drag begun on an axis
    // stays with that axis.
    switch (press_->region) {
    case Region::Data:
        viewBox_->mouseDragEvent(ev);
        break;
    case Region::BottomAxis:
        viewBox_->mouseDragEvent(ev, ViewBox::BottomAxis);
        break;
    case Region::LeftAxis:
        viewBox_->mouseDragEvent(ev, ViewBox::LeftAxis);
        break;
    case Region::Outside:
        break;
    }
}

void PlotWidget::sendClick(QMouseEvent* event)
{
    // Copied and ended first: the handlers below run at once, and a menu with its own event loop
    // would otherwise have new presses refused by mousePressEvent.
    const Press press = *press_;
    press_.reset();
    if (press.region != Region::Outside) {
        MouseClickEvent ev;
        ev.button = press.button;
        ev.scenePos = event->localPos();
        ev.pos = ev.scenePos - viewBox_->boundingRect().topLeft();
        ev.screenPos = event->screenPos();
        ev.modifiers = event->modifiers();
        bool taken = false;
        if (press.region == Region::Data) {
            // Later curves lie above earlier ones: the topmost takes the click.
            const std::vector<Curve*> curves = plotItem_->listDataItems();
            for (auto it = curves.rbegin(); it != curves.rend() && !taken; ++it) {
                (*it)->mouseClickEvent(ev);
                taken = ev.accepted;
            }
        }
        if (!taken)
            viewBox_->mouseClickEvent(ev);
    }
    // A menu request follows every right click, even one that a curve took or one outside the
    // axes. sendEvent returns once it is handled, so clickMenu_ is set just for that time.
    if (press.button == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->pos(), event->globalPos(), event->modifiers());
        clickMenu_ = true;
        QApplication::sendEvent(this, &menu);
        clickMenu_ = false;
    }
}

void PlotWidget::wheelEvent(QWheelEvent* event)
{
    switch (regionAt(event->position())) {
    case Region::Data:
        viewBox_->wheelEvent(event);
        break;
    case Region::BottomAxis:
        viewBox_->wheelEvent(event, ViewBox::BottomAxis);
        break;
    case Region::LeftAxis:
        viewBox_->wheelEvent(event, ViewBox::LeftAxis);
        break;
    case Region::Outside:
        event->ignore();
        break;
    }
}

void PlotWidget::keyPressEvent(QKeyEvent* event)
{
    if (!viewBox_->keyPressEvent(event))
        QCustomPlot::keyPressEvent(event);
}

void PlotWidget::resizeEvent(QResizeEvent* event)
{
    QCustomPlot::resizeEvent(event);
    // Layout first, so that updateViewRange finds the data area at its new pixel size; the button
    // moves because its place depends on the height.
    layoutNow();
    viewBox_->updateViewRange();
    updateAutoRangeButton();
}

} // namespace plumex
