# Installs the project to a temporary prefix and builds the example application against it,
# from a copy outside the source tree. Run with -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR=.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f include/pavix/toolkit/toolkit.h include/pavix/platform/screen.h include/pavix/forms/formloader.h bin/pavix-run
          share/man/man1/pavix-run.1 share/man/man1/pavix.1)
  if(NOT EXISTS ${WORK_DIR}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Internal state stays in the tree.
file(GLOB_RECURSE internal RELATIVE ${WORK_DIR}/prefix/include ${WORK_DIR}/prefix/include/*_state.h
     ${WORK_DIR}/prefix/include/*/terminal_input.h ${WORK_DIR}/prefix/include/*/terminal_output.h)
if(internal)
  message(FATAL_ERROR "internal headers installed: ${internal}")
endif()
file(COPY ${SOURCE_DIR}/examples/sample_form DESTINATION ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/sample_form -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the example failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the example failed:\n${out}")
endif()
# The example refuses a damaged form with the reader's message and status 2.
file(WRITE ${WORK_DIR}/BAD.FRM "DATA 1\n")
execute_process(COMMAND ${WORK_DIR}/build/sample_form ${WORK_DIR}/BAD.FRM RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "Error reading form file")
  message(FATAL_ERROR "the example on a bad form: status ${rc}, ${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
