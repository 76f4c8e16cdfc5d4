#include "files/project_file.hpp"

#include "files/settings_fields.hpp"
#include "shaping/numbers.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace plumex {

namespace {

constexpr std::string_view kProfil = "Profil";

// The three lists of one profile and their keys.
struct ProfileLists {
    std::string_view xKey, yKey, sKey;
    Coords WingData::*x;
    Coords WingData::*y;
    Codes WingData::*s;
};

constexpr std::array<ProfileLists, 2> kProfiles = {{
    {"RootX", "RootY", "RootS", &WingData::oRootX, &WingData::oRootY, &WingData::oRootS},
    {"TipX", "TipY", "TipS", &WingData::oTipX, &WingData::oTipY, &WingData::oTipS},
}};

struct ProfileName {
    std::string_view key;
    std::string WingData::*name;
};

constexpr std::array<ProfileName, 2> kNames = {{
    {"nameRoot", &WingData::nameRoot},
    {"nameTip", &WingData::nameTip},
}};

// The reader takes "Guillotine" before "Cut", although the file has them in
// the other order.
constexpr std::array<std::string_view, 6> kReadingOrder = {"Transform", "Bloc",       "Material",
                                                           "Table",     "Guillotine", "Cut"};

// Point codes are whole numbers; a file may hold them as decimals ("4.0").
Codes codesFrom(const std::vector<double>& values)
{
    Codes codes;
    codes.reserve(values.size());
    for (double v : values) {
        if (!(v == std::floor(v)) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw SettingsError("a point code is no whole number");
        codes.push_back(PointCode::asDecimal(static_cast<int>(v)));
    }
    return codes;
}

// Reads the three lists of one profile, each in its own guard. X and Y are
// taken when they are of one length (otherwise the profile stays as it
// was); the codes, read or kept, only when they fit them, else the codes are
// emptied and the window makes default ones.
void readProfile(const SettingsFile& file, WingData& data, const ProfileLists& p)
{
    Coords x = data.*p.x;
    Coords y = data.*p.y;
    Codes s = data.*p.s;
    guarded([&] { x = stringToListOfFloat(file.get(kProfil, p.xKey)); });
    guarded([&] { y = stringToListOfFloat(file.get(kProfil, p.yKey)); });
    guarded([&] { s = codesFrom(stringToListOfFloat(file.get(kProfil, p.sKey))); });
    if (x.size() != y.size())
        return;
    if (s.size() != x.size())
        s.clear();
    data.*p.x = std::move(x);
    data.*p.y = std::move(y);
    data.*p.s = std::move(s);
}

// Sets skipChanges for its lifetime and puts back what it was.
class HeldChanges {
public:
    explicit HeldChanges(FileState& files) : files_(files), before_(files.skipChanges) { files_.skipChanges = true; }
    ~HeldChanges() { files_.skipChanges = before_; }
    HeldChanges(const HeldChanges&) = delete;
    HeldChanges& operator=(const HeldChanges&) = delete;

private:
    FileState& files_;
    bool before_;
};

template <class Number, class Text>
std::string joinedList(const std::vector<Number>& values, Text text)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += text(values[i]);
    }
    out += ']';
    return out;
}

// Length in bytes of the UTF-8 character that starts with `lead`.
std::size_t charLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string listText(const std::vector<double>& values)
{
    return joinedList(values, [](double v) { return formatShortest(v); });
}

std::string listText(const Codes& values)
{
    return joinedList(
        values, [](PointCode c) { return c.decimal() ? formatShortest(static_cast<double>(c)) : integerText(c); });
}

std::vector<double> stringToListOfFloat(std::string_view text)
{
    // Characters, not bytes: the texts are UTF-8.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += charLength(static_cast<unsigned char>(text[i])))
        starts.push_back(i);
    if (starts.size() <= 2)
        return {};
    std::string_view inner = text.substr(starts[1], starts.back() - starts[1]);

    std::vector<double> values;
    for (;;) {
        const std::size_t comma = inner.find(',');
        const auto v = parseSettingsNumber(inner.substr(0, comma));
        if (!v)
            throw SettingsError("a list element is no number");
        values.push_back(*v);
        if (comma == std::string_view::npos)
            return values;
        inner.remove_prefix(comma + 1);
    }
}

SettingsFile projectSettings(const FilesWindow& w)
{
    const WingData& data = w.core.data;
    SettingsFile file;
    file.addSection(kProfil);
    for (const ProfileLists& p : kProfiles) {
        file.set(kProfil, p.xKey, listText(data.*p.x));
        file.set(kProfil, p.yKey, listText(data.*p.y));
        file.set(kProfil, p.sKey, listText(data.*p.s));
    }
    for (const ProfileName& n : kNames)
        file.set(kProfil, n.key, data.*n.name);
    for (const StoredSection& section : projectFormSections())
        writeSection(file, w.core.form, section);
    return file;
}

void saveProjectToFile(FilesWindow& w, const std::filesystem::path& path) { projectSettings(w).write(path); }

void setProjectFromSettings(FilesWindow& w, const SettingsFile& file)
{
    const HeldChanges held(w.files);
    // Lists and names are plain data; the form sets may recalculate inside,
    // so no reference into the data is kept across them.
    for (const ProfileLists& p : kProfiles)
        readProfile(file, w.core.data, p);
    for (const ProfileName& n : kNames)
        guarded([&] { w.core.data.*n.name = file.get(kProfil, n.key); });
    for (std::string_view name : kReadingOrder)
        readSection(file, w.core.form, storedSection(name));
}

void getProjectFromFile(FilesWindow& w, const std::filesystem::path& path)
{
    SettingsFile file;
    file.read(path);
    setProjectFromSettings(w, file);
}

} // namespace plumex
