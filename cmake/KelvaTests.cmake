# Test programs and benchmarks. A test program's cases run a shard of whole suites to a process
# (Tests/Support/testrun.py): a process start costs more than most cases, and ctest's process
# per case made the test run several times longer than its cases.

if(KV_BUILD_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    # The interpreter itself, not a wrapper script that finds it at every start.
    execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
        OUTPUT_VARIABLE KV_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(_kv_testrun "${CMAKE_SOURCE_DIR}/Tests/Support/testrun.py")
# About this many cases to a process: enough that starting it costs little, few enough that two
# cores finish together and a retried shard is quick.
set(KV_TEST_SHARD_CASES 60 CACHE STRING "Test cases run in one process")

# kv_add_test(Name [UI] [NO_LEAK_CHECK] SOURCES ... [DEPENDS ...] [LABELS asan]
#             [OWN_PROCESS <case pattern> ...])
# UI tests get a widget application on the offscreen platform (their main sets it). Leak
# checking stays on under the sanitizers unless NO_LEAK_CHECK says why at the call. The label
# asan marks the programs that read what a peer or a file sends, for a quicker sanitizer run
# (`ctest --preset asan -L asan`). OWN_PROCESS names the cases (gtest patterns: Suite.Case,
# Suite.*, *) that need a process of their own, as a case that changes what a process keeps
# for good does; say why at the call.
function(kv_add_test name)
    _kv_parse(_a "UI;NO_LEAK_CHECK" "" "${_kv_common_args};LABELS;OWN_PROCESS" ${ARGN})
    add_executable(${name})
    # Test units share helper names freely (MessageOf, Sample, ...), and a test program is
    # small: its batches stay at eight.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
        UNITY_BUILD_BATCH_SIZE 8)
    _kv_apply(${name})
    _kv_use_pch(${name} test)
    _kv_version_record(${name})
    if(_a_UI)
        target_link_libraries(${name} PRIVATE kv_test_main_ui)
    else()
        target_link_libraries(${name} PRIVATE kv_test_main)
    endif()
    set(props)
    list(LENGTH _a_LABELS label_count)
    if(label_count GREATER 1)
        message(FATAL_ERROR "${name}: one label per test program")
    elseif(_a_LABELS)
        list(APPEND props LABELS "${_a_LABELS}")
    endif()
    if(_a_NO_LEAK_CHECK AND KV_SANITIZE)
        list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
    _kv_add_test_entries(${name} "${props}" "${_a_OWN_PROCESS}")
endfunction()

# The program's ctest entries are planned from the cases it lists: after it links (in parallel
# with the rest of the build), and again when ctest starts if that plan is older than the program
# or the runner.
function(_kv_add_test_entries name props own)
    set(exe "$<TARGET_FILE:${name}>")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    set(plan "${KV_PYTHON}" "${_kv_testrun}" plan "${exe}" "${base}_entries.cmake" "${name}"
        "${CMAKE_BINARY_DIR}/Testing/Cases" --shard-cases ${KV_TEST_SHARD_CASES})
    foreach(pattern IN LISTS own)
        list(APPEND plan --isolate "${pattern}")
    endforeach()
    add_custom_command(TARGET ${name} POST_BUILD COMMAND ${plan} VERBATIM)
    list(JOIN plan "]==] [==[" plan)
    set(set_props "")
    if(props)
        list(JOIN props "]==] [==[" props)
        set(set_props "set_tests_properties(\${kv_entries} PROPERTIES [==[${props}]==])\n")
    endif()
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(NOT EXISTS [==[${exe}]==])
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS [==[${base}_entries.cmake]==] OR
   NOT [==[${base}_entries.cmake]==] IS_NEWER_THAN [==[${exe}]==] OR
   NOT [==[${base}_entries.cmake]==] IS_NEWER_THAN [==[${_kv_testrun}]==] OR
   NOT [==[${base}_entries.cmake]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
  execute_process(COMMAND [==[${plan}]==])
endif()
include([==[${base}_entries.cmake]==])
${set_props}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# kv_add_benchmark(Name SOURCES ...): built in CI (not run there), run by scripts/bench.
function(kv_add_benchmark name)
    _kv_parse(_a "" "" "${_kv_common_args}" ${ARGN})
    add_executable(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
    _kv_apply(${name})
    _kv_use_pch(${name} lib)
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
endfunction()
