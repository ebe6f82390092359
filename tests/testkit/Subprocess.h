#pragma once
// Runs a shell command to its end and gives its exit status and its output (stdout and stderr
// together), for the tests that run the player and the tools as subprocesses.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace VornTest {

struct Result {
    int status;  // the exit status, or -1 when the command did not exit normally
    std::string output;
};

inline Result Execute(const std::string& command) {
    Result run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace VornTest
