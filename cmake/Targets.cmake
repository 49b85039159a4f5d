# How the project's libraries, programs and test suites are declared.
#
# Components register themselves, so nothing may be left out when linking: libraries are object
# libraries, and a program takes the objects of everything that it depends on.

# The precompiled header, once for the engine's level of optimisation and once for everything else's.
# Tests play whole minutes of the game, so the engine is optimised a little even when the rest is not.
set(TAVRIN_ENGINE_OPTIONS $<$<NOT:$<CONFIG:Release>>:-O1>)
foreach(flavour engine plain)
    file(CONFIGURE OUTPUT pch-${flavour}.cpp CONTENT "")
    add_library(pch-${flavour} OBJECT ${PROJECT_BINARY_DIR}/pch-${flavour}.cpp)
    target_precompile_headers(pch-${flavour} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
endforeach()
target_compile_options(pch-engine PRIVATE ${TAVRIN_ENGINE_OPTIONS})

# What `./play` builds.
add_custom_target(programs)

# tavrin_library(<target> [ENGINE] [SOURCES files] [DEPENDS libraries of ours] [LIBRARIES others] [PACKAGES pkg-config names])
# Without SOURCES it takes every source file in and below the current folder, except main.cpp.
function(tavrin_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ENGINE" "" "SOURCES;DEPENDS;LIBRARIES;PACKAGES")
    if(NOT arg_SOURCES)
        file(GLOB_RECURSE arg_SOURCES CONFIGURE_DEPENDS *.cpp)
        list(FILTER arg_SOURCES EXCLUDE REGEX "/main\\.cpp$")
    endif()
    add_library(${target} OBJECT ${arg_SOURCES})
    if(arg_PACKAGES)
        pkg_check_modules(${target}-packages REQUIRED QUIET IMPORTED_TARGET GLOBAL ${arg_PACKAGES})
        list(APPEND arg_LIBRARIES PkgConfig::${target}-packages)
    endif()
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    set_target_properties(${target} PROPERTIES TAVRIN_DEPENDS "${arg_DEPENDS}")
    if(arg_ENGINE)
        target_compile_options(${target} PRIVATE ${TAVRIN_ENGINE_OPTIONS})
        target_precompile_headers(${target} REUSE_FROM pch-engine)
    else()
        target_precompile_headers(${target} REUSE_FROM pch-plain)
    endif()
endfunction()

# tavrin_module(<name> [DEPENDS modules] [LIBRARIES ...] [PACKAGES ...]) declares engine/<name> as engine-<name>.
# The test "layers" fails if a module includes one that it does not depend on.
function(tavrin_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES;PACKAGES")
    list(JOIN arg_DEPENDS "," allowed)
    set_property(GLOBAL APPEND PROPERTY TAVRIN_LAYERS "${name}=${allowed}")
    set_property(GLOBAL APPEND PROPERTY TAVRIN_ENGINE engine-${name})
    list(TRANSFORM arg_DEPENDS PREPEND engine-)
    tavrin_library(engine-${name} ENGINE DEPENDS ${arg_DEPENDS} LIBRARIES ${arg_LIBRARIES} PACKAGES ${arg_PACKAGES})
endfunction()

# tavrin_program(<target> [SHIPPED] SOURCES files DEPENDS libraries of ours [LIBRARIES others])
# The dependency `engine` stands for all of its modules.
function(tavrin_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SHIPPED" "" "SOURCES;DEPENDS;LIBRARIES")
    set(linked)
    while(arg_DEPENDS)
        list(POP_FRONT arg_DEPENDS library)
        set(more)
        if(library STREQUAL "engine")
            get_property(more GLOBAL PROPERTY TAVRIN_ENGINE)
        elseif(NOT library IN_LIST linked)
            list(APPEND linked ${library})
            get_target_property(more ${library} TAVRIN_DEPENDS)
        endif()
        list(APPEND arg_DEPENDS ${more})
    endwhile()

    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${linked} ${arg_LIBRARIES})
    target_precompile_headers(${target} REUSE_FROM pch-plain)
    if(arg_SHIPPED)
        add_dependencies(programs ${target})
    endif()
endfunction()
