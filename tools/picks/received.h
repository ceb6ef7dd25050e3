#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_file.h"
#include "picks/submission.h"

namespace scorvane::picks {

// What came back from the participants, as gather takes it, whichever way it came. Each way has
// its reader, which gives a Received for every block it finds and for every file (or other thing
// read) that holds none; gather (gather.h) takes them all alike. The files and mails an operator
// saves are read here; another way in adds a reader of its own beside these.

// The picks files and mails gather reads: a saved picks file is a kilobyte, a mail with a few
// attachments some megabytes.
inline constexpr common::InputFileKind kPicksFile{
    16 * 1024 * 1024, "16 MB", "a saved picks file or mail", "a picks file is a kilobyte"};

struct Received {
  // Where it came from, as messages name it: "ann.eml", "inbox.mbox, mail 3 (From: Ann
  // <ann@example.org>)", with the part and the line when the file holds more than one block
  // ("ann.eml, the attachment picks.txt").
  std::string where;
  std::optional<Submission> submission;
  // Why no submission was read (a block that does not read, a file without picks or unreadable).
  std::string problem;
  // A mail of a mailbox without picks is told apart from a file given that holds none: mailboxes
  // hold other mail too.
  bool refused = true;
  // When the mail it came in was sent (its Date), in seconds since 1970 UTC.
  std::optional<std::int64_t> sent;
  // Whether the problem names the file itself (a file that could not be read).
  bool problemNamesIt = false;

  // "where: problem", as a refusal lists it.
  std::string Told() const { return problemNamesIt ? problem : where + ": " + problem; }
};

// The blocks of a file's bytes. The file is taken for what it is: an mbox (each mail read), a
// saved mail (each of its parts read: mail.h), or a text (a saved picks file, in UTF-8 with or
// without a byte order mark, UTF-16 with one, or windows-1252). `label` names the file.
std::vector<Received> ReceivedInFile(const std::string& label, std::string_view bytes);

// The files at the paths, read as ReceivedInFile reads one: a Maildir folder (a mail folder
// with cur and new) as its mails, any other path as a file. `read` gets the path of every file
// read, for the caller to see that none is one it writes.
std::vector<Received> ReceivedInPaths(const std::vector<std::string>& paths,
                                      std::vector<std::string>& read);

}  // namespace scorvane::picks
