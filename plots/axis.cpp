/*
 * Places ticks, sub-ticks and labels at multiples of a step counted in scaled units, then converts
 * the positions back to plot coordinates. generate() first looks for a kept result with equal
 * inputs and calls work() only when there is none; work() thins the labels last, once their number
 * and spacing are known. Axis checks new settings, passes them to its ticker and queues a replot,
 * which is when they take effect.
 */
#include "plots/axis.hpp"

#include "shaping/numbers.hpp"

#include <QFontMetricsF>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plumex {

namespace {

// Fewest decimals that write every multiple of `step` exactly enough.
int decimalsFor(double step)
{
    // A step of 0.25 goes through 0.25 and 2.5 to 25, the first whole number, and so needs 2
    // decimals.
    double scaled = step;
    for (int d = 0; d < 12; ++d) {
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled)))
            return d;
        scaled *= 10.0;
    }
    return 12;
}

// Multiples k * step that lie in [lo, hi] (a little tolerance at the ends).
std::pair<double, double> multiplesIn(double lo, double hi, double step)
{
    const double eps = 1e-9;
    // The factors k are returned, not the values. In floating point 0.3 / 0.1 falls just under 3,
    // and without the tolerance floor() would lose the tick at the upper end.
    return {std::ceil(lo / step - eps), std::floor(hi / step + eps)};
}

double widened(double step, double lo, double hi)
{
    // Growing by tens keeps every tick a multiple of the wanted step. The step must be above 0, or
    // the loop would not end properly.
    while ((hi - lo) / step > ScaledTicker::kMaxTicks)
        step *= 10.0;
    return step;
}

} // namespace

// The last results of all tickers, oldest replaced first: a replot of two
// linked views, or of a view whose range did not change, finds its ticks here.
// The window's views work out some twenty results on a key press: room for
// those of the press before.
struct ScaledTicker::Kept {
    struct Result {
        QVector<double> ticks, subTicks;
        QVector<QString> labels;
    };
    static constexpr std::size_t kSize = 32;
    std::vector<std::pair<Inputs, Result>> entries;
    // The entry to overwrite next, used once the store is full.
    std::size_t next = 0;
};

ScaledTicker::Kept& ScaledTicker::kept()
{
    static Kept k;
    return k;
}

void ScaledTicker::forgetResults()
{
    kept().entries.clear();
    // Reset along with the entries, so that after refilling the oldest is again the first
    // replaced.
    kept().next = 0;
}

void ScaledTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                            QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    int length = -1;
    bool horizontal = false;
    QFont font;
    if (axis_) {
        horizontal = axis_->orientation() == Qt::Horizontal;
        const QRect area = axis_->axisRect()->rect();
        length = horizontal ? area.width() : area.height();
        if (tickLabels)
            font = axis_->tickLabelFont();
    }
    // Everything work() depends on must be listed here, or a change of it would bring back old
    // ticks. The last two flags keep a result stored without sub-ticks or labels from answering a
    // call that wants them.
    const Inputs inputs{range.lower,
                        range.upper,
                        scale_,
                        major_,
                        minor_,
                        int(mTickStepStrategy),
                        mTickCount,
                        horizontal,
                        length,
                        font,
                        subTicks != nullptr,
                        tickLabels != nullptr};
    Kept& k = kept();
    for (const auto& [in, result] : k.entries) {
        if (in == inputs) {
            ticks = result.ticks;
            if (subTicks)
                *subTicks = result.subTicks;
            if (tickLabels)
                *tickLabels = result.labels;
            return;
        }
    }
    work(range, ticks, subTicks, tickLabels);
    Kept::Result result{ticks, subTicks ? *subTicks : QVector<double>(), tickLabels ? *tickLabels : QVector<QString>()};
    if (k.entries.size() < Kept::kSize) {
        k.entries.emplace_back(inputs, std::move(result));
    } else {
        k.entries[k.next] = {inputs, std::move(result)};
        k.next = (k.next + 1) % Kept::kSize;
    }
}

void ScaledTicker::work(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks,
                        QVector<QString>* tickLabels)
{
    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    // With a scale of 0.001, a range of 0 to 5000 is handled as 0 to 5, and the tick labelled 1
    // sits at 1000. A negative scale reverses the ends, hence the swap.
    double lo = range.lower * scale_;
    double hi = range.upper * scale_;
    if (lo > hi)
        std::swap(lo, hi);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo))
        return;

    double major = major_ ? *major_ : getTickStep(QCPRange(lo, hi));
    if (!(major > 0.0) || !std::isfinite(major))
        return;
    // Taken from the major step before it is widened. Four sub-ticks cut a step of 1 into five
    // parts of 0.2.
    const double minorWanted = minor_ ? *minor_ : major / (getSubTickCount(major) + 1);
    major = widened(major, lo, hi);
    const int decimals = decimalsFor(major);
    const auto [first, last] = multiplesIn(lo, hi, major);
    if (last >= first) {
        const auto count = static_cast<int>(last - first) + 1;
        ticks.reserve(count);
        if (tickLabels)
            tickLabels->reserve(count);
    }
    std::string text; // the digits are ASCII
    for (double k = first; k <= last; k += 1.0) {
        const double value = k * major + 0.0; // no "-0"
        ticks.push_back(value / scale_);
        if (tickLabels) {
            text.clear();
            appendFixed(text, value, decimals);
            tickLabels->push_back(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
        }
    }
    if (tickLabels && axis_) {
        const bool horizontal = axis_->orientation() == Qt::Horizontal;
        const QRect area = axis_->axisRect()->rect();
        // The first argument is the pixels between ticks: 600 pixels, a step of 2 and a span of 10
        // give 120.
        thinLabels((horizontal ? area.width() : area.height()) * major / (hi - lo), first, *tickLabels);
    }
    if (!subTicks || !(minorWanted > 0.0) || minorWanted >= major)
        return;
    const double minor = widened(minorWanted, lo, hi);
    if (minor >= major)
        return;
    const auto [firstMinor, lastMinor] = multiplesIn(lo, hi, minor);
    for (double j = firstMinor; j <= lastMinor; j += 1.0) {
        const double value = j * minor;
        // A sub-tick that falls on a major tick is left out; with steps of 0.5 and 2, every fourth
        // multiple is.
        const double onMajor = value / major;
        if (std::abs(onMajor - std::round(onMajor)) < 1e-9)
            continue;
        subTicks->push_back(value / scale_);
    }
}

// Where labels of neighbouring ticks would run into each other, only every
// 2nd, 5th, 10th, ... tick keeps its label (counted from zero).
void ScaledTicker::thinLabels(double perTickPixels, double first, QVector<QString>& labels)
{
    const QFont font = axis_->tickLabelFont();
    // Remembered widths hold for one font only.
    if (font != advancesFont_) {
        advances_.clear();
        advancesFont_ = font;
    }
    const QFontMetricsF metrics(font);
    const bool horizontal = axis_->orientation() == Qt::Horizontal;
    // Labels one above the other need the font's height each.
    double needed = !horizontal && !labels.isEmpty() ? metrics.height() : 0.0;
    for (const QString& label : horizontal ? labels : QVector<QString>()) {
        // Laying a label's text out costs more than the rest of the ticks:
        // each label's width is measured once while the font stays.
        auto it = advances_.constFind(label);
        if (it == advances_.constEnd()) {
            if (advances_.size() >= kMaxRememberedLabels)
                advances_.clear();
            it = advances_.insert(label, metrics.horizontalAdvance(label));
        }
        needed = std::max(needed, *it);
    }
    needed += 6.0; // a gap between labels
    double every = 1.0;
    // With 20 pixels per tick and 46 needed, 1 and 2 give 20 and 40, and 5 gives 100, so every 5th
    // label stays. The limit on decade ends the search when the axis has no length.
    for (double decade = 1.0; every * perTickPixels < needed && decade < 1e12; decade *= 10.0) {
        for (double m : {1.0, 2.0, 5.0}) {
            every = m * decade;
            if (every * perTickPixels >= needed)
                break;
        }
    }
    if (every == 1.0)
        return;
    for (int i = 0; i < labels.size(); ++i) {
        // Counting from zero rather than from the first visible tick keeps the same values
        // labelled while the view is panned. The text is emptied, not removed, so labels and ticks
        // still match by index.
        if (std::fmod(first + i, every) != 0.0)
            labels[i].clear();
    }
}

Axis::Axis(QCPAxis* axis) : axis_(axis), ticker_(new ScaledTicker)
{
    ticker_->setAxis(axis_);
    axis_->setTicker(ticker_);
}

void Axis::setTickSpacing(double major, double minor)
{
    // Checked before anything is stored, so a refused call leaves the old spacing; the negated
    // tests also catch NaN.
    if (!(major > 0.0) || !(minor > 0.0) || !std::isfinite(major) || !std::isfinite(minor)) {
        throw std::invalid_argument("tick spacing must be positive");
    }
    ticker_->setSpacing(major, minor);
    // A queued replot lets several changes made in a row share one redraw.
    axis_->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void Axis::resetTickSpacing()
{
    ticker_->setSpacing(std::nullopt, std::nullopt);
    axis_->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void Axis::setScale(double scale)
{
    // work() divides by the scale, so 0 is refused; negative values are allowed.
    if (scale == 0.0 || !std::isfinite(scale))
        throw std::invalid_argument("axis scale must be finite and not zero");
    ticker_->setScale(scale);
    axis_->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace plumex
