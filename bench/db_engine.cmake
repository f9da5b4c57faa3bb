suite_add_bench(bench_db_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_engine.cpp LIBS db_engine)
# The engine's test setup steps (no test framework in them).
target_include_directories(bench_db_engine PRIVATE ${CMAKE_SOURCE_DIR}/db_engine/tests)
