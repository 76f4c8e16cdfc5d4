/*
 * Holds a settings file in memory as sections of key and value entries, in Windows-1252 bytes, and
 * converts to UTF-8 at the edges. Reading goes through parse, whose Parser sorts the lines into
 * sections_ and defaults_ and stores values unexpanded; get then finds a key, falls back to
 * defaults_ and resolves "%(name)s" references each time it is called. Writing needs addSection
 * before set, after which serialize builds the text and write stores it. Keys are lowered both
 * when stored and when looked up, while section names are compared exactly.
 */
#include "files/settings_file.hpp"

#include "files/atomic_write.hpp"
#include "files/codepage.hpp"
#include "shaping/line_breaks.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace plumex {

namespace {

// get starts at depth 1, so ten nested levels pass and the eleventh throws. Without the limit a
// value that refers to itself, such as a = %(a)s, would recurse without end.
constexpr int kMaxExpansionDepth = 10;

bool isSpace(char c) { return isCp1252Space(static_cast<unsigned char>(c)); }

std::string_view stripped(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view rstripped(std::string_view s)
{
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Lines ended by CR LF, LF or CR.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // Skipping the LF makes CR LF one line end, so "a", CR LF, "b" gives two lines without
            // an empty one between them.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::size_t indentOf(std::string_view line)
{
    std::size_t n = 0;
    while (n < line.size() && isSpace(line[n]))
        ++n;
    return n;
}

// "%(name)s" at the start of `s`: the length of the reference, 0 if none.
std::size_t referenceLength(std::string_view s, std::string_view* name)
{
    if (s.size() < 4 || s[0] != '%' || s[1] != '(')
        return 0;
    // For "%(ab)s" the bracket is at 4, the name is the two bytes from 2 and the length is 6. An
    // empty name, as in "%()s", is no reference.
    const std::size_t close = s.find(')', 2);
    if (close == std::string_view::npos || close == 2 || close + 1 >= s.size() || s[close + 1] != 's')
        return 0;
    if (name)
        *name = s.substr(2, close - 2);
    return close + 2;
}

// The code page's no-break space (0xA0) as a decoded text holds it.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// In UTF-8 the byte 0xA0 can be the second half of a letter, as in "à" (C3 A0), so a bytewise test
// must stop at 0x80 and the no-break space is matched as a pair.
bool isAsciiSpace(char c) { return static_cast<unsigned char>(c) < 0x80 && isSpace(c); }

// A decoded value without the code page's white space at either end.
std::string_view trimmedValue(std::string_view s)
{
    for (;;) {
        if (!s.empty() && isAsciiSpace(s.front()))
            s.remove_prefix(1);
        else if (s.starts_with(kNoBreakSpace))
            s.remove_prefix(kNoBreakSpace.size());
        else if (!s.empty() && isAsciiSpace(s.back()))
            s.remove_suffix(1);
        else if (s.ends_with(kNoBreakSpace))
            s.remove_suffix(kNoBreakSpace.size());
        else
            return s;
    }
}

std::string utf8(std::string_view cp1252)
{
    // Stored texts only ever come from decoded files or encoded UTF-8.
    return cp1252ToUtf8Lossy(cp1252);
}

std::string encoded(std::string_view text, const char* what)
{
    auto bytes = utf8ToCp1252(text);
    if (!bytes)
        throw SettingsError(std::string(what) + " holds a character the file's code page cannot hold");
    return *bytes;
}

} // namespace

// Infinity and NaN are recognised here in upper or lower case, with an optional sign that counts
// for infinity alone: "-Inf" gives minus infinity, "-nan" plain NaN.
std::optional<double> parseSettingsNumber(std::string_view text)
{
    const std::string_view t = trimmedValue(text);
    std::string_view body = t;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    const std::string word = cp1252Lower(body);
    if (word == "inf" || word == "infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (word == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    // Gets t and not body, so the sign is still there.
    return parseDouble(t);
}

void SettingsFile::read(const std::filesystem::path& path)
{
    // With an error code the test returns false instead of throwing, so a missing path or a folder
    // leaves the object as it was.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return;
    parse(bytes);
}

// Reads a file's lines into a SettingsFile, one test after the other:
// comment, blank, continuation, header, key line, bad line. Values are
// gathered line by line and joined when the whole file has been read.
class SettingsFile::Parser {
public:
    explicit Parser(SettingsFile& file) : file_(file) {}

    // The order of the tests decides how a line is taken. Comments go first, so a "#" line inside
    // a value is dropped without ending it, and the continuation test precedes the header test, so
    // an indented "[x]" below a key at the margin is value text.
    void line(std::size_t number, std::string_view line)
    {
        const std::string_view value = stripped(line);
        if (isComment(value))
            return;
        if (value.empty()) {
            blank();
            return;
        }
        const std::size_t indent = indentOf(line);
        if (open_ != kNone && indent > openIndent_) {
            values_[open_].lines.emplace_back(value);
            return;
        }
        openIndent_ = indent;
        if (header(number, value))
            return;
        if (!current_)
            throw SettingsError(at(number) + "no section header before it");
        keyLine(number, line, value);
    }

    void finish()
    {
        // Bad lines are gathered so that one message names them all; the other errors throw at
        // their line. Values are set only when there are no bad lines.
        if (!badLines_.empty()) {
            std::string message = "the file has lines that are neither headers, keys nor comments:";
            for (const std::string& l : badLines_)
                message += "\n" + l;
            throw SettingsError(message);
        }
        for (Pending& p : values_)
            section(p.section).entries[p.entry].value = joined(p.lines);
    }

private:
    // Sections are named by index (kDefaults: the fallback section) so that
    // growth of the lists never leaves a dangling reference.
    static constexpr std::size_t kDefaults = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // The value under construction for one entry, found by its position because the entries may
    // still grow. The first line is the text behind the delimiter and may be empty.
    struct Pending {
        std::size_t section;
        std::size_t entry;
        std::vector<std::string> lines;
    };

    static std::string at(std::size_t number) { return "line " + std::to_string(number) + ": "; }

    // Tests the start of the whole line only: in "a = 1 ; x" the value is "1 ; x".
    static bool isComment(std::string_view value)
    {
        return !value.empty() && (value.front() == '#' || value.front() == ';');
    }

    Section& section(std::size_t index) { return index == kDefaults ? file_.defaults_ : file_.sections_[index]; }

    // An empty line belongs to the open key's value; elsewhere it is skipped.
    void blank()
    {
        if (open_ != kNone)
            values_[open_].lines.emplace_back();
    }

    // "[name]" with anything after it: opens the section. False when the
    // line is no header.
    bool header(std::size_t number, std::string_view value)
    {
        if (value.front() != '[')
            return false;
        const std::size_t close = value.find(']', 1);
        if (close == std::string_view::npos || close == 1)
            return false;
        const std::string name(value.substr(1, close - 1));
        // Closes the open key, so that indented lines below the header do not run into a value of
        // the previous section.
        open_ = kNone;
        // [DEFAULT] returns before the duplicate test, so it may appear again and adds to the same
        // fallback entries.
        if (name == "DEFAULT") {
            current_ = kDefaults;
            return true;
        }
        if (file_.findSection(name))
            throw SettingsError(at(number) + "section [" + utf8(name) + "] appears twice");
        file_.sections_.push_back({name, {}});
        current_ = file_.sections_.size() - 1;
        return true;
    }

    // "key = value" or "key: value"; any other line is a bad line.
    void keyLine(std::size_t number, std::string_view line, std::string_view value)
    {
        Section& s = section(*current_);
        // The first of the two signs splits the line: "a: b=c" gives key "a" and value "b=c".
        const std::size_t delimiter = value.find_first_of("=:");
        if (delimiter == std::string_view::npos || delimiter == 0) {
            badLines_.push_back(at(number) + utf8(line));
            // An indented line below a bad line must not join the value of an earlier key.
            open_ = kNone;
            return;
        }
        const std::string key = cp1252Lower(rstripped(value.substr(0, delimiter)));
        // Looks in this section only, so a key may repeat one of [DEFAULT] and then takes
        // precedence over it.
        if (file_.lookup(s, key))
            throw SettingsError(at(number) + "key " + utf8(key) + " appears twice in [" + utf8(s.name) + "]");
        s.entries.push_back({key, {}});
        values_.push_back({*current_, s.entries.size() - 1, {std::string(stripped(value.substr(delimiter + 1)))}});
        open_ = values_.size() - 1;
    }

    // The lines joined by line breaks, without white space at the end.
    static std::string joined(const std::vector<std::string>& lines)
    {
        // The lines "a", "", "b", "" give "a", two line breaks and "b"; the break at the end goes
        // with rstripped. Leading breaks stay, as when the text starts on the line below its key.
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i)
                text += '\n';
            text += lines[i];
        }
        text.resize(rstripped(text).size());
        return text;
    }

    SettingsFile& file_;
    std::vector<Pending> values_;
    std::optional<std::size_t> current_;
    std::size_t open_ = kNone; // index into values_ of the open key
    std::size_t openIndent_ = 0;
    std::vector<std::string> badLines_;
};

void SettingsFile::parse(std::string_view bytes)
{
    // Checked before anything is cleared, so such a file leaves the earlier content. An error
    // further down leaves the sections read so far, with their values still empty.
    if (!cp1252ToUtf8(bytes))
        throw SettingsError("the file holds a byte that its code page does not define");
    sections_.clear();
    defaults_.entries.clear();
    Parser parser(*this);
    const auto lines = splitLines(bytes);
    for (std::size_t number = 1; number <= lines.size(); ++number)
        parser.line(number, lines[number - 1]);
    parser.finish();
}

const SettingsFile::Section* SettingsFile::findSection(std::string_view name) const
{
    for (const Section& s : sections_)
        if (s.name == name)
            return &s;
    return nullptr;
}

SettingsFile::Section* SettingsFile::findSection(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// Expects a key already in lower case and does not fall back to defaults_; that step is the
// caller's.
const SettingsFile::Entry* SettingsFile::lookup(const Section& section, std::string_view key) const
{
    for (const Entry& e : section.entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

// False for a name the code page cannot hold, and for "DEFAULT", which is kept outside sections_.
bool SettingsFile::hasSection(std::string_view section) const
{
    const auto name = utf8ToCp1252(section);
    return name && findSection(*name);
}

// Appends the resolved text to out. key is the one first asked for and serves the messages only.
// section also stays the same in nested calls, so a value from defaults_ can refer to a key of the
// section being read.
void SettingsFile::expand(const Section& section, std::string_view key, std::string_view rest, int depth,
                          std::string& out) const
{
    if (depth > kMaxExpansionDepth)
        throw SettingsError("too many nested references in " + utf8(key));
    while (!rest.empty()) {
        const std::size_t p = rest.find('%');
        if (p == std::string_view::npos) {
            out += rest;
            return;
        }
        out += rest.substr(0, p);
        rest.remove_prefix(p);
        // Tested before references, so "%%(a)s" yields the literal text "%(a)s".
        if (rest.size() >= 2 && rest[1] == '%') {
            out += '%';
            rest.remove_prefix(2);
            continue;
        }
        std::string_view name;
        const std::size_t len = referenceLength(rest, &name);
        if (len == 0)
            throw SettingsError("bad \"%\" in the value of " + utf8(key));
        rest.remove_prefix(len);
        const std::string wanted = cp1252Lower(name);
        const Entry* target = lookup(section, wanted);
        if (!target)
            target = lookup(defaults_, wanted);
        if (!target)
            throw SettingsError("the value of " + utf8(key) + " refers to a missing key " + utf8(wanted));
        // Text without "%" is appended directly and uses up no level of depth.
        if (target->value.find('%') != std::string::npos)
            expand(section, key, target->value, depth + 1, out);
        else
            out += target->value;
    }
}

std::string SettingsFile::get(std::string_view section, std::string_view key) const
{
    const auto sectionName = utf8ToCp1252(section);
    const auto keyName = utf8ToCp1252(key);
    const Section* s = sectionName ? findSection(*sectionName) : nullptr;
    // A missing section throws even when defaults_ holds the key.
    if (!s)
        throw SettingsError("no section [" + std::string(section) + "]");
    if (!keyName)
        throw SettingsError("no key " + std::string(key) + " in [" + std::string(section) + "]");
    const std::string wanted = cp1252Lower(*keyName);
    const Entry* e = lookup(*s, wanted);
    if (!e)
        e = lookup(defaults_, wanted);
    if (!e)
        throw SettingsError("no key " + std::string(key) + " in [" + std::string(section) + "]");
    std::string out;
    expand(*s, wanted, e->value, 1, out);
    return utf8(out);
}

int SettingsFile::getInteger(std::string_view section, std::string_view key) const
{
    const std::string text = get(section, key);
    if (const auto v = parseInt(trimmedValue(text)))
        return *v;
    throw SettingsError("the value of " + std::string(key) + " is no whole number");
}

// May return infinity or NaN; a caller that needs a finite value has to test for it.
double SettingsFile::getNumber(std::string_view section, std::string_view key) const
{
    if (const auto v = parseSettingsNumber(get(section, key)))
        return *v;
    throw SettingsError("the value of " + std::string(key) + " is no number");
}

void SettingsFile::addSection(std::string_view name)
{
    std::string bytes = encoded(name, "a section name");
    // "DEFAULT" is refused because the parser reads that header as the fallback entries, not as a
    // section.
    if (bytes == "DEFAULT" || findSection(bytes))
        throw SettingsError("the file already has a section [" + std::string(name) + "]");
    sections_.push_back({std::move(bytes), {}});
}

void SettingsFile::set(std::string_view section, std::string_view key, std::string_view text)
{
    const auto sectionName = utf8ToCp1252(section);
    Section* s = sectionName ? findSection(*sectionName) : nullptr;
    if (!s)
        throw SettingsError("no section [" + std::string(section) + "]");

    // Every "%" must be part of "%%" or of a "%(name)s" reference.
    for (std::size_t i = 0; i < text.size();) {
        // "50%%" passes and "50%" throws. Whether a referenced key exists is not tested here but
        // when get expands the value.
        if (text[i] != '%') {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            i += 2;
        } else if (const std::size_t len = referenceLength(text.substr(i), nullptr)) {
            i += len;
        } else {
            throw SettingsError("the text of " + std::string(key) + " holds a single \"%\"");
        }
    }

    // One line break form inside values.
    const std::string value = unifyLineBreaks(text);
    const std::string lowerKey = cp1252Lower(encoded(key, "a key"));
    // Both conversions come before the entries are touched, so a text that cannot be encoded
    // leaves the old value.
    std::string bytes = encoded(value, "the text");
    for (Entry& e : s->entries) {
        if (e.key == lowerKey) {
            e.value = std::move(bytes);
            return;
        }
    }
    s->entries.push_back({lowerKey, std::move(bytes)});
}

std::string SettingsFile::serialize() const
{
    // Goes through sections_ only; entries of defaults_ are not written.
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += " = ";
            for (char c : e.value) {
                // The tab indents the next line deeper than its key, which starts at the margin,
                // so the parser takes it as a continuation.
                if (c == '\n')
                    out += "\r\n\t";
                else
                    out += c;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

void SettingsFile::write(const std::filesystem::path& path) const
{
    if (!writeFileAtomically(path, serialize()))
        throw SettingsError("cannot write " + path.string());
}

} // namespace plumex
