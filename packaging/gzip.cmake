# cmake -DGZIP=gzip -DFROM=FILE -DTO=FILE.gz -P gzip.cmake: compresses FROM
# into TO as Debian wants it, with neither name nor time stamp inside, so
# that the same input always gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c ${FROM} OUTPUT_FILE ${TO}.tmp RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${TO}.tmp)
    message(FATAL_ERROR "gzip ${FROM}: ${status}")
endif()
file(RENAME ${TO}.tmp ${TO})
