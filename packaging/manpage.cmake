# Writes the manual page vitrolux(1) from the program's own help texts, so
# that the two never differ: the window's --help, then each command's, in
# the order the window's help lists them.
#   cmake -DPROGRAM=path/to/vitrolux -DVERSION=x.y -DOUTPUT=vitrolux.1 -P manpage.cmake
cmake_minimum_required(VERSION 3.22)

function(help_of out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${PROGRAM} ${ARGN} --help
                  OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed: ${result}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as roff: kept as it is laid out (.nf), with roff's escape,
# control characters and minus signs made literal.
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(window)
# The commands: the first word of each line of the "Commands:" block.
string(FIND "${window}" "\nCommands:\n" at)
string(SUBSTRING "${window}" ${at} -1 rest)
string(SUBSTRING "${rest}" 11 -1 rest)
string(FIND "${rest}" "\n\n" end)
string(SUBSTRING "${rest}" 0 ${end} block)
string(REPLACE "\n" ";" block_lines "${block}")
set(commands "")
foreach(line IN LISTS block_lines)
  if(line MATCHES "^  ([a-z]+) ")
    list(APPEND commands "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES commands)

set(page ".TH VITROLUX 1 \"\" \"vitrolux ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nvitrolux \\- test bench for 84 x 48 PCD8544 LCD modules\n")
string(APPEND page ".SH SYNOPSIS\n.B vitrolux\n[\\fIOPTIONS\\fR]\n.br\n")
foreach(c IN LISTS commands)
  string(APPEND page ".B vitrolux ${c}\n[\\fIOPTIONS\\fR] ...\n.br\n")
endforeach()
as_roff(window_roff "${window}")
string(APPEND page ".SH DESCRIPTION\n.nf\n${window_roff}.fi\n")
foreach(c IN LISTS commands)
  help_of(text ${c})
  as_roff(text_roff "${text}")
  string(APPEND page ".SH \"VITROLUX ${c}\"\n.nf\n${text_roff}.fi\n")
endforeach()
string(APPEND page ".SH SEE ALSO\n.BR sigrok\\-cli (1),\n.BR pulseview (1)\n")
file(WRITE "${OUTPUT}" "${page}")
