// The X, GL and D-Bus libraries that SDL loads keep allocations until the
// process ends and SDL unloads some of them before that, so their leaks can
// be neither fixed nor suppressed by name here: leak checking is off for
// this binary. AddressSanitizer's other checks stay on.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
