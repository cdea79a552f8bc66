# 32-bit x86 Linux on a 64-bit host: the host compilers with -m32 (g++-multilib). Where
# the kernel runs 32-bit code the programs run directly; where it cannot, through QEMU's
# user-mode emulator: scripts/build.sh then names it in TAMARIN_I386_EMULATOR, and ctest
# starts every test executable through it. Nothing is registered with the kernel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
if(TAMARIN_I386_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAMARIN_I386_EMULATOR})
endif()
