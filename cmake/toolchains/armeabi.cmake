# kettrel_minimal-armeabi: ARMv5TE, soft float (Debian armel), tested on an ARM926.
set(KETTREL_ARM_TRIPLE arm-linux-gnueabi)
set(KETTREL_ARM_FLAGS "-march=armv5te")
set(KETTREL_ARM_CPU arm926)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
