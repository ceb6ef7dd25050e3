/*
 * Builds a toy CLI11 command once per test and compares the generated manual page and bash
 * completion with expected fragments. The fixture defines the command in its constructor, and
 * Manual and Completion each describe it afresh and fill a tiny template. Because a fragment often
 * spans several items, it checks their order and what stands between them as well as their
 * presence.
 */
#include "command/command_reference.h"

#include <gtest/gtest.h>

#include <sstream>

namespace scorvane::command {
namespace {

// A small command with what the pages must carry: a subcommand under a subcommand, a hidden
// option and a hidden subcommand, a flag with two names, values of each kind, a footer with
// paragraphs and a list, and texts roff would misread.
class CommandReferenceTest : public ::testing::Test {
 protected:
  CommandReferenceTest() : app_("A toy.", "toy") {
    app_.set_version_flag("--version", "toy 1");
    CLI::App* make = app_.add_subcommand("make", "Makes a thing");
    // The footer holds each kind of block in turn: two adjacent usage forms, a paragraph over two
    // lines, a list whose first item goes on in a deeper line, and a paragraph after the list.
    make->footer(
        "toy make [--dir FOLDER] NAME\ntoy make --odds FILE\n\n"
        "A paragraph\ngoing on.\n  ITEM   an item\n         going on\n  OTHER  another\n\n"
        "After the list.");
    make->add_option("NAME", text_, "the pool");
    make->add_option("--dir", text_, "a folder")->type_name("FOLDER");
    make->add_option("--style", text_, "a style")->check(CLI::IsMember({"plain", "excel"}));
    // The transformer's type name lists the words with their numbers, so this option shows that
    // only "near" and "under" are offered.
    make->add_option("--rule", number_, "a rule")
        ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"near", 0}, {"under", 1}}));
    // An empty group is how CLI11 hides an option; the same call hides the subcommand "internal"
    // below.
    make->add_option("--secret", text_, "never shown")->group("");
    make->add_flag("-q,--quiet", flag_, "say less");
    make->add_option("--odds", text_, "an odds file")->option_text("FILE");
    make->add_option("--jobs", number_, "threads")->type_name("N");
    // The default makes CLI11 write "FOLDER=.", which has to come out as "FOLDER" with "(default:
    // .)" in the description.
    make->add_option("--into", text_, "a place")->type_name("FOLDER")->default_str(".");
    // The leading dot would be a roff request, and the backslash and quotes need escapes of their
    // own in some places.
    CLI::App* deep = make->add_subcommand("deep", ".a dot first, a \\ and \"quotes\"");
    deep->add_option("POOL", pools_, "the pools")->required();
    app_.add_subcommand("internal", "never shown")->group("");
  }

  std::string Manual() {
    std::ostringstream out;
    WriteManualPage(DescribeCommand(app_),
                    ".TH TOY 1\n.\\\" {{OPTIONS}}\n.SH MORE\n.\\\" {{SUBCOMMANDS}}\n", out);
    return out.str();
  }
  std::string Completion() {
    std::ostringstream out;
    // The lines around the marker show that ordinary lines survive and where the definitions begin
    // and end.
    WriteBashCompletion(DescribeCommand(app_), "before\n# {{DEFINITIONS}}\nafter\n", out);
    return out.str();
  }

  // The options are bound by reference to the members below, which all exist by the time the
  // constructor's body runs. No command line is parsed here, so they keep their initial values.
  CLI::App app_;
  std::string text_;
  int number_ = 0;
  bool flag_ = false;
  std::vector<std::string> pools_;
};

// The fragment with "\-\-version" runs on into ".SH MORE", which shows that the top level's
// options end there and that the subcommands go to the second marker.
TEST_F(CommandReferenceTest, TheManualHasEverySubcommandAndOptionOnce) {
  const std::string manual = Manual();
  for (const char* expected : {
           ".TH TOY 1\n.TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n",
           ".TP\n\\fB\\-\\-version\\fR\nDisplay program version information and exit\n.SH MORE\n",
           ".SS \"toy make [OPTIONS] [NAME] [SUBCOMMAND]\"\nMakes a thing.\n.TP\n\\fINAME\\fR\n"
           "the pool\n",
           // Each usage form on a line of its own; a default in words, not CLI11's FOLDER=.
           ".TP\n\\fB\\-\\-into\\fR\\fI FOLDER\\fR\na place (default: .)\n",
           "a place (default: .)\n.PP\ntoy make [\\-\\-dir FOLDER] NAME\n.br\ntoy make \\-\\-odds "
           "FILE\n"
           ".PP\nA paragraph going on.\n.TP\n\\fBITEM\\fR\nan item going on\n.TP\n"
           "\\fBOTHER\\fR\nanother\n.PP\nAfter the list.\n",
           ".TP\n\\fB\\-\\-dir\\fR\\fI FOLDER\\fR\na folder\n",
           ".TP\n\\fB\\-q\\fR, \\fB\\-\\-quiet\\fR\nsay less\n",
           ".TP\n\\fB\\-\\-odds\\fR\\fI FILE\\fR\nan odds file\n",
           ".SS \"toy make deep [OPTIONS] POOL...\"\n\\&.a dot first, a \\e and "
           "\"quotes\".\n",
           ".TP\n\\fIPOOL\\fR ...\nthe pools\n",
       }) {
    EXPECT_NE(manual.find(expected), std::string::npos) << "missing:\n"
                                                        << expected << "\nin:\n"
                                                        << manual;
  }
  // The descriptions of the hidden entries are not searched for; their names are, and neither may
  // occur anywhere in the page.
  EXPECT_EQ(manual.find("secret"), std::string::npos) << manual;
  EXPECT_EQ(manual.find("internal"), std::string::npos) << manual;
}

// Several routes to a completion kind meet in the 'make' case: --odds is a file by its option
// text, --dir a folder by its type name, --style a choice by its validator, and --jobs is "none"
// since N is no known word. The flag -q, --quiet is among the options but has no entry in the
// values.
TEST_F(CommandReferenceTest, TheCompletionKnowsEachPathsWordsAndKinds) {
  const std::string completion = Completion();
  for (const char* expected : {
           "before\n    '')\n      _scorvane_pool_subcommands='make'\n"
           "      _scorvane_pool_options='-h --help --version'\n"
           "      _scorvane_pool_values=''\n      _scorvane_pool_positionals='' ;;\n",
           "    'make')\n      _scorvane_pool_subcommands='deep'\n"
           "      _scorvane_pool_options='-h --help --dir --style --rule -q --quiet --odds "
           "--jobs --into'\n"
           "      _scorvane_pool_values='--dir=dir --style=choice:plain|excel "
           "--rule=choice:near|under --odds=file --jobs=none --into=dir'\n"
           "      _scorvane_pool_positionals='pool' ;;\n",
           "    'make deep')\n      _scorvane_pool_subcommands=''\n"
           "      _scorvane_pool_options='-h --help'\n      _scorvane_pool_values=''\n"
           "      _scorvane_pool_positionals='file...' ;;\nafter\n",
       }) {
    EXPECT_NE(completion.find(expected), std::string::npos) << "missing:\n"
                                                            << expected << "\nin:\n"
                                                            << completion;
  }
}

}  // namespace
}  // namespace scorvane::command
