/*
 * Fetches promotion files from an HTTP server or a folder and answers through the same Reply
 * either way. Callers ask present first, because with a server set fetch needs a non-null http_.
 * The pending request or timer is kept in the caller's Exchange, which has to live until the
 * answer arrives.
 */
#include "services/promotion/promo_source.h"

#include <variant>

#include "platform/files/read_file.h"

namespace pelverine::services::promotion {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

PromoSource::PromoSource(http::HttpClient* http, time::Scheduler& scheduler, std::string server,
                         std::filesystem::path folder)
    : http_(http), scheduler_(scheduler), server_(std::move(server)), folder_(std::move(folder)) {}

bool PromoSource::present() const {
  // A set server rules out the folder: with a server but a null http_ this is false even if
  // folder_ is set.
  return (http_ != nullptr && !server_.empty()) || (server_.empty() && !folder_.empty());
}

void PromoSource::fetch(const std::string& base, const std::string& path, const std::string& query,
                        std::int64_t maxBytes, Exchange& exchange, Reply reply) {
  if (usesServer()) {
    http::RequestOptions options;
    options.maxBodyBytes = maxBytes;
    http::Callbacks callbacks;
    callbacks.onComplete = std::move(reply);
    // path brings its own leading slash, so slashes at the end of base are dropped to avoid
    // doubling them.
    std::string url = base;
    while (!url.empty() && url.back() == '/') url.pop_back();
    exchange.request = http_->get(url + path + query, options, std::move(callbacks));
    return;
  }
  // substr drops the leading slash of path, because joining an absolute path would replace
  // folder_; path must therefore not be empty.
  exchange.folderAnswer =
      scheduler_.after(0, [file = folder_ / path.substr(1), maxBytes, reply = std::move(reply)] {
        http::Response response;
        auto read = files::readWholeFile(file, static_cast<std::uintmax_t>(maxBytes));
        if (auto* text = std::get_if<std::string>(&read)) {
          response.status = 200;
          response.body = std::move(*text);
        } else {
          const auto& error = std::get<files::ReadError>(read);
          // A missing file is given a server's 404; any other read failure gets status 0 and a
          // network error.
          response.status = error.missing ? http::kHttpNotFound : 0;
          response.error = error.missing ? http::Error::none : http::Error::network;
          response.message = error.reason;
        }
        reply(response);
      });
}

}  // namespace pelverine::services::promotion
