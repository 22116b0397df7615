#pragma once

// Story-mode components, records and shader effects.
void RegisterStoryTypes();
