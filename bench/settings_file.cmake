suite_add_bench(bench_settings_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp LIBS settings_store)
