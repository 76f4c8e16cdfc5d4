// The grid as the plot draws it, on the widget and in a saved picture: pixel
// for pixel the picture of the axes' own grids, over many views (sizes, ranges, tick spacings, grid strengths) and
// while one plot goes from view to view, as typing replots it, so that no
// line kept from an earlier view shows in a later one. A buffer that leaves
// its clear to the grid keeps nothing of the replot before, whether the grid
// clears it or cannot.
#include "plots/grid_lines.hpp"

#include "plots/plot_config.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <random>

namespace plumex::test {
namespace {

struct View {
    int width, height;
    double x0, x1, y0, y1;
    double major, minor; // tick spacing; 0: chosen from the range
    double alpha;
    bool striped = false; // a background of bands under the grid, rows alike and rows not
};

// A plot set up as the window's profile plots are, with a curve over the grid.
void setUp(PlotWidget& plot, const View& v)
{
    PlotItem& item = plot.plotItem();
    if (v.major > 0) {
        item.getAxis("bottom").setTickSpacing(v.major, v.minor);
        item.getAxis("left").setTickSpacing(v.major, v.minor);
    } else {
        item.getAxis("bottom").resetTickSpacing();
        item.getAxis("left").resetTickSpacing();
    }
    item.showGrid(true, true, v.alpha);
    if (item.listDataItems().empty())
        item.plot({-50, 0, 50, 100}, {-20, 0, 40, 0}, CurveOptions{.pen = makePen(QColor(255, 0, 0))});
    if (v.striped) {
        QPixmap bands(8, 24);
        bands.fill(Qt::transparent);
        QPainter p(&bands);
        p.fillRect(0, 0, 8, 5, QColor(0, 120, 255, 90));
        p.fillRect(2, 9, 3, 7, QColor(255, 200, 0));
        p.end();
        plot.axisRect()->setBackground(QBrush(bands));
    } else {
        plot.axisRect()->setBackground(QBrush(Qt::NoBrush));
    }
    plot.resize(v.width, v.height);
    plot.layoutNow();
    plot.getViewBox()->enableAutoRange(false, false);
    plot.xAxis->setRange(v.x0, v.x1);
    plot.yAxis->setRange(v.y0, v.y1);
}

// The plot's picture as its widget paints it, from its paint buffers.
QImage painted(PlotWidget& plot)
{
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return plot.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A plot whose grids draw themselves again, as the axes' own grids do.
void giveGridsBack(PlotWidget& plot)
{
    for (GridLines* lines : plot.findChildren<GridLines*>()) {
        QCPGrid* grid = lines->grid();
        delete lines;
        grid->setLayer(QStringLiteral("grid"));
    }
}

// Pixels that differ, for the failure message.
int differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

std::vector<View> views()
{
    // Whole-pixel and half-pixel line positions (ties of the antialiasing),
    // lines on the data area's edges, a dense 1 mm sub-grid, a spacing chosen
    // from the range, a faint and a full grid; then views drawn at random.
    std::vector<View> out = {
        {400, 300, 0, 328, 0, 252, 10, 1, 0.3}, // one pixel per unit: lines on whole pixels
        {400, 300, 0.5, 328.5, 0.5, 252.5, 10, 1, 0.3},
        {400, 300, -0.25, 327.75, 0, 252, 10, 1, 0.3},
        {862, 270, -4.02, 205.02, -25.97, 33.37, 10, 1, 0.3},
        {862, 270, -4, 204, -25.84, 33.21, 10, 1, 0.3},
        {500, 400, -1, 1, -0.7, 0.7, 0, 0, 0.4},
        {300, 200, 0, 100, 0, 50, 50, 10, 1.0},
        {300, 200, 0, 100, 0, 50, 50, 10, 0.05},
        {862, 270, -4.02, 205.02, -25.97, 33.37, 10, 1, 0.3, true},
        {400, 300, 0.5, 328.5, 0.5, 252.5, 10, 1, 1.0, true},
    };
    std::mt19937 random(38);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 60; ++i) {
        const double x0 = -300 + 600 * unit(random), span = 5 + 400 * unit(random);
        const double y0 = -200 + 400 * unit(random), yspan = 5 + 300 * unit(random);
        const bool fine = unit(random) < 0.7;
        out.push_back({200 + static_cast<int>(800 * unit(random)), 150 + static_cast<int>(400 * unit(random)), x0,
                       x0 + span, y0, y0 + yspan, fine ? 10.0 : 0.0, fine ? 1.0 : 0.0, 0.1 + 0.9 * unit(random),
                       i % 3 == 0});
    }
    return out;
}

// Plots built with antialiasing on or off, as the window's options say.
class Antialiasing {
public:
    explicit Antialiasing(bool on) : before_(configOptions())
    {
        PlotConfigOptions options = before_;
        options.antialias = on;
        setConfigOptions(options);
    }
    ~Antialiasing() { setConfigOptions(before_); }

private:
    PlotConfigOptions before_;
};

TEST(GridLines, PaintsTheAxesOwnGridPixelForPixel)
{
    plotApp();
    for (const bool antialiased : {true, false})
        for (const View& v : views()) {
            Antialiasing options(antialiased);
            PlotWidget fast, plain;
            giveGridsBack(plain);
            setUp(fast, v);
            setUp(plain, v);
            ASSERT_FALSE(fast.findChildren<GridLines*>().isEmpty());
            // On the widget, and rendered as a picture to save.
            const QImage a = painted(fast), b = painted(plain);
            EXPECT_EQ(differing(a, b), 0) << (antialiased ? "antialiased " : "") << v.width << "x" << v.height << " x "
                                          << v.x0 << ".." << v.x1 << " y " << v.y0 << ".." << v.y1;
            EXPECT_EQ(differing(fast.renderImage(), plain.renderImage()), 0)
                << (antialiased ? "antialiased " : "") << v.width << "x" << v.height << " x " << v.x0 << ".." << v.x1
                << " y " << v.y0 << ".." << v.y1;
        }
}

TEST(GridLines, AReplottedViewIsTheFreshView)
{
    // One plot through every view, sizes and ranges changing between replots,
    // against a plot that draws each view afresh.
    plotApp();
    Antialiasing options(true);
    PlotWidget fast;
    for (const View& v : views()) {
        PlotWidget plain;
        giveGridsBack(plain);
        setUp(fast, v);
        setUp(plain, v);
        const QImage a = painted(fast), b = painted(plain);
        EXPECT_EQ(differing(a, b), 0) << v.width << "x" << v.height << " x " << v.x0 << ".." << v.x1 << " y " << v.y0
                                      << ".." << v.y1;
    }
}

TEST(GridLines, AHiddenGridDrawsNothing)
{
    plotApp();
    Antialiasing options(true);
    const View v{400, 300, 0, 100, 0, 80, 10, 1, 1.0};
    PlotWidget fast, bare;
    setUp(fast, v);
    setUp(bare, v);
    fast.plotItem().showGrid(false, true);
    bare.plotItem().showGrid(false, true);
    bare.xAxis->grid()->setLayer(QStringLiteral("grid settings")); // never drawn, as a hidden grid
    for (GridLines* lines : bare.findChildren<GridLines*>())
        if (lines->grid() == bare.xAxis->grid())
            delete lines;
    EXPECT_EQ(differing(painted(fast), painted(bare)), 0);
    fast.plotItem().showGrid(true, true);
    EXPECT_GT(differing(painted(fast), painted(bare)), 0);
}

TEST(GridLines, NothingOfTheReplotBeforeStaysWhereTheGridClears)
{
    plotApp();
    Antialiasing options(true);
    const View v{400, 300, -10, 110, -10, 60, 10, 1, 0.5};
    struct Case {
        const char* name;
        void (*set)(PlotWidget&);
    };
    const Case cases[] = {
        {"both grids", [](PlotWidget&) {}},
        {"the horizontal lines first", [](PlotWidget& p) { p.plotItem().showGrid(false, true); }},
        {"dashed lines, drawn as they are",
         [](PlotWidget& p) { p.xAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DashLine)); }},
        {"no grid", [](PlotWidget& p) { p.plotItem().showGrid(false, false); }},
        {"a background under the grid", [](PlotWidget& p) { p.axisRect()->setBackground(QColor(240, 240, 200)); }},
    };
    for (const Case& c : cases) {
        PlotWidget used, plain;
        giveGridsBack(plain);
        setUp(used, v);
        setUp(plain, v);
        // Every pixel of the buffer drawn on, then that item gone.
        auto* cover = new QCPItemRect(&used);
        cover->setClipToAxisRect(false);
        cover->topLeft->setType(QCPItemPosition::ptAbsolute);
        cover->bottomRight->setType(QCPItemPosition::ptAbsolute);
        cover->topLeft->setCoords(-5, -5);
        cover->bottomRight->setCoords(v.width + 5, v.height + 5);
        cover->setBrush(QColor(10, 200, 30, 150));
        // Shown, so that each replot draws (a hidden plot's is put off).
        used.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&used));
        painted(used);
        used.removeItem(cover);
        c.set(used);
        c.set(plain);
        EXPECT_EQ(differing(painted(used), painted(plain)), 0) << c.name;
    }
}

} // namespace
} // namespace plumex::test
