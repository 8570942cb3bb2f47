# SPDX-License-Identifier: GPL-3.0-or-later
# Each fuzz target built as a plain program that replays its stored corpus
# (corpus/<target>/), so every input the fuzzer found stays in the regular suite.
foreach(target layout picture data_table)
  add_executable(fuzz_${target}_replay ${CMAKE_CURRENT_LIST_DIR}/fuzz_${target}.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_${target}_replay PRIVATE lumeva_model lumeva_render)
  add_test(NAME fuzz_${target}_corpus_replay COMMAND fuzz_${target}_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
  set_tests_properties(fuzz_${target}_corpus_replay PROPERTIES LABELS "render" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
