/*
 * Draws region flags as SVG shapes in a 30 by 20 view box, and fetches the regions that are out of
 * service. RegionFlag picks the drawing by id, and small helpers build it from rectangles, stars
 * and circles, later shapes covering earlier ones. use_regions starts with an empty list that its
 * task fills from the blocking pool.
 */
#include "hearthframe/src/ui/regions.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "hearthframe/src/region.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;

Attr number(std::string_view name, double value) { return attr(name, fmt::to_string(value)); }

Node rectangle(double width, double height, std::string_view fill, Attr position = nothing) {
  return element("rect", position, number("width", width), number("height", height), attr("fill", fill));
}

Node yellow_star(std::string_view transform) {
  // Outer and inner points in turn around 0,0, with a radius of about 1, so that a transform can
  // size and place it: scale(3) moved to 5 5 puts the top at 5,2.
  constexpr std::string_view kUnitStar =
      "0,-1 0.24,-0.32 0.95,-0.31 0.38,0.12 0.59,0.81 0,0.4 -0.59,0.81 -0.38,0.12 -0.95,-0.31 -0.24,-0.32";
  return element("polygon", attr("points", kUnitStar), attr("fill", "#FFFF00"), attr("transform", transform));
}

Node europe() {
  std::vector<Node> shapes{rectangle(30, 20, "#003399")};
  for (int hour = 0; hour < 12; ++hour) {
    // Clockwise from the top, 30 degrees apart on a circle of radius 6 around 15,10: hour 0 gives
    // 15,4 and hour 3 gives 21,10.
    const double angle = hour * std::numbers::pi / 6;
    shapes.push_back(element("circle", number("cx", 15 + 6 * std::sin(angle)),
                             number("cy", 10 - 6 * std::cos(angle)), number("r", 0.9),
                             attr("fill", "#FFCC00")));
  }
  return shapes;
}

Node china() {
  return fragment(rectangle(30, 20, "#EE1C25"), yellow_star("translate(5 5) scale(3)"),
                  yellow_star("translate(10 2)"), yellow_star("translate(12 4)"),
                  yellow_star("translate(12 7)"), yellow_star("translate(10 9)"));
}

Node usa() {
  std::vector<Node> shapes{rectangle(30, 20, "#fff")};
  for (int stripe = 0; stripe < 7; ++stripe) {
    // Of thirteen bands, each 20/13 high, only the red ones are drawn over the white: the last
    // starts at about 18.46 and ends at 20.
    shapes.push_back(rectangle(30, 20.0 / 13, "#B22234", number("y", stripe * 40.0 / 13)));
  }
  // Seven bands high, about 10.77, and drawn last to cover the stripes.
  shapes.push_back(rectangle(12, 140.0 / 13, "#3C3B6E"));
  return shapes;
}

Node drawing(std::string_view region) {
  if (region == "europe") return europe();
  if (region == "china") return china();
  if (region == "usa") return usa();
  return rectangle(30, 20, "#888");
}

Task<> fetch_regions_task(Signal<std::vector<std::string>> unavailable) {
  auto ids = AWAIT(blocking(query_unavailable_regions));
  unavailable.set(std::move(ids));
}

}  // namespace

Node RegionFlag(const RegionFlagProps& props) {
  return svg(cls("hearth-flag"), attr("viewBox", "0 0 30 20"), attr("aria-hidden", "true"),
             drawing(props.region));
}

Signal<std::vector<std::string>> use_regions() {
  const auto unavailable = use_signal<std::vector<std::string>>();
  use_task(fetch_regions_task, unavailable);
  return unavailable;
}

}  // namespace hearthframe
