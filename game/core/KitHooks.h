#pragma once

// Binds what the advertising kit asks of the game (TallowindSDK::GameHooks) to the game's
// managers, and has the mediation front made when the first scene has loaded. Called once by the
// program's boot after the kit's services have started.
class KitHooks {
public:
    static void Bind();
};
