// Media kinds of file names: which window shows a picture, a sound or a video named by a
// link's target or a dictionary item.
#pragma once

#include <cstdint>
#include <string>

using TNoteType = std::uint8_t;

// 0 no media file, 1 picture, 2 sound, 3 video, by the extension alone: the name gets a "."
// in front when it has none and is compared whole, without case.
std::uint8_t MultiMediaType(const std::string& name);
// The note type that shows the media file: 12 none, 3 picture, 7 sound player (wave files
// only), 6 media player.
TNoteType GetMultiMediaNoteType(const std::string& name);
