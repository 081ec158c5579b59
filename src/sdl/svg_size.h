// svg_size.h: asking an SVG document for a pixel size, so art stays sharp when scaled up.
//
// SDL2_image rasterises an SVG at the width and height its root element
// declares. Rewriting those two attributes (and keeping the drawing's
// coordinates in a viewBox) makes it draw at any size.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::sdl {

// The document's own size: the root's width and height in plain numbers or
// px, else its viewBox. False when neither says.
bool svgIntrinsicSize(std::string_view svg, float& width, float& height);

// The same document declaring width x height pixels. A viewBox is added from
// the old size when there was none, so the drawing scales instead of being
// cropped. Returns the text unchanged when it has no <svg> root.
std::string svgWithSize(std::string_view svg, int width, int height);

}  // namespace lumeno::sdl
