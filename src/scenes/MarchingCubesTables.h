#pragma once

#include <cstdint>

// Corner c of a cell is the sample at (i, j, k) plus:
//   0 (0,0,0)  1 (1,0,0)  2 (1,0,1)  3 (0,0,1)  4 (0,1,0)  5 (1,1,0)  6 (1,1,1)  7 (0,1,1)
// A cell's case has bit c set when corner c lies outside the surface.

constexpr int kCellCases = 256;
constexpr int kCellEdges = 12;
constexpr int kTriTableRow = 16; // up to five triangles, then -1

// The two corners that edge e joins, in interpolation order.
constexpr int kEdgeCorners[kCellEdges][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Per case, bit e set when edge e crosses the surface.
extern const uint16_t kEdgeTable[kCellCases];
// Per case, the crossed edges to join into triangles, three at a time, ended by -1.
extern const int8_t kTriTable[kCellCases][kTriTableRow];
