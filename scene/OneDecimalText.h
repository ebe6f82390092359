#pragma once
// A float as text with one decimal, the same in every locale: the exact value rounded with ties
// half away from zero (0.25 gives "0.3", -0.25 gives "-0.3"); a value that rounds to zero has no
// sign. Not finite: "NaN", "Infinity", "-Infinity".
#include <string>

std::string OneDecimalText(float value);
