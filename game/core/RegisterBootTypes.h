#pragma once

// The boot, loading, camera and scene-flow components that the scenes name: the boot object,
// the loading screen, the camera controller, the home-screen manager, the story controller, the
// doll house and the app-open advertisement handler.
void RegisterBootTypes();
