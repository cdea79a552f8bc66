# Ships an executable stripped, with its debug information beside it in <file>.debug
# and a debug link naming that file, so a debugger still reads a crash. objcopy writes
# the time of day into each PE header it writes unless SOURCE_DATE_EPOCH names one:
# it names 0, the stamp the linker leaves (--no-insert-timestamp).
function(tamarin_split_debug target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "tamarin_split_debug: no objcopy found for this toolchain")
  endif()
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${objcopy} --strip-all $<TARGET_FILE_NAME:${target}>
    COMMAND ${objcopy} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving the debug information of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
