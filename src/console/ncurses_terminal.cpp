#include "console/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/colour_choice.h"
#include "base/cp437.h"
#include "base/error.h"
#include "console/terminal_signals.h"
#include "console/terminal_tables.h"

// Last: curses defines macros with common names.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace scorvane {

namespace {

// Whether curses owns the terminal, for the exit and terminate paths.
bool gCursesActive = false;
std::terminate_handler gPreviousTerminate = nullptr;

void RestoreTerminalAtExit() {
  if (!gCursesActive) return;
  gCursesActive = false;
  endwin();
}

[[noreturn]] void RestoreTerminalOnTerminate() {
  RestoreTerminalAtExit();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// Whether bytes wait on a terminal, not yet read.
bool BytesWaiting(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 && count > 0;
}

void PutTerminfo(const char* capability) {
  char* text = tigetstr(capability);
  if (text != nullptr && text != reinterpret_cast<char*>(-1)) putp(text);
}

}  // namespace

struct NcursesTerminal::State {
  SCREEN* curses = nullptr;
  bool active = false;
  bool utf8 = false;
  ColourDepth depth = ColourDepth::kNone;
  // Installed before curses starts, so that curses leaves these signals to the program.
  std::optional<TerminalSignals> signals;

  // Curses colour pair of each foreground and background (curses numbers 0 to 15); 0 until made.
  std::array<short, 256> pairs{};
  short nextPair = 1;

  Screen shown;  // the screen last handed to Present
  bool hasShown = false;
  // What the terminal displays now, so that Present redraws only the cells that changed.
  std::array<Screen::Cell, Screen::kRows * Screen::kColumns> drawn{};
  bool drawnValid = false;
  int drawnBorder = -1;

  std::deque<Key> keys;  // decoded, not yet handed out
  bool inputClosed = false;

  short PairFor(int foreground, int background);
  void CursesLook(const Screen::Cell& cell, attr_t& attrs, short& pair);
  void DrawCell(int row, int column, const Screen::Cell& cell);
  void PaintBorder(int border, int rows, int columns);
  void ShowSizeNotice(int rows, int columns);
  // Shows the last presented screen, redrawing only what changed unless drawnValid is false.
  void Draw();
  void HandleResize();
  // Decodes every key curses can hand out now; returns whether there was any input.
  bool TakeCursesInput();
  // Whether the terminal has closed, asked only when it reports itself readable with no byte
  // waiting: a read then returns at once, 0 or an error (EIO) at the end of the input.
  bool InputAtEnd();
  // Gives the terminal back to the signal handlers and curses' memory back; curses must have
  // left full-screen mode.
  void Shutdown();
};

NcursesTerminal::NcursesTerminal() : state_(std::make_unique<State>()) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  State& s = *state_;
  std::setlocale(LC_ALL, "");
  s.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  s.signals.emplace();

  s.curses = newterm(nullptr, stdout, stdin);
  if (s.curses == nullptr) {
    const char* type = std::getenv("TERM");
    s.Shutdown();
    throw std::runtime_error(std::string("cannot use the terminal type ") +
                             (type != nullptr ? type : "(none)"));
  }
  set_term(s.curses);
  // A terminal that cannot place the cursor (TERM=dumb and the like) would show nothing of the
  // screens while keys are read blind: refused before anything is drawn or read.
  const char* placeCursor = tigetstr("cup");
  if (placeCursor == nullptr || placeCursor == reinterpret_cast<char*>(-1)) {
    const char* type = std::getenv("TERM");
    endwin();
    s.Shutdown();
    throw std::runtime_error(std::string("cannot use the terminal type ") +
                             (type != nullptr ? type : "(none)") + ": it cannot place the cursor");
  }
  s.active = true;
  gCursesActive = true;
  static bool exitPathsSet = false;
  if (!exitPathsSet) {
    exitPathsSet = true;
    std::atexit(RestoreTerminalAtExit);
    gPreviousTerminate = std::set_terminate(RestoreTerminalOnTerminate);
  }

  raw();  // Ctrl-C and Ctrl-Z are keys like any other
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // reads never block: the waits block in poll() instead
  set_escdelay(25);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (has_colors() && !ColourTurnedOff()) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is white on black
    s.depth = COLORS >= 16 && COLOR_PAIRS >= 256 ? ColourDepth::kSixteen : ColourDepth::kEight;
  }
  curs_set(1);
}

NcursesTerminal::~NcursesTerminal() {
  if (state_->active) endwin();
  state_->Shutdown();
}

void NcursesTerminal::State::Shutdown() {
  if (active) {
    active = false;
    gCursesActive = false;
  }
  if (curses != nullptr) {
    delscreen(curses);
    curses = nullptr;
  }
  signals.reset();
}

short NcursesTerminal::State::PairFor(int foreground, int background) {
  if (foreground == COLOR_WHITE && background == COLOR_BLACK) return 0;
  short& pair = pairs[static_cast<size_t>(foreground * 16 + background)];
  if (pair == 0 && nextPair < COLOR_PAIRS &&
      init_pair(nextPair, static_cast<short>(foreground), static_cast<short>(background)) == OK) {
    pair = nextPair++;
  }
  return pair;
}

void NcursesTerminal::State::CursesLook(const Screen::Cell& cell, attr_t& attrs, short& pair) {
  CellLook look = LookOf(cell.foreground, cell.background, depth);
  attrs = A_NORMAL;
  if (look.blink) attrs |= A_BLINK;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  pair = depth == ColourDepth::kNone ? 0 : PairFor(look.foreground, look.background);
}

void NcursesTerminal::State::DrawCell(int row, int column, const Screen::Cell& cell) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  CursesLook(cell, attrs, pair);
  if (utf8) {
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t wide;
    setcchar(&wide, glyph, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &wide);
    return;
  }
  // Another locale: line drawing through the terminal's own set, the rest where the locale has
  // the character, else a plain stand-in.
  chtype look = attrs | static_cast<chtype>(COLOR_PAIR(pair));
  if (char letter = LineDrawingLetter(cell.ch); letter != 0) {
    mvaddch(row - 1, column - 1, NCURSES_ACS(letter) | look);
    return;
  }
  if (wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'}; glyph[0] >= 0x80) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t shift{};
    if (std::wcrtomb(bytes, glyph[0], &shift) != static_cast<size_t>(-1)) {
      cchar_t wide;
      setcchar(&wide, glyph, attrs, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &wide);
      return;
    }
  }
  mvaddch(row - 1, column - 1,
          static_cast<chtype>(static_cast<unsigned char>(AsciiFallback(cell.ch))) | look);
}

void NcursesTerminal::State::PaintBorder(int border, int rows, int columns) {
  short pair = 0;
  if (depth != ColourDepth::kNone) {
    int borderColour = BorderColourOf(border, depth);
    pair = PairFor(borderColour, borderColour);
  }
  chtype blank = ' ' | static_cast<chtype>(COLOR_PAIR(pair));
  for (int row = 0; row < rows; ++row) {
    for (int column = row < Screen::kRows ? Screen::kColumns : 0; column < columns; ++column) {
      mvaddch(row, column, blank);
    }
  }
}

void NcursesTerminal::State::ShowSizeNotice(int rows, int columns) {
  drawnValid = false;
  attrset(A_NORMAL);
  erase();
  std::string notice = "Make the terminal at least 80 x 25; it is now " + std::to_string(columns) +
                       " x " + std::to_string(rows) + ".";
  mvaddnstr(0, 0, notice.c_str(), static_cast<int>(notice.size()));
  refresh();
}

void NcursesTerminal::State::Draw() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < Screen::kRows || columns < Screen::kColumns) {
    ShowSizeNotice(rows, columns);
    return;
  }
  if (!drawnValid) {
    attrset(A_NORMAL);
    erase();
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Screen::Cell& cell = shown.At(row, column);
      Screen::Cell& onTerminal =
          drawn[static_cast<size_t>((row - 1) * Screen::kColumns + column - 1)];
      if (drawnValid && onTerminal == cell) continue;
      DrawCell(row, column, cell);
      onTerminal = cell;
    }
  }
  int border = shown.colours().border;
  if (!drawnValid || border != drawnBorder) {
    PaintBorder(border, rows, columns);
    drawnBorder = border;
  }
  drawnValid = true;
  int cursorRow = std::min(std::max(shown.row(), 1), Screen::kRows);
  int cursorColumn = std::min(std::max(shown.column(), 1), Screen::kColumns);
  move(cursorRow - 1, cursorColumn - 1);
  refresh();
}

void NcursesTerminal::Present(const Screen& screen) {
  State& s = *state_;
  if (!s.active) return;
  s.shown = screen;
  s.hasShown = true;
  s.Draw();
}

void NcursesTerminal::State::HandleResize() {
  signals->TakeResize();
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  // The resize may have queued a resize key inside curses, where poll() cannot see it.
  TakeCursesInput();
  drawnValid = false;
  if (hasShown) {
    Draw();
  } else {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (rows < Screen::kRows || columns < Screen::kColumns) ShowSizeNotice(rows, columns);
  }
}

bool NcursesTerminal::State::TakeCursesInput() {
  bool took = false;
  // Until curses has nothing left: it may hold bytes read ahead while it matched an escape
  // sequence, which poll() on the terminal would not report.
  for (;;) {
    wint_t ch = 0;
    int status = get_wch(&ch);
    if (status == ERR) break;
    took = true;
    if (status == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        drawnValid = false;
        signals->NoteResize();
      } else if (ch == KEY_ENTER) {
        keys.push_back(kKeyEnter);
      } else if (ch == KEY_BACKSPACE) {
        keys.push_back(kKeyBackspace);
      } else if (const char* name = keyname(static_cast<int>(ch)); name != nullptr) {
        if (std::uint8_t scan = ScanCodeOf(name); scan != 0) keys.push_back(Key::Extended(scan));
      }
      continue;
    }
    if (ch == L'\n' || ch == L'\r') {
      keys.push_back(kKeyEnter);
    } else if (ch == 127 || ch == 8) {
      keys.push_back(kKeyBackspace);
    } else if (ch != 0) {
      int code = UnicodeToCp437(static_cast<char32_t>(ch));
      if (code > 0) keys.push_back(Key::Char(static_cast<std::uint8_t>(code)));
    }
  }
  return took;
}

bool NcursesTerminal::State::InputAtEnd() {
  unsigned char byte = 0;
  ssize_t got = read(STDIN_FILENO, &byte, 1);
  if (got == 1) {
    // A byte arrived after all: curses decodes it with the next.
    ungetch(byte);
    return false;
  }
  return got == 0 || (errno != EINTR && errno != EAGAIN);
}

std::optional<Key> NcursesTerminal::ReadKey(KeyWait mode) {
  const bool wait = mode == KeyWait::kBlock;
  State& s = *state_;
  if (!s.active) {
    if (wait) throw ProgramEnd{};
    return std::nullopt;
  }
  for (;;) {
    // A stop ends the program only at a wait, never in the middle of a step.
    if (wait && (TerminalSignals::StopRequested() || s.inputClosed)) throw ProgramEnd{};
    if (s.signals->resizePending()) s.HandleResize();
    if (!s.keys.empty()) {
      Key key = s.keys.front();
      s.keys.pop_front();
      return key;
    }
    if (!wait && s.inputClosed) return std::nullopt;

    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {s.signals->wakeDescriptor(), POLLIN, 0}};
    int count = poll(ready, 2, wait ? -1 : 0);
    if (count < 0) {
      if (errno != EINTR) s.inputClosed = true;
    } else if (count > 0) {
      if ((ready[1].revents & POLLIN) != 0) s.signals->DrainWake();
      short input = ready[0].revents;
      if (input != 0) {
        // Bytes curses cannot decode (not UTF-8, not a key) are dropped by it and leave no key:
        // only a terminal with nothing to read that still reports itself readable has closed.
        bool bytesWaiting = BytesWaiting(STDIN_FILENO);
        bool took = s.TakeCursesInput();
        if (!took && !bytesWaiting && ((input & (POLLERR | POLLNVAL)) != 0 || s.InputAtEnd())) {
          s.inputClosed = true;
        }
      }
    }
    if (!wait) {
      if (s.signals->resizePending()) s.HandleResize();
      if (s.keys.empty()) return std::nullopt;
    }
  }
}

void NcursesTerminal::DiscardTypeahead() {
  State& s = *state_;
  s.keys.clear();
  if (s.active) flushinp();
}

void NcursesTerminal::Bell() {
  if (state_->active) beep();
}

void NcursesTerminal::EndCleared() {
  State& s = *state_;
  if (!s.active) return;
  attrset(A_NORMAL);
  erase();
  move(0, 0);
  refresh();
  endwin();
  // Leaving full-screen mode brings back what the terminal showed before; clear that too.
  PutTerminfo("sgr0");
  PutTerminfo("clear");
  std::fflush(stdout);
  s.Shutdown();
}

void NcursesTerminal::EndKeepingScreen() {
  State& s = *state_;
  if (!s.active) return;
  endwin();
  PutTerminfo("sgr0");
  PutTerminfo("clear");
  std::fflush(stdout);
  if (s.hasShown) {
    int lastRow = Screen::kRows;
    while (lastRow > 0 &&
           s.shown.RowText(lastRow).find_first_not_of(std::string(" \0", 2)) == std::string::npos) {
      --lastRow;
    }
    for (int row = 1; row <= lastRow; ++row) {
      std::string line;
      for (int column = 1; column <= Screen::kColumns; ++column) {
        std::uint8_t ch = s.shown.At(row, column).ch;
        if (s.utf8) {
          line += Cp437ToUtf8(ch);
        } else {
          line += AsciiFallback(ch);
        }
      }
      line.erase(line.find_last_not_of(' ') + 1);
      line += '\n';
      std::fputs(line.c_str(), stdout);
    }
    std::fflush(stdout);
  }
  s.Shutdown();
}

std::vector<int> NcursesTerminal::WakeDescriptors() const {
  if (!state_->active) return {};
  return {STDIN_FILENO, state_->signals->wakeDescriptor()};
}

bool NcursesTerminal::StopSignalled() { return TerminalSignals::StopRequested(); }

bool NcursesTerminal::StopRequested() const {
  return TerminalSignals::StopRequested() || state_->inputClosed;
}

}  // namespace scorvane
