// The real program on a pseudo-terminal that closes under it without a hangup signal (the program
// is not in the terminal's session): the next wait for a key must end the program, neither
// hanging nor spinning.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temporary_folder.h"

namespace {

constexpr const char* kProgram = SCORVANE_PROGRAM;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ClosedTerminalTest : public scorvane::testing::TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    dir_ = directory_.string();
    WriteFile(dir_ + "/TRANSFER", "\"OFFICE\",14,1,1\r\n");
    WriteFile(dir_ + "/OFFICE.CUR", "4,4,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
    WriteFile(dir_ + "/OFFICE.DAT",
              "\"BEARS\",\"BEAR\"\r\n\"LIONS\",\"LION\"\r\n\"PACKERS\",\"PACK\"\r\n"
              "\"VIKINGS\",\"VIKE\"\r\n\"ANN\",1,2,3,1\r\n\"BOB\",2,1,4,2\r\n"
              "\"CAROL\",1,1,4,2\r\n\"DAVE\",2,2,3,1\r\n"
              "\"WEEK 1\",\"FIRST\",\"SECOND\",\"THIRD\",\"THANKS\",\"GOOD LUCK\"\r\n");
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    TemporaryFolderTest::TearDown();
  }

  // Starts the program on a new 80 x 25 pseudo-terminal, in a session of its own that has no
  // controlling terminal, so that closing the terminal sends no SIGHUP.
  void Start() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    ASSERT_EQ(openpty(&master_, &slave, nullptr, nullptr, &size), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setsid();
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      dup2(slave, STDERR_FILENO);
      close(slave);
      close(master_);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(kProgram, kProgram, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
  }

  // Reads what the program draws until the text appears; false after a few seconds without it.
  bool ReadUntil(const std::string& text) {
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }

  // The exit status, or -1 when the program is still running after a few seconds.
  int WaitForExit(rusage& usage) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      pid_t done = wait4(child_, &status, WNOHANG, &usage);
      if (done == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(20000);
    }
    return -1;
  }

  std::string dir_;
  int master_ = -1;
  pid_t child_ = -1;
};

TEST_F(ClosedTerminalTest, TheWaitingMenuEndsTheProgram) {
  Start();
  ASSERT_TRUE(ReadUntil("STANDINGS")) << "the menu never appeared";
  close(master_);
  master_ = -1;
  rusage usage{};
  EXPECT_EQ(WaitForExit(usage), 1) << "the program did not end as stopped";
  double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  EXPECT_LT(cpuSeconds, 1.0) << "the program spun after its terminal closed";
}

}  // namespace
