# Code that runs on the emulated console: the BIOS and our cartridges.

# kestrel_guest_image(<name> OUTPUT <file> LINKER_SCRIPT <file> [THUMB] SOURCES <source>...)
#
# Builds C++ and assembly for the ARM7TDMI into the raw image OUTPUT. Depend on the target <name> to have the
# image built; <name>_elf is the executable behind it, for further options. The compiler's libgcc is ARMv7
# code, so it is never linked.
function(kestrel_guest_image name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THUMB" "OUTPUT;LINKER_SCRIPT" "SOURCES")
    get_filename_component(script ${arg_LINKER_SCRIPT} ABSOLUTE)
    get_filename_component(folder ${arg_OUTPUT} DIRECTORY)
    set(processor -mcpu=arm7tdmi -mfloat-abi=soft $<IF:$<BOOL:${arg_THUMB}>,-mthumb,-marm>)
    set(freestanding -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector
        -fno-unwind-tables -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections)

    add_executable(${name}_elf ${arg_SOURCES})
    target_link_libraries(${name}_elf PRIVATE kestrel_warnings)
    target_include_directories(${name}_elf PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name}_elf PRIVATE ${processor} -O2 -fno-pie
        "$<$<COMPILE_LANGUAGE:CXX>:${freestanding}>")
    target_link_options(${name}_elf PRIVATE ${processor} -nostdlib -static -no-pie -T ${script}
        LINKER:--gc-sections,--build-id=none,--no-warn-rwx-segments,-z,noexecstack)
    set_target_properties(${name}_elf PROPERTIES LINK_DEPENDS ${script})

    add_custom_command(OUTPUT ${arg_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}_elf> ${arg_OUTPUT}
        DEPENDS ${name}_elf)
    add_custom_target(${name} ALL DEPENDS ${arg_OUTPUT})
endfunction()
