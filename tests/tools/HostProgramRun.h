// Running the host program from the tools' tests: its exit code and what it wrote on its two outputs.
#pragma once

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvane::test {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ProgramRun {
    int exit = -1;
    std::string out, err;
};

// Runs corvane-host with `args` in `workingDir` (the test's own when empty); what it writes is caught in files
// of `scratch`.
inline ProgramRun RunHostProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                                 const std::filesystem::path& workingDir = {}) {
    const auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string cmd = workingDir.empty() ? std::string() : "cd " + quote(workingDir.string()) + " && ";
    cmd += quote(CORVANE_HOST_PROGRAM);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " >" + quote((scratch / "out.txt").string()) + " 2>" + quote((scratch / "err.txt").string());
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(scratch / "out.txt"), ReadFile(scratch / "err.txt")};
}

}  // namespace corvane::test
