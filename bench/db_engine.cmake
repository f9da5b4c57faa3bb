suite_add_bench(bench_db_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_engine.cpp LIBS db_engine)
