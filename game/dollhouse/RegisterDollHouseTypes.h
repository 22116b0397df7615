#pragma once

// The doll house: rooms, pieces, the panel and its entries, the category and variant records.
void RegisterDollHouseTypes();
