/*
 * Spells the expected report, 5 becoming 005; the words hold no regex metacharacters, so
 * ReportPattern joins them unescaped.
 */
#include "support/report.h"

#include <cstdio>

std::string ReportStart(std::uint16_t number) {
    char text[32];
    std::snprintf(text, sizeof text, "Runtime error %03u at ", unsigned(number));
    return text;
}

std::string ReportPattern(std::uint16_t number) { return ReportStart(number) + "[0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"; }
