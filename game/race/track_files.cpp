// Rally track files: the list of Rally\*.Track and the reader of one track.
#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/race/race.h"
#include "game/shell/shell.h"

namespace {

// A count field that must lie in [low, high]; the message names the file and the field.
int16_t ReadCount(FieldReader& r, int low, int high, const std::string& what) {
  const int16_t v = ReadI16(r);
  if (v < low || v > high)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   what + " is " + std::to_string(v) + "; it must be " + std::to_string(low) + " to " +
                       std::to_string(high));
  return v;
}

struct Converter {
  const PlayArea& a;
  float X(FieldReader& r) const { return ReadF32(r) * a.playWidth + a.playLeft; }
  float Y(FieldReader& r) const { return ReadF32(r) * a.playHeight + a.playTop; }
  TrackLine Line(FieldReader& r) const {
    TrackLine l;
    l.x1 = X(r);
    l.y1 = Y(r);
    l.x2 = X(r);
    l.y2 = Y(r);
    return l;
  }
};

}  // namespace

void ReadTrack(GameWindow& g, const std::string& fileName, int index) {
  if (fileName.empty()) return;
  const std::string path = ResolvePath(g.programFolder, "Rally\\" + fileName);
  FieldReader r = OpenFieldFile(path);
  Track t;
  const Converter c{g.area};
  // Checkpoint 0 is the start line, so a track needs at least one.
  t.checkpointCount = ReadCount(r, 1, kMaxCheckpoints, "the checkpoint count n");
  for (int i = 0; i < t.checkpointCount; ++i) t.checkpoints.push_back(c.Line(r));
  ReadStringField(r);
  t.lastFence = ReadI16(r);
  if (t.lastFence > kMaxFenceIndex)
    ThrowDataError(kErrorOverflow, path, r.fieldNumber,
                   "the last fence index f is " + std::to_string(t.lastFence) + "; it must be at most " +
                       std::to_string(kMaxFenceIndex) + " (below 0: no fences)");
  if (t.lastFence < 0) t.lastFence = -1;
  for (int f = 0; f <= t.lastFence; ++f) {
    Fence fence;
    fence.lastPoint = ReadCount(r, 0, kMaxFencePointIndex, "the last point index k of fence " + std::to_string(f));
    for (int k = 0; k <= fence.lastPoint; ++k) {
      fence.points[k].x = c.X(r);
      fence.points[k].y = c.Y(r);
    }
    t.fences.push_back(fence);
  }
  ReadStringField(r);
  t.laps = ReadI16(r);
  ReadF32(r);
  t.trackName = ReadStringField(r);
  t.trackWraps = IsTrueFlag(ReadStringField(r)) ? -1 : 0;
  ReadStringField(r);
  t.lastNode = ReadCount(r, 0, kMaxNodeIndex, "the last path node index p");
  for (int e = 0; e <= t.lastNode; ++e) {
    PathNode n;
    n.gate = c.Line(r);
    n.midX = (n.gate.x1 + n.gate.x2) / 2;
    n.midY = (n.gate.y1 + n.gate.y2) / 2;
    n.tx = c.X(r);
    n.ty = c.Y(r);
    t.pathNodes.push_back(n);
  }
  RaceState& race = g.race;
  if (index >= static_cast<int>(race.tracks.size())) race.tracks.resize(index + 1);
  race.tracks[index] = std::move(t);
}

// Why a track read without error still cannot be raced; "" when it can. A
// checkpoint of no length (all points at one spot) can never be crossed, and one
// far outside the play area is neither seen nor reached.
std::string TrackFault(const Track& t, const PlayArea& a) {
  const auto far = [&](float x, float y) {
    return !(x >= a.playLeft - a.playWidth && x <= a.playLeft + 2 * a.playWidth && y >= a.playTop - a.playHeight &&
             y <= a.playTop + 2 * a.playHeight);
  };
  for (size_t i = 0; i < t.checkpoints.size(); ++i) {
    const TrackLine& c = t.checkpoints[i];
    const std::string which = i == 0 ? "the start line (checkpoint 0)" : "checkpoint " + std::to_string(i);
    if (far(c.x1, c.y1) || far(c.x2, c.y2)) return which + " lies far outside the play area";
    if (c.x1 == c.x2 && c.y1 == c.y2) return which + " has both ends at one point";
  }
  return "";
}

void ListTracks(GameWindow& g) {
  RaceState& race = g.race;
  race.lastTrack = -1;
  race.tracks.clear();
  race.tracksListed = -1;
  const std::string folder = ResolvePath(g.programFolder, "Rally");
  // A track that cannot be read or raced is left out and named; the others are kept.
  std::string leftOut;
  for (const std::string& name : ListDirectorySorted(folder, "*.Track")) {
    if (race.lastTrack + 1 >= kMaxTracks) break;
    race.tracks.emplace_back();
    std::string fault;
    try {
      ReadTrack(g, name, race.lastTrack + 1);
      fault = TrackFault(race.tracks.back(), g.area);
      if (!fault.empty()) fault = JoinPath(folder, name) + ": " + fault;
    } catch (const DataError& e) {
      fault = e.what();
    }
    if (fault.empty()) {
      race.lastTrack += 1;
      continue;
    }
    race.tracks.pop_back();
    leftOut += "\n" + fault;
  }
  if (!leftOut.empty())
    ShowMessageBox(g, "These Rally Tracks cannot be raced and are left out:" + leftOut, "zarvo", BoxButtons::Ok,
                   BoxIcon::Exclamation);
  if (race.lastTrack >= 0) {
    if (race.trackIndex > race.lastTrack) race.trackIndex = 0;
    // A GameStyle read while there was no track asked for a race: it has one now.
    if (race.raceHeldOff) g.settings.style.raceMode = -1;
    race.raceHeldOff = 0;
    return;
  }
  ShowMessageBox(g, "No Rally Tracks were found. Please ensure you have at least one in the folder\n" + folder,
                 "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
  g.settings.style.raceMode = 0;
}

void HoldRaceModeWithoutTracks(GameWindow& g, GameStyle& st) {
  RaceState& race = g.race;
  race.raceHeldOff = st.raceMode && race.tracksListed && race.lastTrack < 0 ? -1 : 0;
  if (race.raceHeldOff) st.raceMode = 0;
}
