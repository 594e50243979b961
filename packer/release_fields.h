// The release record's fields as the release maker types them, checked to
// mean what they say: a calendar date, a time of day, a name that the
// banner can show.
#pragma once
#include <string>

#include "packer/layout.h"

// Each throws PackError with one line saying what is wrong.
std::string CheckReleaseName(const std::string& utf8);
void CheckReleaseDate(const std::string& date);  // DD-MM-YY
void CheckReleaseTime(const std::string& time);  // HH:MM, 00:00 to 23:59
