# cmake -DPROGRAM=<brelvox> -DSOURCE_DIR=<source root> -DWORK_DIR=<folder> -P CheckBrelvoxHeadless.cmake
# Runs the program with --headless in WORK_DIR (emptied, holding the sample tags file and a
# configuration folder of its own) and checks that it wrote a PNG and no settings; then checks
# that without a display and without --headless it says so and ends with 1.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/samples/brelvox_tags.xml DESTINATION ${WORK_DIR})
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/config)
execute_process(COMMAND ${PROGRAM} --headless ${WORK_DIR}/first-frame.png WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "brelvox --headless ended with ${rc}:\n${out}${err}")
endif()
file(READ ${WORK_DIR}/first-frame.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "brelvox --headless wrote no PNG (${signature})")
endif()
if(EXISTS ${WORK_DIR}/config/brelvox/Brelvox.INI)
  message(FATAL_ERROR "brelvox --headless wrote the settings file")
endif()
# No display: a clear message and 1, also where SDL would fall back to a driver that shows
# nothing (none is named).
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
set(ENV{SDL_VIDEODRIVER} "")
execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc ERROR_VARIABLE err
                TIMEOUT 30)
if(NOT rc EQUAL 1 OR NOT err MATCHES "--headless")
  message(FATAL_ERROR "brelvox without a display ended with ${rc}:\n${err}")
endif()
message(STATUS "brelvox --headless painted its first frame")
