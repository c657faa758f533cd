# 64-bit ARM Linux (Debian's arm64: Raspberry Pi OS 64-bit, ARM laptops and boards) from an
# x86-64 Debian with its cross compiler (crossbuild-essential-arm64) and the arm64 development
# packages installed beside the native ones (multiarch): headers in /usr/include, libraries in
# /usr/lib/aarch64-linux-gnu. scripts/arm64.sh installs all of it.
#
# The asset generators are not built here: they are host programs, taken from a native build
# (BRIMBEL_HOST_BUILD, see cmake/BrimbelHostAssets.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config's cross wrapper reads the arm64 .pc files only.
find_program(PKG_CONFIG_EXECUTABLE NAMES aarch64-linux-gnu-pkg-config REQUIRED)

# Test discovery and CTest run the arm64 programs through the emulator; qemu finds the arm64
# loader and libraries where multiarch puts them, so no -L is needed. Programs the tests start
# themselves (the game, from the end-to-end tests) need the kernel's binfmt handler for arm64.
find_program(BRIMBEL_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(BRIMBEL_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMBEL_QEMU_AARCH64})
endif()

# GCC notes that passing some small structs changed in GCC 10.1 on this processor; it matters to
# code built by older compilers only, and everything here is built by the same one.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
