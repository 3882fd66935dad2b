#pragma once
// How the online client reaches the service: one HTTP request in, its status and body out.
// The desktop sends it with cpp-httplib (HttplibTransport.cpp); another platform plugs its own
// (a browser's fetch) by defining MakeHttpTransport for its build or by handing one to
// HttpGameServices.
#include <chrono>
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
  virtual ~IHttpTransport() = default;
  // Blocks until the answer or the transport's failure. Called from the services' worker thread
  // only, one request at a time.
  virtual HttpAnswer Send(const HttpRequest& request) = 0;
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
