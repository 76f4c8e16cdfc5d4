/*
 * Turns button clicks and wheel steps into changes of the 3D axes' angles and bounds, then
 * redraws. The constructor builds the form, puts the canvas in it and connects the buttons;
 * fillAndDraw loads a scene and records its bounds. From then on zooming and moving alter the
 * bounds held by the axes, turning alters the stored angles, and the presets set both. These paths
 * all end in setValuesAndRedraw, which keeps the angle fields in step with the picture.
 */
#include "plots/dialog_3d_view.hpp"

#include "plots/scene_3d.hpp"
#include "ui_dialog_3d_view.h"

#include <algorithm>
#include <array>

namespace plumex {

Dialog3DView::Dialog3DView(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_dialog3DView>())
{
    // Creates the widgets, so it must run first: setupPlot needs mplwindow and mplvl, and the
    // table below copies the button pointers.
    ui->setupUi(this);
    setupPlot();
    Ui_dialog3DView& f = *ui;
    const std::array<std::pair<QPushButton*, void (Dialog3DView::*)()>, 17> buttons{{
        {f.pbZoomPlus, &Dialog3DView::fnZoomPlus},
        {f.pbZoomMinus, &Dialog3DView::fnZoomMinus},
        {f.pbRUp, &Dialog3DView::fnRUp},
        {f.pbRDown, &Dialog3DView::fnRDown},
        {f.pbRLeft, &Dialog3DView::fnRLeft},
        {f.pbRRight, &Dialog3DView::fnRRight},
        {f.pbUp, &Dialog3DView::fnUp},
        {f.pbDown, &Dialog3DView::fnDown},
        {f.pbLeft, &Dialog3DView::fnLeft},
        {f.pbRight, &Dialog3DView::fnRight},
        {f.pbFront, &Dialog3DView::fnFront},
        {f.pbBack, &Dialog3DView::fnBack},
        {f.pbHome, &Dialog3DView::fnHome},
        {f.pbTopView, &Dialog3DView::fnTopView},
        {f.pbFrontView, &Dialog3DView::fnFrontView},
        {f.pbLeftView, &Dialog3DView::fnLeftView},
        {f.pbRightView, &Dialog3DView::fnRightView},
    }};
    for (const auto& [button, operation] : buttons)
        connect(button, &QPushButton::clicked, this, operation);
    elev = 40;
    azim = 50;
}

// Defined here because the header only forward-declares Ui_dialog3DView, and the unique_ptr needs
// the complete type to delete it.
Dialog3DView::~Dialog3DView() = default;

void Dialog3DView::setupPlot()
{
    // The parent widget owns the canvas, so the raw pointer needs no delete; axes3d points into
    // the canvas and lives no longer than it.
    canvas = new Canvas3D(ui->mplwindow);
    axes3d = &canvas->axes();
    connect(canvas, &Canvas3D::wheelTurned, this, &Dialog3DView::mousewheel_zoom);
    ui->mplvl->addWidget(canvas);
}

void Dialog3DView::fillAndDraw(const CoreWindow& w)
{
    const SceneFrame frame = fillScene3D(*axes3d, w);
    setSceneView(*axes3d, frame, elev, azim);
    // Read after setSceneView, so the home bounds are the ones this scene is first shown with. The
    // angles are kept from the previous scene.
    std::tie(xbound0, xbound1) = axes3d->bounds(Axes3D::X);
    std::tie(ybound0, ybound1) = axes3d->bounds(Axes3D::Y);
    std::tie(zbound0, zbound1) = axes3d->bounds(Axes3D::Z);
    setValuesAndRedraw();
}

void Dialog3DView::mousewheel_zoom(WheelDirection direction)
{
    if (direction == WheelDirection::Up)
        fnZoomPlus();
    else
        fnZoomMinus();
    setValuesAndRedraw();
}

// A range of 0 to 100 becomes -10 to 110 with step 1 and 10 to 90 with step -1. The two do not
// cancel out: out and then in leaves 1.2 * 0.8, or 96 percent, of the width.
void Dialog3DView::zoom(int step)
{
    std::array<std::pair<double, double>, 3> b;
    std::array<double, 3> d;
    for (int i = 0; i < 3; ++i) {
        b[i] = axes3d->bounds(static_cast<Axes3D::Axis>(i));
        d[i] = 0.1 * (b[i].second - b[i].first);
    }
    for (int i = 0; i < 3; ++i)
        axes3d->setBounds(static_cast<Axes3D::Axis>(i), b[i].first - step * d[i], b[i].second + step * d[i]);
    setValuesAndRedraw();
}

void Dialog3DView::fnZoomPlus() { zoom(-1); }

void Dialog3DView::fnZoomMinus() { zoom(1); }

void Dialog3DView::rotateTo(int elevation, int azimuth)
{
    elev = elevation;
    azim = azimuth;
    axes3d->setView(elev, azim);
    setValuesAndRedraw();
}

// Up lowers the elevation and stops at 0, so 5 goes to 0 and not to -5.
void Dialog3DView::fnRUp() { rotateTo(std::max(0, elev - 10), azim); }

void Dialog3DView::fnRDown() { rotateTo(std::min(elev + 10, 90), azim); }

void Dialog3DView::fnRLeft() { rotateTo(elev, std::min(azim + 10, 90)); }

void Dialog3DView::fnRRight() { rotateTo(elev, std::max(azim - 10, -90)); }

// As lower - upper is negative, a positive k lowers the bounds: 0 to 100 with k = 10 becomes -10
// to 90, and the scene appears to move toward the upper end. k must not be 0.
void Dialog3DView::translate(Axes3D::Axis axis, double k)
{
    const auto [lower, upper] = axes3d->bounds(axis);
    const double s = (lower - upper) / k;
    axes3d->setBounds(axis, lower + s, upper + s);
    setValuesAndRedraw();
}

void Dialog3DView::fnUp() { translate(Axes3D::Z, 10); }

void Dialog3DView::fnDown() { translate(Axes3D::Z, -10); }

void Dialog3DView::fnLeft() { translate(Axes3D::Y, -10); }

void Dialog3DView::fnRight() { translate(Axes3D::Y, 10); }

void Dialog3DView::fnFront() { translate(Axes3D::X, 10); }

void Dialog3DView::fnBack() { translate(Axes3D::X, -10); }

// Restores the home bounds too, so a preset also undoes earlier zooms and moves. Before the first
// fillAndDraw these are the 0 to 1 defaults.
void Dialog3DView::preset(int elevation, int azimuth)
{
    elev = elevation;
    azim = azimuth;
    axes3d->setView(elev, azim);
    axes3d->setBounds(Axes3D::X, xbound0, xbound1);
    axes3d->setBounds(Axes3D::Y, ybound0, ybound1);
    axes3d->setBounds(Axes3D::Z, zbound0, zbound1);
    setValuesAndRedraw();
}

void Dialog3DView::fnHome() { preset(40, 50); }

void Dialog3DView::fnTopView() { preset(90, 0); }

void Dialog3DView::fnFrontView() { preset(0, 0); }

void Dialog3DView::fnRightView() { preset(0, 90); }

void Dialog3DView::fnLeftView() { preset(0, -90); }

void Dialog3DView::setValuesAndRedraw()
{
    ui->sbAzim->setValue(azim);
    ui->sbElev->setValue(elev);
    canvas->drawNow();
}

} // namespace plumex
