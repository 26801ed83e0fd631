# The libraries of the browser build, from the folder tools/web prepares (LOADSPOT_WEB_DEPS):
#   include/   nlohmann, stb, glm and tiny_gltf.h (links to Debian's headers), SDL2 and bullet (their sources)
#   lib/       libSDL2.a, libBulletDynamics.a, libBulletCollision.a, libLinearMath.a, libstb.a
# Each under the target name the desktop build finds it by, so no CMakeLists.txt below differs.
set(LOADSPOT_WEB_DEPS "" CACHE PATH "The folder tools/web prepared with the browser build's libraries")
if(NOT LOADSPOT_WEB_DEPS OR NOT EXISTS "${LOADSPOT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs its libraries: build it with tools/web "
                      "(LOADSPOT_WEB_DEPS=\"${LOADSPOT_WEB_DEPS}\" has no lib/libSDL2.a)")
endif()
set(web_include "${LOADSPOT_WEB_DEPS}/include")
# What emscripten's C++ library lacks of C++20 (see compat/).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)

function(loadspot_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
loadspot_web_headers(nlohmann_json::nlohmann_json "${web_include}")
loadspot_web_headers(glm::glm "${web_include}")
loadspot_web_headers(loadspot_tinygltf "${web_include}")
loadspot_web_headers(loadspot_gl "${web_include}")

foreach(lib SDL2 BulletDynamics BulletCollision LinearMath stb)
  add_library(web_${lib} STATIC IMPORTED GLOBAL)
  set_target_properties(web_${lib} PROPERTIES IMPORTED_LOCATION "${LOADSPOT_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}"
                                            INTERFACE_LINK_LIBRARIES web_SDL2)
add_library(loadspot_stb INTERFACE IMPORTED GLOBAL)
set_target_properties(loadspot_stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/stb"
                                              INTERFACE_LINK_LIBRARIES web_stb)
add_library(loadspot_bullet INTERFACE IMPORTED GLOBAL)
set_target_properties(loadspot_bullet PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/bullet"
  INTERFACE_LINK_LIBRARIES "web_BulletDynamics;web_BulletCollision;web_LinearMath")
