# Code that runs on the handheld itself: the program, its tools and its tests.

option(KESTREL_WERROR "Treat warnings as errors" OFF)
option(KESTREL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

add_library(kestrel_warnings INTERFACE)
target_compile_options(kestrel_warnings INTERFACE
    -Wall -Wextra -Wno-psabi $<$<BOOL:${KESTREL_WERROR}>:-Werror>)

add_library(kestrel_options INTERFACE)
target_link_libraries(kestrel_options INTERFACE kestrel_warnings)
target_include_directories(kestrel_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(kestrel_options INTERFACE _FILE_OFFSET_BITS=64)
# A fixed load address keeps every global one constant away, which the stubs and the inner loops rely on.
# A switch becomes a tree of compares rather than a jump through a table: where the host processor is
# emulated, every indirect jump is a search for translated code.
target_compile_options(kestrel_options INTERFACE
    -marm -fno-pie -fno-jump-tables $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
target_link_options(kestrel_options INTERFACE -no-pie)
# Failed checks name their source file from the root of the tree, wherever that was built.
target_compile_options(kestrel_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(KESTREL_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(kestrel_options INTERFACE ${sanitizers})
    target_link_options(kestrel_options INTERFACE ${sanitizers})
    target_sources(kestrel_options INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp>)
endif()

# kestrel_library(<name> <source>...)
function(kestrel_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC kestrel_options)
endfunction()

# kestrel_program(<name> <source>...): an executable at the top of the build folder.
function(kestrel_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE kestrel_options)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
