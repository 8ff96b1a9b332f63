#include "driver/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

namespace {

// Marks a loaded library as never to be unloaded: the GL driver, and everything the libraries opened
// on the way to the video mode.
int Pin(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0] == '/')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void KeepGlDriverLoaded() {
    dl_iterate_phdr(Pin, nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif
