// The one error type of the calculation core.
#pragma once

#include <stdexcept>
#include <string>

namespace plumex {

// Raised by a calculation step that meets input it cannot handle. The three
// guards of the chain (block placement, wire path, spar cut) catch it; the
// message is for the debug trace only.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace plumex
