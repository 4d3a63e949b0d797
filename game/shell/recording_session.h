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
  std::string crashHeader;  // the header as text, for the fatal-signal handler
};

std::string ProgramIdentity();                              // names this build
// Paths (from folder, '/' separated, sorted) of its player files or of its data files.
std::vector<std::string> RelativeFiles(const std::string& folder, bool playerFiles);
std::string DataFolderHash(const std::string& folder);      // the data files the game reads
bool IsPlayerFile(const std::string& name);                 // settings and scores the game writes
std::vector<std::pair<std::string, std::string>> ReadPlayerFiles(const std::string& folder);
std::string LastGamePath(const std::string& folder, int n);  // n from 1 (newest)
void RotateLastGames(const std::string& folder);            // 1 -> 2 -> 3; the third goes
// Fills the header: build, data hash, switches and the player's files.
void StartRecording(RecordingSession& s, const std::string& programFolder, const std::string& switches);
void SaveRecording(const RecordingSession& s);  // atomic; a failure is said on stderr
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
