# One short libFuzzer run: copies the seeds (or has the target write them) into a fresh work corpus and runs the target over
# it for RUNS inputs. A crash, a leak or a trap fails the test.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SEEDS AND IS_DIRECTORY ${SEEDS})
  file(GLOB seed_files ${SEEDS}/*)
  foreach(f ${seed_files})
    if(NOT IS_DIRECTORY ${f})
      file(COPY ${f} DESTINATION ${WORK})
    endif()
  endforeach()
endif()
# A target that makes its seeds from the program's writers writes them first.
if(GENERATE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VRN_FUZZ_WRITE_SEEDS=${WORK} ${FUZZER} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "seeds of ${FUZZER} not written: ${made}")
  endif()
endif()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -max_len=65536 -rss_limit_mb=4096 ${WORK}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz run of ${FUZZER} failed: ${rc}")
endif()
