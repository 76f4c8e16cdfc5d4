/*
 * Turns received chunks, split at any point, into whole lines. feed() keeps the unfinished line
 * and the drop state between calls, so one line may span several chunks.
 */
#include "machine/line_cutter.hpp"

namespace plumex {

namespace {

bool isLineWhitespace(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x1F);
}

} // namespace

std::string_view trimLineWhitespace(std::string_view text)
{
    while (!text.empty() && isLineWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isLineWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

LineCutter::Result LineCutter::feed(std::string_view chunk)
{
    Result result;
    for (const char c : chunk) {
        if (c == '\n') {
            if (!dropping_)
                result.lines.emplace_back(trimLineWhitespace(partial_));
            partial_.clear();
            dropping_ = false;
            continue;
        }
        // The cast matters because a plain char may be signed, and 0x80 would then compare as
        // negative.
        if (static_cast<unsigned char>(c) >= 0x80) {
            result.junk = true;
            dropping_ = true;
            partial_.clear();
            continue;
        }
        if (dropping_)
            continue;
        // A line of exactly 4096 bytes still passes; one more byte before the line feed drops it.
        if (partial_.size() >= kMaxLine) {
            result.overlong = true;
            dropping_ = true;
            partial_.clear();
            continue;
        }
        partial_.push_back(c);
    }
    return result;
}

} // namespace plumex
