# Generates a dialog's control table (dialog_layout.h's types) from its
# template in a resource script, so that the template stays the one place
# where the dialog's controls are laid out. Run as
#
#   cmake -DRC_FILE=<script.rc> -DDIALOG=<IDD_...> -DNAME=<cppName>
#         -DOUTPUT=<header.h> -P dialog_layout_generator.cmake
#
# It reads the template's size, caption and style, and every control
# statement between its BEGIN and END (EDITTEXT, PUSHBUTTON, DEFPUSHBUTTON,
# GROUPBOX, LTEXT, ICON, and CONTROL of the classes WC_LISTVIEW and "Button"
# with BS_AUTORADIOBUTTON), a statement continued over the lines that end
# in "|" or ",". Each control of a resizable template (WS_THICKFRAME) ends
# its statement with its growth, in a comment the resource compiler
# ignores (on the statement's last line by custom; any of its lines will
# do, once):
#
#   // growth: x S, y S, width S, height S
#
# where each S is a share of the extra room (0, 1/4, 1/2, 3/4 or 1): x and
# width of the extra width, y and height of the extra height. The header
# holds `<NAME>Controls`, the controls in the template's order, and
# `<NAME>`, the dialog. A statement that cannot be read, a control without
# its growth or a growth rule that cannot be read stops the build with the
# script's file and line; no header is left behind then.
cmake_minimum_required(VERSION 3.25)

foreach(required RC_FILE DIALOG NAME OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "dialog_layout_generator: -D${required}=... is missing")
  endif()
endforeach()
file(REMOVE "${OUTPUT}")

# CMake's lists split at ";" and group at "[" "]", and "\" escapes: these
# characters stand as control characters while the script is read and are
# put back when the header is written.
string(ASCII 1 semicolon)
string(ASCII 2 openBracket)
string(ASCII 3 closeBracket)
string(ASCII 4 backslash)
string(ASCII 5 literalBackslash)

function(fail line what)
  message(FATAL_ERROR "${RC_FILE}:${line}: ${what}")
endfunction()

# The characters of the script put back, for a message.
function(readable text out)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${openBracket}" "[" text "${text}")
  string(REPLACE "${closeBracket}" "]" text "${text}")
  string(REPLACE "${backslash}" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A quoted text of the script without its quotes, its escapes resolved
# ("" and \" a quote, \\ a backslash, \n and \t).
function(unquote line quoted out)
  string(REPLACE "${backslash}${backslash}" "${literalBackslash}" text "${quoted}")
  string(REPLACE "${backslash}\"" "\"" text "${text}")
  string(REPLACE "${backslash}n" "\n" text "${text}")
  string(REPLACE "${backslash}t" "\t" text "${text}")
  if(text MATCHES "${backslash}")
    readable("${quoted}" shown)
    fail(${line} "unknown escape in the text \"${shown}\"")
  endif()
  string(REPLACE "\"\"" "\"" text "${text}")
  string(REPLACE "${literalBackslash}" "${backslash}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The tokens of one line: S<text> for a quoted text, W<word> for a name or
# a number, P| and P, for the punctuation; and the line's trailing comment.
function(tokenize line number outTokens outComment)
  set(tokens "")
  set(comment "")
  set(rest "${line}")
  set(quotedPattern "^\"((${backslash}.|\"\"|[^\"${backslash}])*)\"(.*)$")
  while(NOT rest STREQUAL "")
    if(rest MATCHES "^[ \t\r]+(.*)$")
      set(rest "${CMAKE_MATCH_1}")
    elseif(rest MATCHES "^//(.*)$")
      set(comment "${CMAKE_MATCH_1}")
      break()
    elseif(rest MATCHES "${quotedPattern}")
      set(rest "${CMAKE_MATCH_3}")
      unquote(${number} "${CMAKE_MATCH_1}" text)
      list(APPEND tokens "S${text}")
    elseif(rest MATCHES "^([A-Za-z0-9_]+)(.*)$")
      set(rest "${CMAKE_MATCH_2}")
      list(APPEND tokens "W${CMAKE_MATCH_1}")
    elseif(rest MATCHES "^([|,])(.*)$")
      set(rest "${CMAKE_MATCH_2}")
      list(APPEND tokens "P${CMAKE_MATCH_1}")
    else()
      readable("${rest}" shown)
      fail(${number} "cannot read \"${shown}\"")
    endif()
  endwhile()
  set(${outTokens} "${tokens}" PARENT_SCOPE)
  set(${outComment} "${comment}" PARENT_SCOPE)
endfunction()

# A growth comment's shares in quarters, or nothing for another comment.
function(growth_of line comment out)
  set(${out} "" PARENT_SCOPE)
  if(NOT comment MATCHES "^[ \t]*growth")
    return()
  endif()
  set(share "(0|1/4|1/2|3/4|1)")
  set(sep "[ \t]*,[ \t]*")
  if(NOT comment MATCHES
     "^[ \t]*growth:[ \t]*x[ \t]+${share}${sep}y[ \t]+${share}${sep}width[ \t]+${share}${sep}height[ \t]+${share}[ \t]*$")
    fail(${line} "the growth rule \"//${comment}\" cannot be read: write \"// growth: x S, y S, width S, height S\" with each S one of 0, 1/4, 1/2, 3/4, 1")
  endif()
  set(quarters "")
  foreach(i 1 2 3 4)
    set(s "${CMAKE_MATCH_${i}}")
    if(s STREQUAL "0")
      list(APPEND quarters 0)
    elseif(s STREQUAL "1/4")
      list(APPEND quarters 1)
    elseif(s STREQUAL "1/2")
      list(APPEND quarters 2)
    elseif(s STREQUAL "3/4")
      list(APPEND quarters 3)
    else()
      list(APPEND quarters 4)
    endif()
  endforeach()
  list(JOIN quarters ", " joined)
  set(${out} "{${joined}}" PARENT_SCOPE)
endfunction()

# Splits a statement's tokens (after its keyword) at its commas into the
# variables arg0, arg1, ... of the caller, each a list of tokens without the
# "|" between them; argCount is their number.
macro(split_arguments tokens)
  set(argCount 0)
  set(arg0 "")
  foreach(token IN LISTS ${tokens})
    if(token STREQUAL "P,")
      math(EXPR argCount "${argCount} + 1")
      set(arg${argCount} "")
    elseif(NOT token STREQUAL "P|")
      list(APPEND arg${argCount} "${token}")
    endif()
  endforeach()
  math(EXPR argCount "${argCount} + 1")
endmacro()

# One argument of a statement as a number, a name or a text.
function(single_token line arg kind what out)
  list(LENGTH arg count)
  if(NOT count EQUAL 1)
    fail(${line} "${what} is not a single ${kind}")
  endif()
  string(SUBSTRING "${arg}" 0 1 tag)
  string(SUBSTRING "${arg}" 1 -1 value)
  if(kind STREQUAL "number" AND NOT (tag STREQUAL "W" AND value MATCHES "^[0-9]+$"))
    fail(${line} "${what} is not a number")
  elseif(kind STREQUAL "name" AND NOT tag STREQUAL "W")
    fail(${line} "${what} is not a name or number")
  elseif(kind STREQUAL "text" AND NOT tag STREQUAL "S")
    fail(${line} "${what} is not a quoted text")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The style names of an argument (W tokens), without their tags.
function(style_names line arg out)
  set(names "")
  foreach(token IN LISTS arg)
    if(NOT token MATCHES "^W([A-Za-z_][A-Za-z0-9_]*)$")
      readable("${token}" shown)
      fail(${line} "\"${shown}\" is not a style name")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The C++ string literal of a text read from the script.
function(cpp_literal text out)
  string(REPLACE "${backslash}" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  readable("${text}" text)
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# One control statement as a row of the table, appended to `rows`.
function(control_row line tokens growth resizable)
  list(POP_FRONT tokens keywordToken)
  string(SUBSTRING "${keywordToken}" 1 -1 keyword)
  split_arguments(tokens)
  # The arguments of each statement: where its caption, ID, place and
  # style stand, and whether it is a tab stop by default.
  set(caption "")
  set(styles "")
  set(tabStop false)
  if(keyword STREQUAL "EDITTEXT")
    set(min 5)
    set(max 7)
    set(idArg 0)
    set(styleArg 5)
    set(tabStop true)
  elseif(keyword MATCHES "^(PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|LTEXT)$")
    set(min 6)
    set(max 8)
    set(idArg 1)
    set(styleArg 6)
    if(keyword MATCHES "PUSHBUTTON")
      set(tabStop true)
    endif()
  elseif(keyword STREQUAL "ICON")
    set(min 6)
    set(max 7)
    set(idArg 1)
    set(styleArg 6)
  elseif(keyword STREQUAL "CONTROL")
    set(min 8)
    set(max 9)
    set(idArg 1)
    set(styleArg 3)
  else()
    fail(${line} "\"${keyword}\" is not a control this generator knows")
  endif()
  if(argCount LESS min OR argCount GREATER max)
    fail(${line} "${keyword} takes ${min} to ${max} arguments, not ${argCount}")
  endif()
  if(keyword MATCHES "^(PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|LTEXT|CONTROL)$")
    single_token(${line} "${arg0}" text "the caption" caption)
  endif()
  single_token(${line} "${arg${idArg}}" name "the ID" id)
  if(keyword STREQUAL "CONTROL")
    set(placeArg 4)
  else()
    math(EXPR placeArg "${idArg} + 1")
  endif()
  set(place "")
  foreach(what x y width height)
    single_token(${line} "${arg${placeArg}}" number "the ${what}" value)
    list(APPEND place "${value}")
    math(EXPR placeArg "${placeArg} + 1")
  endforeach()
  if(argCount GREATER styleArg)
    style_names(${line} "${arg${styleArg}}" names)
    # "NOT X" takes the style X away from the kind's default styles.
    set(removed "")
    set(negate false)
    foreach(name IN LISTS names)
      if(name STREQUAL "NOT")
        set(negate true)
      elseif(negate)
        list(APPEND removed ${name})
        set(negate false)
      else()
        list(APPEND styles ${name})
      endif()
    endforeach()
    if(negate)
      fail(${line} "NOT ends the style without a style to take away")
    endif()
    if("WS_TABSTOP" IN_LIST removed)
      set(tabStop false)
    endif()
  endif()
  if("WS_TABSTOP" IN_LIST styles)
    set(tabStop true)
  endif()

  if(keyword STREQUAL "EDITTEXT")
    if("ES_MULTILINE" IN_LIST styles)
      set(kind MultiLineEdit)
    else()
      set(kind Edit)
    endif()
  elseif(keyword STREQUAL "PUSHBUTTON")
    set(kind PushButton)
  elseif(keyword STREQUAL "DEFPUSHBUTTON")
    set(kind DefPushButton)
  elseif(keyword STREQUAL "GROUPBOX")
    set(kind GroupBox)
  elseif(keyword STREQUAL "LTEXT")
    set(kind Static)
  elseif(keyword STREQUAL "ICON")
    set(kind Icon)
  else()
    list(GET arg2 0 class)
    if(class MATCHES "^(WWC_LISTVIEW|SSysListView32)$")
      set(kind ListView)
    elseif(class STREQUAL "SButton" AND "BS_AUTORADIOBUTTON" IN_LIST styles)
      set(kind AutoRadioButton)
    else()
      readable("${class}" shown)
      string(SUBSTRING "${shown}" 1 -1 shown)
      fail(${line} "a CONTROL of the class ${shown} with the styles \"${styles}\" is not a kind this generator knows")
    endif()
  endif()

  if(growth STREQUAL "")
    if(resizable)
      fail(${line} "the control ${id} has no growth rule: end its statement with \"// growth: x S, y S, width S, height S\" (S one of 0, 1/4, 1/2, 3/4, 1)")
    endif()
    set(growth "{0, 0, 0, 0}")
  endif()
  cpp_literal("${caption}" literal)
  list(JOIN place ", " placeText)
  set(row "    {ControlKind::${kind}, ${id}, ${literal}, ${placeText}, ${tabStop}, ${growth}},\n")
  set(rows "${rows}${row}" PARENT_SCOPE)
endfunction()

# --- Reading the script -----------------------------------------------------

file(READ "${RC_FILE}" script)
string(REPLACE ";" "${semicolon}" script "${script}")
string(REPLACE "[" "${openBracket}" script "${script}")
string(REPLACE "]" "${closeBracket}" script "${script}")
string(REPLACE "\\" "${backslash}" script "${script}")
string(REPLACE "\n" ";" lines "${script}")

# Where the reading is: before the dialog, in its head (size, style,
# caption), in its controls, or past its END.
set(state before)
set(number 0)
set(statement "")
set(statementLine 0)
set(statementGrowth "")
set(rows "")
set(resizable false)
set(caption "")
set(styles "")
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(state STREQUAL "before")
    if(line MATCHES "^[ \t]*${DIALOG}[ \t]+DIALOGEX?[ \t]")
      tokenize("${line}" ${number} tokens comment)
      split_arguments(tokens)
      if(NOT argCount EQUAL 4)
        fail(${number} "${DIALOG}'s first line is not \"${DIALOG} DIALOGEX x, y, width, height\"")
      endif()
      list(REMOVE_AT arg0 0 1)
      single_token(${number} "${arg0}" number "the dialog's x" ignored)
      single_token(${number} "${arg2}" number "the dialog's width" dialogWidth)
      single_token(${number} "${arg3}" number "the dialog's height" dialogHeight)
      set(state head)
    endif()
    continue()
  endif()

  tokenize("${line}" ${number} tokens comment)
  growth_of(${number} "${comment}" growth)
  if(NOT growth STREQUAL "")
    if(NOT state STREQUAL "controls" OR (statement STREQUAL "" AND tokens STREQUAL ""))
      fail(${number} "a growth rule stands at the end of its control's statement")
    endif()
    if(NOT statementGrowth STREQUAL "")
      fail(${number} "the control has a second growth rule")
    endif()
    set(statementGrowth "${growth}")
  endif()
  if(tokens STREQUAL "")
    continue()
  endif()
  if(statement STREQUAL "")
    set(statementLine ${number})
  endif()
  list(APPEND statement ${tokens})
  list(GET tokens -1 last)
  if(last STREQUAL "P|" OR last STREQUAL "P,")
    continue()
  endif()

  # A whole statement.
  list(GET statement 0 keyword)
  if(state STREQUAL "head")
    if(keyword STREQUAL "WBEGIN")
      set(state controls)
    elseif(keyword STREQUAL "WSTYLE")
      list(REMOVE_AT statement 0)
      split_arguments(statement)
      style_names(${statementLine} "${arg0}" styles)
      if("WS_THICKFRAME" IN_LIST styles)
        set(resizable true)
      endif()
    elseif(keyword STREQUAL "WCAPTION")
      list(REMOVE_AT statement 0)
      single_token(${statementLine} "${statement}" text "the dialog's caption" caption)
    endif()
  elseif(keyword STREQUAL "WEND")
    set(state done)
    break()
  else()
    control_row(${statementLine} "${statement}" "${statementGrowth}" ${resizable})
  endif()
  set(statement "")
  set(statementGrowth "")
endforeach()

if(state STREQUAL "before")
  message(FATAL_ERROR "${RC_FILE}: no template ${DIALOG}")
elseif(NOT state STREQUAL "done")
  if(NOT statement STREQUAL "")
    fail(${statementLine} "the statement is continued past the end of the script")
  endif()
  message(FATAL_ERROR "${RC_FILE}: ${DIALOG} has no END")
endif()

# --- Writing the header -----------------------------------------------------

cpp_literal("${caption}" captionLiteral)
get_filename_component(scriptName "${RC_FILE}" NAME)
file(WRITE "${OUTPUT}" "\
// The controls of ${DIALOG} as ${scriptName} lays them out, generated from
// it at build time by dialog_layout_generator.cmake: edit the template,
// not this file.
#pragma once

#include \"dialog_layout.h\"
#include \"resource.h\"

namespace tabweld::gui::layout {

inline constexpr Control ${NAME}Controls[] = {
${rows}};

inline constexpr Dialog ${NAME}{${DIALOG}, ${captionLiteral}, ${dialogWidth}, ${dialogHeight},
                                ${resizable}, ${NAME}Controls};

}  // namespace tabweld::gui::layout
")
