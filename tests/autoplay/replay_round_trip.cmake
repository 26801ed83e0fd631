# Records an autopilot run of a reversing parking level (level 27, the scene's Level27), replays
# it (same state), then replays it against a copy of the game whose level has one cone moved (a
# different state, status 1).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LOADSPOT} autoplay --assets ${SOURCE} --mode Parking --level 27
                        --record ${WORK}/run.replay
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay --record: status ${rc}\n${out}${err}")
endif()
execute_process(COMMAND ${LOADSPOT} replay --assets ${SOURCE} ${WORK}/run.replay
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "result won, vehicles [0-9a-f]+: the same as recorded")
  message(FATAL_ERROR "replay: status ${rc}\n${out}${err}")
endif()

# The changed game: the same files, with the level's bay moved ten metres or more.
file(MAKE_DIRECTORY ${WORK}/game/scenes)
file(COPY ${SOURCE}/assets DESTINATION ${WORK}/game)
file(GLOB scene_files ${SOURCE}/scenes/*)
file(COPY ${scene_files} DESTINATION ${WORK}/game/scenes)
file(READ ${SOURCE}/scenes/Parking.json scene)
string(FIND "${scene}" "\"name\": \"Level27\"" at)
if(at LESS 0)
  message(FATAL_ERROR "no Level27 in Parking.json")
endif()
string(SUBSTRING "${scene}" ${at} -1 tail)
string(SUBSTRING "${scene}" 0 ${at} head)
string(FIND "${tail}" "\"name\": \"ParkingPoint\"" bay)
string(SUBSTRING "${tail}" 0 ${bay} before_bay)
string(SUBSTRING "${tail}" ${bay} -1 from_bay)
string(SUBSTRING "${from_bay}" 0 120 bay_head)
string(SUBSTRING "${from_bay}" 120 -1 bay_tail)
# x of the bay (in the level's own frame) gains a leading 1: the bay moves ten metres or more.
string(REGEX REPLACE "\"position\": \\[([ \n]*)(-?)" "\"position\": [\\1\\21" bay_head "${bay_head}")
set(from_bay "${bay_head}${bay_tail}")
file(WRITE ${WORK}/game/scenes/Parking.json "${head}${before_bay}${from_bay}")
execute_process(COMMAND ${LOADSPOT} replay --assets ${WORK}/game ${WORK}/run.replay
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "differs from the recording")
  message(FATAL_ERROR "replay of a changed scene: status ${rc}, expected 1\n${out}${err}")
endif()
message(STATUS "replay round trip fine")
