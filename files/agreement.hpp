// The agreement notice, shown once per installation: its text and the
// marker file "agreement.txt" in the installation root that records it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace plumex {

inline constexpr std::string_view kAgreementFile = "agreement.txt";
inline constexpr std::string_view kAgreementTitle = "Corvane Plumex - Software agreement";
extern const std::string_view kAgreementText;

// The marker's one line for that local time:
// "Agreement accepted by user on YYYY-MM-DD HH:MM:SS)" and CR LF.
std::string agreementMarker(const std::tm& localTime);

// Whether the installation root holds the marker (of any kind).
bool agreementAccepted(const std::filesystem::path& root);

// Writes the marker for that local time; false when it cannot be written.
bool writeAgreementMarker(const std::filesystem::path& root, const std::tm& localTime);

} // namespace plumex
