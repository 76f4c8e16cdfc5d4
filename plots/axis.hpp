#pragma once
// A plot axis with tick spacing in scaled units and a value scale: the tick
// labels (and the crosshair read-out) show plot coordinates times the scale.

#include <QFont>
#include <QHash>
#include <QSharedPointer>
#include <qcustomplot.h>

#include <optional>

namespace plumex {

class ScaledTicker : public QCPAxisTicker {
public:
    // At most this many ticks of one kind are drawn; a spacing that would give
    // more is widened by powers of ten.
    static constexpr int kMaxTicks = 1000;

    // The axis whose length and font decide how many ticks carry a label.
    void setAxis(QCPAxis* axis) { axis_ = axis; }
    void setScale(double scale) { scale_ = scale; }
    double scale() const { return scale_; }
    void setSpacing(std::optional<double> major, std::optional<double> minor)
    {
        major_ = major;
        minor_ = minor;
    }
    std::optional<double> majorSpacing() const { return major_; }
    std::optional<double> minorSpacing() const { return minor_; }

    // The ticks of the range; a result worked out before for the same inputs
    // (by any ticker: linked views share their ranges) is handed out again.
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;
    // Forgets the results kept for all tickers.
    static void forgetResults();

private:
    // Everything a result depends on.
    struct Inputs {
        double lower, upper, scale;
        std::optional<double> major, minor;
        int strategy, count;
        bool horizontal;
        int length; // of the axis rect along the axis; -1 without an axis
        QFont font;
        bool subTicks, labels;
        bool operator==(const Inputs&) const = default;
    };
    // The results kept, shared by all tickers.
    struct Kept;
    static Kept& kept();
    void work(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels);
    void thinLabels(double perTickPixels, double first, QVector<QString>& labels);

    static constexpr int kMaxRememberedLabels = 4096;

    QCPAxis* axis_ = nullptr;
    // The widths of the labels measured in this font.
    QFont advancesFont_;
    QHash<QString, double> advances_;
    double scale_ = 1.0;
    std::optional<double> major_;
    std::optional<double> minor_;
};

class Axis {
public:
    explicit Axis(QCPAxis* axis);

    // Major and minor tick spacing in scaled units; both must be positive.
    void setTickSpacing(double major, double minor);
    // Back to spacing chosen from the range.
    void resetTickSpacing();
    // Factor from plot coordinates to label values; finite and not zero.
    void setScale(double scale);
    double scale() const { return ticker_->scale(); }

    QCPAxis* qcpAxis() const { return axis_; }

private:
    QCPAxis* axis_;
    QSharedPointer<ScaledTicker> ticker_;
};

} // namespace plumex
