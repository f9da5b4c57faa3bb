if(TARGET linkra AND TARGET link_mapping)
  suite_add_bench(bench_link_transfer SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_transfer.cpp
                  LIBS linkra link_mapping settings_store platform test_support)
  add_dependencies(bench_link_transfer rxsim)
endif()
