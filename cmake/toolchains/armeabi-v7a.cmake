# kettrel_minimal-armeabi-v7a: ARMv7-A with VFPv3-D16 (Debian armhf, whose
# hard-float ABI needs the FPU named), tested on a Cortex-A8.
set(KETTREL_ARM_TRIPLE arm-linux-gnueabihf)
set(KETTREL_ARM_FLAGS "-march=armv7-a -mfpu=vfpv3-d16")
set(KETTREL_ARM_CPU cortex-a8)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
