#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::picks {

// Mail as mail programs save and send it: header fields (a long one folded onto lines that start
// with a blank) up to a blank line, then the body; with MIME, a body of parts, each with its own
// header fields:
//   From: Ann Tremaine <ann@example.org>
//   Date: Sun, 07 Sep 2025 18:25:10 -0400
//   Content-Type: multipart/mixed; boundary="===b1"
//
//   --===b1
//   Content-Type: text/plain; charset="iso-8859-1"
//   Content-Transfer-Encoding: quoted-printable
//
//   Here are my picks, Isabel N=FA=F1ez
//   --===b1
//   Content-Type: application/octet-stream
//   Content-Disposition: attachment; filename="picks-ann-tremaine.txt"
//   Content-Transfer-Encoding: base64
//
//   LS0tIEJFR0lOIFNDT1JWQU5FIFBJQ0tTIC0tLQ0K...
//   --===b1--
// Multipart parts (mixed, alternative, related, nested in each other) are read each, a forward
// (message/rfc822) as the mail it holds; the parts' bodies in base64 and quoted-printable are
// decoded, and each text turned into UTF-8 by its declared character set (charset.h), an HTML
// text into the lines a browser shows (html_text.h). Of the alternatives of one text
// (multipart/alternative: the plain text and the HTML of the same words) only one is read, so
// that what a person wrote once is read once. Pictures, sound and video are not read.

// One text of a mail: a body, an attachment or an alternative.
struct MailText {
  // How a message names the part: "the text", "the HTML text", "the attachment picks.txt";
  // a part of a forward is named "the forwarded mail's attachment picks.txt".
  std::string part;
  std::string text;  // UTF-8
  // The Date of the mail the part is in (a forward's own, for the parts of the forwarded mail),
  // in seconds since 1970 UTC; nothing when it has none or none that reads as a date.
  std::optional<std::int64_t> sent;
};

struct Mail {
  std::string from;  // the From field, its encoded words decoded
  std::vector<MailText> texts;
};

// Whether the bytes begin as a saved mail does: a header field ("Name: value") on the first line
// and a blank line after the header fields.
bool LooksLikeMail(std::string_view bytes);

// The mail's texts, in the order of its parts.
Mail ReadMail(std::string_view bytes);

// An mbox file, as mail programs keep a folder of mails: each mail begins with a line "From "
// (the sender and a time), and a line of a mail that began so is written with ">" before it.
//   From ann@example.org Sun Sep  7 18:25:10 2025
//   From: Ann Tremaine <ann@example.org>
//   ...
bool LooksLikeMbox(std::string_view bytes);
// The mails of the file, each with the ">" put before its "From " lines taken away.
std::vector<std::string> MailsOfMbox(std::string_view mbox);

// A Date field's time ("Sun, 07 Sep 2025 18:25:10 -0400", the zone also UT, GMT or a US zone's
// letters), in seconds since 1970 UTC.
std::optional<std::int64_t> MailDate(std::string_view value);

// The text of quoted-printable content decoded: soft line breaks joined, =XX turned into its
// byte; anything that is no escape stays as it is.
std::string DecodedQuotedPrintable(std::string_view text);

// The bytes of base64 content; characters outside its alphabet (line ends) are passed over.
std::string DecodedBase64(std::string_view text);

}  // namespace scorvane::picks
