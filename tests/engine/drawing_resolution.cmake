# The browser page's pixel-ratio steps are plain C++: tested here on the desktop build as well.
target_sources(engine_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/drawing_resolution.cpp)
