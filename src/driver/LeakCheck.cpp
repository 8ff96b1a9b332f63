#include "driver/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Marks every loaded GL driver (they live in a "dri" directory) as never to be unloaded.
int PinIfGlDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void KeepGlDriverLoaded() {
    dl_iterate_phdr(PinIfGlDriver, nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif
