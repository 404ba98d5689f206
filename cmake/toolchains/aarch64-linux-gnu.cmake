# Cross build for 64-bit Arm Linux with Debian's cross compilers
# (g++-aarch64-linux-gnu), tests run under user-mode QEMU (qemu-user).
#
#   cmake --preset aarch64 && cmake --build --preset aarch64 && ctest --preset aarch64

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# Debian's multiarch triplet: target packages such as libgtest-dev:arm64 and
# android-liblog:arm64 install under /usr/lib/aarch64-linux-gnu, which
# CMake searches because of this.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(QVX_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER   ${QVX_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QVX_CROSS_TRIPLE}-g++)

# The cross C library, libstdc++ and libm live in /usr/aarch64-linux-gnu.
# Target packages from the arm64 architecture live in the host tree under
# the multiarch directories, so libraries, headers and packages are looked
# up in both places; build tools are always the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QVX_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# No binfmt handler is registered, so every target program (tests and test
# discovery alike) is started through the emulator by name.
#
# -L makes the cross loader and libraries resolve. Once libc6:arm64 is
# installed (android-liblog:arm64 pulls it in), the loader's multiarch
# default path and /etc/ld.so.cache would hand it Debian's arm64 libc,
# which is a different build from the cross loader qemu started; glibc's
# loader and libc must come from one build, so LD_LIBRARY_PATH pins
# libc, libm, libstdc++ and libgcc_s to the cross tree the programs were
# linked against (which also keeps the libm that computes the results from
# depending on what else is installed). liblog is still found through the
# library's run path.
set(CMAKE_CROSSCOMPILING_EMULATOR
  "qemu-aarch64;-L;/usr/${QVX_CROSS_TRIPLE};-E;LD_LIBRARY_PATH=/usr/${QVX_CROSS_TRIPLE}/lib")
