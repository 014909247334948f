/*
 * Builds SVG markup as a string: each drawing call appends one element to body_, and Finish wraps
 * body_ in the svg element sized and labelled as constructed. Coordinates get two decimals through
 * Fixed, and text and labels pass through Escaped. Fill, stroke and attribute strings are inserted
 * as given.
 */
#include "svg.h"

#include "base/decimal_text.h"

namespace tqx::report {

// Replaces the five markup-special characters, for both element text and quoted attributes. For
// example, "a<b" becomes "a&lt;b".
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Coordinate(double value) { return base::Fixed(value, 2); }

Svg::Svg(int width, int height, const std::string& label) : width_(width), height_(height), label_(label) {}

void Svg::Rect(double x, double y, double w, double h, const std::string& fill, const std::string& attributes) {
    body_ += "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" + Coordinate(w) +
             "\" height=\"" + Coordinate(h) + "\" fill=\"" + fill + "\" " + attributes + "/>";
}

void Svg::Line(double x1, double y1, double x2, double y2, const std::string& stroke, const std::string& attributes) {
    body_ += "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" + Coordinate(x2) + "\" y2=\"" +
             Coordinate(y2) + "\" stroke=\"" + stroke + "\" " + attributes + "/>";
}

void Svg::Polyline(const Points& points, const std::string& stroke, const std::string& attributes) {
    // Each point becomes x,y followed by a space, so (1, 2) and (3.5, 4) give "1.00,2.00 3.50,4.00
    // ".
    body_ += "<polyline fill=\"none\" stroke=\"" + stroke + "\" " + attributes + " points=\"";
    for (const auto& [x, y] : points) body_ += Coordinate(x) + "," + Coordinate(y) + " ";
    body_ += "\"/>";
}

void Svg::Circle(double x, double y, double r, const std::string& fill, const std::string& attributes) {
    body_ += "<circle cx=\"" + Coordinate(x) + "\" cy=\"" + Coordinate(y) + "\" r=\"" + Coordinate(r) +
             "\" fill=\"" + fill + "\" " + attributes + "/>";
}

void Svg::Text(double x, double y, const std::string& text, const std::string& anchor, const std::string& attributes) {
    body_ += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" + anchor + "\" " +
             attributes + ">" + Escaped(text) + "</text>";
}

// Leaves the group open, so each BeginTitled needs a matching EndGroup for the markup to nest.
void Svg::BeginTitled(const std::string& title) { body_ += "<g><title>" + Escaped(title) + "</title>"; }

void Svg::EndGroup() { body_ += "</g>"; }

// Finish is const and can be called again. The viewBox equals the size, so one user unit maps to
// one unit of width and height.
std::string Svg::Finish() const {
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    return "<svg role=\"img\" aria-label=\"" + Escaped(label_) +
           "\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">" + body_ + "</svg>\n";
}

}  // namespace tqx::report
