/*
 * Turns a CLI11 command tree into CommandReference values and prints those either as roff for a
 * manual page or as case branches for bash completion. DescribeApp goes down through the visible
 * subcommands, while DescribeOption and CompletionOf reduce each option to names, value text and a
 * completion kind. FillTemplate then copies a template line by line and calls a writer where a
 * marker line stands. The writers read only the described values, never CLI11 itself, so what
 * DescribeApp skips is absent from both outputs.
 */
#include "command/command_reference.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string_view>

namespace scorvane::command {

namespace {

constexpr std::string_view kOptionsMarker = ".\\\" {{OPTIONS}}";
constexpr std::string_view kSubcommandsMarker = ".\\\" {{SUBCOMMANDS}}";
constexpr std::string_view kDefinitionsMarker = "# {{DEFINITIONS}}";

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

// Text of spaces and tabs alone gives an empty string at once. For a lone "\r", start is 0 and end
// is npos, so the length end - start + 1 wraps to 0 and the result is empty as well.
std::string Trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(start, end - start + 1));
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool Visible(const CLI::Option* option) { return !option->get_group().empty(); }
bool Visible(const CLI::App* app) { return !app->get_group().empty() && !app->get_disabled(); }

// The members a validator such as CLI::IsMember allows: "TEXT:{plain,excel}" gives
// "choice:plain|excel", as does a CLI::CheckedTransformer's "RULE:value in {plain->0,excel->1}
// OR {0,1}" (the words, not what they stand for); nothing when there is no such list, or a member
// a shell word cannot hold as it is.
std::string Choices(const std::string& typeName) {
  // The search starts at the colon and takes the first pair of braces after it, so in "RULE:value
  // in {near->0,under->1} OR {0,1}" the numbers after OR are not read.
  size_t open = typeName.find('{', typeName.find(':'));
  size_t close = typeName.find('}', open);
  if (typeName.find(':') == std::string::npos || open == std::string::npos ||
      close == std::string::npos) {
    return "";
  }
  std::string choices;
  std::stringstream members(typeName.substr(open + 1, close - open - 1));
  for (std::string member; std::getline(members, member, ',');) {
    // "near->0" is cut to "near"; a member without an arrow makes find return npos, and substr
    // keeps it whole.
    member = member.substr(0, member.find("->"));
    // One unfit member drops the whole list, so that no partial list is offered. A space would
    // split the entry in the completion's word lists, and "|" is what separates the choices
    // themselves.
    if (member.empty() || member.find_first_of(" \t'\"\\|$`") != std::string::npos) return "";
    choices += (choices.empty() ? "" : "|") + member;
  }
  return choices.empty() ? "" : "choice:" + choices;
}

std::string CompletionOf(const CLI::Option& option) {
  // An option that can take no items is a flag and has no value to complete.
  if (option.get_items_expected_max() == 0) return "none";
  std::string choices = Choices(option.get_type_name());
  if (!choices.empty()) return choices;
  std::string word;
  // The word that names the value comes from the first source that has one: a positional's own
  // name, then the option text, then the type name up to its colon. "TEXT:{a b}", refused by
  // Choices, thus leaves "TEXT", which ends as "none".
  if (option.get_positional()) {
    word = option.get_name(true, false);
  } else if (!option.get_option_text().empty()) {
    word = option.get_option_text();
  } else {
    word = option.get_type_name().substr(0, option.get_type_name().find(':'));
  }
  word = Upper(Trimmed(word));
  if (word == "FOLDER" || word == "DIR" || word == "DIRECTORY") return "dir";
  // Only a positional NAME means a pool; an option whose value is called NAME falls through to
  // "none".
  if (option.get_positional() && word == "NAME") return "pool";
  if (word == "FILE" || word == "PATH" || word == "SPOOL" || word == "PREFIX" || word == "POOL" ||
      word.ends_with("FILE") || word.find('.') != std::string::npos) {
    return "file";
  }
  return "none";
}

OptionReference DescribeOption(const CLI::Option& option, const CLI::Formatter& formatter) {
  OptionReference reference;
  reference.positional = option.get_positional();
  reference.takesValue = option.get_items_expected_max() != 0;
  // CLI11 gives an option bound to a vector this very large maximum, so a positional with a small
  // fixed count does not count as repeating.
  reference.repeats =
      reference.positional && option.get_expected_max() >= CLI::detail::expected_max_vector_size;
  reference.description = option.get_description();
  reference.completion = CompletionOf(option);
  if (reference.positional) {
    reference.names.push_back(option.get_name(true, false));
  } else {
    for (const std::string& name : option.get_snames()) reference.names.push_back("-" + name);
    for (const std::string& name : option.get_lnames()) reference.names.push_back("--" + name);
    // CLI11 writes a default after the value's name ("FOLDER=."); the page tells it in words.
    reference.valueText = formatter.make_option_opts(&option);
    const std::string fallback = option.get_default_str();
    // With the value text " FOLDER=." and the default ".", "=." is found at 7 and two characters
    // go, leaving " FOLDER". Without a default, at is npos and nothing is changed.
    const size_t at =
        fallback.empty() ? std::string::npos : reference.valueText.find("=" + fallback);
    if (at != std::string::npos) {
      reference.valueText.erase(at, fallback.size() + 1);
      // A description that already speaks of its default is left alone, so the page does not tell
      // it twice.
      if (reference.description.find("default") == std::string::npos) {
        reference.description += " (default: " + fallback + ")";
      }
    }
  }
  return reference;
}

CommandReference DescribeApp(const CLI::App& app, std::vector<std::string> path,
                             const CLI::Formatter& formatter) {
  CommandReference reference;
  reference.path = std::move(path);
  // The whole path is passed as the name, so a nested command's usage reads "toy make deep ..."
  // and not just "deep ...".
  std::string usage = formatter.make_usage(&app, Joined(reference.path, " "));
  usage = Trimmed(usage);
  if (usage.starts_with("Usage: ")) usage.erase(0, 7);
  reference.usage = usage;
  reference.description = app.get_description();
  reference.footer = app.get_footer();
  // Two passes put the positionals first, as OptionReference lists need, and keep CLI11's order
  // within each group.
  for (bool positionals : {true, false}) {
    for (const CLI::Option* option : app.get_options([positionals](const CLI::Option* option) {
           return Visible(option) && option->get_positional() == positionals;
         })) {
      reference.options.push_back(DescribeOption(*option, formatter));
    }
  }
  // A hidden subcommand is skipped before the recursion, so everything under it is left out too.
  for (const CLI::App* subcommand :
       app.get_subcommands([](const CLI::App* sub) { return Visible(sub); })) {
    std::vector<std::string> subpath = reference.path;
    subpath.push_back(subcommand->get_name());
    reference.subcommands.push_back(DescribeApp(*subcommand, std::move(subpath), formatter));
  }
  return reference;
}

// ---- The manual page.

// Text as roff takes it: backslashes and minus signs escaped, no line that starts as a request.
std::string Roff(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else {
      escaped += c;
    }
  }
  // "\&" prints nothing but takes the first column, so ".a dot" becomes "\&.a dot" and roff does
  // not read it as a request.
  if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\'')) {
    escaped.insert(0, "\\&");
  }
  return escaped;
}

// Text inside a quoted argument of a request.
std::string RoffQuoted(std::string_view text) {
  std::string escaped;
  // Roff has to run before the quotes are replaced: the other way round it would escape the
  // backslash of "\(dq" too.
  for (char c : Roff(text)) {
    if (c == '"') {
      escaped += "\\(dq";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A footer as --help shows it, in blocks: paragraphs of plain lines (a blank line ends one), items
// of an indented list ("  TAG  text", more indented lines going on with the text), and usage forms
// (a line that starts with the command's name), each a line of its own.
struct FooterBlock {
  std::string tag;  // empty for a paragraph
  std::string text;
  bool usage = false;  // a usage form ("scorvane-pool enter ..."): a line of its own
};

std::vector<FooterBlock> FooterBlocks(const std::string& footer, const std::string& command) {
  std::vector<FooterBlock> blocks;
  bool broken = true;  // the next line starts a block
  size_t itemIndent = 0;
  size_t start = 0;
  // The last line may lack a newline: end is then the footer's size, start becomes one more, and
  // the loop ends. An empty footer gives one empty line and no blocks.
  while (start <= footer.size()) {
    size_t end = std::min(footer.find('\n', start), footer.size());
    std::string_view line(footer.data() + start, end - start);
    start = end + 1;
    std::string text = Trimmed(line);
    if (text.empty()) {
      broken = true;
      continue;
    }
    size_t indent = line.find_first_not_of(' ');
    if (indent == 0 && text.starts_with(command + " ")) {
      blocks.push_back({"", text, true});
      // A usage block has no tag, just like a paragraph, so without this the next plain line would
      // be joined to it.
      broken = true;
      continue;
    }
    bool inItem = !broken && !blocks.empty() && !blocks.back().tag.empty();
    size_t gap = text.find("  ");
    // Continuation is tested before the search for a new tag, so a deeper line with a double space
    // in it still belongs to the item. After "  ITEM   an item" itemIndent is 2: a line indented
    // by 9 goes on with the text, while "  OTHER  another", again at 2, starts an item.
    if (indent >= 2 && inItem && indent > itemIndent) {
      blocks.back().text += " " + text;
    } else if (indent >= 2 && gap != std::string::npos) {
      // In "ITEM   an item" the gap is at 4, which gives the tag "ITEM" and, once trimmed, the
      // text "an item".
      blocks.push_back({text.substr(0, gap), Trimmed(text.substr(gap))});
      // Only a block without a tag is continued here; an unindented line straight after an item
      // starts a paragraph instead.
      itemIndent = indent;
    } else if (!broken && !blocks.empty() && blocks.back().tag.empty()) {
      blocks.back().text += " " + text;
    } else {
      blocks.push_back({"", text});
    }
    broken = false;
  }
  return blocks;
}

void WriteOptionItem(const OptionReference& option, std::ostream& out) {
  out << ".TP\n";
  if (option.positional) {
    out << "\\fI" << Roff(option.names.front()) << "\\fR" << (option.repeats ? " ..." : "");
  } else {
    for (size_t i = 0; i < option.names.size(); ++i) {
      out << (i > 0 ? ", " : "") << "\\fB" << Roff(option.names[i]) << "\\fR";
    }
    if (!option.valueText.empty()) out << "\\fI" << Roff(option.valueText) << "\\fR";
  }
  out << '\n' << Roff(option.description.empty() ? "(no description)" : option.description) << '\n';
}

void WriteOptions(const CommandReference& command, std::ostream& out) {
  for (const OptionReference& option : command.options) WriteOptionItem(option, out);
}

void WriteSubcommandSections(const CommandReference& command, std::ostream& out) {
  for (const CommandReference& subcommand : command.subcommands) {
    out << ".SS \"" << RoffQuoted(subcommand.usage) << "\"\n";
    if (!subcommand.description.empty()) {
      out << Roff(subcommand.description) << (subcommand.description.ends_with('.') ? "\n" : ".\n");
    }
    WriteOptions(subcommand, out);
    bool afterUsage = false;
    // path.front() is the program's name at every depth, and that is the word a usage form in a
    // footer starts with.
    for (const FooterBlock& block : FooterBlocks(subcommand.footer, subcommand.path.front())) {
      if (block.usage) {
        // The first of a run of usage forms opens a paragraph; those right after it need only a
        // line break, which keeps them together without blank space.
        out << (afterUsage ? ".br\n" : ".PP\n") << Roff(block.text) << '\n';
      } else if (block.tag.empty()) {
        out << ".PP\n" << Roff(block.text) << '\n';
      } else {
        out << ".TP\n\\fB" << Roff(block.tag) << "\\fR\n" << Roff(block.text) << '\n';
      }
      afterUsage = block.usage;
    }
    // Deeper subcommands follow their parent as .SS sections of the same level, told apart by the
    // full path in their usage.
    WriteSubcommandSections(subcommand, out);
  }
}

// Writes the template with each marker line replaced by what `fill` writes.
template <typename Fill>
void FillTemplate(const std::string& text, std::string_view marker1, Fill fill1,
                  std::string_view marker2, Fill fill2, std::ostream& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line(text.data() + start, end - start);
    // A marker counts only when it is the entire line, and an empty marker matches nothing, so
    // blank template lines are copied as they are.
    if (!marker1.empty() && line == marker1) {
      fill1(out);
    } else if (!marker2.empty() && line == marker2) {
      fill2(out);
    } else {
      // Each copied line gets a newline, even a last one that had none in the template.
      out << line << '\n';
    }
    start = end + 1;
  }
}

// ---- The bash completion.

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

void WriteDefinitions(const CommandReference& command, std::ostream& out) {
  std::vector<std::string> subcommands, options, values, positionals;
  for (const CommandReference& subcommand : command.subcommands) {
    subcommands.push_back(subcommand.path.back());
  }
  for (const OptionReference& option : command.options) {
    if (option.positional) {
      positionals.push_back(option.completion + (option.repeats ? "..." : ""));
      continue;
    }
    for (const std::string& name : option.names) {
      options.push_back(name);
      // Each name of an option gets its own entry, such as "--dir=dir". Flags appear among the
      // options only, which is how the two lists differ.
      if (option.takesValue) values.push_back(name + "=" + option.completion);
    }
  }
  // The program's name is dropped, so the top level is the case '' and a nested command is 'make
  // deep'. This needs a path of at least one element.
  std::vector<std::string> subpath(command.path.begin() + 1, command.path.end());
  out << "    " << ShellQuoted(Joined(subpath, " ")) << ")\n"
      << "      _scorvane_pool_subcommands=" << ShellQuoted(Joined(subcommands, " ")) << '\n'
      << "      _scorvane_pool_options=" << ShellQuoted(Joined(options, " ")) << '\n'
      << "      _scorvane_pool_values=" << ShellQuoted(Joined(values, " ")) << '\n'
      << "      _scorvane_pool_positionals=" << ShellQuoted(Joined(positionals, " ")) << " ;;\n";
  for (const CommandReference& subcommand : command.subcommands) WriteDefinitions(subcommand, out);
}

}  // namespace

// The path starts with the app's own name and only grows from there, which is why the writers may
// use path.front() and path.begin() + 1 without a check.
CommandReference DescribeCommand(const CLI::App& app) {
  CLI::Formatter formatter;
  return DescribeApp(app, {app.get_name()}, formatter);
}

void WriteManualPage(const CommandReference& command, const std::string& roffTemplate,
                     std::ostream& out) {
  using Fill = std::function<void(std::ostream&)>;
  // FillTemplate has one type parameter for both fills, and each lambda has a type of its own, so
  // both are wrapped in Fill.
  FillTemplate(roffTemplate, kOptionsMarker,
               Fill([&](std::ostream& o) { WriteOptions(command, o); }), kSubcommandsMarker,
               Fill([&](std::ostream& o) { WriteSubcommandSections(command, o); }), out);
}

void WriteBashCompletion(const CommandReference& command, const std::string& bashTemplate,
                         std::ostream& out) {
  using Fill = std::function<void(std::ostream&)>;
  FillTemplate(bashTemplate, kDefinitionsMarker,
               Fill([&](std::ostream& o) { WriteDefinitions(command, o); }), "", Fill(), out);
}

}  // namespace scorvane::command
