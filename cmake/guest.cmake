# Code that runs on the emulated console: the BIOS and our cartridges.

# The standard headers that need no library (<array>, <algorithm>, <span>) serve guest code too, but they
# include a list of missing C functions that is only installed for the hard-float ABI.
set(guest_includes ${PROJECT_BINARY_DIR}/guest_includes)
file(GENERATE OUTPUT ${guest_includes}/gnu/stubs-soft.h CONTENT "")

set(guest_processor -mcpu=arm7tdmi -mfloat-abi=soft)
set(guest_language -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector
    -fno-unwind-tables -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections)

add_library(kestrel_guest_options INTERFACE)
target_link_libraries(kestrel_guest_options INTERFACE kestrel_warnings)
target_include_directories(kestrel_guest_options INTERFACE ${PROJECT_SOURCE_DIR} ${guest_includes})
target_compile_options(kestrel_guest_options INTERFACE ${guest_processor} -O2 -fno-pie
    $<IF:$<BOOL:$<TARGET_PROPERTY:GUEST_THUMB>>,-mthumb,-marm>
    "$<$<COMPILE_LANGUAGE:CXX>:${guest_language}>")
# The compiler's libgcc is ARMv7 code, so it is never linked.
target_link_options(kestrel_guest_options INTERFACE ${guest_processor} -nostdlib -static -no-pie
    LINKER:--gc-sections,--build-id=none,--no-warn-rwx-segments,-z,noexecstack)

# kestrel_guest_image(<name> [THUMB] OUTPUT <file> LINKER_SCRIPT <file> SOURCES <source>...)
#
# Builds C++ and assembly for the ARM7TDMI into the raw image OUTPUT. Depend on the target <name> to have the
# image built; <name>_elf is the executable behind it, for further options.
function(kestrel_guest_image name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THUMB" "OUTPUT;LINKER_SCRIPT" "SOURCES")
    get_filename_component(script ${arg_LINKER_SCRIPT} ABSOLUTE)
    get_filename_component(folder ${arg_OUTPUT} DIRECTORY)

    add_executable(${name}_elf ${arg_SOURCES})
    target_link_libraries(${name}_elf PRIVATE kestrel_guest_options)
    target_link_options(${name}_elf PRIVATE -T ${script})
    set_target_properties(${name}_elf PROPERTIES GUEST_THUMB ${arg_THUMB} LINK_DEPENDS ${script})

    add_custom_command(OUTPUT ${arg_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}_elf> ${arg_OUTPUT}
        DEPENDS ${name}_elf)
    add_custom_target(${name} ALL DEPENDS ${arg_OUTPUT})
endfunction()

# kestrel_cartridge(<name> [THUMB] OUTPUT <file> SOURCES <source>...)
#
# A guest image that demo/runtime starts at its `main`.
function(kestrel_cartridge name)
    kestrel_guest_image(${name} ${ARGN} LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/demo/runtime/cartridge.ld)
    target_link_libraries(${name}_elf PRIVATE cartridge_runtime)
endfunction()
