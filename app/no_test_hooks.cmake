# Fails when the executable's symbols (its debug file) hold anything of the class
# library's test hooks (the namespace test_hooks), or hold no symbols of the class
# library at all (a check that could not look).
#   cmake -DNM=<nm> -DFILE=<executable or its .debug> -P no_test_hooks.cmake
execute_process(COMMAND ${NM} -C ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE code ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${FILE}: ${error}")
endif()
if(NOT symbols MATCHES "TComponent::TComponent")
  message(FATAL_ERROR "${FILE}: no symbols of the class library to check (TComponent's constructor not found)")
endif()
# Every hook lives in the namespace test_hooks (classlib/test_hooks.h), so a new one
# is found without a list of names.
string(REGEX MATCHALL "[^\n]*test_hooks::[^\n]*" found "${symbols}")
if(found)
  list(LENGTH found count)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${FILE} carries ${count} symbols of the test hooks (namespace test_hooks):\n  ${lines}")
endif()
message(STATUS "${FILE}: no test hooks")
