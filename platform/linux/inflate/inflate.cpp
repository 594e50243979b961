// The stub's first step: the program's code and constants, stored
// compressed behind this, are inflated to their link addresses, in the
// zeroed memory above the file; then the program starts there as if the
// kernel had started it.
#include "platform/linux/inflate/calls.h"
#include "platform/linux/inflate/nrv2b.h"

#include "stub_packed.inc"

// The program's entry point, or null, a jump to which faults, when the file
// was cut short or spoilt.
extern "C" __attribute__((used)) unsigned long InflateProgram() {
    auto* program = reinterpret_cast<uint8_t*>(ProgramAt);
    long inflated = DecodeNrv2b(PackedProgram, sizeof PackedProgram, program, ProgramBytes);
    if (inflated != long(ProgramBytes)) return 0;
    RestoreCalls(program, ProgramBytes);
    // Code written as data runs only once the caches agree on it: nothing to
    // do on x86-64; on aarch64 the compiler's helper cleans and invalidates them.
    __builtin___clear_cache(reinterpret_cast<char*>(ProgramAt), reinterpret_cast<char*>(ProgramAt + ProgramBytes));
    return ProgramEntry;
}
