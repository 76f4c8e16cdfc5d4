// One settings file in memory: the INI dialect of the application's project,
// material, machine and application settings files.
//
// Texts at this interface are UTF-8; on disk they are Windows-1252 with CR LF
// line ends. Reading is whole-file parsing then key by key; writing is whole.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& what) : std::runtime_error(what) {}
};

// The number syntax of the settings files: a decimal number in positional or
// exponent notation with an optional sign, or "inf", "infinity", "nan" in any
// letter case with an optional sign; white space of the code page around it
// (the no-break space too) allowed. Nothing for
// any other text ("1,5", "12 mm", "").
std::optional<double> parseSettingsNumber(std::string_view text);

class SettingsFile {
public:
    // Parses the file. A file that cannot be opened leaves the object empty
    // without an error; a parse failure or an undefined byte throws.
    void read(const std::filesystem::path& path);

    // Parses Windows-1252 bytes as a whole file (what read() does after
    // loading the file). Throws SettingsError.
    void parse(std::string_view bytes);

    // The value with its "%" signs expanded. Throws SettingsError when the
    // section or key is missing or the expansion fails.
    std::string get(std::string_view section, std::string_view key) const;
    // Decimal digits with an optional sign, blanks around allowed.
    int getInteger(std::string_view section, std::string_view key) const;
    // A decimal number, or "inf", "infinity", "nan" in any case with a sign.
    double getNumber(std::string_view section, std::string_view key) const;

    bool hasSection(std::string_view section) const;

    // Appends an empty section. Throws when the file already has a section
    // of that name, or for "DEFAULT", which is no ordinary section.
    void addSection(std::string_view name);
    // Stores the text under the lower-cased key. Throws when the section does
    // not exist, when a "%" is neither "%%" nor a "%(name)s" reference, or
    // when the code page cannot hold a character of the text.
    void set(std::string_view section, std::string_view key, std::string_view text);

    // The whole file as written: Windows-1252 bytes.
    std::string serialize() const;

    // Writes the whole file through a temporary file in the same folder that
    // replaces the target only when complete. Throws SettingsError when the
    // file cannot be written; the old file is then unchanged.
    void write(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string key;   // lower case, Windows-1252
        std::string value; // Windows-1252, lines joined by '\n'
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    class Parser;

    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    const Entry* lookup(const Section& section, std::string_view key) const;
    void expand(const Section& section, std::string_view key, std::string_view value, int depth,
                std::string& out) const;

    std::vector<Section> sections_;
    Section defaults_{"DEFAULT", {}};
};

} // namespace plumex
