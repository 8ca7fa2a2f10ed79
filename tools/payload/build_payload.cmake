# cmake -DOUTPUT=archive.zip -DPRODUCT_FILES="a.exe|b.dll|..." -P build_payload.cmake, run in a
# folder named "payload-stage" (emptied first): builds the product's archive in its release shape:
# 12 deflated top-level entries (the program files and seven run-time files), 18,771,968 bytes
# extracted, about 10.6 MB deflated. The run-time files are generated from fixed seeds (the same
# bytes on every build): chunks of 64 KB, each about three quarters random letters and digits (a
# fresh seed per chunk, so deflate finds no repeats) and the rest a repeated record, which deflates
# to the archive's ratio of about 0.57.
cmake_minimum_required(VERSION 3.25)
if(NOT OUTPUT OR NOT PRODUCT_FILES)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=... -DPRODUCT_FILES=a|b|... -P build_payload.cmake")
endif()

set(extracted_total 18771968)
set(runtime_files qorvres.pak qorvui.dat plix-rules.dat wke-icudt.dat wke-res.pak qorvlang.dat qorvdata.db)
set(runtime_shares 30 22 15 12 9 7 5)   # percent of what the program files leave
set(chunk 65536)
set(random_part 49400)
math(EXPR filler_part "${chunk} - ${random_part}")
string(REPEAT "<entry id=\"qorv\" kind=\"plix\" state=\"idle\"/>\r\n" 1500 filler)
string(SUBSTRING "${filler}" 0 ${filler_part} filler)

# The stage is emptied first: make sure this is one (in script mode the current binary dir is the
# working folder).
get_filename_component(stage_name "${CMAKE_CURRENT_BINARY_DIR}" NAME)
if(NOT stage_name STREQUAL "payload-stage")
  message(FATAL_ERROR "build_payload.cmake runs in a folder named payload-stage, not in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
file(GLOB old_files "*")
if(old_files)
  file(REMOVE_RECURSE ${old_files})
endif()

string(REPLACE "|" ";" PRODUCT_FILES "${PRODUCT_FILES}")
set(entries)
set(left ${extracted_total})
foreach(path ${PRODUCT_FILES})
  get_filename_component(name ${path} NAME)
  file(COPY_FILE ${path} ${name})
  file(SIZE ${name} size)
  math(EXPR left "${left} - ${size}")
  list(APPEND entries ${name})
endforeach()

# Writes `size` bytes of run-time data to `name`, seeded by `seed`.
function(write_runtime_file name size seed)
  file(WRITE ${name} "")
  set(written 0)
  set(index 0)
  while(written LESS size)
    math(EXPR random_seed "${seed} * 100000 + ${index}")
    math(EXPR want "${size} - ${written}")
    if(want GREATER_EQUAL chunk)
      string(RANDOM LENGTH ${random_part} RANDOM_SEED ${random_seed} block)
      file(APPEND ${name} "${block}${filler}")
      math(EXPR written "${written} + ${chunk}")
    else()
      string(RANDOM LENGTH ${want} RANDOM_SEED ${random_seed} block)
      file(APPEND ${name} "${block}")
      set(written ${size})
    endif()
    math(EXPR index "${index} + 1")
  endwhile()
endfunction()

set(runtime_total ${left})
list(LENGTH runtime_files count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET runtime_files ${i} name)
  list(GET runtime_shares ${i} share)
  if(i EQUAL last)
    set(size ${left})
  else()
    math(EXPR size "${runtime_total} * ${share} / 100")
  endif()
  math(EXPR left "${left} - ${size}")
  math(EXPR seed "${i} + 1")
  write_runtime_file(${name} ${size} ${seed})
  list(APPEND entries ${name})
endforeach()

file(ARCHIVE_CREATE OUTPUT ${OUTPUT} PATHS ${entries} FORMAT zip MTIME "2024-01-01 00:00:00 UTC")
