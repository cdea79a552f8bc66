# 32-bit x86 Linux on a 64-bit host: the host compilers with -m32 (g++-multilib). The
# programs run through QEMU's user-mode emulator, named here so that ctest (and
# GoogleTest's test discovery) start every test executable through it; nothing is
# registered with the kernel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
find_program(TAMARIN_QEMU_I386 qemu-i386-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAMARIN_QEMU_I386})
