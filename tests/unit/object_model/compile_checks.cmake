# Compiles slot_routine_checks.cpp once per case with each given compiler (cmake -P). Case 0 must
# compile; every other case must be refused with the message it names. Cases marked 32 are refused by
# the 32-bit compiler only: in a 64-bit build CALLBACK leaves no trace in a routine's type.
#   -DCOMPILERS=<c++ compilers, ;-separated, the 32-bit one first> -DSOURCE=<file> -DINCLUDE=<dir>
set(cases
  "0:both:"
  "1:both:called as cdecl|called by the system"
  "2:both:called as cdecl|called by the system"
  "3:32:called as cdecl"
  "4:32:called as cdecl"
  "5:32:cannot convert")
set(failures 0)
set(first TRUE)
foreach(compiler ${COMPILERS})
  foreach(entry ${cases})
    string(REGEX MATCH "^([0-9]+):([a-z0-9]+):(.*)$" parsed "${entry}")
    set(case ${CMAKE_MATCH_1})
    set(builds ${CMAKE_MATCH_2})
    set(expected "${CMAKE_MATCH_3}")
    if(builds STREQUAL "32" AND NOT first)
      continue()
    endif()
    execute_process(
      COMMAND ${compiler} -std=c++20 -fsyntax-only -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN
              -DNOMINMAX -D_WIN32_WINNT=0x0601 -DCHECK_CASE=${case} -I${INCLUDE} ${SOURCE}
      RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    get_filename_component(name ${compiler} NAME)
    if(case EQUAL 0)
      if(NOT result EQUAL 0)
        message("${name}, case 0: the layer's own use does not compile:\n${out}")
        math(EXPR failures "${failures} + 1")
      endif()
    elseif(result EQUAL 0)
      message("${name}, case ${case}: compiled, but must be refused")
      math(EXPR failures "${failures} + 1")
    elseif(NOT out MATCHES "${expected}")
      message("${name}, case ${case}: refused for another reason than \"${expected}\":\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message("${name}, case ${case}: refused as expected")
    endif()
  endforeach()
  set(first FALSE)
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} compile check(s) failed")
endif()
