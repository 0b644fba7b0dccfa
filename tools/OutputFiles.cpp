#include "OutputFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane::tools {

std::string CheckOutputFile(const std::string& output, const std::string& input) {
    struct stat out {};
    if (::lstat(output.c_str(), &out) == 0) {
        if (S_ISLNK(out.st_mode))
            return output + " is a symbolic link: writing would replace the link by a file; name the file itself";
        if (S_ISDIR(out.st_mode)) return output + " is a folder";
        if (!S_ISREG(out.st_mode)) return output + " is not a regular file (a device or a pipe)";
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return output + " is the input document: the output would replace it; name another file";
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
    if (path.size() <= extension.size()) return false;
    return std::equal(extension.rbegin(), extension.rend(), path.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace corvane::tools
