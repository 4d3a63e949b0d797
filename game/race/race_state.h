// Tracks and race progress. The track list is rebuilt by every asset load; the
// race tables are filled by LoadTrack and the start of each race; trackIndex,
// the stuck timers and the braking table live for the program run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxTracks = 255;
constexpr int kMaxCheckpoints = 99;      // a track's n; the race table keeps one more, empty entry
constexpr int kCheckpointSlots = 100;
constexpr int kMaxFenceIndex = 99;       // a track's f: fences 0..99
constexpr int kMaxFencePointIndex = 100; // a fence's k: points 0..100
constexpr int kMaxNodeIndex = 99;        // a track's p: nodes 0..99
constexpr int kRacePlayers = 4;
constexpr int kBrakeSteps = 101;         // braking table: speed in percent 0..100

struct TrackLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // window pixels
};

struct TrackPoint {
  float x = 0, y = 0;  // window pixels
};

struct Fence {
  int16_t lastPoint = -1;              // 0..100; the fence is the polyline through points 0..lastPoint
  TrackPoint points[kMaxFencePointIndex + 1];
};

struct PathNode {
  TrackLine gate;          // the line a computer racer crosses to pass the node
  float midX = 0, midY = 0;  // middle of the gate
  float tx = 0, ty = 0;    // the point the racer steers for
  // Leg to the following node, prepared for the racers.
  float legX = 0, legY = 0;  // this target minus the following target
  float legLength = 0;
  float legDirX = 0, legDirY = 0;  // 2 x the unit vector of the leg; 0 when its length is 0
};

// One track file, read at the asset load.
struct Track {
  std::vector<TrackLine> checkpoints;
  int16_t checkpointCount = 0;
  std::vector<Fence> fences;
  int16_t lastFence = -1;
  std::vector<PathNode> pathNodes;
  int16_t lastNode = -1;
  int16_t laps = 0;
  std::string trackName;
  int16_t trackWraps = 0;
};

struct Racer {
  int16_t isComputer = 0;
  int16_t nextNode = 0;    // path node steered for
  int16_t fenceFrames = 0; // consecutive frames touching a fence
  int16_t inFence = 0;
};

// The line drawn beside a player's next checkpoint.
struct CheckpointMarker {
  int16_t checkpoint = -1;  // the checkpoint last marked, -1 none
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct RaceState {
  std::vector<Track> tracks;
  int16_t lastTrack = -1;
  // The chosen track's copy.
  int16_t trackIndex = 0;
  TrackLine checkpoints[kCheckpointSlots];  // entry checkpointCount stays empty
  int16_t checkpointCount = 0;
  Fence fences[kMaxFenceIndex + 1];
  int16_t lastFence = -1;
  PathNode pathNodes[kMaxNodeIndex + 1];
  int16_t lastNode = -1;
  int16_t lapsToRace = 0;
  std::string trackName;
  int16_t trackWraps = 0;
  // The race.
  int32_t startGridX[kRacePlayers] = {}, startGridY[kRacePlayers] = {};
  float startHeading = 0;      // radians
  float raceClock = 0;         // game ms since the start signal; negative during the countdown
  int16_t finishers = 0;
  Racer racers[kRacePlayers];
  int16_t raceOver = 0;        // the result has been announced
  CheckpointMarker markers[kRacePlayers];
  float brakeDistance[kBrakeSteps] = {};  // pixels covered while braking from b% of the top speed
  float stuckTimer[kRacePlayers] = {};    // game ms since the racer last passed a gate
  int16_t choosingTrack = 0;   // the track choice runs: game keys are ignored
  int16_t countdownSlot = -1;  // the "5, 4, 3, 2, 1" text
  float secondAccumulator = 0; // game ms towards the next game second
  int16_t hudSlots[kRacePlayers] = {-1, -1, -1, -1};  // lap and place lines, dynamic text slots
  int16_t tracksListed = 0;  // the Rally folder has been read; lastTrack says what it held
  int16_t raceHeldOff = 0;   // the GameStyle asks for a race, but there is no track
};
