/*
 * Fetches input lines through the replaceable source and recognises the few command words that
 * count while a computation runs.
 */
#include "search/input_poll.h"

#include <sys/select.h>

#include <cctype>
#include <iostream>

namespace vek {

namespace {

// The cast is needed because std::isspace is undefined for negative values, which a plain char
// above 127 can have.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

constinit InputSource inputSource{standardInputWaiting, readStandardInputLine};

bool standardInputWaiting() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval now{0, 0};
    // End of input also makes the descriptor readable, so this returns true and the read that
    // follows returns false. An error of select (-1) counts as nothing waiting.
    return select(1, &readable, nullptr, nullptr, &now) > 0;
}

bool readStandardInputLine(std::string& line) { return bool(std::getline(std::cin, line)); }

bool readInputLine(std::string& line) {
    if (!inputSource.readLine(line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

PolledLine readPolledLine(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && isBlank(line[first])) ++first;
    size_t last = first;
    while (last < line.size() && !isBlank(line[last])) ++last;
    const std::string_view word = line.substr(first, last - first);
    PolledLine polled;
    if (word == "stop")
        polled.command = PolledCommand::STOP;
    else if (word == "quit")
        polled.command = PolledCommand::QUIT;
    else if (word == "ponderhit")
        polled.command = PolledCommand::PONDERHIT;
    else if (word == "gameover")
        polled.command = PolledCommand::GAMEOVER;
    else if (word == "isready")
        polled.command = PolledCommand::ISREADY;
    else if (word == "echo" && last < line.size()) {
        polled.command = PolledCommand::ECHO;
        // A view into the caller's line, valid only as long as that line. Only one blank is
        // dropped: "echo", two blanks and "a" give a blank and "a".
        polled.echoText = line.substr(last + 1);
    }
    return polled;
}

}  // namespace vek
