// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's HttpClient (HttpClient.h): the browser's fetch. A request goes out at once and its answer
// waits, with the others, for deliver() between frames, as the desktop's worker thread has it; retries wait
// on the browser's timers rather than a sleeping thread.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/services/HttpClient.h"

// One attempt, sent by the page (fetch.js); its answer comes to bfFetchDone() below.
extern "C" void bfStartFetch(int id, const char* method, const char* url, const char* headers,
                             const char* body, int bodyLength, int timeoutMs);

namespace bf {
namespace {

bool worthRetrying(const HttpResponse& r) {
  return r.status == 0 || r.status == 429 || r.status >= 500;
}

struct Exchange {
  HttpRequest request;
  std::function<void(const HttpResponse&)> done;
  HttpResponse response;
  int attempt = 0;
  double nextWait = 0;
};

class FetchHttpClient;
FetchHttpClient* current = nullptr;  // the answers' way back from JavaScript

class FetchHttpClient : public HttpClient {
 public:
  FetchHttpClient() { current = this; }
  ~FetchHttpClient() override {
    if (current == this) current = nullptr;
  }

  void send(HttpRequest request, std::function<void(const HttpResponse&)> done) override {
    int id = nextId_++;
    Exchange& e = out_[id];
    e.request = std::move(request);
    e.done = std::move(done);
    e.nextWait = e.request.firstRetrySeconds;
    attempt(id);
  }

  void deliver() override {
    std::deque<Exchange> now;
    now.swap(answered_);
    for (Exchange& e : now)
      if (e.done) e.done(e.response);
  }

  int inFlight() const override { return int(out_.size() + answered_.size()); }

  // A page cannot wait: what has come in is delivered, and whether anything is still out is said.
  bool settle(double) override {
    deliver();
    return inFlight() == 0;
  }

  void answered(int id, HttpResponse response) {
    auto it = out_.find(id);
    if (it == out_.end()) return;
    Exchange& e = it->second;
    e.response = std::move(response);
    if (worthRetrying(e.response) && e.attempt < e.request.attempts) {
      double after = e.nextWait;
      if (auto h = e.response.headers.find("retry-after"); h != e.response.headers.end())
        after = std::max(after, std::atof(h->second.c_str()));
      e.nextWait *= 2;
      emscripten_set_timeout(&FetchHttpClient::retry, after * 1000.0, reinterpret_cast<void*>(intptr_t(id)));
      return;
    }
    answered_.push_back(std::move(e));
    out_.erase(it);
  }

 private:
  static void retry(void* user) {
    int id = int(reinterpret_cast<intptr_t>(user));
    if (current) current->attempt(id);
  }

  void attempt(int id) {
    auto it = out_.find(id);
    if (it == out_.end()) return;
    Exchange& e = it->second;
    ++e.attempt;
    std::string headers = nlohmann::json(e.request.headers).dump();
    bfStartFetch(id, e.request.method.c_str(), e.request.url.c_str(), headers.c_str(), e.request.body.data(),
                 int(e.request.body.size()), int(e.request.timeoutSeconds * 1000));
  }

  int nextId_ = 1;
  std::map<int, Exchange> out_;
  std::deque<Exchange> answered_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient() {
  return std::make_unique<FetchHttpClient>();
}

}  // namespace bf

extern "C" EMSCRIPTEN_KEEPALIVE void bfFetchDone(int id, int status, const char* error, const char* body,
                                                 int bodyLength, const char* headers) {
  if (!bf::current) return;
  bf::HttpResponse r;
  r.status = status;
  r.error = error;
  r.body.assign(body, size_t(std::max(bodyLength, 0)));
  auto parsed = nlohmann::json::parse(headers, nullptr, false);
  if (parsed.is_object())
    for (auto& [name, value] : parsed.items())
      if (value.is_string()) r.headers[name] = value.get<std::string>();
  bf::current->answered(id, std::move(r));
}
