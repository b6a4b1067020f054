// Built into the programs and the window tests in the sanitizer build only.
//
// The system libraries that SDL uses for the window (D-Bus, X, GL, sound)
// keep some allocations until the process ends, which LeakSanitizer would
// report as leaks of the program and fail its exit status for. Only those
// libraries are named here: a leak whose allocation passes through none of
// them, any leak of ours, is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libX11-xcb.so\n"
           "leak:libxcb.so\n"
           "leak:libXcursor.so\n"
           "leak:libXi.so\n"
           "leak:libXrandr.so\n"
           "leak:libGLX\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL\n"
           "leak:libasound.so\n"
           "leak:libpulse\n";
}

// The table of suppressions used would follow every window session on the
// error output; it says nothing a player could act on.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
