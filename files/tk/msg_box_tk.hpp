// The Tk side of MsgBox: one Tcl interpreter with Tk, whose main window is
// withdrawn as soon as it exists and kept for the rest of the run, and the
// standard Tk message box shown on it.
#pragma once

#include "files/msg_box.hpp"

#include <string>
#include <string_view>

struct Tcl_Interp;

namespace plumex::tk {

// Creates the interpreter and its hidden main window on the first call.
// Throws MsgBoxError when Tcl or Tk cannot be started (no display, say);
// a later call tries again.
Tcl_Interp* ensureHiddenWindow();

// The interpreter, or null while no box has been asked for.
Tcl_Interp* interpreter();

// tk_messageBox with the given icon and buttons on the hidden window; the
// texts reach Tk as arguments of their own, never as script. Gives the
// name of the button chosen once the box is off the X server. Throws
// MsgBoxError when Tk fails.
std::string showMessageBox(std::string_view title, std::string_view text, const char* icon, const char* buttons);

// MsgBox on Tk: the hidden window first (even for a style that shows
// nothing), then the box of the style.
MsgBoxAnswer tkMsgBox(std::string_view title, std::string_view text, int style);

} // namespace plumex::tk

namespace plumex {

// Makes the Tk box the one MsgBox shows.
void useTkMsgBox();

} // namespace plumex
