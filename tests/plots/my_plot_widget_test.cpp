/*
 * Checks what MyPlotWidget and MyPlotWidgetLite have in common: a crosshair that starts hidden and
 * stays out of the data, a coordinate label at a fixed place, and an image export of the widget's
 * size. The typed fixture runs each test once per widget class, on a new plot owned by its parent.
 */
#include "plots/my_plot_widget.hpp"

#include "tests/plots/plot_fixture.hpp"

#include <QLabel>
#include <QTemporaryDir>

namespace plumex::test {
namespace {

template <class Widget>
class ProfilePlotWidgetTest : public ::testing::Test {
protected:
    QApplication& app = plotApp();
    QWidget parent;
    Widget* plot = new Widget(&parent);
};

using Widgets = ::testing::Types<MyPlotWidget, MyPlotWidgetLite>;
TYPED_TEST_SUITE(ProfilePlotWidgetTest, Widgets);

TYPED_TEST(ProfilePlotWidgetTest, CrosshairIsHiddenAndNoDataItem)
{
    // The base class depends on the template parameter, so its members are reached through `this`.
    auto* plot = this->plot;
    EXPECT_EQ(plot->parentWidget(), &this->parent);
    ASSERT_TRUE(plot->vLine && plot->hLine);
    EXPECT_FALSE(plot->vLine->visible());
    EXPECT_FALSE(plot->hLine->visible());
    EXPECT_EQ(plot->vLine->angle(), 90.0);
    EXPECT_EQ(plot->hLine->angle(), 0.0);
    EXPECT_TRUE(plot->plotItem().listDataItems().empty());

    // The first curve is data item 0, and the view fits it alone.
    sizeDataArea(*plot, 500, 400);
    // Far outside the curve, whose X ends at 1: if the fit counted the line, the upper limit would
    // reach a million instead of staying below 2.
    plot->vLine->setPos(1e6);
    Curve* profile = plot->plotItem().plot({0, 1, 0}, {0, 0.1, 0});
    EXPECT_EQ(plot->plotItem().listDataItems(), std::vector<Curve*>{profile});
    EXPECT_LT(plot->xAxis->range().upper, 2.0);
}

TYPED_TEST(ProfilePlotWidgetTest, CoordinateLabelSitsAtTheTopLeft)
{
    QLabel* label = this->plot->coordinateLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), this->plot);
    // Relative to the plot, and expected before any resize or layout.
    EXPECT_EQ(label->geometry(), QRect(40, 0, 101, 31));
    EXPECT_TRUE(label->text().isEmpty());
}

TYPED_TEST(ProfilePlotWidgetTest, ImageExportHasTheWidgetsSize)
{
    this->plot->resize(420, 300);
    this->plot->plotItem().plot({0, 1}, {0, 1}, {.name = "Root"});
    QTemporaryDir dir;
    const QString path = dir.filePath("view.png");
    // Stops here on failure, as there would be no image to read back.
    ASSERT_TRUE(this->plot->exportImage(path));
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(420, 300));
}

} // namespace
} // namespace plumex::test
