/*
 * Turns SIGTERM, SIGHUP and SIGWINCH into flags that ordinary code can ask for, plus a byte in a
 * pipe that ends a blocked poll(). The handlers reach only file-level state, so the constructor
 * publishes the pipe's write end in gWakeWrite before installing them. The destructor goes the
 * other way: old handlers back first, then the descriptor withdrawn, then the pipe closed.
 */
#include "console/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace scorvane {

namespace {

// Set by the handlers, read by the waits. The handlers also write a byte to the wake pipe.
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gResized = 0;
volatile int gWakeWrite = -1;

void WakeWaits() {
  int fd = gWakeWrite;
  if (fd < 0) return;
  char byte = 1;
  // The pipe does not block, so when it is full the byte is dropped; the bytes already in it still
  // wake the wait.
  [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);
}

extern "C" void OnStopSignal(int) {
  // write may change errno, which the interrupted code may be about to read.
  int savedErrno = errno;
  gStopRequested = 1;
  WakeWaits();
  errno = savedErrno;
}

extern "C" void OnResizeSignal(int) {
  int savedErrno = errno;
  gResized = 1;
  WakeWaits();
  errno = savedErrno;
}

}  // namespace

TerminalSignals::TerminalSignals() {
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make the wake pipe: ") + std::strerror(errno));
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  gWakeWrite = wakeWrite_;

  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, &previousTerm_);
  sigaction(SIGHUP, &stop, &previousHup_);
  struct sigaction resize {};
  resize.sa_handler = OnResizeSignal;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &previousWinch_);
  std::signal(SIGPIPE, SIG_IGN);
}

TerminalSignals::~TerminalSignals() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGHUP, &previousHup_, nullptr);
  sigaction(SIGWINCH, &previousWinch_, nullptr);
  gWakeWrite = -1;
  close(wakeWrite_);
  close(wakeRead_);
}

void TerminalSignals::DrainWake() {
  char bytes[64];
  // The read end does not block either, so an empty pipe ends the loop.
  while (read(wakeRead_, bytes, sizeof bytes) > 0) {
  }
}

bool TerminalSignals::resizePending() const { return gResized != 0; }
void TerminalSignals::TakeResize() { gResized = 0; }
void TerminalSignals::NoteResize() { gResized = 1; }

bool TerminalSignals::StopRequested() { return gStopRequested != 0; }

}  // namespace scorvane
