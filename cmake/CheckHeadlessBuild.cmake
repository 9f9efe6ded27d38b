# cmake -DPROGRAM=<scenery_headless> -DSOURCE_DIR=<source root> -DWORK=<folder> -P CheckHeadlessBuild.cmake
# The headless program with the sample tags builds the sample project as the program does: the
# log names every output, only the untagged point is logged as such, and the scenery file is the
# one the build tests expect. Without tags every placemark is untagged; a wrong call is refused.
set(samples "${SOURCE_DIR}/samples")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
execute_process(COMMAND "${PROGRAM}" --tags "${samples}/brelvox_tags.xml" "${WORK}/out"
                        "${samples}/project/Lakeside.kml" "${samples}/project/Airfield.kml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the build with the sample tags failed (${rc}):\n${log}${err}")
endif()
foreach(line "Writing Shapefile ${WORK}/out/RDXLAKESIDE" "Writing Shapefile ${WORK}/out/FWXLAKESIDE"
             "Writing Shapefile ${WORK}/out/HPXLAKESIDE" "Writing RESAMPLE file ${WORK}/out/LAKESIDE_LandClass"
             "Writing Shapefile ${WORK}/out/FLXAIRFIELD" "Writing scenery file ${WORK}/out/AIRFIELD_Scenery"
             "Writing RESAMPLE file ${WORK}/out/AIRFIELD_WaterClass" "Build completed")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks \"${line}\":\n${log}")
  endif()
endforeach()
string(REGEX MATCHALL "Invalid tag for [^\n]*" untagged "${log}")
if(NOT untagged STREQUAL "Invalid tag for Aussichtspunkt")
  message(FATAL_ERROR "placemarks logged as untagged: ${untagged}\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/out/AIRFIELD_Scenery.XML"
                        "${SOURCE_DIR}/tests/scenery/data/AIRFIELD_Scenery.XML" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "AIRFIELD_Scenery.XML differs from tests/scenery/data/AIRFIELD_Scenery.XML")
endif()

file(MAKE_DIRECTORY "${WORK}/untagged")
execute_process(COMMAND "${PROGRAM}" "${WORK}/untagged" "${samples}/project/Airfield.kml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE err)
string(REGEX MATCHALL "Invalid tag for" untagged "${log}")
list(LENGTH untagged count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 6)
  message(FATAL_ERROR "without tags: exit ${rc}, ${count} placemarks logged as untagged:\n${log}${err}")
endif()

foreach(args "--tags" "--tags;${samples}/brelvox_tags.xml")
  execute_process(COMMAND "${PROGRAM}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: .* \\[--tags TAGS.xml\\] \\[--\\] OUTPUT_FOLDER FILE.kml")
    message(FATAL_ERROR "'${args}': exit ${rc}, '${err}'")
  endif()
endforeach()
execute_process(COMMAND "${PROGRAM}" --tags "${WORK}/missing.xml" "${WORK}/out" RESULT_VARIABLE rc
                OUTPUT_VARIABLE log ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "missing.xml")
  message(FATAL_ERROR "a missing tags file: exit ${rc}, '${err}'")
endif()
message(STATUS "the headless build with the sample tags matches the program's")
