// Input read while a long computation (a search, a mate solve) runs on the
// main thread: a zero-timeout test for a waiting line and the blocking read,
// both through one replaceable source so that tests feed lines and the end of
// input without a terminal, and the one rule that reads such a line.
#pragma once

#include <string>
#include <string_view>

namespace vek {

struct InputSource {
    // Whether a line (or the end of input) is waiting; must not block.
    bool (*lineWaiting)();
    // Reads one line without its line feed; false at end of input or on a
    // read failure.
    bool (*readLine)(std::string& line);
};

// The source in force; standard input unless a test has replaced it.
extern InputSource inputSource;

// A zero-timeout select on standard input, and getline on it.
bool standardInputWaiting();
bool readStandardInputLine(std::string& line);

inline bool inputWaiting() { return inputSource.lineWaiting(); }
// Reads one line through the source, a trailing carriage return removed.
bool readInputLine(std::string& line);

// What a line read during a computation asks for, judged by its first word
// as the command loop judges commands.
enum class PolledCommand { NONE, STOP, QUIT, PONDERHIT, GAMEOVER, ECHO, ISREADY };

struct PolledLine {
    PolledCommand command = PolledCommand::NONE;
    std::string_view echoText;  // for ECHO: everything after "echo" and one blank
};

// "echo" counts only when a blank follows it; the word alone asks nothing.
PolledLine readPolledLine(std::string_view line);

}  // namespace vek
