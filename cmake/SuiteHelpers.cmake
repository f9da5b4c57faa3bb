# suite_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                [MAIN <target>] [ENVIRONMENT <VAR=value...>])
# Builds one GoogleTest program and registers each of its tests with CTest.
# Every test gets the label of its subsystem so a sanitizer run can pick them.
# MAIN replaces GoogleTest's own main (the window tests' gui_test_main);
# ENVIRONMENT is set for every test of the program. Every test program gets
# a configuration folder of its own (common/test_support/private_config.cpp).
function(suite_add_test)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;MAIN" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN GTest::gtest_main)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/common/test_support/private_config.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_MAIN} ${T_LIBS} test_support GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE
    SUITE_SHARED_DATA_DIR="${SUITE_SHARED_DATA_DIR}"
    SUITE_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# suite_add_window_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# A test program that drives real windows: one QApplication (gui_test_main),
# Qt's test library, and no display (the offscreen platform).
function(suite_add_window_test)
  suite_add_test(${ARGN} MAIN gui_test_main ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  cmake_parse_arguments(T "" "NAME" "" ${ARGN})
  if(TARGET ${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
  endif()
endfunction()

# suite_add_window_program(<name> <ui library> [<old name>])
# One of the windowed programs: main.cpp over its window library, with the
# suite's version; the launcher starts the editors by their old names from
# its own folder, so those names are links beside the program.
function(suite_add_window_program name library)
  add_executable(${name} main.cpp)
  target_compile_definitions(${name} PRIVATE SUITE_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PRIVATE ${library})
  if(ARGC GREATER 2)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${name} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ARGV2}
      VERBATIM)
  endif()
endfunction()

# suite_check_no_qt(<targets...>)
# Fails the configuration when one of the given targets links a Qt library,
# directly or through the libraries it links.
function(suite_check_no_qt)
  foreach(target ${ARGN})
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::" OR current MATCHES "(^|/)libQt[0-9]")
        message(FATAL_ERROR "The core target '${target}' links Qt (through '${current}'); cores must stay free of Qt.")
      endif()
      if(TARGET ${current})
        get_target_property(libs ${current} LINK_LIBRARIES)
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        foreach(lib ${libs} ${iface})
          if(lib AND NOT lib MATCHES "-NOTFOUND$")
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            list(APPEND pending ${lib})
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
endfunction()

# suite_check_layers(<folder>:<folder>,<folder>... ...)
# Each argument names a folder and the folders below it that its files may
# include ("common:" for none). Fails the configuration when a header or
# source under a listed folder (its tests and test support included) has an
# #include "x/..." of a listed folder x that is neither its own nor one of
# those below it: a folder never reaches up, or across to a sibling.
function(suite_check_layers)
  set(layers "")
  foreach(entry ${ARGN})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(APPEND layers ${folder})
  endforeach()
  foreach(entry ${ARGN})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    set(allowed ${folder})
    list(LENGTH parts count)
    if(count GREATER 1)
      list(GET parts 1 below)
      string(REPLACE "," ";" below "${below}")
      list(APPEND allowed ${below})
    endif()
    file(GLOB_RECURSE files "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
         "${PROJECT_SOURCE_DIR}/${folder}/*.c")
    foreach(file ${files})
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*$" "\\1" target "${line}")
        if(target IN_LIST layers AND NOT target IN_LIST allowed)
          file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
          message(FATAL_ERROR "${shown} includes ${target}/, which is not below ${folder}/ "
                              "(${folder}/ may include: ${allowed}).")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
