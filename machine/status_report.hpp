// The engine's view of the machine, renewed from the controller's status
// reports: "<Idle|MPos:1.000,2.000,3.000,4.000|FS:0,0|WCO:...>".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

// The console line for a report dropped over a malformed field: the field's
// name, then the whole received line after two blanks.
std::string garbageLine(std::string_view field, std::string_view line);

struct StatusState {
    std::optional<std::string> cmode;      // state text of the latest report, sub-state included
    std::vector<double> cmpos{0, 0, 0, 0}; // four machine positions, feed, spindle speed
    std::vector<double> wcoor{0, 0, 0, 0}; // latest work coordinate offset
    std::optional<std::string> lastCmode;
    std::vector<double> lastCmpos{0, 0, 0, 0};
    bool isStandstill = false;
    int standstillCount = 0; // accepted reports equal to the one before

    struct Outcome {
        bool changed = false;               // raise "on_stateupdate" with cmode and cmpos
        std::optional<std::string> garbage; // a console line for a malformed report
    };

    // Takes one report. A report with a malformed MPos, WPos, FS or WCO
    // field, or without its closing ">", is garbage; one without FS or
    // without any position is dropped quietly. The mode of a report that
    // opens and closes properly is kept even when the report is dropped.
    Outcome apply(std::string_view line);
};

} // namespace plumex
