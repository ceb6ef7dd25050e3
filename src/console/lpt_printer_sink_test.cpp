/*
 * Runs LptPrinterSink against real files, links, FIFOs and a device in a temporary folder, and
 * checks the bytes that arrive and the error numbers raised. The first fixture turns a raised
 * error into a value that can be compared. The second adds a FIFO whose reader takes bytes only
 * when a test drains it, so a long write fills it and has to wait. Where a write needs something
 * to happen meanwhile, such as reading or a key press, a second thread runs beside it and is
 * joined before the results are compared.
 */
#include "console/lpt_printer_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "base/error.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

class LptPrinterSinkTest : public testing::TemporaryFolderTest {
 public:
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  std::string Lpt() const { return Path("LPT1"); }
  // Looks at the name itself with lstat, so a link whose target is missing still counts as
  // existing.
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
};

TEST_F(LptPrinterSinkTest, PlainSpoolIsCreatedOnTheFirstByteAndAppendedTo) {
  {
    LptPrinterSink sink(Lpt());
    sink.Close();
    EXPECT_FALSE(Exists(Lpt())) << "nothing is opened before the first byte";
    // The hex escape ends at the @, which is no hex digit: these are the four bytes ESC, @, A and
    // B.
    sink.Write("\x1b@AB");
    sink.Write("\r\n\f");
    sink.Close();
    sink.Write("CD");  // a later report opens it again
  }                    // the destructor closes
  EXPECT_EQ(Contents(Lpt()), "\x1b@AB\r\n\fCD");

  // The temporary stream closes at the end of this statement, so the old bytes are in the file
  // before the sink appends.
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
  // The cases fail at different steps: the FIFO, the dangling link and the folder are refused by
  // open, while /dev/full opens and fails only at the write.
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
    // Clears what the case before left: unlink removes a FIFO or a link but not a folder, which
    // rmdir then takes. On the first round both find nothing.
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
  // The reader must be there before the first write, or the sink's open fails with ENXIO.
  // Non-blocking, this open does not wait for a writer.
  int reader = open(Lpt().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  // Far more than a pipe holds: the writes must wait for the reader, not fail half-way.
  std::string report;
  // Numbered lines make lost, repeated or reordered bytes show up in the comparison.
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
    // Five seconds without a byte end the loop, so a failed writer gives a failed comparison and
    // not a hang.
    if (poll(&ready, 1, 5000) <= 0) break;
    ssize_t got = read(reader, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EAGAIN)) break;  // the writer went away
    if (got > 0) received.append(buffer, static_cast<size_t>(got));
  }
  printing.join();
  EXPECT_EQ(writeError, std::nullopt);
  // Compared as a bool so that a failure prints two sizes and not the whole report.
  EXPECT_TRUE(received == report) << "received " << received.size() << " of " << report.size();

  close(reader);
  // The sink still has the FIFO open, so this write itself meets EPIPE; SIGPIPE has been ignored
  // since Open.
  EXPECT_EQ(WriteError(sink, "\f"), error::kPrinterNotReady);
}

// A FIFO printer whose reader holds it open and reads nothing, and a pipe that stands for the
// keyboard of a stalled write.
class StalledPrinterTest : public LptPrinterSinkTest {
 public:
  void SetUp() override {
    LptPrinterSinkTest::SetUp();
    ASSERT_EQ(mkfifo(Lpt().c_str(), 0644), 0);
    reader_ = open(Lpt().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0);
    ASSERT_EQ(pipe2(keyboard_, O_NONBLOCK | O_CLOEXEC), 0);
  }
  void TearDown() override {
    close(reader_);
    close(keyboard_[0]);
    close(keyboard_[1]);
    LptPrinterSinkTest::TearDown();
  }

  // Far more than the FIFO holds.
  static std::string LongReport() { return std::string(512 * 1024, 'X'); }
  void PressKey() { ASSERT_EQ(write(keyboard_[1], "k", 1), 1); }
  // Takes the keys pressed so far; returns how many.
  int TakeKeys() {
    char keys[16];
    ssize_t got = read(keyboard_[0], keys, sizeof keys);
    return got > 0 ? static_cast<int>(got) : 0;
  }
  PrinterWaits Waits(std::chrono::milliseconds stallLimit, std::function<void()> onWake) {
    PrinterWaits waits;
    waits.wakeDescriptors = {keyboard_[0]};
    waits.onWake = std::move(onWake);
    waits.stallLimit = stallLimit;
    return waits;
  }
  size_t FifoCapacity() const { return static_cast<size_t>(fcntl(reader_, F_GETPIPE_SZ)); }
  // Reads what the FIFO holds, up to limit bytes; returns how many were read.
  size_t Drain(size_t limit) {
    char buffer[8192];
    size_t total = 0;
    while (total < limit) {
      ssize_t got = read(reader_, buffer, std::min(sizeof buffer, limit - total));
      if (got <= 0) break;
      total += static_cast<size_t>(got);
    }
    return total;
  }

  int reader_ = -1;
  int keyboard_[2] = {-1, -1};
};

using Clock = std::chrono::steady_clock;

// Counts the processor time of all threads; time asleep in poll adds nothing.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST_F(StalledPrinterTest, PrinterThatTakesNothingIsNotReadyAfterTheLimitWithoutSpinning) {
  LptPrinterSink sink(Lpt(), Waits(std::chrono::milliseconds(400), [] {}));
  Clock::time_point start = Clock::now();
  double cpuBefore = ProcessCpuSeconds();
  try {
    sink.Write(LongReport());
    FAIL() << "the write to a stalled printer succeeded";
  } catch (const NumberedError& failure) {
    EXPECT_EQ(failure.number(), error::kPrinterNotReady);
  }
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(400));
  EXPECT_LT(waited, std::chrono::seconds(5));
  // A loop that spun through the 400 ms would use about 0.4 s of processor time.
  EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.2) << "the wait spun";
  EXPECT_EQ(Drain(LongReport().size()), FifoCapacity()) << "the bytes written before stay";
}

TEST_F(StalledPrinterTest, SlowPrinterThatKeepsTakingBytesIsNeverTimedOut) {
  // The printer takes 16 KB every 100 ms: far longer in all than the limit, never stalled for it.
  LptPrinterSink sink(Lpt(), Waits(std::chrono::milliseconds(300), [] {}));
  // The FIFO takes its capacity at once; the other 96 KB need six drains of 16 KB, about 600 ms
  // against a limit of 300 ms. Each byte count taken moves the deadline on.
  std::string report = LongReport().substr(0, FifoCapacity() + 96 * 1024);
  std::atomic<bool> done{false};
  // Not atomic: the printer thread alone changes it until the join, this thread after it.
  size_t received = 0;
  std::thread printer([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      received += Drain(16 * 1024);
    }
  });
  std::optional<int> writeError = WriteError(sink, report);
  sink.Close();
  done = true;
  printer.join();
  // Bytes still in the FIFO outlast the sink's Close because reader_ holds it open.
  received += Drain(report.size());
  EXPECT_EQ(writeError, std::nullopt);
  EXPECT_EQ(received, report.size());
}

TEST_F(StalledPrinterTest, KeysAreHeardWhileThePrinterIsStalled) {
  struct ReturnPressed {};
  // Needs no lock, because onWake runs on the thread that called Write.
  int keysSeen = 0;
  // The first key is an ordinary one and the write waits on; the second is the return key.
  LptPrinterSink sink(Lpt(), Waits(std::chrono::seconds(20), [&] {
                        keysSeen += TakeKeys();
                        if (keysSeen >= 2) throw ReturnPressed{};
                      }));
  std::thread keyboard([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PressKey();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PressKey();
  });
  Clock::time_point start = Clock::now();
  EXPECT_THROW(sink.Write(LongReport()), ReturnPressed);
  keyboard.join();
  // Well below the 20 s stall limit, so it was the key at about 400 ms that ended the write.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(keysSeen, 2);
  EXPECT_EQ(Drain(LongReport().size()), FifoCapacity());
}

}  // namespace
}  // namespace scorvane
