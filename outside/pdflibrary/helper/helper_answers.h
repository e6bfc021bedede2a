// What the EPS helper answers the library on its standard output, besides "pages <n>".
#pragma once

// In place of the page count: the file's page tree points back to itself.
constexpr const char* kPageTreeLoopAnswer = "error page-tree-loop";
