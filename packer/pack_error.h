// What the packaging tool reports when it cannot do what it was asked: one
// line for standard error, and the exit code that goes with it.
#pragma once
#include <stdexcept>
#include <string>

constexpr int ExitBadInput = 2;

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
