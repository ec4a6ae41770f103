// SPDX-License-Identifier: GPL-3.0-or-later
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/services/HttpClient.h"

namespace bf {
namespace {

struct Exchange {
  HttpRequest request;
  std::function<void(const HttpResponse&)> done;
  HttpResponse response;
};

size_t takeBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t takeHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t\r\n") + 1);
    (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
  }
  return size * count;
}

bool worthRetrying(const HttpResponse& r) {
  return r.status == 0 || r.status == 429 || r.status >= 500;
}

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { work(); });
  }
  ~CurlHttpClient() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void send(HttpRequest request, std::function<void(const HttpResponse&)> done) override {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back({std::move(request), std::move(done), {}});
      ++inFlight_;
    }
    wake_.notify_all();
  }

  void deliver() override {
    std::deque<Exchange> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(answered_);
    }
    for (Exchange& e : now) {
      --inFlight_;
      if (e.done) e.done(e.response);
    }
  }

  int inFlight() const override { return inFlight_; }

  bool settle(double seconds) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // An answer's callback may send again: settle until nothing is out.
    while (inFlight_ > 0) {
      {
        std::unique_lock lock(mutex_);
        answeredWake_.wait_until(lock, until, [this] { return !answered_.empty(); });
      }
      deliver();
      if (std::chrono::steady_clock::now() >= until) break;
    }
    return inFlight_ == 0;
  }

 private:
  void work() {
    CURL* curl = curl_easy_init();
    for (;;) {
      Exchange e;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) break;
        e = std::move(waiting_.front());
        waiting_.pop_front();
      }
      double wait = e.request.firstRetrySeconds;
      for (int attempt = 1;; ++attempt) {
        e.response = perform(curl, e.request);
        if (!worthRetrying(e.response) || attempt >= e.request.attempts) break;
        double after = wait;
        if (auto it = e.response.headers.find("retry-after"); it != e.response.headers.end())
          after = std::max(after, std::atof(it->second.c_str()));
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::duration<double>(after), [this] { return stopping_.load(); }))
          break;
        wait *= 2;
      }
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        answered_.push_back(std::move(e));
      }
      answeredWake_.notify_all();
    }
    curl_easy_cleanup(curl);
  }

  static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlHttpClient*>(self)->stopping_.load() ? 1 : 0;
  }

  HttpResponse perform(CURL* curl, const HttpRequest& req) {
    HttpResponse r;
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    if (req.method != "GET") {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : req.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip for a replay's body
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(req.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(req.timeoutSeconds, 5.0) * 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &takeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r.headers);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlHttpClient::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
      r.error = message[0] ? message : curl_easy_strerror(code);
      r.body.clear();
      r.headers.clear();
      return r;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    return r;
  }

  std::mutex mutex_;
  std::condition_variable wake_, answeredWake_;
  std::deque<Exchange> waiting_, answered_;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> inFlight_ = 0;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient() {
  return std::make_unique<CurlHttpClient>();
}

}  // namespace bf
