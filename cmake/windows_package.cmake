# pipster for Windows: pipster.exe installed with exactly the DLLs it loads beside it, and CPack
# set up to make the installer (NSIS) and the portable zip from that folder.

# Only the MinGW build knows what it ships (Visual Studio's has windeployqt) and, against the Qt
# of scripts/windows-qt, the notices of every file: any other stops before it installs a file.
if(NOT MINGW)
  install(CODE "message(FATAL_ERROR \"pipster's Windows install, installer and zip are made only with \
MinGW against the Qt of scripts/windows-qt, whose notices they ship. With ${CMAKE_CXX_COMPILER_ID}, \
run windeployqt on pipster.exe instead and pass Qt's licence files on with the DLLs.\")")
endif()
install(TARGETS pipster RUNTIME DESTINATION .)
# Loaded at run time rather than linked, so they are named here; what they link is found below.
# The style plugin gives the native look; a later Qt may name it otherwise, and without it Qt
# falls back to its plain Windows style.
set(plugins Qt6::QWindowsIntegrationPlugin)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
  list(APPEND plugins Qt6::QWindowsVistaStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()

# With MinGW, what the DLLs are is read from the program with objdump (with Visual Studio,
# windeployqt gathers them).
if(MINGW)
  # ld orders a program's imported DLLs by the path of the import library each came from, so
  # pipster.exe would change with where Qt lies (before /usr or after it). Named from /usr/..,
  # Qt's import libraries come first wherever Qt is.
  foreach(module Core Gui Widgets)
    get_target_property(implib Qt6::${module} IMPORTED_IMPLIB_RELEASE)
    if(implib)
      set_target_properties(Qt6::${module} PROPERTIES IMPORTED_IMPLIB_RELEASE "/usr/..${implib}")
    endif()
  endforeach()
  # Where the DLLs come from: Qt's, and the compiler's runtime.
  get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_target_property(qt_platform Qt6::QWindowsIntegrationPlugin IMPORTED_LOCATION_RELEASE)
  get_filename_component(PIPSTER_WINDOWS_DLL_DIRS "${qt_core}" DIRECTORY)
  # Where the test programs run from the build folder find Qt's plugins.
  get_filename_component(PIPSTER_WINDOWS_QT_PLUGINS "${qt_platform}/../.." ABSOLUTE)
  # What the notices of the shipped files are made from (scripts/windows-qt keeps it beside Qt),
  # and Qt's static libraries in pipster.exe: the entry point of a Windows program.
  get_filename_component(qt_prefix "${qt_core}/../.." ABSOLUTE)
  set(PIPSTER_WINDOWS_QT_NOTICES ${qt_prefix}/notices)
  set(PIPSTER_WINDOWS_QT_STATIC "")
  if(TARGET Qt6::EntryPointImplementation)
    get_target_property(entry_point Qt6::EntryPointImplementation IMPORTED_LOCATION_RELEASE)
    file(RELATIVE_PATH entry_point "${qt_prefix}" "${entry_point}")
    list(APPEND PIPSTER_WINDOWS_QT_STATIC ${entry_point})
  endif()
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(dir ${path} DIRECTORY)
    list(APPEND PIPSTER_WINDOWS_DLL_DIRS ${dir})
  endforeach()
  list(REMOVE_DUPLICATES PIPSTER_WINDOWS_DLL_DIRS)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libkernel32.a
                  OUTPUT_VARIABLE kernel32 OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(PIPSTER_WINDOWS_SYSTEM_LIBS "${kernel32}" DIRECTORY)

  # Reads what the program and the plugins import (objdump), follows each DLL found in those
  # folders, and copies them beside pipster.exe; Windows' own DLLs stay behind.
  set(PIPSTER_WINDOWS_DEPLOY_EXECUTABLE $<TARGET_FILE:pipster>)
  set(PIPSTER_WINDOWS_DEPLOY_MODULES "")
  foreach(plugin IN LISTS plugins)
    list(APPEND PIPSTER_WINDOWS_DEPLOY_MODULES $<TARGET_FILE:${plugin}>)
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_deploy.cmake.in windows_deploy.cmake.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/windows_deploy.cmake
       INPUT ${CMAKE_CURRENT_BINARY_DIR}/windows_deploy.cmake.in)
  install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/windows_deploy.cmake)
endif()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME pipster)
set(CPACK_PACKAGE_VENDOR ${PIPSTER_PUBLISHER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME pipster-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY pipster)
set(CPACK_STRIP_FILES ON)
# One entry in Apps & features whatever the version, so installing again replaces it.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY pipster)
# A 64-bit installer for the 64-bit program, which keeps no file times: the same commit makes the
# same bytes (with SOURCE_DATE_EPOCH set, the time stamps of the program files are its). Its own
# name, version and copyright in its Properties.
set(installer_description "pipster ${PROJECT_VERSION} Setup")
string(JOIN "\n" CPACK_NSIS_DEFINES
  "Target amd64-unicode"
  "SetDateSave off"
  "VIProductVersion ${PROJECT_VERSION}.0"
  "VIAddVersionKey ProductName pipster"
  "VIAddVersionKey ProductVersion ${PROJECT_VERSION}"
  "VIAddVersionKey FileVersion ${PROJECT_VERSION}"
  "VIAddVersionKey FileDescription '${installer_description}'"
  "VIAddVersionKey CompanyName '${PIPSTER_PUBLISHER}'"
  "VIAddVersionKey LegalCopyright '${PIPSTER_COPYRIGHT}'")
# NSIS stamps the uninstaller with the same resource; Windows names a program by its description
# when it asks to let it run, so the uninstaller gets one of its own (before it is signed). (Quotes
# doubly escaped: CPack writes these into its own CMake file as they stand.)
string(APPEND CPACK_NSIS_DEFINES "\n!uninstfinalize '\\\"${PROJECT_SOURCE_DIR}/scripts/lib/describe-uninstaller\\\" \
\\\"%1\\\" \\\"${installer_description}\\\" \\\"Uninstall pipster\\\"' = 0")
# Sharp at any scale: a DPI-aware installer with the die at twice its size at 96 DPI.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/icons/${PIPSTER_APP_ID}.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/data/icons/installer-welcome.bmp)
# The zip's entries in one order, with one time, owner and mode whatever the build's clock, time
# zone, umask and file system.
if(CMAKE_CROSSCOMPILING)
  find_program(PIPSTER_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
else()
  find_program(PIPSTER_STRIP_NONDETERMINISM strip-nondeterminism)
endif()
if(PIPSTER_STRIP_NONDETERMINISM)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/normalize_zip.cmake.in normalize_zip.cmake @ONLY)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/normalize_zip.cmake)
endif()

# Signed (Authenticode) as scripts/package decides: with a key, or with a release's signatures
# attached ("key", "signatures"; see scripts/lib/sign-windows.sh), each recorded in
# PIPSTER_SIGNATURES_RECORD. pipster.exe is signed by the install step, as its last act, once the
# stripped program is in place (a signature does not survive a strip): a signature that fails
# fails the install, and CPack packs nothing. The uninstaller and the installer are signed as NSIS
# writes them.
set(PIPSTER_SIGNING none CACHE STRING "How the Windows programs are signed: none, key or signatures")
set_property(CACHE PIPSTER_SIGNING PROPERTY STRINGS none key signatures)
set(PIPSTER_SIGNATURES_RECORD "" CACHE FILEPATH "The SIGNATURES file that records each signature")
if(PIPSTER_SIGNING MATCHES "^(key|signatures)$")
  set(sign ${PROJECT_SOURCE_DIR}/scripts/lib/sign-windows.sh)
  install(CODE "execute_process(COMMAND \"${sign}\" ${PIPSTER_SIGNING}
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/pipster.exe\" \"${PIPSTER_SIGNATURES_RECORD}\"
                   COMMAND_ERROR_IS_FATAL ANY)")
  set(signed_by "'\\\"${sign}\\\" ${PIPSTER_SIGNING} \\\"%1\\\" \\\"${PIPSTER_SIGNATURES_RECORD}\\\"' = 0")
  string(APPEND CPACK_NSIS_DEFINES "\n!uninstfinalize ${signed_by}" "\n!finalize ${signed_by}")
elseif(NOT PIPSTER_SIGNING STREQUAL "none")
  message(FATAL_ERROR "PIPSTER_SIGNING is none, key or signatures, not '${PIPSTER_SIGNING}'")
endif()
# The installer's script is pipster's own (cmake/nsis/NSIS.template.in): welcome, folder, files,
# finish, and around them the handling of an installed copy and of a running pipster.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
include(CPack)
