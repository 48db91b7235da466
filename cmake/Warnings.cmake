# Warning and sanitizer flags shared by every target of the project.
add_library(pelverine_options INTERFACE)
target_compile_options(pelverine_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wimplicit-fallthrough)
if(PELVERINE_WERROR)
  target_compile_options(pelverine_options INTERFACE -Werror)
endif()
if(PELVERINE_SANITIZE)
  target_compile_options(pelverine_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(pelverine_options INTERFACE -fsanitize=address,undefined)
endif()
if(PELVERINE_FUZZ)
  # Every target gets libFuzzer's coverage hooks and both sanitizers; only the
  # fuzzers themselves link libFuzzer's main (tests/fuzz/CMakeLists.txt).
  target_compile_options(pelverine_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(pelverine_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(pelverine_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)

# Adds every direct subdirectory of DIR that has a CMakeLists.txt, so that
# a new module is one new folder and no shared list needs editing.
function(pelverine_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
