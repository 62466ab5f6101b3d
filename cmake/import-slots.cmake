# velmora_bind_at_start(<target> <list> [<absent list>])
# The target imports none of the system DLLs that <list> names (one
# "DLL function [architecture]" a line): tools/make_import_slots.py makes
# their functions' slots and the table of them that the program binds at
# start-up (BindImportSlots in src/host/system_library.h), and an empty
# archive under each DLL's import library name. The link finds those first,
# so that a call to a function missing from the list fails the link and
# names it. <absent list> names functions that no system has, for a test
# image only.
function(velmora_bind_at_start target list)
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/${target}-import-slots)
  set(slots ${directory}/import_slots.s)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(arch i686)
  else()
    set(arch x86_64)
  endif()
  find_library(VELMORA_KERNEL32_IMPORT_LIBRARY NAMES libkernel32.a REQUIRED NO_CACHE)
  get_filename_component(import_libraries ${VELMORA_KERNEL32_IMPORT_LIBRARY} DIRECTORY)
  set(tools ${PROJECT_SOURCE_DIR}/tools)
  add_custom_command(OUTPUT ${slots}
    COMMAND ${VELMORA_PYTHON3} ${tools}/make_import_slots.py ${arch} ${CMAKE_NM} ${import_libraries} ${directory}
            ${list} ${ARGN}
    DEPENDS ${tools}/make_import_slots.py ${tools}/import_list.py ${list} ${ARGN}
    COMMENT "Making the import slots of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${slots})
  target_link_directories(${target} BEFORE PRIVATE ${directory})
endfunction()
