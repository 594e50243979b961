// The front end of the real PC: the console core's screen image goes to the
// screen memory at B800h, its cursor to the BIOS, keys come from int 16h.
#include "platform/pc/frontend.h"

#include "platform/host.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/realdos/interrupts.h"
#include "platform/realdos/vectors.h"

namespace {

// The cursor shape as the BIOS was last told, so that it is told only of changes.
uint8_t shownStart = 0xFF, shownEnd = 0xFF;

void TakeKeys(bool wait) {
    if (!wait && !BiosKeyWaiting()) return;
    Registers key = {Int16ReadKey, 0, 0, 0, 0, 0};
    CallKeyboard(key);
    // The BIOS puts a zero word in the buffer for Ctrl-Break.
    if (key.ax == 0) return BreakPressed();
    uint8_t code = uint8_t(key.ax), scan = uint8_t(key.ax >> 8);
    // The enhanced keyboard's own cursor keys come as E0h and their scan code.
    bool extended = code == 0 || (code == 0xE0 && scan);
    KeyboardPush(extended ? 0 : code);
    if (extended) KeyboardPush(scan);
}

void KeyRead() {}

void Written(const char*, int) {}

void Changed() {
    FarCopyOut(ScreenSegment, 0, ScreenMemory, ScreenBytes);
    Registers cursor = {Int10SetCursorPosition, 0, 0, uint16_t((ConsoleCursorRow() - 1) << 8 | (ConsoleCursorColumn() - 1)), 0, 0};
    CallVideo(cursor);
    if (CursorStartLine == shownStart && CursorEndLine == shownEnd) return;
    shownStart = CursorStartLine;
    shownEnd = CursorEndLine;
    Registers shape = {Int10SetCursorShape, 0, uint16_t(shownStart << 8 | shownEnd), 0, 0, 0};
    CallVideo(shape);
}

// The report and the break notice are on the screen already. Where standard
// output is not the console (INSTALL.EXE > REPORT.TXT), they go there too.
void End(uint8_t, const char* notice, int length) {
    // Device information: a character device (bit 7) that is the console's output (bit 1).
    constexpr uint16_t ConsoleOutputDevice = 0x82;
    RestoreVectors();
    if (!notice) return;
    Registers device = {Int21DeviceInformation, 1, 0, 0, 0, 0};
    bool console = !CallDos(device) && (device.dx & ConsoleOutputDevice) == ConsoleOutputDevice;
    if (!console) HostWrite(1, notice, length);
}

}  // namespace

// The ports are the real ones (ports.cpp), so the input status is never
// asked for here; the information program draws on the same screen, so there
// is nothing to hand over around it; the machine's start sets the PC up.
const FrontEnd RealDosFrontEnd = {TakeKeys, KeyRead, nullptr, Written, Changed, nullptr, nullptr, End, nullptr};
const FrontEnd* ActiveFrontEnd = &RealDosFrontEnd;
