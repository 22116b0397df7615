/*
 * Reads a blush pan's index and position from its transform, so reordering the siblings renumbers
 * the pans.
 */
#include "game/dressup/MkCheeks.h"

#include "engine/core/Transform.h"

int MkCheeks::Index() const { return transform()->GetSiblingIndex(); }

eng::Vector3 MkCheeks::GetOriginPos() const { return transform()->position(); }
