/*
 * Starts the engine with its standard streams on three pipes, and reads its answers under
 * timeouts. Output arrives in chunks of arbitrary size, so bytes collect in a buffer from which
 * whole lines are cut; a tail without a line feed waits there for more. Closing the input gives
 * the child end of input, and the wait then reaps it or kills it at the deadline. The engine
 * session builds on this: it takes two start-up lines first, then pairs each command with its
 * answer by a marker line or a final prefix.
 */
#include "support/program_session.h"

#include "program_location.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixtures {

namespace {

// The program and, in cross builds, the emulator command that runs it.
std::vector<std::string> programCommand() {
    std::vector<std::string> command;
    // The emulator macro is a list split at semicolons: "emu;-L;/root" gives three words, and the
    // program path follows as the fourth. An empty list leaves the program path alone.
    std::istringstream emulator(KETTREL_PROGRAM_EMULATOR);
    for (std::string word; std::getline(emulator, word, ';');)
        if (!word.empty()) command.push_back(word);
    command.push_back(KETTREL_PROGRAM_PATH);
    return command;
}

}  // namespace

// Only cross builds name an emulator.
bool programRunsUnderEmulator() { return sizeof KETTREL_PROGRAM_EMULATOR > 1; }

ProgramSession::ProgramSession(const std::vector<std::string>& arguments,
                               const std::filesystem::path& workingDirectory,
                               std::optional<uint64_t> addressSpaceLimit) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of in[1] too, or it would hold its own input open and never
        // see it end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
        // Set after the fork, so the limit binds the child and not the test process.
        if (addressSpaceLimit) {
            const rlimit limit{rlim_t(*addressSpaceLimit), rlim_t(*addressSpaceLimit)};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stream flushes inherited
        // from the test process.
        _exit(127);
    }
    // With the parent's copy of the write ends closed, reading can report end of output once the
    // child is gone.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input = in[1];
    output = out[0];
    error = err[0];
    // A write to a child that has ended then returns an error, which writeLine handles, instead of
    // killing the test process.
    signal(SIGPIPE, SIG_IGN);
}

ProgramSession::~ProgramSession() {
    closeInput();
    // Once reaped, the pid may belong to another process, so it is signalled only while `exited`
    // is false.
    if (!exited && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (output >= 0) close(output);
    if (error >= 0) close(error);
}

void ProgramSession::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    if (input >= 0 && ::write(input, text.data(), text.size()) < 0) closeInput();
}

void ProgramSession::closeInput() {
    if (input >= 0) close(input);
    input = -1;
}

// False covers timeout, end of stream and read error alike, and leaves the buffer unchanged.
bool ProgramSession::fill(int fd, std::string& buffer, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, int(timeout.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, size_t(n));
    return true;
}

std::optional<std::string> ProgramSession::readLine(std::chrono::milliseconds timeout) {
    // One deadline covers the whole line, so a slow trickle of chunks cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !fill(output, pending, left)) return std::nullopt;
    }
}

// The timeout starts afresh for each line, not for the whole list.
std::vector<std::string> ProgramSession::readUntil(const std::string& last, std::chrono::milliseconds timeout) {
    std::vector<std::string> lines;
    while (auto line = readLine(timeout)) {
        lines.push_back(*line);
        if (*line == last) break;
    }
    return lines;
}

std::vector<std::string> ProgramSession::readAll(std::chrono::milliseconds timeout) {
    std::vector<std::string> lines;
    while (auto line = readLine(timeout)) lines.push_back(*line);
    // A last line without a line feed is still in the buffer and is returned too.
    if (!pending.empty()) lines.push_back(pending), pending.clear();
    return lines;
}

// A child ended by a signal also gives -1. Repeated calls return the stored result, since `exited`
// skips the loop.
int ProgramSession::wait(std::chrono::milliseconds timeout) {
    closeInput();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exited = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
            return -1;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long ProgramSession::statusField(const std::string& name) const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

std::string ProgramSession::errorText() {
    // Reads until 50 ms pass without new bytes; the text accumulates across calls.
    while (fill(error, errors, std::chrono::milliseconds(50))) {
    }
    return errors;
}

UsiSession::UsiSession(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory)
    : ProgramSession(arguments, workingDirectory) {
    startLines.push_back(readLine().value_or("<none>"));
    startLines.push_back(readLine().value_or("<none>"));
}

std::vector<std::string> UsiSession::ask(const std::string& command) {
    writeLine(command);
    writeLine("echo done");
    std::vector<std::string> lines = readUntil("done");
    if (!lines.empty() && lines.back() == "done") lines.pop_back();
    return lines;
}

std::string UsiSession::key() {
    const std::vector<std::string> lines = ask("key");
    return lines.size() == 1 ? lines[0] : "<no key>";
}

std::vector<std::string> UsiSession::go(const std::string& command, std::chrono::milliseconds timeout) {
    writeLine(command);
    std::vector<std::string> lines;
    while (auto line = readLine(timeout)) {
        lines.push_back(*line);
        if (line->rfind("bestmove", 0) == 0) break;
    }
    return lines;
}

}  // namespace fixtures
