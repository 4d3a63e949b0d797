// The editors' file model: GameStyle (.cfg) and control-set (.Controls) files as
// the editors hold them, with reading, writing, the check before saving and the
// names of binding codes. Plain C++, no Qt, so the game's fuzzing reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class StyleKind { GameStyle, ControlSet };  // .cfg (108 fields) / .Controls (105 fields)

constexpr int kBlockPlayers = 4;
constexpr int kBlockKeys = 24;     // six bindings per player
constexpr int kStyleTexts = 30;    // txtO(0..29)
constexpr int kStyleChecks = 14;   // chkO(0..13)
constexpr int kPlayerFunctions = 6;

// Fields of one player, in file order.
struct BlockPlayer {
    uint32_t colour = 0;           // red + 256 green + 65536 blue
    std::string team;              // free text, as typed
    int controller = 0;            // controller list entry: 0 keyboard, 1 mouse, 2+ joysticks
    bool gamepad = false;
    std::string joystick = "0";    // joystick number, as text
    std::string deadZone = "250";  // raw axis units, as text
    std::string thrustMask, warpMask;  // joystick button masks as decimal text; "" unset
};

// Fields 2..58 of both file kinds.
struct ControlsBlock {
    int defaultPlayers = 1;            // bit p: player p + 1 takes part by default (0..15)
    BlockPlayer players[kBlockPlayers];
    std::string keys[kBlockKeys];      // binding codes as decimal text, lblCtrl(0..23); "" unset
};

struct StyleFields {
    std::string description;
    ControlsBlock block;
    std::string text[kStyleTexts];     // txtO(0..29), fields 59..88, as typed
    bool check[kStyleChecks] = {};     // chkO(0..13), fields 89..102
    uint32_t forcefield = 0;           // colour number r + 256 g + 65536 b (fields 103..105 as r, g, b)
    uint32_t checkpoint = 0, fence = 0;  // GameStyle only (106, 107)
    std::string maxRocks;              // GameStyle only (108)
};

enum class TextTag { None, Single, Int, Long };  // the type tag of a txtO box

// Functions of a player's six bindings, in the order of the key labels' frames.
enum PlayerFunction { kFnThrust, kFnLeft, kFnRight, kFnFire1, kFnFire2, kFnWarp };

// style_file.cpp
StyleFields DefaultStyleFields(StyleKind kind);  // the form defaults
int StyleFieldCount(StyleKind kind);             // 108 or 105
TextTag TextTagOf(StyleKind kind, int index);    // tag of txtO(index)
// lblCtrl index of a player's binding: player 1 counts up from 0, players 2 to 4 backwards.
int KeyLabelIndex(int player, PlayerFunction function);
// Caption of a field for messages ("Player 2 Team", "Turning Rate"); field is 1-based.
std::string StyleFieldCaption(StyleKind kind, int field);
// Reads what it can; each problem is one message naming the file and the field.
// Fields the file does not reach keep the values passed in. False when unreadable.
bool ReadStyleFile(const std::string& path, StyleKind kind, StyleFields& fields,
                   std::vector<std::string>& problems);
// The same on text already in memory; nameForMessages stands for the file in messages.
void ReadStyleText(const std::string& text, const std::string& nameForMessages, StyleKind kind,
                   StyleFields& fields, std::vector<std::string>& problems);
// CR LF lines; a text with a comma, a line end or blanks at its ends is written in double quotes.
std::string StyleFileText(const StyleFields& fields, StyleKind kind);
void SaveStyleFile(const StyleFields& fields, StyleKind kind, const std::string& path);  // atomic, throws DataError
void CheckFieldsBeforeSave(StyleFields& fields, StyleKind kind);  // the type-tag test of txtO(0..29)
// What keeps the fields from being saved, one message per field naming it: each
// field of the file is read back with the game's own reader (a GameStyle's 108
// fields, a control set's first 87) and must be one whole field of the type the
// game takes; every text must read back as it is. Empty: the file may be saved.
std::vector<std::string> SaveProblems(const StyleFields& fields, StyleKind kind);

// key_names.cpp
std::string KeyName(int code);  // the 256-entry table, "unknown" otherwise
// Appends ext unless name already ends with it (letter case counts).
std::string WithExtension(const std::string& name, const std::string& ext);
