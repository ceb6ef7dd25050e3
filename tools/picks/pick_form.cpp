/*
 * Builds one participant's pick form as a single string of HTML. PickFormPage joins the parts in
 * page order: the head with the policy and style, the heading, the help, the games, the
 * tiebreaker, the buttons, then the week's data and the script. The parts share one ServedForm
 * pointer: null makes a file that stands alone, anything else a form that posts and shows what is
 * stored and locked. Texts are escaped for the place they land in, with HtmlEscaped in markup and
 * ScriptString in the data. The policy holds hashes of the style and script, so the page must
 * carry exactly those bytes.
 */
#include "picks/pick_form.h"

#include "common/kickoff_text.h"
#include "common/text.h"
#include "picks/pick_form_assets.inc"
#include "picks/secrets.h"
#include "picks/submission.h"
#include "pool/pool_data.h"

namespace scorvane::picks {

namespace {

using common::HtmlEscaped;

std::string Quoted(std::string_view utf8) { return ScriptString(utf8); }

// What the browser saves the picks as: "picks-ann-tremaine.txt".
std::string SavedFileName(const std::string& name) {
  // A name can leave nothing that suits a file name; the file is then "picks-participant.txt".
  const std::string part = FileNamePart(name);
  return "picks-" + (part.empty() ? std::string("participant") : part) + ".txt";
}

// The data the script reads: the week, the participant's token, the games and the format's
// markers and keys.
std::string WeekData(const Week& week, const WeekParticipant& participant, bool served) {
  std::string games;
  for (int game = 1; game <= week.games(); ++game) {
    const int first = FirstTeamOf(game);
    const int second = SecondTeamOf(game);
    if (game > 1) games += ",";
    // Each game is an array of four: the number and name of its first team, then of its second.
    // The numbers are the same ones GameItem gives the radio buttons as values.
    games += "[" + std::to_string(first) + "," + Quoted(week.Team(first).name) + "," +
             std::to_string(second) + "," + Quoted(week.Team(second).name) + "]";
  }
  // A served form gets an empty replyTo, in step with HeaderPart and ActionsPart, which show the
  // mail address and the mail link only on a form that stands alone.
  return std::string("{") + "\"week\":" + Quoted(week.id) +
         ",\"participant\":" + Quoted(participant.name) +
         ",\"token\":" + Quoted(participant.token) + ",\"games\":[" + games + "]" +
         ",\"served\":" + (served ? "true" : "false") + ",\"title\":" + Quoted(week.title) +
         ",\"replyTo\":" + Quoted(served ? "" : week.replyTo) +
         ",\"savedFile\":" + Quoted(SavedFileName(participant.name)) +
         ",\"format\":{\"begin\":" + Quoted(kBeginMarker) + ",\"end\":" + Quoted(kEndMarker) +
         ",\"week\":" + Quoted(kWeekKey) + ",\"participant\":" + Quoted(kParticipantKey) +
         ",\"token\":" + Quoted(kTokenKey) + ",\"saved\":" + Quoted(kSavedKey) +
         ",\"game\":" + Quoted(kGameKey) + ",\"tiebreaker\":" + Quoted(kTiebreakerKey) + "}}";
}

// The pick the service holds for the game, when it holds one.
const SubmittedPick* StoredPick(const ServedForm* served, int game) {
  // Null covers three cases for the caller: a form that stands alone, a participant with nothing
  // stored, and a game the stored picks do not name.
  if (served == nullptr || !served->stored) return nullptr;
  for (const SubmittedPick& pick : served->stored->picks) {
    if (pick.game == game) return &pick;
  }
  return nullptr;
}

// Games count from 1 and the list from 0, so game 3 reads started[2]. A game past the end of the
// list counts as not started, so an empty list locks nothing.
bool Started(const ServedForm* served, int game) {
  return served != nullptr && game >= 1 && game <= static_cast<int>(served->started.size()) &&
         served->started[static_cast<size_t>(game - 1)];
}

// The stored pick and the lock are looked up apart, since either can be there without the other: a
// locked game with no stored pick shows both teams unchosen. Without a stored pick the points come
// from the game's place: of 16 games, game 1 shows 16 and game 16 shows 16 + 1 - 16 = 1.
std::string GameItem(const Week& week, int game, const ServedForm* served) {
  std::string number = std::to_string(game);
  const SubmittedPick* stored = StoredPick(served, game);
  const bool locked = Started(served, game);
  std::string item = "<li class=\"game" + std::string(locked ? " locked" : "") + "\" id=\"game-" +
                     number + "\"><fieldset><legend>Game " + number + "</legend>";
  // Kickoffs are all or none: when the week has any, it must have one per game, as the index is
  // not checked here. Without them a lock can only be explained by the deadline.
  if (!week.kickoffs.empty()) {
    item += "<p class=\"kickoff\">" + std::string(locked ? "Locked: started " : "Kickoff ") +
            HtmlEscaped(common::KickoffShown(week.kickoffs[static_cast<size_t>(game - 1)])) +
            "</p>";
  } else if (locked) {
    item += "<p class=\"kickoff\">Locked: the deadline has passed</p>";
  }
  item += "<div class=\"sides\">";
  for (int team : {FirstTeamOf(game), SecondTeamOf(game)}) {
    // The two buttons of a game share one name, so the browser lets only one of them be chosen.
    // The value is the team's number in the week, not its side.
    bool checked = stored != nullptr && stored->team == team;
    item += "<label class=\"side\"><input type=\"radio\" name=\"winner-" + number + "\" value=\"" +
            std::to_string(team) + "\"" + (checked ? " checked" : "") +
            (locked ? " disabled" : "") + "><span>" + HtmlEscaped(week.Team(team).name) +
            "</span></label>";
  }
  // The points start at the most for game 1 down to 1 for the last game: a valid order to change.
  std::string initial =
      std::to_string(stored != nullptr ? stored->points : week.games() + 1 - game);
  // A locked game's radio and arrow buttons are disabled, but its points box is only readonly.
  // Browsers leave disabled fields out of a post and send readonly ones, so a locked game posts
  // its points without a winner.
  std::string fixed = locked ? " disabled" : "";
  item += "</div><div class=\"points\"><label for=\"points-" + number + "\">Points</label>" +
          "<input id=\"points-" + number + "\" name=\"points-" + number +
          "\" type=\"text\" inputmode=\"numeric\" autocomplete=\"off\" maxlength=\"2\" value=\"" +
          initial + "\"" + (locked ? " readonly" : "") + ">" +
          "<button type=\"button\" class=\"up\" aria-label=\"Game " + number +
          ": one point more\"" + fixed + ">&#9650;</button>" +
          "<button type=\"button\" class=\"down\" aria-label=\"Game " + number +
          ": one point less\"" + fixed + ">&#9660;</button></div>" +
          "<p class=\"note\" aria-live=\"polite\"></p></fieldset></li>\n";
  return item;
}

// Both the page and the hash in the policy take the style from here, so the two cannot differ.
std::string StyleSheet() { return std::string(kPickFormStyle); }

}  // namespace

std::string_view PickFormScript() { return kPickFormScript; }

// A browser hashes an inline element's content exactly as it stands between its tags. One blank or
// newline added there in PickFormPage would change the hash, and the browser would then refuse the
// style or the script.
std::string PickFormPolicy(bool served) {
  return "default-src 'none'; script-src 'sha256-" + Sha256Base64(kPickFormScript) +
         "'; style-src 'sha256-" + Sha256Base64(StyleSheet()) + "'; base-uri 'none'; form-action " +
         (served ? "'self'" : "'none'");
}

// Works on bytes, not characters. Every byte of a multi-byte UTF-8 character is 0x80 or more, so
// such characters pass through unchanged, apart from the two separators, and no escape can split
// one.
std::string ScriptString(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Unsigned, because a plain char may be negative: 0xE2 would then never match, and every byte
    // from 0x80 up would pass for a control code.
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
    if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
         static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
      text += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // The separator takes three bytes; this skips two of them and the loop's own step the third.
      i += 2;
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
      text += "\\u00";
      text += kDigits[c >> 4];
      text += kDigits[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text + "\"";
}

namespace {

// The page's heading: the title, whose picks, when and where they go, and, served, what the
// service holds.
std::string HeaderPart(const Week& week, const std::string& name, const ServedForm* served) {
  std::string part = "<header>\n";
  if (!week.title.empty()) part += "<h1>" + HtmlEscaped(week.title) + "</h1>\n";
  // The name arrives already escaped by PickFormPage, unlike the title. Escaping it again would
  // show the reader the codes instead of the characters.
  part += "<p class=\"who\">Picks of <strong>" + name + "</strong></p>\n";
  // The most exact time wins: kickoffs per game first, then the lock time found for game 1, then
  // the deadline as the week words it.
  if (!week.kickoffs.empty()) {
    part += "<p class=\"deadline\">Each game's pick locks at its kickoff</p>\n";
  } else if (std::optional<Kickoff> deadline = week.LockOf(1)) {
    part += "<p class=\"deadline\">" + std::string(served ? "Picks lock at " : "Send them by ") +
            HtmlEscaped(common::KickoffShown(*deadline)) + "</p>\n";
  } else if (!week.deadline.empty()) {
    part += "<p class=\"deadline\">Send them by " + HtmlEscaped(week.deadline) + "</p>\n";
  }
  if (served == nullptr && !week.replyTo.empty()) {
    part += "<p class=\"reply\">Mail them to " + HtmlEscaped(week.replyTo) + "</p>\n";
  }
  if (served != nullptr) {
    if (!served->answer.empty()) {
      part += "<p id=\"answer\" class=\"" + std::string(served->answerGood ? "good" : "bad") +
              "\" role=\"status\">" + HtmlEscaped(served->answer) + "</p>\n";
    }
    // This line depends on what is stored and not on the answer above it, so after a save that
    // failed the participant still sees which picks the service holds.
    part +=
        "<p class=\"stored\" id=\"stored\">" +
        (served->stored ? "Stored: your picks as saved at " + HtmlEscaped(served->storedAt) + "."
                        : std::string("Nothing stored yet: your picks count once saved.")) +
        "</p>\n";
  }
  return part + "</header>\n";
}

// How to fill the form in and send it.
std::string HelpPart(const Week& week, const ServedForm* served) {
  // The three wordings must name the buttons that ActionsPart makes for the same case: save alone
  // when served, save and copy otherwise, and mail only when there is an address to reply to.
  const std::string send =
      served != nullptr
          ? "<p>Then <strong>Save my picks</strong>: they are stored at once, and you may come "
            "back to this page and change the games that have not started.</p>\n"
      : !week.replyTo.empty()
          ? "<p>Then <strong>Send by mail</strong>: your mail program opens a mail with your "
            "picks in it, to send. Or <strong>Save my picks</strong> and send the file, or "
            "<strong>Copy</strong> and paste the text into a mail.</p>\n"
          : "<p>Then <strong>Save my picks</strong> and send the file, or "
            "<strong>Copy</strong> and paste the text into a mail.</p>\n";
  return "<section class=\"help\">\n<p>For each game, choose the team you pick to win.</p>\n"
         "<p>Give each game its points, 1 to " +
         std::to_string(week.games()) +
         ", each number once: the most to the pick you are surest of. Type them, or move a game "
         "up or down with &#9650; and &#9660; (or the arrow keys in its points), which swaps its "
         "points with the game that has them.</p>\n" +
         send + "</section>\n";
}

std::string TiebreakerPart(const Week& week, const ServedForm* served) {
  // The last game's teams are the last two of the week's list, so a week with a tiebreaker must
  // have at least two teams; with fewer, size() - 2 would wrap round to a huge index.
  const WeekTeam& first = week.teams[week.teams.size() - 2];
  const WeekTeam& second = week.teams.back();
  std::string part =
      "<section class=\"tiebreaker\"><label for=\"tiebreaker\">Tiebreaker: the total points "
      "of the last game, " +
      HtmlEscaped(first.name) + " v " + HtmlEscaped(second.name) +
      "</label><input id=\"tiebreaker\" name=\"tiebreaker\" type=\"text\" "
      "inputmode=\"numeric\" autocomplete=\"off\" maxlength=\"3\"";
  // The tiebreaker is the last game's: fixed with it.
  if (served != nullptr && served->stored && served->stored->tiebreaker) {
    part += " value=\"" + std::to_string(*served->stored->tiebreaker) + "\"";
  }
  // Of 16 games, started[15] decides. Readonly rather than disabled, so that a post still carries
  // the number.
  if (Started(served, week.games())) part += " readonly";
  return part + "><p class=\"note\" aria-live=\"polite\"></p></section>\n";
}

// The bar at the bottom: the state and the buttons that save or send the picks.
std::string ActionsPart(const Week& week, const ServedForm* served) {
  std::string part =
      "<footer class=\"actions\"><div class=\"actions-inner\">"
      "<p id=\"status\" role=\"status\" aria-live=\"polite\"></p>";
  if (served != nullptr) {
    // A submit button, so it posts the form around it even without the script. The button of the
    // form that stands alone has the same id but does nothing by itself.
    return part +
           "<button type=\"submit\" class=\"primary\" id=\"save\">Save my picks</button>"
           "</div></footer>\n";
  }
  part +=
      "<button type=\"button\" class=\"primary\" id=\"save\">Save my picks</button>"
      "<button type=\"button\" id=\"copy\">Copy</button>";
  // A link, so that following it opens the mail program; the script writes the picks into it.
  if (!week.replyTo.empty()) {
    part += "<a class=\"button\" id=\"mail\" href=\"mailto:" + HtmlEscaped(week.replyTo) +
            "\">Send by mail</a>";
  }
  return part + "</div></footer>\n";
}

}  // namespace

// The policy is written ahead of the style and the scripts because a browser applies a policy in a
// meta element only to what follows it.
std::string PickFormPage(const Week& week, const WeekParticipant& participant,
                         const ServedForm* served) {
  const std::string title = HtmlEscaped(week.title);
  const std::string name = HtmlEscaped(participant.name);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
      PickFormPolicy(served != nullptr) +
      "\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<title>Picks of " +
      name + (title.empty() ? "" : " &#8212; " + title) + "</title>\n<style>" + StyleSheet() +
      "</style>\n</head>\n<body>\n" + HeaderPart(week, name, served);
  if (served != nullptr) {
    // Opened before the main part and closed after the buttons, so that the fields and the submit
    // button all lie inside the form.
    page += "<form id=\"picks\" method=\"post\" action=\"" + HtmlEscaped(served->action) + "\">";
  }
  page += "<main>\n";
  if (served == nullptr) {
    page +=
        "<noscript><p class=\"warning\">This form needs its script to save your picks. Open the "
        "file in a web browser (saved from the mail first, if the mail program shows it).</p>"
        "</noscript>\n";
  }
  page += HelpPart(week, served) + "<ol class=\"games\" id=\"games\">\n";
  for (int game = 1; game <= week.games(); ++game) page += GameItem(week, game, served);
  page += "</ol>\n";
  if (week.tiebreaker) page += TiebreakerPart(week, served);
  page += "</main>\n" + ActionsPart(week, served);
  if (served != nullptr) page += "</form>\n";
  // The data block comes before the script because an inline script runs as soon as the browser
  // reaches it, and the data must be in the document by then.
  page +=
      "<section id=\"saved\" hidden><h2>Your picks as sent</h2><p>The file saved holds this "
      "text; it can also be pasted into a mail as it is.</p>"
      "<textarea id=\"saved-text\" readonly aria-label=\"Your picks as text\"></textarea>"
      "</section>\n"
      "<script type=\"application/json\" id=\"week-data\">" +
      WeekData(week, participant, served != nullptr) + "</script>\n<script>" +
      std::string(kPickFormScript) + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace scorvane::picks
