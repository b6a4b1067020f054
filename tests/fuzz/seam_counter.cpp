/*
 * Tells one registered listener about each call through the platform seam before the call goes on.
 * The linker sends a call to a seam function to its __wrap_ version here, which runs heard() and
 * then the __real_ one with the same arguments, so the caller gets the real result.
 */
#include "tests/fuzz/seam_counter.h"

#include "platform/pc.h"

namespace fuzz {

namespace {

// Not owned: the object must stay alive until another listener or null is set.
SeamListener* listener = nullptr;

void heard()
{
    if (listener != nullptr) {
        listener->seam_called();
    }
}

}  // namespace

void set_seam_listener(SeamListener* l)
{
    listener = l;
}

}  // namespace fuzz

// The seam functions under the names the linker gives them: the mangled C++
// names with __wrap_ or __real_ in front.
extern "C" {
void __real__Z8pc_int10v();
void __real__Z8pc_int21Pv(void* ds_dx);
// In this name 8 is the length of pc_int33 and 16 that of PcMouseRegisters, its parameter type. A
// changed parameter list changes the name, here and in the --wrap option; the return type is not
// part of it, so the linker cannot notice a mismatch.
PcMouseRegisters __real__Z8pc_int3316PcMouseRegisters(PcMouseRegisters request);
void __real__Z7pc_out8th(uint16_t port, uint8_t value);
void __real__Z8pc_out16tt(uint16_t port, uint16_t value);
uint8_t __real__Z6pc_in8t(uint16_t port);
void __real__Z14pc_store_videottPKht(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count);
void __real__Z19pc_store_video_rowstttPKhtt(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes,
                                             uint16_t count, uint16_t rows);
uint32_t __real__Z18pc_read_tick_countv();

void __wrap__Z8pc_int10v()
{
    fuzz::heard();
    __real__Z8pc_int10v();
}

void __wrap__Z8pc_int21Pv(void* ds_dx)
{
    fuzz::heard();
    __real__Z8pc_int21Pv(ds_dx);
}

PcMouseRegisters __wrap__Z8pc_int3316PcMouseRegisters(PcMouseRegisters request)
{
    fuzz::heard();
    return __real__Z8pc_int3316PcMouseRegisters(request);
}

void __wrap__Z7pc_out8th(uint16_t port, uint8_t value)
{
    fuzz::heard();
    __real__Z7pc_out8th(port, value);
}

void __wrap__Z8pc_out16tt(uint16_t port, uint16_t value)
{
    fuzz::heard();
    __real__Z8pc_out16tt(port, value);
}

uint8_t __wrap__Z6pc_in8t(uint16_t port)
{
    fuzz::heard();
    return __real__Z6pc_in8t(port);
}

void __wrap__Z14pc_store_videottPKht(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count)
{
    fuzz::heard();
    __real__Z14pc_store_videottPKht(segment, offset, bytes, count);
}

void __wrap__Z19pc_store_video_rowstttPKhtt(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes,
                                             uint16_t count, uint16_t rows)
{
    // One notice per call, whatever count and rows are.
    fuzz::heard();
    __real__Z19pc_store_video_rowstttPKhtt(segment, offset, pitch, bytes, count, rows);
}

uint32_t __wrap__Z18pc_read_tick_countv()
{
    // Heard at each poll, so a loop that only waits for a tick still adds up calls.
    fuzz::heard();
    return __real__Z18pc_read_tick_countv();
}
}
