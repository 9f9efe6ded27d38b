# cmake -DPROGRAM=<executable> -P CheckNoDisplayLibrary.cmake
# Fails when the program is linked against a display or window-system library.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${PROGRAM}")
endif()
foreach(display SDL2 libX11 libxcb libwayland)
  if(libs MATCHES "${display}")
    message(FATAL_ERROR "${PROGRAM} links ${display}:\n${libs}")
  endif()
endforeach()
message(STATUS "${PROGRAM} links no display library")
