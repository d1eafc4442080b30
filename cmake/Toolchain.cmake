# How everything in this project is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Designated initialisers leave members at their defaults on purpose. -fPIC is for executables too, so that they can
# share a precompiled header with the libraries.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
set(CMAKE_CXX_COMPILE_OPTIONS_PIE -fPIC)
if(PROJECT_IS_TOP_LEVEL)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # The optimiser of GCC 12 raises these inside std::optional and std::string, for correct code.
    add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
endif()

# A failure's message, a debugger and a sanitizer's trace name a source by its place in the checkout, not by the path
# of whoever compiled it first: ccache hands one checkout's objects to the next. The map covers the file names of
# macros and of the debugging information alike, and the folder that each object was compiled in.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# The undefined-behaviour checks write the names of types, a lambda's with its checkout's full path, into the objects,
# where no map reaches: such an object serves only the checkout that compiled it.
set(kivra_objects_name_their_checkout OFF)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
    set(kivra_objects_name_their_checkout ON)
endif()

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # These settings let ccache serve precompiled headers, and several checkouts at once where nothing in an object
    # names its checkout.
    set(kivra_ccache_settings CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
    if(NOT kivra_objects_name_their_checkout)
        list(APPEND kivra_ccache_settings CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1)
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${kivra_ccache_settings} CCACHE_DEPEND=1 ${CCACHE})
    # For a generated source whose comments hold the checkout's path: ccache then compares it as the compiler reads
    # it, without its comments.
    set(KIVRA_CCACHE_PREPROCESSED ${CMAKE_COMMAND} -E env ${kivra_ccache_settings} ${CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Clang's precompiled header records the full paths of its checkout, and CMake hands it over behind
        # -Xclang, where ccache leaves paths as they are: no other checkout could reuse anything compiled with it.
        # Without it, every checkout shares every object.
        set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
    endif()
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
