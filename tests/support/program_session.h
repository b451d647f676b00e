// Runs the engine program as a child process and talks to it through pipes,
// as a front end does, with a watchdog on every wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

class ProgramSession {
public:
    // Starts the built engine program (through the emulator in cross builds)
    // with the given arguments, in the working directory when one is given,
    // and under a limit of its address space in bytes when one is given.
    explicit ProgramSession(const std::vector<std::string>& arguments = {},
                            const std::filesystem::path& workingDirectory = {},
                            std::optional<uint64_t> addressSpaceLimit = {});
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    void writeLine(const std::string& line);
    void closeInput();
    // The next line of standard output without its line feed; nothing on
    // end of output or when the watchdog fires.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Lines up to and including the first one equal to `last`.
    std::vector<std::string> readUntil(const std::string& last,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Everything the program writes on standard output until it ends.
    std::vector<std::string> readAll(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The exit status, or -1 when the program had to be killed.
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // What the program wrote on its error stream so far.
    std::string errorText();
    // The child process (the emulator's in cross builds), for a look at /proc.
    pid_t processId() const { return pid; }
    // A field of the child's /proc status ("Threads", "VmRSS" in kB, ...) as a
    // number; -1 without it.
    long statusField(const std::string& name) const;

private:
    bool fill(int fd, std::string& buffer, std::chrono::milliseconds timeout);

    pid_t pid = -1;
    int input = -1, output = -1, error = -1;
    std::string pending, errors;
    bool exited = false;
    int status = 0;
};

// Whether the program runs through an emulator (cross builds), which lays
// out the guest's address space itself.
bool programRunsUnderEmulator();

// The engine program after its two start-up lines, asked as a front end asks.
class UsiSession : public ProgramSession {
public:
    explicit UsiSession(const std::vector<std::string>& arguments = {},
                        const std::filesystem::path& workingDirectory = {});

    // One command and the lines it answers, up to the line of an "echo" marker.
    std::vector<std::string> ask(const std::string& command);
    // The "key" answer.
    std::string key();
    // The command, then every line up to and including the first "bestmove"
    // (none when the watchdog fires first).
    std::vector<std::string> go(const std::string& command,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60));

    std::vector<std::string> startLines;
};

}  // namespace fixtures
