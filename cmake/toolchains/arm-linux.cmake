# Shared part of the 32-bit ARM cross builds. The including file sets
# KETTREL_ARM_TRIPLE (Debian cross toolchain prefix), KETTREL_ARM_FLAGS
# (architecture flags) and KETTREL_ARM_CPU (the qemu CPU the tests run on).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# GoogleTest's project enables C as well, so both compilers must be the cross ones.
set(CMAKE_C_COMPILER ${KETTREL_ARM_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KETTREL_ARM_TRIPLE}-g++)

set(KETTREL_ARM_SYSROOT /usr/${KETTREL_ARM_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${KETTREL_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Position-independent executables, as the Android loader requires.
set(CMAKE_C_FLAGS_INIT "${KETTREL_ARM_FLAGS} -fPIE")
set(CMAKE_CXX_FLAGS_INIT "${KETTREL_ARM_FLAGS} -fPIE")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pie")

# Test programs (and test discovery) run under user-mode qemu on a CPU of the
# target architecture, so an instruction from a later architecture traps.
find_program(KETTREL_QEMU_ARM qemu-arm)
if(NOT KETTREL_QEMU_ARM)
  message(FATAL_ERROR "qemu-arm not found (Debian package qemu-user)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${KETTREL_QEMU_ARM} -cpu ${KETTREL_ARM_CPU} -L ${KETTREL_ARM_SYSROOT})
