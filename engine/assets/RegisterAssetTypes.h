#pragma once

namespace eng {

// The asset module's types: the plain Transform kind and the .json loader for prefabs and data
// records. Call once at start-up (again is harmless), with every other RegisterXxxTypes().
void RegisterAssetTypes();

}  // namespace eng
