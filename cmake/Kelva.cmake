# Helper functions every folder uses, so a folder's CMakeLists.txt is a short list of sources.

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Records and tables leave trailing members to their defaults on purpose, and editors
    # overload the base's Add and Edit with the record's own arguments.
    add_compile_options(-Wno-missing-field-initializers -Wno-overloaded-virtual)
endif()

# GCC makes inline variables of exported classes (interface IDs) "unique" symbols, which keep a
# module from ever being unloaded; modules must unload so their registrars unregister. (Clang
# makes none.)
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-gnu-unique KV_HAVE_NO_GNU_UNIQUE)
if(KV_HAVE_NO_GNU_UNIQUE)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endif()

# Precompiled headers: two shared ones, made once each (libraries, modules, programs and
# benchmarks; tests), and reused by every target of that kind. With unity batches they pay: a
# cold CI tree took 2,789 CPU-seconds without them and 1,926 with them.
option(KV_PCH "Precompile the common outside headers" ON)
set(_kv_pch_dir "${CMAKE_CURRENT_LIST_DIR}/pch")

# ccache only without precompiled headers: it has been seen to hit wrongly on them (a stale
# precompiled header, a change of macros only), and a stale object is worse than a slower
# build. A fresh clone in another folder must still hit the cache, so paths are made relative
# to the source tree.
find_program(KV_CCACHE ccache)
if(KV_CCACHE AND NOT KV_PCH)
    set(_kv_launcher "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1"
        ";CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime;${KV_CCACHE}")
    string(REPLACE ";;" ";" _kv_launcher "${_kv_launcher}")
    set(CMAKE_C_COMPILER_LAUNCHER "${_kv_launcher}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${_kv_launcher}")
endif()

function(kv_setup_pch)
    if(NOT KV_PCH)
        return()
    endif()
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
    # A precompiled header is only used where every macro defined when it was made is defined
    # alike, and where the header saw a macro, only if it is defined alike: so the owners see
    # the outside include folders and define only what every user of theirs defines.
    set(qt_includes "$<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>"
        "${CMAKE_SOURCE_DIR}/Source/Platform")
    # Qt defines this for every user outside debug builds.
    set(qt_defines "$<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>")
    add_library(kv_pch_lib OBJECT "${_kv_pch_dir}/PchOwner.cpp")
    # The owners only make the headers: their own unit needs neither moc nor the header, and
    # loading the header alone costs seconds.
    set_source_files_properties("${_kv_pch_dir}/PchOwner.cpp" PROPERTIES
        SKIP_PRECOMPILE_HEADERS ON)
    set_target_properties(kv_pch_lib PROPERTIES AUTOMOC OFF)
    target_include_directories(kv_pch_lib SYSTEM PRIVATE "${qt_includes}")
    target_compile_definitions(kv_pch_lib PRIVATE ${qt_defines})
    target_precompile_headers(kv_pch_lib PRIVATE "${_kv_pch_dir}/KelvaPch.h")
    if(TARGET GTest::gmock)
        add_library(kv_pch_test OBJECT "${_kv_pch_dir}/PchOwner.cpp")
        set_target_properties(kv_pch_test PROPERTIES AUTOMOC OFF)
        target_include_directories(kv_pch_test SYSTEM PRIVATE "${qt_includes}"
            "$<TARGET_PROPERTY:GTest::gmock,INTERFACE_INCLUDE_DIRECTORIES>")
        target_compile_options(kv_pch_test PRIVATE
            "$<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>")
        target_compile_definitions(kv_pch_test PRIVATE ${qt_defines})
        target_precompile_headers(kv_pch_test PRIVATE "${_kv_pch_dir}/KelvaTestPch.h")
    endif()
endfunction()

# kind: lib or test
function(_kv_use_pch target kind)
    if(TARGET kv_pch_${kind})
        target_precompile_headers(${target} REUSE_FROM kv_pch_${kind})
        # Moc's unit is not otherwise ordered after the header it reuses.
        add_dependencies(${target} kv_pch_${kind})
        # Moc's unit is empty in most targets (their moc output is included by the units), and
        # loading the header costs seconds even then.
        set_source_files_properties(
            "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# Unity batches: a target's units compiled a few at a time, so the headers they share are parsed
# once per batch instead of once per unit (headers are most of a unit's compile time here). A
# unit whose file-local names clash with another's says so with SKIP_UNITY_BUILD_INCLUSION
# beside its target.
option(KV_UNITY "Compile each target's units in batches" ON)
# Sixteen, not eight: two batches of the library's units took 34 s compiled apart and 28 s as one.
set(KV_UNITY_BATCH 16 CACHE STRING "Units in one unity batch")
if(KV_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH})
    # In a batch every unit is an included file, so GCC blames a class of one unit that uses a
    # file-local type of its own as if a header did.
    add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KV_HAVE_LLD)
if(KV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# vptr checks give false alarms across libraries built with hidden visibility.
if(KV_SANITIZE)
    set(_kv_san -fsanitize=address,undefined)
elseif(KV_SANITIZE_UNDEFINED)
    set(_kv_san -fsanitize=undefined)
endif()
if(_kv_san)
    list(APPEND _kv_san -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${_kv_san})
    add_link_options(${_kv_san})
endif()

function(_kv_parse prefix options single multi)
    cmake_parse_arguments(PARSE_ARGV 4 _arg "${options}" "${single}" "${multi}")
    if(_arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "unknown arguments: ${_arg_UNPARSED_ARGUMENTS}")
    endif()
    foreach(name IN LISTS options single multi)
        set(${prefix}_${name} "${_arg_${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sources, links, include folders and definitions, from the caller's parsed _a_ arguments.
function(_kv_apply target)
    target_sources(${target} PRIVATE ${_a_SOURCES})
    target_link_libraries(${target} PRIVATE ${_a_DEPENDS} PUBLIC ${_a_PUBLIC_DEPENDS})
    target_include_directories(${target} PRIVATE ${_a_INCLUDES} PUBLIC ${_a_PUBLIC_INCLUDES})
    target_compile_definitions(${target} PRIVATE ${_a_DEFINES})
endfunction()

set(_kv_common_args SOURCES DEPENDS PUBLIC_DEPENDS INCLUDES PUBLIC_INCLUDES DEFINES)

# Every library, module and program carries a version record in its ELF section kv_version, so
# that ZOLTVersionLib::GetFileVersion always finds its version: the top-level project's, in
# four parts (5.0.0 gives 5.0.0.0).
function(_kv_version_record target)
    set(v "")
    foreach(part MAJOR MINOR PATCH TWEAK)
        set(n "${CMAKE_PROJECT_VERSION_${part}}")
        if(n STREQUAL "")
            set(n 0)
        elseif(n GREATER 999)
            message(FATAL_ERROR "version parts go from 0 to 999: ${CMAKE_PROJECT_VERSION}")
        endif()
        list(APPEND v ${n})
    endforeach()
    list(JOIN v "." v)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp")
    file(GENERATE OUTPUT "${file}" CONTENT "// Generated: the version record of ${target}.
__attribute__((section(\"kv_version\"), used)) static const char kvVersionRecord[] =
    \"KVVERSION1\\0FileVersion=${v}\\0ProductVersion=${v}\\0ProductName=${CMAKE_PROJECT_NAME}\\0\"
    \"InternalName=${target}\\0OriginalFilename=$<TARGET_FILE_NAME:${target}>\\0\";
")
    set_source_files_properties("${file}" PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE "${file}")
endfunction()

# kv_add_library(Name [SHARED|OBJECT|STATIC] SOURCES ... [DEPENDS ...] [PUBLIC_DEPENDS ...])
# A shared library builds with NAME_LIBRARY defined, which its export header turns into
# the export attribute.
function(kv_add_library name)
    _kv_parse(_a "SHARED;OBJECT;STATIC" "" "${_kv_common_args}" ${ARGN})
    set(kind SHARED)
    if(_a_OBJECT)
        set(kind OBJECT)
    elseif(_a_STATIC)
        set(kind STATIC)
    endif()
    add_library(${name} ${kind})
    string(TOUPPER "${name}" upper)
    target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
    _kv_apply(${name})
    _kv_use_pch(${name} lib)
    if(kind STREQUAL "SHARED")
        _kv_version_record(${name})
    endif()
endfunction()

# kv_add_plugin(Name SOURCES ...): a module file Name.kvp in the program folder.
function(kv_add_plugin name)
    _kv_parse(_a "" "" "${_kv_common_args}" ${ARGN})
    add_library(${name} MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".kvp")
    _kv_apply(${name})
    _kv_use_pch(${name} lib)
    _kv_version_record(${name})
endfunction()

# kv_add_program(Name SOURCES ...): exports its symbols, as plug-ins ask the program itself.
function(kv_add_program name)
    _kv_parse(_a "" "" "${_kv_common_args}" ${ARGN})
    add_executable(${name})
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    _kv_apply(${name})
    _kv_use_pch(${name} lib)
    _kv_version_record(${name})
endfunction()

include(KelvaTests)

# kv_rooms(<target> PUBLIC|PRIVATE <room>...): a big folder keeps its units in subfolders by
# subsystem ("rooms"); each is put on the target's include path, so an include names the unit
# alone and no include changes when a unit moves to another room.
function(kv_rooms target scope)
    foreach(room IN LISTS ARGN)
        target_include_directories(${target} ${scope} "${CMAKE_CURRENT_SOURCE_DIR}/${room}")
    endforeach()
endfunction()

# -- contracts
# kv_add_contract(<target> <Library>.kvidl ...): generates <Library>_Intf.h/.cpp into the
# current binary folder, as moc does, and compiles them into the target, which also gets that
# folder as a public include path. They are made again when a definition, one it imports, or
# the generator changes. Tools/KVContractGen/README.md describes the definitions.
function(kv_add_contract target)
    if(NOT ARGN)
        message(FATAL_ERROR "kv_add_contract(${target}): no definition file given")
    endif()
    foreach(def IN LISTS ARGN)
        get_filename_component(src "${def}" ABSOLUTE)
        get_filename_component(lib "${def}" NAME_WLE)
        set(out "${CMAKE_CURRENT_BINARY_DIR}/${lib}_Intf")
        add_custom_command(OUTPUT "${out}.h" "${out}.cpp"
            COMMAND KVContractGen "${src}" --header "${out}.h" --source "${out}.cpp"
                --depfile "${out}.d"
            DEPENDS KVContractGen "${src}"
            DEPFILE "${out}.d"
            COMMENT "Generating ${lib}_Intf from ${def}"
            VERBATIM)
        set_source_files_properties("${out}.h" "${out}.cpp" PROPERTIES SKIP_AUTOGEN ON)
        target_sources(${target} PRIVATE "${out}.h" "${out}.cpp")
    endforeach()
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
