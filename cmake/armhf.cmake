# Toolchain for 32-bit ARM Linux. Debian gives the compiler the same name on ARM and on other machines.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_ASM_COMPILER arm-linux-gnueabihf-gcc)

set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/arm-runner
    OUTPUT_VARIABLE arm_runner OUTPUT_STRIP_TRAILING_WHITESPACE)
if(arm_runner)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${arm_runner})
else()
    # CMake runs a cross-built test only through an emulator command; `env` is the one that does nothing.
    set(CMAKE_CROSSCOMPILING_EMULATOR env)
endif()
