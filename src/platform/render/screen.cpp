/*
 * Keeps one pixel size for the whole process; after SetSize(0, 720), width() returns 1 and
 * height() 720.
 */
#include "platform/render/screen.h"

#include <algorithm>

namespace eng {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}

}  // namespace eng
