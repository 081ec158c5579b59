// viewport.cpp: letterboxing.
#include "view/viewport.h"

#include <algorithm>

namespace lumeno::view {

Viewport fitCanvas(float canvasWidth, float canvasHeight, int outputWidth, int outputHeight) {
  Viewport v;
  if (canvasWidth <= 0 || canvasHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    v.scale = 1;
    return v;
  }
  v.scale = std::min(static_cast<float>(outputWidth) / canvasWidth, static_cast<float>(outputHeight) / canvasHeight);
  v.width = canvasWidth * v.scale;
  v.height = canvasHeight * v.scale;
  v.offsetX = (static_cast<float>(outputWidth) - v.width) / 2;
  v.offsetY = (static_cast<float>(outputHeight) - v.height) / 2;
  return v;
}

}  // namespace lumeno::view
