/*
 * Turns the HTML of a mail into plain text, with lines where a browser would break them. One pass
 * over the input sorts it into comments, tags, character references and plain characters; tags
 * change the state for hidden content, preformatted text and line ends, and the characters shown
 * are added to the text with their blanks folded. A blank is held back until something visible
 * follows it, so lines neither start nor end with blanks outside preformatted text.
 */
#include "picks/html_text.h"

#include <cctype>
#include <optional>

#include "base/utf8_bytes.h"
#include "common/text.h"

namespace scorvane::picks {

namespace {

// The name stands without its "&" and ";". Letter case counts: "Agrave" and "agrave" are different
// letters.
struct NamedReference {
  std::string_view name;
  char32_t character;
};

// The references mail programs write: the markup's own, the Latin-1 letters and signs (HTML's
// first set), and the typographic ones a rich-text editor puts in.
constexpr NamedReference kNamedReferences[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"iexcl", 0xA1},   {"cent", 0xA2},     {"pound", 0xA3},   {"curren", 0xA4},
    {"yen", 0xA5},     {"brvbar", 0xA6},  {"sect", 0xA7},     {"uml", 0xA8},     {"copy", 0xA9},
    {"ordf", 0xAA},    {"laquo", 0xAB},   {"not", 0xAC},      {"shy", 0xAD},     {"reg", 0xAE},
    {"macr", 0xAF},    {"deg", 0xB0},     {"plusmn", 0xB1},   {"sup2", 0xB2},    {"sup3", 0xB3},
    {"acute", 0xB4},   {"micro", 0xB5},   {"para", 0xB6},     {"middot", 0xB7},  {"cedil", 0xB8},
    {"sup1", 0xB9},    {"ordm", 0xBA},    {"raquo", 0xBB},    {"frac14", 0xBC},  {"frac12", 0xBD},
    {"frac34", 0xBE},  {"iquest", 0xBF},  {"Agrave", 0xC0},   {"Aacute", 0xC1},  {"Acirc", 0xC2},
    {"Atilde", 0xC3},  {"Auml", 0xC4},    {"Aring", 0xC5},    {"AElig", 0xC6},   {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},    {"Euml", 0xCB},    {"Igrave", 0xCC},
    {"Iacute", 0xCD},  {"Icirc", 0xCE},   {"Iuml", 0xCF},     {"ETH", 0xD0},     {"Ntilde", 0xD1},
    {"Ograve", 0xD2},  {"Oacute", 0xD3},  {"Ocirc", 0xD4},    {"Otilde", 0xD5},  {"Ouml", 0xD6},
    {"times", 0xD7},   {"Oslash", 0xD8},  {"Ugrave", 0xD9},   {"Uacute", 0xDA},  {"Ucirc", 0xDB},
    {"Uuml", 0xDC},    {"Yacute", 0xDD},  {"THORN", 0xDE},    {"szlig", 0xDF},   {"agrave", 0xE0},
    {"aacute", 0xE1},  {"acirc", 0xE2},   {"atilde", 0xE3},   {"auml", 0xE4},    {"aring", 0xE5},
    {"aelig", 0xE6},   {"ccedil", 0xE7},  {"egrave", 0xE8},   {"eacute", 0xE9},  {"ecirc", 0xEA},
    {"euml", 0xEB},    {"igrave", 0xEC},  {"iacute", 0xED},   {"icirc", 0xEE},   {"iuml", 0xEF},
    {"eth", 0xF0},     {"ntilde", 0xF1},  {"ograve", 0xF2},   {"oacute", 0xF3},  {"ocirc", 0xF4},
    {"otilde", 0xF5},  {"ouml", 0xF6},    {"divide", 0xF7},   {"oslash", 0xF8},  {"ugrave", 0xF9},
    {"uacute", 0xFA},  {"ucirc", 0xFB},   {"uuml", 0xFC},     {"yacute", 0xFD},  {"thorn", 0xFE},
    {"yuml", 0xFF},    {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"hellip", 0x2026}, {"bull", 0x2022},  {"euro", 0x20AC},
    {"zwnj", 0x200C},
};

// Elements whose start and end break the line, as a browser lays them out.
constexpr std::string_view kBlockElements[] = {
    "address", "article", "aside", "blockquote", "dd",      "div",   "dl", "dt",     "footer",
    "form",    "h1",      "h2",    "h3",         "h4",      "h5",    "h6", "header", "hr",
    "li",      "ol",      "p",     "pre",        "section", "table", "tr", "ul"};

// Elements whose content is not shown.
constexpr std::string_view kHiddenElements[] = {"head", "script", "style", "title"};

// Compares exactly, so the name must already be in lower case, as Tag makes it.
template <size_t N>
bool IsOneOf(const std::string& name, const std::string_view (&names)[N]) {
  for (std::string_view candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

// The character a reference at text[pos] ('&') stands for, moving pos past it.
std::optional<char32_t> Reference(std::string_view text, size_t& pos) {
  // The ";" must come within 12 characters of the "&", so that a bare "&" in running text does not
  // reach for a semicolon far behind it. With nothing returned, pos stays where it was and the
  // caller writes the "&" itself.
  size_t end = text.find(';', pos);
  if (end == std::string_view::npos || end - pos > 12) return std::nullopt;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  std::optional<char32_t> character;
  if (body.size() > 1 && body[0] == '#') {
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    char32_t value = 0;
    for (char c : digits) {
      // Setting bit 0x20 makes a hex letter lower case, so "F" and "f" both give 15. In a decimal
      // reference a letter gives -1 and the whole is no reference.
      int digit = std::isdigit(static_cast<unsigned char>(c))                ? c - '0'
                  : hex && std::isxdigit(static_cast<unsigned char>(c)) != 0 ? (c | 0x20) - 'a' + 10
                                                                             : -1;
      // The size is tested before each further digit, which keeps the multiplication within 32
      // bits however many digits follow.
      if (digit < 0 || value > 0x10FFFF) return std::nullopt;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Numbers that are no character become U+FFFD, the replacement character, so that the encoder
    // is never handed a surrogate. "&#8217;" passes as 8217, which is 0x2019, the right single
    // quote.
    character = value == 0 || value > 0x10FFFF || surrogate ? 0xFFFD : value;
  } else {
    for (const NamedReference& named : kNamedReferences) {
      if (named.name == body) character = named.character;
    }
  }
  if (character) pos = end + 1;
  return character;
}

// The HTML, its tags gone, as a browser flows its text; line ends where blocks and breaks are.
class TextMaker {
 public:
  std::string Make(std::string_view html) {
    for (size_t pos = 0; pos < html.size();) {
      char c = html[pos];
      // Comments must be tested before tags: "<!" also starts a tag, which would end at the first
      // ">" inside the comment and let the rest of it show. A comment that is never closed
      // swallows all that follows.
      if (html.substr(pos, 4) == "<!--") {
        size_t end = html.find("-->", pos + 4);
        pos = end == std::string_view::npos ? html.size() : end + 3;
      } else if (c == '<' && pos + 1 < html.size() &&
                 (std::isalpha(static_cast<unsigned char>(html[pos + 1])) || html[pos + 1] == '/' ||
                  html[pos + 1] == '!' || html[pos + 1] == '?')) {
        pos = Tag(html, pos);
      } else if (c == '&') {
        std::optional<char32_t> character = Reference(html, pos);
        if (character) {
          Character(*character);
        } else {
          // An "&" that starts no known reference is shown as typed, and the text after it is read
          // as usual.
          Character('&');
          ++pos;
        }
      } else {
        size_t start = pos;
        // Visible needs a whole character at a time to know the two-byte no-break space. A byte
        // that does not decode is passed on alone, so the loop still moves forward.
        if (!DecodeUtf8(html, pos)) pos = start + 1;
        if (hidden_ == 0) Visible(html.substr(start, pos - start));
      }
    }
    return text_;
  }

 private:
  // Reads the tag at pos; returns where the text after it starts.
  size_t Tag(std::string_view html, size_t pos) {
    size_t end = html.find('>', pos);
    if (end == std::string_view::npos) end = html.size();
    std::string_view tag = html.substr(pos + 1, end - pos - 1);
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) {
      ++nameEnd;
    }
    // For "<!DOCTYPE html>" the name is empty and matches no list, so the tag vanishes without a
    // trace in the text.
    std::string name = common::LowerCase(tag.substr(0, nameEnd));
    if (IsOneOf(name, kHiddenElements)) {
      // Hidden elements are counted because they nest: a title in a head takes the depth from 1 to
      // 2 and back to 1. A stray end tag cannot take it below 0, and a tag closed in itself,
      // ending in "/", opens nothing.
      if (closing && hidden_ > 0) --hidden_;
      if (!closing && (tag.empty() || tag.back() != '/')) ++hidden_;
    } else if (name == "br") {
      LineEnd(false);
    } else if (IsOneOf(name, kBlockElements)) {
      LineEnd(true);
      if (name == "pre") preformatted_ += closing ? -1 : 1;
      // A stray "</pre>" must not leave a negative depth, or the next "<pre>" would only bring it
      // back to 0 and its line ends would be lost.
      if (preformatted_ < 0) preformatted_ = 0;
    }
    return end == html.size() ? end : end + 1;
  }

  // Decoded characters go straight to the text and are not read as markup again, so "&lt;b&gt;"
  // shows as "<b>".
  void Character(char32_t character) {
    if (hidden_ > 0) return;
    if (character == 0xA0) character = ' ';
    Visible(EncodeUtf8(character).view());
  }

  void Visible(std::string_view utf8) {
    if (utf8 == "\xC2\xA0") utf8 = " ";  // a no-break space typed as itself
    bool blank = utf8 == " " || utf8 == "\t" || utf8 == "\n" || utf8 == "\r";
    if (blank && preformatted_ == 0) {
      // Nothing is written yet, so a run of blanks becomes one space at most, and blanks at the
      // start of a line become none.
      pendingBlank_ = !text_.empty() && text_.back() != '\n';
      return;
    }
    // In preformatted text line feeds are kept and carriage returns dropped, so CR LF ends one
    // line, not two.
    if (blank && (utf8 == "\r")) return;
    if (pendingBlank_) text_ += ' ';
    pendingBlank_ = false;
    text_ += utf8;
  }

  // A block's edge ends the line only once; a <br> always does.
  void LineEnd(bool block) {
    // Dropping the blank held back keeps lines free of trailing spaces. "<p>a</p><p>b</p>" gives
    // "a", "b" on lines of their own with no empty line between, while "a<br><br>b" has one.
    pendingBlank_ = false;
    if (block && (text_.empty() || text_.back() == '\n')) return;
    text_ += '\n';
  }

  std::string text_;
  bool pendingBlank_ = false;
  int hidden_ = 0;
  int preformatted_ = 0;
};

}  // namespace

// Each call needs a new TextMaker, since Make does not clear the text and depths left by an
// earlier run.
std::string TextOfHtml(std::string_view html) { return TextMaker().Make(html); }

}  // namespace scorvane::picks
