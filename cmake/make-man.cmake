# Writes the program's man page from its own --help and --version.
# cmake -DPROGRAM=path -DOUT=file.6 -P make-man.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc_help)
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc_help EQUAL 0 OR NOT rc_version EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help or --version failed")
endif()
string(REGEX REPLACE "^wardrobe-tales " "" version "${version}")

# troff takes a backslash as an escape and a leading dot or quote as a request
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(page ".TH WARDROBE\\-TALES 6 \"\" \"wardrobe\\-tales ${version}\" \"Games\"\n")
string(APPEND page ".SH NAME\nwardrobe\\-tales \\- a dress\\-up and diary story game\n")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: (.*)$")
    string(APPEND page ".SH SYNOPSIS\n.B ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(\\\\-[^ ]+( [^ ]+)?)  +(.*)$")
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_3}\n")
  elseif(NOT line STREQUAL "")
    string(APPEND options "${line}\n")
  endif()
endforeach()
string(APPEND page ".SH DESCRIPTION\nDress the doll, do her makeup and tell her stories in an illustrated diary.\n")
string(APPEND page "Preferences, pictures and logs are kept in \\fI$XDG_DATA_HOME/wardrobe\\-tales\\fR.\n")
string(APPEND page ".SH OPTIONS\n${options}")
file(WRITE "${OUT}" "${page}")
