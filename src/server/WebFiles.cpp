// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/WebFiles.h"

#include <brotli/encode.h>
#include <fmt/format.h>
#include <httplib.h>
#include <sodium.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace bf::server {

namespace fs = std::filesystem;

struct WebFiles::File {
  uintmax_t size = 0;
  fs::file_time_type mtime;
  std::string type, cacheControl, etag;  // the ETag's hash, without quotes or the coding's suffix
  std::string identity, gzip, brotli;    // a compressed form only where it is worth sending
};

namespace {

struct Kind {
  const char* extension;
  const char* type;
  bool compressible;
};
// What the web build is made of, and what a browser may need beside it. Formats that are compressed already
// are sent as they are.
constexpr Kind kKinds[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".json", "application/json", true},
    {".map", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".css", "text/css; charset=utf-8", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", true},
    {".ttf", "font/ttf", true},
    {".otf", "font/otf", true},
    {".wav", "audio/wav", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".jpeg", "image/jpeg", false},
    {".webp", "image/webp", false},
    {".woff2", "font/woff2", false},
    {".ogg", "audio/ogg", false},
};
const Kind kUnknown{"", "application/octet-stream", false};

const Kind& kindOf(const fs::path& p) {
  const std::string ext = p.extension().string();
  for (const Kind& k : kKinds)
    if (ext == k.extension) return k;
  return kUnknown;
}

// A name that carries its content's hash ("bitfall.3f9a02c1.wasm") never changes content, so a browser may
// keep it for a year; any other name (index.html above all) is asked after each time, and costs a 304 when
// it has not changed.
std::string cacheControlFor(const fs::path& p) {
  static const std::regex hashed(R"(.*[.-][0-9a-f]{8,}\.[A-Za-z0-9]+)");
  return std::regex_match(p.filename().string(), hashed) ? "public, max-age=31536000, immutable" : "no-cache";
}

std::string gzipped(const std::string& in) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return "";
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : "";
}

std::string brotlied(const std::string& in) {
  size_t n = BrotliEncoderMaxCompressedSize(in.size());
  std::string out(n, '\0');
  // Quality 9 of 11: within a few per cent of the best, at a fraction of its time for a build's wasm.
  if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                             reinterpret_cast<const uint8_t*>(in.data()), &n,
                             reinterpret_cast<uint8_t*>(out.data())))
    return "";
  out.resize(n);
  return out;
}

// A compressed form is kept only when it saves a tenth or more: otherwise the browser's work is for nothing.
std::string worthIt(std::string compressed, size_t identity) {
  return compressed.size() * 10 <= identity * 9 ? compressed : std::string();
}

std::string contentHash(const std::string& bytes) {
  unsigned char h[16];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                     0);
  char text[sizeof h * 2 + 1];
  sodium_bin2hex(text, sizeof text, h, sizeof h);
  return text;
}

std::shared_ptr<WebFiles::File> load(const fs::path& p, uintmax_t size, fs::file_time_type mtime) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return nullptr;
  auto f = std::make_shared<WebFiles::File>();
  f->size = size;
  f->mtime = mtime;
  f->identity.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  const Kind& kind = kindOf(p);
  f->type = kind.type;
  f->cacheControl = cacheControlFor(p);
  f->etag = contentHash(f->identity);
  if (kind.compressible && f->identity.size() >= 256) {
    f->gzip = worthIt(gzipped(f->identity), f->identity.size());
    f->brotli = worthIt(brotlied(f->identity), f->identity.size());
  }
  return f;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> listItems(const std::string& header) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= header.size()) {
    size_t comma = header.find(',', start);
    if (comma == std::string::npos) comma = header.size();
    if (std::string item = trimmed(header.substr(start, comma - start)); !item.empty()) items.push_back(item);
    start = comma + 1;
  }
  return items;
}

// Whether an Accept-Encoding header takes `coding`: named (or "*") without "q=0".
bool accepts(const std::string& acceptEncoding, const std::string& coding) {
  for (const std::string& item : listItems(acceptEncoding)) {
    const size_t semi = item.find(';');
    std::string name = trimmed(item.substr(0, semi));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name != coding && name != "*") continue;
    if (semi == std::string::npos) return true;
    const std::string param = trimmed(item.substr(semi + 1));
    if (param.rfind("q=", 0) != 0) return true;
    try {
      return std::stod(param.substr(2)) > 0;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

// If-None-Match holds the ETag (weak comparison, as a GET asks) or "*".
bool matches(const std::string& ifNoneMatch, const std::string& etag) {
  for (std::string item : listItems(ifNoneMatch)) {
    if (item.rfind("W/", 0) == 0) item.erase(0, 2);
    if (item == "*" || item == etag) return true;
  }
  return false;
}

std::string megabytes(uintmax_t bytes) {
  return fmt::format("{:.1f} MB", double(bytes) / 1e6);
}

}  // namespace

WebFiles::WebFiles(const fs::path& root) {
  std::error_code ec;
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_))
    throw std::runtime_error("the web build's folder " + root.string() + " is not a folder that can be read");
  // Everything is read and compressed now, so that the first page load is as quick as the next.
  uintmax_t count = 0, bytes = 0;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().front() == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    std::optional<fs::path> found = inside(it->path());
    if (!found || !fs::is_regular_file(*found)) continue;
    if (std::shared_ptr<const File> f = file(*found)) bytes += f->size;
    // A build is a few files of a few megabytes: a folder far larger is not one, and is not read into memory.
    if (++count > kMaxFiles || bytes > kMaxBytes)
      throw std::runtime_error("the web build's folder " + root.string() + " holds more than " +
                               std::to_string(kMaxFiles) + " files or " + megabytes(kMaxBytes) +
                               ": is it the web build (build/web)?");
  }
  if (ec)
    throw std::runtime_error("the web build's folder " + root.string() + " cannot be read: " + ec.message());
}

std::optional<fs::path> WebFiles::inside(const fs::path& wanted) const {
  std::error_code ec;
  fs::path found = fs::canonical(wanted, ec);
  if (ec) return std::nullopt;
  // A symlink may lead anywhere: what it leads to must be in the folder too.
  const std::string prefix = root_.string() + "/";
  if (found != root_ && found.string().rfind(prefix, 0) != 0) return std::nullopt;
  return found;
}

WebFiles::~WebFiles() = default;

std::shared_ptr<const WebFiles::File> WebFiles::file(const fs::path& canonical) const {
  std::error_code ec;
  const uintmax_t size = fs::file_size(canonical, ec);
  if (ec) return nullptr;
  const fs::file_time_type mtime = fs::last_write_time(canonical, ec);
  if (ec) return nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = files_.find(canonical);
    if (it != files_.end() && it->second->size == size && it->second->mtime == mtime) return it->second;
  }
  // Read outside the lock: another request for the same changed file at the same moment reads it too, which
  // costs time but nothing else.
  std::shared_ptr<const File> f = load(canonical, size, mtime);
  if (!f) return nullptr;
  std::lock_guard lock(mutex_);
  files_[canonical] = f;
  return f;
}

void WebFiles::serve(const httplib::Request& req, httplib::Response& res) const {
  const std::string& path = req.path;
  auto notFound = [&] {
    res.status = 404;
    res.set_content(nlohmann::json{{"error", "no file " + path}}.dump(), "application/json");
  };
  if (path.empty() || path.front() != '/') return notFound();
  // Names are taken one by one: "..", "." and hidden names (".git", ".env") are never looked up.
  fs::path wanted = root_;
  for (size_t start = 1; start < path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(start, slash - start);
    if (!name.empty() && (name.front() == '.' || name.find('\0') != std::string::npos)) return notFound();
    if (!name.empty()) wanted /= name;
    start = slash + 1;
  }
  std::optional<fs::path> found = inside(wanted);
  if (!found) return notFound();
  std::error_code ec;
  if (fs::is_directory(*found, ec)) {
    if (path.back() != '/') return notFound();
    found = inside(*found / "index.html");
    if (!found) return notFound();
  } else if (path.back() == '/') {
    return notFound();
  }
  if (!fs::is_regular_file(*found, ec)) return notFound();
  std::shared_ptr<const File> f = file(*found);
  if (!f) return notFound();

  const std::string acceptEncoding = req.get_header_value("Accept-Encoding");
  const std::string* body = &f->identity;
  std::string coding, suffix;
  if (!f->brotli.empty() && accepts(acceptEncoding, "br")) {
    body = &f->brotli, coding = "br", suffix = "-br";
  } else if (!f->gzip.empty() && accepts(acceptEncoding, "gzip")) {
    body = &f->gzip, coding = "gzip", suffix = "-gz";
  }
  // Each coding is a representation of its own, with its own ETag.
  const std::string etag = "\"" + f->etag + suffix + "\"";
  res.set_header("ETag", etag);
  res.set_header("Cache-Control", f->cacheControl);
  res.set_header("X-Content-Type-Options", "nosniff");
  if (!f->gzip.empty() || !f->brotli.empty()) res.set_header("Vary", "Accept-Encoding");
  if (matches(req.get_header_value("If-None-Match"), etag)) {
    res.status = 304;
    return;
  }
  if (!coding.empty()) res.set_header("Content-Encoding", coding);
  // Sent from the kept file rather than copied into the answer. httplib would also compress a text body of
  // its own accord, a second time over ours; it leaves what a content provider sends as it is.
  res.set_content_provider(body->size(), f->type,
                           [f, body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

std::string WebFiles::summary() const {
  std::lock_guard lock(mutex_);
  uintmax_t identity = 0, gzip = 0, brotli = 0;
  for (const auto& [path, f] : files_) {
    identity += f->identity.size();
    gzip += f->gzip.empty() ? f->identity.size() : f->gzip.size();
    brotli += f->brotli.empty() ? f->identity.size() : f->brotli.size();
  }
  return fmt::format("{} files, {}, {} as gzip, {} as brotli", files_.size(), megabytes(identity),
                     megabytes(gzip), megabytes(brotli));
}

}  // namespace bf::server
