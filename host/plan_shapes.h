#pragma once

// The shapes of the plan's elements, one kind at a time, as SVG groups in metres (the plan's y
// up is the picture's up, so y goes in negated). Drawing an element also widens the plan's
// bounds by every point it drew and adds the element's labels; points beyond
// plan_coordinate_limit are counted and left out.

#include "host/model_triangles.h"
#include "host/picture_style.h"
#include "host/plan_svg.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace host
{

constexpr double plan_pi = 3.14159265358979323846;

struct Plan_point
{
    double x = 0.0;
    double y = 0.0;
};

struct Plan_bounds
{
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();

    void add(const Plan_point& p)
    {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    bool empty() const { return !(min_x <= max_x); }
};

// A text label, merged with others of the same words at the same place (a mass stacked over
// several stories gets one label listing them).
struct Plan_label
{
    Plan_point at;
    std::vector<std::string> lines;
    std::string guid;
    double size = 1.0;
    std::vector<long long> stories;
};

class Plan_shapes
{
  public:
    // `model` may be null; `unit` sets the width of strokes and the size of texts.
    Plan_shapes(const Picture_style& style, const std::vector<Model_triangle>* model, double unit);

    Plan_bounds bounds;
    std::size_t dropped = 0;
    std::vector<Plan_label> labels;
    double north = plan_pi / 2.0;
    // The walls by the names openings give them (their scenario id, else their GUID), so that
    // a door or window is drawn in its wall's band.
    std::map<std::string, const nlohmann::ordered_json*> walls;

    // The element's group: <g id="GUID" class="Type" data-kind="...">.
    std::string element(const nlohmann::ordered_json& element);

  private:
    using Point = Plan_point;
    bool point_of(const nlohmann::ordered_json& value, Point& p);
    std::vector<Point> contour_points(const nlohmann::ordered_json& contour);
    std::vector<std::vector<Point>> contours(const nlohmann::ordered_json& element);
    void label(const Point& at, std::vector<std::string> lines,
               const nlohmann::ordered_json& element, double size);
    std::string terrain(const nlohmann::ordered_json& element, const std::string& guid,
                        const std::vector<std::vector<Point>>& outline);
    std::string object(const nlohmann::ordered_json& element, Picture_kind kind);
    std::string wall(const nlohmann::ordered_json& element, const std::string& d);
    std::string opening(const nlohmann::ordered_json& element);

    const Picture_style& style;
    double unit;
    std::map<std::string, std::vector<std::array<std::array<double, 3>, 3>>> triangles;
    double low = 0.0; // the terrain's height range for its colours
    double high = 0.0;
};

} // namespace host
