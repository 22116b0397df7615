#pragma once

// The battle's components, records and shader effects, for content that names them.
void RegisterBattleTypes();
