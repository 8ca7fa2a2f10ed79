/*
 * Tests the drawing routines of ui_host/drawing.h in two ways. Some tests draw into Canvas bitmaps
 * and read the pixels back; others query the GDI+ objects the routines return. A global
 * environment, registered before any test runs, provides GDI+. Path tests check points, bounds and
 * flags; fill, line and border tests check exact ARGB values and the bounding box of drawn pixels.
 * The nine-grid fixture builds a 200 × 200 image of nine coloured cells and checks where each cell
 * lands in the output.
 */
#include "ui_host/drawing.h"

#include "canvas.h"
#include "tests/support/gdiplus_environment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace drawtest;
using ex::Ex_RectF;

// Registering from a namespace-scope initializer sets the environment up before main runs the
// tests. GoogleTest takes ownership of the object, and the pointer itself is never used.
const auto* const gdiplusEnvironment =
    ::testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// ---------------------------------------------------------------------------------------------------
// Rectangles and paths

TEST(AdjustRectF, AddsEachOffsetInPlace) {
    // An empty optional must leave that field unchanged. In the second case, only y moves, from 0
    // to 5.
    struct Case {
        std::optional<std::int32_t> dx, dy, dw, dh;
        Ex_RectF expected;
    };
    const Case cases[] = {
        {2, 2, -4, -4, {2, 2, 96, 36}},
        {std::nullopt, 5, std::nullopt, std::nullopt, {0, 5, 100, 40}},
        {-3, std::nullopt, 7, 1, {-3, 0, 107, 41}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same 100 × 40 rectangle, so each expected value is a plain
        // sum. The first case gives 0+2, 0+2, 100−4, 40−4 = {2, 2, 96, 36}.
        Ex_RectF r{0, 0, 100, 40};
        ex::adjustRectF(c.dx, c.dy, c.dw, c.dh, r);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

// Asks for the point count first and fetches the points only when there are some, so an empty path
// yields an empty vector.
std::vector<Gdiplus::PointF> pathPoints(Gdiplus::GpPath* path) {
    INT count = 0;
    gp::GdipGetPointCount(path, &count);
    std::vector<Gdiplus::PointF> points(count);
    if (count > 0) gp::GdipGetPathPoints(path, points.data(), count);
    return points;
}

// Compares with a 0.01 tolerance, since path points are floats that arcs may place off exact
// integers.
bool hasPoint(const std::vector<Gdiplus::PointF>& points, float x, float y) {
    for (const auto& p : points)
        if (std::fabs(p.X - x) < 0.01f && std::fabs(p.Y - y) < 0.01f) return true;
    return false;
}

// Passing no matrix and no pen gives the geometry's own box. A failing status becomes a test
// failure, and the default RectF is returned.
Gdiplus::RectF worldBounds(Gdiplus::GpPath* path) {
    Gdiplus::RectF bounds;
    EXPECT_EQ(gp::GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr), Gdiplus::Ok);
    return bounds;
}

void expectRect(const Gdiplus::RectF& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.X, x, 0.01f);
    EXPECT_NEAR(r.Y, y, 0.01f);
    EXPECT_NEAR(r.Width, w, 0.01f);
    EXPECT_NEAR(r.Height, h, 0.01f);
}

TEST(RoundRectPath, ArcsSitInDiameterBoxesOnePixelInside) {
    Gdiplus::GpPath* path = ex::createRoundRectPath({0, 0, 100, 30}, 10, Gdiplus::FillModeWinding);
    ASSERT_NE(path, nullptr);
    // Arc boxes (0,0), (89,0), (89,19), (0,19), each 10 × 10: the arcs start and end on their
    // boxes' edge midpoints.
    const auto points = pathPoints(path);
    // Each corner contributes two arc ends. For the box at (0,0), they are (0,5) and (5,0). The
    // right-hand boxes start at 89 = 100 − 10 − 1, so their far edge is 99.
    const float ends[][2] = {{0, 5}, {5, 0}, {94, 0}, {99, 5}, {99, 24}, {94, 29}, {5, 29}, {0, 24}};
    for (const auto& e : ends) EXPECT_TRUE(hasPoint(points, e[0], e[1])) << e[0] << "," << e[1];
    // The bounds are 99 × 29, one less than the rectangle in each direction.
    expectRect(worldBounds(path), 0, 0, 99, 29);
    Gdiplus::FillMode mode = Gdiplus::FillModeAlternate;
    gp::GdipGetPathFillMode(path, &mode);
    EXPECT_EQ(mode, Gdiplus::FillModeWinding);
    std::vector<BYTE> types(points.size());
    gp::GdipGetPathTypes(path, types.data(), INT(types.size()));
    // The last point must carry the close flag so the outline returns to its start.
    EXPECT_TRUE(types.back() & Gdiplus::PathPointTypeCloseSubpath);
    ex::deletePath(path);
}

TEST(RoundRectPath, ZeroDiameterIsThePlainRectangle) {
    // GDI+ refuses arcs of no size; the path must still cover the rectangle.
    for (std::int32_t d : {0, -3}) {
        Gdiplus::GpPath* path = ex::createRoundRectPath({10, 20, 100, 30}, d, Gdiplus::FillModeAlternate);
        ASSERT_NE(path, nullptr);
        expectRect(worldBounds(path), 10, 20, 99, 29);
        const auto points = pathPoints(path);
        // Exactly four points means no arc points were added. The far corner is (10 + 100 − 1, 20
        // + 30 − 1) = (109, 49).
        EXPECT_EQ(points.size(), 4u);
        EXPECT_TRUE(hasPoint(points, 109, 49));
        ex::deletePath(path);
    }
}

TEST(Paths, EllipseRegionAndClip) {
    Gdiplus::GpPath* ellipse = ex::createPath(Gdiplus::FillModeAlternate);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_TRUE(ex::addPathEllipse(ellipse, 20, 0, 40, 30));
    // A null path must be refused with false.
    EXPECT_FALSE(ex::addPathEllipse(nullptr, 20, 0, 40, 30));
    expectRect(worldBounds(ellipse), 20, 0, 40, 30);

    // Clip to the rounded rectangle, then intersect with the ellipse, then fill everything.
    Canvas canvas(100, 40);
    Gdiplus::GpPath* round = ex::createRoundRectPath({0, 0, 100, 30}, 10, Gdiplus::FillModeAlternate);
    ex::setClipPath(canvas.graphics(), round, Gdiplus::CombineModeReplace);
    // onlyRound receives the rounded clip alone. It serves as a reference that shows what
    // intersecting with the ellipse changed on canvas.
    Canvas onlyRound(100, 40);
    ex::setClipPath(onlyRound.graphics(), round, Gdiplus::CombineModeReplace);
    ex::setClipPath(canvas.graphics(), ellipse, Gdiplus::CombineModeIntersect);
    // Both canvases get the same full-size fill, so only their clips differ.
    for (Canvas* c : {&canvas, &onlyRound}) {
        Gdiplus::GpSolidFill* brush = ex::createSolidBrush(kRed);
        gp::GdipFillRectangle(c->graphics(), brush, 0, 0, 100, 40);
        gp::GdipDeleteBrush(brush);
    }
    // The fills are already drawn, so the paths are no longer needed for the pixel checks.
    ex::deletePath(round);
    ex::deletePath(ellipse);

    const Pixels r = onlyRound.read();
    EXPECT_EQ(r.at(50, 15), kRed);
    EXPECT_EQ(r.at(10, 15), kRed);
    EXPECT_EQ(r.at(0, 0), 0u);    // outside the rounded corner
    EXPECT_EQ(r.at(1, 0), 0u);
    EXPECT_EQ(r.at(50, 35), 0u);  // below the path
    const Pixels both = canvas.read();
    EXPECT_EQ(both.at(40, 15), kRed);
    // The ellipse spans x 20 to 60, so x 40 lies inside both shapes and x 10 only inside the
    // rounded rectangle.
    EXPECT_EQ(both.at(10, 15), 0u);  // inside the rounded rectangle, outside the ellipse
}

TEST(Regions, GdiRegionIsCopiedAndStaysTheCallers) {
    HRGN hrgn = CreateRectRgn(1, 2, 11, 22);
    Gdiplus::GpRegion* region = ex::createRegionFromHrgn(hrgn);
    ASSERT_NE(region, nullptr);
    RECT box{};
    EXPECT_NE(GetRgnBox(hrgn, &box), 0);  // the routine did not delete it
    DeleteObject(hrgn);
    Canvas canvas(4, 4);
    Gdiplus::RectF bounds;
    ASSERT_EQ(gp::GdipGetRegionBounds(region, canvas.graphics(), &bounds), Gdiplus::Ok);
    // CreateRectRgn(1, 2, 11, 22) has exclusive right and bottom edges, which gives a 10 × 20 box
    // at (1, 2).
    expectRect(bounds, 1, 2, 10, 20);
    ex::deleteRegion(region);
    EXPECT_EQ(ex::createRegionFromHrgn(nullptr), nullptr);  // GDI+ made nothing: null
}

// ---------------------------------------------------------------------------------------------------
// Brushes, pens, fills and lines

TEST(CreatingRoutines, PenAndBrushCarryTheirSettings) {
    struct Case {
        std::optional<float> width;
        std::optional<Gdiplus::Unit> unit;
        float expectedWidth;
        Gdiplus::Unit expectedUnit;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1.0f, Gdiplus::UnitWorld},
        {2.5f, Gdiplus::UnitPixel, 2.5f, Gdiplus::UnitPixel},
    };
    for (const Case& c : cases) {
        // When width and unit are not given, the pen must come out with width 1 and UnitWorld, as
        // the first case expects.
        Gdiplus::GpPen* pen = ex::createPen(0x80123456, c.width, c.unit);
        ASSERT_NE(pen, nullptr);
        Gdiplus::ARGB colour = 0;
        float width = 0;
        // The outputs start at values no case expects (UnitInch, width 0, colour 0), so a getter
        // that writes nothing fails the checks.
        Gdiplus::Unit unit = Gdiplus::UnitInch;
        gp::GdipGetPenColor(pen, &colour);
        gp::GdipGetPenWidth(pen, &width);
        gp::GdipGetPenUnit(pen, &unit);
        EXPECT_EQ(colour, 0x80123456u);
        EXPECT_FLOAT_EQ(width, c.expectedWidth);
        EXPECT_EQ(unit, c.expectedUnit);
        gp::GdipDeletePen(pen);
    }
    Gdiplus::GpSolidFill* brush = ex::createSolidBrush(0x40ABCDEF);
    ASSERT_NE(brush, nullptr);
    Gdiplus::ARGB colour = 0;
    gp::GdipGetSolidFillColor(brush, &colour);
    EXPECT_EQ(colour, 0x40ABCDEFu);
    gp::GdipDeleteBrush(brush);
}

// The bounding box of the pixels whose alpha is not 0: {left, top, right, bottom}, inclusive.
std::array<int, 4> drawnBox(const Pixels& p) {
    // The box starts inverted, with left at width and right at −1, so any drawn pixel shrinks it.
    // An empty bitmap keeps right at −1, which the tests use to mean nothing was drawn.
    std::array<int, 4> box{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (alphaOf(p.at(x, y))) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    return box;
}

TEST(FillRoundRect, ZeroDiameterFillsTheCornersAndTheDiameterIsTruncated) {
    auto fill = [](float diameter) {
        Canvas canvas(110, 40);
        ex::fillRoundRect(canvas.graphics(), {0, 0, 100, 30}, diameter, kRed);
        return canvas.read();
    };
    const Pixels square = fill(0);
    EXPECT_EQ(square.at(0, 0), kRed);
    EXPECT_EQ(square.at(97, 27), kRed);
    // The fill covers columns 0 to 98 and rows 0 to 28 of the 100 × 30 rectangle.
    EXPECT_EQ(drawnBox(square), (std::array<int, 4>{0, 0, 98, 28}));  // w − 1 × h − 1

    const Pixels rounded = fill(10);
    EXPECT_EQ(rounded.at(0, 0), 0u);  // cut off by the corner arc
    EXPECT_EQ(rounded.at(0, 1), 0u);
    EXPECT_EQ(rounded.at(50, 15), kRed);
    // Diameter 9.9 must give the same pixels as 9 and not those of 10, which shows the diameter is
    // truncated rather than rounded.
    EXPECT_TRUE(fill(9.9f) == fill(9));
    EXPECT_FALSE(fill(9.9f) == rounded);
}

TEST(FillGradientRect, SpansTheRectangleAndFillsOnePixelLess) {
    struct Case {
        std::optional<Gdiplus::LinearGradientMode> direction;
        bool vertical;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {Gdiplus::LinearGradientModeVertical, true},
        {Gdiplus::LinearGradientModeHorizontal, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(110, 40);
        // An empty direction is expected to act as vertical, per the first case.
        ex::fillGradientRect(canvas.graphics(), {0, 0, 100, 30}, kRed, kBlue, c.direction);
        const Pixels p = canvas.read();
        EXPECT_EQ(drawnBox(p), (std::array<int, 4>{0, 0, 98, 28}));
        auto red = [&](int x, int y) { return int((p.at(x, y) >> 16) & 0xFF); };
        auto blue = [&](int x, int y) { return int(p.at(x, y) & 0xFF); };
        if (c.vertical) {
            EXPECT_EQ(p.at(3, 2), p.at(90, 2));  // constant along a row
            EXPECT_GT(red(50, 0), 230);
            EXPECT_GT(blue(50, 28), 200);  // the last row is 28.5 / 30 of the way
            // Red must fade going down, so row 10 holds more red than row 20.
            EXPECT_GT(red(50, 10), red(50, 20));
        } else {
            EXPECT_EQ(p.at(40, 1), p.at(40, 25));  // constant down a column
            EXPECT_GT(red(0, 15), 230);
            EXPECT_GT(blue(98, 15), 230);
        }
    }
}

TEST(DrawLine, WidthDefaultsToOnePixel) {
    struct Case {
        std::optional<float> width;
        int firstRow, lastRow;
    };
    // With no width, only row 5 is drawn. Width 3 covers rows 4 to 6, centred on the line's y of
    // 5.
    for (const Case& c : {Case{std::nullopt, 5, 5}, Case{3.0f, 4, 6}}) {
        Canvas canvas(30, 12);
        ex::drawLine(canvas.graphics(), kBlue, 2, 5, 20, 5, c.width);
        const Pixels p = canvas.read();
        // Column 10 is mid-line, away from the end caps at x 2 and 20.
        for (int y = 0; y < 12; ++y)
            EXPECT_EQ(p.at(10, y), (y >= c.firstRow && y <= c.lastRow) ? kBlue : 0u) << "row " << y;
    }
}

TEST(DrawRoundRect, OutlineStaysInsideAndTakesTheDashStyle) {
    for (Gdiplus::DashStyle dash : {Gdiplus::DashStyleSolid, Gdiplus::DashStyleDash}) {
        Canvas canvas(40, 30);
        ex::drawRoundRect(canvas.graphics(), {2, 2, 30, 20}, 6, 0xFF000000, dash);
        const Pixels p = canvas.read();
        // The outline of {2, 2, 30, 20} must stay within columns 2 to 31 and rows 2 to 21, inside
        // the rectangle's last pixel.
        EXPECT_EQ(drawnBox(p), (std::array<int, 4>{2, 2, 31, 21}));
        EXPECT_EQ(p.at(15, 10), 0u);  // outline only
        int gaps = 0;
        // Samples the top edge from x 8 to 25, past the 6-pixel corner arcs. A solid line must
        // have no gaps there; a dashed one must have more than two.
        for (int x = 8; x <= 25; ++x) gaps += p.at(x, 2) == 0;
        if (dash == Gdiplus::DashStyleSolid)
            EXPECT_EQ(gaps, 0);
        else
            EXPECT_GT(gaps, 2);
    }
}

// ---------------------------------------------------------------------------------------------------
// Borders

TEST(DrawBorder, StylesAndArgbValues) {
    // Frame (5, 4, 20, 12): last column 24, last row 15. Mid-edge samples avoid the corners, where
    // two translucent lines overlap.
    struct Case {
        const char* name;
        // Values 0 to 4 select a style. The last case shows that a larger value is drawn as an
        // ARGB colour on all four edges.
        std::uint32_t style;
        std::optional<ex::Argb> colour;
        std::uint32_t top, left, bottom, right;
        bool dashed;
    };
    const std::uint32_t green = 0xFF00FF00;
    const Case cases[] = {
        {"none", 0, green, 0, 0, 0, 0, false},
        {"sunken", 1, green, 0xA0000000, 0xA0000000, 0xF5FFFFFF, 0xF5FFFFFF, false},
        {"raised", 2, green, 0xF5FFFFFF, 0xF5FFFFFF, 0xA8000000, 0xA8000000, false},
        {"solid default", 3, std::nullopt, 0xFE646464, 0xFE646464, 0xFE646464, 0xFE646464, false},
        {"solid coloured", 3, green, green, green, green, green, false},
        {"dashed default", 4, std::nullopt, 0x78000000, 0x78000000, 0x78000000, 0x78000000, true},
        {"dashed coloured", 4, 0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233, true},
        {"ARGB value", 0xFF3366CC, green, 0xFF3366CC, 0xFF3366CC, 0xFF3366CC, 0xFF3366CC, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 30);
        ex::drawBorder(canvas.graphics(), {5, 4, 20, 12}, c.style, c.colour);
        const Pixels p = canvas.read();
        // Dashed edges are checked along their whole length. Solid edges are checked with one
        // sample at each edge's middle.
        if (c.dashed) {
            // Every pixel of an edge is either the colour or a gap, and both occur.
            auto edge = [&](auto pixelAt, int from, int to, std::uint32_t colour) {
                int on = 0, off = 0;
                for (int i = from; i <= to; ++i) {
                    const std::uint32_t px = pixelAt(i);
                    if (px == colour) ++on;
                    else if (px == 0) ++off;
                    else ADD_FAILURE() << std::hex << px;
                }
                EXPECT_GT(on, 2);
                EXPECT_GT(off, 0);
            };
            // The ranges 6–23 and 5–14 stop one pixel short of each corner.
            edge([&](int x) { return p.at(x, 4); }, 6, 23, c.top);
            edge([&](int x) { return p.at(x, 15); }, 6, 23, c.bottom);
            edge([&](int y) { return p.at(5, y); }, 5, 14, c.left);
            edge([&](int y) { return p.at(24, y); }, 5, 14, c.right);
        } else {
            EXPECT_EQ(p.at(14, 4), c.top);
            EXPECT_EQ(p.at(5, 9), c.left);
            EXPECT_EQ(p.at(14, 15), c.bottom);
            EXPECT_EQ(p.at(24, 9), c.right);
        }
        // Nothing inside or outside the frame.
        EXPECT_EQ(p.at(14, 9), 0u);
        EXPECT_EQ(p.at(14, 3), 0u);
        EXPECT_EQ(p.at(14, 16), 0u);
        EXPECT_EQ(p.at(4, 9), 0u);
        EXPECT_EQ(p.at(25, 9), 0u);
        // Style 0 must leave the bitmap untouched.
        if (c.style == 0) {
            EXPECT_EQ(drawnBox(p)[2], -1);  // nothing at all
        }
    }
}

TEST(DrawBorder, WidthAppliesInFullToDarkAndHalfToLightEdges) {
    Canvas canvas(40, 30);
    // Style 1 uses the dark colour on the top and the light colour on the bottom, as in the sunken
    // case above. With width 2, column 14 must cross 2 dark rows and 1 light row.
    ex::drawBorder(canvas.graphics(), {5, 4, 20, 12}, 1, std::nullopt, 2.0f);
    const Pixels p = canvas.read();
    int dark = 0, light = 0;
    for (int y = 0; y < 30; ++y) {
        dark += p.at(14, y) == 0xA0000000;
        light += p.at(14, y) == 0xF5FFFFFF;
    }
    EXPECT_EQ(dark, 2);
    EXPECT_EQ(light, 1);
}

// ---------------------------------------------------------------------------------------------------
// Images

// A 200 × 200 image of nine colours, split at 18 and 164 both ways (the shadow image's middle part
// {18, 18, 146, 146}).
const std::uint32_t kCellColours[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                                       0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};

// Maps a coordinate to a band of 0, 1 or 2 by the two split points. For example, band(100, 18,
// 164) is 1 and band(170, 18, 164) is 2.
int band(int v, int first, int second) { return v < first ? 0 : v < second ? 1 : 2; }

class NineGrid : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = makeImage(200, 200, [](int x, int y) {
            // The cell index is row band × 3 + column band. Pixel (170, 5) is row 0, column 2, so
            // it takes kCellColours[2].
            return kCellColours[band(y, 18, 164) * 3 + band(x, 18, 164)];
        });
        ASSERT_NE(image_, nullptr);
    }
    void TearDown() override { gp::GdipDisposeImage(image_); }

    // Draws the image into a fresh canvas with nearest-neighbour sampling at pixel centres, so every
    // pixel shows one source pixel (sampling is the caller's choice, not the routine's).
    Pixels draw(int canvasWidth, int canvasHeight, const Ex_RectF& destination,
                std::optional<std::int32_t> alpha = std::nullopt) {
        Canvas canvas(canvasWidth, canvasHeight);
        gp::GdipSetInterpolationMode(canvas.graphics(), Gdiplus::InterpolationModeNearestNeighbor);
        gp::GdipSetPixelOffsetMode(canvas.graphics(), Gdiplus::PixelOffsetModeHalf);
        ex::drawNineGrid(canvas.graphics(), image_, destination, {18, 18, 146, 146}, alpha);
        return canvas.read();
    }

    // Every pixel must be the colour of the cell the column edges xs and row edges ys put it in
    // (transparent outside the grid), with `alpha` in place of the image's 255. One pixel of
    // tolerance at the edges between cells: a pixel there may show a neighbouring cell's colour or
    // nothing (Wine's GDI+ maps the first column of a stretched cell to a source position a hair
    // before the cell's source rectangle and leaves that column empty). Corners are drawn unscaled
    // and must match exactly.
    void expectCells(const Pixels& p, std::array<int, 4> xs, std::array<int, 4> ys,
                     std::uint32_t alpha = 255) {
        // Returns −1 outside [e[0], e[3]) and otherwise 0, 1 or 2 by how many inner edges v has
        // passed.
        auto cellOf = [](int v, const std::array<int, 4>& e) {
            return v < e[0] || v >= e[3] ? -1 : v < e[1] ? 0 : v < e[2] ? 1 : 2;
        };
        auto colourAt = [&](int x, int y) -> std::uint32_t {
            const int cx = cellOf(x, xs), cy = cellOf(y, ys);
            if (cx < 0 || cy < 0) return 0;
            // Keeps the cell's RGB and puts the expected alpha in the top byte.
            return (kCellColours[cy * 3 + cx] & 0xFFFFFF) | alpha << 24;
        };
        // True for a pixel on an edge or the one just before it, on either side of a boundary
        // between cells.
        auto nearEdge = [](int v, const std::array<int, 4>& e) {
            for (int edge : e)
                if (v == edge || v == edge - 1) return true;
            return false;
        };
        auto same = [&](std::uint32_t got, std::uint32_t want) {
            if (got == want) return true;
            if (alpha == 255) return false;
            // Translucent drawing goes through premultiplied colour: allow rounding in each channel.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
            return true;
        };
        int wrong = 0;
        // Stops after ten wrong pixels so that one failure does not flood the output.
        for (int y = 0; y < p.height && wrong < 10; ++y)
            for (int x = 0; x < p.width && wrong < 10; ++x) {
                const std::uint32_t got = p.at(x, y);
                bool ok = same(got, colourAt(x, y));
                // A mismatch next to an edge still passes if the pixel is transparent or matches
                // the expected colour of any of its eight neighbours.
                if (!ok && (nearEdge(x, xs) || nearEdge(y, ys))) {
                    ok = got == 0;
                    for (int ny = y - 1; ny <= y + 1 && !ok; ++ny)
                        for (int nx = x - 1; nx <= x + 1 && !ok; ++nx) ok = same(got, colourAt(nx, ny));
                }
                if (!ok) {
                    ++wrong;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                                  << ", expected " << colourAt(x, y);
                }
            }
        // Corners exactly: every pixel.
        for (int cy : {0, 2})
            for (int cx : {0, 2})
                for (int y = ys[cy]; y < ys[cy + 1]; ++y)
                    for (int x = xs[cx]; x < xs[cx + 1]; ++x)
                        if (!same(p.at(x, y), colourAt(x, y))) {
                            ADD_FAILURE() << "corner pixel (" << x << ", " << y << ") is " << std::hex
                                          << p.at(x, y);
                            // Stops at the first wrong corner pixel, since the rest of that corner
                            // would likely repeat the failure.
                            return;
                        }
    }

    Gdiplus::GpBitmap* image_ = nullptr;
};

TEST_F(NineGrid, CellsLandWhereTheyMustAndCornersKeepTheirSize) {
    // 550 × 408: R = B = 36; corners 18 × 18 at (0, 0), 36 × 18 at (514, 0), 18 × 36 at (0, 372),
    // 36 × 36 at (514, 372); the middle stretches 146 to 496 across and 354 down.
    const Pixels p = draw(560, 420, {0, 0, 550, 408});
    // The left and top corners keep the image's 18 pixels. The right and bottom corners keep 200 −
    // 164 = 36, so the far cells start at 550 − 36 = 514 and 408 − 36 = 372.
    expectCells(p, {0, 18, 514, 550}, {0, 18, 372, 408});
}

TEST_F(NineGrid, FractionalDestinationIsTruncated) {
    // (10.7, 5.2): the grid starts at (10, 5); right column at t(10.7 + 550 − 36) = 524, bottom row
    // at t(5.2 + 408 − 36) = 377.
    const Pixels p = draw(570, 420, {10.7f, 5.2f, 550, 408});
    expectCells(p, {10, 28, 524, 560}, {5, 23, 377, 413});
}

TEST_F(NineGrid, AlphaScalesOpacityOnlyWithin0To254) {
    const Ex_RectF destination{0, 0, 550, 408};
    const std::array<int, 4> xs{0, 18, 514, 550}, ys{0, 18, 372, 408};
    const Pixels half = draw(560, 420, destination, 128);
    expectCells(half, xs, ys, 128);

    const Pixels plain = draw(560, 420, destination);
    expectCells(plain, xs, ys);
    // 255 and the out-of-range values 256 and −1 must give exactly the pixels drawn with no alpha
    // at all.
    for (std::int32_t alpha : {255, 256, -1})
        EXPECT_TRUE(draw(560, 420, destination, alpha) == plain) << "alpha " << alpha;
    EXPECT_EQ(drawnBox(draw(560, 420, destination, 0))[2], -1);  // alpha 0: fully transparent
}

TEST_F(NineGrid, TransparentCentreChangesNothingBelowItOverAndClearsItAsACopy) {
    // The shadow's kind of image: a frame of colour around a wholly transparent middle part.
    Gdiplus::GpBitmap* frame = makeImage(200, 200, [](int x, int y) {
        // Colour lies outside 16..165 and transparency inside, so the middle part of the source
        // rectangle is entirely transparent.
        return band(x, 16, 166) == 1 && band(y, 16, 166) == 1 ? 0u : kCellColours[0];
    });
    ASSERT_NE(frame, nullptr);
    struct Case {
        Gdiplus::CompositingMode mode;
        std::uint32_t centre;   // the middle of the canvas afterwards
    } cases[] = {{Gdiplus::CompositingModeSourceOver, 0xFF0000FF},
                 {Gdiplus::CompositingModeSourceCopy, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Canvas canvas(300, 250);
        gp::GdipGraphicsClear(canvas.graphics(), 0xFF0000FF);
        gp::GdipSetCompositingMode(canvas.graphics(), c.mode);
        ex::drawNineGrid(canvas.graphics(), frame, {0, 0, 300, 250}, {18, 18, 146, 146});
        const Pixels p = canvas.read();
        EXPECT_EQ(p.at(5, 5), kCellColours[0]);
        EXPECT_EQ(p.at(150, 5), kCellColours[0]);
        EXPECT_EQ(p.at(150, 125), c.centre);
        // (40, 40) lies past the 18-pixel corner, inside the stretched middle cell.
        EXPECT_EQ(p.at(40, 40), c.centre);
    }
    gp::GdipDisposeImage(frame);
}

TEST_F(NineGrid, NullGraphicsOrImageDrawsNothing) {
    ex::drawNineGrid(nullptr, image_, {0, 0, 50, 50}, {18, 18, 146, 146});
    Canvas canvas(50, 50);
    // The first call had a null graphics. This one has a null image with an alpha given, and the
    // canvas must still be empty.
    ex::drawNineGrid(canvas.graphics(), nullptr, {0, 0, 50, 50}, {18, 18, 146, 146}, 128);
    EXPECT_EQ(drawnBox(canvas.read())[2], -1);
}

TEST(DrawImageRectRect, SourceSizeFromTheImageWhenNotGivenAndTheSourcePositionKept) {
    // 20 × 20: red left half, blue right half.
    Gdiplus::GpBitmap* image = makeImage(20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
    struct Case {
        const char* name;
        Ex_RectF source;
        bool sourceGiven;
        std::uint32_t left;
        std::optional<std::uint32_t> right;   // not checked where the source lies outside the image
    };
    const Case cases[] = {
        {"not given: the whole image, unscaled", {0, 0, 1, 1}, false, kRed, kBlue},
        {"given: the single red pixel stretched", {0, 0, 1, 1}, true, kRed, kRed},
        {"not given: the image's size from the source's own x", {10, 0, 1, 1}, false, kBlue, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        gp::GdipSetInterpolationMode(canvas.graphics(), Gdiplus::InterpolationModeNearestNeighbor);
        EXPECT_EQ(ex::drawImageRectRect(canvas.graphics(), image, {0, 0, 20, 20}, c.source, c.sourceGiven,
                                        nullptr),
                  Gdiplus::Ok);
        const Pixels p = canvas.read();
        EXPECT_EQ(p.at(5, 10), c.left);
        if (c.right) {
            EXPECT_EQ(p.at(15, 10), *c.right);
        }
    }
    // A null graphics must yield a status other than Ok.
    EXPECT_NE(ex::drawImageRectRect(nullptr, image, {0, 0, 1, 1}, {0, 0, 1, 1}, true, nullptr),
              Gdiplus::Ok);
    gp::GdipDisposeImage(image);
}

}  // namespace
