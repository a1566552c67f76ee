// A throwaway certificate authority and loopback HTTPS servers (http_test_server.py) for tests that need
// a real TLS peer. Certificates are made with the openssl tool in a temporary folder; the servers listen
// on 127.0.0.1 on ports the OS picks and end when this object (or the whole test process) goes away.
//
//   if (std::string missing = TestHttpsServer::MissingTool(); !missing.empty()) GTEST_SKIP() << missing;
//   TestHttpsServer server;                     // ADD_FAILURE and not ok() if it cannot start
//   options.ca_file = server.ca_file();
//   Http::Get(server.Url("/ok"), ...);
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PlatformTestSupport.h"

extern char** environ;

namespace engine::platform_test {

class TestHttpsServer {
 public:
  // Why the servers cannot run here ("" when they can): the tools they need are missing.
  static std::string MissingTool() {
    for (const char* tool : {"openssl", "python3"}) {
      const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
      if (std::system(probe.c_str()) != 0) return std::string(tool) + " is not installed";
    }
    return {};
  }

  // `root`: a folder whose files the servers also serve (by path), for document fixtures.
  explicit TestHttpsServer(const std::filesystem::path& root = {}) {
    if (!MakeCertificates()) return;
    Spawn(root);
  }
  ~TestHttpsServer() {
    if (to_server_ >= 0) close(to_server_);  // the server exits when its input closes
    if (from_server_ >= 0) close(from_server_);
    if (pid_ > 0) {
      bool reaped = false;
      for (int i = 0; i < 200 && !reaped; ++i) {
        reaped = waitpid(pid_, nullptr, WNOHANG) != 0;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!reaped) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  bool ok() const { return good_ != 0; }
  std::string ca_file() const { return (folder_.path() / "ca.pem").string(); }
  int port() const { return good_; }
  std::string Url(const std::string& path) const { return Origin(good_) + path; }
  std::string RogueUrl(const std::string& path) const { return Origin(rogue_) + path; }
  std::string WrongHostUrl(const std::string& path) const { return Origin(wrong_host_) + path; }
  std::string PlainUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(plain_) + path;
  }

 private:
  static std::string Origin(int port) { return "https://127.0.0.1:" + std::to_string(port); }

  bool Run(const std::string& command) {
    const std::string line = "cd '" + folder_.path().string() + "' && " + command + " >>openssl.log 2>&1";
    if (std::system(line.c_str()) == 0) return true;
    ADD_FAILURE() << "certificate step failed: " << command << "\n"
                  << ReadBytes(folder_.path() / "openssl.log");
    return false;
  }

  // A key and certificate `name`.pem for `san`, signed by the CA `ca`.
  bool Leaf(const std::string& name, const std::string& ca, const std::string& san, int serial) {
    std::ofstream(folder_.path() / (name + ".ext"))
        << "subjectAltName=" << san << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    return Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
               ".key -out " + name + ".csr -subj /CN=" + name) &&
           Run("openssl x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca +
               ".key -set_serial " + std::to_string(serial) + " -days 2 -extfile " + name + ".ext -out " +
               name + ".pem");
  }
  bool Authority(const std::string& name) {
    return Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
               ".key -out " + name + ".pem -days 2 -subj /CN=" + name +
               " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  }
  bool MakeCertificates() {
    return Authority("ca") && Authority("rogue_ca") && Leaf("good", "ca", "IP:127.0.0.1,DNS:localhost", 11) &&
           Leaf("rogue", "rogue_ca", "IP:127.0.0.1,DNS:localhost", 12) &&
           Leaf("wronghost", "ca", "DNS:wrong.example", 13);
  }

  void Spawn(const std::filesystem::path& root) {
    int in[2], out[2];
    // Close-on-exec: a second server must not inherit this one's pipes (it would keep this one alive).
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dir = folder_.path().string();
    std::vector<std::string> args = {"python3", TIPTOE_TESTS_DIR "/engine/platform/http_test_server.py"};
    for (const char* name : {"good", "rogue", "wronghost"}) {
      args.push_back(std::string("--") + name + "-cert");
      args.push_back(dir + "/" + name + ".pem");
      args.push_back(std::string("--") + name + "-key");
      args.push_back(dir + "/" + name + ".key");
    }
    if (!root.empty()) {
      args.push_back("--root");
      args.push_back(root.string());
    }
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_server_ = in[1];
    from_server_ = out[0];
    if (spawned != 0) {
      pid_ = 0;
      ADD_FAILURE() << "cannot start python3";
      return;
    }
    // The servers announce their ports in one line; generous, a loaded CI machine is slow to start Python.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{from_server_, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(from_server_, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    const nlohmann::json ports = nlohmann::json::parse(line, nullptr, false);
    if (!ports.is_object()) {
      ADD_FAILURE() << "the test servers did not start: \"" << line << "\"";
      return;
    }
    rogue_ = ports.value("rogue", 0);
    wrong_host_ = ports.value("wronghost", 0);
    plain_ = ports.value("plain", 0);
    good_ = ports.value("good", 0);
  }

  TempFolder folder_;
  pid_t pid_ = 0;
  int to_server_ = -1;
  int from_server_ = -1;
  int good_ = 0, rogue_ = 0, wrong_host_ = 0, plain_ = 0;
};

}  // namespace engine::platform_test
