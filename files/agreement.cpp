/*
 * Keeps the notice text and handles the marker that records its acceptance. Writing formats the
 * given time into one line and hands it to the atomic file writer; the later check looks only for
 * the file's presence and does not read that line back.
 */
#include "files/agreement.hpp"

#include "files/atomic_write.hpp"

#include <system_error>

namespace plumex {

// The extern declaration in the header gives this constant external linkage; without it, a const
// at namespace scope would be private to this file.
const std::string_view kAgreementText =
    "Corvane Plumex is free software: you can redistribute it and/or modify it under the terms of the "
    "GNU General Public License as published by the Free Software Foundation, either version 3 of the "
    "License, or (at your option) any later version.\n\n"
    "It is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the "
    "implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public "
    "License for more details.\n\n"
    "Check every program before you cut: a hot wire can burn and a wrong move can damage the machine. "
    "By pressing OK you accept these terms; this notice is not shown again.";

std::string agreementMarker(const std::tm& localTime)
{
    // The stamp takes 19 characters plus the terminator, so 32 is enough. strftime returns the
    // length without the terminator.
    char stamp[32];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &localTime);
    return "Agreement accepted by user on " + std::string(stamp, n) + ")\r\n";
}

bool agreementAccepted(const std::filesystem::path& root)
{
    // With an error code the check does not throw on a file system error; it returns false, as if
    // nothing had been accepted.
    std::error_code ec;
    return std::filesystem::exists(root / kAgreementFile, ec);
}

bool writeAgreementMarker(const std::filesystem::path& root, const std::tm& localTime)
{
    return writeFileAtomically(root / kAgreementFile, agreementMarker(localTime));
}

} // namespace plumex
