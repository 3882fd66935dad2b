// The desktop's transport: cpp-httplib over one keep-alive connection.
#include <httplib.h>

#include "platform/HttpTransport.h"

namespace korvanne {

namespace {

// Send fills either Error, or Status and Body, so a caller tests Error first. An HTTP error status
// such as 404 still counts as an answer.
class HttplibTransport final : public IHttpTransport {
 public:
  explicit HttplibTransport(const HttpTransportOptions& options)
      : maxAnswer_(options.MaxAnswerBytes) {
    try {
      // When the client refuses the address by throwing, client_ stays null and Send answers with
      // an error instead.
      client_ = std::make_unique<httplib::Client>(options.Url);
    } catch (const std::exception&) {
      return;  // every request then goes unanswered
    }
    // Splits a duration into whole seconds and leftover microseconds: 2500 ms gives (2, 500000).
    auto seconds = [](std::chrono::milliseconds ms) {
      return std::make_pair(static_cast<time_t>(ms.count() / 1000),
                            static_cast<time_t>((ms.count() % 1000) * 1000));
    };
    auto [cs, cu] = seconds(options.ConnectTimeout);
    auto [rs, ru] = seconds(options.RequestTimeout);
    client_->set_connection_timeout(cs, cu);
    // RequestTimeout bounds a single wait on the socket, for reading and writing apart, so a whole
    // exchange may take longer.
    client_->set_read_timeout(rs, ru);
    client_->set_write_timeout(rs, ru);
    client_->set_keep_alive(true);
    client_->enable_server_certificate_verification(true);
    if (!options.CaFile.empty()) client_->set_ca_cert_path(options.CaFile.c_str());
  }

  HttpAnswer Send(const HttpRequest& request) override {
    HttpAnswer out;
    if (!client_) {
      out.Error = "not a usable service address";
      return out;
    }
    httplib::Request req;
    req.method = request.Method;
    req.path = request.Path;
    for (const auto& [name, value] : request.Headers) req.headers.emplace(name, value);
    req.body = request.Body;
    std::string answer;
    bool tooLong = false;
    req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
      // Checked before the append, so the buffer never grows past the limit. With a limit of 10
      // and 8 bytes held, a piece of 2 fits and a piece of 3 ends the transfer.
      if (answer.size() + n > maxAnswer_) {
        tooLong = true;
        return false;
      }
      answer.append(data, n);
      return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client_->send(req, res, error);
    // Tested before sent: stopping the receiver makes send fail too, and its general error would
    // hide the real reason.
    if (tooLong) {
      out.Error = "answer longer than " + std::to_string(maxAnswer_) + " bytes";
      return out;
    }
    if (!sent) {
      out.Error = httplib::to_string(error);
      return out;
    }
    out.Status = res.status;
    out.Body = std::move(answer);
    return out;
  }

 private:
  size_t maxAnswer_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace

std::unique_ptr<IHttpTransport> MakeHttpTransport(const HttpTransportOptions& options) {
  return std::make_unique<HttplibTransport>(options);
}

}  // namespace korvanne
