// How a table row reads in a failure: its name, then each value by its
// label. Test names come from the row's name alone (the build discovers them
// without values), so that they stay the same from build to build.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

template <typename T>
struct Labelled {
    const char* label;
    const T& value;
};

template <typename T>
Labelled<T> Field(const char* label, const T& value) {
    return {label, value};
}

// Bytes and enumerations print as numbers, not as the characters or raw
// bytes that gtest would show.
template <typename T>
std::string ShowValue(const T& value) {
    if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>)
        return std::to_string(int(value));
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return testing::PrintToString(value);
}

template <typename... T>
void PrintRow(std::ostream* os, const std::string& name, const Labelled<T>&... fields) {
    *os << name;
    const char* separator = ": ";
    ((*os << separator << fields.label << ' ' << ShowValue(fields.value), separator = ", "), ...);
}
