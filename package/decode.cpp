#include "package/decode.h"

#include "format/package_block.h"
#include "platform/dos/dirs.h"
#include "platform/dos/files.h"
#include "platform/runtime.h"

namespace {

constexpr char DecodeTempName[] = "TEMPUNP.TMP";
constexpr int WordBlock = 2048;

}  // namespace

uint8_t DecodeWord(uint16_t word) {
    int16_t value = int16_t(word);
    while (value > 255) value = int16_t(value - WordStep);
    return uint8_t(value);
}

void DecodeWordEntry(const Text& encodedName, const Text& newName) {
    static uint16_t words[WordBlock];
    static uint8_t bytes[WordBlock];
    // Static, as the blocks are: it lies outside the extraction's large
    // stack frame, and is reached by shorter instructions there.
    static Text tempName;
    Assign(tempName, DecodeTempName);
    DosFile encoded, decoded;
    Check(FileOpen(encoded, encodedName, 2));
    Check(FileCreate(decoded, tempName, 1));
    for (bool atEnd = false; !atEnd;) {
        int32_t count = 0;
        Check(FileReadSome(encoded, words, WordBlock, count));
        for (int32_t i = 0; i < count; ++i) bytes[i] = DecodeWord(uint16_t(words[i]));
        Check(FileWrite(decoded, bytes, count));
        Check(FileEof(encoded, atEnd));
    }
    Check(FileClose(encoded));
    Check(FileClose(decoded));
    // A file of the new name is replaced, as the extraction replaces every
    // file that bears an entry's name; installing over an earlier install
    // must not stop halfway.
    uint8_t found;
    if (FindFirst(newName, AttributeDirectory, found) == DosOk && !(found & AttributeDirectory)) Check(FileErase(newName));
    Check(FileRename(tempName, newName));
    Check(FileErase(encodedName));
}
