// Online play: procedures of a session, grouped by the file that defines them.
// Every machine runs the same game from the same inputs (delay-based lockstep):
// each sends its players' input a few frames ahead, and a frame is played once
// every machine's input for it is there.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/shell/game_window.h"

struct RecordingHeader;

// session_open.cpp
// Opens the session the command line asks for (--host or --join); false after saying why not.
bool OpenOnlineSession(GameWindow& g);
// Hosts on hostPort (0: any free port), or with hostPort -1 joins joinAddress (to watch, with
// no players); false with the reason.
bool OpenSession(GameWindow& g, int hostPort, const std::string& joinAddress, std::string& error, bool watch = false);
void CloseOnlineSession(GameWindow& g, const std::string& message);  // says why, to all and locally
// This machine's player leaves (Escape, the menu): a host ends the session for all.
void LeaveOnlineSession(GameWindow& g);
bool IsOnline(const GameWindow& g);
// A recording's header says how an online run was opened (--host or --join, players, name, --frames) ...
void DescribeOnlineRun(const GameWindow& g, RecordingHeader& h);
// ... and its replay opens the same way, the network served from the recording.
void TakeRecordedOnlineRun(GameWindow& g, const RecordingHeader& h);
// "" when a joiner's data files match the host's (Configs folders left out); else what differs.
std::string CompareDataFiles(const std::vector<std::pair<std::string, std::string>>& host,
                             const std::vector<std::pair<std::string, std::string>>& joiner);
std::vector<std::pair<std::string, std::string>> SessionDataFiles(const std::string& programFolder);

// session_receive.cpp
// Takes what the network brought, waiting up to waitMs for the first event.
// With answer false the caller sends this frame's packets itself right after,
// so the answers (Frames, acknowledgements) leave in the same datagram.
void PumpOnline(GameWindow& g, int waitMs, bool answer = true);
void SendToAll(GameWindow& g, const NetPacket& p);  // host: to every joiner; joiner: to the host

// session_lobby.cpp
void PollOnlineLobby(GameWindow& g);   // on the title: joins, the lobby, a start
void BeginOnlineGame(GameWindow& g);   // the host's settings in force; the host sends them first
void UseSessionPlayers(GameWindow& g);  // after the control set is read at a game start
LocalPad LocalPadOf(const Player& mine);  // what this machine's own player on a pad sends from (off for others)
// This machine's own settings back; with reload, its own rules and shapes as well.
void EndOnlineGame(GameWindow& g, bool reload = true);
std::string LobbyText(const GameWindow& g);  // who is in, for the title screen

// lobby_screen.cpp: online play from the title menu, and what the title shows meanwhile.
void HostFromMenu(GameWindow& g);  // opens a host on the port Preferences.txt names (host.port)
void JoinFromMenu(GameWindow& g);  // asks for the address, Up recalls the last (join.address)
void ShowLobbyScreen(GameWindow& g);    // each title pass: the host's or joiner's lines, or none
void RemoveLobbyScreen(GameWindow& g);
// One line for the menu: the round trip to the host (a host: the longest to a joiner) and the input delay.
std::string RoundTripText(const GameWindow& g);
int SessionRoundTripMs(const GameWindow& g);  // -1 before a joiner has a host or a host has joiners

// lockstep.cpp
void ExchangeFrameInputs(GameWindow& g);  // sends this machine's input ahead, waits for this frame's
// The host: each frame whose inputs are all in goes to every joiner and watcher as one Frame, in order.
void SendReadyFrames(GameWindow& g);
void StoreMachineInput(FrameInputs& slot, int m, const MachineInput& in);  // machine m's input into a frame's inputs
void ApplyFrameInputs(GameWindow& g);     // every player's input of this frame
void AfterOnlineFrame(GameWindow& g);     // state hash, --frames
void NoteLocalToggle(GameWindow& g, int ownPlayer);  // a function key of this machine
void NotePauseKey(GameWindow& g);                    // this machine's pause key: an input for all
// A pad player's stick and buttons as its input: the six control bits, and a
// stick that the ship faces (not a gamepad's) its heading and push.
PlayerInput PadInput(const LocalPad& pad, const JoystickState& st);
uint8_t PadInputBits(const LocalPad& pad, const JoystickState& st);  // the bits of it
// This machine's own player own, read from its device (or, while names are typed, its letters).
PlayerInput LocalPlayerInput(GameWindow& g, int own);
void NoteEndGame(GameWindow& g);  // host: the menu ends the game (not the session), an input for all
const FrameInputs& FrameInputsNow(const GameWindow& g);  // every machine's input for the frame being played
bool MachineInFrame(const OnlineState& o, int m);        // is machine m still in at that frame?
// A frame played while the game stands: machines that leave take their players, and a pause key ends the pause.
void ApplyPausedFrameInputs(GameWindow& g);
// The host, as a game or the session ends: the Frames each joiner has not
// answered go once more, reliably, ahead of what follows (the end, a Stop).
void HandOverUnansweredFrames(GameWindow& g);  // lockstep.cpp
uint64_t GameStateHash(GameWindow& g);                // state_hash.cpp
// The canvas's pixels in one number, the same for the same pixels whatever
// drew them: each tile's hash is kept and only tiles marked unhashed are read again.
uint64_t CanvasContentHash(Canvas& c, CanvasTileHashes& kept);

// names_entry.cpp
// After a game of the session: the players whose score enters any machine's
// table type their initials, each on its own machine, as frames of the
// session; entersHere holds the players whose score enters this machine's.
// The names of the players who typed, "" for the others.
std::array<std::string, kSessionPlayers> TypeNamesOnline(GameWindow& g, uint8_t entersHere);

// input_delay.cpp
// Frames ahead an input must go to come before it is needed, at this round trip and frame length.
uint8_t InputDelayFor(int roundTripMs, int spreadMs, int stepMs);
int HostRoundTripMs(GameWindow& g, int* spread = nullptr);  // the longest to any joiner
uint8_t HostChoosesInputDelay(GameWindow& g);              // the delay the host announces now
int64_t NetClockMicros();
int64_t ThreadCpuNanos();  // a system call
// What a pair of ThreadCpuNanos readings adds to the stretch between them (the middle of several tries).
int64_t ThreadCpuReadingNanos();
void ReportOnlineFigures(GameWindow& g, uint32_t played);  // one line on stderr at a game's end
