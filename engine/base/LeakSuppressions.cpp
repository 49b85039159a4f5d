/// Tells the leak checker, in any program built with it, which libraries keep memory until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL\nleak:libLLVM\nleak:libgallium\nleak:libdbus\nleak:libfontconfig\n";
}
