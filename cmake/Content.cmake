# Programs find their content beside bin/: a link to the authored files, and the generated art.

file(RELATIVE_PATH to_source ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
cmake_path(APPEND to_source content OUTPUT_VARIABLE to_content)
file(CREATE_LINK ${to_content} ${PROJECT_BINARY_DIR}/content SYMBOLIC)

# The generator knows what is up to date, so it always runs. It needs the system's Python packages.
set(TAVRIN_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python with numpy, Pillow and PyYAML")
set(TAVRIN_GENERATED ${PROJECT_BINARY_DIR}/generated)
add_custom_target(art ALL
    COMMAND ${TAVRIN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/art/make.py --out ${TAVRIN_GENERATED}
    COMMENT "Making the art")
add_dependencies(programs art)
