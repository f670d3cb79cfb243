# pipster for Windows: pipster.exe installed with exactly the DLLs it loads beside it, and CPack
# set up to make the installer (NSIS) and the portable zip from that folder.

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
  # Where the DLLs come from: Qt's, and the compiler's runtime.
  get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_target_property(qt_platform Qt6::QWindowsIntegrationPlugin IMPORTED_LOCATION_RELEASE)
  get_filename_component(PIPSTER_WINDOWS_DLL_DIRS "${qt_core}" DIRECTORY)
  # Where the test programs run from the build folder find Qt's plugins.
  get_filename_component(PIPSTER_WINDOWS_QT_PLUGINS "${qt_platform}/../.." ABSOLUTE)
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
# One entry in Apps & features whatever the version, so installing again replaces it; the copy
# that is there is uninstalled first (silently too, with /S).
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY pipster)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for the 64-bit program.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_DISPLAY_NAME pipster)
set(CPACK_NSIS_PACKAGE_NAME pipster)
set(CPACK_NSIS_INSTALLED_ICON_NAME pipster.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/icons/${PIPSTER_APP_ID}.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
# The Start menu's shortcut "pipster", to pipster.exe at the top of the installed folder.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\pipster.lnk' '$INSTDIR\\\\pipster.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\pipster.lnk'")
# The template leaves the publisher's key behind, empty.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\\\${PIPSTER_PUBLISHER}\\\\pipster'\nDeleteRegKey /ifempty SHCTX 'Software\\\\${PIPSTER_PUBLISHER}'")
# Apps & features shows the size it is told, in KiB: that of the installed files.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "SectionGetSize 0 $0\nWriteRegDWORD SHCTX 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\pipster' 'EstimatedSize' $0")
include(CPack)
