#pragma once

// The localization components, records and the text-file loader the content names.
void RegisterLocalizationTypes();
