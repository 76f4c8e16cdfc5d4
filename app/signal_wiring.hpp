// Which signal of which form widget runs which handler of the main window.
// The table is the wiring itself: createAllQtSignals makes one connection per
// sender of each row, in the table's order.
#pragma once

#include <string_view>
#include <vector>

namespace plumex {

class MainWindow;

// The signal a row connects. Each stands for the one signal of the widget's
// kind that the row means: the numeric valueChanged of a spin box, the
// numeric currentIndexChanged of a combo box, the text signal of a line edit
// or of a spin box, the user-only clicked of a button.
enum class Signal { clicked, toggled, stateChanged, valueChanged, currentIndexChanged, textChanged, editingFinished };

struct Wiring {
    std::vector<std::string_view> senders;
    Signal signal;
    std::string_view handler;
    void (MainWindow::*run)();
    // Material, cut speed, machine and G-code fields reach fnBloc forwarded;
    // a forwarded connection behaves as a direct one.
    bool forwarded = false;
};

const std::vector<Wiring>& signalWiring();

} // namespace plumex
