#include "platform/pack/pack_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <system_error>

#include <fmt/format.h>

#include "platform/pack/pack_writer.h"
#include "platform/pack/zip_directory.h"
#include "platform/pack/zip_handle.h"

namespace pelverine::pack {
namespace {

constexpr std::size_t kReadChunkBytes = std::size_t{64} * 1024;

// A pack file mapped read-only in place of being read whole: the pictures and
// sounds are inflated from it one at a time, and the pages read for them are
// handed back after each read, so a pack costs the process no memory of its
// own between reads (the system's file cache keeps it for the next one).
class MappedFile {
 public:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  ~MappedFile() { munmap(data_, size_); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  std::span<const std::uint8_t> bytes() const {
    return {static_cast<const std::uint8_t*>(data_), size_};
  }
  void dropPages() const { madvise(data_, size_, MADV_DONTNEED); }

 private:
  void* data_;
  std::size_t size_;
};

struct Entry {
  std::string name;
  zip_uint64_t index = 0;
  std::uint64_t size = 0;  // unpacked size the directory declares
};

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): as PackManifest, only on allocation
struct PackReader::State {
  std::string name;
  std::vector<std::uint8_t> bytes;     // an archive given as bytes
  std::unique_ptr<MappedFile> mapped;  // or an archive file, mapped
  std::span<const std::uint8_t> view;  // the archive, wherever it is; libzip reads it in place
  detail::ZipArchive archive;
  std::vector<Entry> entries;      // files only, archive order
  std::vector<std::string> names;  // entries[i].name, for entries()
  PackManifest manifest;

  PackError error(std::string_view problem) const {
    return PackError{fmt::format("{}: {}", name, problem)};
  }
  const Entry* find(std::string_view entry) const {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [entry](const Entry& e) { return e.name == entry; });
    return it == entries.end() ? nullptr : &*it;
  }
};

PackReader::PackReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
PackReader::PackReader(PackReader&&) noexcept = default;
PackReader& PackReader::operator=(PackReader&&) noexcept = default;
PackReader::~PackReader() = default;

Expected<PackReader> PackReader::openBytes(std::vector<std::uint8_t> bytes, std::string displayName,
                                           const PackLimits& limits) {
  auto state = std::make_unique<State>();
  state->name = std::move(displayName);
  state->bytes = std::move(bytes);
  state->view = state->bytes;
  return open(std::move(state), limits);
}

Expected<PackReader> PackReader::open(std::unique_ptr<State> state, const PackLimits& limits) {
  // Our own walk of the directory sees names byte for byte, NUL included.
  const auto raw = detail::readZipDirectory(state->view);
  if (!raw) return state->error("not a zip archive or its directory is damaged");
  if (raw->size() > limits.maxEntries) {
    return state->error(
        fmt::format("{} entries, more than the limit of {}", raw->size(), limits.maxEntries));
  }

  zip_error_t error;
  zip_error_init(&error);
  detail::ZipSource source(
      zip_source_buffer_create(state->view.data(), state->view.size(), 0, &error));
  if (!source) return state->error(zip_error_strerror(&error));
  detail::ZipArchive archive(
      zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    return state->error(fmt::format("not a readable zip archive: {}", zip_error_strerror(&error)));
  }
  (void)source.release();  // the archive owns it now
  state->archive = std::move(archive);

  const zip_int64_t count = zip_get_num_entries(state->archive.get(), 0);
  if (count < 0 || static_cast<std::size_t>(count) != raw->size()) {
    return state->error("the zip directory does not match its entry count");
  }
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const std::string& rawName = (*raw)[i].name;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(state->archive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        rawName != stat.name) {
      return state->error(fmt::format("entry \"{}\" cannot be read", rawName));
    }
    // Directory records ("sprites/") carry no data; their names must be safe too.
    const bool directory = rawName.ends_with('/');
    const std::string_view path =
        directory ? std::string_view(rawName).substr(0, rawName.size() - 1) : rawName;
    if (!isSafeEntryName(path)) {
      return state->error(fmt::format("entry \"{}\" is not a safe relative path", rawName));
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      return state->error(fmt::format("entry \"{}\" is encrypted", rawName));
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
      return state->error(fmt::format("entry \"{}\" uses an unsupported compression", rawName));
    }
    if (stat.size > limits.maxEntryBytes) {
      return state->error(fmt::format("entry \"{}\" unpacks to {} bytes, more than the limit of {}",
                                      rawName, stat.size, limits.maxEntryBytes));
    }
    total += stat.size;
    if (total > limits.maxTotalBytes) {
      return state->error(
          fmt::format("entries unpack to more than the limit of {} bytes", limits.maxTotalBytes));
    }
    if (directory) continue;
    if (state->find(rawName) != nullptr) {
      return state->error(fmt::format("entry \"{}\" appears twice", rawName));
    }
    state->entries.push_back({rawName, i, stat.size});
    state->names.push_back(rawName);
  }

  PackReader reader(std::move(state));
  auto text = reader.readText(kManifestName);
  if (!text) return PackError{text.error()};
  auto manifest = parseManifest(text.value(), reader.state_->name);
  if (!manifest) return PackError{manifest.error()};
  reader.state_->manifest = std::move(manifest).value();
  if (reader.state_->mapped) reader.state_->mapped->dropPages();
  return reader;
}

Expected<PackReader> PackReader::openFile(const std::filesystem::path& path,
                                          const PackLimits& limits) {
  const std::string name = path.string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return PackError{fmt::format("{}: cannot open: {}", name, ec.message())};
  // A zip archive cannot unpack to less than it occupies minus its headers,
  // so a file larger than the total limit is refused before it is read.
  if (size > limits.maxTotalBytes + limits.maxEntries * kReadChunkBytes) {
    return PackError{fmt::format("{}: {} bytes is too large for a pack", name, size)};
  }
  if (size == 0) return openBytes({}, name, limits);  // nothing to map; refused as bytes are
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PackError{fmt::format("{}: cannot open", name)};
  void* data = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (data == MAP_FAILED) return PackError{fmt::format("{}: cannot read", name)};
  auto state = std::make_unique<State>();
  state->name = name;
  state->mapped = std::make_unique<MappedFile>(data, static_cast<std::size_t>(size));
  state->view = state->mapped->bytes();
  return open(std::move(state), limits);
}

const std::string& PackReader::name() const { return state_->name; }
const PackManifest& PackReader::manifest() const { return state_->manifest; }
void PackReader::forgetDocument() { state_->manifest.document = nlohmann::json(); }
const std::vector<std::string>& PackReader::entries() const { return state_->names; }
bool PackReader::contains(std::string_view entry) const { return state_->find(entry) != nullptr; }

Expected<std::vector<std::uint8_t>> PackReader::read(std::string_view entryName) const {
  const Entry* entry = state_->find(entryName);
  if (entry == nullptr) return state_->error(fmt::format("has no entry \"{}\"", entryName));
  detail::ZipFile file(zip_fopen_index(state_->archive.get(), entry->index, 0));
  if (!file) {
    return state_->error(fmt::format("entry \"{}\" cannot be opened: {}", entryName,
                                     zip_strerror(state_->archive.get())));
  }
  // The declared size was checked against the limits on opening; never
  // inflate more than it, whatever the compressed stream says.
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(entry->size));
  std::vector<std::uint8_t> chunk(kReadChunkBytes);
  while (true) {
    const zip_int64_t got = zip_fread(file.get(), chunk.data(), chunk.size());
    if (got < 0) {
      return state_->error(
          fmt::format("entry \"{}\" is damaged: {}", entryName, zip_file_strerror(file.get())));
    }
    if (got == 0) break;
    if (out.size() + static_cast<std::uint64_t>(got) > entry->size) {
      return state_->error(fmt::format("entry \"{}\" unpacks to more than its declared {} bytes",
                                       entryName, entry->size));
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  if (out.size() != entry->size) {
    return state_->error(
        fmt::format("entry \"{}\" is shorter than its declared {} bytes", entryName, entry->size));
  }
  if (state_->mapped) state_->mapped->dropPages();
  return out;
}

Expected<std::string> PackReader::readText(std::string_view entry) const {
  auto bytes = read(entry);
  if (!bytes) return PackError{bytes.error()};
  return std::string(bytes.value().begin(), bytes.value().end());
}

}  // namespace pelverine::pack
