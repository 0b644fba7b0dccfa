/*
 * Keeps the alert IDs the user suppressed in one process-wide Settings. The set is loaded lazily,
 * at the first question, from a file of lines, and the whole file is rewritten whenever a new ID
 * is added. Forget returns the state to "not loaded", so the next question reads the file again.
 */
#include "ui/SavedSettings.h"

#include "base/ReplacingFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace host::ui::SavedSettings {
namespace {

// `loaded` becomes true after the first attempt to read, whether or not a file was found.
struct Settings {
    bool loaded = false;
    std::set<int32> suppressed;
};

// Allocated once and never deleted, so it stays usable at any point in the process.
Settings& Current() {
    static auto* s = new Settings;
    return *s;
}

std::string FilePath() {
    const std::string dir = Directory();
    return dir.empty() ? std::string() : dir + "/ui-settings";
}

// The flag is set before reading, so a missing or unreadable file counts as empty and is not tried
// again until Forget. Only lines of the form "dont-show-again <id>" are kept. The ID is read with
// base 0, so "0x1f" and "31" are both accepted. Trailing characters or a value wider than 32 bits
// reject the line. The value is stored as int32, so 0xffffffff becomes -1.
Settings& Loaded() {
    Settings& s = Current();
    if (s.loaded) return s;
    s.loaded = true;
    const std::string path = FilePath();
    if (path.empty()) return s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, id;
        if (!(words >> what >> id) || what != "dont-show-again") continue;  // unknown lines are left out
        char* end = nullptr;
        const unsigned long v = std::strtoul(id.c_str(), &end, 0);
        if (end && *end == 0 && v <= 0xFFFFFFFFul) s.suppressed.insert(static_cast<int32>(v));
    }
    return s;
}

// Writes every ID as the hexadecimal of its unsigned value, which Loaded reads back to the same
// int32. The order is the set's int32 order, so negative IDs come first. A failed write or commit
// is reported, and the in-memory set stays changed.
void Save(const Settings& s) {
    const std::string path = FilePath();
    if (path.empty()) return;
    std::error_code ignored;  // a folder that cannot be made fails the write below, which says so
    std::filesystem::create_directories(Directory(), ignored);
    std::ostringstream out;
    for (int32 id : s.suppressed) out << "dont-show-again 0x" << std::hex << static_cast<uint32>(id) << "\n";
    const std::string text = out.str();
    host::base::ReplacingFile file(path);
    if (!file.Write(text.data(), text.size()) || !file.Commit())
        std::fprintf(stderr, "the settings are kept for this session only: %s\n", file.Error().c_str());
}

}  // namespace

// The host's own variable wins, then XDG_CONFIG_HOME, then HOME; a variable that is set but empty
// is passed over. Empty means no file is used.
std::string Directory() {
    if (const char* dir = std::getenv("CORVANE_SETTINGS_DIR"); dir && *dir) return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return std::string(config) + "/corvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/corvane";
    return std::string();
}

bool IsAlertSuppressed(int32 alertID) { return Loaded().suppressed.count(alertID) > 0; }

// A duplicate ID leaves the set unchanged and writes nothing.
void SuppressAlert(int32 alertID) {
    Settings& s = Loaded();
    if (s.suppressed.insert(alertID).second) Save(s);
}

// Drops both the set and the loaded flag; the file is left as it is.
void Forget() { Current() = Settings(); }

}  // namespace host::ui::SavedSettings
