// viewport.h: the layout's virtual canvas fitted into the output, aspect kept.
#pragma once

#include "platform/element.h"

namespace lumeno::view {

// Where the canvas lands in output pixels: canvas point (x, y) is drawn at
// (offsetX + x * scale, offsetY + y * scale). The bars around it (left and
// right on a wide output, top and bottom on a tall one) stay empty.
struct Viewport {
  float scale = 1;
  float offsetX = 0, offsetY = 0;
  float width = 0, height = 0;  // the canvas in output pixels

  platform::Rect toOutput(const platform::Rect& canvas) const {
    return {offsetX + canvas.x * scale, offsetY + canvas.y * scale, canvas.w * scale, canvas.h * scale};
  }
  // An output pixel position back on the canvas.
  void toCanvas(float outX, float outY, float& x, float& y) const {
    x = (outX - offsetX) / scale;
    y = (outY - offsetY) / scale;
  }
};

// The largest centred fit of a canvasWidth x canvasHeight canvas into an
// outputWidth x outputHeight output.
Viewport fitCanvas(float canvasWidth, float canvasHeight, int outputWidth, int outputHeight);

}  // namespace lumeno::view
