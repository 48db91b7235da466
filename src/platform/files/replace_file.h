#pragma once
// The one way the game writes a file: the old content stays until the new
// content is whole on disk, so an interrupted write never costs what was
// there before.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/files/file_system.h"

namespace pelverine::files {

// The temporary file a replacement writes beside its target.
inline constexpr const char* kTemporarySuffix = ".new";

// Replaces the file at `path` with `bytes`. The bytes go to `path` +
// kTemporarySuffix, which is synced and closed and then renamed over `path`;
// last the folder is synced so that the rename itself lasts. Whatever stops
// it on the way (a refusing disk, a kill, a power cut), `path` holds either
// its old content or the new one.
//
// With `keepPreviousAs`, the file that `path` held is kept under that name
// (a hard link made just before the rename), replacing the one kept before;
// failing to keep it does not stop the replacement.
//
// False, with a warning naming the file and the step, when any step fails;
// the temporary file is then removed. A failure up to the rename leaves the
// old content; one in syncing the folder leaves the new content in place,
// but not known to last a power cut.
bool replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 FileSystem& fs = systemFileSystem(),
                 const std::filesystem::path* keepPreviousAs = nullptr);

}  // namespace pelverine::files
