// The run-time report's words as a test expects them, worked out apart from
// the product's own number writer.
#pragma once
#include <cstdint>
#include <string>

// "Runtime error NNN at ", the error number in three digits: what a report
// starts with, before the failing call's place "SSSS:OOOO." and its line end.
std::string ReportStart(std::uint16_t number);

// A regular expression for the whole report of number, line end included.
std::string ReportPattern(std::uint16_t number);
