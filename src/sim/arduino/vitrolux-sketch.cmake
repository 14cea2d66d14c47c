# The host Arduino core of libvitrolux-sim, for a project that found the
# package: the target vitrolux::arduino (the core's sources, its headers,
# ARDUINO defined; link it into a test that attaches the board itself) and
# vitrolux_add_sketch, which makes a sketch a program of its own.
if(NOT TARGET vitrolux::arduino)
  add_library(vitrolux::arduino INTERFACE IMPORTED)
  set_target_properties(vitrolux::arduino PROPERTIES
    INTERFACE_SOURCES "${VITROLUX_ARDUINO_SOURCE_DIR}/arduino_board.cpp;${VITROLUX_ARDUINO_SOURCE_DIR}/arduino_print.cpp;${VITROLUX_ARDUINO_SOURCE_DIR}/arduino_string.cpp"
    INTERFACE_INCLUDE_DIRECTORIES "${VITROLUX_ARDUINO_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "ARDUINO=10819"
    INTERFACE_COMPILE_FEATURES cxx_std_17
    INTERFACE_LINK_LIBRARIES vitrolux::sim)
endif()

# vitrolux_add_sketch(NAME SKETCH [SOURCES file...] [INCLUDES dir...] [DEFINES def...])
# The program NAME runs SKETCH (setup(), then loop()) with the libraries'
# SOURCES on a simulated module: NAME --pins SCLK=13,SDIN=11,DC=5,SCE=4,RES=3
# [--for 2s] [--png FILE] [--glass] [--frames DIR] [--log] [--trace FILE.vcd]
# [--strict]. A .ino sketch is compiled as C++ with Arduino.h included
# first, as the IDE does; its functions must be declared before use.
function(vitrolux_add_sketch name sketch)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;INCLUDES;DEFINES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vitrolux_add_sketch(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(sketch_path "${sketch}" ABSOLUTE)
  add_executable(${name} "${sketch_path}" ${arg_SOURCES}
    "${VITROLUX_ARDUINO_SOURCE_DIR}/sketch_main.cpp" "${VITROLUX_ARDUINO_SOURCE_DIR}/sketch_options.cpp")
  if(sketch_path MATCHES "\\.(ino|pde)$")
    set_source_files_properties("${sketch_path}" TARGET_DIRECTORY ${name} PROPERTIES
      LANGUAGE CXX COMPILE_OPTIONS "-xc++;-include;Arduino.h")
  endif()
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  target_link_libraries(${name} PRIVATE vitrolux::arduino)
endfunction()
