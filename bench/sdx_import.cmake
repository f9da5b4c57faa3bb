suite_add_bench(bench_sdx_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdx_import.cpp LIBS db_engine test_support)
target_compile_definitions(bench_sdx_import PRIVATE SUITE_SHARED_DATA_DIR="${SUITE_SHARED_DATA_DIR}")
