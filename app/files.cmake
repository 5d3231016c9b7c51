# Runtime paths, the preferences file and the journal media folder: what the
# application keeps on disk outside the database.
add_library(varn_app_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/journal_media_repository.cpp
  ${CMAKE_CURRENT_LIST_DIR}/journal_media_repository.h
  ${CMAKE_CURRENT_LIST_DIR}/preferences_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_store.h
  ${CMAKE_CURRENT_LIST_DIR}/runtime_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime_paths.h
)
# The storage error types and the worker-thread helper are header-only; callers
# catch those errors, so their folder is public too.
target_include_directories(varn_app_files PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}
  ${PROJECT_SOURCE_DIR}/app/data/database
)
target_link_libraries(varn_app_files
  PUBLIC varn_model Qt6::Core QCoro6::Core
  PRIVATE Qt6::Concurrent
)
