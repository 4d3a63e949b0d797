// Reading, writing and checking the editors' GameStyle and control-set files.
#include "editors/common/style_file.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/control_set_format.h"
#include "common/data_error.h"
#include "common/gamestyle_format.h"
#include "common/rounding.h"
#include "common/text_fields.h"

namespace {

constexpr int kFirstBlockField = 2;
constexpr int kFirstKeyField = 35;
constexpr int kFirstTextField = 59;
constexpr int kFirstCheckField = 89;
constexpr int kForcefieldField = 103;
constexpr uint32_t kLargestColour = 0xFFFFFF;

struct TextBox {
    const char* caption;
    const char* defaultText;
};

// txtO(0..29) of the GameStyle editor; their type tags follow the types the
// game's reader takes the fields as. Time scales and the frame limit default
// to the shipped Default.cfg's values: 0 there would give a GameStyle whose game
// time stands still.
constexpr TextBox kTextBoxes[kStyleTexts] = {
    {"Normal Time scale", "1"},
    {"Slowmo Time scale", "0.35"},
    {"Frame Time Limit", "100"},
    {"Playing field aspect", "0.0"},
    {"Global Game Scale", "0.0"},
    {"Turning Rate", "0.0"},
    {"Thrust Strength", "0.0"},
    {"Max Ship Speed", "0.0"},
    {"Max Junk Speed", "0.0"},
    {"Ship Scale", "0.0"},
    {"Junk Scale", "0.0"},
    {"Gravity File", "Grav1.Grav"},
    {"Starting pieces", "3"},
    {"New Junk/Level", "1"},
    {"Starting Game Level", "0"},
    {"Pickup Chance", "0.0"},
    {"Free Pickup Interval", "30"},
    {"Pickup Stay Time", "0.0"},
    {"Starting Weapon", "0"},
    {"Starting Secondary", "0"},
    {"Starting Item", "0"},
    {"Starting Lives", "0"},
    {"Max Lives", "0"},
    {"Damage Scale", "0.0"},
    {"Player Kill Score", "500"},
    {"Game Timer Limit", "0"},
    {"AI Frequency", "0.0"},
    {"Lap Multiplier", "0.0"},
    {"Mouse Radius", "250"},
    {"Free Ship every", "15000"},
};

constexpr const char* kCheckCaptions[kStyleChecks] = {
    "Allow Screen shaking", "Allow Screen Wrap", "Mute Sounds", "Show Framerate",
    "TTP Collisions", "Use Gravity", "Junk contains pickups", "Use HitPoints",
    "Bullets hit Teammates", "Bullets Damage Players", "Enable AI ships", "zarvo Rally",
    "Enable Weapons", "Bullets match ship color",
};
constexpr bool kCheckDefaults[kStyleChecks] = {false, false, false, false, true, false, false,
                                               true,  false, false, true,  false, true,  true};

constexpr const char* kPlayerFieldCaptions[8] = {
    "Player Color", "Team", "Controller", "Joystick is a gamepad",
    "JoystickID#", "Deadzone", "Thrust button", "Warp button",
};
constexpr const char* kFunctionCaptions[kPlayerFunctions] = {"Thrust", "Left", "Right",
                                                             "Fire 1", "Fire 2", "Warp"};

// Colours of the shipped Default.cfg, used where the form has no colour of its own.
constexpr uint32_t kDefaultPlayerColours[kBlockPlayers] = {6356832, 16777056, 6356991, 8421631};
constexpr uint32_t kDefaultForcefield = 128 + 256 * 255 + 65536 * 255;
constexpr uint32_t kDefaultCheckpoint = 7368816;
constexpr uint32_t kDefaultFence = 16711680;

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The file's reader with the problem list: a field that does not read keeps its
// old value and adds one message; the end of the file stops the reading.
struct BlockReader {
    FieldReader r;
    StyleKind kind;
    std::vector<std::string>& problems;
    bool ended = false;

    // Runs one field's read; false when it failed (the field keeps its value).
    bool Field(const std::function<void()>& read) {
        if (ended) return false;
        try {
            read();
            return true;
        } catch (const DataError& e) {
            std::string where = r.path + ", field " + std::to_string(r.fieldNumber) + " (" +
                                StyleFieldCaption(kind, r.fieldNumber) + ")";
            if (e.number == kErrorPastEndOfFile) {
                ended = true;
                problems.push_back(where + ": the file ends before this field; it and the fields after it keep their values");
            } else {
                std::string message = e.what();
                size_t colon = message.find(": ");
                problems.push_back(where + ": " + (colon == std::string::npos ? message : message.substr(colon + 2)) +
                                   "; the field keeps its value");
            }
            return false;
        }
    }

    void Text(std::string& out) {
        Field([&] { out = ReadStringField(r); });
    }

    void Number(const std::function<void(double)>& take, double lo, double hi, const char* range) {
        Field([&] {
            double value = ReadNumberField(r);
            if (!(value >= lo && value <= hi))
                ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                               FormatNumber(value, false) + " is not " + range);
            take(value);
        });
    }

    // Rounded half to even first, so 16777215.5 is out of range as the colour it would give.
    void Colour(uint32_t& out) {
        Field([&] {
            double value = ReadNumberField(r);
            int32_t colour = 0;
            if (!RoundHalfEvenChecked(value, 0, kLargestColour, colour))
                ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                               FormatNumber(value, false) + " is not a colour number (0 to 16777215)");
            out = static_cast<uint32_t>(colour);
        });
    }

    void Flag(bool& out) {
        Field([&] { out = ReadBool16(r) != 0; });
    }
};

void ReadBlock(BlockReader& br, ControlsBlock& block) {
    br.Number([&](double v) { block.defaultPlayers = static_cast<int>(RoundHalfEven(v)) & 15; }, -32768, 32767,
              "a 16-bit number");
    for (BlockPlayer& pl : block.players) {
        br.Colour(pl.colour);
        br.Text(pl.team);
        br.Number([&](double v) { pl.controller = static_cast<int>(RoundHalfEven(v)); }, -32768, 32767,
                  "a 16-bit number");
        br.Flag(pl.gamepad);
        br.Text(pl.joystick);
        br.Text(pl.deadZone);
        br.Text(pl.thrustMask);
        br.Text(pl.warpMask);
    }
    for (std::string& key : block.keys) br.Text(key);
}

// One entry per line of the file: the line's first field, its text, and for a
// text the editor keeps, the value it must read back as.
struct FileLine {
    int field;
    std::string text;
    const std::string* value = nullptr;
};

// True when `line` reads back as exactly `value`, one field filling the line.
bool ReadsBackAs(const std::string& line, const std::string& value) {
    FieldReader r = FieldReaderFromText(line + "\r\n", "");
    try {
        return ReadStringField(r) == value && AtEndOfFields(r);
    } catch (const DataError&) {
        return false;
    }
}

// A text as the file holds it: bare when the reader takes it back whole, else in
// double quotes (commas, line ends, blanks at its ends). A text neither form holds
// (a double quote among those) is written bare and refused by the save check.
std::string FieldText(const std::string& value) {
    if (ReadsBackAs(value, value)) return value;
    const std::string quoted = "\"" + value + "\"";
    if (ReadsBackAs(quoted, value)) return quoted;
    return value;
}

struct LineList {
    std::vector<FileLine> lines;
    int next = 1;
    void Number(long long n, int fields = 1) { lines.push_back({next, std::to_string(n)}); next += fields; }
    void Text(const std::string& value) { lines.push_back({next++, FieldText(value), &value}); }
    void Raw(const std::string& text, int fields) { lines.push_back({next, text}); next += fields; }
};

void ListBlock(LineList& l, const ControlsBlock& block) {
    l.Number(block.defaultPlayers & 15);
    for (const BlockPlayer& pl : block.players) {
        l.Number(pl.colour);
        l.Text(pl.team);
        l.Number(pl.controller);
        l.Number(pl.gamepad ? 1 : 0);
        l.Text(pl.joystick);
        l.Text(pl.deadZone);
        l.Text(pl.thrustMask);
        l.Text(pl.warpMask);
    }
    for (const std::string& key : block.keys) l.Text(key);
}

// The file's lines in order; the values point into `fields`.
std::vector<FileLine> FileLines(const StyleFields& fields, StyleKind kind) {
    LineList l;
    l.Text(fields.description);
    ListBlock(l, fields.block);
    for (const std::string& t : fields.text) l.Text(t);
    for (bool c : fields.check) l.Number(c ? 1 : 0);
    uint32_t ff = fields.forcefield;
    l.Raw(std::to_string(ff & 255) + " " + std::to_string((ff >> 8) & 255) + " " + std::to_string((ff >> 16) & 255),
          3);
    if (kind == StyleKind::GameStyle) {
        l.Number(fields.checkpoint);
        l.Number(fields.fence);
        l.Text(fields.maxRocks);
    }
    return l.lines;
}

// The reason from a reader's message "<file>, field <n>: <reason>".
std::string ReasonOf(const DataError& e) {
    std::string message = e.what();
    size_t colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// Reads one line's field as the game does; throws DataError.
void ReadAsGame(FieldReader& r, int field, StyleKind kind, GameStyleValues& style, ControlSet& set) {
    if (kind == StyleKind::GameStyle) ReadGameStyleField(r, field, style);
    else if (field <= kControlSetReadFields) ReadControlSetField(r, field, set);
    else if (field >= kForcefieldField) ReadNumberField(r);  // fields the game does not read: as the editor does
    else ReadStringField(r);
}

// The Int and Long test: a non-number becomes "1", then the integer part is held to +-limit.
void CheckWholeNumber(std::string& text, double limit) {
    double value = 0;
    if (!ParseNumberText(Trimmed(text), value)) {
        text = "1";
        return;
    }
    double whole = std::floor(value);
    long long shown = static_cast<long long>(limit);
    if (whole > limit) text = std::to_string(shown);
    else if (whole < -limit) text = std::to_string(-shown);
}

}  // namespace

int StyleFieldCount(StyleKind kind) { return kind == StyleKind::GameStyle ? 108 : 105; }

TextTag TextTagOf(StyleKind kind, int index) {
    if (index < 0 || index >= kStyleTexts) return TextTag::None;
    // The control-set editor's second "Mouse Radius" box stands where "Free Ship every" is.
    if (kind == StyleKind::ControlSet && index == 29) return TextTag::Single;
    if (index == 28) return TextTag::Single;  // Mouse Radius: the control set's reader takes it as a number
    switch (GameStyleFieldType(kFirstTextField + index)) {
        case StyleFieldType::Single: return TextTag::Single;
        case StyleFieldType::Integer: return TextTag::Int;
        case StyleFieldType::Long: return TextTag::Long;
        default: return TextTag::None;
    }
}

int KeyLabelIndex(int player, PlayerFunction function) {
    if (player == 0) return function;
    return player * kPlayerFunctions + (kPlayerFunctions - 1) - function;
}

std::string StyleFieldCaption(StyleKind kind, int field) {
    if (field == 1) return "Description";
    if (field == kFirstBlockField) return "Default Players";
    if (field > kFirstBlockField && field < kFirstKeyField) {
        int i = field - kFirstBlockField - 1;
        return "Player " + std::to_string(i / 8 + 1) + " " + kPlayerFieldCaptions[i % 8];
    }
    if (field >= kFirstKeyField && field < kFirstTextField) {
        int index = field - kFirstKeyField;
        for (int p = 0; p < kBlockPlayers; ++p)
            for (int f = 0; f < kPlayerFunctions; ++f)
                if (KeyLabelIndex(p, static_cast<PlayerFunction>(f)) == index)
                    return "Player " + std::to_string(p + 1) + " " + kFunctionCaptions[f] + " key";
    }
    if (field >= kFirstTextField && field < kFirstCheckField) {
        int index = field - kFirstTextField;
        if (kind == StyleKind::ControlSet && index == 29) return "Mouse Radius (second copy)";
        return kTextBoxes[index].caption;
    }
    if (field >= kFirstCheckField && field < kForcefieldField) return kCheckCaptions[field - kFirstCheckField];
    if (field >= kForcefieldField && field < kForcefieldField + 3) {
        static const char* parts[3] = {"red", "green", "blue"};
        return std::string("Forcefield Color (") + parts[field - kForcefieldField] + ")";
    }
    if (kind == StyleKind::GameStyle) {
        if (field == 106) return "Checkpoint Color";
        if (field == 107) return "Fence Color";
        if (field == 108) return "Max Junk pieces";
    }
    return "past the last field";
}

StyleFields DefaultStyleFields(StyleKind kind) {
    StyleFields f;
    f.description = kind == StyleKind::GameStyle ? "MyGameMode" : "MyControls";
    f.block.defaultPlayers = 1;
    for (int p = 0; p < kBlockPlayers; ++p) {
        f.block.players[p].colour = kDefaultPlayerColours[p];
        f.block.players[p].team = p == 0 ? "1" : "250";
    }
    for (int i = 0; i < kStyleTexts; ++i) f.text[i] = kTextBoxes[i].defaultText;
    if (kind == StyleKind::ControlSet) f.text[29] = "250";
    for (int i = 0; i < kStyleChecks; ++i) f.check[i] = kCheckDefaults[i];
    f.forcefield = kDefaultForcefield;
    if (kind == StyleKind::GameStyle) {
        f.checkpoint = kDefaultCheckpoint;
        f.fence = kDefaultFence;
        f.maxRocks = "20";
    }
    return f;
}

void ReadStyleText(const std::string& text, const std::string& nameForMessages, StyleKind kind,
                   StyleFields& fields, std::vector<std::string>& problems) {
    BlockReader br{FieldReaderFromText(text, nameForMessages), kind, problems};
    br.Text(fields.description);
    ReadBlock(br, fields.block);
    for (std::string& t : fields.text) br.Text(t);
    for (bool& c : fields.check) br.Flag(c);
    // Each component above 255 counts as 255; a negative one as 0.
    uint32_t rgb[3] = {fields.forcefield & 255, (fields.forcefield >> 8) & 255, (fields.forcefield >> 16) & 255};
    for (uint32_t& component : rgb)
        br.Number([&](double v) { component = static_cast<uint32_t>(std::clamp(RoundHalfEven(v), 0, 255)); },
                  -2147483648.0, 2147483647.0, "a 32-bit number");
    fields.forcefield = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
    if (kind == StyleKind::GameStyle) {
        br.Colour(fields.checkpoint);
        br.Colour(fields.fence);
        br.Text(fields.maxRocks);
    }
}

bool ReadStyleFile(const std::string& path, StyleKind kind, StyleFields& fields,
                   std::vector<std::string>& problems) {
    FieldReader file;
    try {
        file = OpenFieldFile(path);
    } catch (const DataError& e) {
        problems.push_back(e.what());
        return false;
    }
    ReadStyleText(file.text, path, kind, fields, problems);
    return true;
}

std::string StyleFileText(const StyleFields& fields, StyleKind kind) {
    FieldWriter w;
    for (const FileLine& line : FileLines(fields, kind)) WriteStringLine(w, line.text);
    return w.text;
}

std::vector<std::string> SaveProblems(const StyleFields& fields, StyleKind kind) {
    std::vector<std::string> problems;
    GameStyleValues style;
    ControlSet set;
    for (const FileLine& line : FileLines(fields, kind)) {
        const std::string caption = StyleFieldCaption(kind, line.field);
        if (line.value && !ReadsBackAs(line.text, *line.value)) {
            problems.push_back(caption + ": \"" + *line.value +
                               "\" cannot be saved: the file cannot hold a double quote at the start of a text, "
                               "or in a text with a comma, a line end or blanks at its ends");
            continue;
        }
        FieldReader r = FieldReaderFromText(line.text + "\r\n", "form");
        r.fieldNumber = line.field - 1;
        try {
            const int count = line.field >= kForcefieldField && line.field < kForcefieldField + 3 ? 3 : 1;
            for (int i = 0; i < count; ++i) ReadAsGame(r, line.field + i, kind, style, set);
            if (!AtEndOfFields(r))
                problems.push_back(caption + ": \"" + line.text + "\" would be read as more than one field");
        } catch (const DataError& e) {
            problems.push_back(caption + ": " + ReasonOf(e));
        }
    }
    if (!problems.empty()) return problems;
    // The whole file as the game reads it, the last word on what it accepts.
    FieldReader whole = FieldReaderFromText(StyleFileText(fields, kind), "the file");
    try {
        if (kind == StyleKind::GameStyle) ReadGameStyleFields(whole, style);
        else ReadControlSetFields(whole);
    } catch (const DataError& e) {
        problems.push_back(e.what());
    }
    return problems;
}

void SaveStyleFile(const StyleFields& fields, StyleKind kind, const std::string& path) {
    FieldWriter w;
    w.text = StyleFileText(fields, kind);
    SaveFieldFile(w, path);
}

void CheckFieldsBeforeSave(StyleFields& fields, StyleKind kind) {
    for (int i = 0; i < kStyleTexts; ++i) {
        std::string& text = fields.text[i];
        double value = 0;
        // Blanks around a number mean nothing to the game; dropped, the box writes bare.
        if (TextTagOf(kind, i) != TextTag::None) text = Trimmed(text);
        switch (TextTagOf(kind, i)) {
            case TextTag::None: break;
            case TextTag::Single:
                if (!ParseNumberText(Trimmed(text), value)) text = "1.0";
                break;
            case TextTag::Int: CheckWholeNumber(text, 32000); break;
            case TextTag::Long: CheckWholeNumber(text, 1000000000); break;
        }
    }
}
