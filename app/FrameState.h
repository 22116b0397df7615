#pragma once

#include <string>

// What the game is showing this frame, in a word or two ("loading", "dressing", "page turn"),
// for the frame profile's state column.
class FrameState {
public:
    static std::string Current();
};
