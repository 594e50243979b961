#include "platform/host.h"

#include "platform/realdos/interrupts.h"

long HostWrite(int handle, const void* buffer, long count) {
    Registers r = {Int21Write, uint16_t(handle), uint16_t(count), uint16_t(uintptr_t(buffer)), 0, 0};
    return CallDos(r) ? -1 : r.ax;
}

void HostExit(int code) {
    Registers r = {uint16_t(Int21Exit | uint8_t(code)), 0, 0, 0, 0, 0};
    for (;;) CallDos(r);
}
