// Names of binding codes (virtual-key codes and joystick button masks) and file-name extensions.
// A key is named as its keycap reads unshifted: ". , /" and "`", as the game's help names them.
#include "editors/common/style_file.h"

#include <array>

namespace {

// One code with its caption, for codes the ranges in BuildKeyNames do not cover.
struct NamedCode {
    int code;
    const char* name;
};

// These pairs are applied last, so they override the range names and the "unknown" fill for their
// codes.
constexpr NamedCode kNamedCodes[] = {
    {1, "But 1"},     {2, "But 2"},     {4, "But 3"},    {8, "But 4"},   {9, "Tab"},
    {13, "Enter"},    {16, "Shift"},    {17, "Ctrl"},    {18, "Alt"},    {19, "Pause"},
    {20, "Caps"},     {27, "Escape"},   {32, "Space"},   {33, "PgUp"},   {34, "PgDn"},
    {35, "End"},      {36, "Home"},     {37, "Left"},    {38, "Up"},     {39, "Right"},
    {40, "Down"},     {45, "Ins"},      {46, "Del"},     {91, "LWin"},   {92, "RWin"},
    {93, "Menu"},     {106, "Num*"},    {107, "Num+"},   {109, "Num-"},  {110, "Num."},
    {111, "Num/"},    {144, "NumLock"}, {145, "ScrLock"}, {186, ";"},    {187, "="},
    {188, ","},       {189, "-"},       {190, "."},      {191, "/"},     {192, "`"},
    {219, "["},       {220, "\\"},      {221, "]"},      {222, "'"},
};

// Letters and digits name themselves, codes 96 to 105 become Num0 to Num9 and 112 to 123 become F1
// to F12 (113 gives "F2"); any code left unset stays "unknown".
std::array<std::string, 256> BuildKeyNames() {
    std::array<std::string, 256> names;
    names.fill("unknown");
    for (int c = 'A'; c <= 'Z'; ++c) names[c] = std::string(1, static_cast<char>(c));
    for (int c = '0'; c <= '9'; ++c) names[c] = std::string(1, static_cast<char>(c));
    for (int c = 96; c <= 105; ++c) names[c] = "Num" + std::to_string(c - 96);
    for (int c = 112; c <= 123; ++c) names[c] = "F" + std::to_string(c - 111);
    for (const NamedCode& n : kNamedCodes) names[n.code] = n.name;
    return names;
}

}  // namespace

std::string KeyName(int code) {
    // The table is built once, on the first call.
    static const std::array<std::string, 256> names = BuildKeyNames();
    // Codes outside 0 to 255, such as -1 or 300, are named "unknown" instead of indexing the
    // table.
    if (code < 0 || code > 255) return "unknown";
    return names[code];
}

std::string WithExtension(const std::string& name, const std::string& ext) {
    // The name keeps its ending when it already ends with ext, compared case-sensitively: "a.txt"
    // with ".txt" stays "a.txt", while "a" becomes "a.txt".
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) return name;
    return name + ext;
}
