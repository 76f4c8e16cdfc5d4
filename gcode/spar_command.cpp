/*
 * Splits the line into text views, fills in the "=" fields, matches letter and field count against
 * a table, and only then converts numbers, so a bad field discards the whole command.
 */
#include "gcode/spar_command.hpp"

#include "shaping/numbers.hpp"

#include <array>
#include <string>

namespace plumex {

namespace {

struct FormSyntax {
    char letter;
    std::size_t fields;
};

// The field count includes the letter: 5 is the letter and two root/tip pairs.
constexpr std::array<FormSyntax, 5> kForms{{{'L', 5}, {'C', 7}, {'D', 7}, {'R', 9}, {'T', 9}}};

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = line.find(';');
        // Empty fields are kept, so a trailing ";" adds one and makes the count wrong.
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

} // namespace

std::optional<SparCommand> parseSparCommand(std::string_view line)
{
    std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < 3)
        return std::nullopt;
    // Tip fields sit at the even positions; "=" there takes the root value.
    for (std::size_t i = 2; i < fields.size(); i += 2)
        if (fields[i] == "=")
            fields[i] = fields[i - 1];

    std::optional<FormSyntax> syntax;
    for (const FormSyntax& f : kForms)
        if (fields[0].size() == 1 && fields[0][0] == f.letter)
            syntax = f;
    if (!syntax || fields.size() != syntax->fields)
        return std::nullopt;

    SparCommand command;
    command.form = syntax->letter;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<double> v = parseDouble(trimmed(fields[i]));
        if (!v)
            return std::nullopt;
        command.values.push_back(*v);
    }
    return command;
}

} // namespace plumex
