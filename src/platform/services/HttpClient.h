// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transport the online client talks to its server through: a request goes out off the main thread and its
// answer comes back to `done` on the main thread, from deliver(), which the services call between frames. A
// request that gets no answer, or a 5xx or 429 one, is tried again after a growing wait, up to its attempts;
// the answer then handed over is the last one. On the desktop this is libcurl (CurlHttpClient.cpp); a browser
// build puts its fetch behind the same interface.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bf {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PATCH
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
  double timeoutSeconds = 10;      // for the whole exchange of one attempt
  int attempts = 3;                // 1: never tried again (a request that must not be sent twice)
  double firstRetrySeconds = 0.5;  // doubled after each failed attempt
};

struct HttpResponse {
  int status = 0;     // 0: no answer at all (see `error`)
  std::string error;  // why there was no answer: unreachable, timed out...
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
  // Hands the answers that have come in to their callbacks, on the calling (main) thread.
  virtual void deliver() = 0;
  // Requests sent and not yet delivered.
  virtual int inFlight() const = 0;
  // Waits up to `seconds` of real time until every answer is in, then delivers them; for the headless driver
  // and tests, which have no frames running in real time. False when some are still out.
  virtual bool settle(double seconds) = 0;
};

// The platform's: on the desktop one worker thread running libcurl (CurlHttpClient.cpp), in a browser its
// fetch (platform/web/FetchHttpClient.cpp). Dropping it abandons the requests in flight.
std::unique_ptr<HttpClient> makeHttpClient();

}  // namespace bf
