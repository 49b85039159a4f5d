# The compiler, its flags, and the libraries that any module may use.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Tavrin needs clang 19 or later (g++ 12 miscompiles co_await). Use a preset.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

set(CMAKE_CXX_FLAGS_DEV "-O0 -gline-tables-only -D_GLIBCXX_ASSERTIONS -Werror")
set(CMAKE_CXX_FLAGS_CHECK "${CMAKE_CXX_FLAGS_DEV} -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all")
# The same checks, with coverage for the fuzzer, and optimised a little throughout: unoptimised, the coverage hooks in
# every small helper that the optimiser would have folded away cost more than the game itself.
set(CMAKE_CXX_FLAGS_FUZZ "${CMAKE_CXX_FLAGS_CHECK} -O1 -fsanitize=fuzzer-no-link")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off "SHELL:-Xclang -fno-pch-timestamp")
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL FMT_SHARED)
add_link_options(-fuse-ld=mold -Wl,--as-needed)
include_directories(${PROJECT_SOURCE_DIR})

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(date REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(yaml-cpp REQUIRED)
