# shellcheck shell=bash
# The icon files made from the drawing and their sizes, for make-icons and the icons test.
# shellcheck disable=SC2034  # every name here is for the scripts that source this file
icon_id=org.pipster.Pipster
icon_svg=data/icons/$icon_id.svg
png_sizes=(48 96 256)        # the icon theme's 48 and 256, and the window's own 48 and 96
ico_sizes=(16 24 32 48 64 256) # what Windows asks a program file for
icns_sizes=(16 32 128 256 512) # what png2icns stores for macOS
installer_size=328x628       # the installer's welcome and finish bitmap, twice its 96-DPI size
