/*
 * Turns event values into text in layers: one value is dispatched on its variant type, a list is
 * mapped value by value, and the callback line joins those texts behind a padded event name. The
 * read-out functions work the other way, cutting a tuple's text into pieces and reordering the
 * first four. Nothing is kept between calls.
 */
#include "machine/event_text.hpp"

#include "shaping/numbers.hpp"

#include <type_traits>

namespace plumex {

namespace {

template <class Items, class Text>
std::string tupleText(const Items& items, Text text)
{
    // No items give "()", and a single item gives "(a)" with no trailing comma.
    std::string out = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += text(items[i]);
    }
    return out + ")";
}

} // namespace

std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += texts[i];
    }
    return out;
}

std::string eventValueText(const EventValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, long long>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>)
                return formatShortest(v);
            else if constexpr (std::is_same_v<T, std::vector<double>>)
                return tupleText(v, [](double d) { return formatShortest(d); });
            else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                return tupleText(v, [](const std::string& s) { return s; });
            else
                return v.text();
        },
        value);
}

std::vector<std::string> eventValueTexts(const EventValues& values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const EventValue& v : values)
        texts.push_back(eventValueText(v));
    return texts;
}

std::string callbackLine(std::string_view event, const EventValues& values)
{
    std::string name(event);
    // A name of 30 characters or more is not cut; it pushes the data part to the right.
    if (name.size() < 30)
        name.append(30 - name.size(), ' ');
    return "MY CALLBACK: event=" + name + " data=" + joinTexts(eventValueTexts(values), ", ");
}

std::vector<std::string> readoutTexts(std::string_view tupleText)
{
    std::string bare;
    for (char c : tupleText)
        if (c != '(' && c != ')')
            bare += c;
    const std::vector<std::string_view> pieces = splitAt(bare, ',');
    return std::vector<std::string>(pieces.begin(), pieces.end());
}

std::vector<std::string> readoutsByLetters(std::vector<std::string> pieces, std::string_view letters)
{
    constexpr std::string_view reportOrder = "XYZA";
    if (pieces.size() < 4 || letters.size() < 4)
        return pieces;
    std::vector<std::string> placed = pieces;
    // One bit per axis already placed. Letters "YXZA" put pieces[1] first and pieces[0] second;
    // pieces after the fourth keep their place from the copy.
    unsigned used = 0;
    for (std::size_t p = 0; p < 4; ++p) {
        const std::size_t axis = reportOrder.find(letters[p]);
        // An unknown or repeated letter gives up the whole reordering: "XXZA" stops at the second
        // letter and returns the report's order.
        if (axis == std::string_view::npos || (used & (1u << axis)))
            return pieces;
        used |= 1u << axis;
        placed[p] = pieces[axis];
    }
    return placed;
}

} // namespace plumex
