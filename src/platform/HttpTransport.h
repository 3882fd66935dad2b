#pragma once
// How the online client reaches the service: one HTTP request in, its status and body out.
// The desktop sends it with cpp-httplib (HttplibTransport.cpp), the browser with its fetch
// (FetchTransport.cpp); another platform plugs its own by defining MakeHttpTransport for its
// build or by handing one to HttpGameServices.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvanne {

struct HttpRequest {
  std::string Method;  // GET, POST, PUT
  std::string Path;    // from the service's root, with its query: /v1/boards/x/top?count=10
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;  // empty: none
};

struct HttpAnswer {
  int Status = 0;  // 0: no answer (unreachable, timed out, cut off); Error says why
  std::string Body;
  std::string Error;
  bool Answered() const { return Status != 0; }
};

class IHttpTransport {
 public:
  using AnswerDone = std::function<void(HttpAnswer)>;
  virtual ~IHttpTransport() = default;
  // A blocking transport (the desktop's) is called from the services' worker thread only, one
  // request at a time; Send waits for the answer or the transport's failure.
  virtual HttpAnswer Send(const HttpRequest& request) = 0;
  // An asynchronous transport (a browser's fetch, where there are no threads) is started from
  // the main thread and calls `done` later on the main thread, once per request.
  virtual bool Asynchronous() const { return false; }
  virtual void Start(const HttpRequest& request, AnswerDone done) { done(Send(request)); }
};

struct HttpTransportOptions {
  std::string Url;     // http://host:port or https://host:port
  std::string CaFile;  // https: trust the certificates in this file instead of the system's
  std::chrono::milliseconds ConnectTimeout{2000};
  std::chrono::milliseconds RequestTimeout{5000};
  // A longer answer is cut off and counts as none: the service never sends one.
  size_t MaxAnswerBytes = 256 * 1024;
};

// This build's transport to the service at options.Url; the certificate of an https service is
// always verified.
std::unique_ptr<IHttpTransport> MakeHttpTransport(const HttpTransportOptions& options);

}  // namespace korvanne
