# Where the installed parts lie (GNUInstallDirs, under CMAKE_INSTALL_PREFIX; DESTDIR and CPack put
# the same tree elsewhere). The commands find the module, the PDF converter and the sample pool
# relative to their own folder, so an unpacked tree works wherever it stands; where the system
# cannot tell that folder, from the installed tree's (SCORVANE_INSTALLED_BIN_DIR).
# The PDF converter is a private plugin, in the architecture's own folder where Debian has one
# (usr/lib/x86_64-linux-gnu/scorvane): not a folder of shared libraries that ldconfig indexes.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(SCORVANE_PLUGIN_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/scorvane)
else()
  set(SCORVANE_PLUGIN_DIR ${CMAKE_INSTALL_LIBDIR}/scorvane)
endif()
set(SCORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/scorvane)
set(SCORVANE_SAMPLE_DIR ${SCORVANE_DATA_DIR}/sample)
set(SCORVANE_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
file(RELATIVE_PATH SCORVANE_PLUGIN_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SCORVANE_PLUGIN_DIR})
file(RELATIVE_PATH SCORVANE_SAMPLE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SCORVANE_SAMPLE_DIR})

# A manual page: the roff source compressed as Debian's policy asks (gzip -9n, no name or time
# stamp, so the same source gives the same bytes), built with `target`, installed in section 1.
function(scorvane_manual_page target source)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9nc ${source} > ${compressed}
                     DEPENDS ${source} VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# The date on the manual pages (SOURCE_DATE_EPOCH, when set, fixes it).
string(TIMESTAMP SCORVANE_MANUAL_DATE "%Y-%m-%d" UTC)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
