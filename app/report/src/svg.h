// Inline SVG pictures written as text: the few shapes the report draws, with
// coordinates in the locale-independent form every number of a file takes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tqx::report {

// Text for HTML and SVG: &, <, > and quotes as entities.
std::string Escaped(const std::string& text);

using Points = std::vector<std::pair<double, double>>;

class Svg {
public:
    // A picture of width x height user units, described by label for readers
    // that cannot see it.
    Svg(int width, int height, const std::string& label);

    void Rect(double x, double y, double w, double h, const std::string& fill, const std::string& attributes = {});
    void Line(double x1, double y1, double x2, double y2, const std::string& stroke,
              const std::string& attributes = {});
    void Polyline(const Points& points, const std::string& stroke, const std::string& attributes = {});
    void Circle(double x, double y, double r, const std::string& fill, const std::string& attributes = {});
    // text is escaped; anchor is start, middle or end.
    void Text(double x, double y, const std::string& text, const std::string& anchor = "start",
              const std::string& attributes = {});
    // A tooltip for the shape that follows: it opens a group closed by EndGroup.
    void BeginTitled(const std::string& title);
    void EndGroup();
    void Raw(const std::string& markup) { body_ += markup; }

    std::string Finish() const;

private:
    int width_, height_;
    std::string label_;
    std::string body_;
};

// A coordinate of a picture: two decimals are more than a screen shows.
std::string Coordinate(double value);

}  // namespace tqx::report
