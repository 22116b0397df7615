#pragma once

// Registers the core components that content names.
void RegisterCoreTypes();
