/*
 * Turns the bytes of a saved mail, or of an mbox folder, into named and dated UTF-8 texts. Bytes
 * are first split into header fields and body; a reader then walks the parts recursively and
 * appends what it reads to one result. For a text part the order is fixed: transfer encoding, then
 * character set, then HTML, since each step reads what the one before it gives. Bodies are views
 * into the bytes they were parsed from, so that buffer must outlive the walk over them. Malformed
 * structure is mostly read as far as it goes; a date that can't be read becomes nullopt.
 */
#include "picks/mail.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>

#include "common/text.h"
#include "picks/charset.h"
#include "picks/html_text.h"

namespace scorvane::picks {

namespace {

// Parts nested deeper than this are not read: no mail program nests so deep.
constexpr int kMaxDepth = 32;

// A line of the text and where the next one starts.
struct Line {
  std::string_view text;  // without its line end
  // Equals the text's size after the last line, which is what ends the callers' loops.
  size_t next = 0;
};

// The text is a view into the input, without "\n" or "\r\n": "ab\r\ncd" from 0 finds the line end
// at 3, cuts at 2 and gives "ab" with next 4. A last line without "\n" runs to the end of the
// input. start must not lie past the end, or substr throws.
Line LineAt(std::string_view text, size_t start) {
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) return {text.substr(start), text.size()};
  // The test end > start keeps text[end - 1] inside this line; for an empty line at offset 0 it
  // would otherwise read before the text.
  size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
  return {text.substr(start, cut - start), end + 1};
}

// Printable ASCII without blank or colon. Bytes from 0x80 up fail whether char is signed
// (negative) or unsigned (over 127).
bool IsHeaderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](char c) { return c > ' ' && c < 127 && c != ':'; });
}

// "Subject: x" passes; "Subject : x" doesn't, for the blank before the colon counts as part of the
// name.
bool IsHeaderLine(std::string_view line) {
  size_t colon = line.find(':');
  return colon != std::string_view::npos && IsHeaderName(line.substr(0, colon));
}

// A part: its header fields by name in lower case (the first of each name, unfolded), and its
// body.
struct Entity {
  std::map<std::string, std::string> fields;
  // A view into the bytes given to EntityOf, which must live as long as the body is used.
  std::string_view body;

  // The name must be given in lower case, as the keys are stored. A missing field and an empty one
  // look the same to the caller.
  std::string Field(const std::string& name) const {
    auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
  }
};

// Reads header lines until a blank line, which is skipped, or until a line that is neither a field
// nor a continuation, which is kept as the start of the body. Without a body the view is empty.
Entity EntityOf(std::string_view bytes) {
  Entity entity;
  // The value a folded line is added to. Nodes of a std::map stay where they are when others are
  // inserted, so the pointer holds across later emplace calls.
  std::string* last = nullptr;
  size_t pos = 0;
  while (pos < bytes.size()) {
    Line line = LineAt(bytes, pos);
    if (line.text.empty()) {
      pos = line.next;
      break;
    }
    if ((line.text[0] == ' ' || line.text[0] == '\t')) {
      // Unfolds with one blank: "multipart/mixed;" and " boundary=b" become "multipart/mixed;
      // boundary=b". A continuation with no field to belong to is dropped.
      if (last != nullptr) *last += " " + common::Trimmed(line.text);
    } else if (IsHeaderLine(line.text)) {
      size_t colon = line.text.find(':');
      auto [field, isNew] = entity.fields.emplace(common::LowerCase(line.text.substr(0, colon)),
                                                  common::Trimmed(line.text.substr(colon + 1)));
      // emplace keeps the first field of a name; null here makes the continuation lines of a
      // repeated one go too, instead of being added to the first.
      last = isNew ? &field->second : nullptr;
    } else {
      break;  // no header field: the body starts here, without the blank line
    }
    pos = line.next;
  }
  entity.body = bytes.substr(std::min(pos, bytes.size()));
  return entity;
}

// "=?utf-8?B?...?=" and "=?iso-8859-1?Q?...?=" in a field's text, decoded; the blanks between
// two of them go, as the standard has it.
std::string DecodedWords(std::string_view value) {
  std::string text;
  size_t pos = 0;
  bool afterWord = false;
  while (pos < value.size()) {
    size_t start = value.find("=?", pos);
    if (start == std::string_view::npos) start = value.size();
    std::string_view between = value.substr(pos, start - pos);
    if (start == value.size()) {
      text += between;
      break;
    }
    size_t charsetEnd = value.find('?', start + 2);
    size_t encodingEnd =
        charsetEnd == std::string_view::npos ? charsetEnd : value.find('?', charsetEnd + 1);
    // The search starts after the "?" that ends the encoding letter: in "?Q?=41?=" that "?" and
    // the "=" of the first escape would otherwise pass for the end of the word.
    size_t end =
        encodingEnd == std::string_view::npos ? encodingEnd : value.find("?=", encodingEnd + 1);
    // Not an encoded word: its end is missing or the encoding isn't one character long. Copying
    // just the "=?" and going on behind it lets a real word later in the text still be found.
    if (end == std::string_view::npos || encodingEnd != charsetEnd + 2) {
      text += value.substr(pos, start + 2 - pos);
      pos = start + 2;
      afterWord = false;
      continue;
    }
    bool onlyBlanks = between.find_first_not_of(" \t") == std::string_view::npos;
    if (!(afterWord && onlyBlanks)) text += between;
    std::string charset(value.substr(start + 2, charsetEnd - start - 2));
    charset = charset.substr(0, charset.find('*'));  // a language after '*'
    char encoding =
        static_cast<char>(std::toupper(static_cast<unsigned char>(value[charsetEnd + 1])));
    std::string_view encoded = value.substr(encodingEnd + 1, end - encodingEnd - 1);
    std::string bytes;
    // Whatever is not B is decoded as Q.
    if (encoding == 'B') {
      bytes = DecodedBase64(encoded);
    } else {
      // In Q a "_" stands for a blank. Replacing comes before decoding, so that an underscore
      // written as "=5F" survives.
      std::string underscores(encoded);
      std::replace(underscores.begin(), underscores.end(), '_', ' ');
      bytes = DecodedQuotedPrintable(underscores);
    }
    text += TextAsUtf8(bytes, charset);
    pos = end + 2;
    afterWord = true;
  }
  return text;
}

// A structured field's value: "text/plain; charset=iso-8859-1; name*=utf-8''n%C3%BA.txt".
struct FieldValue {
  std::string value;                          // in lower case
  std::map<std::string, std::string> params;  // names in lower case, values decoded (UTF-8)
};

// -1 for a character that is no hex digit; callers check for it before they compute a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// name*=charset'language'text%20with%20escapes
std::string ExtendedValue(const std::string& value, bool first) {
  std::string charset = "utf-8";
  std::string_view text = value;
  // Only a whole value or the first piece has the charset and language before its text:
  // "utf-8''n%C3%BA.txt" has quotes at 5 and 6, so the charset is "utf-8" and the text
  // "n%C3%BA.txt". Without two quotes the whole value is text in UTF-8.
  if (first) {
    size_t quote = value.find('\'');
    size_t second = quote == std::string::npos ? quote : value.find('\'', quote + 1);
    if (second != std::string::npos) {
      charset = value.substr(0, quote);
      text = std::string_view(value).substr(second + 1);
    }
  }
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits behind it is copied as it is, so "100%" stays "100%".
    if (text[i] == '%' && i + 2 < text.size() + 0 && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return TextAsUtf8(bytes, charset);
}

// Collects the parameters as numbered pieces first and joins them at the end, so that plain,
// extended and split parameters take the same path.
FieldValue ParsedField(std::string_view field) {
  FieldValue parsed;
  size_t semicolon = field.find(';');
  parsed.value = common::LowerCase(common::Trimmed(field.substr(0, semicolon)));
  // Pieces of a parameter split over several (name*0, name*1*, ...), by name and number.
  std::map<std::string, std::map<int, std::pair<std::string, bool>>> pieces;
  size_t pos = semicolon == std::string_view::npos ? field.size() : semicolon + 1;
  while (pos < field.size()) {
    size_t equals = field.find('=', pos);
    if (equals == std::string_view::npos) break;
    std::string name = common::LowerCase(common::Trimmed(field.substr(pos, equals - pos)));
    pos = equals + 1;
    while (pos < field.size() && (field[pos] == ' ' || field[pos] == '\t')) ++pos;
    std::string value;
    if (pos < field.size() && field[pos] == '"') {
      // Inside quotes a ";" is part of the value, and a backslash makes the next character
      // literal, so \" doesn't end it. A missing closing quote lets the value run to the end of
      // the field.
      for (++pos; pos < field.size() && field[pos] != '"'; ++pos) {
        if (field[pos] == '\\' && pos + 1 < field.size()) ++pos;
        value += field[pos];
      }
      size_t next = field.find(';', pos);
      pos = next == std::string_view::npos ? field.size() : next + 1;
    } else {
      size_t next = field.find(';', pos);
      value =
          common::Trimmed(field.substr(pos, next == std::string_view::npos ? next : next - pos));
      pos = next == std::string_view::npos ? field.size() : next + 1;
    }
    // The last "*" marks percent escapes and has to go before the number is looked for: "name*1*"
    // becomes "name*1", then name "name" and number 1.
    bool extended = !name.empty() && name.back() == '*';
    if (extended) name.pop_back();
    // -1 stands for a parameter that isn't split.
    int number = -1;
    if (size_t star = name.find('*'); star != std::string::npos) {
      std::string digits = name.substr(star + 1);
      name = name.substr(0, star);
      number = digits.empty() || digits.size() > 3 ? 0 : std::stoi(digits);
    }
    pieces[name][number] = {value, extended};
  }
  for (const auto& [name, numbered] : pieces) {
    std::string value;
    // The inner map is ordered by number, so pieces join in that order even when the field lists
    // them otherwise.
    for (const auto& [number, piece] : numbered) {
      value += piece.second ? ExtendedValue(piece.first, number <= 0) : DecodedWords(piece.first);
    }
    parsed.params[name] = value;
  }
  return parsed;
}

// Encodings other than these two, such as 7bit or 8bit, and a missing field leave the bytes as
// they are. The result is a copy, still in the part's own character set.
std::string DecodedBody(const Entity& entity) {
  std::string encoding = common::LowerCase(entity.Field("content-transfer-encoding"));
  if (encoding == "base64") return DecodedBase64(entity.body);
  if (encoding == "quoted-printable") return DecodedQuotedPrintable(entity.body);
  return std::string(entity.body);
}

// The parts of a multipart body: what lies between its boundary lines.
std::vector<std::string_view> PartsOf(std::string_view body, const std::string& boundary) {
  const std::string delimiter = "--" + boundary;
  std::vector<std::string_view> parts;
  // Empty until the first boundary line, which keeps the preamble before it from becoming a part.
  std::optional<size_t> partStart;
  size_t pos = 0;
  while (pos < body.size()) {
    size_t lineStart = pos;
    Line line = LineAt(body, pos);
    pos = line.next;
    if (line.text.substr(0, delimiter.size()) != delimiter) continue;
    std::string_view rest = line.text.substr(delimiter.size());
    bool closing = rest.substr(0, 2) == "--";
    if (closing) rest.remove_prefix(2);
    // Only blanks may follow the delimiter. With boundary "b", a line "--b1" of a nested multipart
    // leaves "1" here and is passed over as content.
    if (rest.find_first_not_of(" \t") != std::string_view::npos) continue;
    if (partStart) {
      // The line end before the boundary line belongs to the boundary.
      size_t end = lineStart;
      // "abc\r\n--b" ends the part at 3, after "abc". The comparisons with the part's start keep
      // an empty part from getting an end before its beginning.
      if (end > *partStart && body[end - 1] == '\n') --end;
      if (end > *partStart && body[end - 1] == '\r') --end;
      parts.push_back(body.substr(*partStart, end - *partStart));
    }
    // What follows the closing line, the epilogue, is not looked at.
    if (closing) return parts;
    partStart = pos;
  }
  if (partStart) parts.push_back(body.substr(*partStart));  // a last part never closed
  return parts;
}

// A date's words: comments ("(UTC)") gone, commas taken for blanks.
std::vector<std::string> DateWords(std::string_view value) {
  std::string plain;
  int comment = 0;
  // The depth rises before the copy and falls after it, so neither bracket is copied and nested
  // comments go whole.
  for (char c : value) {
    if (c == '(') ++comment;
    if (comment == 0) plain += c == ',' ? ' ' : c;
    if (c == ')' && comment > 0) --comment;
  }
  std::vector<std::string> words;
  for (size_t pos = 0; pos < plain.size();) {
    size_t start = plain.find_first_not_of(" \t", pos);
    if (start == std::string::npos) break;
    size_t end = std::min(plain.find_first_of(" \t", start), plain.size());
    words.push_back(plain.substr(start, end - start));
    pos = end;
  }
  return words;
}

// Up to four digits as a number.
std::optional<int> SmallNumber(const std::string& text) {
  // The length limit keeps std::stoi within int, and the digit test keeps out signs and the empty
  // text it would throw on.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return std::nullopt;
  }
  return std::stoi(text);
}

// A zone's offset from UTC in minutes: "+0200", "-0400", or UT, GMT and the US zones' letters; a
// zone of other letters counts as UTC, as the standard has it for one not known.
std::optional<int> ZoneMinutes(const std::string& zone) {
  // UT and GMT need no entry: a name not found gives 0 below.
  static const std::map<std::string, int> kZones = {
      {"est", -5 * 60}, {"edt", -4 * 60}, {"cst", -6 * 60}, {"cdt", -5 * 60},
      {"mst", -7 * 60}, {"mdt", -6 * 60}, {"pst", -8 * 60}, {"pdt", -7 * 60}};
  if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 5) {
    std::optional<int> digits = SmallNumber(zone.substr(1));
    if (!digits) return std::nullopt;
    // The digits are hours and minutes, not one number: "-0430" gives 430, so 4 * 60 + 30 = 270,
    // returned as -270.
    int minutes = (*digits / 100) * 60 + *digits % 100;
    return zone[0] == '-' ? -minutes : minutes;
  }
  auto found = kZones.find(common::LowerCase(zone));
  return found == kZones.end() ? 0 : found->second;
}

// Walk and Multipart call each other down the tree and append to mail_ in the order of the parts.
// A reader serves one mail or one alternative, because its result is moved out at the end.
class MailReader {
 public:
  Mail Read(std::string_view bytes) {
    Entity entity = EntityOf(bytes);
    mail_.from = DecodedWords(entity.Field("from"));
    Walk(entity, "", MailDate(entity.Field("date")), 0, "text/plain");
    return std::move(mail_);
  }

 private:
  // Reads one part: a multipart goes to Multipart, a forward is parsed as a mail of its own, and
  // other parts give one text or none. prefix and sent come from the enclosing mail; defaultType
  // applies when the part declares no type.
  void Walk(const Entity& entity, const std::string& prefix, std::optional<std::int64_t> sent,
            int depth, const std::string& defaultType) {
    // Bounds the recursion, since both nested multiparts and forwards add one to the depth.
    if (depth > kMaxDepth) return;
    std::string typeField = entity.Field("content-type");
    FieldValue type = ParsedField(typeField.empty() ? defaultType : typeField);
    std::string major = type.value.substr(0, type.value.find('/'));
    // A multipart without a boundary can't be split and goes on below as a single text.
    if (major == "multipart" && !type.params["boundary"].empty()) {
      Multipart(entity, type, prefix, sent, depth);
      return;
    }
    if (type.value == "message/rfc822" || type.value == "message/global") {
      // Must stay alive through the Walk below, as the forwarded entity's body is a view into it.
      std::string inner = DecodedBody(entity);
      Entity forwarded = EntityOf(inner);
      std::optional<std::int64_t> innerSent = MailDate(forwarded.Field("date"));
      // A forward without a readable date takes the time of the mail around it.
      Walk(forwarded, prefix + "the forwarded mail's ", innerSent ? innerSent : sent, depth + 1,
           "text/plain");
      return;
    }
    // Other types, application/octet-stream among them, are read as text, since attached picks may
    // be declared so.
    if (major == "image" || major == "audio" || major == "video" || major == "font") return;
    FieldValue disposition = ParsedField(entity.Field("content-disposition"));
    std::string file = disposition.params["filename"];
    if (file.empty()) file = type.params["name"];
    std::string text = TextAsUtf8(DecodedBody(entity), type.params["charset"]);
    bool html = type.value == "text/html";
    if (html) text = TextOfHtml(text);
    std::string part = !file.empty() ? "attachment " + file : html ? "HTML text" : "text";
    // A prefix brings its own article, "the forwarded mail's ", so "the " is added only without
    // one.
    mail_.texts.push_back({prefix.empty() ? "the " + part : prefix + part, std::move(text), sent});
  }

  // type isn't const because operator[] on its params inserts an empty value for a missing name.
  void Multipart(const Entity& entity, FieldValue& type, const std::string& prefix,
                 std::optional<std::int64_t> sent, int depth) {
    std::vector<std::string_view> parts = PartsOf(entity.body, type.params["boundary"]);
    // In a digest, parts that declare no type are mails, not plain text.
    std::string childType = type.value == "multipart/digest" ? "message/rfc822" : "text/plain";
    if (type.value != "multipart/alternative") {
      for (std::string_view part : parts) Walk(EntityOf(part), prefix, sent, depth + 1, childType);
      return;
    }
    // The same words in other forms: the first that holds picks, the plain text before the HTML.
    std::vector<std::vector<MailText>> alternatives;
    for (std::string_view part : parts) {
      // A separate reader keeps this alternative's texts apart until one is chosen; passing depth
      // + 1 keeps the nesting limit counting.
      MailReader reader;
      reader.Walk(EntityOf(part), prefix, sent, depth + 1, childType);
      alternatives.push_back(std::move(reader.mail_.texts));
    }
    // Judged by the first text's name as Walk builds it, so an alternative that wraps its HTML in
    // a further multipart counts as HTML too.
    auto isHtml = [](const std::vector<MailText>& texts) {
      return !texts.empty() && texts.front().part.ends_with("HTML text");
    };
    // Stable, so the sender's order holds within both groups. It has to run before chosen is set,
    // since it moves the elements chosen points to.
    std::stable_partition(alternatives.begin(), alternatives.end(),
                          [&](const auto& texts) { return !isHtml(texts); });
    const std::vector<MailText>* chosen = alternatives.empty() ? nullptr : &alternatives.front();
    for (const std::vector<MailText>& texts : alternatives) {
      // The marker may stand in any text of the alternative. If none holds it, the front one stays
      // chosen.
      bool holdsPicks = std::any_of(texts.begin(), texts.end(), [](const MailText& text) {
        return text.text.find("BEGIN SCORVANE PICKS") != std::string::npos;
      });
      if (holdsPicks) {
        chosen = &texts;
        break;
      }
    }
    if (chosen != nullptr) mail_.texts.insert(mail_.texts.end(), chosen->begin(), chosen->end());
  }

  Mail mail_;
};

}  // namespace

bool LooksLikeMail(std::string_view bytes) {
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    Line line = LineAt(bytes, pos);
    if (line.text.empty()) return !first;
    bool continued = line.text[0] == ' ' || line.text[0] == '\t';
    // A folded line can't come first, as it would have no field to continue.
    if (first ? !IsHeaderLine(line.text) : !continued && !IsHeaderLine(line.text)) return false;
    first = false;
    pos = line.next;
  }
  return false;
}

Mail ReadMail(std::string_view bytes) { return MailReader().Read(bytes); }

// The blank tells it from the header field "From:".
bool LooksLikeMbox(std::string_view bytes) { return bytes.substr(0, 5) == "From "; }

std::vector<std::string> MailsOfMbox(std::string_view mbox) {
  std::vector<std::string> mails;
  size_t pos = 0;
  while (pos < mbox.size()) {
    Line line = LineAt(mbox, pos);
    pos = line.next;
    if (line.text.substr(0, 5) == "From ") {
      mails.emplace_back();
      continue;
    }
    // Lines before the first "From " line belong to no mail.
    if (mails.empty()) continue;
    std::string_view text = line.text;
    // One mark goes, however many there are: ">>From there" becomes ">From there". "> From" is
    // left alone, because a blank follows the mark.
    size_t marks = text.find_first_not_of('>');
    if (marks != std::string_view::npos && marks > 0 && text.substr(marks, 5) == "From ") {
      text.remove_prefix(1);
    }
    // Lines are written back with "\n", so "\r\n" becomes "\n" and a last line without an end gets
    // one.
    mails.back().append(text).append("\n");
  }
  return mails;
}

// Expects day, month, year and time, then perhaps a zone; words after the zone are ignored.
std::optional<std::int64_t> MailDate(std::string_view value) {
  std::vector<std::string> words = DateWords(value);
  if (!words.empty() && std::isalpha(static_cast<unsigned char>(words[0][0]))) {
    words.erase(words.begin());  // the day of the week
  }
  if (words.size() < 4) return std::nullopt;
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  std::optional<int> day = SmallNumber(words[0]);
  std::optional<int> year = SmallNumber(words[2]);
  // Three letters are compared, so "September" reads as "sep".
  auto monthAt =
      std::find(std::begin(kMonths), std::end(kMonths), common::LowerCase(words[1].substr(0, 3)));
  if (!day || !year || monthAt == std::end(kMonths)) return std::nullopt;
  // Short years: 25 becomes 2025, 99 becomes 1999, and a three-digit 125 becomes 2025. Four-digit
  // years from 1000 on stay.
  if (*year < 50) *year += 2000;
  if (*year < 1000) *year += 1900;
  int hour = 0, minute = 0, second = 0;
  // Two numbers are enough, as seconds may be left out and then stay 0. A second of 60 is let
  // through for leap seconds.
  if (std::sscanf(words[3].c_str(), "%2d:%2d:%2d", &hour, &minute, &second) < 2 || hour > 23 ||
      minute > 59 || second > 60) {
    return std::nullopt;
  }
  std::tm time{};
  time.tm_year = *year - 1900;
  time.tm_mon = static_cast<int>(monthAt - std::begin(kMonths));
  time.tm_mday = *day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  std::optional<int> offsetMinutes = words.size() > 4 ? ZoneMinutes(words[4]) : 0;
  if (!offsetMinutes) return std::nullopt;
  // timegm takes the fields as UTC, whatever the machine's zone. Subtracting the offset gives the
  // real time: 14:25:10 at -0400 is -240 minutes, so 14400 seconds are added and it becomes
  // 18:25:10.
  return static_cast<std::int64_t>(timegm(&time)) - static_cast<std::int64_t>(*offsetMinutes) * 60;
}

// Serves bodies and the Q words of header fields alike. The result is bytes in the declared
// character set, so callers still pass it through TextAsUtf8.
std::string DecodedQuotedPrintable(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      decoded += text[i];
      continue;
    }
    // A soft line break: "=" with only blanks after it before the line end.
    size_t after = i + 1;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (after == text.size() || text[after] == '\r' || text[after] == '\n') {
      if (after < text.size() && text[after] == '\r') ++after;
      if (after < text.size() && text[after] == '\n') ++after;
      // One less than the next character to read, because the loop adds one. A "=" at the very end
      // of the text is dropped here too.
      i = after - 1;
      continue;
    }
    if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
      continue;
    }
    // Neither break nor escape: the "=" stays and the characters behind it are read as usual, so
    // "=ZZ" comes out unchanged.
    decoded += '=';
  }
  return decoded;
}

// Gathers six bits per character and writes a byte once eight are there: "Tn" is 19 and 39, 19 *
// 64 + 39 = 1255 in 12 bits, and 1255 >> 4 = 78 is "N", with 4 bits left over. Leftover bits at
// the end are dropped.
std::string DecodedBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;  // '-' and '_' of the URL alphabet, which some send
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int v = value(c);
    if (v < 0) continue;
    // Old bits shift out at the top, which is well defined for unsigned; just the lowest "bits"
    // bits still count.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return bytes;
}

}  // namespace scorvane::picks
