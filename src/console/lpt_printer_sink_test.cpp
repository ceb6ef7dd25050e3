#include "console/lpt_printer_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "base/error.h"

namespace scorvane {
namespace {

class LptPrinterSinkTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lpt-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Lpt() const { return Path("LPT1"); }
  bool Exists(const std::string& path) const {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
  }
  std::string Contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The error number a write raises, or nothing when it succeeds.
  static std::optional<int> WriteError(LptPrinterSink& sink, std::string_view bytes) {
    try {
      sink.Write(bytes);
    } catch (const NumberedError& failure) {
      return failure.number();
    }
    return std::nullopt;
  }

  std::string dir_;
};

TEST_F(LptPrinterSinkTest, PlainSpoolIsCreatedOnTheFirstByteAndAppendedTo) {
  {
    LptPrinterSink sink(Lpt());
    sink.Close();
    EXPECT_FALSE(Exists(Lpt())) << "nothing is opened before the first byte";
    sink.Write("\x1b@AB");
    sink.Write("\r\n\f");
    sink.Close();
    sink.Write("CD");  // a later report opens it again
  }                    // the destructor closes
  EXPECT_EQ(Contents(Lpt()), "\x1b@AB\r\n\fCD");

  std::ofstream(Path("KEPT"), std::ios::binary) << "OLD\r\n";
  LptPrinterSink sink(Path("KEPT"));
  sink.Write("NEW");
  sink.Close();
  EXPECT_EQ(Contents(Path("KEPT")), "OLD\r\nNEW");
}

TEST_F(LptPrinterSinkTest, FailingPrintersGiveTheirErrorNumbers) {
  struct Case {
    const char* name;
    std::function<void(const LptPrinterSinkTest&)> prepare;
    int expected;
  };
  const Case cases[] = {
      {"FIFO without a reader",
       [](const LptPrinterSinkTest& t) { ASSERT_EQ(mkfifo(t.Lpt().c_str(), 0644), 0); },
       error::kPrinterNotReady},
      {"device out of paper (/dev/full)",
       [](const LptPrinterSinkTest& t) { ASSERT_EQ(symlink("/dev/full", t.Lpt().c_str()), 0); },
       error::kPrinterOutOfPaper},
      {"link to a device that is gone",
       [](const LptPrinterSinkTest& t) {
         ASSERT_EQ(symlink(t.Path("lp0").c_str(), t.Lpt().c_str()), 0);
       },
       error::kNoSuchDevice},
      {"a folder named LPT1",
       [](const LptPrinterSinkTest& t) { ASSERT_EQ(mkdir(t.Lpt().c_str(), 0755), 0); },
       error::kAccessRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(Lpt().c_str());
    rmdir(Lpt().c_str());
    c.prepare(*this);
    LptPrinterSink sink(Lpt());
    EXPECT_EQ(WriteError(sink, "\x1b@REPORT\r\n"), c.expected);
    sink.Close();
  }
  EXPECT_FALSE(Exists(Path("lp0"))) << "a missing device must not be replaced by a plain file";
}

TEST_F(LptPrinterSinkTest, FifoReaderGetsEveryByteAndItsGoingAwayIsNotReady) {
  ASSERT_EQ(mkfifo(Lpt().c_str(), 0644), 0);
  int reader = open(Lpt().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  // Far more than a pipe holds: the writes must wait for the reader, not fail half-way.
  std::string report;
  for (int line = 0; report.size() < 256 * 1024; ++line) {
    report += "LINE " + std::to_string(line) + "\r\n";
  }
  LptPrinterSink sink(Lpt());
  std::optional<int> writeError;
  std::thread printing([&] {
    writeError = WriteError(sink, report.substr(0, 1000));
    if (!writeError) writeError = WriteError(sink, report.substr(1000));
  });

  std::string received;
  char buffer[8192];
  while (received.size() < report.size()) {
    pollfd ready{reader, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    ssize_t got = read(reader, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EAGAIN)) break;  // the writer went away
    if (got > 0) received.append(buffer, static_cast<size_t>(got));
  }
  printing.join();
  EXPECT_EQ(writeError, std::nullopt);
  EXPECT_TRUE(received == report) << "received " << received.size() << " of " << report.size();

  close(reader);
  EXPECT_EQ(WriteError(sink, "\f"), error::kPrinterNotReady);
}

}  // namespace
}  // namespace scorvane
