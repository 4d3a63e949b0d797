// Reading, writing and checking the editors' GameStyle and control-set files.
#include "editors/common/style_file.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/data_error.h"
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
    TextTag tag;
    const char* defaultText;
};

// txtO(0..29) of the GameStyle editor. Time scales and the frame limit default
// to the shipped Default.cfg's values: 0 there would give a GameStyle whose game
// time stands still.
constexpr TextBox kTextBoxes[kStyleTexts] = {
    {"NormalTime scale", TextTag::Single, "1"},
    {"SlowmoTime scale", TextTag::Single, "0.35"},
    {"FrameTime Limit", TextTag::Single, "100"},
    {"Playing field aspect", TextTag::Single, "0.0"},
    {"Global Game Scale", TextTag::Single, "0.0"},
    {"Turning Rate", TextTag::Single, "0.0"},
    {"Thrust Strength", TextTag::Single, "0.0"},
    {"Max Ship Speed", TextTag::Single, "0.0"},
    {"Max Junk Speed", TextTag::Single, "0.0"},
    {"Ship Scale", TextTag::Single, "0.0"},
    {"Junk Scale", TextTag::Single, "0.0"},
    {"Gravity File", TextTag::None, "Grav1.Grav"},
    {"Starting pieces", TextTag::Int, "3"},
    {"New Junk/Level", TextTag::Int, "1"},
    {"Starting Game Level", TextTag::Int, "0"},
    {"Pickup Chance", TextTag::Single, "0.0"},
    {"Free Pickup Interval", TextTag::Int, "30"},
    {"Pickup Stay Time", TextTag::Single, "0.0"},
    {"Starting Weapon", TextTag::Int, "0"},
    {"Starting Secondary", TextTag::Int, "0"},
    {"Starting Item", TextTag::Int, "0"},
    {"Starting Lives", TextTag::Int, "0"},
    {"Max Lives", TextTag::Int, "0"},
    {"Damage Scale", TextTag::Single, "0.0"},
    {"Player Kill Score", TextTag::Long, "500"},
    {"Game Timer Limit", TextTag::Long, "0"},
    {"AI Frequency", TextTag::Single, "0.0"},
    {"Lap Multiplier", TextTag::Single, "0.0"},
    {"Mouse Radius", TextTag::Single, "250"},
    {"Free Ship every", TextTag::Int, "15000"},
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

void WriteBlock(FieldWriter& w, const ControlsBlock& block) {
    WriteStringLine(w, std::to_string(block.defaultPlayers & 15));
    for (const BlockPlayer& pl : block.players) {
        WriteStringLine(w, std::to_string(pl.colour));
        WriteStringLine(w, pl.team);
        WriteStringLine(w, std::to_string(pl.controller));
        WriteStringLine(w, pl.gamepad ? "1" : "0");
        WriteStringLine(w, pl.joystick);
        WriteStringLine(w, pl.deadZone);
        WriteStringLine(w, pl.thrustMask);
        WriteStringLine(w, pl.warpMask);
    }
    for (const std::string& key : block.keys) WriteStringLine(w, key);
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
    return kTextBoxes[index].tag;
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
    WriteStringLine(w, fields.description);
    WriteBlock(w, fields.block);
    for (const std::string& t : fields.text) WriteStringLine(w, t);
    for (bool c : fields.check) WriteStringLine(w, c ? "1" : "0");
    uint32_t ff = fields.forcefield;
    WriteStringLine(w, std::to_string(ff & 255) + " " + std::to_string((ff >> 8) & 255) + " " +
                           std::to_string((ff >> 16) & 255));
    if (kind == StyleKind::GameStyle) {
        WriteStringLine(w, std::to_string(fields.checkpoint));
        WriteStringLine(w, std::to_string(fields.fence));
        WriteStringLine(w, fields.maxRocks);
    }
    return w.text;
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
