#pragma once

#include "engine/core/Math.h"

// The size a page's picture (the render texture a turning leaf shows) is made at: the pixels
// the main camera covers with the page where it is shown, in the picture's authored aspect and
// never above its authored size. Rendering it larger only costs memory, and rasterizes
// everything on the page larger than the screen ever shows it.
struct PagePicture {
    int width = 0;
    int height = 0;

    // `worldHeight`: the page's height in world units where it is shown; `at`: its centre there.
    // The authored size when there is no main camera.
    static PagePicture SizeFor(float worldHeight, const eng::Vector3& at, int authoredWidth, int authoredHeight);
};
