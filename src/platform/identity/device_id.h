#pragma once
// The device's own id on a desktop, which has none to give: a random id made
// on the first start of a data folder and kept in a file of its own there,
// so each player profile has one, and a cloud record that travels to another
// machine never carries it.

#include <filesystem>
#include <string>

namespace pelverine::identity {

// The file beside the saves that keeps the id.
inline constexpr const char* kDeviceIdFile = "device.id";
// 128 random bits, written as 32 lower-case hex digits.
inline constexpr std::size_t kDeviceIdBytes = 16;

// Whether `text` has the form of an id this module makes.
bool isDeviceId(const std::string& text);

// The id kept in `folder`, made and kept now when there is none or the file
// does not hold one (a warning names the file). Should the id not be kept,
// it still serves this run. Empty only without a secure random source.
std::string readOrCreateDeviceId(const std::filesystem::path& folder);

// The installation's referral id, kept as the device id is, in a file of
// its own: the invite links carry it, so it is not the id the statistics
// reports name.
inline constexpr const char* kInstallationIdFile = "installation.id";
std::string readOrCreateInstallationId(const std::filesystem::path& folder);

}  // namespace pelverine::identity
