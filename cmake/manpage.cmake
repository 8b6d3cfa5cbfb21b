# Makes the manual page of meridan-cli: packaging/meridan-cli.1 with the command reference that
# the built program prints ("meridan-cli help --troff") before its EXIT STATUS section, then
# compressed as Debian wants it (gzip -9n).
# usage: cmake -DCLI=program -DPAGE=packaging/meridan-cli.1 -DOUT=folder/meridan-cli.1 -P manpage.cmake
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${CLI} help --troff OUTPUT_VARIABLE reference RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CLI} help --troff failed: ${result}")
endif()
file(READ ${PAGE} page)
string(FIND "${page}" ".SH EXIT STATUS" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no EXIT STATUS section")
endif()
string(SUBSTRING "${page}" 0 ${at} head)
string(SUBSTRING "${page}" ${at} -1 tail)
file(WRITE ${OUT} "${head}${reference}${tail}")
file(REMOVE ${OUT}.gz)
execute_process(COMMAND gzip -9nk ${OUT} RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUT}")
endif()
