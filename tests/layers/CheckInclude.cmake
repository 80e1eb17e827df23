# Compiles a file that includes HEADER with the include folders INCLUDES (separated by "|") and checks
# the outcome against EXPECTED: "builds", or "fails" because the header is not found from there. Any
# other failure (a broken header, a wrong flag) fails the check, so "fails" cannot pass by accident.
file(MAKE_DIRECTORY "${WORK_DIR}")
set(probe "${WORK_DIR}/probe.cpp")
file(WRITE "${probe}" "#include \"${HEADER}\"\n")

string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags)
foreach(folder IN LISTS folders)
  list(APPEND flags "-I${folder}")
endforeach()

execute_process(
  COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${probe}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

string(REGEX REPLACE "([][+.*()^$?])" "\\\\\\1" header_pattern "${HEADER}")
if(EXPECTED STREQUAL "builds")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should be reachable from here but does not compile:\n${output}")
  endif()
elseif(EXPECTED STREQUAL "fails")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} is reachable from a layer that must not see it")
  endif()
  if(NOT output MATCHES "${header_pattern}: No such file or directory|'${header_pattern}' file not found")
    message(FATAL_ERROR "${HEADER} failed to compile for another reason than not being found:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECTED must be builds or fails, not '${EXPECTED}'")
endif()
