// Fuzz target: the editors' reading of GameStyle and control-set files. The
// whole input is read as each kind. Beyond not crashing, a file whose texts the
// format can hold (bare, or in double quotes when they hold no double quote)
// must read back from the editor's own output unchanged.
#include <cstdlib>
#include <string>
#include <vector>

#include "editors/common/style_file.h"

namespace {

bool WritesBack(const std::string& s) {
    if (s.find('"') == std::string::npos) return true;  // written in double quotes when it must be
    if (s.front() == '"' || s.find_first_of(",\r\n") != std::string::npos) return false;
    return s.empty() || (s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t');
}

std::vector<std::string> Texts(const StyleFields& f) {
    std::vector<std::string> t{f.description, f.maxRocks};
    for (const BlockPlayer& p : f.block.players)
        t.insert(t.end(), {p.team, p.joystick, p.deadZone, p.thrustMask, p.warpMask});
    t.insert(t.end(), std::begin(f.block.keys), std::end(f.block.keys));
    t.insert(t.end(), std::begin(f.text), std::end(f.text));
    return t;
}

bool Same(const StyleFields& a, const StyleFields& b) {
    if (Texts(a) != Texts(b) || a.block.defaultPlayers != b.block.defaultPlayers) return false;
    for (int p = 0; p < kBlockPlayers; ++p) {
        const BlockPlayer &x = a.block.players[p], &y = b.block.players[p];
        if (x.colour != y.colour || x.controller != y.controller || x.gamepad != y.gamepad) return false;
    }
    for (int i = 0; i < kStyleChecks; ++i)
        if (a.check[i] != b.check[i]) return false;
    return a.forcefield == b.forcefield && a.checkpoint == b.checkpoint && a.fence == b.fence;
}

}  // namespace

void ReadBothWays(const std::string& text, StyleKind kind) {
    StyleFields fields = DefaultStyleFields(kind);
    std::vector<std::string> problems;
    ReadStyleText(text, "fuzz input", kind, fields, problems);
    for (const std::string& t : Texts(fields))
        if (!WritesBack(t)) return;
    StyleFields again = DefaultStyleFields(kind);
    std::vector<std::string> problemsAgain;
    ReadStyleText(StyleFileText(fields, kind), "saved", kind, again, problemsAgain);
    if (!problemsAgain.empty() || !Same(fields, again)) std::abort();
    CheckFieldsBeforeSave(fields, kind);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ReadBothWays(text, StyleKind::GameStyle);
    ReadBothWays(text, StyleKind::ControlSet);
    return 0;
}
