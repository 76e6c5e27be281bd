# The product's one version number is project()'s VERSION. The texts that
# must show it are written out in their own files (the About box's text, the
# Windows version resource, the manual pages' headers, the Debian
# changelog's latest entry); configuring stops when one of them names
# another version, so that no package, installer or program is built with
# two versions in it.
function(tabweld_check_version_texts)
  set(v ${PROJECT_VERSION})
  set(numbers "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
  # file: the text it must contain
  set(expected
    "gui/model/dialog_texts.cpp|\"TABWELD Version ${v}\""
    "gui/win32/tabweldgui.rc|\"TABWELD Version ${v}\""
    "common/version_info.rc|FILEVERSION ${numbers}"
    "common/version_info.rc|PRODUCTVERSION ${numbers}"
    "common/version_info.rc|VALUE \"FileVersion\", \"${v}\""
    "common/version_info.rc|VALUE \"ProductVersion\", \"${v}\""
    "engine/TABWELD.1|\"TABWELD ${v}\""
    "gui/qt/TABWELDGUI.1|\"TABWELD ${v}\""
    "packaging/debian/changelog|tabweld (${v})"
    "docs/windows-manual.txt|TABWELD ${v} for Windows")
  foreach(entry IN LISTS expected)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} file)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${entry}" ${start} -1 text)
    set(path ${PROJECT_SOURCE_DIR}/${file})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} content)
    string(FIND "${content}" "${text}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${file} does not contain ${text}: the product's version is ${v} "
                          "(project() in CMakeLists.txt); make them agree.")
    endif()
  endforeach()
endfunction()
