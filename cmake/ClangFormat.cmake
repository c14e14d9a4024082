# `format` rewrites the sources with clang-format; `format-check` fails on any difference.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
  file(GLOB_RECURSE ZARPINE_FORMAT_FILES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${ZARPINE_FORMAT_FILES} COMMENT "clang-format")
  add_custom_target(format-check COMMAND ${CLANG_FORMAT} --dry-run --Werror ${ZARPINE_FORMAT_FILES}
    COMMENT "clang-format check")
endif()
