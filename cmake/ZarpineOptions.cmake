# Compiler flags shared by every target of the project.
add_library(zarpine_flags INTERFACE)
target_compile_options(zarpine_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
target_compile_definitions(zarpine_flags INTERFACE
  $<$<BOOL:${ZARPINE_WITH_X11}>:ZARPINE_WITH_X11=1>)
if(ZARPINE_WERROR)
  target_compile_options(zarpine_flags INTERFACE -Werror)
endif()

if(ZARPINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZARPINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZARPINE_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# zarpine_add_library(name SOURCES ... LIBS ... PRIVATE_LIBS ...): one library
# per layer. LIBS are what the library's headers include, so every user needs
# them too; PRIVATE_LIBS are what only its .cpp files include.
function(zarpine_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} zarpine_flags)
endfunction()
