// Free-space display of unit common.
#pragma once

#include <cstdint>
#include <string>

class QLabel;

// Shows caption + " " + the free megabytes of the path's file system + " MB" in the label and
// repaints it; answers the megabytes.
std::int64_t ShowFreeSpace(QLabel* label, const std::string& caption, const std::string& path);
