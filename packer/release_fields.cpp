#include "packer/release_fields.h"

#include <cctype>
#include <cstdint>

#include "format/package_block.h"
#include "packer/cp437_text.h"
#include "packer/pack_error.h"

namespace {

// In form, a letter stands for a digit; anything else stands for itself.
void CheckForm(const std::string& value, const std::string& form, const std::string& what) {
    bool fits = value.size() == form.size();
    for (size_t i = 0; fits && i < form.size(); ++i)
        fits = std::isalpha(uint8_t(form[i])) ? value[i] >= '0' && value[i] <= '9' : value[i] == form[i];
    if (!fits) throw PackError(what + " \"" + value + "\" is not " + form);
}

int TwoDigits(const std::string& text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// The year has two digits, so every fourth one is a leap year.
int DaysInMonth(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

}  // namespace

std::string CheckReleaseName(const std::string& utf8) {
    std::string what = "the release name \"" + utf8 + "\"";
    std::string name = Cp437FromUtf8(utf8, what);
    // The banner writes the name through the console, which acts on control codes.
    for (char c : name)
        if (uint8_t(c) < 0x20) throw PackError(what + " holds control code " + std::to_string(uint8_t(c)));
    if (name.size() > size_t(ReleaseNameLength))
        throw PackError(what + " is " + std::to_string(name.size()) + " characters long; at most " +
                        std::to_string(ReleaseNameLength) + " fit");
    return name;
}

void CheckReleaseDate(const std::string& date) {
    CheckForm(date, "DD-MM-YY", "the date");
    int day = TwoDigits(date, 0), month = TwoDigits(date, 3), year = TwoDigits(date, 6);
    if (month < 1 || month > 12) throw PackError("the date \"" + date + "\" has no month " + date.substr(3, 2));
    if (day < 1 || day > DaysInMonth(month, year))
        throw PackError("the date \"" + date + "\" is no calendar date: month " + date.substr(3, 2) + " of year " +
                        date.substr(6, 2) + " has " + std::to_string(DaysInMonth(month, year)) + " days");
}

void CheckReleaseTime(const std::string& time) {
    CheckForm(time, "HH:MM", "the time");
    if (TwoDigits(time, 0) > 23 || TwoDigits(time, 3) > 59)
        throw PackError("the time \"" + time + "\" is not between 00:00 and 23:59");
}
