# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest in every test folder before the folder's tests are added: each
# test (the discovered GoogleTest cases as well as plain add_test ones) runs
# with German texts, whatever the machine's language. The locale name stays
# C.UTF-8, which every system has, so the shell tools called by the tests do not
# complain about a missing locale; LANGUAGE makes the language German.
# A test that sets ENVIRONMENT_MODIFICATION itself replaces this setting.
if(NOT COMMAND _lumeva_tests_in_german)
  function(_lumeva_tests_in_german)
  endfunction()
  function(add_test name)
    _add_test(${name} ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
                         "LC_ALL=set:C.UTF-8;LC_MESSAGES=unset:;LANG=unset:;LANGUAGE=set:de")
  endfunction()
endif()
