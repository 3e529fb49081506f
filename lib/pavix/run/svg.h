// A form as an SVG picture of its screen cells, for documentation and code review.
#pragma once

#include <string>
#include <vector>

#include <pavix/forms/form.h>

namespace pavix::run {

// Cell size of the picture in pixels.
inline constexpr int kSvgCellWidth = 10;
inline constexpr int kSvgCellHeight = 20;

// The form's window and shadow as they look with these values (value x - 1 for field x):
// one background rectangle per run of a background colour, the box-drawing and block
// characters as lines and rectangles on the cell grid, and the other characters as monospace
// text, one text element per run of cells in one attribute; the 16 text colours. With `mono`
// in the monochrome colours.
std::string formSvg(const FormModel& form, const std::vector<std::string>& values, bool mono = false);

}  // namespace pavix::run
