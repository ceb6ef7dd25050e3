#include "console/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace scorvane {
namespace {

bool Readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

volatile std::sig_atomic_t gResizesBefore = 0;
extern "C" void CountResize(int) { gResizesBefore = gResizesBefore + 1; }

// A resize is noted and wakes a wait; afterwards the handler from before answers again. (Stop
// signals are left out: the program is to end after one.)
TEST(TerminalSignalsTest, AResizeWakesTheWaitsAndTheHandlerBeforeComesBack) {
  gResizesBefore = 0;
  struct sigaction counting {};
  counting.sa_handler = CountResize;
  sigemptyset(&counting.sa_mask);
  struct sigaction original {};
  ASSERT_EQ(sigaction(SIGWINCH, &counting, &original), 0);
  {
    TerminalSignals signals;
    EXPECT_FALSE(signals.resizePending());
    EXPECT_FALSE(Readable(signals.wakeDescriptor()));
    ASSERT_EQ(raise(SIGWINCH), 0);
    EXPECT_TRUE(signals.resizePending());
    EXPECT_TRUE(Readable(signals.wakeDescriptor()));
    signals.DrainWake();
    EXPECT_FALSE(Readable(signals.wakeDescriptor()));
    signals.TakeResize();
    EXPECT_FALSE(signals.resizePending());
    EXPECT_EQ(gResizesBefore, 0);
  }
  ASSERT_EQ(raise(SIGWINCH), 0);
  EXPECT_EQ(gResizesBefore, 1);
  sigaction(SIGWINCH, &original, nullptr);
}

}  // namespace
}  // namespace scorvane
