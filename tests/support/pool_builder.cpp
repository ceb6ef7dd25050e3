/*
 * Builds the files of a test pool as bytes. Names and picks set by the test are used where
 * present, and numbered names or a fixed pattern fill the rest, so a test states only what it
 * cares about. WriteTo puts the three files on a memory disk.
 */
#include "support/pool_builder.h"

#include "pool/pool_data.h"
#include "pool/record_writer.h"

namespace scorvane::testing {

std::string PoolBuilder::TeamName(int t) const {
  if (t >= 1 && t <= static_cast<int>(teamNames.size()))
    return teamNames[static_cast<size_t>(t - 1)];
  return "TEAM " + std::to_string(t);
}

std::string PoolBuilder::ShortName(int t) const {
  if (t >= 1 && t <= static_cast<int>(shortNames.size()))
    return shortNames[static_cast<size_t>(t - 1)];
  return "T" + std::to_string(t);
}

std::string PoolBuilder::ParticipantName(int p) const {
  if (p >= 1 && p <= static_cast<int>(participantNames.size()))
    return participantNames[static_cast<size_t>(p - 1)];
  return "PLAYER " + std::to_string(p);
}

// Numbers count from 1, the lists from 0. A participant's list may be short: games past its end
// fall back to the pattern.
std::pair<int, int> PoolBuilder::Pick(int p, int g) const {
  if (p >= 1 && p <= static_cast<int>(picks.size()) && g >= 1 &&
      g <= static_cast<int>(picks[static_cast<size_t>(p - 1)].size())) {
    return picks[static_cast<size_t>(p - 1)][static_cast<size_t>(g - 1)];
  }
  int team = ((p + g) % 2 == 0) ? FirstTeamOf(g) : SecondTeamOf(g);
  // Over all games g + p takes gameCount() consecutive values, so a participant uses each
  // confidence from 1 up exactly once. With 18 games, participant 1 gives 3 to game 1 and 1 to
  // game 17.
  int confidence = ((g + p) % gameCount()) + 1;
  return {team, confidence};
}

std::string PoolBuilder::TransferBytes() const {
  return "\"" + name + "\"," + foreground + "," + background + "," + border + "\r\n";
}

std::string PoolBuilder::CurrentBytes() const {
  return RecordWriter()
      .Integer(participants)
      .Integer(teams)
      .Integer(gamesPlayed)
      .Text(name)
      .Integer(0)
      .Text(title)
      .Text(date)
      .Text("")
      .Line();
}

// The order is fixed: a line per team, a line per participant with team and confidence for each
// game in turn, then one line of all sheet texts.
std::string PoolBuilder::DatBytes() const {
  std::string bytes;
  for (int t = 1; t <= teams; ++t)
    bytes += RecordWriter().Text(TeamName(t)).Text(ShortName(t)).Line();
  for (int p = 1; p <= participants; ++p) {
    RecordWriter record;
    record.Text(ParticipantName(p));
    for (int g = 1; g <= gameCount(); ++g) {
      auto [team, confidence] = Pick(p, g);
      record.Integer(team).Integer(confidence);
    }
    bytes += record.Line();
  }
  RecordWriter texts;
  for (const std::string& text : sheetTexts) texts.Text(text);
  bytes += texts.Line();
  return bytes;
}

void PoolBuilder::WriteTo(MemoryFileSystem& files) const {
  files.Put("TRANSFER", TransferBytes());
  files.Put(name + ".CUR", CurrentBytes());
  files.Put(name + ".DAT", DatBytes());
}

}  // namespace scorvane::testing
