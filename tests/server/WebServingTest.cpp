// SPDX-License-Identifier: GPL-3.0-or-later
// bitfall-server serving a web build (--web DIR) beside its API, on loopback: the right types, compressed
// forms a browser takes, ETags and 304s, cache lifetimes, HEAD, and nothing from outside the folder (parent
// names, hidden names, symlinks leading out), with a clear 404 for all of those.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "Processes.h"

namespace bf::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;
using bf::test::readAll;

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A small build: text that compresses, a wasm, an image that does not, a hashed name, a folder of its own;
// beside it, outside the served folder, what must never be served.
struct WebBuild {
  bf::test::TempDir dir;
  fs::path web = dir.path() / "web";
  std::string page = "<!doctype html><title>Bitfall</title>" + std::string(3000, ' ') + "<canvas></canvas>";
  std::string script = [] {
    std::string s;
    for (int i = 0; i < 400; ++i) s += "bitfall.frame(" + std::to_string(i) + ");\n";
    return s;
  }();
  std::string wasm = "\0asm" + std::string(4000, '\x01');
  std::string png = "\x89PNG" + std::string(3000, '\x07');
  WebBuild() {
    write(web / "index.html", page);
    write(web / "bitfall.js", script);
    write(web / "bitfall.wasm", wasm);
    write(web / "bitfall.data", std::string(2000, 'd'));
    write(web / "icon.png", png);
    write(web / "bitfall.3f9a02c1d4.js", script);
    write(web / "help" / "index.html", "help");
    write(web / ".env", "SECRET=1");
    write(web / "services.json", R"({"services": null})");  // what the build says for a static server
    write(dir.path() / "private" / "secret.txt", "TOP-SECRET");
    fs::create_symlink("../private/secret.txt", web / "leak.txt");
    fs::create_symlink("../private", web / "private");
    fs::create_symlink("bitfall.js", web / "alias.js");
    fs::create_directories(web / "docs");
    fs::create_symlink("../../private/secret.txt", web / "docs" / "index.html");
  }
};

// A bitfall-server on a free loopback port with no workers, stopped when the test ends.
class Server {
 public:
  Server(const fs::path& dir, std::vector<std::string> extra) : log_((dir / "server.log").string()) {
    const std::string portFile = (dir / "port").string();
    std::vector<std::string> args{BITFALL_SERVER_BINARY,
                                  "--listen",
                                  "127.0.0.1:0",
                                  "--port-file",
                                  portFile,
                                  "--db",
                                  (dir / "store.db").string(),
                                  "--workers",
                                  "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = bf::test::spawnInto(args, log_, log_);
    for (int i = 0; i < 400 && port_ == 0; ++i) {
      std::this_thread::sleep_for(25ms);
      std::ifstream(portFile) >> port_;
    }
    EXPECT_NE(port_, 0) << readAll(log_);
  }
  ~Server() {
    kill(pid_, SIGTERM);
    bf::test::exitCodeOf(pid_);
  }
  // Answers as they came, not decompressed, so that a test sees the coding that was sent.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_decompress(false);
    return c;
  }

 private:
  std::string log_;
  pid_t pid_ = 0;
  int port_ = 0;
};

std::string inflated(const std::string& body, const std::string& coding) {
  httplib::Response r;
  if (coding == "gzip") {
    httplib::detail::gzip_decompressor d;
    d.decompress(body.data(), body.size(), [&](const char* p, size_t n) {
      r.body.append(p, n);
      return true;
    });
  } else if (coding == "br") {
    httplib::detail::brotli_decompressor d;
    d.decompress(body.data(), body.size(), [&](const char* p, size_t n) {
      r.body.append(p, n);
      return true;
    });
  } else {
    return body;
  }
  return r.body;
}

class WebServing : public testing::Test {
 protected:
  WebBuild build;
  Server server{build.dir.path(), {"--web", build.web.string()}};
};

TEST_F(WebServing, FilesComeWithTheirTypes) {
  // path, type, what the body is
  const struct {
    const char* path;
    const char* type;
    std::string body;
  } cases[] = {
      {"/", "text/html; charset=utf-8", build.page},
      {"/index.html", "text/html; charset=utf-8", build.page},
      {"/bitfall.js", "text/javascript; charset=utf-8", build.script},
      {"/bitfall.wasm", "application/wasm", build.wasm},
      {"/bitfall.data", "application/octet-stream", std::string(2000, 'd')},
      {"/icon.png", "image/png", build.png},
      {"/help/", "text/html; charset=utf-8", "help"},
      {"/alias.js", "text/javascript; charset=utf-8", build.script},  // a symlink within the folder
  };
  auto http = server.client();
  for (const auto& c : cases) {
    auto res = http.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
    EXPECT_EQ(res->body, c.body) << c.path;
  }
}

TEST_F(WebServing, NothingOutsideTheFolderNorHiddenNorAListing) {
  const char* paths[] = {
      "/leak.txt",               // a symlink to a file outside
      "/private/secret.txt",     // through a symlink to a folder outside
      "/../private/secret.txt",  // a parent name, as sent
      "/%2e%2e/private/secret.txt",
      "/help/../../private/secret.txt",
      "/docs/",  // its index.html a symlink leading out
      "/.env",   // hidden
      "/help",   // a folder by its name: its page's relative links would point above it
      "/nothing.js",
      "/bitfall.js/",
  };
  auto http = server.client();
  for (const char* path : paths) {
    auto res = http.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("TOP-SECRET"), std::string::npos) << path;
    EXPECT_TRUE(json::parse(res->body).contains("error")) << path << ": " << res->body;
  }
}

TEST_F(WebServing, CompressedAsTheBrowserTakes) {
  // Accept-Encoding, file, the coding expected ("" none)
  const struct {
    const char* accept;
    const char* path;
    const char* coding;
  } cases[] = {
      {"gzip, deflate", "/bitfall.js", "gzip"},  // a browser over plain HTTP
      {"gzip, deflate, br", "/bitfall.wasm", "br"},
      {"br;q=0, gzip", "/index.html", "gzip"},
      {"gzip;q=0", "/bitfall.js", ""},
      {"", "/bitfall.data", ""},
      {"gzip, br", "/icon.png", ""},  // compressed already
      {"*", "/bitfall.js", "br"},
  };
  auto http = server.client();
  for (const auto& c : cases) {
    httplib::Headers h;
    if (*c.accept) h.emplace("Accept-Encoding", c.accept);
    auto res = http.Get(c.path, h);
    ASSERT_TRUE(res && res->status == 200) << c.path;
    const std::string coding = res->get_header_value("Content-Encoding");
    EXPECT_EQ(coding, c.coding) << c.accept << " " << c.path;
    EXPECT_EQ(res->get_header_value_count("Content-Encoding"), *c.coding ? 1u : 0u) << c.path;
    EXPECT_EQ(inflated(res->body, coding), readAll(build.web / (c.path + 1))) << c.accept << " " << c.path;
    if (*c.coding) {
      EXPECT_LT(res->body.size(), readAll(build.web / (c.path + 1)).size());
    }
    if (std::string(c.path) != "/icon.png") {
      EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
    }
  }
}

TEST_F(WebServing, RevalidatedWithETagsAndHashedNamesKept) {
  auto http = server.client();
  const httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
  auto first = http.Get("/index.html", gzip);
  ASSERT_TRUE(first && first->status == 200);
  const std::string etag = first->get_header_value("ETag");
  EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");
  ASSERT_FALSE(etag.empty());

  httplib::Headers again = gzip;
  again.emplace("If-None-Match", etag);
  auto same = http.Get("/index.html", again);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
  EXPECT_EQ(same->get_header_value("ETag"), etag);

  // Another coding is another representation: the gzip ETag does not stand for the plain bytes.
  auto plain = http.Get("/index.html", {{"If-None-Match", etag}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  EXPECT_NE(plain->get_header_value("ETag"), etag);

  // A new build on disk is served at once, under a new ETag.
  std::this_thread::sleep_for(10ms);
  write(build.web / "index.html", build.page + "<p>new</p>");
  auto changed = http.Get("/index.html", again);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), etag);
  EXPECT_EQ(inflated(changed->body, "gzip"), build.page + "<p>new</p>");

  auto hashed = http.Get("/bitfall.3f9a02c1d4.js");
  ASSERT_TRUE(hashed && hashed->status == 200);
  EXPECT_EQ(hashed->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
}

TEST_F(WebServing, HeadAnswersWithTheHeadersAlone) {
  auto http = server.client();
  auto res = http.Head("/bitfall.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(res && res->status == 200);
  auto get = http.Get("/bitfall.wasm", {{"Accept-Encoding", "gzip"}});
  EXPECT_TRUE(res->body.empty());
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(get->body.size()));
  EXPECT_EQ(res->get_header_value("ETag"), get->get_header_value("ETag"));
  EXPECT_EQ(http.Head("/leak.txt")->status, 404);
}

TEST_F(WebServing, ThePageLearnsItIsServedAndTheApiIsUnchanged) {
  auto http = server.client();
  auto services = http.Get("/services.json");
  ASSERT_TRUE(services && services->status == 200);
  EXPECT_EQ(json::parse(services->body), json({{"services", "./"}}));
  EXPECT_EQ(services->get_header_value("Cache-Control"), "no-store");

  auto health = http.Get("/healthz");
  ASSERT_TRUE(health && health->status == 200);
  EXPECT_EQ(json::parse(health->body)["status"], "ok");
  auto player = http.Post("/v1/players", R"({"name": "Ada"})", "application/json");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->status, 201);
  auto route = http.Get("/v1/nothing");
  ASSERT_TRUE(route);
  EXPECT_EQ(route->status, 404);
  EXPECT_EQ(json::parse(route->body)["error"], "no such route; see docs/server-api.md");
}

TEST(WebServingConfig, TheConfigFileNamesTheFolderToo) {
  WebBuild build;
  const fs::path config = build.dir.path() / "server.conf";
  write(config, "web = \"" + build.web.string() + "\"\n");
  Server server(build.dir.path(), {"--config", config.string()});
  auto res = server.client().Get("/bitfall.wasm");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, build.wasm);
}

TEST(WebServingOff, WithoutAFolderNoFileIsServed) {
  bf::test::TempDir dir;
  Server server(dir.path(), {});
  auto http = server.client();
  for (const char* path : {"/", "/index.html", "/services.json"}) {
    auto res = http.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

TEST(WebServingOff, AFolderThatIsNotOneStopsTheServerWithAMessage) {
  bf::test::TempDir dir;
  write(dir.path() / "file", "x");
  for (const fs::path& web : {dir.path() / "missing", dir.path() / "file"}) {
    const std::string log = (dir.path() / "log").string();
    fs::remove(log);
    pid_t pid =
        bf::test::spawnInto({BITFALL_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db",
                             (dir.path() / "store.db").string(), "--workers", "0", "--web", web.string()},
                            log, log);
    EXPECT_NE(bf::test::exitCodeOf(pid), 0) << web;
    EXPECT_NE(readAll(log).find(web.string()), std::string::npos) << readAll(log);
  }
}

}  // namespace
}  // namespace bf::server
