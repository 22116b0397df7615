#pragma once

// The sound manager's component type, for content that names it.
void RegisterSoundTypes();
