#include "command/command_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "support/temporary_folder.h"

namespace scorvane::command {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Writes the text through a CommandOutput on fd and flushes; the failure, or "" when written.
std::string WriteThrough(int fd, const std::string& text) {
  CommandOutput output(fd);
  std::ostream out(&output);
  out << text << std::flush;
  EXPECT_EQ(static_cast<bool>(out), output.failure().empty());
  return output.failure().empty() ? "" : output.TakeBack();
}

class CommandOutputTest : public testing::TemporaryFolderTest {
 protected:
  const std::string out_ = (directory_ / "out.txt").string();
};

TEST_F(CommandOutputTest, AWriteThatFailsIsToldWithItsReason) {
  const std::string text(100000, 'x');
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(WriteThrough(full, text), "No space left on device");
  close(full);

  // A reader gone, with SIGPIPE ignored as a shell may leave it.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  auto previous = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(WriteThrough(ends[1], text), "Broken pipe");
  std::signal(SIGPIPE, previous);
  close(ends[1]);

  int file = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  EXPECT_EQ(WriteThrough(file, text), "");
  close(file);
  EXPECT_EQ(Contents(out_), text);
}

// A plain file that cannot take the whole output (as on a full disk) is cut back to what it held
// before: no part of the output stays in it.
TEST_F(CommandOutputTest, APlainFileIsLeftAsItWasBefore) {
  std::ofstream(out_, std::ios::binary) << "kept\n";
  int file = open(out_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(file, 0);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 40000;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string told = WriteThrough(file, std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  close(file);
  EXPECT_EQ(told, "File too large");
  EXPECT_EQ(Contents(out_), "kept\n");
}

}  // namespace
}  // namespace scorvane::command
