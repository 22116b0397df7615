#pragma once

// A saved furniture choice: piece `Id` of room `IdRoom` shows variant `IdSprite`.
struct SaveItemDataDollHouse {
    int Id = 0;
    int IdSprite = 0;
    int IdRoom = 0;

    SaveItemDataDollHouse() = default;
    SaveItemDataDollHouse(int id, int idSprite, int idRoom) : Id(id), IdSprite(idSprite), IdRoom(idRoom) {}
    bool operator==(const SaveItemDataDollHouse&) const = default;
};
