#include "platform/HttpGameServices.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Utf8.h"

namespace korvanne {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kSaveName = "Save";

struct Outcome {
  int Status = 0;  // 0: no answer (unreachable, timed out, cut off)
  json Body;       // discarded when not JSON
};

bool IsBoardId(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::optional<int64_t> IntegerOf(const json& body, const char* name) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find(name);
  if (it == body.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{1} << 62) return std::nullopt;
  return it->get<int64_t>();
}

std::optional<std::string> StringOf(const json& body, const char* name) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Without a service address: every request goes unanswered, and no thread waits for that.
class NoService final : public IHttpTransport {
 public:
  HttpAnswer Send(const HttpRequest&) override { return {0, "", "no service address"}; }
  bool Asynchronous() const override { return true; }
};

}  // namespace

// The requests and the saved game's queue. One request is out at a time: on a worker thread
// that blocks on the transport (the desktop), or started from the main thread with its answer
// arriving there later (a browser, which has no threads). The main thread reaches the state
// only under the mutex.
struct HttpGameServices::Worker {
  using Completion = std::function<void()>;
  struct Job {
    bool Repeatable = false;
    std::string Method, Path, Body;
    // Runs where the answer arrives; what it returns runs on the main thread.
    std::function<Completion(const Outcome&)> Then;
  };
  struct QueuedSave {
    int64_t Base = 0;  // the version the game opened
    std::string Data;
    std::vector<CommitDone> Waiting;
  };
  // The request out, or a job waiting to be tried again.
  struct Current {
    std::optional<Job> job;  // none: the queued save
    QueuedSave save;
    int64_t base = 0;  // the save's version as sent
    int attempt = 1;
    std::chrono::milliseconds pause{0};  // before the job's next try
    bool sent = false;
    Clock::time_point retryAt{};
  };

  Options options;
  std::unique_ptr<IHttpTransport> transport;
  bool async = false;
  bool pumping = false;  // the main thread's, when async
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::string token;
  std::deque<Job> jobs;
  std::optional<Current> current;
  std::optional<QueuedSave> queued;
  Clock::time_point queuedAfter{};
  std::chrono::milliseconds pause{0};
  std::vector<Completion> done;
  std::atomic<bool> unreachable{false};
  std::atomic<int> outstanding{0};
  // The saved game as the last answer showed it; where answers arrive writes, the main thread
  // reads.
  std::optional<std::pair<int64_t, std::string>> known;
  // Versions this device moved the saved game to, from the version each commit was based on:
  // a later commit based on the same opening follows them instead of conflicting with itself.
  std::map<int64_t, int64_t> ownCommits;
  // The bytes of commits whose answer was lost since the last answer.
  std::set<std::string> lostTries;
  std::thread thread;

  Worker(Options o, std::unique_ptr<IHttpTransport> t)
      : options(std::move(o)), transport(std::move(t)) {
    async = transport->Asynchronous();
    if (!async) thread = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    transport.reset();  // an asynchronous one drops the answers still out
  }

  void Add(Job job) {
    ++outstanding;
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    Kick();
  }

  // Something new to send: the worker thread wakes, or the main thread starts it.
  void Kick() {
    if (async)
      Pump();
    else
      wake.notify_all();
  }

  // A request counts as outstanding until its completion has run on the main thread.
  void Finish(Completion c, int requests) {
    std::lock_guard lock(mutex);
    done.push_back([this, c = std::move(c), requests] {
      if (c) c();
      outstanding -= requests;
    });
  }

  static bool Passing(int status) { return status == 0 || status == 429 || status >= 500; }

  // The next request to send now, if one is due and none is out.
  std::optional<HttpRequest> Begin(Clock::time_point now) {
    std::lock_guard lock(mutex);
    if (stop) return std::nullopt;
    if (current) {
      if (current->sent || now < current->retryAt) return std::nullopt;
    } else if (!jobs.empty()) {
      current.emplace();
      current->job = std::move(jobs.front());
      current->pause = options.FirstPause;
      jobs.pop_front();
    } else if (queued && now >= queuedAfter) {
      current.emplace();
      current->save = std::move(*queued);
      queued.reset();
      int64_t base = current->save.Base;
      while (ownCommits.count(base)) base = ownCommits[base];
      current->base = base;
    } else {
      return std::nullopt;
    }
    current->sent = true;
    HttpRequest req;
    if (current->job) {
      req.Method = current->job->Method;
      req.Path = current->job->Path;
      req.Body = current->job->Body;
    } else {
      req.Method = "PUT";
      req.Path = "/v1/save";
      req.Body = json{{"version", current->base}, {"data", current->save.Data}}.dump();
    }
    if (!token.empty()) req.Headers.emplace_back("Authorization", "Bearer " + token);
    if (!req.Body.empty()) req.Headers.emplace_back("Content-Type", "application/json");
    return req;
  }

  // When the worker thread has something to do next.
  Clock::time_point NextLocked() const {
    if (current) return current->sent ? Clock::time_point::max() : current->retryAt;
    if (!jobs.empty()) return Clock::time_point::min();
    if (queued) return queuedAfter;
    return Clock::time_point::max();
  }

  // The answer to the request Begin gave out.
  void Answered(const HttpAnswer& answer) {
    Outcome out;
    if (answer.Answered()) {
      unreachable = false;
      out.Status = answer.Status;
      out.Body = json::parse(answer.Body, nullptr, false);
      if (out.Body.is_discarded()) out.Body = json();
    } else {
      unreachable = true;
    }
    Current c;
    {
      std::lock_guard lock(mutex);
      if (!current) return;
      c = std::move(*current);
      current.reset();
      // A repeatable request is tried again after a short pause while the failure may pass.
      if (c.job && c.job->Repeatable && Passing(out.Status) && c.attempt < options.Attempts) {
        ++c.attempt;
        c.sent = false;
        c.retryAt = Clock::now() + c.pause;
        c.pause *= 2;
        current = std::move(c);
        return;
      }
    }
    if (c.job)
      Finish(c.job->Then(out), 1);
    else
      SaveAnswered(std::move(c.save), c.base, out);
  }

  void SaveAnswered(QueuedSave save, int64_t base, const Outcome& out) {
    auto version = IntegerOf(out.Body, "version");
    auto stored = StringOf(out.Body, "data");
    // A try whose answer was lost may have landed: the service then holds the bytes of one of
    // the tries since the last answer, one version on.
    const bool landed = out.Status == 409 && version && stored && *version == base + 1 &&
                        (*stored == save.Data || lostTries.count(*stored));
    if (landed && *stored != save.Data) {
      // An older try of ours is there: ours again, newest bytes, over it.
      ownCommits[save.Base] = *version;
      if (base != save.Base) ownCommits[base] = *version;
      lostTries.clear();
      std::lock_guard lock(mutex);
      if (queued) {
        save.Base = queued->Base;
        save.Data = std::move(queued->Data);
        for (auto& w : queued->Waiting) save.Waiting.push_back(std::move(w));
      }
      queued = std::move(save);
      queuedAfter = Clock::now();
      return;
    }
    const bool ours = landed;
    if (out.Status == 0 || out.Status >= 500)
      lostTries.insert(save.Data);
    else if (out.Status != 429)  // a 429 says nothing of earlier tries
      lostTries.clear();
    if ((out.Status == 200 && version) || ours) {
      ownCommits[save.Base] = *version;
      if (base != save.Base) ownCommits[base] = *version;
      std::lock_guard lock(mutex);
      known = std::make_pair(*version, save.Data);
      pause = std::chrono::milliseconds(0);
    } else if (Passing(out.Status)) {
      std::lock_guard lock(mutex);
      // Try again later with the newest bytes; everyone waiting hears the one answer.
      if (queued) {
        save.Base = queued->Base;  // the newest opening the game knows
        save.Data = std::move(queued->Data);
        for (auto& w : queued->Waiting) save.Waiting.push_back(std::move(w));
      }
      queued = std::move(save);
      pause = std::clamp(pause * 2, options.FirstPause, options.LongestPause);
      queuedAfter = Clock::now() + pause;
      return;
    }
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    std::optional<SavedGameMetadata> descriptor;
    if ((out.Status == 200 && version) || ours) {
      descriptor = SavedGameMetadata{kSaveName, *version};
    } else if (out.Status == 409) {
      status = SavedGameRequestStatus::ConflictError;
      std::lock_guard lock(mutex);
      if (version && stored) known = std::make_pair(*version, *stored);
      // What was queued behind this one on the same opening conflicts too.
      if (queued && queued->Base == save.Base) {
        for (auto& w : queued->Waiting) save.Waiting.push_back(std::move(w));
        queued.reset();
      }
    } else if (out.Status == 401) {
      status = SavedGameRequestStatus::AuthenticationError;
    } else {
      status = SavedGameRequestStatus::BadInputError;
    }
    const int n = static_cast<int>(save.Waiting.size());
    Finish(
        [waiting = std::move(save.Waiting), status, descriptor] {
          for (const auto& w : waiting)
            if (w) w(status, descriptor);
        },
        n);
  }

  void Run() {
    for (;;) {
      if (auto req = Begin(Clock::now())) {
        Answered(transport->Send(*req));
        continue;
      }
      std::unique_lock lock(mutex);
      if (stop) return;
      const auto next = NextLocked();
      if (next == Clock::time_point::max())
        wake.wait(lock);
      else if (next > Clock::now())
        wake.wait_until(lock, next);
    }
  }

  // The asynchronous transport's loop, on the main thread: starts what is due; an answer
  // starts the next request at once.
  void Pump() {
    if (pumping) return;
    pumping = true;
    while (auto req = Begin(Clock::now()))
      transport->Start(*req, [this](HttpAnswer answer) {
        Answered(answer);
        Pump();
      });
    pumping = false;
  }
};

HttpGameServices::HttpGameServices(Options options, IPreferences& prefs, Log& log,
                                   std::unique_ptr<IHttpTransport> transport)
    : prefs_(prefs), log_(log) {
  if (!options.Url.empty() && options.Url.back() == '/') options.Url.pop_back();
  if (!transport) {
    static const std::regex url(R"(^https?://[^/\s:]+(:[0-9]{1,5})?$)");
    if (std::regex_match(options.Url, url)) {
      HttpTransportOptions t;
      t.Url = options.Url;
      t.CaFile = options.CaFile;
      t.ConnectTimeout = options.ConnectTimeout;
      t.RequestTimeout = options.RequestTimeout;
      transport = MakeHttpTransport(t);
    } else {
      log_.Error("Game services URL \"" + EscapeInvalidUtf8(options.Url) +
                 "\" is not http://HOST:PORT or https://HOST:PORT; playing offline");
    }
  }
  if (!transport) transport = std::make_unique<NoService>();
  worker_ = std::make_unique<Worker>(std::move(options), std::move(transport));
}

HttpGameServices::~HttpGameServices() = default;

bool HttpGameServices::ValidPlayerName(const std::string& name) {
  if (!IsValidUtf8(name)) return false;
  size_t chars = 0;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
    if ((c & 0xC0) != 0x80) ++chars;
  }
  return chars >= 1 && chars <= MaxNameChars;
}

std::string HttpGameServices::DisplayName() {
  std::string name = prefs_.GetString(NameKey);
  if (ValidPlayerName(name)) return name;
  // Until the player chooses one.
  std::random_device rd;
  name = "Farmer " + std::to_string(1000 + rd() % 9000);
  prefs_.SetString(NameKey, name);
  return name;
}

std::string HttpGameServices::PlayerName() const {
  if (!signedIn_) return "";
  return prefs_.GetString(NameKey);
}

std::string HttpGameServices::PlayerId() const {
  return signedIn_ ? prefs_.GetString(PlayerKey) : "";
}

std::string HttpGameServices::StoredName() const {
  return prefs_.GetString(NameKey);
}

bool HttpGameServices::SetPlayerName(const std::string& name) {
  if (!ValidPlayerName(name)) return false;
  return prefs_.SetString(NameKey, name);
}

void HttpGameServices::Authenticate(AuthDone done) {
  const std::string name = DisplayName();
  const std::string token = prefs_.GetString(TokenKey);
  if (!token.empty() && prefs_.GetString(TokenUrlKey) == worker_->options.Url &&
      !prefs_.GetString(PlayerKey).empty()) {
    {
      std::lock_guard lock(worker_->mutex);
      worker_->token = token;
    }
    signedIn_ = true;
    Later([done = std::move(done)] {
      if (done) done(true);
    });
    return;
  }
  // A new device account. Not repeated on failure: a lost answer would leave an account behind.
  Worker::Job job;
  job.Method = "POST";
  job.Path = "/v1/register";
  job.Body = json{{"name", name}}.dump();
  job.Then = [this, w = worker_.get(),
              done = std::move(done)](const Outcome& out) mutable -> Worker::Completion {
    auto player = StringOf(out.Body, "player");
    auto token = StringOf(out.Body, "token");
    const bool ok = out.Status == 201 && player && token && !player->empty() && !token->empty();
    if (ok) {
      std::lock_guard lock(w->mutex);
      w->token = *token;
    }
    return [this, ok, status = out.Status, player = player.value_or(""), token = token.value_or(""),
            done = std::move(done)] {
      if (ok) {
        const bool kept = prefs_.Apply({{TokenKey, PrefValue{token}},
                                        {TokenUrlKey, PrefValue{worker_->options.Url}},
                                        {PlayerKey, PrefValue{player}}});
        if (!kept)
          log_.Error("Game services: the sign-in could not be stored; it is redone next time");
        signedIn_ = true;
        log_.Info("Game services: registered this device");
      } else if (status == 0) {
        log_.Warning("Game services unreachable; playing offline");
      } else {
        log_.Error("Game services refused the sign-in (status " + std::to_string(status) + ")");
      }
      if (done) done(ok);
    };
  };
  worker_->Add(std::move(job));
}

void HttpGameServices::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource,
                                                           ConflictResolutionStrategy,
                                                           OpenDone done) {
  if (!signedIn_ || filename != kSaveName) {
    const auto status = signedIn_ ? SavedGameRequestStatus::BadInputError
                                  : SavedGameRequestStatus::AuthenticationError;
    Later([done = std::move(done), status] {
      if (done) done(status, std::nullopt);
    });
    return;
  }
  Worker::Job job;
  job.Repeatable = true;
  job.Method = "GET";
  job.Path = "/v1/save";
  job.Then = [w = worker_.get(),
              done = std::move(done)](const Outcome& out) mutable -> Worker::Completion {
    auto status = SavedGameRequestStatus::Success;
    std::optional<SavedGameMetadata> descriptor;
    auto version = IntegerOf(out.Body, "version");
    auto data = StringOf(out.Body, "data");
    std::lock_guard lock(w->mutex);
    if (out.Status == 200 && version && data) {
      w->known = std::make_pair(*version, *data);
      descriptor = SavedGameMetadata{kSaveName, *version};
    } else if (out.Status == 404) {
      w->known = std::make_pair(int64_t{0}, std::string());
      descriptor = SavedGameMetadata{kSaveName, 0};
    } else if (out.Status == 0 || Worker::Passing(out.Status)) {
      // Offline: the version seen last, so that saves queue and go out once it is back.
      descriptor = SavedGameMetadata{kSaveName, w->known ? w->known->first : int64_t{0}};
    } else if (out.Status == 401) {
      status = SavedGameRequestStatus::AuthenticationError;
    } else {
      status = SavedGameRequestStatus::InternalError;
    }
    return [done = std::move(done), status, descriptor] {
      if (done) done(status, descriptor);
    };
  };
  worker_->Add(std::move(job));
}

void HttpGameServices::ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) {
  if (!signedIn_) {
    Later([done = std::move(done)] {
      if (done) done(SavedGameRequestStatus::AuthenticationError, {});
    });
    return;
  }
  {
    std::lock_guard lock(worker_->mutex);
    if (worker_->known && worker_->known->first == descriptor.Version) {
      std::vector<uint8_t> bytes(worker_->known->second.begin(), worker_->known->second.end());
      Later([done = std::move(done), bytes = std::move(bytes)]() mutable {
        if (done) done(SavedGameRequestStatus::Success, std::move(bytes));
      });
      return;
    }
  }
  Worker::Job job;
  job.Repeatable = true;
  job.Method = "GET";
  job.Path = "/v1/save";
  job.Then = [w = worker_.get(),
              done = std::move(done)](const Outcome& out) mutable -> Worker::Completion {
    auto status = SavedGameRequestStatus::Success;
    std::vector<uint8_t> bytes;
    auto version = IntegerOf(out.Body, "version");
    auto data = StringOf(out.Body, "data");
    if (out.Status == 200 && version && data) {
      std::lock_guard lock(w->mutex);
      w->known = std::make_pair(*version, *data);
      bytes.assign(data->begin(), data->end());
    } else if (out.Status == 404) {
      // No saved game yet: zero bytes.
    } else if (out.Status == 0) {
      status = SavedGameRequestStatus::TimeoutError;
    } else if (out.Status == 401) {
      status = SavedGameRequestStatus::AuthenticationError;
    } else {
      status = SavedGameRequestStatus::InternalError;
    }
    return [done = std::move(done), status, bytes = std::move(bytes)]() mutable {
      if (done) done(status, std::move(bytes));
    };
  };
  worker_->Add(std::move(job));
}

void HttpGameServices::CommitUpdate(const SavedGameMetadata& descriptor,
                                    const SavedGameMetadataUpdate&, std::vector<uint8_t> bytes,
                                    CommitDone done) {
  std::string data(bytes.begin(), bytes.end());
  std::optional<SavedGameRequestStatus> refused;
  if (!signedIn_)
    refused = SavedGameRequestStatus::AuthenticationError;
  else if (descriptor.Filename != kSaveName || data.size() > MaxSaveBytes || !IsValidUtf8(data))
    refused = SavedGameRequestStatus::BadInputError;
  if (refused) {
    if (data.size() > MaxSaveBytes)
      log_.Error("Cloud save not sent: " + std::to_string(data.size()) +
                 " bytes is more than the service keeps");
    Later([done = std::move(done), status = *refused] {
      if (done) done(status, std::nullopt);
    });
    return;
  }
  ++worker_->outstanding;
  {
    std::lock_guard lock(worker_->mutex);
    auto& q = worker_->queued;
    if (!q) {
      q = Worker::QueuedSave{descriptor.Version, std::move(data), {}};
    } else {
      // Only the newest bytes go out; every commit waiting hears the one answer.
      q->Data = std::move(data);
    }
    q->Waiting.push_back(std::move(done));
  }
  worker_->Kick();
}

void HttpGameServices::LoadScores(const ScorePageRequest& request, ScoresDone done) {
  if (!signedIn_ || !IsBoardId(request.BoardId) || request.RowCount < 1 || request.RowCount > 50) {
    Later([done = std::move(done)] {
      if (done) done(false, {});
    });
    return;
  }
  Worker::Job job;
  job.Repeatable = true;
  job.Method = "GET";
  job.Path = "/v1/boards/" + request.BoardId +
             (request.Start == LeaderboardStart::PlayerCentered ? "/around" : "/top") +
             "?count=" + std::to_string(request.RowCount);
  const size_t most = static_cast<size_t>(request.RowCount);
  job.Then = [done = std::move(done), most](const Outcome& out) mutable -> Worker::Completion {
    std::vector<ScoreEntry> entries;
    const bool ok = out.Status == 200 && out.Body.is_object() && out.Body.contains("entries") &&
                    out.Body["entries"].is_array();
    if (ok) {
      // What another player wrote is outside input: rows that are not what the service sends
      // are left out.
      for (const auto& row : out.Body["entries"]) {
        if (entries.size() >= most) break;
        auto rank = IntegerOf(row, "rank");
        auto player = StringOf(row, "player");
        auto score = IntegerOf(row, "score");
        auto metadata = StringOf(row, "metadata");
        if (!rank || !player || !score || *rank < 1 || *rank > INT32_MAX || player->empty() ||
            player->size() > 64)
          continue;
        ScoreEntry e;
        e.UserId = *player;
        e.Value = *score;
        e.Rank = static_cast<int>(*rank);
        if (metadata && !metadata->empty()) e.Metadata = *metadata;
        entries.push_back(std::move(e));
      }
    }
    return [done = std::move(done), ok, entries = std::move(entries)]() mutable {
      if (done) done(ok, std::move(entries));
    };
  };
  worker_->Add(std::move(job));
}

void HttpGameServices::ReportScore(int64_t score, const std::string& boardId,
                                   const std::string& metadata, ReportDone done) {
  if (!signedIn_ || !IsBoardId(boardId) || !IsValidUtf8(metadata)) {
    Later([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  Worker::Job job;
  job.Repeatable = true;  // the day keeps the best: the same report twice changes nothing
  job.Method = "POST";
  job.Path = "/v1/boards/" + boardId + "/scores";
  job.Body = json{{"score", score}, {"metadata", metadata}}.dump();
  job.Then = [done = std::move(done)](const Outcome& out) mutable -> Worker::Completion {
    const bool ok = out.Status == 200;
    return [done = std::move(done), ok] {
      if (done) done(ok);
    };
  };
  worker_->Add(std::move(job));
}

void HttpGameServices::Poll() {
  if (worker_->async) worker_->Pump();  // a try again that has come due
  std::vector<Worker::Completion> now;
  {
    std::lock_guard lock(worker_->mutex);
    now.swap(worker_->done);
  }
  for (auto& c : now) c();
  GameServicesBase::Poll();
}

bool HttpGameServices::Unreachable() const {
  return worker_->unreachable;
}

int HttpGameServices::Outstanding() const {
  return worker_->outstanding;
}

}  // namespace korvanne
