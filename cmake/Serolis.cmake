# Build helpers shared by every folder of the project.

# The warnings every target of the project is built with, as an interface library that each one
# links privately: libraries of others (Qt, Google Benchmark) and what includes them keep their own.
# The sanitizers and libFuzzer's coverage instrument a whole build, so they stay build-wide.
function(serolis_define_build_flags)
  add_library(serolis_warnings INTERFACE)
  target_compile_options(serolis_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2)
  if(SEROLIS_WERROR)
    target_compile_options(serolis_warnings INTERFACE -Werror)
  endif()
  if(SEROLIS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(SEROLIS_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endfunction()

# serolis_executable(<name> <sources>... [LIBS <targets>...] [EXCLUDE_FROM_ALL])
# An executable of the project's own, built with its warnings.
function(serolis_executable name)
  cmake_parse_arguments(A "EXCLUDE_FROM_ALL" "" "LIBS" ${ARGN})
  set(exclude)
  if(A_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  add_executable(${name} ${exclude} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE serolis_warnings ${A_LIBS})
endfunction()

# serolis_library(<name> [DEPS <targets>...])
# One library per source folder: every .cpp and .h directly in the calling folder.
function(serolis_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE serolis_warnings)
endfunction()

# serolis_resources(<target> <folder under resources/>)
# Embeds every file of resources/<folder> under the resource path :/<folder>/.
function(serolis_resources target folder)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${folder}/*)
  qt_add_resources(${target} "${target}_${folder}_pictures"
                   PREFIX "/${folder}" BASE ${PROJECT_SOURCE_DIR}/resources/${folder} FILES ${files})
endfunction()

# serolis_add_test(<name> SOURCES <files>... [LIBS <targets>...] [XVFB] [TIMEOUT <s>] [NO_RUN])
# A QtTest executable registered with ctest. Headless by default (offscreen platform); XVFB runs it
# on the xcb platform under a private Xvfb server started by script/xvfb-exec. NO_RUN only builds
# it, for a test whose runs serolis_add_test_run registers.
function(serolis_add_test name)
  cmake_parse_arguments(A "XVFB;NO_RUN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  serolis_executable(${name} ${A_SOURCES} LIBS Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(NOT A_NO_RUN)
    set(xvfb)
    if(A_XVFB)
      set(xvfb XVFB)
    endif()
    serolis_add_test_run(${name} ${name} ${xvfb} TIMEOUT ${A_TIMEOUT})
  endif()
endfunction()

# serolis_add_test_run(<ctest name> <test target> [XVFB] [TIMEOUT <s>] [ARGS <arguments>...])
# One ctest entry running a QtTest executable with the given arguments (test functions, data tags).
function(serolis_add_test_run name target)
  cmake_parse_arguments(A "XVFB" "TIMEOUT" "ARGS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(A_XVFB)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/script/xvfb-exec $<TARGET_FILE:${target}> ${A_ARGS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS "xvfb")
  else()
    add_test(NAME ${name} COMMAND ${target} ${A_ARGS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
endfunction()

# serolis_add_fuzzer(<name> SOURCES <files>... [LIBS <targets>...])
# A libFuzzer target (fuzz builds only) with two ctest entries: <name>_replay runs the committed
# corpus in fuzz/<folder>/corpus once; <name>_explore searches for SEROLIS_FUZZ_SECONDS seconds,
# starting from a copy of that corpus in the build folder.
function(serolis_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  serolis_executable(${name} ${A_SOURCES} LIBS ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  add_test(NAME ${name}_replay COMMAND ${name} -runs=0 ${corpus})
  add_test(NAME ${name}_explore COMMAND ${CMAKE_COMMAND} -E env
           ${PROJECT_SOURCE_DIR}/script/fuzz-explore $<TARGET_FILE:${name}> ${corpus} ${work}
           ${SEROLIS_FUZZ_SECONDS})
  set_tests_properties(${name}_replay ${name}_explore PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
  set_tests_properties(${name}_explore PROPERTIES DEPENDS ${name}_replay)
endfunction()

# serolis_add_bench(<name> SOURCES <files>... [LIBS <targets>...])
# A benchmark executable (Google Benchmark); built with the project, never run as a test.
function(serolis_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  serolis_executable(${name} ${A_SOURCES} LIBS benchmark::benchmark ${A_LIBS})
endfunction()

# Adds every sub-folder of the calling folder (at any depth) that holds a CMakeLists.txt.
# Folders found this way must not add sub-folders themselves.
function(serolis_add_all_subfolders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
    if(NOT rel MATCHES "(^|/)corpus(/|$)")
      add_subdirectory(${dir} ${CMAKE_CURRENT_BINARY_DIR}/${rel})
    endif()
  endforeach()
endfunction()
