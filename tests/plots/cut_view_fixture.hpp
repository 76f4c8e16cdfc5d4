// Shared by the cut-view and block-side-view tests: the window's plots set up
// as the window sets them up, the form's fields with the view selection, and
// readers of what a plot shows (points, texts, arrows).
#pragma once

#include "tests/plots/plot_fixture.hpp"
#include "tests/support/fake_fields.hpp"

#include <QWidget>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plumex::test {

// The core's stand-in form with the fields that choose and step the views.
class ViewForm : public FakeFields {
public:
    bool isChecked(std::string_view name) const override
    {
        const auto it = checks.find(name);
        return it != checks.end() ? it->second : FakeFields::isChecked(name);
    }
    int currentIndex(std::string_view name) const override
    {
        return name == "cbCutType" ? cutType : FakeFields::currentIndex(name);
    }
    // Checks one of the five view buttons, clearing the others.
    void selectView(const std::string& button)
    {
        for (const char* b : {"rbTopView", "rbFrontView", "rbRootView", "rbTipView", "rbRootTipView"})
            checks[b] = button == b;
    }

    std::map<std::string, bool, std::less<>> checks{{"cbShowWire", true},   {"rbTopView", true},
                                                    {"rbFrontView", false}, {"rbRootView", false},
                                                    {"rbTipView", false},   {"rbRootTipView", false}};
    int cutType = 0;
};

using Points = std::vector<std::pair<double, double>>;

inline Points pointsOf(const Curve* curve)
{
    Points out;
    if (!curve)
        return out;
    const std::vector<double> x = curve->xData(), y = curve->yData();
    for (std::size_t i = 0; i < x.size(); ++i)
        out.emplace_back(x[i], y[i]);
    return out;
}

template <class Item>
std::vector<Item*> itemsOn(PlotWidget& plot)
{
    std::vector<Item*> out;
    for (int i = 0; i < plot.itemCount(); ++i)
        if (auto* item = qobject_cast<Item*>(plot.item(i)))
            out.push_back(item);
    return out;
}

// What each item of the plot shows, in the order drawn: a text's text,
// colour, anchor and place, an arrow's curve.
inline std::vector<std::string> itemsShown(PlotWidget& plot)
{
    std::vector<std::string> out;
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (auto* t = qobject_cast<TextItem*>(plot.item(i))) {
            out.push_back(QStringLiteral("text %1 %2 (%3 %4) at (%5 %6)")
                              .arg(t->text(), t->colour().name())
                              .arg(t->anchor().x())
                              .arg(t->anchor().y())
                              .arg(t->pos().x(), 0, 'g', 17)
                              .arg(t->pos().y(), 0, 'g', 17)
                              .toStdString());
        } else if (auto* a = qobject_cast<CurveArrow*>(plot.item(i))) {
            out.push_back("arrow on " + a->curve()->name().toStdString() + " "
                          + std::to_string(reinterpret_cast<std::uintptr_t>(a->curve())));
        } else {
            out.push_back(plot.item(i)->metaObject()->className());
        }
    }
    return out;
}

class ViewsTest : public ::testing::Test {
protected:
    ViewsTest()
    {
        makeWindowPlots(p, parent);
        p.gbViewType = new QWidget(&parent);
        p.gbCutSpar = new QWidget(&parent);
        for (PlotWidget* plot :
             {static_cast<PlotWidget*>(p.plotBlocSideViewRoot), static_cast<PlotWidget*>(p.plotBlocSideViewTip),
              static_cast<PlotWidget*>(p.plotCutView)})
            sizeDataArea(*plot, 600, 400);
        initPlotItems(p);
    }

    QApplication& app = plotApp();
    QWidget parent;
    PlotsWindow p;
    ViewForm form;
    WingData d;
};

} // namespace plumex::test
