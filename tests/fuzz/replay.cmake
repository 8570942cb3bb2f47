# The fuzz target built as a plain program that replays the stored corpus.
add_executable(fuzz_layout_replay ${CMAKE_CURRENT_LIST_DIR}/fuzz_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
target_link_libraries(fuzz_layout_replay PRIVATE lumeva_model lumeva_render)
add_test(NAME fuzz_corpus_replay COMMAND fuzz_layout_replay ${CMAKE_CURRENT_LIST_DIR}/corpus)
set_tests_properties(fuzz_corpus_replay PROPERTIES LABELS "render" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
