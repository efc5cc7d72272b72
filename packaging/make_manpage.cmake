# Writes the manual page zorvane(6) from the --help text.
# cmake -DUSAGE=launch_usage.txt -DVERSION=1.0.0 -DOUT=zorvane.6 -P make_manpage.cmake
# An option line of the help text ("  --flag [ARG]   what it does") becomes an entry of
# OPTIONS; the paragraph after the options becomes EXIT STATUS.

# roff reads "-" as a hyphen and "\" as an escape; an option is typed with minus signs.
function(roff_escape out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS ${USAGE} lines ENCODING UTF-8)
set(options "")
set(status "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (--[a-z-]+)( ([A-Za-z]+))? +(.+)$")
    roff_escape(flag "${CMAKE_MATCH_1}")
    roff_escape(what "${CMAKE_MATCH_4}")
    if(NOT CMAKE_MATCH_3 STREQUAL "")
      string(APPEND options ".TP\n.BI \"${flag} \" ${CMAKE_MATCH_3}\n${what}\n")
    else()
      string(APPEND options ".TP\n.B ${flag}\n${what}\n")
    endif()
  elseif(NOT line STREQUAL "")
    roff_escape(text "${line}")
    string(APPEND status "${text}\n")
  endif()
endforeach()
if(options STREQUAL "" OR status STREQUAL "")
  message(FATAL_ERROR "${USAGE} has no option lines or no closing paragraph")
endif()

file(WRITE ${OUT} ".TH ZORVANE 6 \"\" \"zorvane ${VERSION}\" \"Games\"
.SH NAME
zorvane \\- fifteen quick tests of your abilities
.SH SYNOPSIS
.B zorvane
.RI [ options ]
.SH DESCRIPTION
Zorvane puts you through fifteen quick mini\\-game tests of perception, intelligence,
reaction, precision and speed, and tells you where each score stands among other
people: \\(lq超越x%人类\\(rq, you beat x% of people.
When enough tests are played, a final report folds the results into five attributes
on a radar chart.
All of the game's text is Chinese.
.PP
.nf
十五个小游戏测试你的感知、智力、反应、精准和速度，
每个成绩都给出你超越了多少人类。
.fi
.PP
Started from the desktop menu or with no options, the game opens in a window.
The options below are for players who want another window size or full screen, and
for automated runs.
.SH OPTIONS
${options}.SH EXIT STATUS
${status}.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
The saves, settings and logs go to \\fI$XDG_DATA_HOME/zorvane\\fR, or to
\\fI~/.local/share/zorvane\\fR when it is not set; \\fB\\-\\-data\\-dir\\fR overrides both.
.TP
.B ZORVANE_FONT
A .ttf or .ttc file with Chinese glyphs to use instead of the one fontconfig finds
(WenQuanYi Micro Hei by default).
.TP
.BR ZORVANE_CONTENT_DIR \", \" ZORVANE_ASSET_DIR
Where the game's data and built assets are read from instead of
\\fI../share/zorvane\\fR beside the program.
.SH FILES
.TP
.I /usr/share/zorvane
The game's data (content/) and art and sounds (assets/); the game only reads it.
")
