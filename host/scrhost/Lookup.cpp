// Finding plug-ins: a mission by its name in the pack's folder, and a
// file by name in a folder as the game does (ignoring case).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <numeric>

#include "Commands.h"

namespace scrhost {

namespace fs = std::filesystem;

namespace {

// Lowers each byte through unsigned char, so std::tolower never receives a negative value for
// bytes above 127; those bytes, such as UTF-8 letters, are left unchanged.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The folder of the running scrhost binary ("" when unknown).
fs::path OwnFolder() {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running binary. If reading it fails, ec is set and an
    // empty path comes back, which PackFolders treats as having no pack folders.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// The number of single-character insertions, deletions and substitutions
// that make one text the other, ignoring case.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::string x = Lower(a), y = Lower(b);
    // Keeps one row of the distance table. Example: "corvale" against "Corvale3" lowercases both,
    // matches seven letters and ends at 1, one insertion.
    std::vector<std::size_t> row(y.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= x.size(); ++i) {
        // diagonal holds the previous row's value at j - 1, which row[j - 1] no longer has once it
        // has been overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            // row[j] + 1 is a deletion (the value from the row above), row[j - 1] + 1 is an
            // insertion, and diagonal is a match (+0) or a substitution (+1).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // An empty a gives y.size(); two empty texts give 0.
    return row[y.size()];
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string s;
    // Example: {"A", "B"} gives "A, B"; an empty list gives "".
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

std::optional<fs::path> FindInFolder(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // The exact name is tried first and needs no scan. Otherwise the folder is scanned ignoring
    // case, and the first match in iteration order is used. If the folder cannot be opened, ec is
    // set, the loop does not run and nullopt is returned.
    const fs::path exact = dir / name;
    if (fs::is_regular_file(exact, ec)) return exact;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && Lower(entry.path().filename().string()) == Lower(name)) return entry.path();
    }
    return std::nullopt;
}

bool IsBareFileName(const std::string& name) {
    // Rejects an empty name, "." and "..", and any name containing '/' or '\\', so the name always
    // stays inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::vector<fs::path> PackFolders() {
    const fs::path own = OwnFolder();
    if (own.empty()) return {};
    // Two folders, searched in this order: the binary's own folder, then its sibling scr. Example:
    // /opt/pack/bin gives /opt/pack/bin, then /opt/pack/scr, with ".." removed by
    // lexically_normal.
    return {own, (own / ".." / "scr").lexically_normal()};
}

std::vector<std::string> MissionsIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Only an exact-case ".scr" extension counts; the stem drops it, so "Corvale3.scr" is
        // listed as "Corvale3".
        if (entry.is_regular_file(ec) && entry.path().extension() == ".scr") names.push_back(entry.path().stem().string());
    }
    // Sorting keeps the lists in the error message in a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResolvePlugin(const std::string& argument) {
    // Text with a '/' or ending in exact-case ".scr" counts as a path and is returned unchanged,
    // as is an empty argument. Example: "Corvale3" is searched for as Corvale3.scr, while
    // "./Corvale3" is passed through untouched.
    const bool isPath = argument.find('/') != std::string::npos ||
                        (argument.size() >= 4 && argument.compare(argument.size() - 4, 4, ".scr") == 0);
    if (isPath || argument.empty()) return argument;
    const std::vector<fs::path> folders = PackFolders();
    for (const fs::path& dir : folders) {
        // The first folder that holds the file wins.
        if (const auto found = FindInFolder(dir, argument + ".scr")) return found->string();
    }
    // Not found: name the pack's missions, the nearest first.
    for (const fs::path& dir : folders) {
        const std::vector<std::string> missions = MissionsIn(dir);
        if (missions.empty()) continue;
        // best starts at the largest size_t, so the first distance always replaces it.
        std::size_t best = std::string::npos;
        for (const std::string& m : missions) best = std::min(best, EditDistance(argument, m));
        std::vector<std::string> nearest;
        for (const std::string& m : missions) {
            // Ties are all kept, so several missions can be listed as nearest.
            if (EditDistance(argument, m) == best) nearest.push_back(m);
        }
        throw NoSuchMission("no mission named '" + argument + "' in the pack (" + dir.string() + ")\n  nearest: " +
                            JoinNames(nearest) + "\n  missions: " + JoinNames(missions));
    }
    // Reached when no folder holds a .scr file, or when there are no folders because OwnFolder
    // failed; in that case where stays empty and the " in ..." part is left out.
    std::string where;
    for (const fs::path& dir : folders) where += (where.empty() ? "" : " or ") + dir.string();
    throw NoSuchMission("no mission named '" + argument + "': no pack of missions (*.scr) found" +
                        (where.empty() ? std::string() : " in " + where) +
                        "; give a path to a plug-in file (with a '/' or ending in .scr)");
}

}  // namespace scrhost
