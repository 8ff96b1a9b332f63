# Cross build for 64-bit ARM (`make release-arm64`): Debian's cross compiler and the :arm64 libraries that
# multiarch installs beside the machine's own (scripts/install-deps arm64). Programs built here run on this
# machine under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# pkg-config reads only the arm64 packages' files, and ours for SDL_mixer, whose arm64 -dev package cannot be
# installed beside the machine's own.
set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig:${CMAKE_CURRENT_LIST_DIR}/pkgconfig")
