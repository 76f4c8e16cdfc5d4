// The application's one modal message box: a title, a text and a style
// number, answered by the user. The file functions, the main window and the
// profile editor plots all show their messages through it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace plumex {

// The user's answer: nothing (a style outside 0 to 6), a text ("ok", "yes",
// "no") or a truth value.
using MsgBoxAnswer = std::variant<std::monostate, std::string, bool>;

// The message box toolkit could not be started, or the box failed.
class MsgBoxError : public std::runtime_error {
public:
    explicit MsgBoxError(const std::string& what) : std::runtime_error(what) {}
};

// Shows a modal box and waits until the user closes it. Styles:
//   0 information, 1 warning, 2 error   answer "ok"
//   3 question, Yes and No               answer "yes" or "no"
//   4 question, Yes and No               answer true for Yes
//   5 question, OK and Cancel            answer true for OK
//   6 warning, Retry and Cancel          answer true for Retry
// Any other style shows nothing and answers nothing. Texts are UTF-8 and
// are shown as they are; a line break starts a new line.
// GUI thread only. Throws MsgBoxError when the toolkit cannot be started or
// no box has been set up.
MsgBoxAnswer MsgBox(std::string_view title, std::string_view text, int style);

using MsgBoxHandler = std::function<MsgBoxAnswer(std::string_view title, std::string_view text, int style)>;

// What shows the boxes: the program sets the Tk message box
// (files/tk/msg_box_tk.hpp, useTkMsgBox) at start.
void setDefaultMsgBox(MsgBoxHandler handler);

// Tests install a handler that records the calls instead of the default; an
// empty handler restores the default. Gives back the handler it replaces.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

// One row of the style table: the box's icon, its buttons (Tk's -type) and
// the button whose choice answers true for styles 4 to 6.
struct MsgBoxStyle {
    const char* icon;
    const char* buttons;
    const char* trueButton; // null: the button's name is the answer
};

// The row of a style, or null for a style outside 0 to 6.
const MsgBoxStyle* msgBoxStyle(int style);

// The answer of a style to the name of the button the user chose.
MsgBoxAnswer msgBoxAnswer(const MsgBoxStyle& style, std::string_view button);

} // namespace plumex
