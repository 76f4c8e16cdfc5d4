// The 3D preview dialog: the scene of the current cut on a 3D canvas, and a
// control column that turns the viewpoint in steps of 10 degrees (within the
// upper quarter sphere on the +x side), moves the shown ranges by a tenth,
// zooms about their centre and brings back the preset views. The wheel
// zooms; drags on the canvas turn, move and zoom it freely.
//
// It keeps only its view angles and the home bounds of the last scene; it
// reads the main window only while the scene is drawn (fillAndDraw).
#pragma once

#include "plots/canvas_3d.hpp"
#include "shaping/wing_data.hpp"

#include <QDialog>

#include <memory>

class Ui_dialog3DView;

namespace plumex {

class Dialog3DView : public QDialog {
    Q_OBJECT

public:
    explicit Dialog3DView(QWidget* parent = nullptr);
    ~Dialog3DView() override;

    // The form's widgets.
    Ui_dialog3DView& form() { return *ui; }

    void setupPlot();
    // Builds the whole scene of `w` and shows it from the stored angles and
    // the full ranges, which become the home bounds.
    void fillAndDraw(const CoreWindow& w);
    void mousewheel_zoom(WheelDirection direction);
    void fnZoomPlus();
    void fnZoomMinus();
    void fnRUp();
    void fnRDown();
    void fnRLeft();
    void fnRRight();
    void fnUp();
    void fnDown();
    void fnLeft();
    void fnRight();
    void fnFront();
    void fnBack();
    void fnHome();
    void fnTopView();
    void fnFrontView();
    void fnRightView();
    void fnLeftView();
    // The angles into the two fields, then the canvas redrawn at once.
    void setValuesAndRedraw();

    std::unique_ptr<Ui_dialog3DView> ui;
    Axes3D* axes3d = nullptr;
    Canvas3D* canvas = nullptr;
    int elev = 40;
    int azim = 50;
    double xbound0 = 0.0, xbound1 = 1.0;
    double ybound0 = 0.0, ybound1 = 1.0;
    double zbound0 = 0.0, zbound1 = 1.0;

private:
    // Zoom: each range grows by `step` tenths at both ends (negative: shrinks).
    void zoom(int step);
    // Moves both bounds of one axis by (lower - upper) / k.
    void translate(Axes3D::Axis axis, double k);
    void rotateTo(int elevation, int azimuth);
    void preset(int elevation, int azimuth);
};

} // namespace plumex
