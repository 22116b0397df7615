#pragma once

// The dress-up core: items, sets, the doll and the book parts they drive.
void RegisterDressupTypes();
