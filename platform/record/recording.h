// Recordings of whole program runs: what the game took from the machine, pass
// by pass, so that a run can be played again exactly. docs/recording.md gives
// the file format; this header holds the reader, the writer's pieces and the
// two platforms that make and play recordings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

// Version 2 adds what an online session's network brought; version 1 files still play.
constexpr int kRecordingFormat = 2;
// A received network packet in a recording is at most this long.
constexpr size_t kMaxRecordedPacketBytes = 1u << 20;
// A recording stops growing here (the game goes on unrecorded); a replay ends
// at the last pass kept.
constexpr size_t kMaxRecordingBytes = 32u << 20;

struct RecordingHeader {
  std::string program;      // identity of the build that made it
  std::string dataHash;     // hash of the data files of the program folder
  // Each data file's own hash, so that a refused replay can name what changed.
  std::vector<std::pair<std::string, std::string>> dataFiles;
  uint64_t seed = 0;
  bool fixedSeed = false;   // --seed was given: reseeds from the clock are ignored
  std::string switches;     // the classic command-line switches ("notest", "testai")
  int canvasWidth = 0, canvasHeight = 0;
  int64_t clockStart = 0;   // the clock when the platform opened
  // An online run (version 2): how it was opened, so its replay opens the same
  // way (the network itself comes from the recording).
  bool online = false;
  bool onlineHost = false;      // --host, else --join
  std::string onlineAddress;    // the port hosted on, or the address joined
  int onlinePlayers = 1;        // --players (0: --watch)
  int onlineWaitFor = 0;        // --wait-for
  int64_t onlineFrames = 0;     // --frames: game frames
  std::string onlineName;       // the machine's name in the session
  // The player's own files (settings, high scores) as they were at the start.
  std::vector<std::pair<std::string, std::string>> files;
};

// One pass as parsed from its line. Clock deltas are the differences between
// consecutive clock readings; readings past the list repeat the last value.
struct PassEvent {
  char kind = 0;
  int64_t a = 0, b = 0;
  std::vector<int64_t> values;
  std::string text;
};
struct ParsedPass {
  std::vector<int64_t> clock;
  bool close = false;
  std::vector<PassEvent> events;  // state changes at the pass and call answers, in order
};

struct Recording {
  std::string name;  // the file it came from, for messages
  int format = kRecordingFormat;
  RecordingHeader header;
  // Pass lines with their repeat counts; the first line is the start (before
  // the first event pass), each further line one event pass.
  std::vector<std::pair<std::string, int64_t>> lines;
  int64_t passes = 0;  // event passes recorded
};

// recording_format.cpp
std::string FormatRecordingHeader(const RecordingHeader& h);
// Parses one pass line of a file of the given format version; false with the
// offending token in `bad`.
bool ParsePassLine(const std::string& line, ParsedPass& out, std::string& bad, int format = kRecordingFormat);
// Reads a whole recording; false with a message that names the file (`name`)
// and the first bad line or event.
bool ParseRecording(const std::string& text, const std::string& name, Recording& out, std::string& error);
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error);
std::string EscapeRecordingText(const std::string& s);  // blanks, commas and controls as %XX
std::string UnescapeRecordingText(const std::string& s);

// Collects the body of a recording: pass lines, identical neighbours folded.
// With a stream the finished lines go to that file as the run goes on and only
// the last few kilobytes are held here, so a long run costs no memory.
struct RecordingWriter {
  RecordingHeader header;
  std::string body;          // finished lines not yet streamed (all of them without a stream)
  int stream = -1;           // the open file the finished lines go to, or -1 (not owned)
  int64_t streamed = 0;      // bytes of finished lines written to it
  bool streamFailed = false; // a write to it failed: the lines after it stay in `body`
  std::string previous;      // the last finished pass line
  int64_t repeats = 0;       // how many more times `previous` repeats, not yet written
  std::string line;          // the pass being recorded: its events and answers
  std::vector<int64_t> clock;  // and its clock deltas
  int64_t passes = 0;
  bool full = false;         // reached kMaxRecordingBytes: nothing more is kept
};
// Finished lines are held until this many bytes, then written to the stream.
constexpr size_t kRecordingFlushBytes = 64u << 10;
void FinishPass(RecordingWriter& w);  // ends the current pass line, starts the next
// Writes the held lines to the stream; after a failed write (a full disk)
// the lines are kept in memory instead.
void FlushRecording(RecordingWriter& w);
// What follows the finished lines: the pending repeat, the pass in progress as
// far as it went, the end line.
std::string RecordingTail(const RecordingWriter& w);
// The whole file as it stands, for a writer without a stream: header, body, tail.
std::string RecordingText(const RecordingWriter& w);

// Wraps the real platform: the game gets the real machine's answers, and each
// of them is written to `writer`. Input is read once per pass and served from
// that reading, so that the game sees exactly what the recording holds.
std::unique_ptr<Platform> CreateRecordingPlatform(std::unique_ptr<Platform> inner, RecordingWriter& writer);

// Plays a recording: the clock and every input come from it; the canvas and
// sounds go to `inner` (headless, or a window to watch). In a window (`paced`)
// passes follow the recorded clock, P pauses, F runs faster, Escape or the
// close button ends the replay; a corner says "REPLAY", the time and the
// speed, and the end waits for Enter or Escape. When the game no longer
// matches the recording the replay says at which pass on stderr, sets
// *diverged and ends there as if the window had been closed. What the game
// asks once the replay closed it, or after `frameLimit` passes (--frames, 0:
// none), is its shutdown, which the recording need not hold.
std::unique_ptr<Platform> CreateReplayPlatform(std::unique_ptr<Platform> inner, const Recording& recording,
                                               bool paced, bool* diverged = nullptr, int64_t frameLimit = 0);
