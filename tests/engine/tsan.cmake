# The log and the analytics SDK's worker thread under ThreadSanitizer: a small program of its own
# (only the log, the SDK and the file reader it uses are built with -fsanitize=thread), run as
# one test.
option(LOADSPOT_TSAN_TEST "Build and run the ThreadSanitizer test of the log" ON)
# ThreadSanitizer cannot be combined with the AddressSanitizer build; that build skips it.
if(LOADSPOT_TSAN_TEST AND NOT LOADSPOT_SANITIZE)
  add_executable(log_threads_tsan
                 ${CMAKE_CURRENT_SOURCE_DIR}/engine/log_threads_tsan.cpp
                 ${CMAKE_SOURCE_DIR}/platform/engine/log.cpp
                 ${CMAKE_SOURCE_DIR}/platform/engine/file_read.cpp
                 ${CMAKE_SOURCE_DIR}/platform/analytics/analytics.cpp)
  target_compile_options(log_threads_tsan PRIVATE -fsanitize=thread -g -O1)
  target_link_options(log_threads_tsan PRIVATE -fsanitize=thread)
  target_link_libraries(log_threads_tsan PRIVATE nlohmann_json::nlohmann_json)
  target_include_directories(log_threads_tsan PRIVATE ${CMAKE_SOURCE_DIR})
  # ThreadSanitizer of GCC 12 cannot start on kernels with more address randomisation
  # ("unexpected memory mapping"); the program then runs again with it turned off.
  add_test(NAME log_threads_tsan
           COMMAND sh -c "out=$(\"$0\" 2>&1); rc=$?; case \"$out\" in *'unexpected memory mapping'*) exec setarch \"$(uname -m)\" -R \"$0\";; esac; printf '%s\\n' \"$out\"; exit $rc"
                   $<TARGET_FILE:log_threads_tsan>)
  set_tests_properties(log_threads_tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()
