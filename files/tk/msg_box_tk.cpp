#include "files/tk/msg_box_tk.hpp"

#include <tcl.h>
#include <tk.h>

#include <climits>
#include <initializer_list>
#include <vector>

namespace plumex::tk {

namespace {

Tcl_Interp* g_interp = nullptr;

Tcl_Obj* textObject(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw MsgBoxError("message box text too long");
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

// Runs one command whose words are separate objects: no word is ever parsed
// as script. Gives the command's result text; throws on a Tcl error.
std::string evalWords(Tcl_Interp* interp, std::initializer_list<std::string_view> words)
{
    std::vector<Tcl_Obj*> objects;
    objects.reserve(words.size());
    try {
        for (std::string_view word : words) {
            objects.push_back(textObject(word));
            Tcl_IncrRefCount(objects.back());
        }
    } catch (...) {
        for (Tcl_Obj* object : objects)
            Tcl_DecrRefCount(object);
        throw;
    }
    const int status = Tcl_EvalObjv(interp, static_cast<int>(objects.size()), objects.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* object : objects)
        Tcl_DecrRefCount(object);
    std::string result = Tcl_GetStringResult(interp);
    if (status != TCL_OK)
        throw MsgBoxError("message box: " + result);
    return result;
}

} // namespace

Tcl_Interp* interpreter() { return g_interp; }

Tcl_Interp* ensureHiddenWindow()
{
    if (g_interp != nullptr)
        return g_interp;
    static const bool located = (Tcl_FindExecutable(nullptr), true);
    (void)located;
    Tcl_Interp* interp = Tcl_CreateInterp();
    if (interp == nullptr)
        throw MsgBoxError("message box: no Tcl interpreter");
    if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
        const std::string why = Tcl_GetStringResult(interp);
        Tcl_DeleteInterp(interp);
        throw MsgBoxError("message box: Tk cannot start: " + why);
    }
    try {
        // Withdrawn before any event is handled, so it never shows.
        evalWords(interp, {"wm", "withdraw", "."});
    } catch (...) {
        Tcl_DeleteInterp(interp);
        throw;
    }
    g_interp = interp;
    return g_interp;
}

std::string showMessageBox(std::string_view title, std::string_view text, const char* icon, const char* buttons)
{
    Tcl_Interp* interp = ensureHiddenWindow();
    std::string answer = evalWords(
        interp, {"tk_messageBox", "-parent", ".", "-title", title, "-message", text, "-icon", icon, "-type", buttons});
    // Tk has destroyed the box, but the requests that take it off the
    // screen wait in its display connection until Tk next handles its
    // events: the box would stay drawn over the window until the next box.
    // Handle them now; update also syncs the display with the X server.
    evalWords(interp, {"update"});
    return answer;
}

MsgBoxAnswer tkMsgBox(std::string_view title, std::string_view text, int style)
{
    ensureHiddenWindow();
    const MsgBoxStyle* row = msgBoxStyle(style);
    if (row == nullptr)
        return {};
    return msgBoxAnswer(*row, showMessageBox(title, text, row->icon, row->buttons));
}

} // namespace plumex::tk

namespace plumex {

void useTkMsgBox() { setDefaultMsgBox(&tk::tkMsgBox); }

} // namespace plumex
