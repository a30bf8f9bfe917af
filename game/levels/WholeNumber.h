// Counts, scores and clock digits are whole-number floats, shown as plain digits ("35",
// never "35.0"). The displays rebuild their text every frame, so nothing here allocates
// once a string has grown to its size.
#pragma once

#include <string>

#include "runtime/ui/Widgets.h"

void appendWhole(std::string& out, float value);
void showWhole(rt::Text& text, float value);
