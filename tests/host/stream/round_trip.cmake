# formdump <TFORM1.bin> -o dump.form; formc dump.form -o again.bin; the two files must be equal.
# EMULATOR, when set, runs the tools (a cross-built tree).
execute_process(COMMAND ${EMULATOR} ${FORMDUMP} ${INPUT} -o ${WORK}/round_trip.form RESULT_VARIABLE dumped)
if(NOT dumped EQUAL 0)
  message(FATAL_ERROR "formdump failed on ${INPUT}")
endif()
execute_process(COMMAND ${EMULATOR} ${FORMC} ${WORK}/round_trip.form -o ${WORK}/round_trip.bin RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "formc failed on the dump ${WORK}/round_trip.form")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${WORK}/round_trip.bin RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the dump of ${INPUT} compiles to different bytes")
endif()
