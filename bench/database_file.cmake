suite_add_bench(bench_database_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/database_file.cpp LIBS db_engine)
