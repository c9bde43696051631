// Cell: a place on the board, column 0..7 from the left and row 0..12 from
// the bottom (the map position of a block). Cell::none() is no place: it
// lies off every board, so it is never taken for a real cell.
#pragma once

struct Cell {
    int column = 0;
    int row = 0;

    static constexpr Cell none() { return {-1, -1}; }
    constexpr bool isNone() const { return *this == none(); }
    constexpr bool operator==(const Cell&) const = default;
};
