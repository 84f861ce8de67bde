# SPDX-License-Identifier: Apache-2.0
# cmake -DPRECONV=preconv -DGZIP=gzip -DSOURCE=NAME.1 -DOUTPUT=OUT/NAME.1.gz -P ManualPage.cmake
#
# A manual page as installed: the UTF-8 source with every other character
# turned into a groff escape, so that any groff formats it (man-db's own
# preconv leaves escapes as they are), then compressed by gzip -9n, which
# stores neither name nor time: every build gives the same bytes.
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
get_filename_component(out_folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_folder}")
execute_process(COMMAND "${PRECONV}" -e utf-8 INPUT_FILE "${SOURCE}" OUTPUT_VARIABLE page RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "preconv failed on ${SOURCE}: ${converted}")
endif()
# preconv names its input in a first .lf request; the page starts with .TH.
string(REGEX REPLACE "^\\.lf [^\n]*\n" "" page "${page}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND "${GZIP}" -9nf "${plain}" RESULT_VARIABLE compressed)
if(NOT compressed EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${plain}: ${compressed}")
endif()
