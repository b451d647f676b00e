#include "search/input_poll.h"

#include <sys/select.h>

#include <iostream>

namespace vek {

bool (*inputWaiting)() = standardInputWaiting;

bool standardInputWaiting() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval now{0, 0};
    return select(1, &readable, nullptr, nullptr, &now) > 0;
}

bool readInputLine(std::string& line) {
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace vek
