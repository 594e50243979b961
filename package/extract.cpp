#include "package/extract.h"

#include "package/decode.h"
#include "format/package_block.h"
#include "package/separate.h"
#include "platform/dos/dirs.h"
#include "platform/dos/files.h"
#include "platform/pc/keyboard.h"
#include "platform/runtime.h"
#include "screen/console_helpers.h"
#include "screen/picture.h"
#include "screen/progress.h"

namespace {

constexpr int32_t CopyBlock = 4096;

// Directories are always found, made and entered from the destination, so
// two directory entries in a row both land directly in it.
void ExtractDirectory(const Text& destination, const Text& name) {
    Check(ChangeDir(destination));
    uint8_t found;
    if (FindFirst(name, AttributeDirectory, found) != DosOk) Check(MakeDir(name));
    Check(ChangeDir(name));
}

void ExtractFile(DosFile& archive, const Text& name, int32_t size) {
    static uint8_t buffer[CopyBlock];
    DosFile output;
    Check(FileCreate(output, name, 1));
    // The test follows the block, so an empty file makes one pass of 0 bytes.
    do {
        int32_t block = size < CopyBlock ? size : CopyBlock;
        Check(FileRead(archive, buffer, block));
        Check(FileWrite(output, buffer, block));
        size -= block;
    } while (size != 0);
    Check(FileClose(output));
    if (LastChar(name) == '_') {
        static Text decodedName;
        Assign(decodedName, name);
        decodedName.chars[name.length - 1] = 'C';
        DecodeWordEntry(name, decodedName);
    }
}

// The lamps "path creation" and "unpacking files" change together.
void SetWorkLamps(Colour colour) {
    SetLamp(LampPathCreationColumn, LampPathCreationRow, colour, Black);
    SetLamp(LampUnpackingColumn, LampUnpackingRow, colour, Black);
}

}  // namespace

void ExtractPackage(const Text& destination) {
    SetWorkLamps(LampActive);
    StartProgress();
    static Text tempName;
    TempArchiveName(tempName);
    DosFile archive;
    Check(FileOpen(archive, tempName, 1));
    static Text startDirectory;
    GetCurrentDir(startDirectory);
    Check(ChangeDir(destination));
    ClearLogRows();
    // Raised once: each entry is logged and its directory entered from it.
    const Text upper = UpperText(destination);
    for (int n = 1; n <= ManifestEntries; ++n) {
        const ManifestEntry& entry = PackageData.manifest[n - 1];
        LogEntry(upper, entry);
        Text name;
        Assign(name, entry.name);
        if (entry.kind == EntryDirectory)
            ExtractDirectory(upper, name);
        else
            ExtractFile(archive, name, entry.size);
        AdvanceProgress(n);
    }
    FinishProgress();
    SetLamp(LampErasingTempColumn, LampErasingTempRow, LampDone, Black);
    Check(FileClose(archive));
    Check(ChangeDir(startDirectory));
    Check(FileErase(tempName));
    SetWorkLamps(LampDone);
    SetLamp(LampDoneColumn, LampDoneRow, LampActive, Black);
    WaitForKey();
}
