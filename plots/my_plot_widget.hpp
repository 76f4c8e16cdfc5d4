// The profile plot widgets that the main window's form places on its pages.
// MyPlotWidget is the editable profile plot, MyPlotWidgetLite the read-only
// one; both carry a coordinate label along their top edge.
#pragma once

#include <QWidget>

class QLabel;

class MyPlotWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyPlotWidget(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }

private:
    QLabel* coordLabel_;
};

class MyPlotWidgetLite : public QWidget
{
    Q_OBJECT

public:
    explicit MyPlotWidgetLite(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }

private:
    QLabel* coordLabel_;
};
