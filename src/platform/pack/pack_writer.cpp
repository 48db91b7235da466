/*
 * Collects named entries in memory and turns them into one zip archive, returned as bytes. Entries
 * go through add, which refuses bad or repeated names, and setManifest checks the manifest before
 * storing it the same way. finish then requires a manifest, parses it again, lets libzip write the
 * entries into a memory buffer, reads that buffer back and stamps fixed times over it. The name
 * check is shared with the pack reader, so both sides accept the same paths.
 */
#include "platform/pack/pack_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <fmt/format.h>

#include "platform/pack/manifest.h"
#include "platform/pack/zip_directory.h"
#include "platform/pack/zip_handle.h"

namespace pelverine::pack {
namespace {

// Already compressed formats gain nothing from deflate and would only cost
// time when the game reads them.
constexpr std::array<std::string_view, 5> kStoredExtensions{".webp", ".ogg", ".png", ".jpg",
                                                            ".jpeg"};
constexpr std::uint32_t kDeflateLevel = 9;
// 1 January 2020, 00:00:00, in the zip format's DOS time and date. libzip
// converts times through the local time zone, so the fields are stamped after
// writing to keep archives identical on every machine.
constexpr std::uint16_t kDosTime = 0;
// The year since 1980 sits above bit 9, the month above bit 5 and the day below: 40 * 512 + 32 + 1
// = 20513.
constexpr std::uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

// The comparison is case-sensitive, so "a.PNG" is deflated; it still reads back the same, only
// without the saving.
bool isStored(std::string_view name) {
  return std::any_of(kStoredExtensions.begin(), kStoredExtensions.end(),
                     [name](std::string_view ext) { return name.ends_with(ext); });
}

PackError zipError(std::string_view what, zip_error_t* error) {
  return PackError{fmt::format("pack writer: {}: {}", what, zip_error_strerror(error))};
}

}  // namespace

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
  // end before it.
  if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  // `<=` gives a trailing slash one more round: for "a/" start reaches 2, the segment is empty and
  // the name is refused. For "a/b" start goes 0, 2, 4 and the loop ends.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

Expected<Done> PackWriter::add(std::string_view name, std::vector<std::uint8_t> bytes) {
  if (!isSafeEntryName(name)) {
    return PackError{
        fmt::format("pack writer: entry name \"{}\" is not a safe relative path", name)};
  }
  if (files_.contains(name)) {
    return PackError{fmt::format("pack writer: entry \"{}\" was added twice", name)};
  }
  files_.emplace(std::string(name), std::move(bytes));
  return Done{};
}

Expected<Done> PackWriter::add(std::string_view name, std::string_view text) {
  return add(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

Expected<Done> PackWriter::setManifest(const nlohmann::json& manifest) {
  auto checked = readManifest(manifest, "pack writer");
  if (!checked) return PackError{checked.error()};
  // Storing through add means a second manifest is refused as a duplicate instead of replacing the
  // first.
  return add(kManifestName, manifest.dump(2) + "\n");
}

Expected<std::vector<std::uint8_t>> PackWriter::finish() const {
  const auto manifest = files_.find(kManifestName);
  if (manifest == files_.end()) {
    return PackError{fmt::format("pack writer: no {} was added", kManifestName)};
  }
  const std::string_view manifestText(reinterpret_cast<const char*>(manifest->second.data()),
                                      manifest->second.size());
  // The manifest may have come through plain add, which does not look at its content, so it is
  // checked here whatever its route.
  if (auto checked = parseManifest(manifestText, "pack writer"); !checked) {
    return PackError{checked.error()};
  }

  zip_error_t error;
  zip_error_init(&error);
  detail::ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return zipError("cannot create a buffer", &error);
  // The archive takes a reference; keep ours to read the bytes after closing.
  zip_source_keep(buffer.get());
  detail::ZipArchive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    // At this point two references exist, and the handle gives back only its own.
    zip_source_free(buffer.get());  // drop the reference the failed open did not take
    return zipError("cannot start an archive", &error);
  }

  for (const auto& [name, bytes] : files_) {  // std::map: sorted by name
    // The final 0 leaves the bytes owned by files_. libzip reads them only in zip_close, so they
    // must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (source == nullptr) return zipError(name, zip_get_error(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // Only a successful zip_file_add takes over the source; after a failure it is still ours to
      // free.
      zip_source_free(source);
      return zipError(name, zip_get_error(archive.get()));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    const bool stored = isStored(name);
    if (zip_set_file_compression(archive.get(), at, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : kDeflateLevel) != 0) {
      return zipError(name, zip_get_error(archive.get()));
    }
  }
  // Compression and writing happen in this call. When it fails the archive is not freed, so the
  // handle must keep it; releasing it is right only after success.
  if (zip_close(archive.get()) != 0) return zipError("cannot finish", zip_get_error(archive.get()));
  (void)archive.release();  // zip_close freed it

  std::vector<std::uint8_t> out;
  if (zip_source_open(buffer.get()) != 0) {
    return zipError("cannot read back", zip_source_error(buffer.get()));
  }
  // The size is found by seeking to the end, then the position is put back so that the read starts
  // at the first byte.
  zip_source_seek(buffer.get(), 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer.get());
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  if (size > 0) {
    out.resize(static_cast<std::size_t>(size));
    if (zip_source_read(buffer.get(), out.data(), out.size()) != size) {
      zip_source_close(buffer.get());
      return zipError("cannot read back", zip_source_error(buffer.get()));
    }
  }
  zip_source_close(buffer.get());
  // Runs last because it edits the finished bytes in place.
  if (!detail::stampZipTimes(out, kDosTime, kDosDate)) {
    return PackError{"pack writer: the written archive has no readable directory"};
  }
  return out;
}

}  // namespace pelverine::pack
