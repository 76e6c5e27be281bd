# tabweld_generate_dialog_layout(<target> RC_FILE <script.rc>
#     OUTPUT_DIR <dir> DIALOGS <IDD_NAME>=<cppName>...)
#
# Generates for each dialog template named the header
# <OUTPUT_DIR>/<cpp_name>_layout.h (mainDialog: main_dialog_layout.h) with
# its control table, by dialog_layout_generator.cmake, again whenever the
# script or the generator changes; <target> is a custom target that builds
# them all.
set(TABWELD_DIALOG_LAYOUT_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/dialog_layout_generator.cmake)

function(tabweld_generate_dialog_layout target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RC_FILE;OUTPUT_DIR" "DIALOGS")
  set(outputs "")
  foreach(dialog IN LISTS arg_DIALOGS)
    if(NOT dialog MATCHES "^([A-Za-z_0-9]+)=([A-Za-z_][A-Za-z_0-9]*)$")
      message(FATAL_ERROR "tabweld_generate_dialog_layout: \"${dialog}\" is not IDD_NAME=cppName")
    endif()
    set(id ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    # mainDialog -> main_dialog_layout.h
    string(REGEX REPLACE "([A-Z])" "_\\1" file "${name}")
    string(TOLOWER "${file}_layout.h" file)
    set(output ${arg_OUTPUT_DIR}/${file})
    get_filename_component(rcName ${arg_RC_FILE} NAME)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DRC_FILE=${arg_RC_FILE} -DDIALOG=${id} -DNAME=${name}
              -DOUTPUT=${output} -P ${TABWELD_DIALOG_LAYOUT_GENERATOR}
      DEPENDS ${arg_RC_FILE} ${TABWELD_DIALOG_LAYOUT_GENERATOR}
      COMMENT "Generating ${file} from ${id} of ${rcName}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
