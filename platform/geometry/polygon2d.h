#pragma once

// The host's 2D polygon library: polygon records kept in memory handles and the boolean
// operations on them.
//
// Record layout (`Polygon2DData`):
// - `status`: bit 0 (`Polygon2DStatus_Region`) marks a closed region, bit 1
//   (`Polygon2DStatus_Open`) an open polyline; the operations refuse records with bit 1 set.
// - `boundBox`: the box of the coordinates (`GetPolygon2DDataBoundBox` computes it).
// - `vertices`: handle of `Coord2D` (x, y), 16 bytes each. Entry 0 is zero; the contours follow
//   one another from entry 1 and each ends with a repeat of its first point. `nVertices` is
//   the index of the last coordinate, so the handle holds `nVertices + 1` entries.
// - `arcs`: handle of `PolyArcRec`, record 0 zero, records 1..`nArcs` in coordinate order;
//   record {k, k + 1, angle} turns the edge from coordinate k to k + 1 into a circular arc of
//   central angle `angle` (positive: counter-clockwise, x to the right, y up).
// - `contourEnds`: handle of u32, entry 0 = 0, entry c = index of the closing coordinate of
//   contour c, c = 1..`nContours`. Contour 1 is the outer contour, every further one a hole.
// Every handle comes from `BMAllocateHandle(n, 2, 0)`; the record owns them and
// `FreePolygon2DData` releases them.
//
// Orientation: `OrientPolygon2DData` and every result of the operations give the outer contour
// counter-clockwise and the holes clockwise (x to the right, y up).
//
// Results: the operations append their pieces to the caller's `GS::VAArray` as new records
// (owned by the caller, released with `FreePolygon2DData`), ordered by decreasing area, ties
// by the lower-left corner of the box (smaller x, then smaller y, first); so record 1 is the
// largest piece. Each contour starts at its lower-left vertex (smallest x, then smallest y);
// the holes of a piece follow in the order of their first vertices. Results carry no arcs and
// no z: every arc is flattened to chords whose sagitta is at most `ArcSagitta` before the
// operation (at most `MaxChordsPerArc` chords an arc). A result piece of zero area is never
// returned. Result vertices that stand for an operand vertex, or for the crossing of two operand
// edges, carry exactly those coordinates. An empty record (no contour) is the empty region.
//
// Every result of a successful operation is a valid polygon (simple closed contours, holes
// inside their outline and apart from each other), each piece on its own as the caller reads
// it back, so it can be the operand of the next call; pieces and holes narrower than half a
// micrometre (twice the area over the perimeter below 5e-7) are not part of any result, and no
// contour of a result has fewer than three vertices that differ with six decimals. Valid
// operands never make an operation fail: where the plain computation fails, the operation is
// computed again exactly, and at last on the micrometre lattice.
// Operands are cleaned before they are judged: neighbouring vertices closer than a micrometre
// (in both coordinates) are merged and the tips of needles narrower than half a micrometre
// removed. What is simple after cleaning is computed (exactly where Boost.Geometry's own
// validity test refuses it); an outline that is nothing but such detail is the empty region.
// Coordinates may be as large as survey coordinates: the operations compute near a local
// origin.
//
// Result codes are 16-bit: `NoError` (0) or one of the errors below. A malformed record (short
// handles, counts beyond the handle sizes, unclosed contours, arcs that do not match their
// coordinates, coordinates that are not finite) or an invalid polygon (contours of no area as
// read, contours that cross or touch themselves after cleaning, holes outside the outer
// contour) is refused with an error and nothing is appended.
//
// The library holds no memory between calls, so it works without `Init`; `Init` and `Free` both
// reset its state (the last tolerance), and `Free` may be called any number of times.

#include "platform/gsroot/memory.h"
#include "platform/gsroot/vaarray.h"

#include <cstdint>

namespace Geometry
{

using GeomErr = std::int16_t;

constexpr GeomErr NoError = 0;
// A record whose counts, handles or tables do not agree (short handles, unclosed contours...).
constexpr GeomErr ErrBadRecord = 1;
// A well-formed record that does not describe a valid polygon (crossing or degenerate contours).
constexpr GeomErr ErrInvalidPolygon = 2;
// An argument outside its range (contour or edge number, distance or tolerance not finite).
constexpr GeomErr ErrBadArgument = 3;
// A memory handle could not be allocated.
constexpr GeomErr ErrOutOfMemory = 4;
// The operation could not be carried out on the given polygons.
constexpr GeomErr ErrOperationFailed = 5;

constexpr std::uint32_t Polygon2DStatus_Region = 0x1;
constexpr std::uint32_t Polygon2DStatus_Open = 0x2;

// Largest distance between an arc and the chords that replace it, in metres.
constexpr double ArcSagitta = 1.0e-4;
// Resized contours get mitred corners; at corners sharper than this ratio of mitre length to
// distance the mitre is cut square.
constexpr double ResizeMiterLimit = 5.0;
// The most chords one arc is flattened into. An arc that would need more within `ArcSagitta`
// (an arc of nearly a full turn between close points lies on a huge circle) gets this many, so
// its sagitta is relative to the radius (below 5e-6 of it for a full turn).
constexpr std::int64_t MaxChordsPerArc = 1024;

struct Coord2D
{
    double x;
    double y;
};
static_assert(sizeof(Coord2D) == 16);

struct PolyArcRec
{
    std::uint32_t begIndex;
    std::uint32_t endIndex;
    double arcAngle;
};
static_assert(sizeof(PolyArcRec) == 16);

struct Box2DData
{
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct Polygon2DData
{
    std::uint32_t status;
    Box2DData boundBox;
    std::int32_t nVertices;
    GSHandle vertices;
    std::int32_t nArcs;
    GSHandle arcs;
    std::int32_t nContours;
    GSHandle contourEnds;
};

// Where the two operands of an intersection stand to each other.
enum PolyRelation : std::int32_t
{
    PolyRel_Disjoint = 0,      // no common point
    PolyRel_Touching = 1,      // common boundary points only
    PolyRel_Overlapping = 2,   // common area, neither inside the other
    PolyRel_FirstInSecond = 3, // the first lies within the second
    PolyRel_SecondInFirst = 4, // the second lies within the first
    PolyRel_Equal = 5          // the same region
};

void Init();
void Free();

// An empty record: every count 0, every handle null, status 0, box zero.
void InitPolygon2DData(Polygon2DData* poly);
// The box of the coordinates of the record (arcs included); the record is not changed.
GeomErr GetPolygon2DDataBoundBox(const Polygon2DData& poly, Box2DData* box);
// Turns the outer contour counter-clockwise and every hole clockwise, in place (coordinates,
// arc records and arc angles). `reversed`, when given, receives whether anything changed.
GeomErr OrientPolygon2DData(Polygon2DData* poly, bool* reversed = nullptr);
// Kills the three handles and empties the record; calling it again does nothing.
void FreePolygon2DData(Polygon2DData* poly);

// The region of a or b.
GeomErr UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                           GS::VAArray<Polygon2DData>& results);
// The region common to a and b. Pieces (and holes of pieces) thinner than `tolerance` (twice the
// area over the perimeter) are dropped. `position`, when given, receives how a and b stand to
// each other (`PolyRel_Disjoint` when the call fails). A negative or non-finite tolerance is
// refused. The tolerance is recorded before anything else (`LastIntersectTolerance`).
GeomErr IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                               GS::VAArray<Polygon2DData>& results, PolyRelation* position,
                               double tolerance);
// The region of a outside b.
GeomErr SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                               GS::VAArray<Polygon2DData>& results);
// Moves contour `contour` (1 = outer, c > 1 = hole c - 1) by `offset` with mitred corners
// (`ResizeMiterLimit`): a positive offset grows that contour's outline (the outer contour grows
// the region, a hole grows into it). The other contours are kept as they are and cut the
// result, which may then fall into several pieces or vanish (no record, `NoError`). Vertices
// lying on a straight line between their neighbours are dropped from the moved contour. A
// contour number outside the record or a non-finite offset is refused (`ErrBadArgument`).
GeomErr ResizePolygon2DDataContour(const Polygon2DData& poly, std::int32_t contour, double offset,
                                   GS::VAArray<Polygon2DData>& results);
// Moves the straight edge that starts at coordinate `edge` (and ends at coordinate edge + 1 of
// the same contour) by `offset` along its normal; a positive offset moves it into the region
// (shrinks it), a negative one away from it, whichever way the contour runs. So a caller whose
// positive distance pushes the edge outwards, as a positive resize grows the outline, passes
// the negated distance. The neighbouring edges are lengthened or shortened along their own
// lines (a neighbour parallel to the edge gets a joining edge square to it); arcs elsewhere on
// the contour are flattened first.
// An arc edge, a closing coordinate or an edge number outside the record is refused
// (`ErrBadArgument`); a move that folds the contour over itself fails (`ErrOperationFailed`).
// The other contours are kept as they are and cut the result.
GeomErr OffsetPolygon2DDataEdge(const Polygon2DData& poly, std::int32_t edge, double offset,
                                GS::VAArray<Polygon2DData>& results);

// The tolerance of the last `IntersectPolygon2DData` call (0 before the first one).
double LastIntersectTolerance();

} // namespace Geometry
