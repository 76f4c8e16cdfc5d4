/*
 * Passes message box requests to a replaceable handler and holds the table that gives a style
 * number its icon, buttons and kind of answer. An installed handler goes before the default one,
 * and both live for the whole program.
 */
#include "files/msg_box.hpp"

#include <array>
#include <utility>

namespace plumex {

namespace {

// The position in the table is the style number, so the order of the rows must stay.
constexpr std::array<MsgBoxStyle, 7> kStyles = {{
    {"info", "ok", nullptr},
    {"warning", "ok", nullptr},
    {"error", "ok", nullptr},
    {"question", "yesno", nullptr},
    {"question", "yesno", "yes"},
    {"question", "okcancel", "ok"},
    {"warning", "retrycancel", "retry"},
}};

MsgBoxHandler& installedHandler()
{
    // Created on first use, so a handler can be set even while other statics are still being
    // initialised.
    static MsgBoxHandler handler;
    return handler;
}

MsgBoxHandler& defaultHandler()
{
    static MsgBoxHandler handler;
    return handler;
}

} // namespace

const MsgBoxStyle* msgBoxStyle(int style)
{
    if (style < 0 || style >= static_cast<int>(kStyles.size()))
        return nullptr;
    return &kStyles[static_cast<std::size_t>(style)];
}

MsgBoxAnswer msgBoxAnswer(const MsgBoxStyle& style, std::string_view button)
{
    if (style.trueButton == nullptr)
        return std::string(button);
    // For style 6, "retry" answers true and "cancel" false.
    return button == style.trueButton;
}

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler) { return std::exchange(installedHandler(), std::move(handler)); }

MsgBoxAnswer MsgBox(std::string_view title, std::string_view text, int style)
{
    if (const MsgBoxHandler& handler = installedHandler())
        return handler(title, text, style);
    if (const MsgBoxHandler& handler = defaultHandler())
        return handler(title, text, style);
    // Reached when both handlers are empty.
    throw MsgBoxError("no message box is set up");
}

void setDefaultMsgBox(MsgBoxHandler handler) { defaultHandler() = std::move(handler); }

} // namespace plumex
