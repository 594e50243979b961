#include "package/separate.h"

#include "platform/dos/files.h"
#include "platform/dos/program.h"
#include "platform/runtime.h"

void TempArchiveName(Text& name) { Assign(name, "TEMPINST.MOX"); }

void SeparateArchive(int32_t offset) {
    static uint8_t buffer[2048];
    static Text ownPath, tempName;
    ProgramPath(ownPath);
    TempArchiveName(tempName);
    DosFile program, temp;
    // Read only: the installer may lie on a CD, a read-only share or carry
    // the read-only attribute, and it never writes its own file.
    Check(FileOpenForReading(program, ownPath, 1));
    Check(FileSeek(program, offset));
    int32_t programSize;
    Check(FileSize(program, programSize));
    int32_t length = programSize - offset;
    Check(FileCreate(temp, tempName, 1));
    // Driven by the end of the program's file, so it runs at least once; a
    // program file shorter than offset makes the first block negative, which
    // the read refuses as a read past the end.
    for (bool atEnd = false; !atEnd;) {
        int32_t block = length < int32_t(sizeof buffer) ? length : int32_t(sizeof buffer);
        Check(FileRead(program, buffer, block));
        Check(FileWrite(temp, buffer, block));
        length -= block;
        Check(FileEof(program, atEnd));
    }
    Check(FileClose(program));
    Check(FileClose(temp));
}

void CheckArchive() {
    static Text tempName;
    TempArchiveName(tempName);
    DosFile temp;
    Check(FileOpen(temp, tempName, 1));
    int32_t size;
    Check(FileSize(temp, size));
    Check(FileClose(temp));
    if (size == 0) EndProgram(0);
}
