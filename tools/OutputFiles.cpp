#include "OutputFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane::tools {

namespace {

// Why writing over the existing regular file `output` (`st`, its status) is refused; empty when it may be.
std::string CheckReplacing(const std::string& output, const struct stat& st, const std::vector<CommandInput>& inputs) {
    for (const CommandInput& input : inputs) {
        struct stat in {};
        if (::stat(input.path.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
            return output + " is " + input.role + ": the output would replace it; name another file";
    }
    // The new file is renamed over the old one, which the folder's permissions allow even for a file its owner
    // may not write; a file marked read-only is kept as the user marked it. That holds for the superuser too,
    // whom the permission check below lets through: a file without any write permission is left alone.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return output + " is read-only: it is not replaced; make it writable or name another file";
    if (::access(output.c_str(), W_OK) != 0) return "cannot write " + output + ": " + std::strerror(errno);
    return {};
}

}  // namespace

std::string CheckOutputFile(const std::string& output, const std::vector<CommandInput>& inputs) {
    struct stat out {};
    if (::lstat(output.c_str(), &out) == 0) {
        if (S_ISLNK(out.st_mode))
            return output + " is a symbolic link: writing would replace the link by a file; name the file itself";
        if (S_ISDIR(out.st_mode)) return output + " is a folder";
        if (!S_ISREG(out.st_mode)) return output + " is not a regular file (a device or a pipe)";
        if (std::string problem = CheckReplacing(output, out, inputs); !problem.empty()) return problem;
    } else if (errno != ENOENT) {
        return "cannot write " + output + ": " + std::strerror(errno);
    }
    // The new file is made next to the output and renamed over it: its folder must exist and take new files.
    std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (folder.empty()) folder = ".";
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return "cannot write " + output + ": the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write " + output + ": the folder " + folder.string() + " cannot be written";
    return {};
}

bool HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    return std::equal(extension.rbegin(), extension.rend(), path.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace corvane::tools
