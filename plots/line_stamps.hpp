#pragma once
// Thin straight lines laid as stamps: an antialiased cosmetic line of at most
// one pixel, horizontal or vertical, is drawn once by the painter on a small
// picture (kept per position within a pixel, pen, extent and clip) and laid
// on the painter's image with the painter's own arithmetic, premultiplied
// source over, rather than rasterised again: the pixels are those the
// painter gives, a line kept costs a fraction. The grid lines are drawn
// this way.
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCPPainter;

namespace plumex {

class LineStamps {
public:
    // One line as a drawing put it down, with the painter's state of that moment.
    struct Line {
        QLineF line;
        QTransform transform;
        QPen pen;
        bool antialiased;
    };
    // Pixels of a stamp of one colour, not see-through.
    struct Patch {
        QRect area;
        QRgb colour;
    };
    // A stamp to lay down, moved by `by`.
    struct Placed {
        const std::vector<Patch>* patches;
        QPoint by;
    };

    // The lines that `draw` puts down on a painter set as `painter` is (its
    // device's size, its modes); false when it draws anything but lines in
    // floating point.
    static bool record(const QCPPainter& painter, const std::function<void(QCPPainter&)>& draw,
                       std::vector<Line>& lines);

    // Whether `painter` draws as lay() needs (on a raster device of one
    // pixel per unit, without a transform, clipped to one rectangle or not
    // at all); its clip (the device's rectangle without one) and the
    // device's size.
    static bool canLay(const QCPPainter& painter, QRect& clip, QSize& device);
    // The painter's image when the stamps can go on it directly
    // (premultiplied), or null.
    static QImage* imageOf(const QCPPainter& painter);

    // Draws `lines` in their order: each stamp laid on `target` (the
    // painter's image) or, without one, through the painter, every line that
    // cannot be stamped drawn by the painter after the stamps before it.
    // `clip` and `device` as canLay() gives them. With `clearing`, the image
    // holds nothing yet and is cleared on the way. The painter's state is
    // kept.
    void lay(QCPPainter& painter, const std::vector<Line>& lines, QImage* target, bool clearing, const QRect& clip,
             QSize device);

private:
    // What decides the pixels of a stamp, beside the line's position within
    // its pixel: the line's direction and extent, the pen, the hints, the clip
    // and the device's size.
    struct StampKey {
        double from, to, width;
        QRgb colour;
        int position; // within its pixel, in 64ths
        int cap, hints;
        int clipLeft, clipTop, clipRight, clipBottom;
        int deviceWidth, deviceHeight;
        bool vertical;
        bool operator==(const StampKey&) const = default;
    };
    struct Stamp {
        QImage image;
        std::vector<Patch> patches;
    };
    // The stamps kept, by the line's position within its pixel: in each
    // slot the keys side by side, searched in turn (a slot holds a stamp for
    // each pen of the drawing), and their stamps, which stay where they are.
    struct Slot {
        std::vector<StampKey> keys;
        std::vector<std::unique_ptr<Stamp>> stamps;
    };

    // Stamps the line through the painter or, given `onImage`, adds its stamp
    // there, to be laid on the painter's image; false for a line to be drawn
    // as it is.
    bool stamp(QPainter& painter, std::vector<Placed>* onImage, const Line& line, QPainter::RenderHints hints,
               const QRect& clip, QSize device);

    // The pen of the line stamped last and what it decides.
    struct PenFacts {
        QPen pen = QPen(Qt::NoPen);
        bool stampable = false;
        double width = 0;
        QRgb colour = 0;
        int cap = 0;
    };

    PenFacts pen_;
    std::array<Slot, 64> stamps_;
    std::size_t stampCount_ = 0;
};

} // namespace plumex
