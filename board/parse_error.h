// Errors raised while reading position and move text, and while placing
// pieces for a position.
#pragma once

#include <stdexcept>
#include <string>

namespace vek {

namespace usi {
class ParseError : public std::invalid_argument {
public:
    explicit ParseError(const std::string& message) : std::invalid_argument(message) {}
};
}  // namespace usi

namespace psn {
class ParseError : public std::invalid_argument {
public:
    explicit ParseError(const std::string& message) : std::invalid_argument(message) {}
};
}  // namespace psn

// Two unpromoted pawns of one side on one file.
class DoublePawnError : public usi::ParseError {
public:
    DoublePawnError() : usi::ParseError("2FU!") {}
};

// A piece that cannot be placed (no free number of its kind, or no room).
class PlacementError : public usi::ParseError {
public:
    using usi::ParseError::ParseError;
};

}  // namespace vek
