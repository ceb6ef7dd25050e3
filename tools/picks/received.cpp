#include "picks/received.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "common/utf8.h"
#include "picks/charset.h"
#include "picks/mail.h"

namespace scorvane::picks {

namespace {

// A text to look for blocks in, and what names it.
struct Text {
  std::string part;  // empty for a file that is one text
  std::string text;
  std::optional<std::int64_t> sent;
};

// A no-break space, which rich-text editors put for a blank, read as one.
std::string WithPlainBlanks(std::string text) {
  for (size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

std::string NoPicks() { return "holds no picks (no line \"" + std::string(kBeginMarker) + "\")"; }

// The blocks of the texts of one file or mail, named after `where`; one Received telling that
// there are none when none is found.
std::vector<Received> ReceivedInTexts(const std::string& where, const std::vector<Text>& texts,
                                      bool refusedWithout) {
  std::vector<std::pair<const Text*, FoundBlock>> found;
  std::vector<size_t> blocksOfText;
  for (const Text& text : texts) {
    std::vector<FoundBlock> blocks = FindSubmissions(WithPlainBlanks(text.text));
    blocksOfText.push_back(blocks.size());
    for (FoundBlock& block : blocks) found.emplace_back(&text, std::move(block));
  }
  std::vector<Received> received;
  for (auto& [text, block] : found) {
    std::string named = where;
    if (found.size() > 1) {
      if (!text->part.empty()) named += ", " + text->part;
      if (blocksOfText[static_cast<size_t>(text - texts.data())] > 1) {
        named += ", the picks of line " + std::to_string(block.line);
      }
    }
    received.push_back({named, std::move(block.submission), block.problem, true, text->sent});
  }
  if (received.empty()) received.push_back({where, std::nullopt, NoPicks(), refusedWithout, {}});
  return received;
}

std::vector<Text> TextsOfMail(std::string_view bytes) {
  std::vector<Text> texts;
  Mail mail = ReadMail(bytes);
  bool anyMarker = false;
  for (MailText& text : mail.texts) {
    anyMarker = anyMarker || text.text.find(kBeginMarker) != std::string::npos;
    texts.push_back({std::move(text.part), std::move(text.text), text.sent});
  }
  // A mail whose parts do not read as its fields say (a boundary that is not there): its bytes
  // as they stand, in case the picks are in them.
  if (!anyMarker && bytes.find(kBeginMarker) != std::string_view::npos) {
    texts.push_back({"", TextAsUtf8(bytes), std::nullopt});
  }
  return texts;
}

std::string MailboxLabel(const std::string& label, size_t number, std::string_view mail) {
  std::string from = ReadMail(mail.substr(0, mail.find("\n\n"))).from;
  return label + ", mail " + std::to_string(number) +
         (from.empty() ? "" : " (From: " + common::ShownInput(from) + ")");
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names of the entries of a folder that are not hidden, in order.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes of a file to read picks from, noted as read; none when it cannot be read, and then
// its refusal is added to `received`.
std::optional<std::string> ReadPicksFile(const std::string& path, std::vector<std::string>& read,
                                         std::vector<Received>& received) {
  std::string problem;
  std::optional<std::string> bytes = common::ReadInputFile(path, problem, kPicksFile);
  read.push_back(path);
  if (!bytes) received.push_back({path, std::nullopt, problem, true, {}, true});
  return bytes;
}

// A mailbox (an mbox file or a mail folder) none of whose mails holds picks is refused whole;
// otherwise what its mails hold.
std::vector<Received> OfMailbox(const std::string& label, std::vector<Received> received) {
  bool anyPicks =
      std::any_of(received.begin(), received.end(), [](const Received& r) { return r.refused; });
  if (!anyPicks) return {{label, std::nullopt, "holds no mail with picks", true, {}}};
  return received;
}

std::vector<Received> ReceivedInMaildir(const std::string& folder, std::vector<std::string>& read) {
  std::vector<Received> received;
  for (const char* sub : {"new", "cur"}) {
    std::string subfolder = folder + "/" + sub;
    for (const std::string& name : EntriesOf(subfolder)) {
      std::string path = subfolder + "/" + name;
      std::optional<std::string> bytes = ReadPicksFile(path, read, received);
      if (!bytes) continue;
      std::vector<Received> ofMail = ReceivedInTexts(path, TextsOfMail(*bytes), false);
      received.insert(received.end(), ofMail.begin(), ofMail.end());
    }
  }
  return OfMailbox(folder, std::move(received));
}

}  // namespace

std::vector<Received> ReceivedInFile(const std::string& label, std::string_view bytes) {
  if (LooksLikeMbox(bytes)) {
    std::vector<Received> received;
    std::vector<std::string> mails = MailsOfMbox(bytes);
    for (size_t m = 0; m < mails.size(); ++m) {
      std::vector<Received> ofMail =
          ReceivedInTexts(MailboxLabel(label, m + 1, mails[m]), TextsOfMail(mails[m]), false);
      received.insert(received.end(), ofMail.begin(), ofMail.end());
    }
    return OfMailbox(label, std::move(received));
  }
  if (LooksLikeMail(bytes)) return ReceivedInTexts(label, TextsOfMail(bytes), true);
  return ReceivedInTexts(label, {{"", TextAsUtf8(bytes), std::nullopt}}, true);
}

std::vector<Received> ReceivedInPaths(const std::vector<std::string>& paths,
                                      std::vector<std::string>& read) {
  std::vector<Received> received;
  for (const std::string& path : paths) {
    if (IsFolder(path)) {
      if (!IsFolder(path + "/cur") && !IsFolder(path + "/new")) {
        received.push_back({path,
                            std::nullopt,
                            "is a folder, but not a mail folder (Maildir, with the folders cur and "
                            "new); give the files in it",
                            true,
                            {}});
        continue;
      }
      std::vector<Received> ofFolder = ReceivedInMaildir(path, read);
      received.insert(received.end(), ofFolder.begin(), ofFolder.end());
      continue;
    }
    std::optional<std::string> bytes = ReadPicksFile(path, read, received);
    if (!bytes) continue;
    std::vector<Received> ofFile = ReceivedInFile(path, *bytes);
    received.insert(received.end(), ofFile.begin(), ofFile.end());
  }
  return received;
}

}  // namespace scorvane::picks
