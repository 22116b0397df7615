#pragma once

// The effects factory (ObjectsManager) and the "Outline" shader effect its outline and silhouette
// materials use: the sprite's shape filled with "_OutlineColor", drawn around the sprite at
// "_Width" world units (0: once, in place, as a shadow).
void RegisterEffectsTypes();
