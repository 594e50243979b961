// mox-pack's parsing of what a release maker gives it: entry arguments and
// their names, and pictures with or without a SAUCE record. Bad input must
// be refused with a message, never crash or slip through unchecked.
#include <stdlib.h>

#include <string>
#include <vector>

#include "packer/entries.h"
#include "packer/pack_error.h"
#include "packer/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] & 1) {
            std::vector<uint8_t> picture(data + 1, data + size);
            picture.resize(picture.size() < 4000 && (data[0] & 2) ? 4000 : picture.size());
            CheckPicture(StripSauce(picture), "picture");
        } else {
            // A name that is taken is one that DOS and the installer can make.
            std::string name = ParseEntry(text, 1).name;
            if (name.empty() || name.size() > 79 || name.front() == '\\') abort();
            size_t start = 0;
            for (size_t i = 0; i <= name.size(); ++i) {
                if (i < name.size() && name[i] != '\\') {
                    unsigned char c = static_cast<unsigned char>(name[i]);
                    if (c < 32 || std::string("\"[]:|<>+=;,*?").find(char(c)) != std::string::npos) abort();
                    continue;
                }
                std::string part = name.substr(start, i - start);
                if (part.empty() || part == "." || part == "..") abort();
                start = i + 1;
            }
        }
    } catch (const PackError&) {
    }
    return 0;
}
