// Linked into every sanitized executable: the leak checker needs ptrace, which qemu-arm does not have.

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
