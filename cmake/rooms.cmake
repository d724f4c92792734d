# Each library sees the headers of its own room and, through what it links, those of the rooms
# it stands on, and no others: a room's headers are reached through a tree of its own in the
# build folder that links only that room's files, so an include of a room the library does not
# stand on is refused by the compiler ("file not found"). Includes still read "core/state.h",
# "screens/widgets/menu_cursor.h", ...; tests and benchmarks see every room.
#
#   vorelin_room(NAME PATH...)          the tree NAME, holding the folders or files PATH...
#   vorelin_room_headers(TARGET NAME)   TARGET and what links it see the tree NAME
set(VORELIN_ROOMS_DIR ${PROJECT_BINARY_DIR}/rooms)

function(vorelin_room name)
  set(tree ${VORELIN_ROOMS_DIR}/${name})
  foreach(path ${ARGN})
    get_filename_component(parent ${tree}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${tree}/${path} SYMBOLIC)
  endforeach()
endfunction()

function(vorelin_room_headers target name)
  target_include_directories(${target} PUBLIC ${VORELIN_ROOMS_DIR}/${name})
endfunction()

# Tests, benchmarks and fuzz targets read every room and the test support.
function(vorelin_sees_every_room target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
