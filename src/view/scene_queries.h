// scene_queries.h: what the pointer and the keyboard reach in the element tree.
//
// Pure functions over the engine's draw roots, so the window's input rules
// can be tested without a window. Everything works on shown elements only.
#pragma once

#include <vector>

#include "platform/element.h"

namespace lumeno::view {

using Roots = std::vector<platform::Element*>;

// Whether the element stops the pointer: buttons, text inputs, images and
// panels with a visible background do; labels let it through.
bool catchesPointer(const platform::Element& e);

// The element that catches a pointer at a canvas point: the last drawn one
// under it among buttons, text inputs, images and panels with a visible
// background. Labels let the pointer through, so a caption never blocks its
// button, while a dialog's panel keeps clicks off what lies beneath it.
platform::Element* pointerTarget(const Roots& roots, float x, float y);

// The button a press at that point presses: the target itself or the button
// it belongs to; null when the target is not part of a button.
platform::Element* buttonAt(const Roots& roots, float x, float y);

// True when a pointer can reach the shown button or text input: at its centre
// or a little way in from a corner, nothing drawn over it catches the pointer.
// A dialog's panel makes what lies beneath it unreachable.
bool reachable(const Roots& roots, const platform::Element* element);

// Reachable buttons and text inputs in reading order (top to bottom, then left
// to right): the order Tab moves the keyboard focus in.
std::vector<platform::Element*> focusOrder(const Roots& roots);

// The next (or, backwards, previous) element of focusOrder after current,
// wrapping round; the first (or last) one when current is not in it.
platform::Element* nextFocus(const Roots& roots, const platform::Element* current, bool backwards);

// What Enter presses when no button has the keyboard focus: the shown button
// named "Ok" (the word check's) when a pointer can reach it; null otherwise.
platform::Element* enterButton(const Roots& roots);

// The first shown text input in drawing order.
platform::Element* firstShownInput(const Roots& roots);

// What Escape presses: the first reachable button named as a way out
// ("Close", "Fechar", "Ok", "NotNow", "Disable", "Return", "NextLevel",
// "desistir"), looking inside the topmost element holding one (elements drawn
// later are on top). A backdrop button holding other buttons, with no way out
// among them, is the way out itself: pressing it closes it. Null when there is none.
platform::Element* escapeButton(const Roots& roots);

// The button a press outside the canvas (in the bars around it) presses: the
// topmost shown button covering the whole canvas, when nothing is drawn over
// it at the canvas's edges. That is a panel's backdrop that closes the panel
// ("tap outside to close"); null otherwise.
platform::Element* outsideButton(const Roots& roots, float canvasWidth, float canvasHeight);

// The colour the bars around the canvas take: the background of the last
// shown opaque element covering the whole canvas (or `base`, the layout's),
// with the translucent full-canvas backdrops drawn after it laid over it.
platform::Color backdropColor(const Roots& roots, float canvasWidth, float canvasHeight, platform::Color base);

// True while the element is still in the tree; a pointer kept between frames
// is checked this way before use, because screens take their elements with them.
bool inTree(const Roots& roots, const platform::Element* element);

}  // namespace lumeno::view
