#include "pdf/pdf_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/refusal.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

namespace fs = std::filesystem;

const std::string kReset = "\x1b@";

class PdfCommandTest : public testing::TemporaryFolderTest {
 protected:
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }

  std::string WriteSpool(const std::string& bytes) const {
    std::string path = Path("LPT1");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The files made are listed in out, the warnings and a refusal in err, a line each. Returns 1
  // when refused or cut at a limit, as the command does.
  int Run(const PdfOptions& options, int inputFd = -1) {
    out.str("");
    err.str("");
    SpoolReport report{[this](const std::string& path) { out << path << '\n'; },
                       [this](const std::string& warning) { err << warning << '\n'; }};
    try {
      return ConvertSpool(options, inputFd, report).limited ? 1 : 0;
    } catch (const Refusal& refusal) {
      err << refusal.what() << '\n';
      return 1;
    }
  }

  static int Pages(const std::string& pdf) {
    FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char line[256];
    int pages = -1;
    while (fgets(line, sizeof line, pipe)) std::sscanf(line, "Pages: %d", &pages);
    pclose(pipe);
    return pages;
  }

  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(PdfCommandTest, WritesOnePdfPerPrintout) {
  std::string spool = WriteSpool(kReset + "STANDINGS\f" + kReset + "PAGE 1\fPAGE 2\x1bzX\f");
  std::string prefix = Path("report");
  EXPECT_EQ(Run({.prefix = prefix, .input = spool}), 0);
  EXPECT_EQ(out.str(), prefix + "-1.pdf\n" + prefix + "-2.pdf\n");
  EXPECT_EQ(Pages(prefix + "-1.pdf"), 1);
  EXPECT_EQ(Pages(prefix + "-2.pdf"), 2);
  EXPECT_FALSE(fs::exists(prefix + "-3.pdf"));
  // The unknown escape: its place in the input is named.
  EXPECT_NE(err.str().find(spool + ", byte 27: unknown escape sequence"), std::string::npos)
      << err.str();
}

TEST_F(PdfCommandTest, ReadsStandardInputForADash) {
  std::string spool = WriteSpool(kReset + "RESULTS of GAMES PLAYED\f");
  int fd = open(spool.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Run({.prefix = Path("stdin"), .input = "-"}, fd), 0) << err.str();
  close(fd);
  EXPECT_EQ(out.str(), Path("stdin") + "-1.pdf\n");
  EXPECT_EQ(Pages(Path("stdin") + "-1.pdf"), 1);
}

TEST_F(PdfCommandTest, RefusesWhatItCannotDo) {
  struct Case {
    const char* name;
    PdfOptions options;
    const char* message;
  };
  std::string spool = WriteSpool(kReset + "X\f");
  const Case cases[] = {
      {"missing spool file", {.input = Path("NOFILE")}, "No such file"},
      {"output folder missing", {.prefix = Path("no/such/dir/out"), .input = spool}, "out-1.pdf"},
      {"following standard input", {.input = "-", .follow = true}, "following needs"},
      // A plain file would be read again from its start, without end.
      {"following a plain file", {.input = spool, .follow = true}, "is not a FIFO"},
      {"following a folder", {.input = directory_.string(), .follow = true}, "is not a FIFO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.options), 1) << c.name;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
    EXPECT_EQ(out.str(), "") << c.name;
  }
  EXPECT_EQ(Run({.prefix = Path("empty"), .input = WriteSpool(kReset + "\r\n" + kReset)}), 0);
  EXPECT_NE(err.str().find("no printout"), std::string::npos) << err.str();
}

// Inputs that would make files without bound are cut at the limits, said so once, and end with
// status 1; what comes before the limit is written.
TEST_F(PdfCommandTest, RunawayInputsStopAtTheLimits) {
  std::string resets;
  for (int i = 0; i < 30; ++i) resets += kReset + "x";
  struct Case {
    const char* name;
    std::string spool;
    std::size_t maxPages;
    int maxPrintouts;
    int files;      // PDF files written
    int lastPages;  // pages of the last of them
    const char* message;
  };
  const Case cases[] = {
      {"form feeds without end", kReset + std::string(50, '\f'), 10, 5, 1, 10,
       "40 pages more than the 10"},
      {"resets without end", resets, 10, 5, 5, 1, "5 PDF files written, the most for one run"},
      {"within both limits", kReset + "A\f" + kReset + std::string(10, '\f'), 10, 2, 2, 10,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string prefix = Path(std::string("limits-") + std::to_string(&c - cases));
    int status = Run({.prefix = prefix,
                      .input = WriteSpool(c.spool),
                      .maxPagesPerPrintout = c.maxPages,
                      .maxPrintouts = c.maxPrintouts});
    EXPECT_EQ(status, c.message == nullptr ? 0 : 1) << err.str();
    EXPECT_TRUE(fs::exists(prefix + "-" + std::to_string(c.files) + ".pdf"));
    EXPECT_FALSE(fs::exists(prefix + "-" + std::to_string(c.files + 1) + ".pdf"));
    EXPECT_EQ(Pages(prefix + "-" + std::to_string(c.files) + ".pdf"), c.lastPages);
    if (c.message != nullptr) {
      std::string said = err.str();
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
      EXPECT_EQ(said.find(c.message), said.rfind(c.message)) << "said more than once: " << said;
    }
  }
}

TEST_F(PdfCommandTest, TheDefaultLimitsKeepAThousandPagesAndFiles) {
  std::string resets;
  for (int i = 0; i < 1002; ++i) resets += kReset + "x";
  EXPECT_EQ(Run({.prefix = Path("resets"), .input = WriteSpool(resets)}), 1);
  EXPECT_TRUE(fs::exists(Path("resets-1000.pdf")));
  EXPECT_FALSE(fs::exists(Path("resets-1001.pdf")));
  EXPECT_EQ(Run({.prefix = Path("feeds"), .input = WriteSpool(kReset + std::string(1200, '\f'))}),
            1);
  EXPECT_EQ(Pages(Path("feeds-1.pdf")), 1000);
}

// One warning per bad byte would bury the few that matter: each is shown a few times, at most
// fifty in all, and the rest are counted on one line.
TEST_F(PdfCommandTest, RepeatedWarningsAreCounted) {
  auto linesWith = [](const std::string& text, const std::string& part) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      count += line.find(part) != std::string::npos;
    return count;
  };
  EXPECT_EQ(Run({.prefix = Path("ones"), .input = WriteSpool(kReset + std::string(10000, '\1'))}),
            0);
  EXPECT_EQ(linesWith(err.str(), "control code 1 is not understood"), 3) << err.str();
  EXPECT_EQ(linesWith(err.str(), "9997 more warnings like those above not shown"), 1) << err.str();

  // Twenty control codes the printer does not understand, a hundred times each.
  std::string mixed = kReset;
  for (int round = 0; round < 100; ++round) {
    for (char code :
         {'\1',   '\2',   '\3',   '\4',   '\5',   '\6',   '\x0b', '\x10', '\x11', '\x13',
          '\x15', '\x16', '\x17', '\x18', '\x19', '\x1a', '\x1c', '\x1d', '\x1e', '\x1f'}) {
      mixed += code;
    }
  }
  EXPECT_EQ(Run({.prefix = Path("mixed"), .input = WriteSpool(mixed)}), 0);
  EXPECT_EQ(linesWith(err.str(), "is not understood"), 50) << err.str();
  EXPECT_EQ(linesWith(err.str(), "1950 more warnings like those above not shown"), 1) << err.str();
}

// With -f the command waits on a FIFO for the module's next report: each time the module closes
// its printer, the printout under way is written.
TEST_F(PdfCommandTest, FollowsAFifoAcrossReports) {
  std::string fifo = Path("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string prefix = Path("lpt");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ConvertSpool({.prefix = prefix, .input = fifo, .follow = true}, -1, {});
    _exit(0);
  }
  auto report = [&](const std::string& bytes, const std::string& pdf) {
    int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    for (int i = 0; i < 200 && Pages(pdf) != 1; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Pages(pdf), 1) << pdf;
  };
  // The second report has no form feed at its end (stopped with the return-to-menu key).
  report(kReset + "FIRST REPORT\f", prefix + "-1.pdf");
  report(kReset + "STOPPED HALF", prefix + "-2.pdf");
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the command should still wait";
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
}

}  // namespace
}  // namespace scorvane
