// Recording every run (recording_session.cpp, crash_recording.cpp) and
// preparing a replay (replay_folder.cpp).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/record/recording.h"

constexpr int kLastGamesKept = 3;  // LastGame1.zrec (newest) to LastGame3.zrec

struct RecordingSession {
  RecordingWriter writer;
  std::string path;         // where it is saved
  std::string streamPath;   // the passes as they are recorded, beside it (hidden)
  std::string crashHeader;  // the header as text, for the fatal-signal handler
  ~RecordingSession();      // ends the stream (EndRecording)
};

std::string ProgramIdentity();                              // names this build
// Paths (from folder, '/' separated, sorted) of its player files or of its data files.
std::vector<std::string> RelativeFiles(const std::string& folder, bool playerFiles);
std::string DataFolderHash(const std::string& folder);      // the data files the game reads
// Each data file's own hash (8 hex digits), by path; and the folder's, as DataFolderHash.
std::vector<std::pair<std::string, std::string>> DataFileHashes(const std::string& folder, std::string& folderHash);
bool IsPlayerFile(const std::string& name);                 // settings and scores the game writes
std::vector<std::pair<std::string, std::string>> ReadPlayerFiles(const std::string& folder);
std::string LastGamePath(const std::string& folder, int n);  // n from 1 (newest)
void RotateLastGames(const std::string& folder);            // 1 -> 2 -> 3; the third goes
// Fills the header: build, data hashes, switches and the player's files; opens
// the stream beside s.path that the passes go to as the run goes on.
void StartRecording(RecordingSession& s, const std::string& programFolder, const std::string& switches);
// The header, the streamed passes and the pass in progress, renamed over s.path
// (readers see the old or the complete new file); a failure is said on stderr.
void SaveRecording(RecordingSession& s);
void EndRecording(RecordingSession& s);  // closes and removes the stream; SaveRecording first
// crash_recording.cpp
// From here a fatal signal writes the crash log naming the recording and saves it as far as it went.
void ArmCrashRecording(RecordingSession& s, const std::string& programFolder);
void DisarmCrashRecording();
// replay_folder.cpp
// "" when the recording fits this build and the data of programFolder; else why not.
std::string CheckReplay(const Recording& r, const std::string& programFolder);
// A program folder for a replay: the data files linked, the player's files as recorded.
bool MakeReplayFolder(const Recording& r, const std::string& programFolder, const std::string& folder,
                      std::string& error);
