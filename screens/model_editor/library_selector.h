#pragma once

// The window that lists a library (the *.mod or *.mac files of the working directory) and lets
// the person pick one with the arrow keys.

#include <string>
#include <vector>

#include "core/library_files.h"
#include "screens/screen_context.h"

namespace vorelin {

// Shows the library; on Enter the chosen name goes to SelectedFile and the result is true.
// Esc, or any key in an empty library, chooses nothing.
bool LibrarySelector(ScreenContext& ctx, LibraryKind kind);

// Four names a row, ten rows in view. With more names the view scrolls a row at a time so that
// the highlighted name stays in view; the arrow keys wrap round the whole list.
inline constexpr int kLibraryColumns = 4;
inline constexpr int kLibraryVisibleRows = 10;

// A name (code page 866) as its column shows it: up to 12 characters, a longer one cut to 11
// and marked with "→".
std::string ShownName(const std::string& name);

// The highlighted name after an arrow key, for a list of `count` names.
enum class ListMove { Up, Down, Left, Right };
int MoveInList(int current, ListMove move, int count);

// The first row in view after the highlight moved to `current`.
int FirstRowInView(int firstRow, int current);

}  // namespace vorelin
