# The web build's part of the configuration (included by the top CMakeLists.txt when emcc
# builds): the libraries are the static ones scripts/build-web made, the game code keeps its
# exceptions, and the executable becomes a page (slowshot.html, .js, .wasm, .data).

# The game's code throws and catches (JSON parsing among others): emcc turns catching off by
# default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Standard headers emcc's libc++ lacks (cmake/web-include/).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

# SDL2_image's package file asks for libpng whenever PNG is on, even when its bundled stb_image
# and miniz do the work (scripts/build-web builds it so): its targets are read directly.
if(NOT TARGET SDL2_image::SDL2_image-static AND EXISTS "${SDL2_image_DIR}/SDL2_image-static-targets.cmake")
  include("${SDL2_image_DIR}/SDL2_image-static-targets.cmake")
endif()
# SDL's static builds name their targets "-static"; the layers link the plain names.
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The fonts the page carries in place of fontconfig's: Debian's DejaVu Sans (FontLookupBrowser.cpp).
set(SLOWSHOT_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are")

# slowshot_web_page(TARGET): TARGET as slowshot.html with its resources packed beside it.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
function(slowshot_web_page target)
  set(shell ${PROJECT_SOURCE_DIR}/web/shell.html)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS ${shell}
                                             RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    --shell-file ${shell} -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    # The profile folder lives on IDBFS (web/shell.html mounts and flushes it).
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
    # SDL's audio code calls these from its inline script; emcc keeps only what is named (a
    # file, since the build tool would read their '$' as its own).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    "--preload-file=${SLOWSHOT_RESOURCE_DIR}@/resources"
    "--preload-file=${SLOWSHOT_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "--preload-file=${SLOWSHOT_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
endfunction()

# The header-only packages (glm, nlohmann_json, CLI11) are the host's, whose targets name the
# host's whole include folder: that would put the host's C library in front of emcc's. They get a
# folder of their own headers only.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(pair "glm::glm|glm" "nlohmann_json::nlohmann_json|nlohmann" "CLI11::CLI11|CLI")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 target)
  list(GET pair 1 folder)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${dirs})
    if(EXISTS ${dir}/${folder} AND NOT EXISTS ${host_headers}/${folder})
      file(CREATE_LINK ${dir}/${folder} ${host_headers}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})
endforeach()
