# SPDX-License-Identifier: GPL-3.0-or-later
# The editor starts without the camera libraries: none of them is among the
# libraries the executable needs, while the camera plugin needs them.
# Called with EDITOR and PLUGIN set to the two files.
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${EDITOR}
  RESOLVED_DEPENDENCIES_VAR editor_libraries
  UNRESOLVED_DEPENDENCIES_VAR editor_unresolved)
file(GET_RUNTIME_DEPENDENCIES
  LIBRARIES ${PLUGIN}
  RESOLVED_DEPENDENCIES_VAR plugin_libraries
  UNRESOLVED_DEPENDENCIES_VAR plugin_unresolved)
set(camera_pattern "libopencv_|libzbar")
list(FILTER editor_libraries INCLUDE REGEX ${camera_pattern})
list(FILTER plugin_libraries INCLUDE REGEX "libopencv_videoio")
if(editor_libraries)
  message(FATAL_ERROR "The editor needs camera libraries at start: ${editor_libraries}")
endif()
if(NOT plugin_libraries)
  message(FATAL_ERROR "The camera plugin does not need OpenCV's video I/O; the check sees nothing")
endif()
