#pragma once
// Real processes for tests of the online services: a redis-server of the test's own, on a free
// loopback port with its own directory, and korvanne-services processes over it. Only loopback
// addresses are ever used.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvanne::testing {

// A port nobody listens on right now (the kernel's pick for port 0).
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    throw std::runtime_error("no free loopback port");
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// True when something accepts connections on 127.0.0.1:port.
inline bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// True when the Redis server on 127.0.0.1:port is the process `pid` (its INFO says so), not
// another one that happens to listen there.
inline bool RedisIsProcess(int port, pid_t pid) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const char ask[] = "INFO server\r\n";
    if (write(fd, ask, sizeof ask - 1) == static_cast<ssize_t>(sizeof ask - 1)) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (answer.find("\nprocess_id:") == std::string::npos ||
             answer.find('\n', answer.find("\nprocess_id:") + 1) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[1024];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
      }
    }
  }
  close(fd);
  const auto at = answer.find("\nprocess_id:");
  return at != std::string::npos && std::atol(answer.c_str() + at + 12) == pid;
}

inline std::filesystem::path TempDir(const std::string& what) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("korvanne-" + what + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// One child process; stdout optionally through a pipe, stderr to a file.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  void Start(const std::vector<std::string>& argv, const std::string& errFile, bool pipeOut) {
    int fds[2] = {-1, -1};
    if (pipeOut && pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) dup2(err, 2);
      if (pipeOut) {
        dup2(fds[1], 1);
        close(fds[0]);
      } else {
        dup2(err, 1);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    if (pipeOut) {
      close(fds[1]);
      out_ = fds[0];
    }
  }

  // The next line the child writes to stdout; empty after the timeout or its end.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line.push_back(c);
    }
    return "";
  }

  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  // Waits for the child's end after `sig` (SIGKILL when it takes longer than 5 s).
  void Stop(int sig = SIGTERM) {
    if (pid_ <= 0) return;
    kill(pid_, sig);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (out_ >= 0) close(out_);
    out_ = -1;
  }
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // True once the child has ended (it is then reaped).
  bool Exited() {
    if (pid_ <= 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    return true;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// A redis-server of the test's own: loopback only, append-only file with an fsync per write.
class RedisServer {
 public:
  explicit RedisServer(std::vector<std::string> extra = {}, int port = 0)
      : dir_(TempDir("redis")), extra_(std::move(extra)), port_(port) {
    if (port_ != 0) restartKeepsPort_ = true;
    Start();
  }
  ~RedisServer() {
    child_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& Dir() const { return dir_; }

  // The crash: no chance to write anything more.
  void Kill9() { child_.Stop(SIGKILL); }
  // Starts again on the same port and directory (the append-only file is read back).
  void Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (port_ == 0 || attempt > 0) port_ = FreeLoopbackPort();
      std::vector<std::string> argv{KORVANNE_REDIS_SERVER,
                                    "--bind",
                                    "127.0.0.1",
                                    "--port",
                                    std::to_string(port_),
                                    "--dir",
                                    dir_.string(),
                                    "--appendonly",
                                    "yes",
                                    "--appendfsync",
                                    "always",
                                    "--save",
                                    "",
                                    "--daemonize",
                                    "no",
                                    "--protected-mode",
                                    "yes"};
      argv.insert(argv.end(), extra_.begin(), extra_.end());
      child_.Start(argv, (dir_ / "redis.log").string(), false);
      // A port found free a moment ago may be taken by now (another test's connection got it
      // as its own port): redis-server then ends at once, and another port is tried.
      // Someone else listening there answers too: only our own process counts.
      for (int i = 0; i < 200 && !child_.Exited(); ++i) {
        if (Accepts(port_) && RedisIsProcess(port_, child_.Pid())) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      child_.Stop(SIGKILL);
      if (restartKeepsPort_) break;
    }
    throw std::runtime_error("redis-server did not start on port " + std::to_string(port_) +
                             " (see " + (dir_ / "redis.log").string() + ")");
  }
  void Restart() {
    restartKeepsPort_ = true;
    Start();
  }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> extra_;
  int port_ = 0;
  bool restartKeepsPort_ = false;
  Child child_;
};

// Three primaries on loopback made into one Redis Cluster with redis-cli --cluster create.
class RedisCluster {
 public:
  RedisCluster() {
    for (int i = 0; i < 3; ++i) {
      // The cluster bus listens on the port + 10000. Either may be taken between the check and
      // redis-server's bind (the kernel hands the same range to other tests' connections):
      // a node that cannot bind ends at once and is started again on another pair.
      for (int tries = 0; tries < 200 && static_cast<int>(nodes_.size()) == i; ++tries) {
        const int p = FreeLoopbackPort();
        if (p + 10000 > 65535 || Accepts(p + 10000)) continue;
        try {
          nodes_.push_back(std::make_unique<RedisServer>(
              std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-config-file",
                                       "nodes.conf", "--cluster-node-timeout", "2000"},
              p));
        } catch (const std::runtime_error&) {
        }
      }
      if (static_cast<int>(nodes_.size()) == i)
        throw std::runtime_error("no loopback port pair a cluster node could listen on");
    }
    std::string cmd = std::string(KORVANNE_REDIS_CLI) + " --cluster create";
    for (const auto& n : nodes_) cmd += " " + n->Address();
    cmd += " --cluster-replicas 0 --cluster-yes > " + (nodes_[0]->Dir() / "create.log").string() +
           " 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("redis-cli --cluster failed");
    // Every node must see every slot served before the test starts.
    for (const auto& n : nodes_) {
      bool ok = false;
      for (int i = 0; i < 200 && !ok; ++i) {
        const std::string check = std::string(KORVANNE_REDIS_CLI) + " -h 127.0.0.1 -p " +
                                  std::to_string(n->Port()) +
                                  " cluster info | grep -q cluster_state:ok";
        ok = std::system(check.c_str()) == 0;
        if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!ok) throw std::runtime_error("the Redis Cluster did not come up");
    }
  }
  size_t Nodes() const { return nodes_.size(); }
  const RedisServer& Node(size_t i) const { return *nodes_.at(i); }
  // Every node, comma-separated, as --redis-cluster takes them.
  std::string Address() const {
    std::string a;
    for (const auto& n : nodes_) a += (a.empty() ? "" : ",") + n->Address();
    return a;
  }

 private:
  std::vector<std::unique_ptr<RedisServer>> nodes_;
};

// One korvanne-services process on a port of its own choosing.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::string& redisAddress, std::vector<std::string> extra = {},
                          const std::string& listen = "127.0.0.1:0") {
    log_ = (TempDir("services") / "services.log").string();
    // Several addresses are the nodes of a cluster.
    const bool cluster = redisAddress.find(',') != std::string::npos;
    std::vector<std::string> argv{KORVANNE_SERVICES_EXE, cluster ? "--redis-cluster" : "--redis",
                                  redisAddress, "--listen", listen};
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_.Start(argv, log_, true);
    const std::string line = child_.ReadLine(std::chrono::seconds(10));
    const auto at = line.find("://");
    if (at == std::string::npos) throw std::runtime_error("korvanne-services did not start");
    url_ = line.substr(line.rfind(' ', at) + 1);
    port_ = std::stoi(url_.substr(url_.rfind(':') + 1));
  }
  ~ServiceProcess() {
    child_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(log_).parent_path(), ec);
  }
  const std::string& Url() const { return url_; }
  int Port() const { return port_; }

 private:
  Child child_;
  std::string log_;
  std::string url_;
  int port_ = 0;
};

}  // namespace korvanne::testing
