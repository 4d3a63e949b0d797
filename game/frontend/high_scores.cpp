// The high-score table of each theme: HighScores.txt, the merge at the end of a game, the title display.
#include <algorithm>
#include <functional>

#include "common/atomic_file.h"
#include "common/data_error.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/online/online.h"
#include "game/shell/settings.h"

constexpr HighScoreTable kDefaultScores = {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};
constexpr int32_t kWhite = 0xFFFFFF;

std::string HighScoresPath(const GameWindow& g) {
  const std::string theme = CurrentThemeFolderName(g);
  return ResolvePath(g.programFolder, theme.empty() ? "HighScores.txt" : theme + "\\HighScores.txt");
}

void WriteHighScores(const std::string& path, const HighScoreTable& table) {
  FieldWriter w;
  for (int32_t score : table) WriteIntLine(w, score);
  try {
    SaveFieldFile(w, path);
  } catch (const DataError&) {
  }
}

// One entry per line: a whole number, blanks around it allowed.
static bool ParseScoreLine(const std::string& line, int32_t& out) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  size_t last = line.find_last_not_of(" \t");
  double value = 0;
  if (!ParseNumberText(line.substr(first, last - first + 1), value)) return false;
  return RoundHalfEvenChecked(value, INT32_MIN, INT32_MAX, out);
}

// Every readable line keeps its score and an unreadable or missing one takes
// the default of its place; the repaired table is sorted, best first, before
// it is written back.
HighScoreTable ReadHighScores(const GameWindow& g) {
  const std::string path = HighScoresPath(g);
  std::string text;
  if (!FileExists(path)) {
    WriteHighScores(path, kDefaultScores);
    return kDefaultScores;
  }
  if (!ReadWholeFile(path, text)) return kDefaultScores;  // there but unreadable: left alone
  HighScoreTable table = kDefaultScores;
  bool repaired = false;
  size_t pos = 0;
  for (int i = 0; i < kHighScoreLines; ++i) {
    std::string line;
    if (pos < text.size()) {
      size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      line = text.substr(pos, end - pos);
      pos = end;
      if (pos < text.size() && text[pos] == '\r') ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    if (!ParseScoreLine(line, table[i])) {
      table[i] = kDefaultScores[i];
      repaired = true;
    }
  }
  if (repaired) {
    std::stable_sort(table.begin(), table.end(), std::greater<int32_t>());
    WriteHighScores(path, table);
  }
  return table;
}

// Repeated selection over the old places first, then the players: the largest
// value of 0 or more wins a position, the first place among equals.
std::array<int, kHighScoreLines> HighScoreSources(const HighScoreTable& table,
                                                  const std::array<int32_t, kMaxPlayers>& scores) {
  constexpr int kPlaces = kHighScoreLines + kMaxPlayers;
  int32_t work[kPlaces];
  for (int i = 0; i < kHighScoreLines; ++i) work[i] = table[i];
  for (int p = 0; p < kMaxPlayers; ++p) work[kHighScoreLines + p] = scores[p];
  std::array<int, kHighScoreLines> result{};
  for (int& position : result) {
    int best = -1;
    for (int i = 0; i < kPlaces; ++i)
      if (work[i] > -1 && (best < 0 || work[i] > work[best])) best = i;
    position = best;
    if (best >= 0) work[best] = -1000;
  }
  return result;
}

HighScoreTable MergeHighScores(const HighScoreTable& table, const std::array<int32_t, kMaxPlayers>& scores) {
  const std::array<int, kHighScoreLines> sources = HighScoreSources(table, scores);
  HighScoreTable result{};
  for (int i = 0; i < kHighScoreLines; ++i) {
    const int from = sources[i];
    result[i] = from < 0 ? -1 : from < kHighScoreLines ? table[from] : scores[from - kHighScoreLines];
  }
  return result;
}

static std::array<int32_t, kMaxPlayers> ScoresOfThisGame(const GameWindow& g) {
  std::array<int32_t, kMaxPlayers> scores;
  for (int p = 0; p < kMaxPlayers; ++p) {
    const Player& s = g.players.players[p];
    scores[p] = g.front.tookPart[p] ? s.score : -1;
  }
  return scores;
}

// The table and its names after a game; playerNames[p] goes beside player p's
// new score, "" for none.
static void SaveMergedTable(GameWindow& g, const std::array<int32_t, kMaxPlayers>& scores,
                            const std::array<std::string, kMaxPlayers>& playerNames) {
  const HighScoreTable table = ReadHighScores(g);
  const HighScoreNames names = ReadHighScoreNames(g);
  const std::array<int, kHighScoreLines> sources = HighScoreSources(table, scores);
  HighScoreTable merged = MergeHighScores(table, scores);
  HighScoreNames mergedNames{};
  for (int i = 0; i < kHighScoreLines; ++i) {
    const int from = sources[i];
    mergedNames[i].score = merged[i];
    if (from >= kHighScoreLines)
      mergedNames[i].name = playerNames[from - kHighScoreLines];
    else if (from >= 0)
      mergedNames[i].name = NameAtPlace(names, table, from);
  }
  WriteHighScores(HighScoresPath(g), merged);
  try {
    ReplaceFileAtomically(HighScoreNamesPath(g), FormatHighScoreNames(mergedNames));
  } catch (const DataError&) {
  }
}

// A player who did not take part in this game keeps the score of an earlier
// one; that score is not merged a second time.
void UpdateHighScores(GameWindow& g) { SaveMergedTable(g, ScoresOfThisGame(g), {}); }

void UpdateHighScoresWithNames(GameWindow& g) {
  const std::array<int32_t, kMaxPlayers> scores = ScoresOfThisGame(g);
  const std::array<int, kHighScoreLines> sources = HighScoreSources(ReadHighScores(g), scores);
  std::array<std::string, kMaxPlayers> playerNames;
  const HighScoreTable before = ReadHighScores(g);
  const HighScoreNames namesBefore = ReadHighScoreNames(g);
  // The scores are saved first, so that the program closing while the names
  // are typed still keeps them.
  SaveMergedTable(g, scores, playerNames);
  bool typed = false;
  if (g.online.playing) {
    // Online each player types on its own machine, and every machine gets all the names.
    uint8_t entersHere = 0;
    for (int p = 0; p < kSessionPlayers; ++p)
      if (std::find(sources.begin(), sources.end(), kHighScoreLines + p) != sources.end())
        entersHere = static_cast<uint8_t>(entersHere | 1 << p);
    const std::array<std::string, kSessionPlayers> typedNames = TypeNamesOnline(g, entersHere);
    for (int p = 0; p < kSessionPlayers; ++p) {
      playerNames[p] = typedNames[p];
      typed = typed || !typedNames[p].empty();
    }
  } else if (g.options.hostPort >= 0 || !g.options.joinAddress.empty()) {
    return;  // the session has ended: the players sit at other machines
  } else {
    for (int p = 0; p < kMaxPlayers; ++p) {
      if (std::find(sources.begin(), sources.end(), kHighScoreLines + p) == sources.end()) continue;
      playerNames[p] = EnterInitials(g, p);
      typed = true;
    }
  }
  if (!typed) return;
  // Now the names beside the new scores: the merge again, from the table as it was.
  WriteHighScores(HighScoresPath(g), before);
  try {
    ReplaceFileAtomically(HighScoreNamesPath(g), FormatHighScoreNames(namesBefore));
  } catch (const DataError&) {
  }
  SaveMergedTable(g, scores, playerNames);
}

std::string HighScoreNamesPath(const GameWindow& g) {
  const std::string theme = CurrentThemeFolderName(g);
  return ResolvePath(g.programFolder, theme.empty() ? "HighScoreNames.txt" : theme + "\\HighScoreNames.txt");
}

bool IsHighScoreName(const std::string& name) {
  if (name.size() > kNameLength) return false;
  for (char c : name)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

HighScoreNames ParseHighScoreNames(const std::string& text, const std::string& fileName,
                                   std::vector<std::string>* warnings) {
  HighScoreNames names{};
  size_t pos = 0;
  for (int i = 0; i < kHighScoreLines && pos < text.size(); ++i) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    auto warn = [&](const std::string& why) {
      if (warnings) warnings->push_back(fileName + ", line " + std::to_string(i + 1) + ": " + why);
    };
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) {
      if (!line.empty()) warn("expected NAME SCORE");
      continue;
    }
    const std::string name = line.substr(0, blank);
    int32_t score = 0;
    if (!IsHighScoreName(name)) {
      warn("the name is up to three letters A to Z");
      continue;
    }
    if (!ParseScoreLine(line.substr(blank + 1), score)) {
      warn("the score is not a whole number");
      continue;
    }
    names[i] = {name, score};
  }
  return names;
}

std::string FormatHighScoreNames(const HighScoreNames& names) {
  std::string out;
  for (const HighScoreName& n : names) {
    if (!n.name.empty() && IsHighScoreName(n.name)) out += n.name + " " + std::to_string(n.score);
    out += "\r\n";
  }
  return out;
}

HighScoreNames ReadHighScoreNames(const GameWindow& g) {
  const std::string path = HighScoreNamesPath(g);
  std::string text;
  if (!FileExists(path) || !ReadWholeFile(path, text)) return {};
  constexpr size_t kMostBytes = 64 * 1024;  // ten short lines; anything longer is not ours
  if (text.size() > kMostBytes) text.resize(kMostBytes);
  return ParseHighScoreNames(text, "HighScoreNames.txt", nullptr);
}

std::string NameAtPlace(const HighScoreNames& names, const HighScoreTable& table, int i) {
  if (i < 0 || i >= kHighScoreLines || names[i].name.empty() || names[i].score != table[i]) return "";
  return names[i].name;
}

// The lines take free dynamic slots; each remembers its text, so that a slot
// freed by its lifetime and taken by another text is not removed with the table.
void ShowHighScores(GameWindow& g) {
  Graphics& x = g.gfx;
  x.textObjects[x.slotGameOver].visible = 0;
  RemoveHighScores(g);
  const HighScoreTable table = ReadHighScores(g);
  const HighScoreNames names = ReadHighScoreNames(g);
  bool anyName = false;
  for (int i = 0; i < kHighScoreLines; ++i) anyName |= !NameAtPlace(names, table, i).empty();
  int16_t above = x.textObjects[x.slotMotd].inUse ? x.slotMotd : -1;
  for (int i = 0; i < kHighScoreLines; ++i) {
    int16_t slot = -1;
    // A table without names shows its scores alone; with names, a place
    // without one shows three blanks, so the scores stay in line.
    std::string name = NameAtPlace(names, table, i);
    name.resize(kNameLength, ' ');
    const std::string text = (anyName ? name + "  " : "") + FormatGrouped(table[i], 4);
    bool ok = i == 0 ? CreateTextObject(g, slot, text, false, -1, false, 0.2f, 2.5f, 7000, kWhite, 1)
                     : CreateTextObject(g, slot, text, false, -1, false, 0.2f, 2.0f, 7000 - 100 * i,
                                        g.world.junkColour1, 0);
    x.highScoreSlots[i] = slot;
    if (!ok) continue;
    g.front.highScoreTexts[i] = x.textObjects[slot].text;
    PlaceTextBelow(g, above, slot);
    above = slot;
  }
}

void RemoveHighScores(GameWindow& g) {
  for (int i = 0; i < kHighScoreLines; ++i) {
    std::string& text = g.front.highScoreTexts[i];
    const int16_t slot = g.gfx.highScoreSlots[i];
    if (!text.empty() && slot >= 0 && slot < kMaxTextObjects) {
      const TextObject& t = g.gfx.textObjects[slot];
      if (t.inUse && t.text == text) RemoveTextObject(g, slot);
    }
    text.clear();
  }
}
