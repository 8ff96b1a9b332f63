# Included by the packages' install code, at install time:
#   release_requirements(binary libraries_out) - the shared libraries that `binary` loads, directly or
#     through another, that are not the platform's own, with the SDL 2 library that the SDL 1.2
#     compatibility layer opens by name; and the glibc and libstdc++ symbol versions that they and the binary
#     ask for, in GLIBC_NEEDED and GLIBCXX_NEEDED.
#   bundle_libraries(folder libraries) - copies them into folder/lib/, found through run paths relative to
#     their own place, and the Debian copyright files of their packages into folder/licenses/, with a list of
#     the packages' versions and source packages (licenses/PACKAGES).
# Needs SDL2_LIBRARY and GRAPHICS_DRIVER (a Mesa driver, whose own libraries are the platform's) set, and
# LIST_LOADED (the command that lists what the loader loads for one binary: ldd), OBJDUMP and DEB_ARCH (as
# Debian names it) for the binary's architecture.
cmake_policy(VERSION 3.16) # an install script has none of the project's

# The platform's own libraries, by name: the C library and its loader; OpenGL and GLX with Mesa's buffer
# manager and kernel interface; the X11 client libraries.
set(PLATFORM_LIBRARIES
    "^ld-linux-[a-z0-9_-]+\\.so"
    "^lib(c|m|dl|pthread|rt|resolv|util)\\.so"
    "^lib(GL|GLX|GLdispatch|OpenGL|EGL|glapi|gbm|drm)\\.so"
    "^libX[A-Za-z0-9-]*\\.so"
    "^libxcb[a-z0-9-]*\\.so")

# What the dynamic loader loads for `files`, as it says (LIST_LOADED): `names` and, in the same order,
# `paths`.
function(loaded_libraries files names paths)
    set(listing "")
    foreach(file IN LISTS files)
        execute_process(COMMAND ${LIST_LOADED} ${file} OUTPUT_VARIABLE loaded COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND listing "${loaded}")
    endforeach()
    if(listing MATCHES "([^\t\n]+) => not found")
        message(FATAL_ERROR "${CMAKE_MATCH_1} is not on this system: ${LIST_LOADED} says\n${listing}")
    endif()
    string(REGEX MATCHALL "[^\t\n]+ => [^ ]+" found "${listing}")
    set(loaded_names "")
    set(loaded_paths "")
    foreach(entry IN LISTS found)
        string(REPLACE " => " ";" entry "${entry}")
        list(GET entry 0 name)
        if(NOT name IN_LIST loaded_names)
            list(APPEND loaded_names ${name})
            list(GET entry 1 path)
            list(APPEND loaded_paths ${path})
        endif()
    endforeach()
    set(${names} ${loaded_names} PARENT_SCOPE)
    set(${paths} ${loaded_paths} PARENT_SCOPE)
endfunction()

# The highest version of `prefix`_N.N... in the dynamic symbol table `symbols`.
function(highest_symbol_version symbols prefix out)
    string(REGEX MATCHALL "[ (]${prefix}_[0-9.]+[0-9]" versions "${symbols}")
    set(highest 0)
    foreach(version IN LISTS versions)
        string(REGEX REPLACE ".*_" "" version "${version}")
        if(version VERSION_GREATER highest)
            set(highest ${version})
        endif()
    endforeach()
    set(${out} ${highest} PARENT_SCOPE)
endfunction()

function(release_requirements binary out)
    loaded_libraries("${binary};${SDL2_LIBRARY}" names paths)
    # Whatever a platform library loads is there wherever that library is; so is whatever the graphics driver
    # loads, and a copy of ours, found first, could be older than the system's driver wants (the C++ library,
    # zlib, ...): all of it is the platform's.
    set(platform ${GRAPHICS_DRIVER})
    foreach(name path IN ZIP_LISTS names paths)
        foreach(pattern IN LISTS PLATFORM_LIBRARIES)
            if(name MATCHES "${pattern}")
                list(APPEND platform ${path})
            endif()
        endforeach()
    endforeach()
    loaded_libraries("${platform}" platform_names platform_paths)
    set(libraries "")
    foreach(name path IN ZIP_LISTS names paths)
        if(NOT name IN_LIST platform_names AND NOT path IN_LIST platform)
            list(APPEND libraries ${path})
        endif()
    endforeach()
    get_filename_component(sdl2 ${SDL2_LIBRARY} NAME)
    if(NOT sdl2 IN_LIST names)
        list(APPEND libraries ${SDL2_LIBRARY})
    endif()
    list(SORT libraries)
    execute_process(COMMAND ${OBJDUMP} -T ${binary} ${libraries} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    highest_symbol_version("${symbols}" GLIBC glibc)
    highest_symbol_version("${symbols}" GLIBCXX glibcxx)
    set(${out} ${libraries} PARENT_SCOPE)
    set(GLIBC_NEEDED ${glibc} PARENT_SCOPE)
    set(GLIBCXX_NEEDED ${glibcxx} PARENT_SCOPE)
endfunction()

# The real file of `library` as the Debian package database names it, in a merged /usr under /lib or /usr/lib.
function(packaged_path library out)
    file(REAL_PATH ${library} real)
    string(REGEX REPLACE "^/usr/" "/" real ${real})
    set(${out} ${real} PARENT_SCOPE)
endfunction()

# Sets owner_PATH to the Debian package that installed each of `libraries`, by their packaged paths. Asked in
# one go, by exact paths, /lib and /usr/lib alike: each question reads the whole package database, and a
# pattern is matched against every file in it. The one that is not found makes dpkg-query fail: not a fault.
function(find_packages libraries)
    set(paths "")
    foreach(library IN LISTS libraries)
        packaged_path(${library} path)
        list(APPEND paths ${path} /usr${path})
    endforeach()
    execute_process(COMMAND dpkg-query -S ${paths} OUTPUT_VARIABLE owners ERROR_QUIET)
    string(REGEX MATCHALL "[^\n]+" lines "${owners}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^:, ]+)[^ ]*: (/usr)?(/.*)$")
            set(owner_${CMAKE_MATCH_3} ${CMAKE_MATCH_1} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

function(bundle_libraries folder libraries)
    file(MAKE_DIRECTORY ${folder}/lib ${folder}/licenses)
    find_packages("${libraries}")
    set(packages "")
    foreach(library IN LISTS libraries)
        get_filename_component(name ${library} NAME)
        file(REAL_PATH ${library} real)
        file(COPY_FILE ${real} ${folder}/lib/${name})
        # Its own dependencies and the libraries it opens by name (SDL 1.2's layer opens SDL 2) are beside it.
        execute_process(COMMAND patchelf --set-rpath $ORIGIN ${folder}/lib/${name} COMMAND_ERROR_IS_FATAL ANY)
        packaged_path(${library} path)
        set(package ${owner_${path}})
        if(NOT package)
            message(FATAL_ERROR "No Debian package has ${library}: its licence is not known")
        endif()
        file(COPY_FILE /usr/share/doc/${package}/copyright ${folder}/licenses/${package}.copyright)
        list(APPEND packages ${package})
    endforeach()
    # Which versions, and from which source packages: where the sources are, as copyleft licences ask. Asked
    # for the binary's architecture: with multiarch, a library's package may be installed for others too.
    list(REMOVE_DUPLICATES packages)
    list(TRANSFORM packages APPEND :${DEB_ARCH})
    execute_process(COMMAND dpkg-query -W "-f=\${Package} \${Version} (source: \${source:Package})\n" ${packages}
        OUTPUT_FILE ${folder}/licenses/PACKAGES COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND patchelf --set-rpath $ORIGIN/lib ${folder}/show COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The info file, saying among the rest what the archive needs from the system.
set(RELEASE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(write_release_info path)
    configure_file(${RELEASE_SOURCE_DIR}/vrolp.nfo.in ${path} @ONLY)
endfunction()
