# ARM Linux with Debian's cross compiler (ARMv5TE, soft float): demo-handheld for tests
# under qemu-arm. The real console needs its own SDK's toolchain: console-sdk.cmake.in.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
include(${CMAKE_CURRENT_LIST_DIR}/cross-prefix.cmake)
