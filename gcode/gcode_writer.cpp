#include "gcode/gcode_writer.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace plumex {

namespace {

// The four axis letters, as the user typed them: left horizontal, left
// vertical, right horizontal, right vertical.
using AxisLetters = std::array<char, 4>;

AxisLetters axisLetters(std::string_view text)
{
    constexpr std::string_view kAxes = "XYZABCUVW";
    if (text.size() < 4)
        throw CalcError("G-code: fewer than four axis letters");
    AxisLetters letters{};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = text[i];
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (static_cast<unsigned char>(c) >= 0x80 || kAxes.find(upper) == std::string_view::npos)
            throw CalcError("G-code: not an axis letter");
        for (std::size_t j = 0; j < i; ++j)
            if (std::toupper(static_cast<unsigned char>(letters[j])) == upper)
                throw CalcError("G-code: an axis letter twice");
        letters[i] = c;
    }
    return letters;
}

// A text from a file or a form field, made safe inside a comment: the
// parentheses would close or open the comment, control characters would
// start a new line, and "?", "!", "~" and every byte above 0x7F are acted on
// by the controller as real-time commands (or dropped) wherever they stand.
std::string commentText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7f)
            continue;
        if (c == '(' || c == ')' || c == '?' || c == '!' || c == '~')
            continue;
        out += c;
    }
    return out;
}

// The longest line the controller takes: its receive buffer holds 128
// bytes, the line feed included. A longer line would stop the stream.
constexpr std::size_t kMaxLineLength = 127;

// The end of `text` in at most `room` characters, "..." in front when it
// had to be cut (the end of a path is its file name).
std::string lastPart(const std::string& text, std::size_t room)
{
    constexpr std::string_view kCut = "...";
    if (text.size() <= room)
        return text;
    if (room <= kCut.size())
        return text.substr(text.size() - room);
    return std::string(kCut) + text.substr(text.size() - (room - kCut.size()));
}

// "<head><text>)", the text made safe and cut to keep the line within the
// controller's length.
std::string commentLine(std::string_view head, std::string_view text)
{
    const std::size_t room = kMaxLineLength - head.size() - 1;
    return std::string(head) + lastPart(commentText(text), room) + ")";
}

// "(Profiles : <root>, <tip>)" within the controller's length: a name that
// fits in half the room stays whole and leaves the rest to the other.
std::string profilesLine(std::string_view rootName, std::string_view tipName)
{
    constexpr std::string_view kHead = "(Profiles : ";
    constexpr std::string_view kBetween = ", ";
    const std::string root = commentText(rootName);
    const std::string tip = commentText(tipName);
    const std::size_t room = kMaxLineLength - kHead.size() - kBetween.size() - 1;
    const std::size_t half = room / 2;
    const std::size_t rootRoom = tip.size() >= room - half ? half : room - tip.size();
    const std::size_t tipRoom = room - std::min(root.size(), rootRoom);
    return std::string(kHead) + lastPart(root, rootRoom) + std::string(kBetween) + lastPart(tip, tipRoom) + ")";
}

// A user line is G-code as typed, but one line only.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string whole(double v) { return formatFixed(v, 0); }

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + whole(v); }

// "%Y-%m-%d %H:%M:%S"
std::string dateText(const std::tm& t)
{
    return whole(t.tm_year + 1900) + "-" + twoDigits(t.tm_mon + 1) + "-" + twoDigits(t.tm_mday) + " "
        + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec);
}

// Every position must be a number the machine can reach, and every timed
// move must have a positive, finite feed (entry 0 starts the path: no move).
void checkFinite(const Coords& GX, const Coords& DX, const Coords& GY, const Coords& DY, const Coords& feedRate)
{
    for (const Coords* axis : {&GX, &DX, &GY, &DY})
        for (double v : *axis)
            if (!std::isfinite(v))
                throw CalcError("G-code: an axis position is not finite");
    for (std::size_t i = 1; i < feedRate.size(); ++i)
        if (!std::isfinite(feedRate[i]) || !(feedRate[i] > 0))
            throw CalcError("G-code: a feed is not a positive finite number");
}

// Minutes and seconds of the cut, whole parts, as "M min S s".
std::string durationText(const Coords& feedRate)
{
    double seconds = 0.0;
    for (std::size_t i = 1; i < feedRate.size(); ++i)
        seconds += 60.0 / feedRate[i];
    if (!std::isfinite(seconds))
        throw CalcError("G-code: the cut has no finite duration");
    const double minutes = std::floor(seconds / 60.0);
    return whole(minutes) + " min " + whole(std::floor(seconds - 60.0 * minutes)) + " s";
}

// The longest text of a position or feed: a sign, 309 whole digits, the
// point and four decimals.
constexpr std::size_t kMaxWordChars = 1 + 309 + 1 + 4;

// The number with four decimals at `out`; the end comes back.
char* putNumber(char* out, double v)
{
    if (char* end = writeFixedQuick(out, v, 4))
        return end;
    const std::string text = formatFixed(v, 4); // huge values and exact halves
    return std::copy(text.begin(), text.end(), out);
}

class Program {
public:
    Program(const AxisLetters& letters, std::size_t points) : letters_(letters) { text_.reserve(2048 + points * 72); }

    void line(std::string_view s)
    {
        text_ += s;
        text_ += '\n';
    }

    void blank() { text_ += '\n'; }

    void rapid(double gx, double gy, double dx, double dy) { move("G00 ", {gx, gy, dx, dy}, nullptr); }

    void cut(double gx, double gy, double dx, double dy, double feed) { move("G01 ", {gx, gy, dx, dy}, &feed); }

    void origin() { move("G92 ", {0.0, 0.0, 0.0, 0.0}, nullptr); }

    std::string take() { return std::move(text_); }

private:
    // "<head>" and a word "<letter><value> " for each axis, then for a cut
    // "F<feed> ", and the line's end; made whole before it joins the text.
    void move(std::string_view head, const std::array<double, 4>& axes, const double* feed)
    {
        constexpr std::size_t kRoom = 8 + 5 * (kMaxWordChars + 2) + 1; // heads of four characters
        std::array<char, kRoom> buf;
        char* p = std::copy(head.begin(), head.end(), buf.data());
        for (std::size_t i = 0; i < axes.size(); ++i) {
            *p++ = letters_[i];
            p = putNumber(p, axes[i]);
            *p++ = ' ';
        }
        if (feed) {
            *p++ = 'F';
            p = putNumber(p, *feed);
            *p++ = ' ';
        }
        *p++ = '\n';
        text_.append(buf.data(), p);
    }

    AxisLetters letters_;
    std::string text_;
};

void userLines(Program& p, const std::array<std::string, 4>& lines)
{
    for (const std::string& line : lines) {
        const std::string text = oneLine(line);
        if (!text.empty())
            p.line(text);
    }
}

std::array<std::string, 4> texts(const FormFields& f, const char* const (&names)[4])
{
    std::array<std::string, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = f.text(names[i]);
    return out;
}

} // namespace

std::tm currentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

GcodeSettings readGcodeSettings(const CoreWindow& w)
{
    const FormFields& f = w.form;
    const WingData& d = w.data;
    GcodeSettings s;
    s.axisLetters = f.text("gCodeLetters");
    s.startLines = texts(f, {"gCodeStart1", "gCodeStart2", "gCodeStart3", "gCodeStart4"});
    s.endLines = texts(f, {"gCodeEnd1", "gCodeEnd2", "gCodeEnd3", "gCodeEnd4"});
    s.generator = d.CorvanePlumex;
    s.projectFile = d.lastProjectFileName;
    s.nameRoot = d.nameRoot;
    s.nameTip = d.nameTip;
    s.rootChord = f.value("cRoot");
    s.tipChord = f.value("cTip");
    s.blockLength = f.value("blocLX");
    s.leadingSweep = f.value("fLeading");
    s.rightWing = f.isChecked("rbRightWing");
    s.machineName = f.text("tName");
    s.hotWire = f.text("mHotWire");
    s.foamName = f.text("mName");
    s.cutSpeed = f.value("vCut");
    s.heatPercent = f.value("mHeatSpNorm");
    s.sMin = f.value("tSvalueMin");
    s.sMax = f.value("tSvalueMax");
    s.preHeat = f.value("tPreHeat");
    s.postHeat = f.value("tPostHeat");
    return s;
}

std::string writeGcode(const GcodeSettings& s, const Coords& GX, const Coords& DX, const Coords& GY, const Coords& DY,
                       const Coords& feedRate, bool sparFlag, const LocalClock& clock)
{
    const std::size_t n = GX.size();
    if (DX.size() != n || GY.size() != n || DY.size() != n || feedRate.size() != n)
        throw CalcError("G-code: axis and feed lists of different lengths");
    if (n < 2)
        return {};
    if (n < 6)
        throw CalcError("G-code: a path needs approach, cut and return points");

    const AxisLetters letters = axisLetters(s.axisLetters);
    checkFinite(GX, DX, GY, DY, feedRate);

    const double heat = s.sMin + (s.sMax - s.sMin) * s.heatPercent / 100.0;
    const auto one = [](double v) { return formatFixed(v, 1); };
    const std::string duration = durationText(feedRate);

    Program p(letters, n);
    userLines(p, s.startLines);
    p.line("(Start of program)");
    p.blank();
    p.line("(GCode generated by " + s.generator + ")");
    p.line("(Date : " + dateText(clock()) + ")");
    p.blank();
    p.line(commentLine("(Project : ", s.projectFile));
    p.line(profilesLine(s.nameRoot, s.nameTip));
    p.line("(Chords : " + one(s.rootChord) + " mm, " + one(s.tipChord) + " mm)");
    p.line("(Length : " + one(s.blockLength) + " mm, sweep : " + one(s.leadingSweep) + " mm)");
    p.line(std::string("(Wing : ") + (s.rightWing ? "right" : "left") + ")");
    p.blank();
    p.line(commentLine("(Machine : ", s.machineName));
    p.line(commentLine("(Hot wire: ", s.hotWire));
    p.blank();
    p.line(commentLine("(Foam : ", s.foamName));
    p.line("(Cutting speed = " + one(s.cutSpeed) + " mm/s)");
    p.line("(Cutting heat = " + one(s.heatPercent) + " %)");
    p.line("(Cutting duration = " + duration + ")");
    p.blank();
    p.line("(Set working origin to current position)");
    p.origin();
    p.line("(Set coordinates to absolute and in mm)");
    p.line("G90 G21");
    p.line("(Use inverse time feedrate, so F is in min-1)");
    p.line("G93");
    p.blank();
    p.line("(Set heating power : 0-100% scaled to S range = " + whole(s.sMin) + "-" + whole(s.sMax) + ")");
    p.line("S" + whole(heat)); // to the nearest whole number, ties to even
    p.blank();
    if (sparFlag) {
        p.line("(Go to 5 mm heigth)");
        p.rapid(0.0, 5.0, 0.0, 5.0);
    } else {
        p.line("(Go to entry of block and halt 1 mm before)");
        p.rapid(GX[1], GY[1], DX[1], DY[1]);
        p.rapid(GX[2], GY[2], DX[2], DY[2]);
    }
    p.blank();
    p.line("(Wait user to press the resume key)");
    p.line("M0");
    p.line("(Start heating)");
    p.line("M3");
    p.line("(Pre-heating delay)");
    p.line("G04 P" + one(s.preHeat));
    p.blank();
    p.line("(Cut the foam)");
    for (std::size_t i = 3; i <= n - 3; ++i)
        p.cut(GX[i], GY[i], DX[i], DY[i], feedRate[i]);
    p.blank();
    p.line("(Post-heating delay)");
    p.line("G04 P" + one(s.postHeat));
    p.line("(Stop heating)");
    p.line("M5");
    p.blank();
    if (sparFlag) {
        p.line("(Return 5 mm above foam)");
        p.rapid(0.0, 5.0, 0.0, 5.0);
    } else {
        p.line("(Return to machine origin)");
        p.rapid(GX[n - 2], GY[n - 2], DX[n - 2], DY[n - 2]);
        p.rapid(GX[n - 1], GY[n - 1], DX[n - 1], DY[n - 1]);
    }
    p.blank();
    p.line("(Go back to normal feedrate)");
    p.line("G94");
    p.line("(Restore previous working origin)");
    p.line("G92.1");
    p.line("(Stop motors)");
    p.line("M2");
    p.blank();
    p.line("(End of program)");
    userLines(p, s.endLines);
    return p.take();
}

std::string generateGcode(const CoreWindow& w, const Coords& GX, const Coords& DX, const Coords& GY, const Coords& DY,
                          const Coords& feedRate, bool sparFlag, const LocalClock& clock)
{
    return writeGcode(readGcodeSettings(w), GX, DX, GY, DY, feedRate, sparFlag, clock);
}

} // namespace plumex
