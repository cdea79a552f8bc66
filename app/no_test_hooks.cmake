# Fails when the executable's symbols (its debug file) hold a test hook of the class
# library, or hold no symbols of it at all (a check that could not look).
#   cmake -DNM=<nm> -DFILE=<executable or its .debug> -P no_test_hooks.cmake
execute_process(COMMAND ${NM} -C ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE code ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${FILE}: ${error}")
endif()
if(NOT symbols MATCHES "TComponent::TComponent")
  message(FATAL_ERROR "${FILE}: no symbols of the class library to check (TComponent's constructor not found)")
endif()
foreach(hook LiveComponentCount SetLoadedObserver liveComponents LoadedObserver HostPlatform)
  string(REGEX MATCHALL "[^\n]*${hook}[^\n]*" found "${symbols}")
  if(found)
    list(JOIN found "\n  " lines)
    message(FATAL_ERROR "${FILE} carries the test hook ${hook}:\n  ${lines}")
  endif()
endforeach()
message(STATUS "${FILE}: no test hooks")
