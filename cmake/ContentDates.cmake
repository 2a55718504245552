# Writes the date of each built-in document beside the baked files, as json_data/KEY_modify_date.json. A cached download
# older than that date gives way to the built-in copy, so a new build's data is not hidden by an older download.
#
# The date is that of the content, the same on every build of the same sources: the time of the last commit that changed
# one of the document's files, or the time of a file changed since. Outside a checkout, the newest file's time.
#
# cmake -DSOURCE=project -DOUTPUT=baked -P ContentDates.cmake

cmake_minimum_required(VERSION 3.25)

# The newest time, in seconds since 1970, of the given files, or of the files below the given folders.
function(newest_file_time result)
    set(newest 0)
    foreach(path IN LISTS ARGN)
        if(IS_DIRECTORY ${SOURCE}/${path})
            file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE}/${path}/*)
        else()
            file(GLOB files LIST_DIRECTORIES false ${SOURCE}/${path})
        endif()
        foreach(file IN LISTS files)
            file(TIMESTAMP ${file} time "%s" UTC)
            if(time GREATER newest)
                set(newest ${time})
            endif()
        endforeach()
    endforeach()
    set(${result} ${newest} PARENT_SCOPE)
endfunction()

function(content_time result)
    set(specs)
    foreach(path IN LISTS ARGN)
        list(APPEND specs ":(glob)${path}")
    endforeach()
    execute_process(COMMAND git -C ${SOURCE} log -1 --format=%ct -- ${specs}
        OUTPUT_VARIABLE committed RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed OR committed STREQUAL "")
        newest_file_time(newest ${ARGN})
        set(${result} ${newest} PARENT_SCOPE)
        return()
    endif()

    execute_process(COMMAND git -C ${SOURCE} status --porcelain --no-renames --untracked-files=all -- ${specs}
        OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" changes "${changes}")
    foreach(change IN LISTS changes)
        string(SUBSTRING "${change}" 3 -1 file)
        if(EXISTS ${SOURCE}/${file})
            file(TIMESTAMP ${SOURCE}/${file} time "%s" UTC)
            if(time GREATER committed)
                set(committed ${time})
            endif()
        endif()
    endforeach()
    set(${result} ${committed} PARENT_SCOPE)
endfunction()

function(write_date key)
    content_time(time ${ARGN})
    set(ENV{SOURCE_DATE_EPOCH} ${time})
    string(TIMESTAMP text "%Y-%m-%dT%H:%M:%SZ" UTC)
    set(file ${OUTPUT}/json_data/${key}_modify_date.json)
    set(record "\"${text}\"\n")
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL record)
        file(WRITE ${file} "${record}")
    endif()
endfunction()

# The town's plan gives the configuration its table of parking places. The translation delta lies over the texts.
write_date(config content/config/*.json content/art/town)
write_date(primary_config content/config/primary)
write_date(languages content/json_data/languages.json content/texts)
write_date(languages_delta content/json_data/languages_delta.json content/texts)
