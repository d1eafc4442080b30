# A layer is one folder of src/: a static library that links only the layers beneath it.

# Makes a target whose only job is to hold a precompiled header for others to share.
function(kivra_add_precompiled_header name header)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${ARGN})
    # Named in angle brackets, the header is found through the include path. CMake then writes the name as it
    # stands into the generated header, where a full path would make every checkout's precompiled header, and
    # every object compiled with it, new to ccache.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_precompile_headers(${name} PRIVATE <${header}>)
endfunction()

# Qt defines these for whoever links a module. They would make each layer's flags differ
# from the precompiled header's.
foreach(module Core Gui Widgets Svg Network WebSockets WebChannel WebEngineCore WebEngineWidgets Qml QmlIntegration
        QmlModels Quick QuickWidgets OpenGL PrintSupport Multimedia Positioning Pdf DBus Test)
    if(TARGET Qt6::${module})
        get_target_property(definitions Qt6::${module} INTERFACE_COMPILE_DEFINITIONS)
        if(definitions)
            list(FILTER definitions EXCLUDE REGEX "^QT_[A-Z]+_LIB$|^QT_TESTCASE_")
            set_target_properties(Qt6::${module} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
        endif()
    endif()
endforeach()

kivra_add_precompiled_header(kivra_pch_core pch_core.h Qt6::Core)
kivra_add_precompiled_header(kivra_pch_widgets pch_widgets.h Qt6::Widgets)

# Adds every source below the current folder to a target.
#
# The moc step of a target reruns only when a file that it read last time changes, and a new header is not one of
# them. The list of sources is therefore written to a file that this folder's CMake code includes: CMake counts it
# among the files that the moc step depends on, and rewrites it only when a file comes or goes. So a new class with
# Q_OBJECT is moc'ed at the first build, and adding a file stays one step.
function(kivra_add_folder_sources target)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    target_sources(${target} PRIVATE ${sources})
    list(JOIN sources "\n# " listed)
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.cmake)
    file(CONFIGURE OUTPUT ${listing} CONTENT "# The sources of ${target}, for its moc step to depend on.\n# ${listed}\n")
    include(${listing})
endfunction()

# kivra_add_layer(<name> [WIDGETS] LINKS <library>...) makes the target kivra_<name> from the current folder.
function(kivra_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg WIDGETS "" LINKS)
    set(target kivra_${name})
    add_library(${target} STATIC)
    kivra_add_folder_sources(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
    if(arg_WIDGETS)
        target_precompile_headers(${target} REUSE_FROM kivra_pch_widgets)
    else()
        target_precompile_headers(${target} REUSE_FROM kivra_pch_core)
    endif()
    set_property(GLOBAL APPEND PROPERTY KIVRA_LAYERS ${target})
endfunction()
