// The browser's transport: emscripten's fetch, to the page's own origin. Requests start on the
// main thread and their answers arrive there from the browser's event loop, between frames.
// Only the browser build compiles it (CMakeLists.txt).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <set>

#include "platform/HttpTransport.h"

namespace korvanne {

namespace {

class FetchTransport;

// One request out; it outlives the transport when the transport goes first, and then answers
// nobody.
struct Pending {
  FetchTransport* owner = nullptr;
  IHttpTransport::AnswerDone done;
  std::vector<std::string> headerStrings;
  std::vector<const char*> headers;
  std::string body;
};

class FetchTransport final : public IHttpTransport {
 public:
  explicit FetchTransport(const HttpTransportOptions& options) : options_(options) {}
  ~FetchTransport() override {
    for (Pending* p : out_) p->owner = nullptr;
  }

  bool Asynchronous() const override { return true; }

  HttpAnswer Send(const HttpRequest&) override {
    return {0, "", "the browser cannot wait for an answer"};
  }

  void Start(const HttpRequest& request, AnswerDone done) override {
    // Under node (the console's golden runs) there is no XMLHttpRequest to fetch with.
    if (!EM_ASM_INT({ return typeof XMLHttpRequest == 'function'; })) {
      done({0, "", "no fetch in this host"});
      return;
    }
    auto* p = new Pending;
    p->owner = this;
    p->done = std::move(done);
    for (const auto& [name, value] : request.Headers) {
      p->headerStrings.push_back(name);
      p->headerStrings.push_back(value);
    }
    for (const auto& h : p->headerStrings) p->headers.push_back(h.c_str());
    p->headers.push_back(nullptr);
    p->body = request.Body;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.Method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.RequestTimeout.count());
    attr.requestHeaders = p->headers.data();
    if (!p->body.empty()) {
      attr.requestData = p->body.data();
      attr.requestDataSize = p->body.size();
    }
    attr.userData = p;
    attr.onsuccess = &FetchTransport::Arrived;
    attr.onerror = &FetchTransport::Arrived;
    out_.insert(p);
    // The path alone: the service is the page's own origin.
    emscripten_fetch(&attr, request.Path.c_str());
  }

 private:
  // Both the answers and the failures come here; a status of 0 is no answer at all (the
  // network, a timeout).
  static void Arrived(emscripten_fetch_t* fetch) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(fetch->userData));
    HttpAnswer answer;
    const bool complete = fetch->readyState == 4 && fetch->status >= 100 && fetch->status < 600;
    if (!complete) {
      answer.Error = "no answer";
    } else if (p->owner && fetch->numBytes > p->owner->options_.MaxAnswerBytes) {
      answer.Error =
          "answer longer than " + std::to_string(p->owner->options_.MaxAnswerBytes) + " bytes";
    } else {
      answer.Status = fetch->status;
      if (fetch->data && fetch->numBytes > 0)
        answer.Body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (!p->owner) return;  // the transport has gone
    p->owner->out_.erase(p.get());
    auto done = std::move(p->done);
    p.reset();
    done(std::move(answer));
  }

  HttpTransportOptions options_;
  std::set<Pending*> out_;
};

}  // namespace

std::unique_ptr<IHttpTransport> MakeHttpTransport(const HttpTransportOptions& options) {
  return std::make_unique<FetchTransport>(options);
}

}  // namespace korvanne
