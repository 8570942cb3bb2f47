# SPDX-License-Identifier: GPL-3.0-or-later
# Fills OUT_DIR with one NAME.svg per line of ICON_MAP, made from the theme's
# 22-pixel action icon with its text colour #232629 turned into #00378A, and
# copies the logo. A theme icon that is missing is skipped: its button then
# shows its fallback text.
include(${CMAKE_CURRENT_LIST_DIR}/icon_sources.cmake)
file(MAKE_DIRECTORY ${OUT_DIR})
lumeva_icon_sources(names sources missing ${ICON_MAP} "${THEME_DIR}")
foreach(name source IN ZIP_LISTS names sources)
  file(READ ${source} svg)
  string(REPLACE "#232629" "#00378A" svg "${svg}")
  file(WRITE ${OUT_DIR}/${name}.svg "${svg}")
endforeach()
file(COPY ${LOGO} DESTINATION ${OUT_DIR})
if(missing)
  message(STATUS "Icons not found in '${THEME_DIR}': ${missing}")
endif()
