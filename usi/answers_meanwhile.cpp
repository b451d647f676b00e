/*
 * Answers readiness and echo lines at once, but queues a readiness line while the loaded flag is
 * unset.
 */
#include "usi/answers_meanwhile.h"

#include <iostream>

namespace vek {

namespace {

bool dataLoaded = false;

}  // namespace

std::deque<std::string>& heldCommandLines() {
    // Built on first use; every caller shares this queue.
    static std::deque<std::string> lines;
    return lines;
}

void noteDataLoaded(bool loaded) { dataLoaded = loaded; }

void answerIsReadyMeanwhile(const std::string& line) {
    if (dataLoaded)
        std::cout << "readyok" << std::endl;
    else
        heldCommandLines().push_back(line);
}

void answerEchoMeanwhile(std::string_view text) { std::cout << text << std::endl; }

}  // namespace vek
