// The plan of a pool: every option and both files checked, then the files' bytes from the
// module's own writers.
#include <algorithm>

#include "base/cp437.h"
#include "base/number_forms.h"
#include "common/csv_reader.h"
#include "common/pool_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/file_name.h"
#include "pool/given_names.h"
#include "pool/pool_files.h"
#include "setup/planner.h"

namespace scorvane::setup {

std::optional<int> WholeNumber(const std::string& text) { return DigitsValue(text, 4); }

// The picks are read only when the teams form games, because each pick is matched against them;
// problems in the options do not stop either file from being read. With any problem the plan goes
// back with its messages and without the files' bytes. The plan is moved out, so a Planner is good
// for one run.
SetupPlan Planner::Run() {
  const OptionTexts texts = ReadOptions();
  if (ReadTeams()) ReadPicks();
  if (!plan_.problems.empty()) return std::move(plan_);
  FillPool(texts);
  PlanFiles();
  return std::move(plan_);
}

Planner::OptionTexts Planner::ReadOptions() {
  const SetupOptions& options = input_.options;
  OptionTexts texts;
  texts.poolName = PoolNameText(options.poolName);
  texts.title = OptionText("--title", options.title);
  texts.date = OptionText("--date", options.date);
  // FillPool takes these six texts by index, so their order here must match the assignments there.
  // A braced list is evaluated from left to right, which also keeps the problems in the order of
  // the options.
  texts.sheet = {OptionText("--subtitle", options.sheetSubtitle),
                 OptionText("--first", options.placeText1),
                 OptionText("--second", options.placeText2),
                 OptionText("--third", options.placeText3),
                 OptionText("--closing1", options.closingText1),
                 OptionText("--closing2", options.closingText2)};
  if (!ColoursAccepted(options.colours)) {
    Problem("--colours", 0, 0,
            "the colours must be a foreground of 0 to 31, a background of 0 to 7 and a border "
            "of 0 to 15");
  }
  return texts;
}

// The pool as the module will load it, so that its files come from the module's writers.
void Planner::FillPool(const OptionTexts& texts) {
  const SetupOptions& options = input_.options;
  // ReadTeams has already put the teams into this object; the rest is added only now that
  // everything has been checked.
  PoolData* pool = pool_.get();
  pool->poolName = texts.poolName.bytes;
  pool->screenForeground = static_cast<float>(options.colours.foreground);
  pool->screenBackground = static_cast<float>(options.colours.background);
  pool->screenBorder = static_cast<float>(options.colours.border);
  pool->participantCount = static_cast<std::int16_t>(participants_.size());
  pool->poolTitle = texts.title;
  pool->poolDate = texts.date;
  // Three numbers joined by commas, "14,1,1" for the default colours, which KeptColours can parse
  // again.
  pool->carriedText = KeptColoursText(options.colours);
  // The pool's arrays count participants from 1, the vector from 0.
  for (size_t p = 1; p <= participants_.size(); ++p) {
    const Participant& participant = participants_[p - 1];
    pool->participantName[p] = participant.nameBytes;
    for (auto [team, confidence] : participant.picks) {
      // The confidence is stored under the number of the team picked. For the row "Ann
      // Tremaine,GULL,2,4,1", with GULL as team 1, the first participant gets 2 under team 1 and 1
      // under team 4; nothing is written here for the teams not picked.
      pool->picks[p][static_cast<size_t>(team)] = NumberText(confidence);
    }
  }
  pool->sheetSubtitle = texts.sheet[0];
  pool->placeText1 = texts.sheet[1];
  pool->placeText2 = texts.sheet[2];
  pool->placeText3 = texts.sheet[3];
  pool->closingText1 = texts.sheet[4];
  pool->closingText2 = texts.sheet[5];
}

// The files' bytes from the module's writers, the names as given, the journal's line and the
// tiebreaker guesses.
void Planner::PlanFiles() {
  const PoolData* pool = pool_.get();
  plan_.teamCount = pool->teamCount;
  plan_.participantCount = pool->participantCount;
  plan_.files.poolName = pool->poolName;
  plan_.files.transfer = TransferBytes(*pool);
  plan_.files.current = CurrentRecordBytes(*pool);
  plan_.files.dat = DatBytes(*pool);
  // Takes the names as typed, not the module's spelling in nameBytes, which may be cut or spelt
  // differently.
  GivenNames given;
  for (const Team& team : teams_) given.teams.push_back({team.name, team.shortName});
  for (const Participant& participant : participants_)
    given.participants.push_back(participant.name);
  plan_.files.givenNames = GivenNamesFileBytes(given);
  const int games = GameCount(pool->teamCount);
  plan_.files.journal.command = "create";
  // Four teams and five participants give "pool set up: 4 teams (2 games), 5 participants".
  // WritePool appends to this text when it replaces a pool.
  plan_.files.journal.change = "pool set up: " + std::to_string(pool->teamCount) + " teams (" +
                               std::to_string(games) + (games == 1 ? " game), " : " games), ") +
                               std::to_string(pool->participantCount) + " participants";
  for (const Participant& participant : participants_) {
    if (!participant.filledBy.empty()) {
      plan_.filled.push_back(participant.name + " (" + participant.filledBy + ")");
    }
  }
  // Each participant gets an entry, also one whose guess was left blank, so that positions match
  // the participants' order. Without the column the list stays empty.
  if (hasTiebreaker_) {
    for (const Participant& participant : participants_) {
      plan_.tiebreakers.push_back(participant.tiebreaker);
    }
  }
}

// One call is enough to keep Run from building the files, whereas a Warning leaves the plan
// usable.
void Planner::Problem(const std::string& where, int row, int column, const std::string& message) {
  plan_.problems.push_back({where, row, column, message});
}
void Planner::Warning(const std::string& where, int row, int column, const std::string& message) {
  plan_.warnings.push_back({where, row, column, message});
}

// The name becomes part of file names, so beyond having a code page 437 form it must be plain and
// stay below code 128. The cast to unsigned char matters where char is signed: there a code of 128
// or more would be negative and slip under the limit. A refused name is still returned, but Run
// stops before it is used.
common::PoolText Planner::PoolNameText(const std::string& name) {
  common::PoolText text = common::ToPoolText(name);
  if (!text.ok()) {
    Problem("--name", 0, 0, "the pool name " + text.problem);
  } else if (!IsPlainPoolName(text.bytes) ||
             std::any_of(text.bytes.begin(), text.bytes.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 128; })) {
    Problem("--name", 0, 0,
            "the pool name " + common::QuotedInput(name) +
                " is not a plain file name (use letters, digits and the like; no / or \\)");
  }
  return text;
}

std::string Planner::OptionText(const std::string& option, const std::string& utf8) {
  common::PoolText text = common::ToPoolText(utf8);
  if (!text.ok()) Problem(option, 0, 0, "the text " + text.problem);
  return text.bytes;
}

std::string Planner::CellText(const std::string& file, int row, int column,
                              const std::string& utf8) {
  common::PoolText text = common::ToPoolText(utf8);
  if (!text.ok()) Problem(file, row, column, "the text " + text.problem);
  return text.bytes;
}

// A name that is too long or has no stored form is a problem; one that is merely respelt or cut is
// a warning, since the names file keeps it as given. The length is checked first, so an overlong
// name is told once, without a second message about its spelling.
std::string Planner::NameText(const std::string& file, int row, int column, const std::string& utf8,
                              size_t width) {
  common::PoolText text = common::ToModuleName(utf8, width);
  if (const size_t length = common::CharacterCount(utf8); length > kMostGivenNameCharacters) {
    Problem(file, row, column,
            "the name has " + std::to_string(length) + " characters; at most " +
                std::to_string(kMostGivenNameCharacters) + " are kept" +
                (width > 0 ? " (the module's screens show the first " + std::to_string(width) + ")"
                           : ""));
    return text.bytes;
  }
  if (!text.ok()) {
    Problem(file, row, column, "the text " + text.problem);
    return text.bytes;
  }
  // Both forms are turned back into UTF-8 before comparing, because the same letter has different
  // bytes in the two encodings. `closest` is the whole name respelt, `stored` is what the module's
  // width leaves of it, so the two comparisons below tell respelling from cutting. With a width of
  // 12, "Harbor Gulls FC" keeps its letters but is stored as "Harbor Gulls", and only the cut is
  // named.
  const std::string closest = Cp437TextToUtf8(common::ToClosestPoolText(utf8).bytes);
  const std::string stored = Cp437TextToUtf8(text.bytes);
  if (stored == utf8) return text.bytes;
  std::vector<std::string> how;
  if (closest != utf8) how.push_back("spelt in the letters of code page 437");
  if (stored != closest) {
    how.push_back("cut to the " + std::to_string(width) + " characters its screens have room for");
  }
  Warning(file, row, column,
          "the module shows " + common::QuotedInput(utf8) + " as " + common::QuotedInput(stored) +
              " (" + common::Listed(how) + "); pages, forms and sheets show it as given");
  return text.bytes;
}

std::optional<std::vector<common::CsvRow>> Planner::Rows(const std::string& file,
                                                         const std::string& bytes) {
  try {
    return common::ReadCsv(bytes);
  } catch (const common::CsvSyntaxError& error) {
    // Turns the syntax error into a problem at its row and column, so that it is listed with the
    // others instead of ending the run.
    Problem(file, error.row(), error.column(), error.what());
    return std::nullopt;
  }
}

// The Planner keeps only a reference to the input, which is enough because it lives no longer than
// this call.
SetupPlan PlanPool(const SetupInput& input) { return Planner(input).Run(); }

}  // namespace scorvane::setup
